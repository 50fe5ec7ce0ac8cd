/*
 * Drives the station bank window and its two entry dialogs through scripted user actions, checking
 * both the widgets and the stored rows. Each test builds a Banco, which hooks its own
 * TDigitarEstacao, TDigitarCodigoEstacao and TControleEstacao into ctx and swaps the measurement
 * and section openers for stubs. It then seeds rivers and stations and shows the window. Every
 * dialog, message or question the roteiro should meet is queued before the click that raises it.
 * After the click, roteiro.concluido() is asserted, with roteiro.relatorio() as the failure text.
 */
#include "app/ui/AplicacaoLumeno.h"
#include "app/ui/Contexto.h"
#include "components/EditorNumero.h"
#include "curves/AjustesSalvos.h"
#include "curves/CriteriosExclusao.h"
#include "editing/ui/TControleEstacao.h"
#include "editing/ui/TDigitarCodigoEstacao.h"
#include "editing/ui/TDigitarEstacao.h"
#include "support/BancoTeste.h"
#include "support/ExecutorTestes.h"
#include "support/ui/ContextoTeste.h"
#include "support/ui/InteracaoRoteirizada.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

using namespace lumeno;
using lumeno::teste::ContextoTeste;
using lumeno::teste::InteracaoRoteirizada;

namespace {

// The three forms are members built before the constructor body runs, so they already exist when
// their addresses are stored in ctx and stay valid for the fixture's whole life.
struct Banco : ContextoTeste {
    TDigitarEstacao digitar{ctx};
    TDigitarCodigoEstacao codigo{ctx};
    TControleEstacao controle{ctx};
    bool abriuMedicoes = false;

    Banco() {
        ctx.DigitarEstacao = &digitar;
        ctx.DigitarCodigoEstacao = &codigo;
        ctx.ControleEstacao = &controle;
        // The stub only records the call, so a test can tell whether bo_medicoes acted on a
        // selected station or did nothing.
        ctx.abrirMedicoes = [this](const QString&) { abriuMedicoes = true; };
        ctx.abrirSecao = [] {};
    }
    // Counts top-level items only, which is one per listed station.
    int linhas() const { return controle.lstEstacoes->topLevelItemCount(); }
    void mostrar() {
        controle.show();
        // Handles the events queued by showing the window before a test reads the list or its
        // buttons.
        QApplication::processEvents();
    }
    // An index past the end gives a null item from topLevelItem, which leaves the tree with no
    // current item.
    void selecionar(int linha) {
        controle.lstEstacoes->setCurrentItem(controle.lstEstacoes->topLevelItem(linha));
    }
};

// Types into the station dialog as a user would and presses OK.
void preencherEstacao(TDigitarEstacao& d, const QString& codigo, const QString& nome,
                      const QString& rio) {
    // A null string leaves the code box as it is, while an empty non-null string clears it and
    // types nothing. Typing through keyClicks fires the box's edit signals as real keystrokes
    // would, which setText would not.
    if (!codigo.isNull()) {
        d.edtCodigo->clear();
        QTest::keyClicks(d.edtCodigo, codigo);
    }
    d.edtDescricao->setText(nome);
    // findText gives -1 for a river not in the list, and setCurrentIndex(-1) leaves the box with
    // no river chosen.
    if (!rio.isNull())
        d.cboRio->setCurrentIndex(d.cboRio->findText(rio));
    // OK is clicked even with invalid input, so callers check afterwards whether the dialog stayed
    // open.
    d.bo_ok->click();
}

}  // namespace

