/*
 * Tests the spreadsheet writer: cells are written by column and row and saved by fechar either as
 * a BIFF5 .xls or as an .xlsx, following the file's extension in any case of letters. The files
 * are read back by two external readers, xlrd and ssconvert, whose results are indexed by row and
 * then column. The BIFF5 stream is also inspected byte by byte without writing a file. Write
 * failures and lack of space must raise ErroLumeno naming the file, and values that are not
 * numbers leave empty cells and are counted.
 */
#include "app/ErroLumeno.h"
#include "components/EscritorPlanilha.h"
#include "support/DiscoCheio.h"
#include "support/ExecutorTestes.h"
#include "support/LeitorPlanilhaExterno.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace lumeno;
using namespace lumeno::teste;

namespace {
// Writer arguments are column then row, so escreverTexto(1, 0, ...) lands at row 0, column 1,
// which xlrd reads back as {0, 1}.
void escreverExemplo(EscritorPlanilha& p) {
    p.escreverTexto(1, 0, "Código: 58110002");
    const char* cabecalho[] = {"Número", "Cota", "Vazão", "Área", "Velocidade", "Data"};
    for (int c = 0; c < 6; ++c)
        p.escreverTexto(c + 1, 1, QString::fromUtf8(cabecalho[c]));
    p.escreverNumero(1, 2, 7);
    p.escreverNumero(2, 2, 150.25);
    p.escreverNumero(3, 2, -3.21);
    p.escreverNumero(4, 2, 1234567.891);
    p.escreverNumero(5, 2, 0.1);
    p.escreverTexto(6, 2, "05/03/1998");
    p.escreverTexto(3, 4, "m³/s");
    p.escreverNumero(0, 5, 99);
    // The same cell as the line above; the second value replaces the first, so only 100 is read
    // back.
    p.escreverNumero(0, 5, 100);  // replaces
}
}  // namespace

class TesteEscritorPlanilha : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void biff5LidoPorXlrdESsconvert() {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("medicoes.xls");
        EscritorPlanilha p(arquivo);
        escreverExemplo(p);
        p.fechar();

        const LeituraXlrd x = lerComXlrd(arquivo);
        QVERIFY2(x.ok, qPrintable(x.erro));
        // xlrd reports version 50 for the BIFF5 stream, and the sheet's name is Sheet1.
        QCOMPARE(x.versaoBiff, 50);
        QCOMPARE(x.nomePlanilha, QString("Sheet1"));
        QCOMPARE(x.celulas.value({0, 1}).toString(), QString("Código: 58110002"));
        QCOMPARE(x.celulas.value({1, 3}).toString(), QString("Vazão"));
        QCOMPARE(x.celulas.value({1, 4}).toString(), QString("Área"));
        QCOMPARE(x.celulas.value({2, 1}).toDouble(), 7.0);
        QCOMPARE(x.celulas.value({2, 3}).toDouble(), -3.21);
        QCOMPARE(x.celulas.value({2, 4}).toDouble(), 1234567.891);
        // The date is written as text and must stay a string rather than become a number.
        QCOMPARE(x.celulas.value({2, 6}).typeId(), QMetaType::QString);
        QCOMPARE(x.celulas.value({2, 6}).toString(), QString("05/03/1998"));
        QCOMPARE(x.celulas.value({4, 3}).toString(), QString("m³/s"));
        QCOMPARE(x.celulas.value({5, 0}).toDouble(), 100.0);
        // 15 cells: 1 in row 0, 6 headers in row 1, 6 values in row 2, 1 in row 4 and 1 in row 5,
        // the replaced cell counted once.
        QCOMPARE(x.celulas.size(), 15);

