// The discharge series: 100 years of daily stages read twice a day (36,500 days, 73,000
// readings) and 30 years of 15-minute stages (1.05 M readings), each with twelve ratings of
// two segments valid one after the other: the series from the database (the stages read,
// the ratings read, every day computed) and by the engine alone; the peak memory of a
// process that computes the long one; a redraw of their hydrographs; and the import of a
// station's Cotas table of 96 years from an Access file against mdb-export of the table.
#include "import/ImportacaoCotas.h"
#include "import/LeitorMdbProcesso.h"
#include "series/SerieVazoes.h"
#include "series/ui/PainelHidrograma.h"

#include "EstacaoBench.h"
#include "MdbAmpliado.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace lumeno;

namespace {

// Twelve ratings of the whole span, one after the other, each of two power-law segments
// sharing their limit.
std::vector<AjusteSalvo> ajustes(const QDate& de, const QDate& ate) {
    std::vector<AjusteSalvo> r;
    const qint64 dias = de.daysTo(ate) + 1;
    for (int i = 0; i < 12; ++i) {
        AjusteSalvo a;
        a.nome = QStringLiteral("Oficial %1").arg(i + 1);
        a.nivel = 1;
        a.validoDe = de.addDays(dias * i / 12);
        a.validoAte = de.addDays(dias * (i + 1) / 12 - 1);
        for (int s = 0; s < 2; ++s) {
            CurvaSalva c;
            c.numero = s + 1;
            c.curva.Algoritmo = AlgoritmoCurva::Potencial;
            c.curva.K = 10 + i * 0.1 + s;
            c.curva.H0 = -0.5 - 0.01 * i;
            c.curva.M = 2 - 0.1 * s;
            c.curva.CotaMin = s == 0 ? 0 : 150;
            c.curva.CotaMax = s == 0 ? 150 : 400;
            a.curvas.push_back(c);
        }
        r.push_back(std::move(a));
    }
    return r;
}

// Stages from `de`, `porDia` readings a day evenly spread, for `dias` days: a seasonal wave
// with short floods, in cm.
CotasNivel cotas(const QDate& de, int dias, int porDia) {
    CotasNivel c;
    c.nivel = 1;
    c.leituras.reserve(size_t(dias) * size_t(porDia));
    const qint32 primeiro = qint32(de.toJulianDay());
    for (int d = 0; d < dias; ++d)
        for (int k = 0; k < porDia; ++k) {
            const double t = d + double(k) / porDia;
            const double h = 120 + 60 * std::sin(t * 2 * M_PI / 365.25) +
                             40 * std::pow(std::sin(t * 2 * M_PI / 23), 8);
            c.leituras.push_back(
                {primeiro + d, k * 86400 / porDia, std::round(h * 10) / 10, StatusCota::Real});
        }
    return c;
}

// A station with the stages and ratings stored.
struct Serie {
    EstacaoBench estacao{{}};
    CotasNivel registro;
    std::vector<AjusteSerie> paraSerie;
    EscolhaAjustes escolha;
    int id = 1;

    Serie(const QDate& de, int dias, int porDia) : registro(cotas(de, dias, porDia)) {
        Conexao& conexao = estacao.dm->conexao();
        RegistroCotas(conexao).substituir(id, {registro});
        const auto lista = ajustes(de, registro.fim());
        AjustesSalvos(conexao).substituirOficiais(id, {1}, lista);
        escolha.ids = AjustesOficiais(conexao, id, 1);
        for (int i : escolha.ids)
            paraSerie.push_back(AjusteParaSerie(AjustesSalvos(conexao).ler(i)));
    }
};

Serie& diaria() {
    static Serie s(QDate(1920, 1, 1), 36500, 2);
    return s;
}

Serie& quinzeMinutos() {
    static Serie s(QDate(1990, 1, 1), 10958, 96);
    return s;
}

void doBanco(benchmark::State& state, Serie& s) {
    size_t dias = 0;
    for (auto _ : state) {
        const SerieVazoes r = SerieDaEstacao(s.estacao.dm->conexao(), s.id, 1, s.escolha);
        dias = r.dias.size();
        benchmark::DoNotOptimize(r.dias.data());
    }
    state.counters["dias"] = double(dias);
    state.counters["leituras"] = double(s.registro.leituras.size());
}

void soMotor(benchmark::State& state, Serie& s) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CalcularSerie(s.registro, s.paraSerie, ModoAjustes::CadaUmNoSeuPeriodo).dias.data());
}

