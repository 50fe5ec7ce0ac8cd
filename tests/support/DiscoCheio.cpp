/*
 * Checks that an export fails without side effects when there is no room to write.
 * exportarSemEspaco picks a folder: either a 64 KiB tmpfs in a private mount namespace, filled up
 * to the last byte, or a plain temporary folder under a 1024-byte file size limit. It writes a
 * 300-line file there and runs the export over that file and to a new one while the room is gone.
 * Then it checks both error messages, the old file's bytes and the folder's contents.
 */
#include "DiscoCheio.h"

#include "app/ErroLumeno.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

namespace lumeno::teste {

namespace {

const QString enchimento = QStringLiteral(".enchimento");

QString erroSistema() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A mount namespace of the calling thread's own, its mounts private: what is mounted
// there is gone when the process ends. Empty when done, else why it could not be.
QString namespaceProprio() {
    // A static, so unshare and the private remount run only on the first call; every later disk
    // reuses that namespace and that reason.
    static const QString motivo = []() -> QString {
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("sem privilégio para montar um disco pequeno (unshare: %1)")
                .arg(erroSistema());
        // Makes every mount below / private, recursively, so the tmpfs mounted later does not
        // propagate to mounts shared with the rest of the system.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("sem privilégio para montar um disco pequeno (mount: %1)")
                .arg(erroSistema());
        return QString();
    }();
    return motivo;
}

// A 64 KiB tmpfs on a temporary folder.
class DiscoPequeno {
public:
    DiscoPequeno() {
        motivo_ = namespaceProprio();
        if (!motivo_.isEmpty())
            return;
        // The tmpfs covers the temporary folder; size=64k caps it and mode=0777 lets any user
        // write there.
        if (::mount("tmpfs", QFile::encodeName(base_.path()).constData(), "tmpfs",
                    MS_NOSUID | MS_NODEV, "size=64k,mode=0777") != 0) {
            motivo_ = QStringLiteral(
                          "sem privilégio para montar um disco pequeno (mount "
                          "tmpfs: %1)")
                          .arg(erroSistema());
            return;
        }
        montado_ = true;
    }
    ~DiscoPequeno() {
        // The destructor body runs before the members are destroyed, so the lazy unmount comes
        // before QTemporaryDir removes the folder it covered.
        if (montado_)
            ::umount2(QFile::encodeName(base_.path()).constData(), MNT_DETACH);
    }
    const QString& motivo() const { return motivo_; }
    QString pasta() const { return base_.path(); }

    // Takes every byte left. False when the disk did not fill up.
    bool encher() const {
        const int d = ::open(QFile::encodeName(base_.filePath(enchimento)).constData(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (d < 0)
            return false;
        const char bloco[4096] = {};
        // Writes 4096-byte blocks until one fails, then single bytes, so even a last partial block
        // is taken. Only a failure by ENOSPC then counts as full.
        for (size_t tamanho : {sizeof bloco, size_t(1)})
            while (::write(d, bloco, tamanho) > 0) {
            }
        const bool cheio = errno == ENOSPC;
        ::close(d);
        return cheio;
    }

private:
    QTemporaryDir base_;
    QString motivo_;
    bool montado_ = false;
};

// While alive, no file grows past `bytes`.
class LimiteTamanho {
public:
    explicit LimiteTamanho(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &antes_);
        // Keeps the previous handler for the destructor to restore; only rlim_cur is lowered, and
        // the hard limit stays as it was.
        sinal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit novo = antes_;
        novo.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~LimiteTamanho() {
        ::setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, sinal_);
    }

private:
    rlimit antes_{};
    void (*sinal_)(int) = nullptr;
};

// About 5,000 bytes (300 lines of 15 to 17 bytes), larger than the 1024-byte limit, so a rewrite
// under the limit would be cut short and show as changed bytes.
const QByteArray conteudoAntigo = [] {
    QByteArray b;
    for (int i = 0; i < 300; ++i)
        b += "linha antiga " + QByteArray::number(i) + "\n";
    return b;
}();

// Runs the export and checks the error it must throw. Empty when it behaved.
QString exportarEConferir(const std::function<void(const QString&)>& exportar,
                          const QString& arquivo) {
    try {
        exportar(arquivo);
    } catch (const ErroLumeno& e) {
        const QString& m = e.mensagem();
        // The message must begin with the fixed prefix and name the file with native separators,
        // then say which room was missing through "espaço" or "tamanho".
        if (!m.startsWith(QStringLiteral("Não foi possível gravar o arquivo ")) ||
            !m.contains(QDir::toNativeSeparators(arquivo)))
            return QStringLiteral("mensagem inesperada para %1: %2").arg(arquivo, m);
        if (!m.contains(QStringLiteral("espaço")) && !m.contains(QStringLiteral("tamanho")))
            return QStringLiteral("a mensagem não diz o que faltou: %1").arg(m);
        return QString();
    }
    return QStringLiteral("a exportação para %1 não falhou").arg(arquivo);
}

}  // namespace

ResultadoSemEspaco exportarSemEspaco(FaltaEspaco falta, const QString& nome,
                                     const std::function<void(const QString&)>& exportar) {
    ResultadoSemEspaco r;
    std::optional<DiscoPequeno> disco;
    std::optional<QTemporaryDir> temporaria;
    QString pasta;
    if (falta == FaltaEspaco::Disco) {
        disco.emplace();
        if (!disco->motivo().isEmpty()) {
            r.pulado = disco->motivo();
            return r;
        }
        pasta = disco->pasta();
    } else {
        temporaria.emplace();
        pasta = temporaria->path();
    }
    const QString existente = pasta + QLatin1Char('/') + nome;
    const QString novo = pasta + QStringLiteral("/novo-") + nome;
    QStringList falhas;
    {
        QFile f(existente);
        if (!f.open(QIODevice::WriteOnly) || f.write(conteudoAntigo) != conteudoAntigo.size()) {
            r.falha = QStringLiteral("não foi possível preparar %1").arg(existente);
            return r;
        }
    }
    {
        std::optional<LimiteTamanho> limite;
        if (disco) {
            if (!disco->encher()) {
                r.falha = QStringLiteral("o disco pequeno não encheu");
                return r;
            }
        } else {
            // Set only after the existing file was written, so that preparing it is not cut short.
            limite.emplace(1024);
        }
        // Both exports run inside this block while the disk is full or the limit holds; the limit
        // ends with the block, before the existing file is read back.
        falhas << exportarEConferir(exportar, existente) << exportarEConferir(exportar, novo);
    }

    QFile f(existente);
    if (!f.open(QIODevice::ReadOnly) || f.readAll() != conteudoAntigo)
        falhas << QStringLiteral("o arquivo existente foi alterado");
    QStringList esperados{nome};
    if (disco)
        esperados << enchimento;
    esperados.sort();
    // Hidden and system entries are listed too, so a leftover dot-file is caught; the filler file
    // is expected only on the small disk.
    QStringList presentes = QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System);
    presentes.sort();
    if (presentes != esperados)
        falhas << QStringLiteral("arquivos na pasta: %1").arg(presentes.join(", "));
    falhas.removeAll(QString());
    r.falha = falhas.join(QStringLiteral("; "));
    return r;
}

}  // namespace lumeno::teste
