// The session of a program on a database in a data folder: a lock file per session in the
// folder "sessoes" beside lumeno.db, named after the session's identifier
// ("sessoes/<id>.trava"), locked by the live session (an exclusive lock of the system,
// released by the system when the process ends, even when it is killed).
//
// A session lives while its file is locked. A file that is missing belongs to a session
// that is gone; one that is not locked too, and is deleted by whoever finds it so. The file
// is made under another name, locked and only then given its name, so that no one sees it
// unlocked while its session lives. Identifiers are random 63-bit numbers.
#pragma once

#include "data/SessaoBanco.h"

#include <QString>

namespace lumeno {

class SessaoPasta final : public SessaoBanco {
public:
    // `pastaDados`: the data folder of the database.
    explicit SessaoPasta(const QString& pastaDados);
    // Releases the lock and deletes the session's file.
    ~SessaoPasta() override;
    SessaoPasta(const SessaoPasta&) = delete;
    SessaoPasta& operator=(const SessaoPasta&) = delete;

    qint64 id() override;
    qint64 idAtual() const override { return id_; }
    bool viva(qint64 id) override;

    // The folder of the lock files.
    const QString& pastaTravas() const { return pastaTravas_; }

private:
    QString arquivoTrava(qint64 id) const;
    // Whether the file is locked by a live session; a file locked by no one is deleted.
    static bool travado(const QString& arquivo);
    // Deletes the files of sessions that are gone (left by programs that did not end well).
    void limparTravasMortas();

    QString pastaTravas_;
    qint64 id_ = 0;
    int descritor_ = -1;
};

}  // namespace lumeno
