// The network's own station, 58110002: its stages and official curves imported from either
// source give the daily discharges recomputed here from the downloads by hand (a separate
// script over the CSVs: the unrounded mean of the day's readings, the curve valid on the
// day, the lower segment at a shared limit).
#include "app/ErroLumeno.h"
#include "import/ImportacaoCotas.h"
#include "import/LeitorMdbProcesso.h"
#include "series/ExportacaoSerie.h"
#include "series/SerieVazoes.h"
#include "support/BancoTeste.h"
#include "support/Bits.h"
#include "support/ExecutorTestes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace lumeno;
using lumeno::teste::BancoTeste;

namespace {

const QString pastaHidro = QStringLiteral(LUMENO_SHARED_DIR "/fixtures/hidro");
const QString mdbSeries = pastaHidro + QStringLiteral("/hidro_paraiba_series.mdb");

#define EXIGIR_FIXTURE()                                                                 \
    if (!QFile::exists(mdbSeries))                                                       \
    QSKIP(                                                                               \
        "Sem os arquivos de ../shared/fixtures/hidro (hidro_paraiba_series.mdb): teste " \
        "ignorado.")

// Imports the station's stages and official curves from the downloads or the Access file.
int importar(BancoTeste& b, bool access) {
    const int id = b.estacao(58110002);
    const QString leitor = LeitorMdbProcesso::executavelPadrao();
    const QString cotas =
        access ? mdbSeries : pastaHidro + QStringLiteral("/hidroweb_csv/cotas_C_58110002.zip");
    const QString curvas =
        access ? mdbSeries
               : pastaHidro + QStringLiteral("/hidroweb_csv/curvadescarga_C_58110002.zip");
    DecisoesImportacao d;
    d.escolherEstacoes = [](const std::vector<EstacaoHidro>& todas) {
        std::vector<EstacaoHidro> r;
        for (const EstacaoHidro& e : todas)
            if (e.codigo == 58110002)
                r.push_back(e);
        return std::optional(r);
    };
    importarCotasHidro(b.dm().conexao(), lerCotasHidro(cotas, leitor), d);
    importarCurvasHidro(b.dm().conexao(), lerCurvasHidro(curvas, leitor), d);
    return id;
}

SerieVazoes oficial(BancoTeste& b, int id, int nivel, QDate de = {}, QDate ate = {}) {
    return SerieDaEstacao(
        b.dm().conexao(), id, nivel,
        {ModoAjustes::CadaUmNoSeuPeriodo, AjustesOficiais(b.dm().conexao(), id, nivel)}, de, ate);
}

const DiaSerie& dia(const SerieVazoes& s, QDate d) {
    return s.dias[size_t(s.de.daysTo(d))];
}

bool perto(double a, double b) {
    return std::fabs(a - b) <= 1e-13 * std::fabs(b);
}

}  // namespace

