/*
 * Exercises a station's measurement list and its entry dialog. The tests cover insertion of
 * records one after another, refused values, repeated numbers, editing, mandatory points, a record
 * that vanished, fitting typed data and export to a spreadsheet. Janela seeds one station, places
 * qu_estacao1 on it and builds the dialog and the list on ctx, with the list handed the dialog. As
 * in the station tests, dialogs, questions and messages are queued on the roteiro before the click
 * that raises them. Stored values are then checked by SQL as well as through the list.
 */
#include "app/ui/AplicacaoLumeno.h"
#include "app/ui/Contexto.h"
#include "app/ui/TSelecionarEstacao.h"
#include "components/EditorData.h"
#include "components/EditorNumero.h"
#include "curves/CriacaoCurva.h"
#include "curves/CriteriosAjuste.h"
#include "curves/CriteriosExclusao.h"
#include "editing/ui/TDigitarMedicao.h"
#include "editing/ui/TMedicoesEstacao.h"
#include "support/BancoTeste.h"
#include "support/ExecutorTestes.h"
#include "support/LeitorPlanilhaExterno.h"
#include "support/ui/ContextoTeste.h"
#include "support/ui/InteracaoRoteirizada.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace lumeno;
using namespace lumeno::teste;

namespace {
struct Janela : ContextoTeste {
    TDigitarMedicao digitar{ctx};
    TMedicoesEstacao lista{ctx, digitar};
    int id = 0;

    // The value b.estacao returns is kept in id and passed back when seeding measurements for this
    // station.
    explicit Janela(int codigo = 58110002) {
        id = b.estacao(codigo, "Ponte");
        // qu_estacao1 is opened and placed on IdEstacao = id before the list is built or shown.
        b.dm().qu_estacao1.abrir();
        b.dm().qu_estacao1.localizar("IdEstacao", id);
    }
    int linhas() const { return lista.lstMedicoes->topLevelItemCount(); }
    void selecionar(int i) {
        lista.lstMedicoes->setCurrentItem(lista.lstMedicoes->topLevelItem(i));
    }
};

// Values go to the boxes in the order Número, Data, Cota, Vazão, Área, Velocidade, so valores
// needs at least six entries. Each box is cleared first so that a dialog reused for the next
// record does not append to old text.
void digitarTudo(TDigitarMedicao& d, const QStringList& valores) {
    const QList<QLineEdit*> caixas{d.edtNumero, d.edtData, d.edtCota,
                                   d.edtVazao,  d.edtArea, d.edtVelocidade};
    for (int i = 0; i < caixas.size(); ++i) {
        caixas[i]->clear();
        QTest::keyClicks(caixas[i], valores[i]);
    }
}
}  // namespace