        const LeituraSsconvert s = lerComSsconvert(arquivo);
        QVERIFY2(s.ok, qPrintable(s.erro));
        QCOMPARE(s.celula(0, 1), QString("Código: 58110002"));
        QCOMPARE(s.celula(1, 3), QString("Vazão"));
        QCOMPARE(s.celula(2, 2).toDouble(), 150.25);
        QCOMPARE(s.celula(2, 3).toDouble(), -3.21);
        QCOMPARE(s.celula(2, 6), QString("05/03/1998"));
        QCOMPARE(s.celula(5, 0).toDouble(), 100.0);
    }

    void planilhaVazia() {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("vazia.xls");
        // A writer closed with no cells still yields a workbook both readers open.
        EscritorPlanilha p(arquivo);
        p.fechar();
        const LeituraXlrd x = lerComXlrd(arquivo);
        QVERIFY2(x.ok, qPrintable(x.erro));
        QCOMPARE(x.versaoBiff, 50);
        QVERIFY(x.celulas.isEmpty());
        QVERIFY2(lerComSsconvert(arquivo).ok, "ssconvert");
    }

    void registrosDaPlanilha() {
        // fluxoBiff5 builds the stream in memory; this file is never written.
        EscritorPlanilha p("x.xls");
        p.escreverTexto(2, 3, "a");
        p.escreverNumero(1, 5, 1);
        const QByteArray f = p.fluxoBiff5();
        // DIMENSIONS of the sheet: rows 3..5, columns 1..2.
        const int dim = f.indexOf(QByteArray("\x00\x02\x0a\x00", 4));
        QVERIFY(dim > 0);
        // Reads a 16-bit little-endian value at offset i.
        const auto u16 = [&](int i) { return quint8(f[i]) | (quint8(f[i + 1]) << 8); };
        // Rows 3 and 5 give a first row of 3 and 6, one past the last; columns 2 and 1 likewise
        // give 1 and 3.
        QCOMPARE(u16(dim + 4), 3);
        QCOMPARE(u16(dim + 6), 6);
        QCOMPARE(u16(dim + 8), 1);
        QCOMPARE(u16(dim + 10), 3);
        // WINDOW2 shows grid lines and headings.
        const int janela = f.indexOf(QByteArray("\x3e\x02\x0a\x00", 4));
        QVERIFY(janela > 0);
        QCOMPARE(u16(janela + 4) & 0x0006, 0x0006);
    }

    void textoCodigo1252() {
        // A character with no place in code page 1252 becomes '?'.
        QCOMPARE(textoCp1252("Vazão m³/s €"), QByteArray("Vaz\xe3o m\xb3/s \x80"));
        QCOMPARE(textoCp1252(QString::fromUtf8("ǅ")), QByteArray("?"));
        EscritorPlanilha p("x.xls");
        // A 300-character text is cut to 255 bytes in the stream.
        p.escreverTexto(0, 0, QString(300, 'a'));
        QVERIFY(p.fluxoBiff5().contains(QByteArray(255, 'a')));
        QVERIFY(!p.fluxoBiff5().contains(QByteArray(256, 'a')));
    }

    void xlsx() {
        QTemporaryDir dir;
        // The upper-case extension still produces an xlsx.
        const QString arquivo = dir.filePath("medicoes.XLSX");
        EscritorPlanilha p(arquivo);
        escreverExemplo(p);
        p.fechar();
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An xlsx is a ZIP archive, whose files start with PK.
        QCOMPARE(f.read(2), QByteArray("PK"));
        const LeituraSsconvert s = lerComSsconvert(arquivo);
        QVERIFY2(s.ok, qPrintable(s.erro));
        QCOMPARE(s.celula(1, 4), QString("Área"));
        QCOMPARE(s.celula(2, 3).toDouble(), -3.21);
        QCOMPARE(s.celula(4, 3), QString("m³/s"));
    }

    void arquivoQueNaoPodeSerGravado_data() {
        QTest::addColumn<QString>("nome");
        QTest::newRow("xls") << "a.xls";
        QTest::newRow("xlsx") << "a.xlsx";
    }
    void arquivoQueNaoPodeSerGravado() {
        QFETCH(QString, nome);
        // The folder does not exist, so the failure appears at fechar, and its message must name
        // the file.
        EscritorPlanilha p("/pasta/que/nao/existe/" + nome);
        p.escreverNumero(0, 0, 1);
        try {
            p.fechar();
            QFAIL("written");
        } catch (const ErroLumeno& e) {
            QVERIFY2(e.mensagem().contains(nome), qPrintable(e.mensagem()));
        }
    }

    // A disk without room: the old workbook stays byte for byte, a new one is not left
    // empty or broken, and the message says so in Portuguese.
    void semEspaco_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<FaltaEspaco>("falta");
        for (const char* nome : {"medicoes.xls", "medicoes.xlsx"}) {
            QTest::addRow("%s, disco cheio", nome) << QString(nome) << FaltaEspaco::Disco;
            QTest::addRow("%s, limite de tamanho", nome) << QString(nome) << FaltaEspaco::Limite;
        }
    }
    void semEspaco() {
        QFETCH(QString, nome);
        QFETCH(FaltaEspaco, falta);
        LUMENO_SEM_ESPACO(falta, nome, [](const QString& arquivo) {
            EscritorPlanilha p(arquivo);
            for (int r = 0; r < 2000; ++r) {
                p.escreverNumero(0, r, r * 1.25);
                p.escreverTexto(1, r, QString("medição %1").arg(r));
            }
            p.fechar();
        });
    }

    // Infinite and undefined values leave their cells empty (in both formats) and are
    // counted; a cell written again with a number is no longer counted.
    void valoresQueNaoSaoNumeros_data() {
        QTest::addColumn<QString>("nome");
        QTest::newRow("xls") << "v.xls";
        QTest::newRow("xlsx") << "v.xlsx";
    }
    void valoresQueNaoSaoNumeros() {
        QFETCH(QString, nome);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(nome);
        EscritorPlanilha p(arquivo);
        p.escreverNumero(0, 0, 1.5);
        // Infinities and NaN in columns 1 to 3 of row 0 leave those cells empty and are counted.
        p.escreverNumero(1, 0, std::numeric_limits<double>::infinity());
        p.escreverNumero(2, 0, -std::numeric_limits<double>::infinity());
        p.escreverNumero(3, 0, std::numeric_limits<double>::quiet_NaN());
        p.escreverNumero(4, 0, 7);
        p.escreverNumero(0, 1, std::numeric_limits<double>::quiet_NaN());
        // Row 1, column 0 gets NaN and then 2.5; overwritten with a number it is no longer
        // counted, so valoresVazios is 3.
        p.escreverNumero(0, 1, 2.5);
        QCOMPARE(p.valoresVazios(), 3);
        p.fechar();
        const LeituraSsconvert s = lerComSsconvert(arquivo);
        QVERIFY2(s.ok, qPrintable(s.erro));
        QCOMPARE(s.linhas.value(0), QStringList({"1.5", "", "", "", "7"}));
        QCOMPARE(s.celula(1, 0).toDouble(), 2.5);
        if (nome.endsWith(".xls")) {
            const LeituraXlrd x = lerComXlrd(arquivo);
            QVERIFY2(x.ok, qPrintable(x.erro));
            // xlrd sees only the 3 numeric cells: 1.5, 7 and 2.5.
            QCOMPARE(x.celulas.size(), 3);
        }
    }
};

LUMENO_TESTE(TesteEscritorPlanilha)
#include "tst_EscritorPlanilha.moc"
