/*
 * Drives the program's windows end to end through the AmbientePrograma roteiro. Each expected
 * dialog, file choice, question or message is queued before the menu action or button that raises
 * it. Afterwards roteiro.concluido() and the database are checked. The first class imports stages
 * and official curves from the downloads, from the Access file and from a logger's text file. The
 * second opens the stage record and the discharge series over the imported station, exports files,
 * and checks that the hydrograph panel keeps its charts on one time span.
 */
#include "app/ui/TInicial.h"
#include "app/ui/TSelecionarEstacao.h"
#include "components/PainelGrafico.h"
#include "curves/AjustesSalvos.h"
#include "import/ui/TMostrarEstacoesHidro.h"
#include "import/ui/TNiveisConsistencia.h"
#include "series/RegistroCotas.h"
#include "series/ui/PainelHidrograma.h"
#include "series/ui/TCotasEstacao.h"
#include "series/ui/TSerieVazoes.h"
#include "support/ExecutorTestes.h"
#include "support/ui/AmbientePrograma.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace lumeno;
using namespace lumeno::teste;

namespace {

const QString pastaHidro = QStringLiteral(LUMENO_SHARED_DIR "/fixtures/hidro");
const QString mdb = pastaHidro + QStringLiteral("/hidro_paraiba_series.mdb");
const QString zipCotas = pastaHidro + QStringLiteral("/hidroweb_csv/cotas_C_58110002.zip");
const QString zipCurvas = pastaHidro + QStringLiteral("/hidroweb_csv/curvadescarga_C_58110002.zip");

// Only the .mdb is checked; the two zip downloads are taken to be in the same folder.
#define EXIGIR_FIXTURE()                                                                 \
    if (!QFile::exists(mdb))                                                             \
    QSKIP(                                                                               \
        "Sem os arquivos de ../shared/fixtures/hidro (hidro_paraiba_series.mdb): teste " \
        "ignorado.")

// A window's picture, when LUMENO_FIGURAS names a folder for them (to look at by eye).
void figura(QWidget& w, const char* nome) {
    const QString pasta = qEnvironmentVariable("LUMENO_FIGURAS");
    // Pending events run before grab so that layout and painting are current in the picture.
    // Without LUMENO_FIGURAS nothing is saved and the test runs the same.
    QCoreApplication::processEvents();
    if (!pasta.isEmpty())
        w.grab().save(pasta + QLatin1Char('/') + QLatin1String(nome) + QStringLiteral(".png"));
}

// Adds a temporary folder for files the tests write, and helpers that queue the dialogs shared by
// the cases below.
struct Ambiente : AmbientePrograma {
    QTemporaryDir dir;

    // The levels dialog, every level it offers kept (or only `nivel`).
    void esperaNiveis(int quantos, int nivel = 0) {
        // This only queues the handler, which runs when the next TNiveisConsistencia opens. Every
        // checkbox must start checked. With nivel set, any box whose text lacks "(nível N)" is
        // cleared, so only that level is imported.
        roteiro.esperaDialogo<TNiveisConsistencia>([=](TNiveisConsistencia& d) {
            QCOMPARE(int(d.chkNiveis.size()), quantos);
            for (QCheckBox* c : d.chkNiveis) {
                QVERIFY(c->isChecked());
                if (nivel != 0 && !c->text().contains(QStringLiteral("(nível %1)").arg(nivel)))
                    c->setChecked(false);
            }
            d.bo_ok->click();
        });
    }