void BM_Serie100AnosDoBanco(benchmark::State& state) {
    doBanco(state, diaria());
}
BENCHMARK(BM_Serie100AnosDoBanco)->Unit(benchmark::kMillisecond);

void BM_Serie100AnosMotor(benchmark::State& state) {
    soMotor(state, diaria());
}
BENCHMARK(BM_Serie100AnosMotor)->Unit(benchmark::kMillisecond);

void BM_Serie15Minutos30AnosDoBanco(benchmark::State& state) {
    doBanco(state, quinzeMinutos());
}
BENCHMARK(BM_Serie15Minutos30AnosDoBanco)->Unit(benchmark::kMillisecond);

void BM_Serie15Minutos30AnosMotor(benchmark::State& state) {
    soMotor(state, quinzeMinutos());
}
BENCHMARK(BM_Serie15Minutos30AnosMotor)->Unit(benchmark::kMillisecond);

// The peak resident memory of a fresh process (this program, see main.cpp) that opens the
// database of the 15-minute station and computes its series, and of one that only opens it.
void BM_Serie15MinutosMemoria(benchmark::State& state) {
    Serie& s = quinzeMinutos();
    auto pico = [&](bool calcular) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memoria-serie"), s.estacao.dir.path(),
                 calcular ? QStringLiteral("1") : QStringLiteral("0")});
        p.waitForFinished(-1);
        return p.readAllStandardOutput().trimmed().toDouble() / 1024;
    };
    double comSerie = 0, semSerie = 0;
    for (auto _ : state) {
        comSerie = pico(true);
        semSerie = pico(false);
    }
    state.counters["pico_MB"] = comSerie;
    state.counters["so_abrir_MB"] = semSerie;
}
BENCHMARK(BM_Serie15MinutosMemoria)->Unit(benchmark::kMillisecond)->Iterations(1);

// A redraw of both hydrographs of the window over the whole span: decimation and replot.
void redesenho(benchmark::State& state, Serie& s) {
    static PainelHidrograma* h = nullptr;
    delete h;
    h = new PainelHidrograma({QStringLiteral("Vazão (m³/s)"), QStringLiteral("Cota (cm)")});
    h->resize(1280, 560);
    h->show();
    QCoreApplication::processEvents();
    const SerieVazoes serie =
        CalcularSerie(s.registro, s.paraSerie, ModoAjustes::CadaUmNoSeuPeriodo);
    h->definir(0, {{HidrogramaVazoes(serie), Qt::blue}},
               {{DiasMarcados(serie, MarcaDia::ForaDaFaixa), Qt::red}});
    h->definir(1, {{HidrogramaCotas(s.registro), Qt::darkGreen}});
    h->mostrarTudo();
    for (auto _ : state)
        h->redesenhar();
    state.counters["pontos"] = h->pontosDesenhados();
}

void BM_RedesenharHidrograma100Anos(benchmark::State& state) {
    redesenho(state, diaria());
}
BENCHMARK(BM_RedesenharHidrograma100Anos)->Unit(benchmark::kMillisecond);

void BM_RedesenharHidrograma15Minutos(benchmark::State& state) {
    redesenho(state, quinzeMinutos());
}
BENCHMARK(BM_RedesenharHidrograma15Minutos)->Unit(benchmark::kMillisecond);

// --- The Access file -------------------------------------------------------------------

const QString fixture =
    QStringLiteral(LUMENO_SHARED_DIR "/fixtures/hidro/hidro_paraiba_series.mdb");

