/*
 * Qt tests that drive the measurement window (TTelaMedicao) and its dialogs through a scripted
 * interaction, `roteiro`, and then check the fitted curves, deviations, database rows and caption
 * texts. Each test builds an Estacao whose nine measurements lie exactly on two known laws, so
 * fitted values can be compared with exact numbers. Each dialog handler, message, colour pick and
 * question is queued on the script before the action that raises it, such as a menu trigger, a
 * link click or a button. A test ends by checking roteiro.concluido(), with relatorio() as the
 * failure text. The three classes cover curve criteria, exclusion with manual fitting, and the
 * whole path from the main menu to the deviation listing.
 */
#include "analysis/DadosEstacao.h"
#include "analysis/ui/TTelaMedicao.h"
#include "analysis/ui/TfrmDadosEstacao.h"
#include "app/ui/TSelecionarEstacao.h"
#include "app/ui/TfrmDigitarData.h"
#include "app/ui/TfrmDigitarNumero.h"
#include "components/ArvoreFormatada.h"
#include "components/EditorNumero.h"
#include "components/PainelGrafico.h"
#include "curves/AjusteCurva.h"
#include "curves/AvisoAjuste.h"
#include "curves/CriteriosExclusao.h"
#include "curves/TabelaDesvios.h"
#include "curves/ui/TAjusteFixo.h"
#include "curves/ui/TAjusteFixoGeral.h"
#include "curves/ui/TCriterioExclusao.h"
#include "curves/ui/TDigitarParametrosCurva.h"
#include "curves/ui/TDigitarPontoObrigatorio.h"
#include "curves/ui/TMostrarPontosExtrapolados.h"
#include "curves/ui/TfrmParmsCurva.h"
#include "support/ExecutorTestes.h"
#include "support/ui/AmbientePrograma.h"
#include "support/ui/FecharTelaMedicao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

using namespace lumeno;
using namespace lumeno::teste;

namespace {

// A station whose measurements follow Q = 40·(H − 1)² from 150 to 300 cm and
// Q = 20·(H − 0.5)^1.8 from 350 to 600 cm.
struct Estacao {
    // Program environment that holds the station, its measurements, the windows and the script;
    // tests reach the database and context through it.
    AmbientePrograma a;
    int id = 0;
    // Stage (cm) and discharge pairs in measurement order, so index i is measurement i + 1;
    // TesteAjusteCompleto recomputes deviations from them.
    QList<QPair<double, double>> pontos;

    // Measurements are numbered 1 to 9 and dated 25 March of 1989 + n, so measurement 1 is 1990
    // and measurement 9 is 1998; periodo relies on measurement 4 being dated 1993.
    Estacao() {
        id = a.estacao(58110002, "Ponte");
        int n = 1;
        for (double h : {150.0, 175.0, 200.0, 250.0, 300.0}) {
            // Stage is in centimetres but the law is in metres: h = 200 gives 40·(2 − 1)² = 40,
            // and h = 150 gives 40·0.5² = 10.
            pontos << qMakePair(h, 40 * std::pow(h / 100 - 1, 2));
            // The stored discharge is the value just appended, so the database and pontos hold the
            // same numbers.
            a.medida(id, n, h, pontos.last().second, QDate(1989 + n, 3, 25));
            ++n;
        }
        for (double h : {350.0, 400.0, 500.0, 600.0}) {
            pontos << qMakePair(h, 20 * std::pow(h / 100 - 0.5, 1.8));
            a.medida(id, n, h, pontos.last().second, QDate(1989 + n, 3, 25));
            ++n;
        }
        // Selects the station so the measurement window and its menus act on it.
        a.selecionarEstacao(id);
    }
    TTelaMedicao& tela() { return *a.ctx().TelaMedicao; }

    // Opens the window; `acao` runs while it is shown and closes it.
    void abrir(const std::function<void(TTelaMedicao&)>& acao) {
        // The window is met by the script like a dialog, so its handler is queued before Abrir
        // shows it; after acao the handler closes it without saving.
        a.roteiro.esperaDialogo<TTelaMedicao>([this, acao](TTelaMedicao& t) {
            acao(t);
            fecharSemSalvar(t, a.roteiro);
        });
        tela().Abrir(id);
    }
};

NoFormatado* noDoLink(TfrmParmsCurva& d, const QString& href) {
    // Matches the whole attribute href="…" including the closing quote, so "cota_inicio" cannot
    // match a longer href that starts with it; the first matching node wins.
    for (NoFormatado* no : d.trvCurva->nos())
        if (no->legenda().contains(QStringLiteral("href=\"%1\"").arg(href)))
            return no;
    // Returns null when no link has the href; legenda and the callers that use ->legenda()
    // dereference the result unchecked, so the href must exist.
    return nullptr;
}

void clicar(TfrmParmsCurva& d, const QString& href) {
    // Calls the dialog's link handler directly with the node and href, as a click on the link
    // would.
    d.linkClicado(noDoLink(d, href), href);
}

std::function<void(TfrmDigitarNumero&)> digitar(const QString& valor,
                                                const QString& titulo = QString()) {
    // Captures by value because the handler runs later, when the script meets the dialog, after
    // digitar has returned.
    return [=](TfrmDigitarNumero& p) {
        // An empty titulo skips the title check.
        if (!titulo.isEmpty())
            QCOMPARE(p.windowTitle(), titulo);
        p.edtNumero->setText(valor);
        p.bo_ok->click();
    };
}

// Colour red and power law with h0 = 100 cm chosen in the dialog.
void escolherCorEAlgoritmo(InteracaoRoteirizada& r, TfrmParmsCurva& d) {
    // The colour is queued before the colour link is clicked, and the h0 prompt before the power
    // law is chosen, because that choice raises the prompt; 100 cm matches the law's H − 1 m.
    r.esperaCor(QColor(255, 0, 0));
    clicar(d, "cor_curva");
    r.esperaDialogo<TfrmDigitarNumero>(digitar("100", "H0 inicial (cm)"));
    d.algoritmoEscolhido(noDoLink(d, "algoritmo"), "Potencial (Ostrel)");
}

QString legenda(TfrmParmsCurva& d, const QString& href) {
    // Strips the caption markup so tests compare plain text.
    return ArvoreFormatada::textoSimples(noDoLink(d, href)->legenda());
}

}  // namespace

