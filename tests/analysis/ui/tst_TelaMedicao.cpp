/*
 * Tests the measurement window against a station whose eight measurements follow known laws.
 * `Janela` stores the station and its measurements in the test database and points the context's
 * number prompt, listing dialog and measurement window at its own members. `abrir` queues a
 * scripted callback that runs a test's action on the shown window and then closes it without
 * saving. It then opens the window either directly with `Abrir` or, when curves are pending,
 * through the context's interaction with a reset query and generation on show. `desacordo` checks
 * that the current record, the legend labels, the deviation table and the chart's last item all
 * name the same measurement. Each test ends by requiring that every scripted expectation was used.
 */
#include "analysis/DadosEstacao.h"
#include "analysis/ui/ComandosValidacao.h"
#include "analysis/ui/TTelaMedicao.h"
#include "app/GravacaoArquivo.h"
#include "app/JanelasLembradas.h"
#include "app/ui/Contexto.h"
#include "app/ui/TfrmDigitarNumero.h"
#include "components/ArvoreFormatada.h"
#include "components/EditorNumero.h"
#include "components/PainelGrafico.h"
#include "curves/CriteriosExclusao.h"
#include "curves/RelacaoVazoes.h"
#include "curves/ui/TMostrarPontosExtrapolados.h"
#include "support/BancoTeste.h"
#include "support/ExecutorTestes.h"
#include "support/LeitorPlanilhaExterno.h"
#include "support/ui/ContextoTeste.h"
#include "support/ui/FecharTelaMedicao.h"
#include "support/ui/InteracaoRoteirizada.h"
#include "validation/ui/CamadaFaixaConfianca.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace lumeno;
using namespace lumeno::teste;

namespace {

// A station whose measurements follow Q = 40·(H − 1)² below 300 cm and
// Q = 20·(H − 0.5)^1.8 above, with one measurement off the curve.
struct Janela : ContextoTeste {
    // Station data the window fills; tests read its summary items (`lstItens`) and station items
    // from here.
    DadosEstacao dados;
    // Built on the script, so each number prompt the window raises is answered by queued
    // `esperaDialogo` callbacks.
    TfrmDigitarNumero numero{roteiro};
    TMostrarPontosExtrapolados pontos{ctx};
    TTelaMedicao tela{ctx, dados};
    // Station id returned by `b.estacao`; every measurement and every `Abrir` call uses it.
    int id = 0;