// The fixture with its Cotas pages copied three more times, each copy's months moved 24,
// 48 and 72 years back (8,766 days a step: the leap days of 24 years are 6 in every
// window between 1928 and 2023): station 58110002 then has its stages of 1928 to 2023.
// The pages go at the end of the file and into the table's usage map (an inline bitmap
// from page 648 to 1159); the table's row count is updated. Empty when the fixture is not
// laid out as expected.
QString cotasAmpliadas(const QTemporaryDir& dir) {
    TabelaAmpliada t;
    t.arquivo = fixture;
    t.tamanho = 738 * 4096;
    t.tdef = 60;
    t.linhas = 1308;
    t.paginaMapa = 66;
    t.inicioMapa = 648;
    t.primeira = 652;
    t.ultima = 733;
    t.copias = 3;
    // Data (a double: days since 30/12/1899) after RegistroID, the 4 flags, EstacaoCodigo
    // and NivelConsistencia.
    t.alterar = [](char* linha, int copia) {
        char* data = linha + 8 + 4 + 4 + 1;
        double dias = 0;
        const quint64 bits = qFromLittleEndian<quint64>(data);
        std::memcpy(&dias, &bits, sizeof dias);
        dias -= 8766.0 * copia;
        quint64 novos = 0;
        std::memcpy(&novos, &dias, sizeof dias);
        qToLittleEndian(novos, data);
    };
    return ampliarTabela(t, dir, QStringLiteral("cotas_ampliadas.mdb"));
}

QString ampliado(benchmark::State& state, const QTemporaryDir& dir) {
    if (!QFile::exists(fixture)) {
        state.SkipWithError("../shared/fixtures/hidro/hidro_paraiba_series.mdb ausente");
        return QString();
    }
    const QString arquivo = cotasAmpliadas(dir);
    if (arquivo.isEmpty())
        state.SkipWithError("o arquivo ampliado não pôde ser feito a partir do fixture");
    return arquivo;
}

// The whole import after the dialogs: the file read through the reader process, checked,
// station 58110002's stages of both levels stored in one transaction.
void BM_ImportarCotas96AnosDoAccess(benchmark::State& state) {
    QTemporaryDir dir;
    const QString arquivo = ampliado(state, dir);
    if (arquivo.isEmpty())
        return;
    EstacaoBench b({});
    int dias = 0, leituras = 0;
    DecisoesImportacao d;
    d.estacaoLocal = [](const EstacaoHidro&) { return std::optional<int>(1); };
    d.escolherEstacoes = [](const std::vector<EstacaoHidro>& todas) {
        std::vector<EstacaoHidro> r;
        for (const EstacaoHidro& e : todas)
            if (e.codigo == 58110002)
                r.push_back(e);
        return std::optional(r);
    };
    for (auto _ : state) {
        const ResultadoImportacao r = importarCotasHidro(
            b.dm->conexao(), lerCotasHidro(arquivo, LeitorMdbProcesso::executavelPadrao()), d);
        dias = r.estacoes.at(0).quantidade;
        leituras = r.estacoes.at(0).leituras;
    }
    state.counters["dias"] = dias;
    state.counters["leituras"] = leituras;
}
BENCHMARK(BM_ImportarCotas96AnosDoAccess)->Unit(benchmark::kMillisecond);

// The reference: mdb-export dumping the whole Cotas table of the same file.
void BM_MdbExportCotas96Anos(benchmark::State& state) {
    QTemporaryDir dir;
    const QString arquivo = ampliado(state, dir);
    if (!arquivo.isEmpty())
        medirMdbExport(state, arquivo, QStringLiteral("Cotas"));
}
BENCHMARK(BM_MdbExportCotas96Anos)->Unit(benchmark::kMillisecond);

}  // namespace

// The child of BM_Serie15MinutosMemoria: opens the data folder, computes the series of
// station 1 at level 1 with its official ratings when `calcular`, and prints its peak
// resident memory in kB.
int memoriaSerie(const QString& pasta, bool calcular) {
    QTemporaryDir lugar;
    LocalizacoesBanco localizacoes(lugar.filePath(QStringLiteral("l.ini")));
    localizacoes.adicionar(QStringLiteral("Lumeno"), QStringLiteral("STANDARD"),
                           {{QStringLiteral("PATH"), pasta}});
    TDM dm(localizacoes);
    dm.conexao().garantirConexao();
    if (calcular) {
        const SerieVazoes s =
            SerieDaEstacao(dm.conexao(), 1, 1,
                           {ModoAjustes::CadaUmNoSeuPeriodo, AjustesOficiais(dm.conexao(), 1, 1)});
        benchmark::DoNotOptimize(s.dias.data());
    }
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith("VmHWM:")) {
            printf("%s\n", linha.mid(6).trimmed().split(' ').first().constData());
            return 0;
        }
    return 1;
}