class TesteBancoEstacoes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With no stations, insertion is the only action offered; every button that needs a selected
    // station starts disabled.
    void tabelaVaziaSoInsere() {
        Banco t;
        t.mostrar();
        QCOMPARE(t.linhas(), 0);
        QVERIFY(t.controle.bo_inserir->isEnabled());
        for (QPushButton* b : {t.controle.bo_deletar, t.controle.bo_editar, t.controle.bo_medicoes,
                               t.controle.bo_secao, t.controle.bo_analisar, t.controle.bo_ajustar})
            QVERIFY(!b->isEnabled());
    }

    void inserirEditarEListar() {
        Banco t;
        t.b.rio(1, "Paraná");
        t.b.rio(2, "Doce");
        t.mostrar();
        // Rivers are seeded as 1 Paraná and 2 Doce, yet Doce is item 0, so the combo lists rivers
        // by name rather than by id.
        t.roteiro.esperaDialogo<TDigitarEstacao>([](TDigitarEstacao& d) {
            QVERIFY(!d.edtCodigo->isReadOnly());
            // Also accepts an application with no focus widget at all, as when the test window is
            // not active.
            QVERIFY(d.edtCodigo->hasFocus() || !QApplication::focusWidget());
            QCOMPARE(d.cboRio->count(), 2);
            QCOMPARE(d.cboRio->itemText(0), QString("Doce"));
            preencherEstacao(d, "58110002", "Ponte Nova", "Paraná");
        });
        t.controle.bo_inserir->click();
        QVERIFY2(t.roteiro.concluido(), t.roteiro.relatorio());
        // Column 0 holds the code and column 2 the river's name.
        QCOMPARE(t.linhas(), 1);
        QTreeWidgetItem* linha = t.controle.lstEstacoes->topLevelItem(0);
        QCOMPARE(linha->text(0), QString("58110002"));
        QCOMPARE(linha->text(2), QString("Paraná"));
        QVERIFY(t.controle.bo_editar->isEnabled());

        // Editing: the code is read-only and the record's river counts as chosen.
        t.selecionar(0);
        t.roteiro.esperaDialogo<TDigitarEstacao>([](TDigitarEstacao& d) {
            QVERIFY(d.edtCodigo->isReadOnly());
            QCOMPARE(d.edtDescricao->text(), QString("Ponte Nova"));
            QCOMPARE(d.cboRio->currentText(), QString("Paraná"));
            d.edtDescricao->setText("Ponte Velha");
            d.bo_ok->click();
        });
        t.controle.bo_editar->click();
        QVERIFY2(t.roteiro.concluido(), t.roteiro.relatorio());
        QCOMPARE(t.controle.lstEstacoes->topLevelItem(0)->text(1), QString("Ponte Velha"));
        // Still one row, so saving the edit updated the record instead of inserting another.
        QCOMPARE(t.b.escalar("select count(*) from estacao").toInt(), 1);
    }

    // The bank opens with the first station selected, so that its buttons act at once, and
    // keeps the station chosen selected when the list is filled again.
    void estacaoSempreSelecionada() {
        Banco t;
        t.b.rio(1, "Doce");
        t.b.estacao(10, "Alta", 1);
        t.b.estacao(20, "Baixa", 1);
        t.mostrar();
        QTreeWidget* lista = t.controle.lstEstacoes;
        // No selecionar call precedes this, so the first row is selected by the window itself when
        // it fills.
        QVERIFY(lista->topLevelItem(0)->isSelected());
        t.roteiro.esperaDialogo<TDigitarEstacao>([](TDigitarEstacao& d) {
            QCOMPARE(d.edtDescricao->text(), QString("Alta"));
            d.bo_cancela->click();
        });
        // The dialog opens on "Alta", so the default selection is what the edit button acts on;
        // cancelling leaves the data untouched.
        t.controle.bo_editar->click();
        QVERIFY2(t.roteiro.concluido(), t.roteiro.relatorio());

        t.selecionar(1);
        t.roteiro.esperaDialogo<TDigitarEstacao>([](TDigitarEstacao& d) {
            d.edtDescricao->setText("Baixa nova");
            d.bo_ok->click();
        });
        t.controle.bo_editar->click();
        QVERIFY2(t.roteiro.concluido(), t.roteiro.relatorio());
        // Saving refills the list, and the second row, not the first, is selected again
        // afterwards.
        QVERIFY(lista->topLevelItem(1)->isSelected());
        QCOMPARE(lista->currentItem()->text(1), QString("Baixa nova"));
        t.controle.bo_medicoes->click();
        QVERIFY(t.abriuMedicoes);
        // Opening measurements leaves qu_estacao1 on the selected station, code 20.
        QCOMPARE(t.b.dm().qu_estacao1.campo("codigo").comoInteiro(), 20);
    }

    void verificacoesDoDialogo() {
        Banco t;
        t.b.rio(1, "Paraná");
        t.mostrar();
        // A new station without a river, then code 0 not typed, then cancelled.
        t.roteiro.esperaDialogo<TDigitarEstacao>([&](TDigitarEstacao& d) {
            preencherEstacao(d, QString(), "Sem rio", QString());
            QVERIFY(d.isVisible());
            d.cboRio->setCurrentIndex(0);
            d.bo_ok->click();
            QVERIFY(d.isVisible());
            d.bo_cancela->click();
        });
        t.roteiro.esperaMensagemComTitulo("Deve ser selecionado algum rio para a estação", "Erro!");
        t.roteiro.esperaMensagemComTitulo("Deve ser escolhido algum código para a estação!",
                                          "Erro!");
        t.controle.bo_inserir->click();
        QVERIFY2(t.roteiro.concluido(), t.roteiro.relatorio());
        // Cancelling leaves nothing confirmed, no row stored and the table back in Navegando, so
        // no half-made insert is left pending.
        QVERIFY(!t.digitar.Confirmado);
        QCOMPARE(t.b.escalar("select count(*) from estacao").toInt(), 0);
        QCOMPARE(t.b.dm().tb_estacao.estado(), ConjuntoDados::Estado::Navegando);

        // A code typed and then cleared is no code: refused, not stored as 0.
        t.roteiro.esperaDialogo<TDigitarEstacao>([&](TDigitarEstacao& d) {
            // "5" then Backspace leaves the box empty while CodigoAlterado is already set, so a
            // touched but empty box must still be refused.
            QTest::keyClicks(d.edtCodigo, "5");
            QTest::keyClick(d.edtCodigo, Qt::Key_Backspace);
            QVERIFY(d.CodigoAlterado);
            preencherEstacao(d, QString(), "Apagado", "Paraná");
            QVERIFY(d.isVisible());
            d.bo_cancela->click();
        });
        t.roteiro.esperaMensagemComTitulo("Deve ser escolhido algum código para a estação!",
                                          "Erro!");
        t.controle.bo_inserir->click();
        QVERIFY2(t.roteiro.concluido(), t.roteiro.relatorio());
        QCOMPARE(t.b.escalar("select count(*) from estacao").toInt(), 0);

        // Code 0 is accepted when typed.
        t.roteiro.esperaDialogo<TDigitarEstacao>(
            [](TDigitarEstacao& d) { preencherEstacao(d, "0", "Zero", "Paraná"); });
        // Unlike the empty box above, a typed "0" is stored as code 0.
        t.controle.bo_inserir->click();
        QVERIFY2(t.roteiro.concluido(), t.roteiro.relatorio());
        QCOMPARE(t.b.escalar("select count(*) from estacao where codigo = 0").toInt(), 1);
    }

    void codigoRepetidoNoBanco() {
        Banco t;
        t.b.rio(1, "Paraná");
        t.b.estacao(5, "Primeira", 1);
        t.mostrar();
        t.roteiro.esperaDialogo<TDigitarEstacao>(
            [](TDigitarEstacao& d) { preencherEstacao(d, "5", "Outra", "Paraná"); });
        // Compared with the missing-river case, a duplicate code ends the dialog: it is closed and
        // not confirmed, and only the first station remains.
        t.roteiro.esperaMensagemComTitulo("Já existe estação com este código!", "Erro!");
        t.controle.bo_inserir->click();
        QVERIFY2(t.roteiro.concluido(), t.roteiro.relatorio());
        QVERIFY(!t.digitar.Confirmado);
        QVERIFY(!t.digitar.isVisible());
        QCOMPARE(t.b.escalar("select count(*) from estacao").toInt(), 1);
    }

    void deletarLevaDados() {
        Banco t;
        const int a = t.b.estacao(1, "A");
        const int b = t.b.estacao(2, "B");
        // Saved fits are written on the same connection, one named "Cheia" per station, so the
        // deletion below has rows in medida, ponto and CurvaSalva to remove.
        AjustesSalvos salvos(t.b.dm().conexao());
        for (int id : {a, b}) {
            t.b.medida(id, 1, 100, 1);
            t.b.ponto(id, 0, 100);
            AjusteSalvo ajuste;
            ajuste.estacao = id;
            ajuste.nome = "Cheia";
            ajuste.curvas.resize(1);
            ajuste.curvas[0].numero = 1;
            salvos.salvar(ajuste, false);
        }
        t.mostrar();
        t.selecionar(0);
        // The first answer is No, and both rows must remain; the second answer is Yes and deletes
        // the selected station, code 1.
        t.roteiro.esperaPergunta("Confirma deleção de estação ?", false);
        t.controle.bo_deletar->click();
        QCOMPARE(t.linhas(), 2);
        t.roteiro.esperaPergunta("Confirma deleção de estação ?", true);
        t.controle.bo_deletar->click();
        QVERIFY2(t.roteiro.concluido(), t.roteiro.relatorio());
        QCOMPARE(t.linhas(), 1);
        QCOMPARE(t.controle.lstEstacoes->topLevelItem(0)->text(0), QString("2"));
        QCOMPARE(
            t.b.escalar(QString("select count(*) from medida where estacao = %1").arg(a)).toInt(),
            0);
        QCOMPARE(
            t.b.escalar(QString("select count(*) from ponto where estacao = %1").arg(a)).toInt(),
            0);
        QCOMPARE(
            t.b.escalar(QString("select count(*) from medida where estacao = %1").arg(b)).toInt(),
            1);
        // Its saved ratings go with it; the other station keeps its own.
        QCOMPARE(salvos.listar(a).size(), size_t(0));
        QCOMPARE(t.b.escalar("select count(*) from CurvaSalva").toInt(), 1);
        QCOMPARE(salvos.listar(b).size(), size_t(1));
    }

    // Another program reading the database makes the deletion's commit fail: the message
    // says so, nothing is deleted, and the deletion goes through once the reader is gone.
    void deletarComBancoOcupado() {
        Banco t;
        const int a = t.b.estacao(1, "A");
        t.b.medida(a, 1, 100, 1);
        t.b.ponto(a, 0, 100);
        t.b.dm().conexao().definirEsperaOcupado(50);
        t.mostrar();
        {
            // A second connection, named so that it stays apart from the program's own, opens the
            // same database file. Its open transaction, with a read stepped on, keeps its hold
            // while the deletion tries to commit.
            QSqlDatabase leitor = QSqlDatabase::addDatabase("QSQLITE", "leitor");
            leitor.setDatabaseName(t.b.pasta() + "/dados/lumeno.db");
            QVERIFY(leitor.open());
            QSqlQuery q(leitor);
            QVERIFY(q.exec("BEGIN"));
            QVERIFY(q.exec("select count(*) from estacao") && q.next());
            t.selecionar(0);
            // The Yes answer and the busy message are chained, so the message must follow the
            // question. It carries the application title rather than "Erro!".
            t.roteiro.esperaPergunta("Confirma deleção de estação ?", true)
                .esperaMensagemComTitulo(
                    "O banco de dados está em uso por outro programa. Feche o outro programa (ou "
                    "aguarde que ele termine) e tente novamente.\nNada desta operação foi gravado.",
                    AplicacaoLumeno::titulo);
            t.controle.bo_deletar->click();
            QVERIFY2(t.roteiro.concluido(), t.roteiro.relatorio());
            // The reader's query and transaction are ended inside this block so that q and leitor
            // are destroyed before removeDatabase. Qt warns if a connection is removed while
            // objects using it still exist.
            q.finish();
            leitor.rollback();
            leitor.close();
        }
        QSqlDatabase::removeDatabase("leitor");
        // The failed commit left the station, its measurement and its point in place. The same
        // deletion then succeeds once the reader is gone.
        QCOMPARE(t.linhas(), 1);
        QCOMPARE(t.b.escalar("select count(*) from medida").toInt(), 1);
        QCOMPARE(t.b.escalar("select count(*) from ponto").toInt(), 1);
        t.selecionar(0);
        t.roteiro.esperaPergunta("Confirma deleção de estação ?", true);
        t.controle.bo_deletar->click();
        QVERIFY2(t.roteiro.concluido(), t.roteiro.relatorio());
        QCOMPARE(t.linhas(), 0);
        t.b.dm().desconectar();
        QCOMPARE(t.b.escalar("select count(*) from estacao").toInt(), 0);
        QCOMPARE(t.b.escalar("select count(*) from medida").toInt(), 0);
    }

    // The rivers' drop-down shows a long name whole, however narrow its box.
    void rioDeNomeLongoInteiro() {
        Banco t;
        const QString longo =
            QStringLiteral("RIO SÃO FRANCISCO - BRAÇO NORTE DO DELTA DO PARNAÍBA MERIDIONAL");
        t.b.rio(1, "Paraná");
        t.b.rio(2, longo);
        Tabela& estacao = t.b.dm().tb_estacao;
        // The dialog is run directly, not through the bank window, so the table is opened and set
        // appending by hand and cancelled afterwards.
        estacao.abrir();
        estacao.anexar();
        t.roteiro.esperaDialogo<TDigitarEstacao>([&](TDigitarEstacao& d) {
            QAbstractItemView* lista = d.cboRio->view();
            // The popup is narrowed to the combo's own width. Its minimum width still exceeds the
            // long name's pixel advance and eliding is off, so the name shows whole.
            lista->resize(d.cboRio->width(), lista->height());
            const int texto = lista->fontMetrics().horizontalAdvance(longo);
            QVERIFY(d.cboRio->width() < texto);
            QVERIFY(lista->minimumWidth() > texto);
            QCOMPARE(lista->textElideMode(), Qt::ElideNone);
            d.bo_cancela->click();
        });
        t.roteiro.executar(t.digitar);
        estacao.cancelar();
        QVERIFY2(t.roteiro.concluido(), t.roteiro.relatorio());
    }

    void semRioListadaENenhumaSelecao() {
        Banco t;
        t.b.estacao(9, "Sem rio");
        t.mostrar();
        // A station with no river is still listed, with an empty river column.
        QCOMPARE(t.controle.lstEstacoes->topLevelItem(0)->text(2), QString());
        // No row selected: the buttons do nothing.
        t.controle.lstEstacoes->clearSelection();
        t.controle.bo_medicoes->click();
        QVERIFY(!t.abriuMedicoes);
        t.selecionar(0);
        t.controle.bo_medicoes->click();
        QVERIFY(t.abriuMedicoes);
        QCOMPARE(t.b.dm().tb_estacao.campo("Codigo").comoInteiro(), 9);
        QVERIFY2(t.roteiro.concluido(), t.roteiro.relatorio());
    }

    void novaEstacaoComCodigoExistente() {
        Banco t;
        t.b.rio(1, "Paraná");
        t.b.estacao(5, "Primeira", 1);
        t.b.dm().tb_estacao.abrir();
        // The code dialog starts at "0". Entering the existing code 5 is refused: the dialog stays
        // open, the box is reset to "0" and the table never leaves Navegando. Its message is "!!"
        // with title "Erro", unlike the station dialog's.
        t.roteiro.esperaDialogo<TDigitarCodigoEstacao>([&](TDigitarCodigoEstacao& d) {
            QCOMPARE(d.edCodigo->text(), QString("0"));
            d.edCodigo->setText("5");
            d.bo_ok->click();
            QVERIFY(d.isVisible());
            QCOMPARE(d.edCodigo->text(), QString("0"));
            QCOMPARE(t.b.dm().tb_estacao.estado(), ConjuntoDados::Estado::Navegando);
            d.edCodigo->setText("6");
            d.bo_cancela->click();
        });
        t.roteiro.esperaMensagemComTitulo("Já existe estação com este código!!", "Erro");
        t.roteiro.executar(t.codigo);
        // After a cancel, the typed 6 is not kept; the box shows "0" again and nothing is
        // confirmed.
        QVERIFY(!t.codigo.Confirmado);
        QCOMPARE(t.codigo.edCodigo->text(), QString("0"));
        QVERIFY2(t.roteiro.concluido(), t.roteiro.relatorio());
    }
};

LUMENO_TESTE(TesteBancoEstacoes)
#include "tst_BancoEstacoes.moc"
