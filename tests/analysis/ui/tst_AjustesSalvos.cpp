/*
 * Drives the curve-fitting window (TTelaMedicao) through its saved-rating commands. These cover
 * saving under a name and validity period, reopening, replacing, deleting, overlaying as dashed
 * lines, official ratings imported from a CSV, and the stage–discharge table with its exports.
 * Each test builds a Janela fixture whose station, measurements and pending curves are written
 * through b. It then queues on roteiro the dialogs, questions and messages it expects together
 * with their answers, triggers the command that raises them, and checks roteiro.concluido().
 * Snapshots of curves, chart, deviations, legend and summary entries taken in one showing are
 * compared bit for bit with what a later showing rebuilds from the database.
 */
#include "analysis/DadosEstacao.h"
#include "analysis/ui/ComandosAjustesSalvos.h"
#include "analysis/ui/ComandosExtrapolacao.h"
#include "analysis/ui/TAjustesSalvos.h"
#include "analysis/ui/TSalvarAjuste.h"
#include "analysis/ui/TTabelaCotaVazao.h"
#include "analysis/ui/TTelaMedicao.h"
#include "analysis/ui/TfrmDadosEstacao.h"
#include "app/Formato.h"
#include "app/GravacaoArquivo.h"
#include "app/ui/TfrmDigitarNumero.h"
#include "components/ArvoreFormatada.h"
#include "components/EditorNumero.h"
#include "components/PainelGrafico.h"
#include "curves/AjusteCurva.h"
#include "curves/AjustesSalvos.h"
#include "curves/AvisoAjuste.h"
#include "curves/CriteriosAjuste.h"
#include "curves/CriteriosExclusao.h"
#include "curves/LinhasObrigatorias.h"
#include "curves/TabelaDesvios.h"
#include "curves/ui/TMostrarPontosExtrapolados.h"
#include "data/LocalizacoesBanco.h"
#include "data/TDM.h"
#include "editing/ui/TDigitarEstacao.h"
#include "hydraulics/ui/TDadosCotaExtrapolacao.h"
#include "hydraulics/ui/TDigitarKManning.h"
#include "import/CurvasHidro.h"
#include "support/Bits.h"
#include "support/ExecutorTestes.h"
#include "support/LeitorPlanilhaExterno.h"
#include "support/ui/AmbientePrograma.h"
#include "support/ui/ColunasVisiveis.h"
#include "support/ui/ContextoTeste.h"
#include "support/ui/FecharTelaMedicao.h"
#include "support/ui/InteracaoRoteirizada.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <bit>
#include <cmath>

using namespace lumeno;
using namespace lumeno::teste;

using lumeno::teste::bits;

namespace {

using Resposta = Interacao::Resposta;

// A station measured on two segments with a gap between them: Q = 10·(H − 0.5)² from 100 to
// 240 cm and Q = 12·(H − 0.8)^1.8 from 300 to 600 cm, a few percent off the curves, on a
// channel with its bed at 50 cm and banks at 900 and 800 cm. Two curves wait to be fitted
// when the window opens: a power law below 270 cm and a polynomial above.
struct Janela : ContextoTeste {
    // Declaration order matters: tela is built from ctx and dados, and resumo from tela, so each
    // member stands below those it uses. ctx, roteiro and b come from ContextoTeste.
    DadosEstacao dados;
    TfrmDigitarNumero numero{roteiro};
    TMostrarPontosExtrapolados pontos{ctx};
    TDadosCotaExtrapolacao dialogoCota{ctx};
    TDigitarKManning dialogoK{roteiro};
    TTelaMedicao tela{ctx, dados};
    TfrmDadosEstacao* resumo = new TfrmDadosEstacao(ctx, dados, tela);  // the window's child
    int id = 0;

    // Points ctx's dialog slots at this fixture's own objects, so code that reaches them through
    // ctx gets the test instances.
    Janela() {
        ctx.frmDigitarNumero = &numero;
        ctx.MostrarPontosExtrapolados = &pontos;
        ctx.TelaMedicao = &tela;
        ctx.DadosCotaExtrapolacao = &dialogoCota;
        ctx.DigitarKManning = &dialogoK;
        ctx.frmDadosEstacao = resumo;
        ctx.dadosEstacao = &dados;
        id = b.estacao(58110002, "Ponte");
        // n numbers the measurements across both loops: 1..8 for 100..240 cm in steps of 20, and
        // 9..19 for 300..600 cm in steps of 30, so 19 in all. Stages are in cm, so h/100 is in
        // metres; for example h = 100, n = 1 gives 10·0.5²·(1 + 0.03·sin 1) ≈ 2.56. The earliest
        // date is therefore 1 January 1990.
        int n = 1;
        for (double h = 100; h <= 240; h += 20, ++n)
            b.medida(id, n, h, 10 * std::pow(h / 100 - 0.5, 2) * (1 + 0.03 * std::sin(n)),
                     QDate(1990, 1, n), 0, 0);
        for (double h = 300; h <= 600; h += 30, ++n)
            b.medida(id, n, h, 12 * std::pow(h / 100 - 0.8, 1.8) * (1 + 0.03 * std::cos(n)),
                     QDate(1995, 3, n), 0, 0);
        // Four section points as (x, stage): the banks at 900 and 800 and a flat bed at 50.
        for (auto [x, y] : {std::pair{0.0, 900.0}, {10, 50}, {40, 50}, {50, 800}})
            b.ponto(id, x, y);
        // Positions the station query on the new station, which is the one the window loads.
        b.dm().qu_estacao1.abrir();
        b.dm().qu_estacao1.localizar("IdEstacao", id);
        // Each pending curve gives a selection condition, a validity line, the algorithm (1 and
        // 2), one more number and a colour.
        tela.CurvasPendentes = {{"cota < 270", "até a cota 270", 1, 0, 0x0000FF},
                                {"cota >= 270", "iniciando na cota 270", 2, 2, 0xFF0000}};
    }

    // Opens the window (with the pending curves fitted when `pendentes`), runs `acao`
    // while it is shown and closes it without keeping unsaved curves.
    void abrir(std::function<void(TTelaMedicao&)> acao, bool pendentes = true) {
        // The handler is queued before executar, which shows the window and then runs the handler.
        // fecharSemSalvar ends each showing, so unsaved curves and their question do not carry
        // over.
        roteiro.esperaDialogo<TTelaMedicao>([this, acao](TTelaMedicao& t) {
            acao(t);
            fecharSemSalvar(t, roteiro);
        });
        tela.ReiniciarConsulta = true;
        // When this is true the pending curves are fitted as the window shows; when false the
        // window opens with no curves (TotalCurvas 0 in the reopening tests).
        tela.GerarAoMostrar = pendentes;
        ctx.interacao.executar(tela);
    }

    ComandosAjustesSalvos& comandos() { return tela.ComandosAjustes(); }

    // The save dialog answered with a name and a period (`ate` invalid: open end).
    void salvarComo(const QString& nome, QDate de = QDate(1990, 1, 1), QDate ate = QDate(),
                    const QString& observacao = QString()) {
        // Captures by copy because the handler runs later, when the save dialog actually opens.
        roteiro.esperaDialogo<TSalvarAjuste>([=](TSalvarAjuste& d) {
            d.edtNome->setText(nome);
            d.edtValidoDe->setDate(de);
            // The open-end box follows an invalid ate, and the end date is typed only when there
            // is one.
            d.chkEmAberto->setChecked(!ate.isValid());
            if (ate.isValid())
                d.edtValidoAte->setDate(ate);
            d.edtObservacao->setPlainText(observacao);
            d.bo_ok->click();
        });
    }

    // The list of saved ratings answered with the row of that name.
    void escolher(const QString& nome) {
        roteiro.esperaDialogo<TAjustesSalvos>([nome](TAjustesSalvos& d) {
            // Exact match in column 0. A failing QCOMPARE here returns only from the lambda, so
            // the dialog stays unanswered and roteiro reports it as unfinished.
            const auto itens = d.lstAjustes->findItems(nome, Qt::MatchExactly, 0);
            QCOMPARE(itens.size(), 1);
            d.lstAjustes->setCurrentItem(itens.first());
            d.bo_ok->click();
        });
    }

