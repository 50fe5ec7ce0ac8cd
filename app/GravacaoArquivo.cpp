/*
 * Writes a file through a uniquely named new file beside the target, which is flushed and then
 * renamed over it, so the target holds either its old bytes or the complete new ones. The
 * constructor follows a link, checks the folder and the write permission, and creates the new file
 * exclusively. escrever appends, concluir syncs, closes and renames, and the destructor discards
 * the new file unless concluir succeeded. Each failure in the shown methods goes through falhar,
 * which discards and then throws ErroLumeno. gravarArquivo runs the whole sequence for one buffer.
 */
#include "app/GravacaoArquivo.h"

#include "app/ErroLumeno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace lumeno {

namespace {

QByteArray nomeSistema(const QString& caminho) {
    // Converts to the file system's own 8-bit encoding of names.
    return QFile::encodeName(caminho);
}

// Syncs a folder so that a rename in it reaches the disk; a failure changes nothing
// the user can act on.
void sincronizarPasta(const QString& pasta) {
    // O_DIRECTORY makes the open fail for anything but a folder; the result of fsync is not
    // checked.
    const int d = ::open(nomeSistema(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

}  // namespace

QString motivoErroSistema(int erro) {
    switch (erro) {
        case ENOSPC:
            return QStringLiteral("não há espaço livre no disco");
        case EDQUOT:
            return QStringLiteral("a cota de disco do usuário se esgotou");
        case EFBIG:
            return QStringLiteral("o arquivo passaria do tamanho máximo permitido");
        case EACCES:
        case EPERM:
            return QStringLiteral("sem permissão de gravação");
        case EROFS:
            return QStringLiteral("o disco é somente para leitura");
        case ENOENT:
            return QStringLiteral("a pasta não existe");
        case ENOTDIR:
            return QStringLiteral("uma parte do caminho não é uma pasta");
        case EISDIR:
            return QStringLiteral("o nome é de uma pasta");
        case ENAMETOOLONG:
            return QStringLiteral("o nome do arquivo é longo demais");
        case EIO:
            return QStringLiteral("erro de leitura ou gravação no disco");
        case ENOMEM:
            return QStringLiteral("memória insuficiente");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("há arquivos abertos demais");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("o arquivo está em uso");
        default:
            return QStringLiteral("erro do sistema número %1").arg(erro);
    }
}

GravacaoArquivo::GravacaoArquivo(const QString& destino) : destino_(destino), alvo_(destino) {
    const QFileInfo informacao(destino_);
    // alvo_ is replaced only when destino itself is a link.
    if (informacao.isSymLink())
        alvo_ = informacao.symLinkTarget();
    const QFileInfo alvo(alvo_);
    if (alvo.isDir())
        falhar(motivoErroSistema(EISDIR));
    const QString pasta = alvo.absolutePath();
    if (!QFileInfo(pasta).isDir())
        falhar(QStringLiteral("a pasta %1 não existe").arg(QDir::toNativeSeparators(pasta)));
    struct stat estado {};
    // existia_ is set before any later falhar, so that the message says whether an old file was
    // kept.
    existia_ = ::stat(nomeSistema(alvo_).constData(), &estado) == 0;
    if (existia_ && ::access(nomeSistema(alvo_).constData(), W_OK) != 0)
        falhar(errno == EACCES ? QStringLiteral("o arquivo existente está protegido contra "
                                                "gravação")
                               : motivoErroSistema(errno));

    // A name of its own beside the target, created here so that nobody else takes it.
    const QString base = pasta + QLatin1Char('/') + alvo.fileName() + QLatin1Char('.');
    // Random suffixes of up to 24 bits in base 36. O_EXCL refuses a name that already exists.
    // EEXIST retries, and any other error, or the 101st collision, gives up.
    for (int tentativa = 0; descritor_ < 0; ++tentativa) {
        novo_ = base + QString::number(QRandomGenerator::global()->generate() % 0x1000000u, 36) +
                QStringLiteral(".tmp");
        descritor_ =
            ::open(nomeSistema(novo_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descritor_ < 0 && (errno != EEXIST || tentativa == 100)) {
            const int erro = errno;
            // Cleared so that descartar never unlinks a file this object did not create.
            novo_.clear();
            falhar(motivoErroSistema(erro));
        }
    }
    // The replacement gets the old file's permission bits; a new target keeps 0666 as reduced by
    // the umask.
    if (existia_)
        ::fchmod(descritor_, estado.st_mode & 07777);
}

GravacaoArquivo::~GravacaoArquivo() {
    if (!concluida_)
        descartar();
}

// Resets each field after using it, so a second call does nothing.
void GravacaoArquivo::descartar() {
    if (descritor_ >= 0) {
        ::close(descritor_);
        descritor_ = -1;
    }
    if (!novo_.isEmpty()) {
        ::unlink(nomeSistema(novo_).constData());
        novo_.clear();
    }
}

void GravacaoArquivo::falhar(const QString& motivo) {
    descartar();
    throw ErroLumeno(QStringLiteral("Não foi possível gravar o arquivo %1: %2. %3")
                         .arg(QDir::toNativeSeparators(destino_), motivo,
                              existia_ ? QStringLiteral("O arquivo existente não foi alterado.")
                                       : QStringLiteral("Nenhum arquivo foi criado.")),
                     QStringLiteral("Erro"));
}

void GravacaoArquivo::escrever(const QByteArray& dados) {
    const char* p = dados.constData();
    qsizetype falta = dados.size();
    while (falta > 0) {
        // write may store only part of the buffer; the loop goes on with the rest, and an
        // interrupted call is retried.
        const ssize_t n = ::write(descritor_, p, static_cast<size_t>(falta));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            falhar(motivoErroSistema(errno));
        }
        p += n;
        falta -= n;
    }
}

void GravacaoArquivo::concluir() {
    // A library that wrote by name may have left the data in the page cache only: the
    // sync tells whether they reach the disk.
    if (::fsync(descritor_) != 0)
        falhar(motivoErroSistema(errno));
    // Cleared before close, so a failing close is not followed by a second close in descartar.
    const int d = descritor_;
    descritor_ = -1;
    if (::close(d) != 0)
        falhar(motivoErroSistema(errno));
    // The rename stays inside one folder, so the old target is replaced in one step. On failure
    // the new file is removed and the target is left untouched.
    if (::rename(nomeSistema(novo_).constData(), nomeSistema(alvo_).constData()) != 0)
        falhar(motivoErroSistema(errno));
    // Marks success before the folder sync, so the destructor skips descartar.
    concluida_ = true;
    sincronizarPasta(QFileInfo(alvo_).absolutePath());
}

void gravarArquivo(const QString& destino, const QByteArray& dados) {
    GravacaoArquivo gravacao(destino);
    gravacao.escrever(dados);
    gravacao.concluir();
}

QString mensagemArquivoGravado(const QString& arquivo, int valoresVazios) {
    QString texto =
        QStringLiteral("Arquivo gravado com sucesso!\n") + QDir::toNativeSeparators(arquivo);
    // One empty value gets the singular phrase; zero or a negative count adds nothing.
    if (valoresVazios == 1)
        texto += QStringLiteral(
            "\n\n1 valor que não era um número (infinito ou indefinido) "
            "ficou em branco.");
    else if (valoresVazios > 1)
        texto += QStringLiteral(
                     "\n\n%1 valores que não eram números (infinitos ou "
                     "indefinidos) ficaram em branco.")
                     .arg(valoresVazios);
    return texto;
}

}  // namespace lumeno