class TesteMedicoes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void semMedicoesSoInsere() {
        Janela j;
        j.lista.show();
        QVERIFY(j.lista.bo_inserir->isEnabled());
        QVERIFY(!j.lista.bo_editar->isEnabled());
        QVERIFY(!j.lista.bo_deletar->isEnabled());
        QVERIFY(!j.lista.bo_exportar->isEnabled());
    }

    void insercaoEmSequencia() {
        Janela j;
        j.lista.show();
        j.roteiro.esperaDialogo<TDigitarMedicao>([](TDigitarMedicao& d) {
            QCOMPARE(d.windowTitle(), QString("Inserir medição"));
            QVERIFY(!d.bo_ok->isEnabled());
            // Five boxes typed: still disabled, even with values in the sixth.
            d.edtVelocidade->blockSignals(true);
            d.edtVelocidade->setText("1.5");
            d.edtVelocidade->blockSignals(false);
            for (auto [caixa, texto] : {std::pair<QLineEdit*, const char*>{d.edtNumero, "12"},
                                        {d.edtData, "05/03/1998"},
                                        {d.edtCota, "150"},
                                        {d.edtVazao, "20.5"},
                                        {d.edtArea, "30"}})
                QTest::keyClicks(caixa, texto);
            QVERIFY(!d.bo_ok->isEnabled());
            QTest::keyClicks(d.edtVelocidade, "0");
            QVERIFY(d.bo_ok->isEnabled());
            d.bo_ok->click();
            // The next record is started at once, empty, with the focus in "Número".
            QVERIFY(d.isVisible());
            QVERIFY(!d.bo_ok->isEnabled());
            QVERIFY(d.edtNumero->text().isEmpty());
            QVERIFY(d.edtNumero->hasFocus() || !QApplication::focusWidget());
            // A date typed without separators is taken whole.
            digitarTudo(d, {"13", "06031998", "160", "25", "31", "1.6"});
            d.bo_ok->click();
            // A number started and then abandoned by closing is not stored: two rows remain, and
            // tb_medida ends Inativo.
            QTest::keyClicks(d.edtNumero, "14");
            d.close();
        });
        j.lista.bo_inserir->click();
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
        QCOMPARE(j.linhas(), 2);
        QCOMPARE(j.b.escalar("select count(*) from medida").toInt(), 2);
        QCOMPARE(j.b.escalar("select velocidade from medida where numero = 12").toDouble(), 1.50);
        QCOMPARE(j.lista.lstMedicoes->topLevelItem(0)->text(4), QString("05/03/1998"));
        QCOMPARE(j.lista.lstMedicoes->topLevelItem(1)->text(4), QString("06/03/1998"));
        // Column 1 shows the discharge with two decimals: 20.5 becomes "20.50".
        QCOMPARE(j.lista.lstMedicoes->topLevelItem(0)->text(1), QString("20.50"));
        QCOMPARE(j.b.dm().tb_medida.estado(), ConjuntoDados::Estado::Inativo);
    }

    // Each row pairs six typed values with the message they must raise, under the title "Erro".
    // For example, 31/02/1998 is refused because February 1998 has 28 days.
    void valoresRecusados_data() {
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("acima do máximo")
            << QStringList{"1", "05/03/1998", "100000000", "1", "1", "1"}
            << "Valor acima do máximo";
        QTest::newRow("data") << QStringList{"1", "31/02/1998", "100", "1", "1", "1"}
                              << "'31/02/1998' não é uma data válida: fevereiro de 1998 tem 28 "
                                 "dias.";
        QTest::newRow("vazão negativa") << QStringList{"1", "05/03/1998", "100", "-1", "1", "1"}
                                        << "A vazão não pode ser negativa.";
        QTest::newRow("área negativa") << QStringList{"1", "05/03/1998", "100", "1", "-0.5", "1"}
                                       << "A área não pode ser negativa.";
        QTest::newRow("velocidade negativa")
            << QStringList{"1", "05/03/1998", "100", "1", "1", "-2"}
            << "A velocidade não pode ser negativa.";
    }
    void valoresRecusados() {
        QFETCH(QStringList, valores);
        QFETCH(QString, mensagem);
        Janela j;
        j.lista.show();
        j.roteiro.esperaDialogo<TDigitarMedicao>([&](TDigitarMedicao& d) {
            digitarTudo(d, valores);
            d.bo_ok->click();
            // After each refusal the dialog stays open and no row is stored.
            QVERIFY(d.isVisible());
            d.close();
        });
        j.roteiro.esperaMensagemComTitulo(mensagem, "Erro");
        j.lista.bo_inserir->click();
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
        QCOMPARE(j.b.escalar("select count(*) from medida").toInt(), 0);
    }

    // A number the station already has is refused; the dialog stays open with what was
    // typed, and a new number stores the record.
    void numeroRepetidoMantemDialogo() {
        Janela j;
        j.b.medida(j.id, 12, 100, 1);
        j.lista.show();
        j.roteiro.esperaDialogo<TDigitarMedicao>([&](TDigitarMedicao& d) {
            digitarTudo(d, {"12", "05/03/1998", "150", "2", "3", "1"});
            // The message is queued inside the callback because it is raised by the dialog's own
            // OK click, not by the list's button.
            j.roteiro.esperaMensagemComTitulo("Já existe medida com esta numeração!", "Erro!");
            d.bo_ok->click();
            QVERIFY(d.isVisible());
            QCOMPARE(d.edtNumero->text(), QString("12"));
            QCOMPARE(d.edtData->text(), QString("05/03/1998"));
            QCOMPARE(d.edtVazao->text(), QString("2"));
            QVERIFY(d.bo_ok->isEnabled());
            // After the refusal the typed values remain, so changing only the number stores cota
            // 150 under 13. The seeded record 12 keeps its discharge 1.0.
            d.edtNumero->setText("13");
            d.bo_ok->click();
            QVERIFY(d.edtNumero->text().isEmpty());
            d.close();
        });
        j.lista.bo_inserir->click();
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
        QCOMPARE(j.b.escalar("select count(*) from medida").toInt(), 2);
        QCOMPARE(j.b.escalar("select cota from medida where numero = 13").toDouble(), 150.0);
        QCOMPARE(j.b.escalar("select vazao from medida where numero = 12").toDouble(), 1.0);
    }

    // A measurement typed in the dialog is a real one: a fit by criteria takes it.
    void digitadaEntraNoAjuste() {
        Janela j;
        j.b.medida(j.id, 1, 100, 10);
        j.b.medida(j.id, 2, 200, 40);
        j.lista.show();
        j.roteiro.esperaDialogo<TDigitarMedicao>([](TDigitarMedicao& d) {
            // The seeded cotas 100 and 200 plus the typed 300 meet the cota criterion built with
            // 150. The curve gets 2 rows, the last being measurement 3, and CotaMax 300, so the
            // row at 100 is left out.
            digitarTudo(d, {"3", "05/03/1998", "300", "160", "80", "2"});
            d.bo_ok->click();
            d.close();
        });
        j.lista.bo_inserir->click();
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
        // A typed measurement is stored as not mandatory.
        QCOMPARE(j.b.escalar("select ponto_obrigatorio from medida where numero = 3").toInt(), 0);

        CurvaTrecho curva;
        const QString condicao = condicaoCurva({criterioCota(true, 150).condicao}, j.id, 1);
        QVERIFY(CriarCurvaTrecho(curva, {condicao}, AlgoritmoCurva::Potencial, 100, 0, j.id,
                                 j.b.dm().conexao(), {}));
        QCOMPARE(curva.totalLinhas(), 2);
        QCOMPARE(curva.Medicoes.back().numero, 3.0);
        QCOMPARE(curva.CotaMax, 300.0);
    }

    void edicaoEObrigatorio() {
        Janela j;
        j.b.medida(j.id, 1, 100, 10, QDate(1998, 3, 5), 20, 0.5);
        // This second seeded measurement is the one later refused for editing as mandatory; the
        // list places it at row 1.
        j.b.medida(j.id, 10000, 120, 3.5, QDate(), 0, 0, 1);
        j.lista.show();
        QCOMPARE(j.linhas(), 2);
        j.selecionar(0);
        j.roteiro.esperaDialogo<TDigitarMedicao>([](TDigitarMedicao& d) {
            QCOMPARE(d.windowTitle(), QString("Editar medição"));
            // In editing, the number box is disabled and OK starts enabled since all fields are
            // filled.
            QVERIFY(!d.edtNumero->isEnabled());
            QVERIFY(d.bo_ok->isEnabled());
            QCOMPARE(d.edtCota->text(), QString("100"));
            d.edtVazao->setText("11.25");
            d.bo_ok->click();
        });
        j.lista.bo_editar->click();
        QCOMPARE(j.b.escalar("select vazao from medida where numero = 1").toDouble(), 11.25);

        // A mandatory point cannot be edited, but can be deleted.
        j.selecionar(1);
        j.roteiro.esperaMensagemComTitulo("Não é permitido alterar ponto obrigatório!", "Erro");
        j.lista.bo_editar->click();
        // The row is selected again after the refused edit before deleting it.
        j.selecionar(1);
        j.roteiro.esperaPergunta("Confirma deleção de medição?", true);
        j.lista.bo_deletar->click();
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
        QCOMPARE(j.linhas(), 1);
        QCOMPARE(j.b.escalar("select count(*) from medida").toInt(), 1);
    }

    // A dialog that cannot load what it shows says why and closes; no error leaves it.
    void medicaoSumidaFechaDialogo() {
        Janela j;
        j.b.medida(j.id, 1, 100, 10);
        j.lista.show();
        j.selecionar(0);
        // The row is deleted behind the list's back, so the list still shows it. Editing it then
        // must not show the dialog; it raises the message with the application title and refills
        // the list, now empty.
        j.b.executar("delete from medida");
        j.roteiro.esperaDialogo<TDigitarMedicao>(
            [](TDigitarMedicao& d) { QVERIFY(!d.isVisible()); });
        j.roteiro.esperaMensagemComTitulo("A medição não existe mais.", AplicacaoLumeno::titulo);
        j.lista.bo_editar->click();
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
        QCOMPARE(j.linhas(), 0);
    }

    void exportacao() {
        Janela j;
        j.b.medida(j.id, 7.4, 150.25, 10.5, QDate(1998, 3, 5), 20, 0.5);
        j.b.medida(j.id, 10000, 120, 3.5, QDate(), 0, 0, 1);
        j.b.medida(j.id, 9, 160, 12, QDate(1999, 1, 2), 21, 0.6);
        j.lista.show();
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("m.xls");
        // The save dialog is answered with the file path, and its title is checked afterwards
        // through ultimoTitulo.
        j.roteiro.esperaSalvarArquivo(arquivo);
        j.lista.bo_exportar->click();
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
        QCOMPARE(j.roteiro.ultimoTitulo, QString("Salvar planilha Excel"));
        const LeituraXlrd x = lerComXlrd(arquivo);
        QVERIFY2(x.ok, qPrintable(x.erro));
        // Cells are keyed by row and column from 1, with the header in row 1. The mandatory
        // measurement is not exported, leaving 2 data rows. With the header, 3 rows × 6 columns
        // give 18 cells, and number 7.4 is written as 7.
        QCOMPARE(x.versaoBiff, 50);
        const QStringList cabecalho{"Número", "Cota", "Vazão", "Área", "Velocidade", "Data"};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(x.celulas.value({1, c + 1}).toString(), cabecalho[c]);
        QCOMPARE(x.celulas.value({2, 1}).toDouble(), 7.0);
        QCOMPARE(x.celulas.value({2, 2}).toDouble(), 150.25);
        QCOMPARE(x.celulas.value({2, 6}).toString(), QString("05/03/1998"));
        QCOMPARE(x.celulas.value({3, 1}).toDouble(), 9.0);
        QVERIFY(!x.celulas.contains({4, 1}));
        QCOMPARE(x.celulas.size(), 18);

        // Only mandatory points: only the header.
        j.b.executar("delete from medida where ponto_obrigatorio = 0");
        j.b.dm().qu_medida1.reabrir();
        TMedicoesEstacao::ExportarMedicoes(arquivo, j.b.dm().qu_medida1);
        const LeituraXlrd soCabecalho = lerComXlrd(arquivo);
        QVERIFY2(soCabecalho.ok, qPrintable(soCabecalho.erro));
        QCOMPARE(soCabecalho.celulas.size(), 6);
    }
};

LUMENO_TESTE(TesteMedicoes)
#include "tst_Medicoes.moc"