    // The fit by criteria as its command does it: curve N over the stages from 200 to 270 cm
    // with a mandatory point of weight 3.
    void curvaComPontoObrigatorio(TTelaMedicao& t) {
        // After the reservation, TotalCurvas is the new curve's number: 3, after the two pending
        // curves.
        QVERIFY(t.ReservarCurva());
        t.Grafico->removerUltimo();
        const int n = t.TotalCurvas;
        // One mandatory point at 90 cm with weight 3. The database later shows it as three medida
        // rows marked 3, and as a single PontoObrigatorioSalvo row with Cota 90 and Peso 3.
        t.Obrigatorias().inserir(id, n, {90, 0.9, 3}, t.ContadorObrigatorios);
        // The clause selects the measured stages 200, 220 and 240 cm. Three measured rows plus the
        // three rows of the weight-3 point make the 6 that AjustarETracar is expected to return.
        const QString condicao =
            condicaoCurva({"(cota >= 200 and cota < 270 and ponto_obrigatorio = 0)"}, id, n);
        QCOMPARE(t.AjustarETracar(n, {condicao}, {"iniciando na cota 200"}, 1, 0, 0x00A000), 6);
        t.GeraLegenda(n);
    }
};

// A second curve-adjustment window on the same data folder, with a connection of its own,
// as a second copy of the program has; its station list stands on station `id`.
struct OutraJanela {
    TDM dm;
    InteracaoRoteirizada roteiro;
    CriteriosExclusao criterios;
    // Built from roteiro, dm and criterios, so it must stay declared after them.
    Contexto ctx{roteiro, dm, criterios};
    DadosEstacao dados;
    TTelaMedicao tela{ctx, dados};

    // Uses its own TDM on the same LocalizacoesBanco, so both windows share one database through
    // separate connections.
    OutraJanela(const LocalizacoesBanco& localizacoes, int id) : dm(localizacoes) {
        dm.qu_estacao1.abrir();
        dm.qu_estacao1.localizar("IdEstacao", id);
    }
};

// Every parameter and range of two curves, bit for bit.
void mesmaCurva(const CurvaTrecho& a, const CurvaTrecho& b) {
    // Integer fields are compared directly; the doubles are compared through bits, so values that
    // differ only in the last bit fail.
    QCOMPARE(a.Algoritmo, b.Algoritmo);
    QCOMPARE(a.Grau, b.Grau);
    QCOMPARE(a.Cor, b.Cor);
    for (const auto& [x, y] : {std::pair{a.H0, b.H0},
                               {a.K, b.K},
                               {a.M, b.M},
                               {a.R, b.R},
                               {a.CotaMin, b.CotaMin},
                               {a.CotaMax, b.CotaMax},
                               {a.VazaoMin, b.VazaoMin},
                               {a.VazaoMax, b.VazaoMax}})
        QCOMPARE(bits(x), bits(y));
    // Coefficients are compared up to a's count.
    for (size_t i = 0; i < a.Coeficientes.size(); ++i)
        QCOMPARE(bits(a.Coeficientes[i]), bits(b.Coeficientes[i]));
    // The selected measurements must match in count and in order, by measurement number.
    QCOMPARE(a.totalLinhas(), b.totalLinhas());
    for (int i = 0; i < a.totalLinhas(); ++i)
        QCOMPARE(a.Medicoes[static_cast<size_t>(i)].numero,
                 b.Medicoes[static_cast<size_t>(i)].numero);
}

// What the chart shows, exactly: each item's kind, shape, colour, width, style and points.
struct Grafico {
    std::vector<PainelGrafico::Item> itens;
    PainelGrafico::Faixa x, y;
};
// Copies both axis ranges and every item by value, so the snapshot survives the window being
// closed and shown again.
Grafico copiar(const PainelGrafico& g) {
    Grafico r{{}, g.faixa(PainelGrafico::Eixo::X), g.faixa(PainelGrafico::Eixo::Y)};
    for (int i = 0; i < g.totalItens(); ++i)
        r.itens.push_back(g.item(i));
    return r;
}
// Compares every field that affects drawing, then each point's coordinates and each axis bound bit
// for bit; the failure text names the item and point index.
void mesmoGrafico(const Grafico& a, const Grafico& b) {
    QCOMPARE(a.itens.size(), b.itens.size());
    for (size_t i = 0; i < a.itens.size(); ++i) {
        const auto& p = a.itens[i];
        const auto& q = b.itens[i];
        QVERIFY2(p.tipo == q.tipo && p.marca == q.marca && p.cor == q.cor &&
                     p.largura == q.largura && p.estilo == q.estilo &&
                     p.pontos.size() == q.pontos.size(),
                 qPrintable(QString("item %1").arg(i)));
        for (int k = 0; k < p.pontos.size(); ++k)
            QVERIFY2(bits(p.pontos[k].x()) == bits(q.pontos[k].x()) &&
                         bits(p.pontos[k].y()) == bits(q.pontos[k].y()),
                     qPrintable(QString("item %1, point %2").arg(i).arg(k)));
    }
    QCOMPARE(bits(a.x.minimo), bits(b.x.minimo));
    QCOMPARE(bits(a.x.maximo), bits(b.x.maximo));
    QCOMPARE(bits(a.y.minimo), bits(b.y.minimo));
    QCOMPARE(bits(a.y.maximo), bits(b.y.maximo));
}

// In these tests only overlaid ratings are drawn dashed: the count is 0 before any overlay and
// comes back to 0 after the overlays are removed.
int linhasTracejadas(const PainelGrafico& g) {
    int n = 0;
    for (int i = 0; i < g.totalItens(); ++i)
        if (g.item(i).estilo == Qt::DashLine)
            ++n;
    return n;
}

// Collects legend texts in the order of nos(); sobrepor relies on these indices.
QStringList textosDaLegenda(const ArvoreFormatada& a) {
    QStringList r;
    for (const NoFormatado* no : a.nos())
        r << no->legenda();
    return r;
}

}  // namespace