    // With `comMedicoes` false the station has no measurements, which `semMedicoesFecha` relies
    // on.
    explicit Janela(bool comMedicoes = true) {
        // The context points at these members, so the window's prompts and listing are these
        // instances rather than any others.
        ctx.frmDigitarNumero = &numero;
        ctx.MostrarPontosExtrapolados = &pontos;
        ctx.TelaMedicao = &tela;
        b.rio(3, "Rio Doce");
        id = b.estacao(58110002, "Ponte", 3);
        if (comMedicoes) {
            // `n` gives measurements the numbers 1 to 8 and also picks each date's day.
            int n = 1;
            // On-curve points: 150 → 40·0.5² = 10, 200 → 40, 250 → 90, 300 → 160.
            for (double h : {150.0, 200.0, 250.0, 300.0}) {
                b.medida(id, n, h, 40 * std::pow(h / 100 - 1, 2), QDate(1990, 1, n + 1));
                ++n;
            }
            // Measurement 5: the first law at 220 would give 40·1.2² = 57.6, not 70.
            b.medida(id, n++, 220, 70, QDate(1991, 2, 3));  // off the curve
            // Measurements 6 to 8, dated on days 6, 7 and 8; 350 gives 20·3^1.8.
            for (double h : {350.0, 400.0, 500.0}) {
                b.medida(id, n, h, 20 * std::pow(h / 100 - 0.5, 1.8), QDate(1992, 1, n));
                ++n;
            }
        }
        // Positions the station query on the new station before any window is opened.
        b.dm().qu_estacao1.abrir();
        b.dm().qu_estacao1.localizar("IdEstacao", id);
    }
    // Opens the window and runs `acao` while it is shown; closes it after. `internos`
    // scripts the prompts expected while the window is shown.
    void abrir(std::function<void(TTelaMedicao&)> acao, bool pendentes = false,
               std::function<void()> internos = {}) {
        // Queued before the window opens, so the callback is ready when the window is shown; the
        // window is always closed without saving after `acao`.
        roteiro.esperaDialogo<TTelaMedicao>([this, acao](TTelaMedicao& t) {
            acao(t);
            fecharSemSalvar(t, roteiro);
        });
        // Queued after the window's own expectation, for prompts that come while it is shown.
        if (internos)
            internos();
        // The pending path is the one that fits `CurvasPendentes` on show; the direct path opens
        // with no fit.
        if (pendentes) {
            tela.ReiniciarConsulta = true;
            tela.GerarAoMostrar = true;
            ctx.interacao.executar(tela);
        } else {
            tela.Abrir(id);
        }
    }
};

// The condition text fills both of the first two fields of the definition.
DefinicaoCurva definicao(const QString& condicao, int algoritmo, int parametro, std::uint32_t cor) {
    return {condicao, condicao, algoritmo, parametro, cor};
}

// Why the legend panel, the yellow mark and the stored deviation disagree about the
// current measurement, or an empty text when they agree on measurement `numero`.
QString desacordo(TTelaMedicao& t, TDM& dm, int numero) {
    // The measurement query's current record is the one the checks below compare against.
    const Consulta& m = dm.qu_medida1;
    // The record position indexes `TabelaDesvios`, which is read by position rather than by
    // measurement number.
    const int posicao = m.numeroRegistro();
    const QString atual = m.campo("numero").comoTexto();
    // Checks are made in order and the first mismatch is reported.
    if (atual != QString::number(numero))
        return QStringLiteral("medição atual %1, esperada %2").arg(atual).arg(numero);
    if (t.lbNumero->text() != atual)
        return QStringLiteral("painel mostra a medição %1").arg(t.lbNumero->text());
    if (t.lbPercentual->text() != t.TabelaDesvios.texto(posicao))
        return QStringLiteral("painel mostra o desvio %1, guardado %2")
            .arg(t.lbPercentual->text(), t.TabelaDesvios.texto(posicao));
    // The yellow mark is expected to be the chart's last item.
    const PainelGrafico::Item& marca = t.Grafico->item(t.Grafico->totalItens() - 1);
    // `value(0)` gives a (0, 0) point when the item has none, which then fails the coordinate
    // check.
    const QPointF p = marca.pontos.value(0);
    // The mark's x is the discharge and its y the stage.
    if (marca.cor != QColor(255, 255, 0) || p.x() != m.campo("vazao").comoReal() ||
        p.y() != m.campo("cota").comoReal())
        return QStringLiteral("marca %1 em (%2, %3)").arg(marca.cor.name()).arg(p.x()).arg(p.y());
    return QString();
}

}  // namespace

