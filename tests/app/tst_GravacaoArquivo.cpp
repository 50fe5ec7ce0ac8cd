/*
 * Tests `gravarArquivo` and `GravacaoArquivo`: replacing a file keeps its permissions and symbolic
 * links, a write that is not concluded leaves the old file untouched and no leftovers, and bad
 * targets are refused with specific messages. Lack of space is run once for a full disk and once
 * for a size limit. The success message wording is checked in its singular and plural forms. The
 * helpers read, create and stat files and turn an `ErroLumeno` into its message text.
 */
#include "app/ErroLumeno.h"
#include "app/GravacaoArquivo.h"
#include "support/DiscoCheio.h"
#include "support/ExecutorTestes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace lumeno;
using namespace lumeno::teste;

namespace {

QByteArray ler(const QString& arquivo) {
    QFile f(arquivo);
    // "(ausente)" lets a missing or unreadable file show up as a plain mismatch in comparisons.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
}

void criar(const QString& arquivo, const QByteArray& dados) {
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

mode_t modo(const QString& arquivo) {
    struct stat s {};
    ::stat(QFile::encodeName(arquivo).constData(), &s);
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    return s.st_mode & 07777;
}

// Only `ErroLumeno` is caught; other exceptions reach the test framework.
QString mensagemDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErroLumeno& e) {
        return e.mensagem();
    }
    return QStringLiteral("(sem erro)");
}

}  // namespace

class TesteGravacaoArquivo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A file replaced keeps its permissions; a link stays a link and the file it points
    // to takes the data; nothing else is left in the folder.
    void substituicao() {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("tabela.csv");
        criar(arquivo, "antigo");
        QVERIFY(QFile::setPermissions(arquivo,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        gravarArquivo(arquivo, "novo");
        QCOMPARE(ler(arquivo), QByteArray("novo"));
        // 0640 is owner read and write, group read, as set above.
        QCOMPARE(modo(arquivo), mode_t(0640));

        const QString link = dir.filePath("atalho.csv");
        QVERIFY(QFile::link(arquivo, link));
        gravarArquivo(link, "pelo atalho");
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ler(arquivo), QByteArray("pelo atalho"));
        // Only the link and its target are left; no temporary file remains.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList({"atalho.csv", "tabela.csv"}));
    }

    // A write abandoned before it is concluded (an error in the writer) leaves nothing
    // behind and the old file as it was.
    void gravacaoAbandonada() {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("a.xlsx");
        criar(arquivo, "antigo");
        {
            // The new file is created at construction, in the target's own folder; `g` is
            // destroyed without being concluded.
            GravacaoArquivo g(arquivo);
            QVERIFY(QFile::exists(g.caminhoNovo()));
            QCOMPARE(QFileInfo(g.caminhoNovo()).absolutePath(), QFileInfo(arquivo).absolutePath());
            g.escrever("metade");
        }
        QCOMPARE(ler(arquivo), QByteArray("antigo"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList("a.xlsx"));
    }

    void recusas() {
        QTemporaryDir dir;
        const QString semPasta = dir.filePath("nao/existe/x.csv");
        QCOMPARE(mensagemDe([&] { gravarArquivo(semPasta, "x"); }),
                 QString("Não foi possível gravar o arquivo %1: a pasta %2 não existe. Nenhum "
                         "arquivo foi criado.")
                     .arg(QDir::toNativeSeparators(semPasta),
                          QDir::toNativeSeparators(dir.filePath("nao/existe"))));
        QVERIFY(QDir(dir.path()).mkdir("pasta.csv"));
        QCOMPARE(mensagemDe([&] { gravarArquivo(dir.filePath("pasta.csv"), "x"); }),
                 QString("Não foi possível gravar o arquivo %1: o nome é de uma pasta. Nenhum "
                         "arquivo foi criado.")
                     .arg(QDir::toNativeSeparators(dir.filePath("pasta.csv"))));
        // (root writes over protections: the case of a protected file needs another user.)
        if (::geteuid() != 0) {
            const QString protegido = dir.filePath("protegido.csv");
            criar(protegido, "antigo");
            QFile::setPermissions(protegido, QFile::ReadOwner);
            QVERIFY(mensagemDe([&] { gravarArquivo(protegido, "x"); })
                        .endsWith("o arquivo existente está protegido contra gravação. O "
                                  "arquivo existente não foi alterado."));
            // The refused write leaves the protected file's contents unchanged.
            QCOMPARE(ler(protegido), QByteArray("antigo"));
        }
    }

    void semEspaco_data() {
        QTest::addColumn<FaltaEspaco>("falta");
        QTest::newRow("disco cheio") << FaltaEspaco::Disco;
        QTest::newRow("limite de tamanho") << FaltaEspaco::Limite;
    }
    void semEspaco() {
        QFETCH(FaltaEspaco, falta);
        LUMENO_SEM_ESPACO(falta, "dados.csv", [](const QString& arquivo) {
            gravarArquivo(arquivo, QByteArray(8192, 'x'));
        });
    }

    void mensagemDeSucesso() {
        QCOMPARE(mensagemArquivoGravado("/tmp/t.xlsx"),
                 QString("Arquivo gravado com sucesso!\n/tmp/t.xlsx"));
        // One value takes the singular wording and three take the plural.
        QVERIFY(
            mensagemArquivoGravado("/tmp/t.xlsx", 1)
                .endsWith(
                    "\n\n1 valor que não era um número (infinito ou indefinido) ficou em branco."));
        QVERIFY(mensagemArquivoGravado("/tmp/t.xlsx", 3)
                    .endsWith("\n\n3 valores que não eram números (infinitos ou indefinidos) "
                              "ficaram em branco."));
    }
};

LUMENO_TESTE(TesteGravacaoArquivo)
#include "tst_GravacaoArquivo.moc"