class TesteAjustesSalvosTela : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A rating saved, the window closed and opened again, the rating opened: the same
    // parameters to the bit, the same chart, the same deviations and summary, the mandatory
    // rows back, and nothing asked when the window closes.
    void salvarFecharEReabrir() {
        Janela j;
        std::vector<CurvaTrecho> curvas;
        std::vector<RegistroExtrapolacao> extrapolacoes;
        Grafico grafico;
        QStringList desvios, legenda, itensResumo;
        std::vector<QStringList> validades;
        QString titulo;
        j.abrir([&](TTelaMedicao& t) {
            // The two pending curves were fitted on show; curvaComPontoObrigatorio then adds curve
            // 3.
            QCOMPARE(t.TotalCurvas, 2);
            j.curvaComPontoObrigatorio(t);
            ComandosExtrapolacao& e = t.Extrapolacao();
            // Stevens extends curve 2 up to 780 cm and the logarithmic method extends curve 1 up
            // to 700 cm, each in its own colour.
            QVERIFY(e.ExtrapolarStevens(2, 780, 0x008000, e.Margens()));
            QVERIFY(e.ExtrapolarLogaritmica(1, 700, 0x800080));
            // A step forward and back before saving; the snapshot taken afterwards must still
            // match the reopened rating.
            t.Proximo();
            t.Anterior();
            QVERIFY(j.comandos().Modificado());

            j.salvarComo("Cheia 2004", QDate(1990, 1, 1), QDate(2004, 12, 31), "Revisada");
            t.ComandosAjustes().om_SalvarAjuste->trigger();
            // After saving, Modificado is false and the title carries the rating's name.
            QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
            QVERIFY(!j.comandos().Modificado());
            QVERIFY(t.windowTitle().endsWith(" - ajuste salvo: Cheia 2004"));

            // Trechos and Extrapolacoes are indexed from 1.
            for (int n = 1; n <= t.TotalCurvas; ++n) {
                curvas.push_back(t.Trechos[static_cast<size_t>(n)]);
                validades.push_back(j.dados.ValidadeCurva(n));
            }
            for (int q = 1; q <= t.NumExtrapolacoes; ++q)
                extrapolacoes.push_back(t.Extrapolacoes[static_cast<size_t>(q)]);
            grafico = copiar(*t.Grafico);
            // One deviation text per measurement row, 1-based, 19 in all.
            for (int i = 1; i <= j.b.dm().qu_medida1.totalRegistros(); ++i)
                desvios << t.TabelaDesvios.texto(i);
            // Rebuilds the legend before reading it, so the snapshot matches what opening the
            // rating rebuilds.
            t.ReconstruirLegenda();
            legenda = textosDaLegenda(*t.trvLegenda);
            for (const EntradaItem& item : j.dados.lstItens())
                itensResumo << item.legenda;
        });
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
        // What the fits told about h0 is part of the lines kept (once, also after reopening,
        // compared below): curve 1's search ended at the section's bed, curve 3's above it.
        QCOMPARE(validades[0], QStringList({"até a cota 270", avisoLimiteBusca()}));
        QCOMPARE(validades[2], QStringList({"iniciando na cota 200",
                                            "h0 = 0.62 m, acima do fundo da seção (0.50 m)"}));
        // There is one deviation per measurement (19), and none is the "---" placeholder.
        QCOMPARE(desvios.size(), 19);
        QVERIFY(!desvios.contains("---"));
        // The weight-3 point is stored once, not as its three rows.
        QCOMPARE(j.b.escalar("select count(*) from PontoObrigatorioSalvo").toInt(), 1);

        j.abrir(
            [&](TTelaMedicao& t) {
                // The window opens with no curves, and the marked mandatory rows are gone, since
                // the previous showing closed without saving.
                QCOMPARE(t.TotalCurvas, 0);
                QCOMPARE(
                    j.b.escalar("select count(*) from medida where ponto_obrigatorio <> 0").toInt(),
                    0);
                titulo = t.windowTitle();
                // Column 0 is the name, 1 the period, 2 the curve count (3) and 4 the observation;
                // colunasCortadas must report nothing for this list.
                j.roteiro.esperaDialogo<TAjustesSalvos>([](TAjustesSalvos& d) {
                    QCOMPARE(d.windowTitle(), QString("Abrir ajuste salvo"));
                    QCOMPARE(d.lstAjustes->topLevelItemCount(), 1);
                    const QTreeWidgetItem* item = d.lstAjustes->topLevelItem(0);
                    QCOMPARE(item->text(0), QString("Cheia 2004"));
                    QCOMPARE(item->text(1), QString("de 01/01/1990 a 31/12/2004"));
                    QCOMPARE(item->text(2), QString("3"));
                    QCOMPARE(item->text(4), QString("Revisada"));
                    QCOMPARE(lumeno::teste::colunasCortadas(d.lstAjustes), QString());
                    d.lstAjustes->setCurrentItem(d.lstAjustes->topLevelItem(0));
                    d.bo_ok->click();
                });
                t.ComandosAjustes().om_AbrirAjuste->trigger();
                QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());

                QCOMPARE(t.TotalCurvas, 3);
                for (int n = 1; n <= 3; ++n) {
                    mesmaCurva(t.Trechos[static_cast<size_t>(n)],
                               curvas[static_cast<size_t>(n - 1)]);
                    QCOMPARE(j.dados.ValidadeCurva(n), validades[static_cast<size_t>(n - 1)]);
                }
                QCOMPARE(t.NumExtrapolacoes, 2);
                // mesmoConteudo is given two AjusteSalvo objects that hold only extrapolations, so
                // only those are compared.
                AjusteSalvo a, b;
                a.extrapolacoes = extrapolacoes;
                for (int q = 1; q <= 2; ++q)
                    b.extrapolacoes.push_back(t.Extrapolacoes[static_cast<size_t>(q)]);
                QVERIFY(mesmoConteudo(a, b));
                mesmoGrafico(copiar(*t.Grafico), grafico);
                QStringList agora;
                for (int i = 1; i <= j.b.dm().qu_medida1.totalRegistros(); ++i)
                    agora << t.TabelaDesvios.texto(i);
                QCOMPARE(agora, desvios);
                QStringList resumo;
                for (const EntradaItem& item : j.dados.lstItens())
                    resumo << item.legenda;
                QCOMPARE(resumo, itensResumo);
                QCOMPARE(textosDaLegenda(*t.trvLegenda), legenda);
                // The mandatory point is back as three rows of curve 3.
                QCOMPARE(
                    j.b.escalar("select count(*) from medida where ponto_obrigatorio = 3").toInt(),
                    3);
                // Opening makes the rating active and enables the Stevens command.
                QVERIFY(t.AjusteAtivo);
                QVERIFY(t.om_ExtrapStevens->isEnabled());
                QCOMPARE(t.windowTitle(), titulo + " - ajuste salvo: Cheia 2004");
                QVERIFY(!j.comandos().Modificado());
                // A manual change makes it differ from what was saved.
                t.Trechos[1].H0 = 0.45;
                t.CalcularAjusteFixo();
                t.RedesenharTudo();
                QVERIFY(j.comandos().Modificado());
            },
            false);
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    // A second window (another copy of the program) loads the same station and fits a curve
    // with a mandatory point of its own: the first window's points stay, and its rating
    // keeps them, not the other's.
    void segundaJanelaNaMesmaEstacao() {
        Janela j;
        j.abrir([&](TTelaMedicao& t) {
            j.curvaComPontoObrigatorio(t);
            // FormShow loads the same station in the second window. Its weight-2 point for curve 3
            // adds two rows to the shared table, so 3 + 2 = 5 rows are marked 3.
            OutraJanela outra(j.b.localizacoes(), j.id);
            outra.tela.FormShow();
            outra.tela.Obrigatorias().inserir(j.id, 3, {300, 50, 2},
                                              outra.tela.ContadorObrigatorios);
            QCOMPARE(j.b.escalar("select count(*) from medida where ponto_obrigatorio = 3").toInt(),
                     5);
            j.salvarComo("Com ponto");
            t.ComandosAjustes().om_SalvarAjuste->trigger();
            QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
            // The save keeps only this window's point: one row, at 90 cm, weight 3.
            QCOMPARE(j.b.escalar("select count(*) from PontoObrigatorioSalvo").toInt(), 1);
            QCOMPARE(j.b.escalar("select Cota from PontoObrigatorioSalvo").toDouble(), 90.0);
            QCOMPARE(j.b.escalar("select Peso from PontoObrigatorioSalvo").toInt(), 3);
            // The other window's point is not in this window's curve either.
            QCOMPARE(t.Trechos[3].totalLinhas(), 6);
        });
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    // The station deleted elsewhere while its window is open: the save says so and stores
    // nothing; once a station of the same code exists again, the rating may go there.
    void estacaoExcluidaEnquantoAberta() {
        Janela j;
        j.abrir([&](TTelaMedicao& t) {
            const QString excluida =
                "A estação 58110002 Ponte foi excluída do banco de dados depois que esta janela a "
                "abriu (por outra janela ou outro programa).";
            // The station is deleted behind the window's back, through b.
            j.b.executar(QStringLiteral("delete from estacao where IdEstacao = %1").arg(j.id));
            j.salvarComo("Orfao");
            // The save is refused with this message, nothing is stored and there is no current
            // rating.
            j.roteiro.esperaMensagemComTitulo(excluida + " O ajuste \"Orfao\" não foi salvo.",
                                              "Atenção");
            t.ComandosAjustes().om_SalvarAjuste->trigger();
            QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
            QCOMPARE(j.b.escalar("select count(*) from AjusteSalvo").toInt(), 0);
            QVERIFY(!j.comandos().AjusteAtual());

            // A new station with the same code makes the next save ask first. Answering no stores
            // nothing; answering yes stores the rating under the new station's id with both curves
            // and clears Modificado.
            const int nova = j.b.estacao(58110002, "Ponte nova");
            const QString pergunta = excluida +
                                     " Uma estação com o código 58110002 foi cadastrada de novo. "
                                     "Deseja salvar o ajuste \"Orfao\" nela?";
            j.salvarComo("Orfao");
            j.roteiro.esperaPergunta(pergunta, false);
            t.ComandosAjustes().om_SalvarAjuste->trigger();
            QCOMPARE(j.b.escalar("select count(*) from AjusteSalvo").toInt(), 0);
            j.salvarComo("Orfao");
            j.roteiro.esperaPergunta(pergunta, true);
            t.ComandosAjustes().om_SalvarAjuste->trigger();
            QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
            AjustesSalvos salvos(j.b.dm().conexao());
            const auto lista = salvos.listar(nova);
            QCOMPARE(lista.size(), size_t(1));
            QCOMPARE(salvos.ler(lista[0].id).curvas.size(), size_t(2));
            QVERIFY(!j.comandos().Modificado());
        });
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    // Closing with curves not saved asks: Cancelar keeps the window open, so does Sim when
    // the save dialog is cancelled; Sim with a name saves and closes; once saved, closing
    // asks nothing.
    void fecharPergunta() {
        Janela j;
        // Calls executar directly instead of abrir, because this handler closes the window itself
        // rather than through fecharSemSalvar.
        j.roteiro.esperaDialogo<TTelaMedicao>([&](TTelaMedicao& t) {
            const QString& pergunta = ComandosAjustesSalvos::perguntaFechar;
            // Cancelar leaves the window shown with both curves.
            j.roteiro.esperaPerguntaSimNaoCancelar(pergunta, Resposta::Cancelar);
            t.close();
            QVERIFY(t.isVisible());
            QCOMPARE(t.TotalCurvas, 2);
            // Sim followed by a cancelled save dialog also leaves the window shown.
            j.roteiro.esperaPerguntaSimNaoCancelar(pergunta, Resposta::Sim);
            j.roteiro.esperaDialogo<TSalvarAjuste>([](TSalvarAjuste& d) {
                // A first save proposes the earliest measurement of the curves, no end.
                QCOMPARE(d.edtNome->text(), QString());
                QCOMPARE(d.ValidoDe(), QDate(1990, 1, 1));
                QVERIFY(d.chkEmAberto->isChecked());
                QVERIFY(!d.edtValidoAte->isEnabled());
                d.bo_cancela->click();
            });
            t.close();
            QVERIFY(t.isVisible());
            // Sim followed by a name saves, and the close goes through.
            j.roteiro.esperaPerguntaSimNaoCancelar(pergunta, Resposta::Sim);
            j.salvarComo("Antes da ponte");
            t.close();
            QVERIFY(!t.isVisible());
        });
        j.tela.ReiniciarConsulta = true;
        j.tela.GerarAoMostrar = true;
        j.ctx.interacao.executar(j.tela);
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
        // One rating: the name given, an open end and two curves.
        AjustesSalvos salvos(j.b.dm().conexao());
        const auto lista = salvos.listar(j.id);
        QCOMPARE(lista.size(), size_t(1));
        QCOMPARE(lista[0].nome, QString("Antes da ponte"));
        QVERIFY(!lista[0].validoAte.isValid());
        QCOMPARE(lista[0].totalCurvas, 2);

        // Reopened and closed at once: nothing to save, nothing asked.
        j.abrir(
            [&](TTelaMedicao& t) {
                j.escolher("Antes da ponte");
                t.ComandosAjustes().om_AbrirAjuste->trigger();
                QVERIFY(t.AjusteAtivo);
                t.close();
                QVERIFY(!t.isVisible());
            },
            false);
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    // Saving under a name in use asks before replacing (Não: the dialog again); opening
    // another rating over curves not saved asks too; deleting the rating shown leaves its
    // curves unsaved.
    void substituirAbrirEExcluir() {
        Janela j;
        j.abrir([&](TTelaMedicao& t) {
            ComandosAjustesSalvos& c = j.comandos();
            // Nothing saved yet.
            j.roteiro.esperaMensagemComTitulo("Não há ajustes salvos para esta estação.",
                                              "Atenção");
            c.om_AbrirAjuste->trigger();
            j.salvarComo("A");
            c.om_SalvarAjuste->trigger();

            // Changing a colour in place is enough for Modificado.
            t.Trechos[1].Cor = 0x00FF00;  // a change
            QVERIFY(c.Modificado());
            const QString existe =
                "Já existe um ajuste salvo com o nome \"a\" para esta estação. Deseja "
                "substituí-lo?";
            // The dialog proposes the last saved name. "a" counts as the same name as "A", so the
            // replace question follows.
            j.roteiro.esperaDialogo<TSalvarAjuste>([](TSalvarAjuste& d) {
                QCOMPARE(d.edtNome->text(), QString("A"));  // the name last saved
                d.edtNome->setText("a");
                d.bo_ok->click();
            });
            // Answering no brings the dialog back with the typed name, and "B" is then saved as a
            // second rating.
            j.roteiro.esperaPergunta(existe, false);
            j.roteiro.esperaDialogo<TSalvarAjuste>([](TSalvarAjuste& d) {
                QCOMPARE(d.edtNome->text(), QString("a"));
                d.edtNome->setText("B");
                d.bo_ok->click();
            });
            c.om_SalvarAjuste->trigger();
            QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
            AjustesSalvos salvos(j.b.dm().conexao());
            QCOMPARE(salvos.listar(j.id).size(), size_t(2));

            // Saving as "a" and replacing keeps two ratings. procurar still finds it under "A",
            // the stored name becomes "a" with the new colour, and "B" keeps 0x00FF00.
            t.Trechos[1].Cor = 0x00FFFF;
            j.salvarComo("a");
            j.roteiro.esperaPergunta(existe, true);
            c.om_SalvarAjuste->trigger();
            QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
            const auto lista = salvos.listar(j.id);
            QCOMPARE(lista.size(), size_t(2));
            const AjusteSalvo a = salvos.ler(*salvos.procurar(j.id, "A"));
            QCOMPARE(a.nome, QString("a"));
            QCOMPARE(a.curvas[0].curva.Cor, 0x00FFFFu);
            QCOMPARE(salvos.ler(*salvos.procurar(j.id, "B")).curvas[0].curva.Cor, 0x00FF00u);

            // Opening "B" over a change not saved: Cancelar keeps the curves, Não opens it.
            t.Trechos[2].Cor = 0x123456;
            j.escolher("B");
            j.roteiro.esperaPerguntaSimNaoCancelar(ComandosAjustesSalvos::perguntaAbrir,
                                                   Resposta::Cancelar);
            c.om_AbrirAjuste->trigger();
            QCOMPARE(t.Trechos[2].Cor, 0x123456u);
            j.escolher("B");
            j.roteiro.esperaPerguntaSimNaoCancelar(ComandosAjustesSalvos::perguntaAbrir,
                                                   Resposta::Nao);
            c.om_AbrirAjuste->trigger();
            QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
            QCOMPARE(t.Trechos[1].Cor, 0x00FF00u);
            QCOMPARE(c.AjusteAtual()->nome, QString("B"));

            // Deleting it: asked, and the curves shown are no longer saved anywhere.
            j.escolher("B");
            j.roteiro.esperaPergunta("Confirma a exclusão do ajuste salvo \"B\"?", false);
            c.om_ExcluirAjuste->trigger();
            QCOMPARE(salvos.listar(j.id).size(), size_t(2));
            j.escolher("B");
            j.roteiro.esperaPergunta("Confirma a exclusão do ajuste salvo \"B\"?", true);
            c.om_ExcluirAjuste->trigger();
            QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
            QCOMPARE(salvos.listar(j.id).size(), size_t(1));
            QVERIFY(!c.AjusteAtual());
            QVERIFY(!t.windowTitle().contains("ajuste salvo"));
            QVERIFY(c.Modificado());
        });
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    // A saved rating overlaid on new curves: dashed lines in its colours, its name and
    // equations in the panel, kept when the chart is redrawn, gone when removed.
    void sobrepor() {
        Janela j;
        j.abrir([&](TTelaMedicao& t) {
            ComandosAjustesSalvos& c = j.comandos();
            ComandosExtrapolacao& e = t.Extrapolacao();
            // The rating saved here carries one extrapolation and a period that ends in 1999.
            QVERIFY(e.ExtrapolarStevens(2, 780, 0x008000, e.Margens()));
            j.salvarComo("Antigo", QDate(1990, 1, 1), QDate(1999, 12, 31));
            c.om_SalvarAjuste->trigger();

            // New curves: a single power law over every measurement.
            j.roteiro.esperaPergunta("Ajuste atual será descartado. Confirma reinicializar ajuste?",
                                     true);
            t.om_InicializarAjuste->trigger();
            t.CurvasPendentes = {{"cota >= 0", "todas", 1, 0, 0x000080}};
            t.GerarCurvas();
            t.ReconstruirLegenda();
            QCOMPARE(linhasTracejadas(*t.Grafico), 0);
            const int itens = t.Grafico->totalItens();

            j.escolher("Antigo");
            c.om_SobreporAjuste->trigger();
            QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
            QCOMPARE(t.TotalCurvas, 1);
            // The overlay adds three dashed items (two curves and the extrapolation) and keeps the
            // current measurement item last. The extrapolation is drawn 2 wide in its saved colour
            // 0x008000, and the Y range grows to reach 780.
            QCOMPARE(t.Grafico->totalItens(), itens + 3);  // two curves and the extrapolation
            QCOMPARE(linhasTracejadas(*t.Grafico), 3);
            const PainelGrafico::Item& ultimo = t.Grafico->item(t.Grafico->totalItens() - 1);
            QCOMPARE(ultimo.cor, QColor(255, 255, 0));  // the current measurement, last
            const PainelGrafico::Item& extrapolacao = t.Grafico->item(t.Grafico->totalItens() - 2);
            QCOMPARE(extrapolacao.largura, 2);
            QCOMPARE(extrapolacao.cor, QColor(0, 128, 0));
            QVERIFY(t.Grafico->faixa(PainelGrafico::Eixo::Y).maximo >= 780);
            QVERIFY(t.pnlParametros->isVisible());
            // Six legend texts under two top-level entries: the rating name, its period, then its
            // curves. Curve 1 was saved as 0x0000FF, which is written #FF0000.
            QCOMPARE(t.trvLegenda->topLevelItemCount(), 2);
            const QStringList legenda = textosDaLegenda(*t.trvLegenda);
            QVERIFY(legenda[2].contains("<b>Antigo</b> (tracejado)"));
            QVERIFY(legenda[3].contains("válido de 01/01/1990 a 31/12/1999"));
            QVERIFY(legenda[4].contains("color=\"#FF0000\""));  // curve 1 of the old rating
            QCOMPARE(legenda.size(), 6);
            // Overlaid once only.
            j.escolher("Antigo");
            c.om_SobreporAjuste->trigger();
            QCOMPARE(linhasTracejadas(*t.Grafico), 3);

            // A redraw keeps the overlay; removing it clears the dashed items and the second
            // legend entry.
            t.RedesenharTudo();
            QCOMPARE(linhasTracejadas(*t.Grafico), 3);
            c.om_RemoverSobreposicoes->trigger();
            QCOMPARE(linhasTracejadas(*t.Grafico), 0);
            QCOMPARE(t.trvLegenda->topLevelItemCount(), 1);
        });
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    // The network's official rating, as its import stores it: it overlays, opens with today's
    // measurements of each segment's range and period (its parameters untouched, its table
    // read linearly), tabulates, and cannot be saved over.
    void ajusteOficial() {
        Janela j;
        // A line comes before the header. Fields are separated by semicolons and decimals use
        // commas. Each row gives one segment of station 58110002: the first a power law, the
        // second a table.
        const QByteArray csv =
            "x\r\nEstacaoCodigo;NivelConsistencia;PeriodoValidadeInicio;PeriodoValidadeFim;"
            "CotaMaxima;CotaMinima;TipoCurva;NumeroCurva;TipoEquacao;CoefA;CoefH0;CoefN;CoefA0;"
            "CoefA1;CoefA2;CoefA3;TabelaPassoCota\r\n"
            "58110002;2;32874;38352;240;100;1;01/02;1;10,000000;0,50;2,000;;;;;1;\r\n"
            "58110002;2;32874;38352;600;240;2;02/02;;;;;;;;;120;30;;30;;90;;30;;90;;60;;30;;90;;"
            "60;;300;;\r\n";
        // The parsed ajustes replace the station's official ratings for level 2, and the test then
        // opens the rating under the name the import gives it.
        const CurvasHidro fonte = CurvasHidro::doCsv(csv, "curvas.csv");
        AjustesSalvos(j.b.dm().conexao())
            .substituirOficiais(j.id, {2}, fonte.estacoes()[0].ajustes);
        const QString nome = "Oficial NC2 1990-2004";
        j.abrir(
            [&](TTelaMedicao& t) {
                ComandosAjustesSalvos& c = j.comandos();
                j.escolher(nome);
                c.om_SobreporAjuste->trigger();
                QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
                // Two dashed items, one per segment; the table segment's legend gives 4 points
                // over 240 to 600 cm.
                QCOMPARE(linhasTracejadas(*t.Grafico), 2);
                const QStringList legenda = textosDaLegenda(*t.trvLegenda);
                QVERIFY(legenda.join('\n').contains("Tabela de 4 pontos, 240 a 600 cm"));

                j.escolher(nome);
                c.om_AbrirAjuste->trigger();
                QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
                QCOMPARE(t.TotalCurvas, 2);
                const CurvaTrecho& potencia = t.Trechos[1];
                // Opening selects today's measurements for each segment; the power law keeps K =
                // 10 and H0 = 0.5 exactly as imported.
                QCOMPARE(potencia.totalLinhas(), 8);  // 100 to 240 cm, measured in 1990
                QCOMPARE(bits(potencia.K), bits(10.0));
                QCOMPARE(bits(potencia.H0), bits(0.5));
                const CurvaTrecho& tabela = t.Trechos[2];
                QCOMPARE(tabela.Algoritmo, AlgoritmoCurva::Tabela);
                // Twelve rows: the measurement at 240 cm plus the eleven from 300 to 600 cm.
                QCOMPARE(tabela.totalLinhas(), 12);  // 240 cm (the shared limit) to 600 cm
                // Discharges 30, 60, 90, 300 at 240, 360, 480, 600 cm.
                QCOMPARE(VazaoCurva(tabela, 300), 45.0);
                // The first deviation is the power law's relative error at the 100 cm measurement,
                // in percent; the last row (19) also has a deviation.
                QCOMPARE(t.TabelaDesvios.texto(1),
                         TabelaDesvios::textoDesvio(
                             (VazaoCurva(potencia, 100) - potencia.Medicoes[0].vazao) /
                             potencia.Medicoes[0].vazao * 100));
                QVERIFY(t.TabelaDesvios.texto(19) != "---");

                // Confirming the replacement of an official rating ends in a refusal message, and
                // the stored rating remains official.
                j.salvarComo(nome, QDate(1990, 1, 1), QDate(2004, 12, 31));
                j.roteiro.esperaPergunta(QString("Já existe um ajuste salvo com o nome \"%1\" "
                                                 "para esta estação. Deseja substituí-lo?")
                                             .arg(nome),
                                         true);
                j.roteiro.esperaMensagem(QString("O ajuste \"%1\" é uma curva oficial da rede e "
                                                 "não pode ser alterado. Salve o ajuste com outro "
                                                 "nome.")
                                             .arg(nome),
                                         "Atenção");
                c.om_SalvarAjuste->trigger();
                QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
                QVERIFY(AjustesSalvos(j.b.dm().conexao())
                            .ler(*AjustesSalvos(j.b.dm().conexao()).procurar(j.id, nome))
                            .oficial);

                // The table covers 100 to 600 cm and is indexed by stage − 100. 420 cm lies
                // between 60 and 90, giving 75; 540 cm lies between 90 and 300, giving 195.
                j.roteiro.esperaDialogo<TTabelaCotaVazao>([&](TTabelaCotaVazao& d) {
                    const int i = d.cboAjuste->findText(nome, Qt::MatchStartsWith);
                    QVERIFY(i >= 0);
                    d.cboAjuste->setCurrentIndex(i);
                    d.cboAjusteChange(i);
                    QCOMPARE(d.edtCotaInicial->valor(), 100.0);
                    QCOMPARE(d.edtCotaFinal->valor(), 600.0);
                    QCOMPARE(d.Tabela()[300 - 100].vazao, 45.0);
                    QCOMPARE(d.Tabela()[420 - 100].vazao, 75.0);
                    QCOMPARE(d.Tabela()[540 - 100].vazao, 195.0);
                    d.reject();
                });
                c.om_TabelaCotaVazao->trigger();
                QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
            },
            false);
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    // The rating table of the current rating and of a saved one: the same rows when they
    // hold the same curves, the list and the decimetre layout, and the exports.
    void tabelaCotaVazao() {
        Janela j;
        QTemporaryDir dir;
        j.abrir([&](TTelaMedicao& t) {
            ComandosAjustesSalvos& c = j.comandos();
            ComandosExtrapolacao& e = t.Extrapolacao();
            QVERIFY(e.ExtrapolarStevens(2, 780, 0x008000, e.Margens()));
            // Curve 1 ends at its highest measurement (240) and curve 2 starts at its lowest
            // (300), which leaves a gap.
            const double topo1 = t.Trechos[1].CotaMax;
            const double base2 = t.Trechos[2].CotaMin;
            QCOMPARE(topo1, 240.0);
            QCOMPARE(base2, 300.0);
            std::vector<CotaAvaliada> atual;
            // Only the unsaved current rating is offered. The table runs from 100 to 780 cm (the
            // top of the Stevens extrapolation) at step 1, giving 780 − 100 + 1 = 681 rows indexed
            // by stage − 100.
            j.roteiro.esperaDialogo<TTabelaCotaVazao>([&](TTabelaCotaVazao& d) {
                QCOMPARE(d.cboAjuste->count(), 1);
                QCOMPARE(d.cboAjuste->itemText(0), QString("Ajuste atual (não salvo)"));
                QCOMPARE(d.edtCotaInicial->valor(), 100.0);
                QCOMPARE(d.edtCotaFinal->valor(), 780.0);
                QCOMPARE(d.edtPasso->valor(), 1.0);
                QCOMPARE(d.Tabela().size(), size_t(681));
                QCOMPARE(d.grdTabela->model()->rowCount(), 681);
                const auto& tabela = d.Tabela();
                QCOMPARE(tabela[240 - 100].situacao, SituacaoCota::Medida);
                // Across the gap 240–300 cm the table rises, every stage "interpolada".
                for (int h = 241; h < 300; ++h)
                    QCOMPARE(tabela[h - 100].situacao, SituacaoCota::Interpolada);
                // Indices 140 to 200 cover 240 to 300 cm, 61 values with no decrease.
                const std::vector<CotaAvaliada> lacuna(tabela.begin() + 140, tabela.begin() + 201);
                QVERIFY(!PrimeiroDecrescimo(lacuna));
                // Stevens starts below the curve's discharge at its top: the table says so
                // on screen and asks before an export.
                const QString aviso =
                    "A tabela não é monotônica: a vazão diminui de 237.606 "
                    "m³/s em 600 cm para 230.328 m³/s em 601 cm.";
                QVERIFY(d.lblAviso->isVisible());
                QCOMPARE(d.lblAviso->text(), aviso);
                const QString pergunta = aviso + "\n\nDeseja exportá-la assim mesmo?";
                // 700 cm lies on curve 2's extrapolation.
                QCOMPARE(tabela[700 - 100].situacao, SituacaoCota::Extrapolada);
                QCOMPARE(tabela[700 - 100].curva, 2);
                QCOMPARE(d.grdTabela->model()->index(170, 3).data().toString(),
                         textoSituacao(tabela[170]));
                QVERIFY(textoSituacao(tabela[170]).startsWith("interpolada"));
                // Curve 2's Stevens extrapolation, offered and chosen; its join in bold.
                QComboBox* stevens = d.cboExtrapolacao(2);
                QVERIFY(stevens);
                QVERIFY(!d.cboExtrapolacao(1));
                QCOMPARE(stevens->count(), 2);
                QCOMPARE(stevens->itemText(0), QString("Nenhuma (curva continuada)"));
                QVERIFY(stevens->currentText().startsWith("Stevens até 780 cm"));
                // The row where the extrapolation joins the curve is flagged juncao and shown in
                // bold in column 1.
                const auto juncao = std::find_if(tabela.begin(), tabela.end(),
                                                 [](const CotaAvaliada& c) { return c.juncao; });
                QVERIFY(juncao != tabela.end());
                QCOMPARE(juncao->metodo, MetodoExtrapolacao::Stevens);
                QVERIFY(d.grdTabela->model()
                            ->index(static_cast<int>(juncao - tabela.begin()), 1)
                            .data(Qt::FontRole)
                            .value<QFont>()
                            .bold());
                QCOMPARE(lumeno::teste::colunasCortadas(d.grdTabela), QString());
                // The decimetre layout has one row per 10 cm from 100 to 780 (69 rows) and one
                // column per centimetre (0 to 9). Row 17 is therefore 270 cm, column 0 holds
                // tabela[170], and row 14 is 240 cm.
                d.rbDecimetros->setChecked(true);
                QCOMPARE(lumeno::teste::colunasCortadas(d.grdTabela), QString());
                QCOMPARE(d.grdTabela->model()->rowCount(), 69);
                QCOMPARE(d.grdTabela->model()->columnCount(), 10);
                QCOMPARE(d.grdTabela->model()->headerData(17, Qt::Vertical).toString(),
                         QString("270"));
                QCOMPARE(d.grdTabela->model()->index(17, 0).data().toString(),
                         formatar(tabela[170].vazao, "###0.000"));
                QCOMPARE(d.grdTabela->model()->headerData(14, Qt::Vertical, Qt::ToolTipRole),
                         "0 medida; 1–9 " + textoSituacao(tabela[141]));          // 240 cm
                // Row 68, column 1 would be 781 cm, past the end, so the cell is empty.
                QCOMPARE(d.grdTabela->model()->index(68, 1).data(), QVariant());  // 781 cm

                // Not exported when the answer is no; exported as the layout shown when it
                // is yes, a name without extension taking the type chosen.
                j.roteiro.esperaPergunta(pergunta, false);
                d.bo_exportar->click();
                QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
                j.roteiro.esperaPergunta(pergunta, true);
                j.roteiro.esperaSalvarArquivo(dir.filePath("tabela"),
                                              "Pasta de trabalho Excel (*.xlsx)");
                j.roteiro.esperaMensagem(mensagemArquivoGravado(dir.filePath("tabela.xlsx")));
                d.bo_exportar->click();
                // The list layout at step 10 gives 69 rows, and the warning is recomputed for that
                // table.
                d.rbLista->setChecked(true);
                d.edtPasso->setText("10");
                d.bo_calcular->click();
                QCOMPARE(d.Tabela().size(), size_t(69));
                QCOMPARE(d.lblAviso->text(), AvisoNaoMonotonica(d.Tabela()));
                j.roteiro.esperaPergunta(d.lblAviso->text() + "\n\nDeseja exportá-la assim mesmo?",
                                         true);
                j.roteiro.esperaSalvarArquivo(dir.filePath("tabela.csv"));
                j.roteiro.esperaMensagem(mensagemArquivoGravado(dir.filePath("tabela.csv")));
                d.bo_exportar->click();
                // A step of zero is refused with its message; the table stays.
                d.edtPasso->setText("0");
                j.roteiro.esperaMensagemComTitulo("O passo da tabela deve ser maior que zero.",
                                                  "Atenção");
                d.bo_calcular->click();
                QCOMPARE(d.Tabela().size(), size_t(69));
                // A range of a kilometre: refused by the centimetre, shown in steps of
                // 100 m with as many rows in the classic layout as stages.
                d.edtCotaFinal->setText("100000000");
                d.edtPasso->setText("1");
                j.roteiro.esperaMensagemComTitulo(
                    "A tabela teria 99999901 cotas; o máximo é 100000. Aumente o passo ou "
                    "reduza a faixa de cotas.",
                    "Atenção");
                d.bo_calcular->click();
                QCOMPARE(d.Tabela().size(), size_t(69));
                d.edtPasso->setText("10000");
                d.bo_calcular->click();
                QCOMPARE(d.Tabela().size(), size_t(10000));
                d.rbDecimetros->setChecked(true);
                QCOMPARE(d.grdTabela->model()->rowCount(), 10000);
                d.rbLista->setChecked(true);
                // Back to 100..780 at step 1, kept in atual (681 rows) for the comparison with the
                // saved rating.
                d.edtCotaFinal->setText("780");
                d.edtPasso->setText("1");
                d.bo_calcular->click();
                atual = d.Tabela();
                // Without an extrapolation curve 2 continues, the table rises all the way,
                // and the final stage offered follows the curve's top.
                stevens->setCurrentIndex(0);
                Q_EMIT stevens->activated(0);
                QVERIFY(!d.lblAviso->isVisible());
                QCOMPARE(d.edtCotaFinal->valor(), std::ceil(t.Trechos[2].CotaMax));
                QVERIFY(std::none_of(d.Tabela().begin(), d.Tabela().end(),
                                     [](const CotaAvaliada& c) { return c.metodo != 0; }));
                stevens->setCurrentIndex(1);
                Q_EMIT stevens->activated(1);
                QCOMPARE(d.edtCotaFinal->valor(), 780.0);
                QVERIFY(d.lblAviso->isVisible());
                d.bo_fechar->click();
                // Closed, the dialog holds no table and no rating.
                QVERIFY(d.Tabela().empty() && d.Decimetros().empty() && !d.TemAjuste());
                QCOMPARE(d.grdTabela->model()->rowCount(), 0);
            });
            c.om_TabelaCotaVazao->trigger();
            QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());

            const LeituraSsconvert x = lerComSsconvert(dir.filePath("tabela.xlsx"));
            QVERIFY2(x.ok, qPrintable(x.erro));
            // Three title lines come first. The header row (row 4) has Situação in column 11
            // because the file was written in the decimetre layout, and the data start at row 5
            // with 100 cm.
            QCOMPARE(x.celula(0, 0), QString("Estação: 58110002 Ponte"));
            QCOMPARE(x.celula(1, 0), QString("Ajuste: Ajuste atual (não salvo)"));
            QCOMPARE(x.celula(2, 0), QString("Extrapolação: curva 2: Stevens até 780 cm"));
            QCOMPARE(x.celula(4, 11), QString("Situação"));
            QCOMPARE(x.celula(5, 0).toDouble(), 100.0);
            QFile csv(dir.filePath("tabela.csv"));
            QVERIFY(csv.open(QIODevice::ReadOnly));
            // The CSV was written in the list layout at step 10. Its header is at row 4 and its
            // data rows start at 5, with decimal commas. The 69 rows plus the empty piece after
            // the final CRLF give 5 + 69 + 1 pieces.
            const QStringList linhas = QString::fromUtf8(csv.readAll()).split("\r\n");
            QCOMPARE(linhas[4], QString("Cota (cm);Vazão (m³/s);Curva;Situação"));
            // The discharges with the table's three decimals.
            QCOMPARE(linhas[5],
                     "100;" + formatar(atual[0].vazao, "###0.000").replace('.', ',') + ";1;medida");
            QCOMPARE(linhas.size(), 5 + 69 + 1);

            // Saved, the same curves give the same table from the list of saved ratings.
            j.salvarComo("Cheia");
            c.om_SalvarAjuste->trigger();
            j.roteiro.esperaDialogo<TTabelaCotaVazao>([&](TTabelaCotaVazao& d) {
                QCOMPARE(d.cboAjuste->count(), 2);
                QCOMPARE(d.cboAjuste->itemText(0), QString("Ajuste atual: Cheia"));
                QCOMPARE(d.cboAjuste->itemText(1), QString("Cheia (a partir de 01/01/1990)"));
                d.cboAjuste->setCurrentIndex(1);
                Q_EMIT d.cboAjuste->activated(1);
                const auto& salva = d.Tabela();
                QCOMPARE(salva.size(), atual.size());
                for (size_t i = 0; i < salva.size(); ++i)
                    QVERIFY(bits(salva[i].vazao) == bits(atual[i].vazao) &&
                            salva[i].curva == atual[i].curva &&
                            salva[i].situacao == atual[i].situacao);
                d.close();
            });
            c.om_TabelaCotaVazao->trigger();
        });
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    // A saved curve whose measurements are gone since: the rating opens, that curve keeps its
    // parameters but is not drawn, and the user is told which one.
    void curvaSemMedicoesHoje() {
        Janela j;
        CurvaTrecho alta;
        j.abrir([&](TTelaMedicao& t) {
            alta = t.Trechos[2];
            j.salvarComo("Antes");
            j.comandos().om_SalvarAjuste->trigger();
        });
        // Removing every measurement at 270 cm or above leaves curve 2's selection with none.
        j.b.executar("delete from medida where cota >= 270");
        j.abrir(
            [&](TTelaMedicao& t) {
                j.escolher("Antes");
                j.roteiro.esperaMensagemComTitulo(
                    "O ajuste \"Antes\" foi aberto, mas as curvas 2 não selecionam hoje ao menos "
                    "duas medições da estação e não foram traçadas. Seus parâmetros continuam no "
                    "ajuste salvo e na sua tabela cota-vazão.",
                    "Atenção");
                // The rating still opens with two curves; curve 2 keeps its coefficients but is
                // not drawn, the current key lists one curve, and nothing counts as modified.
                j.comandos().om_AbrirAjuste->trigger();
                QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
                QCOMPARE(t.TotalCurvas, 2);
                QCOMPARE(bits(t.Trechos[2].Coeficientes[2]), bits(alta.Coeficientes[2]));
                QCOMPARE(j.comandos().ChaveAtual().curvas().size(), size_t(1));
                QVERIFY(!j.comandos().Modificado());
            },
            false);
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }

    // Nothing to save or tabulate: a message and nothing else.
    void semCurvas() {
        Janela j;
        j.abrir(
            [&](TTelaMedicao&) {
                // With no curves, each command only shows its message, and Modificado stays false.
                ComandosAjustesSalvos& c = j.comandos();
                j.roteiro.esperaMensagemComTitulo("Não há curvas ajustadas para salvar.",
                                                  "Atenção");
                c.om_SalvarAjuste->trigger();
                j.roteiro.esperaMensagemComTitulo(
                    "Não há curvas ajustadas nem ajustes salvos desta estação para montar a "
                    "tabela.",
                    "Atenção");
                c.om_TabelaCotaVazao->trigger();
                j.roteiro.esperaMensagemComTitulo("Não há ajustes salvos para esta estação.",
                                                  "Atenção");
                c.om_SobreporAjuste->trigger();
                QVERIFY(!c.Modificado());
                // The menu stands between "&Lumeno" and "&Extrapolação".
                const auto menus = j.tela.MenuMedicao->actions();
                QCOMPARE(menus[1]->text(), QString("&Ajustes salvos"));
                QCOMPARE(menus[2]->text(), QString("&Extrapolação"));
            },
            false);
        QVERIFY2(j.roteiro.concluido(), j.roteiro.relatorio());
    }
};

// The demonstration station as the walkthrough goes: two segments fitted and extrapolated,
// saved, the window closed and opened again, the rating opened, a new curve compared with it
// and the rating table exported.
class TesteDemonstracaoAjustesSalvos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void salvarReabrirSobreporETabela() {
        // Runs the whole program. Importing the COP file asks for the river, offers to add it and
        // reports 40 inserted records; importing the section file reports 21.
        AmbientePrograma a;
        a.roteiro.esperaDialogo<TDigitarEstacao>([](TDigitarEstacao& d) {
            d.cboRio->setEditText("Rio Demonstração");
            d.bo_ok->click();
        });
        a.roteiro.esperaPergunta(
            "O rio \"Rio Demonstração\" não está cadastrado. Deseja incluí-lo?", true);
        a.roteiro.esperaMensagem("Total de registros inseridos: 40")
            .esperaMensagem("Total de registros inseridos: 21");
        a.janela().ImportaDadosCOP(LUMENO_FONTE_DIR "/demo/estacao_demo.cop");
        a.janela().ImportaDadosSEC(LUMENO_FONTE_DIR "/demo/secao_demo.sec");
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
        const int id = a.escalar("select IdEstacao from estacao where codigo = 99990001").toInt();
        a.selecionarEstacao(id);
        TTelaMedicao& tela = *a.ctx().TelaMedicao;
        ComandosAjustesSalvos& c = tela.ComandosAjustes();
        const QString nome = "Demonstração 1995–2004";

        // Two power-law curves that meet at 250 cm.
        tela.CurvasPendentes = {{"cota >= 60 and cota <= 250", "baixa", 1, 30, 0x0000FF},
                                {"cota >= 250", "alta", 1, 30, 0xFF0000}};
        tela.GerarAoMostrar = true;
        tela.ReiniciarConsulta = true;
        CurvaTrecho alta;
        // Extrapolates curve 2 with Stevens up to 780 cm, then closes the window; the close asks,
        // and Sim leads to the save dialog filled with a closed 1995–2004 period.
        a.roteiro.esperaDialogo<TTelaMedicao>([&](TTelaMedicao& t) {
            QVERIFY(
                t.Extrapolacao().ExtrapolarStevens(2, 780, 0x0080FF, t.Extrapolacao().Margens()));
            alta = t.Trechos[2];
            a.roteiro.esperaPerguntaSimNaoCancelar(ComandosAjustesSalvos::perguntaFechar,
                                                   Resposta::Sim);
            a.roteiro.esperaDialogo<TSalvarAjuste>([&](TSalvarAjuste& d) {
                d.edtNome->setText(nome);
                d.edtValidoDe->setDate(QDate(1995, 1, 1));
                d.chkEmAberto->setChecked(false);
                d.edtValidoAte->setDate(QDate(2004, 12, 31));
                d.bo_ok->click();
            });
            t.close();
        });
        a.ctx().interacao.executar(tela);
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());

        QTemporaryDir dir;
        // Opening the first listed rating brings back both curves, the extrapolation and curve 2's
        // exact K and H0.
        a.roteiro.esperaDialogo<TTelaMedicao>([&](TTelaMedicao& t) {
            QCOMPARE(t.TotalCurvas, 0);
            a.roteiro.esperaDialogo<TAjustesSalvos>([](TAjustesSalvos& d) {
                d.lstAjustes->setCurrentItem(d.lstAjustes->topLevelItem(0));
                d.bo_ok->click();
            });
            c.om_AbrirAjuste->trigger();
            QCOMPARE(t.TotalCurvas, 2);
            QCOMPARE(t.NumExtrapolacoes, 1);
            QCOMPARE(bits(t.Trechos[2].K), bits(alta.K));
            QCOMPARE(bits(t.Trechos[2].H0), bits(alta.H0));
            QVERIFY(t.om_RelacaoVazoes->isEnabled());

            // A single curve over every measurement compared with the saved pair.
            a.roteiro.esperaPergunta("Ajuste atual será descartado. Confirma reinicializar ajuste?",
                                     true);
            // A single new curve over every measurement, with the saved pair overlaid as three
            // dashed items.
            t.om_InicializarAjuste->trigger();
            t.CurvasPendentes = {{"cota >= 60", "todas", 1, 30, 0x008000}};
            t.GerarCurvas();
            a.roteiro.esperaDialogo<TAjustesSalvos>([](TAjustesSalvos& d) {
                d.lstAjustes->setCurrentItem(d.lstAjustes->topLevelItem(0));
                d.bo_ok->click();
            });
            c.om_SobreporAjuste->trigger();
            QCOMPARE(linhasTracejadas(*t.Grafico), 3);

            // The table of the saved rating, 60 to 780 cm, exported as .xls.
            a.roteiro.esperaDialogo<TTabelaCotaVazao>([&](TTabelaCotaVazao& d) {
                QCOMPARE(d.cboAjuste->count(), 2);
                d.cboAjuste->setCurrentIndex(1);
                Q_EMIT d.cboAjuste->activated(1);
                QCOMPARE(d.edtCotaFinal->valor(), 780.0);
                a.roteiro.esperaSalvarArquivo(dir.filePath("demo.xls"));
                a.roteiro.esperaMensagem(mensagemArquivoGravado(dir.filePath("demo.xls")));
                d.bo_exportar->click();
                d.bo_fechar->click();
            });
            c.om_TabelaCotaVazao->trigger();
            fecharSemSalvar(t, a.roteiro);
        });
        // Shows the window for the station, which runs the handler queued above.
        tela.Abrir(id);
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());

        const LeituraXlrd x = lerComXlrd(dir.filePath("demo.xls"));
        QVERIFY2(x.ok, qPrintable(x.erro));
        QCOMPARE(x.celulas.value({1, 0}).toString(),
                 QString("Ajuste: ") + nome + " (de 01/01/1995 a 31/12/2004)");
        QCOMPARE(x.celulas.value({2, 0}).toString(),
                 QString("Extrapolação: curva 2: Stevens até 780 cm"));
        // Data start at row 5 with the lowest measured stage, 84 cm, one row per centimetre. For
        // example, 150 cm sits at row 5 + 66 = 71 and 700 cm at row 621; column 2 holds the curve
        // and column 3 the situation.
        const double primeira = x.celulas.value({5, 0}).toDouble();
        QCOMPARE(primeira, 84.0);  // the lowest measurement of the demonstration station
        // 150 cm on the low segment, 400 cm on the high one, 700 cm along Stevens.
        for (const auto& [cota, curva] : {std::pair{150.0, 1.0}, {400.0, 2.0}, {700.0, 2.0}}) {
            const int r = 5 + static_cast<int>(cota - primeira);
            QCOMPARE(x.celulas.value({r, 0}).toDouble(), cota);
            QCOMPARE(x.celulas.value({r, 2}).toDouble(), curva);
        }
        QCOMPARE(x.celulas.value({5 + static_cast<int>(400 - primeira), 3}).toString(),
                 QString("medida"));
        const int r700 = 5 + static_cast<int>(700 - primeira);
        QCOMPARE(x.celulas.value({r700, 3}).toString(), QString("extrapolada (Stevens)"));
        QCOMPARE(x.celulas.value({5 + static_cast<int>(780 - primeira), 0}).toDouble(), 780.0);
    }
};

LUMENO_TESTE(TesteAjustesSalvosTela)
LUMENO_TESTE(TesteDemonstracaoAjustesSalvos)
#include "tst_AjustesSalvos.moc"