class TesteTelaMedicao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void carga() {
        Janela j;
        // Measurement 10000 is the extra row; the checks below expect it gone after loading: only
        // eight crosses and no row with `ponto_obrigatorio` set.
        j.b.medida(j.id, 10000, 120, 3, QDate(), 0, 0, 1);  // left by an earlier adjustment
        j.abrir([&](TTelaMedicao& t) {
            QCOMPARE(t.windowTitle(),
                     QString("Ajustar curvas - estação: 58110002 Ponte  (Rio Doce)"));
            QCOMPARE(t.lbPercentual->text(), QString("---"));
            // Origin lines, one cross per measurement and the yellow mark.
            QCOMPARE(t.Grafico->totalItens(), 2 + 8 + 1);
            QCOMPARE(
                j.b.escalar("select count(*) from medida where ponto_obrigatorio <> 0").toInt(), 0);
            QVERIFY(!t.mnuAjusteManual->isEnabled());
            QVERIFY(!t.om_RelacaoVazoes->isEnabled());
            QVERIFY(!t.om_ExtrapLogaritmica->isEnabled());
            QVERIFY(!t.om_ExtrapStevens->isEnabled());
            QVERIFY(!t.om_ExtrapManning->isEnabled());
            QVERIFY(t.om_GradeSem->isChecked());
            QVERIFY(t.om_CotaDecimal->isChecked());
            QCOMPARE(t.om_Eixos[0]->text(), QString("X = 0, Y = 0"));
            QVERIFY(t.om_Eixos[0]->isVisible());
            QVERIFY(!t.om_Eixos[1]->isVisible());
            QCOMPARE(t.lbNumero->text(), QString("1"));
            QCOMPARE(t.lbCota->text(), QString("150"));
            QVERIFY(!t.boPrimeiro->isEnabled());
            QVERIFY(t.boProximo->isEnabled());
            // Ranges with their margins.
            QCOMPARE(t.CotaMinMedicoes, 150.0);
            QCOMPARE(t.CotaMaxMedicoes, 500.0);
            // The Y range starts 3% of the stage span below the lowest stage: 150 − 0.03·350 =
            // 139.5.
            QCOMPARE(t.Grafico->faixa(PainelGrafico::Eixo::Y).minimo, 150 - 0.03 * 350);
            // Summary: eight measurements and four limits.
            QCOMPARE(j.dados.lstItens().size(), size_t(12));
            QCOMPARE(ArvoreFormatada::textoSimples(
                         ArvoreFormatada::no(t.trvLegenda->topLevelItem(0))->legenda()),
                     QString("58110002 Ponte"));
            QVERIFY(!t.pnlParametros->isVisible());
        });
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
        // Closing the window leaves the measurement query closed.
        QVERIFY(!j.b.dm().qu_medida1.ativo());
    }

    // After a fit, a listing, a step and a pick the panel shows the deviation stored for
    // the measurement it shows, and that measurement is the one marked yellow.
    void painelMarcaEDesvioConcordam() {
        Janela j;
        // One curve over measurements at or below 300, with algorithm 1, parameter 100 and red.
        j.tela.CurvasPendentes = {definicao("cota <= 300", 1, 100, 0xFF0000)};
        j.abrir(
            [&](TTelaMedicao& t) {
                // Just fitted: the first measurement, with its deviation.
                QCOMPARE(desacordo(t, j.b.dm(), 1), QString());
                QVERIFY(t.lbPercentual->text().endsWith('%'));
                // Two steps move from measurement 1 to measurement 3.
                t.Proximo();
                t.Proximo();
                QCOMPARE(desacordo(t, j.b.dm(), 3), QString());
                // The listing walks every measurement and leaves the current one as it was.
                t.om_RelacaoVazoes->trigger();
                QCOMPARE(desacordo(t, j.b.dm(), 3), QString());
                // A pick on the chart: measurement 6 (350 cm), beyond the curve.
                const double q6 = 20 * std::pow(3.5 - 0.5, 1.8);
                t.SelecionarNoGrafico(QPointF(q6, 350));
                QCOMPARE(desacordo(t, j.b.dm(), 6), QString());
                // Measurement 6 is above the only curve's range, so it has no deviation.
                QCOMPARE(t.lbPercentual->text(), QString("---"));
                t.Anterior();
                QCOMPARE(desacordo(t, j.b.dm(), 5), QString());
                // A second fit by hand over the rest: the first measurement again.
                t.Grafico->removerUltimo();
                QVERIFY(t.ReservarCurva());
                // `TotalCurvas` is the index of the slot `ReservarCurva` just took; 0xFF is blue.
                t.AjustarETracar(t.TotalCurvas, {"cota > 300"}, {"cota > 300"}, 1, 100, 0xFF);
                QCOMPARE(desacordo(t, j.b.dm(), 1), QString());
                t.Ultimo();
                QCOMPARE(desacordo(t, j.b.dm(), 8), QString());
                QVERIFY(t.lbPercentual->text().endsWith('%'));
            },
            true,
            [&] {
                // The listing opened from `om_RelacaoVazoes` is accepted without changes.
                j.roteiro.esperaDialogo<TMostrarPontosExtrapolados>(
                    [](TMostrarPontosExtrapolados& d) { d.accept(); });
            });
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    // Curves from point sets keep the exclusion criteria in force: an excluded measurement
    // is not in the window's list, its summary or its listing, and is not marked first.
    void curvasDeConjuntosMantemExclusoes() {
        Janela j;
        // The range 140 to 160 holds only measurement 1, at 150.
        j.criterios.inserir(CriteriosExclusao::Cota, "140.00", "160.00");  // measurement 1
        // Queued before `AbrirComCurvas`, which opens the window and fits the curve.
        j.roteiro.esperaDialogo<TTelaMedicao>([&](TTelaMedicao& t) {
            Consulta& m = j.b.dm().qu_medida1;
            // Seven is the eight measurements minus the excluded one.
            QCOMPARE(m.totalRegistros(), 7);
            QCOMPARE(t.TotalCurvas, 1);
            // At or below 300 and not excluded: 200, 220, 250 and 300, so four lines.
            QCOMPARE(t.Trechos[1].totalLinhas(), 4);
            // The first remaining measurement, 2, becomes current.
            QCOMPARE(desacordo(t, j.b.dm(), 2), QString());
            int medicoes = 0;
            // Counts only the summary items drawn as measurements.
            for (const EntradaItem& e : j.dados.lstItens())
                medicoes += e.figura == DadosEstacao::figuraMedicao;
            QCOMPARE(medicoes, 7);
            const auto linhas = linhasRelacaoVazoes(m, t.TabelaDesvios);
            QCOMPARE(linhas.size(), size_t(7));
            // The listing's first row is the first measurement left after exclusion.
            QCOMPARE(linhas.front().front().trimmed(), QString("200.00"));  // measurement 2
            fecharSemSalvar(t, j.roteiro);
        });
        j.tela.AbrirComCurvas({definicao("cota <= 300", 1, 100, 0xFF0000)});
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
        // The criteria are empty after the window is closed.
        QCOMPARE(j.criterios.total(), 0);  // cleared when the window closed
    }

    void curvasPendentesEDesvios() {
        Janela j;
        // The first curve leaves out measurement 5; the second starts at 300 with algorithm 2 and
        // parameter 2.
        j.tela.CurvasPendentes = {definicao("cota <= 300 and numero <> 5", 1, 100, 0xFF0000),
                                  definicao("cota >= 300", 2, 2, 0x0000FF)};
        j.abrir(
            [&](TTelaMedicao& t) {
                QCOMPARE(t.TotalCurvas, 2);
                QVERIFY(t.AjusteAtivo);
                QVERIFY(t.mnuAjusteManual->isEnabled());
                QVERIFY(t.om_RelacaoVazoes->isEnabled());
                QCOMPARE(t.Trechos[1].Cor, 0xFF0000u);
                QCOMPARE(t.Trechos[2].Cor, 0x0000FFu);
                // Measurements 1 to 4; measurement 5 is left out by its condition.
                QCOMPARE(t.Trechos[1].totalLinhas(), 4);
                // Within 0.02 of the 1 used to build the points.
                QVERIFY(std::abs(t.Trechos[1].H0 - 1.0) < 0.02);
                QCOMPARE(t.CotaMaxCurvas, 500.0);
                // Deviations: measurement 1 on curve 1; 4 (300 cm) belongs to both, the later wins.
                const double q4 = 40 * 4.0;
                const CurvaTrecho& p = t.Trechos[2];
                // The second curve evaluated as a quadratic in the stage at 300 (90000 = 300²).
                const double qc =
                    p.Coeficientes[0] + p.Coeficientes[1] * 300 + p.Coeficientes[2] * 90000;
                // Measurement 4 meets both conditions; the stored deviation is the second curve's,
                // (qc − 160)/160·100.
                QCOMPARE(t.TabelaDesvios.texto(4),
                         TabelaDesvios::textoDesvio((qc - q4) / q4 * 100));
                // Next from the first measurement shows the second one's deviation.
                t.Primeiro();
                QCOMPARE(t.lbPercentual->text(), t.TabelaDesvios.texto(1));
                t.boProximo->click();
                QCOMPARE(t.lbNumero->text(), QString("2"));
                QCOMPARE(t.lbPercentual->text(), t.TabelaDesvios.texto(2));
                t.boAnterior->click();
                QCOMPARE(t.lbNumero->text(), QString("1"));
                // Curves drawn: the load's items, then per curve its marks and line.
                QCOMPARE(j.dados.lstEstacao().size(), size_t(3));
                QVERIFY(j.dados.AcharNo(20, 2));
            },
            true);
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    void zoomEPilha() {
        Janela j;
        j.abrir([&](TTelaMedicao& t) {
            const auto antes = t.Grafico->faixa(PainelGrafico::Eixo::X);
            // Each of the 100 zoom-ins must be allowed before it is made; `ZoomFeito` pushes it on
            // the stack.
            for (int i = 0; i < 100; ++i) {
                QVERIFY(t.om_ZoomIn->isEnabled());
                t.om_ZoomIn->trigger();
                t.ZoomFeito();
            }
            // After 100 pushes both zoom-in commands are disabled.
            QVERIFY(!t.om_ZoomIn->isEnabled());
            QVERIFY(!t.pop_ZoomIn->isEnabled());
            t.Grafico->definirFaixa(PainelGrafico::Eixo::X, 10, 20);
            // Zooming out pops one entry and allows zooming in again.
            t.om_ZoomOut->trigger();
            QVERIFY(t.om_ZoomIn->isEnabled());
            // 100 pushes minus the one popped by zoom out leaves 99 to undo, after which both undo
            // commands are disabled and the first range is back.
            for (int i = 0; i < 99; ++i)
                t.pop_VoltarZoom->trigger();
            QVERIFY(!t.om_ZoomOut->isEnabled());
            QVERIFY(!t.pop_VoltarZoom->isEnabled());
            QCOMPARE(t.Grafico->faixa(PainelGrafico::Eixo::X).minimo, antes.minimo);
            QCOMPARE(t.Grafico->faixa(PainelGrafico::Eixo::X).maximo, antes.maximo);
            // Pan does not touch the stack.
            t.om_Pan->trigger();
            QCOMPARE(t.Grafico->modoMouse(), PainelGrafico::ModoMouse::Pan);
            // A finished move in pan mode pushes nothing, so zoom out stays disabled.
            t.ZoomFeito();
            QVERIFY(!t.om_ZoomOut->isEnabled());
            t.om_Pan->trigger();
            QCOMPARE(t.Grafico->modoMouse(), PainelGrafico::ModoMouse::Normal);
            // Grids and axes.
            t.om_GradeSolida->trigger();
            QVERIFY(t.om_GradeSolida->isChecked() && !t.om_GradeSem->isChecked());
            QCOMPARE(t.Grafico->grade(), PainelGrafico::Grade::Solida);
            t.om_VazaoLogaritmico->trigger();
            QVERIFY(t.Grafico->logaritmico(PainelGrafico::Eixo::X));
            QVERIFY(!t.om_VazaoDecimal->isChecked());
        });
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    void eixosAuxiliares() {
        Janela j;
        auto digitar = [](const QString& valor) {
            return [valor](TfrmDigitarNumero& d) {
                d.edtNumero->setText(valor);
                d.bo_ok->click();
            };
        };
        auto internos = [&] {
            // Each new axis asks for X, then Y: 100+i and 200+i for seven axes; the eighth request
            // gets the limit message instead.
            for (int i = 0; i < 7; ++i)
                j.roteiro.esperaDialogo<TfrmDigitarNumero>(digitar(QString::number(100 + i)))
                    .esperaDialogo<TfrmDigitarNumero>(digitar(QString::number(200 + i)));
            j.roteiro.esperaMensagemComTitulo("Gráfico já possui o limite de eixos (8)",
                                              "Atenção!");
        };
        j.abrir(
            [&](TTelaMedicao& t) {
                const int itens = t.Grafico->totalItens();
                for (int i = 0; i < 8; ++i)
                    t.om_CriarNovoEixo->trigger();
                // The first axis (X = 0, Y = 0) exists from the start, so 1 + 7 = 8.
                QCOMPARE(t.NumEixos, 8);
                // The last axis added has i = 6.
                QCOMPARE(t.om_Eixos[7]->text(), QString("X = 106, Y = 206"));
                QVERIFY(t.om_Eixos[7]->isVisible());
                // Fourteen new items are two per added axis.
                QCOMPARE(t.Grafico->totalItens(), itens + 14);
            },
            false, internos);
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    void semMedicoesFecha() {
        Janela j(false);
        // With no measurements the window is not visible when the script reaches it, and the
        // message follows.
        j.roteiro.esperaDialogo<TTelaMedicao>([](TTelaMedicao& t) { QVERIFY(!t.isVisible()); });
        j.roteiro.esperaMensagemComTitulo("Não há medições para esta seção !", QString());
        j.tela.Abrir(j.id);
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    void escolhaNoGrafico() {
        Janela j;
        j.abrir([&](TTelaMedicao& t) {
            // A fixed size and a processed layout make "near" in chart terms the same from run to
            // run.
            t.resize(898, 554);
            QApplication::processEvents();
            t.Grafico->atualizar();
            // Near measurement 5 (70 m³/s at 220 cm).
            t.SelecionarNoGrafico({70.3, 221});
            QCOMPARE(t.lbNumero->text(), QString("5"));
            QCOMPARE(t.Grafico->itemMaisProximo({70.3, 221}).value(), QPointF(70, 220));
            // Near the origin lines only: the current measurement stays.
            t.SelecionarNoGrafico({-9990, 5});
            QCOMPARE(t.lbNumero->text(), QString("5"));
        });
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    void relacaoDeVazoesExportada() {
        Janela j;
        j.tela.CurvasPendentes = {definicao("cota <= 300", 1, 100, 0xFF0000)};
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("desvios.xls");
        auto internos = [&] {
            j.roteiro.esperaDialogo<TMostrarPontosExtrapolados>([&](TMostrarPontosExtrapolados& d) {
                QCOMPARE(d.windowTitle(), QString("Dados calculados"));
                // One row per measurement; row 5 is measurement 6, above the curve, so its
                // computed discharge is blank and its deviation "---".
                QCOMPARE(d.GradePontosExtrap->rowCount(), 8);
                QCOMPARE(d.GradePontosExtrap->horizontalHeaderItem(2)->text(),
                         QString("Vazão calc "));
                QCOMPARE(d.GradePontosExtrap->item(0, 0)->text(), QString("150.00"));
                QCOMPARE(d.GradePontosExtrap->item(5, 3)->text(), QString("---"));
                QCOMPARE(d.GradePontosExtrap->item(5, 2)->text(), QString());
                // Export is clicked before the dialog is accepted; the save and success prompts
                // queued next answer it.
                d.bo_exportar->click();
                d.accept();
            });
            j.roteiro.esperaSalvarArquivo(arquivo).esperaMensagemComTitulo(
                mensagemArquivoGravado(arquivo), QString());
        };
        j.abrir([&](TTelaMedicao& t) { t.om_RelacaoVazoes->trigger(); }, true, internos);
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
        // Cells are keyed by row and column; data starts at row 2, so measurement 1 is row 2 and
        // measurement 6 is row 7.
        const LeituraXlrd x = lerComXlrd(arquivo);
        QVERIFY2(x.ok, qPrintable(x.erro));
        QCOMPARE(x.celulas.value({0, 1}).toString(), QString("Código: 58110002"));
        QCOMPARE(x.celulas.value({1, 3}).toString(), QString("Vazão calc "));
        QCOMPARE(x.celulas.value({2, 1}).toDouble(), 150.0);
        QCOMPARE(x.celulas.value({2, 6}).toString(), QString("02/01/1990"));
        QCOMPARE(x.celulas.value({6, 4}).typeId(), QMetaType::Double);
        // No deviation cell for measurement 6; column 5 of its row holds its number.
        QVERIFY(!x.celulas.contains({7, 4}));  // measurement 6: no deviation
        QCOMPARE(x.celulas.value({7, 5}).toDouble(), 6.0);
        const LeituraSsconvert s = lerComSsconvert(arquivo);
        QVERIFY2(s.ok, qPrintable(s.erro));
        // The CSV starts at the first used column (B).
        QCOMPARE(s.linhas.value(2).value(5), QString("02/01/1990"));
        QCOMPARE(s.linhas.value(0).value(0), QString("Código: 58110002"));
    }

    void limiteDeCurvasEInicializar() {
        Janela j;
        j.tela.CurvasPendentes = {definicao("cota <= 300 and numero <> 5", 1, 100, 0xFF0000)};
        j.abrir(
            [&](TTelaMedicao& t) {
                QCOMPARE(t.TotalCurvas, 1);
                // A 101st curve is refused instead of being written past the storage.
                t.TotalCurvas = TTelaMedicao::maximoCurvas;
                const int itens = t.Grafico->totalItens();
                t.GerarCurvas();
                QCOMPARE(t.TotalCurvas, TTelaMedicao::maximoCurvas);
                QCOMPARE(t.Grafico->totalItens(), itens);
                t.TotalCurvas = 1;
                // "&Inicializar ajuste": No keeps the fit, Yes discards it.
                t.om_InicializarAjuste->trigger();
                QVERIFY(t.AjusteAtivo);
                t.om_InicializarAjuste->trigger();
                QVERIFY(!t.AjusteAtivo);
                QCOMPARE(t.TotalCurvas, 0);
                QCOMPARE(t.lbPercentual->text(), QString("---"));
            },
            true,
            [&] {
                j.roteiro.esperaMensagemComTitulo(
                    "O ajuste já tem 100 curvas, o máximo. Inicialize o ajuste para traçar outras.",
                    "Atenção");
                j.roteiro
                    .esperaPergunta("Ajuste atual será descartado. Confirma reinicializar ajuste?",
                                    false)
                    .esperaPergunta("Ajuste atual será descartado. Confirma reinicializar ajuste?",
                                    true);
            });
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    // "Inicializar ajuste" takes the discarded curve off the chart at once, with its
    // confidence band (drawn from the curves at every refresh).
    void faixaDescartadaSaiAoInicializar() {
        Janela j;
        j.tela.CurvasPendentes = {definicao("cota <= 300 and numero <> 5", 1, 100, 0xFF00FF)};
        // Counts the strongly magenta pixels in a grab of the chart; the curve's colour is
        // 0xFF00FF.
        const auto magenta = [&j] {
            const QImage imagem = j.tela.Grafico->grab().toImage();
            int n = 0;
            for (int y = 0; y < imagem.height(); ++y)
                for (int x = 0; x < imagem.width(); ++x) {
                    const QColor c = imagem.pixelColor(x, y);
                    n += c.red() > 160 && c.blue() > 160 && c.green() < 100;
                }
            return n;
        };
        j.abrir(
            [&](TTelaMedicao& t) {
                // Turns on the confidence band, which must have lines to draw before the reset.
                t.Validacao().om_FaixaConfianca->trigger();
                QVERIFY(!t.Validacao().Faixa().calcular().linhas.empty());
                QVERIFY(magenta() > 0);
                t.om_InicializarAjuste->trigger();
                QCOMPARE(t.TotalCurvas, 0);
                // No magenta is left, so both the curve and its band were taken off.
                QCOMPARE(magenta(), 0);
            },
            true,
            [&] {
                j.roteiro.esperaPergunta(
                    "Ajuste atual será descartado. Confirma reinicializar ajuste?", true);
            });
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    // The window opens with the size and place it had when it closed; a place that no
    // screen shows any more, or a size larger than the screen, comes back whole on it.
    void tamanhoELugarLembrados() {
        QTemporaryDir dir;
        // Geometry is stored in an ini file in a temporary folder, so runs start with nothing
        // stored.
        JanelasLembradas janelas(dir.filePath("janelas.ini"));
        Janela j;
        j.ctx.janelas = &janelas;
        const QRect area = j.tela.screen()->availableGeometry();
        // Offsets of 37 and 61, three quarters of the width and half the height keep the rectangle
        // inside the area.
        const QRect escolhida(area.left() + 37, area.top() + 61, area.width() * 3 / 4,
                              area.height() / 2);
        j.abrir([&](TTelaMedicao& t) { t.setGeometry(escolhida); });
        // Closing the window stores its geometry under `nomeGeometria`.
        QCOMPARE(janelas.ler(TTelaMedicao::nomeGeometria)->normal, escolhida);
        j.abrir([&](TTelaMedicao& t) { QCOMPARE(t.geometry(), escolhida); });
        // A stored place 2000 pixels past the right edge and a width 300 pixels wider than the
        // area; reopening must bring the frame inside the area and keep the height of 300.
        janelas.gravar(
            TTelaMedicao::nomeGeometria,
            {QRect(area.right() + 2000, area.top() + 50, area.width() + 300, 300), false});
        j.abrir([&](TTelaMedicao& t) {
            QVERIFY(area.contains(t.frameGeometry()));
            QCOMPARE(t.height(), 300);
        });
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    void equacoesEFigura() {
        Janela j;
        j.tela.CurvasPendentes = {definicao("cota <= 300 and numero <> 5", 1, 100, 0xFF0000)};
        j.abrir(
            [&](TTelaMedicao& t) {
                t.ReconstruirLegenda();
                // Two nodes: the station and the one curve.
                QCOMPARE(t.trvLegenda->nos().size(), 2);
                QVERIFY(ArvoreFormatada::textoSimples(t.trvLegenda->nos()[1]->legenda())
                            .startsWith("  Q = 40.0000 * ( h - 1.00)"));
                t.om_MostrarEquacoes->trigger();
                QVERIFY(t.pnlParametros->isVisible());
                t.om_CopiarFigura->trigger();
                // Copying the figure puts a pixmap on the clipboard, and a confirmation message is
                // scripted.
                QVERIFY(!QApplication::clipboard()->pixmap().isNull());
            },
            true,
            [&] {
                j.roteiro.esperaMensagemComTitulo("Figura copiada para área de tranferência",
                                                  QString());
            });
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }
};

LUMENO_TESTE(TesteTelaMedicao)
#include "tst_TelaMedicao.moc"
