#include "data/SessaoPasta.h"

#include "app/ErroLumeno.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lumeno {

namespace {

const QString extensao = QStringLiteral(".trava");

// Why a lock file could not be made, in the user's words.
QString motivo(int erro) {
    switch (erro) {
        case EACCES:
        case EPERM:
        case EROFS:
            return QStringLiteral("a pasta não pode ser gravada");
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("o disco está cheio");
        case ENOLCK:
        case EINVAL:
        case EOPNOTSUPP:
            return QStringLiteral("o sistema de arquivos da pasta não permite travas");
        default:
            return QStringLiteral("erro %1 do sistema").arg(erro);
    }
}

int abrir(const QString& arquivo, int modo, mode_t permissoes = 0) {
    int d;
    do
        d = ::open(QFile::encodeName(arquivo).constData(), modo | O_CLOEXEC, permissoes);
    while (d < 0 && errno == EINTR);
    return d;
}

int travar(int descritor, int operacao) {
    int r;
    do
        r = ::flock(descritor, operacao | LOCK_NB);
    while (r < 0 && errno == EINTR);
    return r;
}

}  // namespace

SessaoPasta::SessaoPasta(const QString& pastaDados)
    : pastaTravas_(QDir(pastaDados).filePath(QStringLiteral("sessoes"))) {}

SessaoPasta::~SessaoPasta() {
    if (descritor_ < 0)
        return;
    // Deleted while still locked: no one can take the name of a live session for a dead one.
    QFile::remove(arquivoTrava(id_));
    ::close(descritor_);
}

QString SessaoPasta::arquivoTrava(qint64 id) const {
    return QDir(pastaTravas_).filePath(QString::number(id) + extensao);
}

qint64 SessaoPasta::id() {
    if (id_ != 0)
        return id_;
    const auto falhar = [this](int erro) {
        throw ErroBanco(
            QStringLiteral("Não foi possível registrar a sessão deste programa na pasta \"%1\" "
                           "(%2). Nada foi gravado.")
                .arg(QDir::toNativeSeparators(pastaTravas_), motivo(erro)));
    };
    if (!QDir().mkpath(pastaTravas_))
        falhar(EACCES);
    limparTravasMortas();
    for (;;) {
        const qint64 candidato = static_cast<qint64>(QRandomGenerator::system()->generate64() >> 1);
        if (candidato == 0)
            continue;
        // Made and locked under a name no one checks, then renamed: the lock comes first.
        const QString nova = arquivoTrava(candidato) + QStringLiteral(".nova");
        const int d = abrir(nova, O_RDWR | O_CREAT | O_EXCL, 0644);
        if (d < 0) {
            if (errno == EEXIST)
                continue;
            falhar(errno);
        }
        if (travar(d, LOCK_EX) < 0) {
            const int erro = errno;
            ::close(d);
            QFile::remove(nova);
            falhar(erro);
        }
        const QString final = arquivoTrava(candidato);
        if (QFile::exists(final) || ::rename(QFile::encodeName(nova).constData(),
                                             QFile::encodeName(final).constData()) < 0) {
            const int erro = errno;
            ::close(d);
            QFile::remove(nova);
            if (QFile::exists(final))
                continue;
            falhar(erro);
        }
        descritor_ = d;
        id_ = candidato;
        return id_;
    }
}

bool SessaoPasta::viva(qint64 id) {
    if (id == 0)
        return false;
    return id == id_ || travado(arquivoTrava(id));
}

bool SessaoPasta::travado(const QString& arquivo) {
    const int d = abrir(arquivo, O_RDONLY);
    if (d < 0)
        return errno != ENOENT;
    // Not locked: its session is gone. The file is deleted while this lock keeps it; a lock
    // that cannot be tried (any other error) counts as held.
    const bool travado = travar(d, LOCK_SH) < 0;
    if (!travado)
        QFile::remove(arquivo);
    ::close(d);
    return travado;
}

void SessaoPasta::limparTravasMortas() {
    // Files of sessions that are gone, and files that a program killed while it made one
    // left under their first name.
    const QStringList arquivos =
        QDir(pastaTravas_)
            .entryList({QStringLiteral("*") + extensao,
                        QStringLiteral("*") + extensao + QStringLiteral(".nova")},
                       QDir::Files);
    for (const QString& nome : arquivos)
        travado(QDir(pastaTravas_).filePath(nome));
}

}  // namespace lumeno