    // The station's stages and curves from the downloads, through the menu.
    int importar() {
        // The station must exist beforehand: the downloads of a single station are imported
        // without a station choice.
        const int id = estacao(58110002, QString::fromUtf8("JACAREÍ"));
        roteiro.esperaAbrirArquivo(zipCotas);
        esperaNiveis(2);
        // 12880 days over both levels: 5479 at level 2 and 7401 at level 1, the counts the stage
        // window shows later.
        roteiro.esperaMensagem(
            "Estação 58110002: 12880 dias de cotas gravados, 14475 leituras (nível 1, 2).",
            "Cotas");
        // The file, levels and message expectations are queued in the order the import shows them,
        // then the action starts it.
        janela().CotasHidroWeb1->trigger();
        roteiro.esperaAbrirArquivo(zipCurvas);
        esperaNiveis(2);
        // 17 ratings: the 5 of level 1 and the 12 of level 2 counted in the series window.
        roteiro.esperaMensagem("Estação 58110002: 17 ajustes oficiais gravados (nível 1, 2).",
                               "Curvas oficiais");
        janela().CurvasHidroWeb1->trigger();
        return id;
    }

    void escolherEstacao() {
        // Every case that calls this has created a single station, so the first item is that
        // station.
        roteiro.esperaDialogo<TSelecionarEstacao>([](TSelecionarEstacao& d) {
            d.lstEstacao->setCurrentItem(d.lstEstacao->topLevelItem(0));
            d.bo_ok->click();
        });
    }
};

}  // namespace

class TesteImportacaoCotasTela : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // From the menu: the downloads of one station need no choice of station; a second
    // import asks before it replaces, "Não" keeps what there was; the Access file shows its
    // stations.
    void peloMenu() {
        EXIGIR_FIXTURE();
        Ambiente a;
        const int id = a.importar();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
        QCOMPARE(RegistroCotas(a.dm().conexao()).contarDias(id), 12880);

        a.roteiro.esperaAbrirArquivo(zipCotas);
        // With only level 2 kept, the question counts its 5479 days on both sides.
        a.esperaNiveis(2, 2);
        // Answering false (Não) must keep the stored stages, as the message that follows states.
        a.roteiro.esperaPergunta(
            "A estação 58110002 já tem 5479 dias de cotas, que serão "
            "substituídos pelos 5479 do arquivo. Continuar?",
            false);
        a.roteiro.esperaMensagem("Estação 58110002: as cotas que já tinha foram mantidas.");
        a.janela().CotasHidroWeb1->trigger();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());

        a.roteiro.esperaAbrirArquivo(mdb);
        // The Access file lists two stations; the second, JACAREÍ, is the one checked.
        a.roteiro.esperaDialogo<TMostrarEstacoesHidro>([](TMostrarEstacoesHidro& d) {
            QCOMPARE(d.lstEstacoes->topLevelItemCount(), 2);
            QCOMPARE(d.lstEstacoes->topLevelItem(1)->text(TMostrarEstacoesHidro::Nome),
                     QString::fromUtf8("JACAREÍ"));
            d.lstEstacoes->topLevelItem(1)->setCheckState(TMostrarEstacoesHidro::Codigo,
                                                          Qt::Checked);
            d.bo_ok->click();
        });
        // Only level 1's 5 official ratings are replaced, by the 5 in the file.
        a.esperaNiveis(2, 1);
        a.roteiro.esperaPergunta(
            "A estação 58110002 já tem 5 ajustes oficiais, que serão "
            "substituídos pelos 5 do arquivo. Continuar?",
            true);
        a.roteiro.esperaMensagem("Estação 58110002: 5 ajustes oficiais gravados (nível 1).");
        a.janela().CurvasHidro1->trigger();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
        // The replacement keeps the total at 17 ratings for the station.
        QCOMPARE(AjustesSalvos(a.dm().conexao()).listar(id).size(), size_t(17));
    }

    // A logger's file: the station from the picker, the level from the dialog; a damaged
    // file is refused with its reason and changes nothing.
    void textoDeLinigrafo() {
        Ambiente a;
        const int id = a.estacao(1234, "Linígrafo");
        const QString arquivo = a.dir.filePath("logger.txt");
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Header, two readings with a comma as decimal mark, and one row with an empty stage,
        // reported as a logger gap. The result is 1 day with 2 readings.
        f.write(
            "Data;Hora;Nivel\r\n01/01/2020;00:00;120,5\r\n01/01/2020;00:15;121\r\n"
            "01/01/2020;00:30;\r\n");
        f.close();
        a.roteiro.esperaAbrirArquivo(arquivo);
        a.escolherEstacao();
        // A text file carries no consistency levels, so no level checkboxes are offered and the
        // raw option is preset; the readings are stored as level 1.
        a.roteiro.esperaDialogo<TNiveisConsistencia>([](TNiveisConsistencia& d) {
            QVERIFY(d.chkNiveis.empty());
            QVERIFY(d.rbBruto->isChecked());
            d.bo_ok->click();
        });
        a.roteiro.esperaMensagem(
            "Estação 1234: 1 dia de cotas gravado, 2 leituras (nível 1).\n1 linha sem cota (uma "
            "falha do registro) não trouxe leitura.",
            "Cotas");
        a.janela().CotasTexto1->trigger();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
        QCOMPARE(RegistroCotas(a.dm().conexao()).ler(id, 1).leituras.size(), size_t(2));

        QVERIFY(f.open(QIODevice::Append));
        f.write("01/01/2020;24:30;5\r\n");
        f.close();
        a.roteiro.esperaAbrirArquivo(arquivo);
        // Only the file and the error are queued: the station picker is never answered for this
        // file.
        a.roteiro.esperaMensagem(QString("O arquivo \"%1\" tem um erro na linha 5: \"24:30\" não "
                                         "é uma hora (hh:mm ou hh:mm:ss).")
                                     .arg(QDir::toNativeSeparators(arquivo)));
        a.janela().CotasTexto1->trigger();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
        // Still 2 readings: the refused file changed nothing.
        QCOMPARE(RegistroCotas(a.dm().conexao()).ler(id, 1).leituras.size(), size_t(2));
    }
};