class TesteSerieRede : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Level 1: readings twice a day from 2000, official curves from 17/03/2013.
    void nivel1() {
        EXIGIR_FIXTURE();
        BancoTeste b;
        const int id = importar(b, false);
        const SerieVazoes s = oficial(b, id, 1);
        QCOMPARE(s.de, QDate(2000, 1, 1));
        QCOMPARE(s.ate, QDate(2023, 2, 28));
        const ContagemMarcas m = ResumoTotal(s).marcas;
        QCOMPARE(m.dias, 8460);
        QCOMPARE(m.comVazao, 2583);
        QCOMPARE(m.semCota, 1059);
        QCOMPARE(m.semCurva, 4818);
        QCOMPARE(m.foraDaFaixa, 19);
        QCOMPARE(m.extrapolada, 0);
        QCOMPARE(m.estimado, 1);
        QCOMPARE(m.duvidoso, 2);

        // Read at 219 and 200 cm: 209.5 cm, not the stored mean 210.
        const DiaSerie& a = dia(s, QDate(2013, 3, 17));
        QCOMPARE(a.cota, 209.5);
        QVERIFY(perto(a.vazao, 78.87023508591285));
        QCOMPARE(s.nomeAjuste(a), QStringLiteral("Oficial NC1 2013-2015"));
        QCOMPARE(a.segmento, 1);
        // 212 cm is the limit of 01/02 and 02/02: the lower one (02/02 gives 81.01456…).
        const DiaSerie& limite = dia(s, QDate(2013, 11, 12));
        QCOMPARE(limite.cota, 212.0);
        QCOMPARE(limite.segmento, 1);
        QVERIFY(perto(limite.vazao, 81.01454880926248));
        // Below the 40 cm of the last curve: its only segment, flagged.
        const DiaSerie& abaixo = dia(s, QDate(2022, 3, 11));
        QCOMPARE(abaixo.marcas, MarcaDia::ForaDaFaixa);
        QVERIFY(perto(abaixo.vazao, 26.63090667650548));
        QCOMPARE(dia(s, QDate(2018, 9, 30)).marcas, MarcaDia::Estimado);
        QCOMPARE(dia(s, QDate(2005, 3, 20)).marcas, MarcaDia::SemCurva | MarcaDia::Duvidoso);
    }

    // Level 2: daily means 2000–2014, every day within a curve; the same from the Access
    // file to the bit.
    void nivel2DeAmbasAsFontes() {
        EXIGIR_FIXTURE();
        BancoTeste csv, access;
        const SerieVazoes s = oficial(csv, importar(csv, false), 2);
        const SerieVazoes t = oficial(access, importar(access, true), 2);
        const ContagemMarcas m = ResumoTotal(s).marcas;
        QCOMPARE(m.dias, 5479);
        QCOMPARE(m.comVazao, 5479);
        QCOMPARE(m.estimado, 222);
        QCOMPARE(m.foraDaFaixa, 0);
        QVERIFY(perto(dia(s, QDate(2013, 3, 17)).vazao, 79.76505856));
        QVERIFY(perto(dia(s, QDate(2001, 9, 24)).vazao, 107.44091666737732));
        QVERIFY(perto(dia(s, QDate(2005, 3, 10)).vazao, 38.399494956799984));
        QCOMPARE(s.nomeAjuste(dia(s, QDate(2005, 3, 10))), QStringLiteral("Oficial NC2 2004-2005"));
        QCOMPARE(t.dias.size(), s.dias.size());
        for (size_t i = 0; i < s.dias.size(); ++i)
            QVERIFY(teste::bits(s.dias[i].vazao) == teste::bits(t.dias[i].vazao) &&
                    s.dias[i].marcas == t.dias[i].marcas);
    }

    // The exports of a month: the long layout day by day, the network's month layout.
    void exportacoes() {
        EXIGIR_FIXTURE();
        BancoTeste b;
        const int id = importar(b, false);
        const SerieVazoes s = oficial(b, id, 2, QDate(2013, 3, 1), QDate(2013, 3, 31));
        const QStringList longo = TextoCsvSerie(GradeSerieLonga(s)).split("\r\n");
        QCOMPARE(longo.size(), 33);  // header, 31 days, the end
        QCOMPARE(longo[0], QStringLiteral("data;cota;vazao;ajuste;marca"));
        QCOMPARE(longo[17], QStringLiteral("17/03/2013;210.00;79.765;Oficial NC2 2013-2014;"));
        QCOMPARE(longo[1], QStringLiteral("01/03/2013;165.00;139.610;Oficial NC2 2012-2013;"));

        const QStringList mensal = TextoCsvSerie(GradeSerieMensal(s, 58110002)).split("\r\n");
        QCOMPARE(mensal.size(), 3);
        const QStringList cabecalho = mensal[0].split(';');
        QCOMPARE(cabecalho.size(), 16 + 62);
        QCOMPARE(cabecalho[16], QStringLiteral("Vazao01"));
        QCOMPARE(cabecalho[77], QStringLiteral("Vazao31Status"));
        QVERIFY(
            mensal[1].startsWith("58110002;2;01/03/2013;;1;;192.181;49.315;106.678;10;21;1;1;"
                                 "1;;;139.610;143.879;"));
        QVERIFY(mensal[1].endsWith(";1;1"));

        // A month that lacks a day has no maximum, minimum nor mean (the network's way).
        // (October 2021 at level 1 was read from the 18th on.)
        const SerieVazoes nivel1 = oficial(b, id, 1, QDate(2021, 10, 1), QDate(2021, 10, 31));
        const QStringList linha =
            TextoCsvSerie(GradeSerieMensal(nivel1, 58110002)).split("\r\n")[1].split(';');
        QVERIFY(linha[6].isEmpty() && linha[8].isEmpty() && linha[13].isEmpty());
        QVERIFY(linha[16].isEmpty() && linha[16 + 31].isEmpty());
        QCOMPARE(linha[16 + 17], QStringLiteral("96.481"));

        QTemporaryDir dir;
        ExportarSerie(s, 58110002, LayoutSerie::Longo, dir.filePath("s.csv"));
        QFile f(dir.filePath("s.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("data;cota;vazao;ajuste;marca\r\n01/03/2013;"));
        QVERIFY_THROWS_EXCEPTION(
            ErroLumeno, ExportarSerie(s, 58110002, LayoutSerie::Longo, dir.filePath("s.txt")));
    }

    // The stages and curves of one level only: an official curve of another level is
    // refused, a rating fitted here serves any level.
    void niveisNaoSeMisturam() {
        EXIGIR_FIXTURE();
        BancoTeste b;
        const int id = importar(b, false);
        const auto nc1 = AjustesOficiais(b.dm().conexao(), id, 1);
        QCOMPARE(nc1.size(), size_t(5));
        QVERIFY_THROWS_EXCEPTION(
            ErroLumeno,
            SerieDaEstacao(b.dm().conexao(), id, 2, {ModoAjustes::CadaUmNoSeuPeriodo, nc1}));
        QVERIFY_THROWS_EXCEPTION(ErroLumeno, SerieDaEstacao(b.dm().conexao(), id, 2,
                                                            {ModoAjustes::CadaUmNoSeuPeriodo, {}}));
    }
};

LUMENO_TESTE(TesteSerieRede)
#include "tst_SerieRede.moc"
