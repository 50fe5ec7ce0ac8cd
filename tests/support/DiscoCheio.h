// Exports onto a disk without room, for the tests of every file the program writes.
//
// Two ways to run out of room:
//  - Disco: a file system of 64 KiB (tmpfs) mounted for this test alone, in a mount
//    namespace of its own (so that nothing outlives the process), and filled up to the last
//    byte. Needs the privilege to mount (root); otherwise the test skips, saying why.
//  - Limite: no file of this process may grow past 1 KiB while the export runs
//    (RLIMIT_FSIZE, with SIGXFSZ ignored so that the write fails with EFBIG). Works always.
#pragma once

#include <QMetaType>
#include <QString>

#include <functional>

namespace lumeno::teste {

enum class FaltaEspaco { Disco, Limite };

struct ResultadoSemEspaco {
    QString pulado;  // why the case could not run (empty when it ran)
    QString falha;   // what went wrong (empty when the export behaved)
};

// Runs `exportar(arquivo)` without room, twice: over an existing file named `nome` and to a
// new file. Each must throw ErroLumeno whose message begins "Não foi possível gravar o
// arquivo", names the file and says in Portuguese what failed; the existing file must keep
// its bytes and no other file (new, empty or temporary) may be left in the folder.
ResultadoSemEspaco exportarSemEspaco(FaltaEspaco falta, const QString& nome,
                                     const std::function<void(const QString&)>& exportar);

}  // namespace lumeno::teste

Q_DECLARE_METATYPE(lumeno::teste::FaltaEspaco)

// QSKIPs or fails the calling test function by the result.
#define LUMENO_SEM_ESPACO(falta, nome, exportar)                                           \
    do {                                                                                   \
        const auto resultado_ = ::lumeno::teste::exportarSemEspaco(falta, nome, exportar); \
        if (!resultado_.pulado.isEmpty())                                                  \
            QSKIP(qPrintable(resultado_.pulado));                                          \
        QVERIFY2(resultado_.falha.isEmpty(), qPrintable(resultado_.falha));                \
    } while (false)