class TesteSerieTela : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The stage record: the consolidated level first, every day listed, its hydrograph.
    void cotasDaEstacao() {
        EXIGIR_FIXTURE();
        Ambiente a;
        a.importar();
        a.escolherEstacao();
        a.roteiro.esperaDialogo<TCotasEstacao>([](TCotasEstacao& t) {
            t.resize(1280, 760);
            QCOMPARE(t.cboNivel->count(), 2);
            // The window opens on level 2, the consolidated one, with its 5479 days.
            QCOMPARE(t.cboNivel->currentData().toInt(), 2);
            QCOMPARE(t.grdDias->model()->rowCount(), 5479);
            t.cboNivel->setCurrentIndex(0);
            // Called directly after the index change so the grid is rebuilt for level 1.
            t.cboNivelChange();
            QCOMPARE(t.grdDias->model()->rowCount(), 7401);
            // 17/03/2013: read at 07:00 and 17:00; the day's stage is their mean.
            const int linha =
                7401 - int(std::count_if(t.Dias().begin(), t.Dias().end(), [](const CotaDia& d) {
                    return d.dia >= QDate(2013, 3, 17).toJulianDay();
                }));
            const QAbstractItemModel* m = t.grdDias->model();
            QCOMPARE(m->data(m->index(linha, 0)).toString(), QString("17/03/2013"));
            // Column 1 lists the readings, column 2 their unrounded mean (219 + 200) / 2 = 209.5,
            // column 3 the stored daily mean 210.
            QCOMPARE(m->data(m->index(linha, 1)).toString(), QString("07:00 219; 17:00 200"));
            QCOMPARE(m->data(m->index(linha, 2)).toString(), QString("209.5"));
            QCOMPARE(m->data(m->index(linha, 3)).toString(), QString("210"));
            QVERIFY(t.Hidrograma->grafico(0)->totalItens() > 0);
            // Showing a day frames its whole month on the hydrograph: from 01/03 to 01/04,
            // compared as Julian days.
            t.MostrarDia(linha);
            const auto [de, ate] = t.Hidrograma->periodo();
            QCOMPARE(diaDeSegundos(de), qint32(QDate(2013, 3, 1).toJulianDay()));
            QCOMPARE(diaDeSegundos(ate), qint32(QDate(2013, 4, 1).toJulianDay()));
            figura(t, "cotas_estacao");
            t.reject();
        });
        a.janela().mniCotasEstacao->trigger();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
    }

    // The series opens computed with the consolidated level's official ratings; a rating
    // fitted here compares; the exports write what the core lays out.
    void serieDeVazoes() {
        EXIGIR_FIXTURE();
        Ambiente a;
        const int id = a.importar();
        // This saves a rating of the program's own for the station. It must appear with the
        // official ones at each level: 12 + 1 at level 2 and 5 + 1 at level 1.
        AjusteSalvo proprio;
        proprio.estacao = id;
        proprio.nome = QStringLiteral("Ajuste Lumeno 2000-2014");
        CurvaSalva c;
        c.numero = 1;
        c.totalMedicoes = 40;
        c.curva.Algoritmo = AlgoritmoCurva::Potencial;
        c.curva.K = 12;
        c.curva.H0 = -1.5;
        c.curva.M = 2.4;
        c.curva.CotaMin = 20;
        c.curva.CotaMax = 250;
        c.curva.Cor = 0xFF;
        proprio.curvas = {c};
        AjustesSalvos(a.dm().conexao()).salvar(proprio, false);
        const QString longo = a.dir.filePath("serie.csv");
        const QString mensal = a.dir.filePath("mensal.xlsx");

        a.escolherEstacao();
        a.roteiro.esperaDialogo<TSerieVazoes>([&](TSerieVazoes& t) {
            t.resize(1366, 740);
            QCOMPARE(t.cboNivel->currentData().toInt(), 2);
            // The series starts in the mode where each official rating applies within its own
            // period.
            QVERIFY(t.rbPeriodos->isChecked());
            QCOMPARE(t.lstAjustes->count(), 13);  // the 12 of level 2 and the one made here
            QVERIFY(t.Serie().has_value());
            QCOMPARE(t.Serie()->dias.size(), size_t(5479));
            QVERIFY(t.lblResumo->text().startsWith(
                "5479 dias, de 01/01/2000 a 31/12/2014: 5479 com vazão"));
            QVERIFY(t.lblResumo->text().contains("Dias marcados: 222 estimado."));
            QVERIFY(t.Hidrograma->grafico(0)->totalItens() > 0);
            QVERIFY(t.Hidrograma->grafico(1)->totalItens() > 0);
            QVERIFY(t.lblPermanencia->text().startsWith("Q5 = "));
            // 15 years, 2000 to 2014, give 15 yearly rows and 15 × 12 = 180 monthly rows.
            QCOMPARE(t.grdMensal->rowCount(), 180);
            QCOMPARE(t.grdAnual->rowCount(), 15);
            figura(t, "serie_hidrograma");

            // Beside it, the rating fitted here for the whole period.
            t.cboComparar->setCurrentIndex(
                t.cboComparar->findText("Ajuste Lumeno", Qt::MatchStartsWith));
            t.bo_calcular->click();
            QVERIFY(t.Comparacao().has_value());
            QVERIFY(t.lblResumo->text().contains("Comparação com \"Ajuste Lumeno 2000-2014\""));
            QCOMPARE(t.grdDias->model()->columnCount(), 7);
            figura(t, "serie_comparacao");
            t.tabs->setCurrentIndex(1);
            figura(t, "serie_permanencia");
            t.tabs->setCurrentIndex(2);
            figura(t, "serie_mensal");

            // The rating alone, on level 1 (whose stages go back to 2000): days beyond its
            // measurements are flagged.
            t.cboNivel->setCurrentIndex(0);
            t.cboNivelChange();
            QCOMPARE(t.lstAjustes->count(), 6);
            // One rating for the whole period, on level 1: 8460 days, 1059 of them without a
            // stage.
            t.rbUm->setChecked(true);
            t.cboAjuste->setCurrentIndex(
                t.cboAjuste->findText("Ajuste Lumeno", Qt::MatchStartsWith));
            t.cboComparar->setCurrentIndex(0);
            t.bo_calcular->click();
            QCOMPARE(t.Serie()->dias.size(), size_t(8460));
            QVERIFY(t.lblResumo->text().contains("1059 sem cota"));
            QVERIFY(t.lblResumo->text().contains("extrapolada"));

            // Each export click takes the next queued save dialog. The filter chosen there decides
            // the layout: the daily CSV first, then the monthly workbook.
            a.roteiro.esperaSalvarArquivo(longo, "Série diária - texto separado (*.csv)");
            a.roteiro.esperaMensagem("Arquivo gravado com sucesso!");
            t.bo_exportar->click();
            a.roteiro.esperaSalvarArquivo(
                mensal, "Vazões mensais, modelo da rede - pasta de trabalho Excel (*.xlsx)");
            a.roteiro.esperaMensagem("Arquivo gravado com sucesso!");
            t.bo_exportar->click();

            // A period that ends before it starts is refused.
            t.edtAte->setDate(QDate(1999, 1, 1));
            a.roteiro.esperaMensagem(
                "O fim do período da série deve ser igual ou posterior ao início.", "Atenção");
            t.bo_calcular->click();
            t.reject();
        });
        a.janela().mniSerieVazoes->trigger();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
        QFile f(longo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Lines end with \r\n, so splitting on \n leaves \r on each line and an empty piece after
        // the last: 1 header + 8460 days + 1 = 8462.
        const QList<QByteArray> linhas = f.readAll().split('\n');
        QCOMPARE(linhas.size(), 8462);
        QCOMPARE(linhas[0], QByteArray("data;cota;vazao;ajuste;marca\r"));
        QVERIFY(QFile::exists(mensal));
    }

    // Zoom and pan keep the charts on one time span; a redraw draws a few points a
    // column of pixels whatever the length of the series.
    void hidrogramaCompartilhado() {
        PainelHidrograma h({"Vazão (m³/s)", "Cota (cm)"});
        h.resize(900, 500);
        h.show();
        LinhaTempo longa;
        // 1,050,000 points at 15-minute steps (96 a day) and about 10,938 days, with a spike every
        // 97th point so that decimation has peaks to keep.
        for (int i = 0; i < 1050000; ++i) {
            longa.x.push_back(segundosEpoca(2440588 + i / 96, (i % 96) * 900.0));
            longa.y.push_back(100 + 50 * std::sin(i / 5000.0) + (i % 97 == 0 ? 30 : 0));
        }
        h.definir(0, {{longa, Qt::blue}});
        h.definir(1, {{longa, Qt::darkGreen}});
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        h.mostrarTudo();
        // Fewer than 2 charts × 4 points × 900 pixel columns, though each chart holds over a
        // million points.
        QVERIFY(h.pontosDesenhados() < 2 * 4 * 900);
        const auto tudo = h.periodo();
        h.ZoomIn();
        QCOMPARE(h.grafico(1)->modoMouse(), PainelGrafico::ModoMouse::Zoom);
        // The range is set on chart 0 only; chart 1 must follow it.
        h.grafico(0)->definirFaixa(PainelGrafico::Eixo::X, tudo.first + 86400 * 100,
                                   tudo.first + 86400 * 130);
        QCOMPARE(h.grafico(1)->faixa(PainelGrafico::Eixo::X).minimo, tudo.first + 86400 * 100);
        h.VoltarZoom();
        // Going back restores the full span, and with no earlier zoom left the back button is
        // disabled.
        QCOMPARE(h.periodo(), tudo);
        QVERIFY(!h.bo_VoltarZoom->isEnabled());
        // Pan mode set on the panel reaches chart 0 as well.
        h.AlternarPan(true);
        QCOMPARE(h.grafico(0)->modoMouse(), PainelGrafico::ModoMouse::Pan);
    }
};

LUMENO_TESTE(TesteImportacaoCotasTela)
LUMENO_TESTE(TesteSerieTela)
#include "tst_SerieTela.moc"