// Tests of the curve-criteria dialog (TfrmParmsCurva): stage and date bounds, mandatory points,
// refused inputs, stored defaults, short selections and where the h0 search starts.
class TesteAjustePorCriterios : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void faixaDeCotas() {
        Estacao e;
        CriteriosDaCurva lidos;
        e.abrir([&](TTelaMedicao& t) {
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                // There is no curva_default row, so the dialog opens unconfirmed; compare
                // valoresPadrao.
                QVERIFY(!d.Confirmado);
                QCOMPARE(legenda(d, "cota_inicio"), QString("de (não selecionado)"));
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("150", "Cota (cm)"));
                clicar(d, "cota_inicio");
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("300"));
                clicar(d, "cota_fim");
                QCOMPARE(legenda(d, "cota_inicio"), QString("iniciando na cota 150"));
                escolherCorEAlgoritmo(e.a.roteiro, d);
                QCOMPARE(legenda(d, "algoritmo"),
                         QString("Algoritmo para cálculo da curva: potencial (Ostrel), h0=100 cm"));
                QVERIFY(noDoLink(d, "cor_curva")->legenda().contains("bgcolor=\"#FF0000\""));
                // The criteria are read before OK so that their lists can be checked after the
                // window has closed.
                lidos = d.criterios();
                d.bo_ok->click();
            });
            t.mniSelecaoCriterios->trigger();
            // The trigger shows the dialog queued above; the checks below run after its handler
            // has pressed OK.
            QCOMPARE(t.TotalCurvas, 1);
            QVERIFY(t.AjusteAtivo);
            // Curves are numbered from 1, so Trechos[1] is the first curve.
            const CurvaTrecho& c = t.Trechos[1];
            // The 150–300 bounds keep measurements 1 to 5.
            QCOMPARE(c.totalLinhas(), 5);
            // Red picked in the dialog is stored with red in the low byte: QColor(255, 0, 0)
            // becomes 0x0000FF, while the link caption shows #FF0000.
            QCOMPARE(c.Cor, 0x0000FFu);
            // The five points lie exactly on 40·(H − 1)², so the fit recovers H0 = 1 m and K = 40.
            QVERIFY(std::abs(c.H0 - 1.0) < 1e-9);
            QVERIFY(std::abs(c.K - 40) < 1e-6);
            QCOMPARE(t.trvLegenda->nos().size(), 2);
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
        // The conditions alternate with the " and " joiner, and each one also requires
        // ponto_obrigatorio = 0, so rows flagged as mandatory points do not pass the bound
        // conditions.
        QCOMPARE(lidos.condicoes, (QStringList{"(cota >= 150 and ponto_obrigatorio = 0)", " and ",
                                               "(cota <= 300 and ponto_obrigatorio = 0)"}));
        QCOMPARE(lidos.descricoes, (QStringList{"iniciando na cota 150", "até a cota 300"}));
    }

    void periodo() {
        Estacao e;
        e.abrir([&](TTelaMedicao& t) {
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                e.a.roteiro.esperaDialogo<TfrmDigitarData>([](TfrmDigitarData& p) {
                    // The date field starts at today's date.
                    QCOMPARE(p.edtData->date(), QDate::currentDate());
                    // The date shown is selected: a whole date typed replaces it.
                    QTest::keyClicks(p.edtData, "25031993");
                    p.bo_ok->click();
                });
                clicar(d, "periodo_inicio");
                // The caption shows the date day first, but the condition below is month first:
                // 25/03/1993 becomes '03/25/1993'.
                QCOMPARE(legenda(d, "periodo_inicio"), QString("a partir de 25/03/1993"));
                const CriteriosDaCurva c = d.criterios();
                QCOMPARE(c.condicoes,
                         QStringList{"(data >= '03/25/1993' and ponto_obrigatorio = 0)"});
                QCOMPARE(c.descricoes, QStringList{"a partir de 25/03/1993"});
                escolherCorEAlgoritmo(e.a.roteiro, d);
                d.bo_ok->click();
            });
            t.mniSelecaoCriterios->trigger();
            // Measurements 4 to 9 (dates 25/03/1993 onward).
            QCOMPARE(t.Trechos[1].totalLinhas(), 6);
            // The first selected row is measurement 4, dated 1989 + 4 = 1993.
            QCOMPARE(t.Trechos[1].Medicoes.front().numero, 4.0);
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
    }

    void pontoObrigatorio() {
        Estacao e;
        e.abrir([&](TTelaMedicao& t) {
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                // Weight 1 refused, then 3 accepted.
                e.a.roteiro.esperaDialogo<TDigitarPontoObrigatorio>(
                    [&](TDigitarPontoObrigatorio& p) {
                        // The weight field starts at 0.
                        QCOMPARE(p.edPeso->text(), QString("0"));
                        p.edCota->setText("120");
                        p.edVazao->setText("3.5");
                        p.edPeso->setText("1");
                        p.bo_ok->click();
                        // A refused weight leaves the dialog open for another value.
                        QVERIFY(p.isVisible());
                        // Above 999 the packed text would read back a tenth of it.
                        p.edPeso->setText("1000");
                        p.bo_ok->click();
                        QVERIFY(p.isVisible());
                        p.edPeso->setText("2");
                        // Cancelling drops the point, so the link gets no child node.
                        p.bo_cancela->click();
                    });
                // Both messages are queued in the order the dialog raises them, before the click
                // that opens it.
                e.a.roteiro.esperaMensagemComTitulo("Peso do ponto deve ser maior que 1!",
                                                    QString());
                e.a.roteiro.esperaMensagemComTitulo("Peso do ponto deve ser no máximo 999!",
                                                    QString());
                clicar(d, "ponto_obr");
                QVERIFY(!noDoLink(d, "ponto_obr")->childCount());
                e.a.roteiro.esperaDialogo<TDigitarPontoObrigatorio>(
                    [](TDigitarPontoObrigatorio& p) {
                        p.edCota->setText("120");
                        p.edVazao->setText("3.5");
                        p.edPeso->setText("3");
                        p.bo_ok->click();
                    });
                // A weight of 3 is accepted, and the point becomes the link's first child.
                clicar(d, "ponto_obr");
                NoFormatado* ponto = ArvoreFormatada::no(noDoLink(d, "ponto_obr")->child(0));
                QCOMPARE(ArvoreFormatada::textoSimples(ponto->legenda()),
                         QString("cota 120.00, vazão 3.50, peso 3"));
                // Packed as 10 characters of stage with two decimals, 10 of discharge and 3 digits
                // of weight: "0000120.00" + "0000003.50" + "003".
                QCOMPARE(ponto->registro<tDadosItem>()->Texto, QString("0000120.000000003.50003"));
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("150"));
                clicar(d, "cota_inicio");
                escolherCorEAlgoritmo(e.a.roteiro, d);
                d.bo_ok->click();
            });
            t.mniSelecaoCriterios->trigger();
            // Weight 3 writes three rows flagged 1 in medida, numbered 10000 to 10002.
            QCOMPARE(e.a.escalar("select count(*) from medida where ponto_obrigatorio = 1").toInt(),
                     3);
            QCOMPARE(
                e.a.escalar("select min(numero) from medida where ponto_obrigatorio = 1").toInt(),
                10000);
            QCOMPARE(
                e.a.escalar("select max(numero) from medida where ponto_obrigatorio = 1").toInt(),
                10002);
            // 12 rows = the nine measurements from 150 cm upward plus the three copies of the
            // point.
            QCOMPARE(t.Trechos[1].totalLinhas(), 12);
            // The mandatory rows drawn as diamonds in the curve's colour.
            int losangos = 0;
            for (int i = 0; i < t.Grafico->totalItens(); ++i)
                if (t.Grafico->item(i).tipo == PainelGrafico::Item::Tipo::Marca &&
                    t.Grafico->item(i).marca == PainelGrafico::Marca::Losango)
                    ++losangos;
            QCOMPARE(losangos, 3);
            // Summarised as one point of weight 3.
            DadosEstacao& dados = *e.a.ctx().dadosEstacao;
            const NoDados* grupo = DadosEstacao::AcharFilho(dados.AcharNo(20, 1), -90);
            QVERIFY(grupo);
            QCOMPARE(grupo->filhos.size(), size_t(1));
            // The three rows are summarised as a single child, with stage and discharge written
            // without padding.
            QCOMPARE(grupo->filhos[0]->dados.texto, QString("cota 120, vazão 3.5, peso 3"));
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
        // Reopening the station removes them.
        e.abrir([](TTelaMedicao&) {});
        QCOMPARE(e.a.escalar("select count(*) from medida where ponto_obrigatorio <> 0").toInt(),
                 0);
    }

    // A measurement of discharge 0 in the selection is left out of the power law: the fit
    // says so and the curve's validity lines list it.
    void vazaoNulaInformada() {
        Estacao e;
        // Measurement 20 at 160 cm with discharge 0 lies inside the 150–300 bounds.
        e.a.medida(e.id, 20, 160, 0);
        e.abrir([&](TTelaMedicao& t) {
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("150"));
                clicar(d, "cota_inicio");
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("300"));
                clicar(d, "cota_fim");
                escolherCorEAlgoritmo(e.a.roteiro, d);
                // The warning is queued before OK and counts one measurement.
                e.a.roteiro.esperaMensagemComTitulo(
                    "1 medição com vazão nula ou negativa foi ignorada no ajuste", "Atenção");
                d.bo_ok->click();
            });
            t.mniSelecaoCriterios->trigger();
            // Six rows are selected: measurements 1 to 5 plus measurement 20. K is still 40
            // because the zero row is not used in the fit.
            QCOMPARE(t.Trechos[1].totalLinhas(), 6);
            QVERIFY(std::abs(t.Trechos[1].K - 40) < 1e-6);
            const auto& itens = e.a.ctx().dadosEstacao->lstItens();
            QVERIFY(!itens.empty());
            // The validity lines of the last summary item hold the criteria descriptions followed
            // by the numbers of the ignored measurements.
            QCOMPARE(itens.back().item.validade,
                     (QStringList{"iniciando na cota 150", "até a cota 300",
                                  "Ignoradas (vazão nula ou negativa): 20"}));
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
    }

    // Minimising and restoring the window keeps the adjustment: curves, deviations and
    // mandatory points are still there.
    void restaurarMantemAjuste() {
        Estacao e;
        e.abrir([&](TTelaMedicao& t) {
            // There is no start bound: the weight-2 point at 120 cm plus the end bound at 300 cm
            // give measurements 1 to 5 and two copies of the point, 7 rows.
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                e.a.roteiro.esperaDialogo<TDigitarPontoObrigatorio>(
                    [](TDigitarPontoObrigatorio& p) {
                        p.edCota->setText("120");
                        p.edVazao->setText("3.5");
                        p.edPeso->setText("2");
                        p.bo_ok->click();
                    });
                clicar(d, "ponto_obr");
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("300"));
                clicar(d, "cota_fim");
                escolherCorEAlgoritmo(e.a.roteiro, d);
                d.bo_ok->click();
            });
            t.mniSelecaoCriterios->trigger();
            QCOMPARE(t.TotalCurvas, 1);
            // The deviation text of row 2 is kept for comparison after restoring; it must be a
            // real deviation, not the no-deviation text.
            const QString desvio = t.TabelaDesvios.texto(2);
            QVERIFY(desvio != TabelaDesvios::semDesvio);
            const int itens = t.Grafico->totalItens();

            // processEvents after each call lets the window handle the state change before the
            // checks run.
            t.showMinimized();
            QApplication::processEvents();
            t.showNormal();
            QApplication::processEvents();

            QCOMPARE(t.TotalCurvas, 1);
            QVERIFY(t.AjusteAtivo);
            QCOMPARE(t.Trechos[1].totalLinhas(), 7);
            QCOMPARE(t.TabelaDesvios.texto(2), desvio);
            QCOMPARE(t.Grafico->totalItens(), itens);
            // The discharge-relation action stays enabled after restoring.
            QVERIFY(t.om_RelacaoVazoes->isEnabled());
            QCOMPARE(e.a.escalar("select count(*) from medida where ponto_obrigatorio = 1").toInt(),
                     2);
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
    }

    // A start value of the h0 search far below the stages is refused before the search,
    // by the command's message; the window goes on.
    void buscaDeH0LongaRecusada() {
        Estacao e;
        e.abrir([&](TTelaMedicao& t) {
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                // This test queues its own steps instead of using escolherCorEAlgoritmo, because
                // the h0 value differs.
                e.a.roteiro.esperaCor(QColor(255, 0, 0));
                clicar(d, "cor_curva");
                // -200000 cm is 200150 cm below the lowest stage of 150 cm, past the 100000 cm
                // named in the message.
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("-200000"));
                d.algoritmoEscolhido(noDoLink(d, "algoritmo"), "Potencial (Ostrel)");
                e.a.roteiro.esperaMensagemComTitulo(
                    "A busca de h0 partiria de -200000 cm, mais de 1 km (100000 cm) abaixo da "
                    "menor cota das medições, 150 cm. Verifique o h0 inicial e a cota mínima da "
                    "seção transversal.",
                    "Atenção");
                d.bo_ok->click();
            });
            t.mniSelecaoCriterios->trigger();
            // No fit is made, and the window stays shown.
            QVERIFY(!t.AjusteAtivo);
            QVERIFY(t.isVisible());
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
    }

    void grauEH0Recusados() {
        Estacao e;
        e.abrir([&](TTelaMedicao& t) {
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                NoFormatado* algoritmo = noDoLink(d, "algoritmo");
                // The prompt answering 9 and the refusal message are both queued before the
                // polynomial is chosen.
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("9", "Grau do polinômio"));
                e.a.roteiro.esperaMensagemComTitulo("Grau do polinômio deve estar entre 1 e 8",
                                                    "Atenção");
                d.algoritmoEscolhido(algoritmo, "Polinomial");
                // The refused degree leaves no algorithm chosen.
                QVERIFY(!d.AlgoritmoEscolhido);
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("8"));
                d.algoritmoEscolhido(algoritmo, "Polinomial");
                QCOMPARE(d.Parametro, 8);
                QCOMPARE(legenda(d, "algoritmo"),
                         QString("Algoritmo para cálculo da curva: polinomial, grau 8"));
                // h0 equal to the lowest stage (150 cm): refused, the link keeps its value.
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("150", "H0 inicial (cm)"));
                e.a.roteiro.esperaMensagemComTitulo(
                    "Valor de h0 deve ser inferior à menor cota da estação!", "Erro");
                d.algoritmoEscolhido(algoritmo, "Potencial (Ostrel)");
                // Algoritmo keeps the value that the polynomial choice set.
                QCOMPARE(d.Algoritmo, 2);
                QCOMPARE(legenda(d, "algoritmo"),
                         QString("Algoritmo para cálculo da curva: polinomial, grau 8"));
                // OK without a colour.
                e.a.roteiro.esperaMensagemComTitulo("Selecione a cor da curva", "Atenção!");
                // OK without a colour raises the message and the dialog stays open, so cancel
                // follows and no curve is added.
                d.bo_ok->click();
                d.bo_cancela->click();
            });
            t.mniSelecaoCriterios->trigger();
            QCOMPARE(t.TotalCurvas, 0);
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
    }

    void valoresPadrao() {
        Estacao e;
        auto q = e.a.dm().novaConsulta();
        // A stored default for curve 1 (colour 255, algorithm 1, parameter 100), which the dialog
        // shows as red and power law with h0 = 100 cm.
        q->SQL
            << "insert into curva_default (trecho, cor, algoritmo, parm) values (1, 255, 1, 100)";
        q->executar();
        e.abrir([&](TTelaMedicao& t) {
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                // With the default in place, the dialog opens confirmed, with colour and algorithm
                // already chosen.
                QVERIFY(d.Confirmado && d.CorEscolhida && d.AlgoritmoEscolhido);
                QVERIFY(noDoLink(d, "cor_curva")
                            ->legenda()
                            .contains("bgcolor=\"#FF0000\" color=\"#FF0000\""));
                QCOMPARE(legenda(d, "algoritmo"),
                         QString("Algoritmo para cálculo da curva: Potencial (Ostrel), h0=100 cm"));
                d.bo_ok->click();
            });
            t.mniSelecaoCriterios->trigger();
            QCOMPARE(t.TotalCurvas, 1);
            // With no bounds, all nine measurements are used.
            QCOMPARE(t.Trechos[1].totalLinhas(), 9);
            // The default colour 255 is stored unchanged as Cor.
            QCOMPARE(t.Trechos[1].Cor, 255u);
            // No defaults for curve 2.
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                QVERIFY(!d.Confirmado && !d.CorEscolhida && !d.AlgoritmoEscolhido);
                QCOMPARE(legenda(d, "cor_curva"), QString("Cor da curva: (não selecionado)"));
                // Closing the dialog without OK adds no curve.
                d.close();
            });
            t.mniSelecaoCriterios->trigger();
            QCOMPARE(t.TotalCurvas, 1);
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
    }

    // A selection of fewer than two measurements makes no curve. It is said, with the
    // number of measurements, and the criteria come back to be changed.
    void selecaoCurtaSemAjuste() {
        Estacao e;
        e.abrir([&](TTelaMedicao& t) {
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                // A start bound of 400 above an end bound of 200 leaves no measurement that meets
                // both.
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("400"));
                clicar(d, "cota_inicio");
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("200"));
                clicar(d, "cota_fim");
                escolherCorEAlgoritmo(e.a.roteiro, d);
                e.a.roteiro.esperaMensagemComTitulo(
                    "A seleção tem 0 medições; uma curva precisa de pelo menos duas. Mude a "
                    "seleção.",
                    "Atenção");
                // After the message the criteria dialog comes back unconfirmed and keeps the 400
                // start; its handler is queued inside the first handler, before OK.
                e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& outra) {
                    QVERIFY(!outra.Confirmado);
                    QCOMPARE(legenda(outra, "cota_inicio"), QString("iniciando na cota 400"));
                    outra.bo_cancela->click();
                });
                d.bo_ok->click();
            });
            t.mniSelecaoCriterios->trigger();
            QCOMPARE(t.TotalCurvas, 0);
            QVERIFY(!t.AjusteAtivo);
            // With no fit, the percentage label shows "---".
            QCOMPARE(t.lbPercentual->text(), QString("---"));
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
    }

    // With curves fitted, a selection of one measurement asks before the adjustment goes:
    // Não keeps every curve and brings the criteria back, Sim discards the adjustment.
    void selecaoCurtaPerguntaAntesDeDescartar() {
        Estacao e;
        const QString pergunta = QStringLiteral(
            "A seleção tem 1 medição; uma curva precisa de pelo menos duas.\nDescartar o ajuste "
            "atual (Sim) ou mantê-lo e mudar a seleção (Não)?");
        // Curve 2 selects the one measurement at 600 cm; `depois` runs after the question.
        const auto umaMedicao = [&](bool descartar, std::function<void()> depois) {
            return [&e, pergunta, descartar, depois](TfrmParmsCurva& d) {
                // A 550 cm start leaves only measurement 9, at 600 cm.
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("550"));
                clicar(d, "cota_inicio");
                escolherCorEAlgoritmo(e.a.roteiro, d);
                e.a.roteiro.esperaPergunta(pergunta, descartar);
                // depois runs after the question is queued and before OK; in the Não case it
                // queues the dialog that comes back.
                depois();
                d.bo_ok->click();
            };
        };
        e.abrir([&](TTelaMedicao& t) {
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                // Curve 1 uses all nine measurements.
                escolherCorEAlgoritmo(e.a.roteiro, d);
                d.bo_ok->click();
            });
            t.mniSelecaoCriterios->trigger();
            QCOMPARE(t.TotalCurvas, 1);
            const int itens = t.Grafico->totalItens();
            // The row 9 deviation and the plot's item count are kept to show that answering Não
            // leaves the adjustment untouched.
            const QString desvio = t.TabelaDesvios.texto(9);

            e.a.roteiro.esperaDialogo<TfrmParmsCurva>(umaMedicao(false, [&] {
                e.a.roteiro.esperaDialogo<TfrmParmsCurva>([](TfrmParmsCurva& d) {
                    QCOMPARE(legenda(d, "cota_inicio"), QString("iniciando na cota 550"));
                    d.bo_cancela->click();
                });
            }));
            t.mniSelecaoCriterios->trigger();
            QCOMPARE(t.TotalCurvas, 1);
            QVERIFY(t.AjusteAtivo);
            QCOMPARE(t.Grafico->totalItens(), itens);
            QCOMPARE(t.TabelaDesvios.texto(9), desvio);
            QCOMPARE(t.trvLegenda->nos().size(), 2);

            // Answering Sim discards the adjustment, leaving no curve.
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>(umaMedicao(true, [] {}));
            t.mniSelecaoCriterios->trigger();
            QCOMPARE(t.TotalCurvas, 0);
            QVERIFY(!t.AjusteAtivo);
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
    }

    // A station with a cross-section starts every power-law search at the section's lowest
    // point: the start value's prompt shows that point and says so, the algorithm line
    // says it, and the station-data summary tells where the search of the curve started.
    void inicioDaBuscaDito() {
        Estacao e;
        e.abrir([&](TTelaMedicao& t) {
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                escolherCorEAlgoritmo(e.a.roteiro, d);
                d.bo_ok->click();
            });
            t.mniSelecaoCriterios->trigger();
            // Without a cross-section, the summary gives the typed initial value: 100 cm shown as
            // 1.00 m.
            QCOMPARE(textoInicioBusca(t.Trechos[1], t.PossuiSecao()),
                     QString("1.00 m (valor inicial)"));
        });
        // Three cross-section points with the lowest at 80 cm. They are added between the two
        // openings, so the second opening sees the section.
        for (const auto& [x, y] : {std::pair{0.0, 700.0}, {10.0, 80.0}, {20.0, 700.0}})
            e.a.ponto(e.id, x, y);
        e.abrir([&](TTelaMedicao& t) {
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                e.a.roteiro.esperaCor(QColor(255, 0, 0));
                clicar(d, "cor_curva");
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>([](TfrmDigitarNumero& p) {
                    QCOMPARE(p.windowTitle(), QString("H0 inicial (cm)"));
                    // The prompt is prefilled with the section's lowest point, 80, not with the
                    // 100 typed before.
                    QCOMPARE(p.edtNumero->text(), QString("80"));
                    QVERIFY(p.lblNota->isVisibleTo(&p));
                    QCOMPARE(p.lblNota->text(),
                             QString("A estação tem seção transversal: a busca de h0 começa no "
                                     "ponto mais baixo da seção, 80 cm, qualquer que seja o valor "
                                     "digitado."));
                    p.bo_ok->click();
                });
                d.algoritmoEscolhido(noDoLink(d, "algoritmo"), "Potencial (Ostrel)");
                QCOMPARE(legenda(d, "algoritmo"),
                         QString("Algoritmo para cálculo da curva: potencial (Ostrel), h0 "
                                 "inicial no fundo da seção: 80 cm"));
                // The dialog widened to show the line whole.
                QVERIFY(d.trvCurva->viewport()->width() >=
                        static_cast<QAbstractItemView*>(d.trvCurva)->sizeHintForColumn(0));
                d.bo_ok->click();
            });
            t.mniSelecaoCriterios->trigger();
            // The two list handlers are called with these indices, as a selection in each list
            // would, so the summary fields show the curve just fitted.
            TfrmDadosEstacao& resumo = *e.a.ctx().frmDadosEstacao;
            resumo.Mostrar();
            resumo.lstEstacaoChange(2);
            resumo.lstItensSelecionadosChange(0);
            // The section bottom of 80 cm, shown in metres with two decimals.
            QCOMPARE(resumo.edtInicioBusca->text(), QString("0.80 m (fundo da seção)"));
            resumo.hide();
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
    }
};

// Tests of the exclusion criteria and of the manual fixing of h0 and of all three curve parameters
// after a first fit.
class TesteExclusaoEAjusteManual : public QObject {
    Q_OBJECT
private:
    // Fits curve 1 over 150–300 cm (power law from 100 cm) with the colour `cor`.
    static void ajustarPrimeira(Estacao& e, TTelaMedicao& t,
                                const QColor& cor = QColor(0, 0, 255)) {
        // With no start bound, curve 1 starts at the lowest stage, 150 cm, and ends at the 300 cm
        // bound. The colour is queued before the colour link, and h0 = 100 before the power law.
        e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
            e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("300"));
            clicar(d, "cota_fim");
            e.a.roteiro.esperaCor(cor);
            clicar(d, "cor_curva");
            e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("100"));
            d.algoritmoEscolhido(noDoLink(d, "algoritmo"), "Potencial (Ostrel)");
            d.bo_ok->click();
        });
        t.mniSelecaoCriterios->trigger();
    }

private Q_SLOTS:
    // Dates typed as users type them become bounds in the program's form.
    void datasDigitadasNaExclusao() {
        InteracaoRoteirizada r;
        CriteriosExclusao criterios;
        // The dialog is built on its own script and criteria object, outside the measurement
        // window.
        TCriterioExclusao c(r, criterios);
        c.show();
        QTest::keyClicks(c.edtDataDe, "01011990");
        // The upper date uses dots and a two-digit year.
        QTest::keyClicks(c.edtDataAte, "31.12.90");
        c.bo_insere->click();
        QCOMPARE(criterios.total(), 1);
        // Both dates end up as dd/MM/yyyy, with '90' becoming 1990.
        QCOMPARE(criterios.criterio(0).de, QString("01/01/1990"));
        QCOMPARE(criterios.criterio(0).ate, QString("31/12/1990"));
        // The lower date field is emptied after a criterion is inserted.
        QVERIFY(c.edtDataDe->vazio());
        QVERIFY2(r.concluido(), r.relatorio());
    }

    void exclusaoPelaJanela() {
        Estacao e;
        e.abrir([&](TTelaMedicao& t) {
            e.a.roteiro.esperaDialogo<TCriterioExclusao>([&](TCriterioExclusao& c) {
                QCOMPARE(c.cboTipo->currentText(), QString("Período"));
                // A bad date is refused.
                c.edtDataDe->setText("31/02/1990");
                c.edtDataAte->setText("01/01/1991");
                // The bad date is refused by the message queued before the trigger, and nothing is
                // inserted.
                c.bo_insere->click();
                c.cboTipo->setCurrentIndex(CriteriosExclusao::Cota);
                c.edtValorDe->setText("170");
                c.edtValorAte->setText("260");
                c.bo_insere->click();
                // Column 1 shows the lower value with two decimals.
                QCOMPARE(c.grCriterio->item(0, 1)->text(), QString("170.00"));
                c.cboTipo->setCurrentIndex(CriteriosExclusao::Medicoes);
                c.edtMedicaoDe->setValue(9);
                c.edtMedicaoAte->setValue(9);
                c.bo_insere->click();
                // Two rows remain, for stage and for measurements; the refused date added none.
                QCOMPARE(c.grCriterio->rowCount(), 2);
                c.close();
            });
            e.a.roteiro.esperaMensagemComTitulo("Data inválida!", "Erro");
            t.om_ExcluirPontos->trigger();
            // 175, 200, 250 (stage criterion) and measurement 9 are left out.
            QCOMPARE(e.a.dm().qu_medida1.totalRegistros(), 5);
            QCOMPARE(t.CotaMaxMedicoes, 500.0);
            ajustarPrimeira(e, t);
            // Only 150 and 300 cm fall inside the 150–300 bounds.
            QCOMPARE(t.Trechos[1].totalLinhas(), 2);
            // With a fit: the question comes first; deleting the first criterion keeps the second.
            e.a.roteiro.esperaPergunta("Ajuste atual será descartado. Continua?", true);
            e.a.roteiro.esperaDialogo<TCriterioExclusao>([&](TCriterioExclusao& c) {
                // Row 0 is the stage criterion.
                c.grCriterio->setCurrentCell(0, 0);
                e.a.roteiro.esperaPergunta("O critério será removido. Continua?", true);
                c.bo_deleta->click();
                QCOMPARE(c.grCriterio->item(0, 0)->text(), QString("Medições"));
                c.close();
            });
            t.om_ExcluirPontos->trigger();
            QVERIFY(!t.AjusteAtivo);
            // Without the stage criterion, only measurement 9 stays out: 8 rows.
            QCOMPARE(e.a.dm().qu_medida1.totalRegistros(), 8);
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
        // Closing the window clears the criteria.
        QCOMPARE(e.a.ctx().criterios.total(), 0);
    }

    void fixandoH0() {
        Estacao e;
        e.abrir([&](TTelaMedicao& t) {
            ajustarPrimeira(e, t);
            t.Trechos[1].H0 = 1.0042;  // as if the search had found a finer value
            e.a.roteiro.esperaDialogo<TAjusteFixo>([&](TAjusteFixo& d) {
                // The h0 column shows two decimals, so 1.0042 reads 1.00.
                QCOMPARE(d.lstParametros->topLevelItem(0)->text(2), QString("1.00"));
                // At or above the lowest stage of the curve (1.50 m): refused, value kept.
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("1.5", "h0 (m)"));
                e.a.roteiro.esperaMensagemComTitulo(
                    "Valor de h0 não deve ultrapassar a menor cota das medições da estação",
                    "Erro");
                // The double-click raises the h0 prompt; 1.5 m equals the lowest stage and is
                // refused.
                d.lstParametrosDblClick(d.lstParametros->topLevelItem(0));
                QCOMPARE(d.lstParametros->topLevelItem(0)->text(2), QString("1.00"));
                d.bo_ok->click();
            });
            // The manual-fit menu is enabled by hand before the action is triggered.
            t.mnuAjusteManual->setEnabled(true);
            t.om_AjusteH0->trigger();
            const CurvaTrecho& c = t.Trechos[1];
            // After OK, H0 is exactly 1.0, and refitting gives back the law's K = 40 and M = 2.
            QCOMPARE(c.H0, 1.0);
            QVERIFY(std::abs(c.K - 40) < 1e-9);
            QVERIFY(std::abs(c.M - 2) < 1e-9);
            QCOMPARE(t.TopoZoom, 0);
            QVERIFY(ArvoreFormatada::textoSimples(t.trvLegenda->nos()[1]->legenda())
                        .contains("Q = 40.0000 * ( h - 1.00)"));
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
    }

    void fixandoTresParametros() {
        Estacao e;
        e.abrir([&](TTelaMedicao& t) {
            ajustarPrimeira(e, t, QColor(0, 0, 255));
            e.a.roteiro.esperaDialogo<TAjusteFixoGeral>([&](TAjusteFixoGeral& d) {
                QCOMPARE(d.lstParametros->topLevelItemCount(), 1);
                // Eleven edits of the top entry type K = 30 to 40 with M = 2 and H0 = 1. The click
                // on the colour field picks the red queued after the handler.
                for (int i = 0; i < 11; ++i) {
                    d.lstParametros->setCurrentItem(d.lstParametros->topLevelItem(0));
                    e.a.roteiro.esperaDialogo<TDigitarParametrosCurva>(
                        [&, i](TDigitarParametrosCurva& p) {
                            p.edtK->setText(QString::number(30 + i));
                            p.edtM->setText("2");
                            p.edtH0->setText("1");
                            QTest::mouseClick(p.edtCor, Qt::LeftButton);
                            p.bo_ok->click();
                        });
                    e.a.roteiro.esperaCor(QColor(255, 0, 0));
                    d.EditarClick();
                }
                // Ten entries remain after eleven edits of a list that started with one. The top
                // is K = 40 from the last edit (i = 10) and the tenth is K = 31 (i = 1), so the
                // newest entries come first and the oldest are dropped.
                QCOMPARE(d.lstParametros->topLevelItemCount(), 10);
                QCOMPARE(d.lstParametros->topLevelItem(0)->text(1), QString("40.00000"));
                QCOMPARE(d.lstParametros->topLevelItem(9)->text(1), QString("31.00000"));
                // While the dialog is open, the curve carries the trial red, stored as 0x0000FF.
                QCOMPARE(t.Trechos[1].Cor, 0x0000FFu);  // red while trying
                d.close();
            });
            t.om_AjustaTodos->trigger();
            // Back in blue, with the parameters last typed.
            QCOMPARE(t.Trechos[1].Cor, 0xFF0000u);
            // K is 40, from the parameters typed in the last edit.
            QCOMPARE(t.Trechos[1].K, 40.0);
            QVERIFY(t.mnuLumeno->isEnabled());
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
    }

    void parametrosRecusados() {
        Estacao e;
        e.abrir([&](TTelaMedicao& t) {
            ajustarPrimeira(e, t);
            e.a.roteiro.esperaDialogo<TAjusteFixoGeral>([&](TAjusteFixoGeral& d) {
                d.lstParametros->setCurrentItem(d.lstParametros->topLevelItem(0));
                e.a.roteiro.esperaDialogo<TDigitarParametrosCurva>([&](TDigitarParametrosCurva& p) {
                    // The message is queued before OK is pressed with no colour chosen.
                    e.a.roteiro.esperaMensagemComTitulo("Deve selecionar cor para a nova curva!",
                                                        "Atenção");
                    p.bo_ok->click();
                    e.a.roteiro.esperaCor(QColor(0, 255, 0));
                    p.escolherCor();
                    // 1.5 m equals the curve's lowest stage and is refused.
                    p.edtH0->setText("1.5");
                    e.a.roteiro.esperaMensagemComTitulo(
                        "Valor de h0 não deve ultrapassar a menor cota das medições da estação",
                        "Erro");
                    p.bo_ok->click();
                    p.bo_cancela->click();
                });
                d.EditarClick();
                // Nothing was accepted, so only the entry from the fit remains.
                QCOMPARE(d.lstParametros->topLevelItemCount(), 1);
                d.close();
            });
            t.om_AjustaTodos->trigger();
        });
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());
    }
};

// From the main menu to the listing of deviations, every number checked against values
// computed here from the measurements.
class TesteAjusteCompleto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Curve 1 is fitted over 150–300 cm and curve 2 from 300 cm with a mandatory point; curve 2's
    // h0 is then fixed at 0.5 m, and the listed deviations are compared with a least-squares fit
    // computed here.
    void duasCurvasH0FixoEDesvios() {
        Estacao e;
        QStringList desvios;
        // The station selection and the measurement window are queued first; the main-menu action
        // at the end raises them.
        e.a.roteiro.esperaDialogo<TSelecionarEstacao>([](TSelecionarEstacao& d) {
            d.lstEstacao->setCurrentItem(d.lstEstacao->topLevelItem(0));
            d.bo_ok->click();
        });
        e.a.roteiro.esperaDialogo<TTelaMedicao>([&](TTelaMedicao& t) {
            // Curve 1: 150–300 cm, power law.
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("300"));
                clicar(d, "cota_fim");
                escolherCorEAlgoritmo(e.a.roteiro, d);
                d.bo_ok->click();
            });
            t.mniSelecaoCriterios->trigger();
            // Curve 2: from 300 cm, with a mandatory point (700 cm, 330 m³/s, weight 2).
            e.a.roteiro.esperaDialogo<TfrmParmsCurva>([&](TfrmParmsCurva& d) {
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("300"));
                clicar(d, "cota_inicio");
                e.a.roteiro.esperaDialogo<TDigitarPontoObrigatorio>(
                    [](TDigitarPontoObrigatorio& p) {
                        p.edCota->setText("700");
                        p.edVazao->setText("330");
                        p.edPeso->setText("2");
                        p.bo_ok->click();
                    });
                clicar(d, "ponto_obr");
                e.a.roteiro.esperaCor(QColor(0, 128, 0));
                clicar(d, "cor_curva");
                // Initial h0 of 0 cm for curve 2.
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("0"));
                d.algoritmoEscolhido(noDoLink(d, "algoritmo"), "Potencial (Ostrel)");
                d.bo_ok->click();
            });
            t.mniSelecaoCriterios->trigger();
            QCOMPARE(t.TotalCurvas, 2);
            // 7 rows: the five measurements from 300 to 600 cm plus two copies of the weight-2
            // point.
            QCOMPARE(t.Trechos[2].totalLinhas(), 7);
            // h0 of curve 2 fixed at 0.50 m.
            e.a.roteiro.esperaDialogo<TAjusteFixo>([&](TAjusteFixo& d) {
                e.a.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar("0.5"));
                // Item 1 is curve 2; its h0 is fixed at 0.5 m.
                d.lstParametrosDblClick(d.lstParametros->topLevelItem(1));
                d.bo_ok->click();
            });
            t.om_AjusteH0->trigger();
            e.a.roteiro.esperaDialogo<TMostrarPontosExtrapolados>(
                [&](TMostrarPontosExtrapolados& d) {
                    for (int r = 0; r < d.GradePontosExtrap->rowCount(); ++r)
                        desvios << d.GradePontosExtrap->item(r, 3)->text();
                    d.accept();
                });
            t.om_RelacaoVazoes->trigger();
            fecharSemSalvar(t, e.a.roteiro);
        });
        // The main-menu action that starts the whole script.
        e.a.janela().mniAjustarCurvas->trigger();
        QVERIFY2(e.a.roteiro.concluido(), e.a.roteiro.relatorio());

        // Curve 1 passes through its measurements; curve 2, fitted at h0 = 0.5 m by least
        // squares on ln Q = ln k + m ln(H − 0.5) over its rows (300 cm and above, plus the
        // mandatory point twice), gives the deviations of measurements 5 to 9.
        QList<QPair<double, double>> linhas;
        // The rows from 300 cm upward, the same as curve 2's selection.
        for (const auto& p : e.pontos)
            if (p.first >= 300)
                linhas << p;
        // A weight of 2 counts the point twice.
        linhas << qMakePair(700.0, 330.0) << qMakePair(700.0, 330.0);
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const auto& [h, q] : linhas) {
            // Stage in metres minus h0: 600 cm gives x = ln 5.5, paired with y = ln Q.
            const double x = std::log(h / 100 - 0.5), y = std::log(q);
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        const double n = linhas.size();
        // Least-squares slope: (Σxy − Σx·Σy/n) / (Σx² − (Σx)²/n).
        const double m = (sxy - sx * sy / n) / (sxx - sx * sx / n);
        // k is e raised to the intercept (Σx²·Σy − Σx·Σxy) / (n·Σx² − (Σx)²).
        const double k = std::exp((sxx * sy - sx * sxy) / (n * sxx - sx * sx));
        // One row per measurement.
        QCOMPARE(desvios.size(), 9);
        // Measurements 1 to 4 lie exactly on curve 1's law.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(desvios[i], QString("0.00%"));
        for (int i = 4; i < 9; ++i) {
            // Index i is measurement i + 1, so i = 4 to 8 covers measurements 5 to 9.
            const auto [h, q] = e.pontos[i];
            const double qc = k * std::exp(m * std::log(h / 100 - 0.5));
            // The deviation is a percentage of the measured value, formatted by
            // TabelaDesvios::textoDesvio so that rounding matches the listing.
            QCOMPARE(desvios[i], TabelaDesvios::textoDesvio((qc - q) / q * 100));
        }
        // At least measurement 9 must deviate, so the loop above cannot pass on zeros alone.
        QVERIFY(desvios[8] != QString("0.00%"));
    }
};

LUMENO_TESTE(TesteAjustePorCriterios)
LUMENO_TESTE(TesteExclusaoEAjusteManual)
LUMENO_TESTE(TesteAjusteCompleto)
#include "tst_AjustePorCriterios.moc"
