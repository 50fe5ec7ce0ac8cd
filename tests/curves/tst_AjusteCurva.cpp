/*
 * Qt Test cases for fitting a stage–discharge curve section in two forms: the potential form Q =
 * K·(H − H0)^M and a polynomial in the stage. In the potential form, H0 comes from a search over
 * start values one centimetre apart. Helpers build a CurvaTrecho from (stage cm, discharge) pairs
 * as the selection would leave it and generate seeded, noisy power-law data. ajusteDireto re-runs
 * the potential search literally, giving a bit-for-bit reference for AjustarPotencial (sequential
 * or split into blocks) and for the per-candidate record it can fill in BuscaH0. Other cases cover
 * refused searches and degrees, undetermined and undefined sections, discarded rows, evaluation by
 * VazaoCurva and releasing a curve. The potential fit overwrites H0, which is also the search's
 * start when there is no section, so the tests take candidates and reference results before
 * fitting.
 */
#include "app/ErroLumeno.h"
#include "app/Formato.h"
#include "curves/AjusteCurva.h"
#include "curves/AvisoAjuste.h"
#include "curves/Logaritmos.h"
#include "support/Bits.h"
#include "support/ExecutorTestes.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

using namespace lumeno;

using lumeno::teste::bits;

namespace {

using Pares = std::vector<std::pair<double, double>>;  // (cota cm, vazao m³/s)

// A curve as CriarCurvaTrecho leaves it: rows in order, extremes of the selection.
CurvaTrecho criarCurva(int algoritmo, int parametro, const Pares& pares) {
    CurvaTrecho curva;
    curva.Algoritmo = algoritmo;
    // Grau and H0 both receive parametro, so one helper serves both algorithms. Before a fit, H0
    // holds the search's start in centimetres; after a potential fit it holds metres. The
    // polynomial fit reads Grau instead.
    curva.Grau = parametro;
    curva.H0 = parametro;
    curva.medicoesAbertas = true;
    double menorVazao = 0;
    bool primeira = true;
    for (const auto& [cota, vazao] : pares) {
        LinhaMedida linha;
        // Rows are numbered 1, 2, 3 … in the order given. NumerosDescartados later reports these
        // numbers, e.g. {2, 5} in descartadasInformadas.
        linha.numero = double(curva.Medicoes.size() + 1);
        linha.cota = cota;
        linha.vazao = vazao;
        curva.Medicoes.push_back(linha);
        // The extremes are only widened with max/min from whatever CurvaTrecho starts with, so
        // adding rows never narrows a range.
        curva.CotaMax = std::max(curva.CotaMax, cota);
        curva.CotaMin = std::min(curva.CotaMin, cota);
        curva.VazaoMax = std::max(curva.VazaoMax, vazao);
        curva.VazaoMin = std::min(curva.VazaoMin, vazao);
        // CotaVazaoMin is the stage of the smallest discharge, counting zero and negative ones
        // too. The strict < keeps the first such row on a tie. For exatos plus {250, −3} it
        // becomes 250.
        if (primeira || vazao < menorVazao) {
            menorVazao = vazao;
            curva.CotaVazaoMin = cota;
        }
        primeira = false;
    }
    return curva;
}

CurvaTrecho potencial(int parametro, const Pares& pares) {
    return criarCurva(AlgoritmoCurva::Potencial, parametro, pares);
}

CurvaTrecho polinomio(int grau, const Pares& pares) {
    return criarCurva(AlgoritmoCurva::Polinomial, grau, pares);
}

// In metres: 1.5 gives 40·0.5² = 10, 2.0 gives 40 and 3.0 gives 160. A search starting at 100 cm
// therefore meets h0 = 1.00 exactly on its first candidate, with r = 1.
const Pares exatos = {{150, 10}, {200, 40}, {300, 160}};  // Q = 40·(H − 1)²

// Result of ajusteDireto in the units the search reports: H0 in metres, K and M of Q = K·(H −
// H0)^M, and R the best correlation found.
struct Parametros {
    ResultadoAjuste resultado;
    double H0, K, M, R;
    // Every candidate with its r (NaN where it decided nothing), and the index kept.
    std::vector<double> candidatos = {}, r = {};
    // Zero-based index of the kept candidate. It stays −1 when no candidate had any spread in x.
    int vencedor = -1;
};

// The search read literally: every row for every candidate, each expression as written.
Parametros ajusteDireto(const CurvaTrecho& curva, bool possuiSecao) {
    // n counts only rows with a positive discharge; a NaN discharge fails the test too. It divides
    // the centred sums below, so it must match the rows the inner loop actually sums.
    int n = 0;
    for (const LinhaMedida& linha : curva.Medicoes)
        n += linha.vazao > 0 ? 1 : 0;
    // With no usable row, the curve's own H0, K, M and R come back unchanged, which is what
    // trechoIndefinido expects of AjustarCurva.
    if (n == 0)
        return {ResultadoAjuste::TrechoIndefinido, curva.H0, curva.K, curva.M, curva.R};
    // The start s is in centimetres: the section's lowest stage when there is a section, otherwise
    // the H0 the curve was built with.
    const double s = possuiSecao ? curva.CotaMinSecao : curva.H0;
    // R starts at −10, below any correlation, so the first candidate with spread always replaces
    // it. H0, K and M stay 0 unless some candidate wins.
    Parametros p{ResultadoAjuste::Indeterminado, 0, 0, 0, -10};
    for (int i = 1;; ++i) {
        // NaN is pushed first and is overwritten only when the candidate has spread, so candidatos
        // and r always have the same length.
        p.r.push_back(std::nan(""));
        // Candidate i is (s + i − 1)/100 metres: first s/100, then one centimetre higher per step.
        // With s = 100 and CotaMin = 150, the values 1.00, 1.01 … 1.49 are accepted, which is 50
        // candidates.
        double c = (i + s - 1) / 100;
        bool ultimo = false;
        // The walk goes on only while the candidate is below CotaMin and, with a section, also
        // below CotaVazaoMin. The first candidate that fails becomes c − i/100, about (s − 1)/100,
        // and ends the walk. For s = 100 and CotaMin = 150, i = 51 gives 1.50 − 0.51 = 0.99, the
        // 51st and last candidate. serieDeCorrelacoes compares this value bit for bit with the
        // search's own.
        if (!(c < curva.CotaMin / 100 && (!possuiSecao || c < curva.CotaVazaoMin / 100))) {
            c = c - i / 100.0;
            ultimo = true;
        }
        // These are raw, uncentred sums of x, y = ln Q and their products; centring happens after
        // the row loop.
        double Sx = 0, Sy = 0, Sxx = 0, Syy = 0, Sxy = 0;
        // variado turns true only once some row's x differs from the first row's x. Without that
        // spread Sxx' carries no information and the candidate decides nothing.
        bool primeiro = true, variado = false;
        double x0 = 0;
        for (const LinhaMedida& linha : curva.Medicoes) {
            // This is the same filter used to count n: zero, negative and NaN discharges are
            // skipped because ln Q would be undefined.
            if (!(linha.vazao > 0))
                continue;
            const double y = std::log(linha.vazao);
            const double H = linha.cota / 100;
            // The search's own logarithm, one difference at a time.
            double x = 0;
            // x comes from the search's own routine, one stage at a time, so the reference sees
            // the same x values. Per inicioAcimaDaCotaMinima, a row above c yields ln(H − c),
            // while the 150 cm row below the 1.59 m candidate yields 0.00001.
            LogaritmosAcimaDe(&H, c, 0.00001, &x, 1);
            if (primeiro)
                x0 = x;
            else if (x != x0)
                variado = true;
            primeiro = false;
            Sx += x;
            Sy += y;
            Sxx += x * x;
            Syy += y * y;
            Sxy += x * y;
        }
        // Only a candidate with spread marks the fit Ajustado and gets an r. The result stays
        // Indeterminado if no candidate ever has spread.
        if (variado) {
            p.resultado = ResultadoAjuste::Ajustado;
            const double Sxyl = Sxy - Sx * Sy / n;
            const double Sxxl = Sxx - Sx * Sx / n;
            const double Syyl = Syy - Sy * Sy / n;
            // When Sxx'·Syy' is not positive, r is set to 0 instead of dividing by zero. With
            // every discharge equal, Syy' = 0, so every decided candidate scores exactly 0 (see
            // potencialVazoesIguais).
            const double r = Sxxl * Syyl > 0 ? Sxyl / std::sqrt(Sxxl * Syyl) : 0;
            p.r.back() = r;
            // The comparison is strictly greater, so on a tie the earlier candidate keeps its
            // place; the tie tests rely on this.
            if (r > p.R) {
                p.R = r;
                // M is the least-squares slope Sxy'/Sxx'. K is e raised to the intercept, which is
                // written with the raw sums as (Sxx·Sy − Sx·Sxy)/(n·Sxx − Sx²).
                p.M = Sxyl / Sxxl;
                p.K = std::exp((Sxx * Sy - Sx * Sxy) / (n * Sxx - Sx * Sx));
                p.H0 = c;
                // The index is stored zero-based because i starts at 1.
                p.vencedor = i - 1;
            }
        }
        p.candidatos.push_back(c);
        if (ultimo)
            break;
    }
    // If no candidate was decided, R drops from −10 to 0 and H0, K and M stay 0, the zeros
    // potencialIndeterminado expects.
    if (p.resultado == ResultadoAjuste::Indeterminado)
        p.R = 0;
    return p;
}

// Measurements scattered around Q = k·(H − h0)^m.
Pares aleatorios(unsigned semente, int linhas, double cotaMin, double faixa, bool centimetros) {
    // Stages are uniform over [cotaMin, cotaMin + faixa) cm and are optionally rounded to whole
    // centimetres, which produces repeated stages.
    std::mt19937_64 gerador(semente);
    std::uniform_real_distribution<double> cota(cotaMin, cotaMin + faixa);
    std::lognormal_distribution<double> ruido(0, 0.15);
    Pares pares;
    for (int i = 0; i < linhas; ++i) {
        double h = cota(gerador);
        if (centimetros)
            h = std::round(h);
        // The true h0 lies 80 cm below cotaMin, so the base h/100 − (cotaMin − 80)/100 is at least
        // 0.8 and pow never sees a negative base. The log-normal factor (σ = 0.15) scatters each
        // discharge while keeping it positive.
        pares.emplace_back(h, 25 * std::pow(h / 100 - (cotaMin - 80) / 100, 1.7) * ruido(gerador));
    }
    return pares;
}

}  // namespace

// Registers Pares with Qt's metatype system so it can serve as a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(Pares)

class TesteAjusteCurva : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Starting at 100 cm makes 1.00 m the first candidate, which is the exact h0 of exatos, so
    // every parameter can be checked to 1e-9. VazaoCurva at 250 cm then gives 40·1.5² = 90.
    void potencialExato() {
        CurvaTrecho curva = potencial(100, exatos);
        QCOMPARE(AjustarCurva(curva, false), ResultadoAjuste::Ajustado);
        QVERIFY(std::fabs(curva.H0 - 1.0) < 1e-9);
        QVERIFY(std::fabs(curva.K - 40) < 1e-9);
        QVERIFY(std::fabs(curva.M - 2) < 1e-9);
        QVERIFY(std::fabs(curva.R - 1) < 1e-9);
        QCOMPARE(curva.linhasDescartadas, 0);
        QVERIFY(std::fabs(VazaoCurva(curva, 250) - 90) < 1e-9);
    }

    // Start value s (cm), limits CotaMin and CotaVazaoMin: the candidates are s/100 …
    // below the limit in centimetre steps, then (s − 1)/100.
    void candidatos_data() {
        QTest::addColumn<int>("parametro");
        QTest::addColumn<bool>("possuiSecao");
        QTest::addColumn<double>("cotaMinSecao");
        QTest::addColumn<double>("cotaMin");
        QTest::addColumn<double>("cotaVazaoMin");
        QTest::addColumn<double>("primeiro");
        QTest::addColumn<int>("quantos");
        QTest::newRow("sem secao") << 100 << false << 0.0 << 150.0 << 150.0 << 1.00 << 51;
        // Without a section, CotaVazaoMin plays no part: lowering it to 120 still leaves 51
        // candidates.
        QTest::newRow("vazao minima ignorada sem secao")
            << 100 << false << 0.0 << 150.0 << 120.0 << 1.00 << 51;
        // The start sits at the limit: 1.50 is not below 1.50, so the only candidate is 1.49.
        QTest::newRow("inicio na cota minima")
            << 150 << false << 0.0 << 150.0 << 150.0 << 1.49 << 1;
        QTest::newRow("inicio acima") << 200 << false << 0.0 << 150.0 << 150.0 << 1.99 << 1;
        // The section's 120 cm replaces the start, even when parametro is 0. The candidates are
        // 1.20 … 1.49 and then 1.19, 31 in all.
        QTest::newRow("secao de 120") << 100 << true << 120.0 << 150.0 << 150.0 << 1.20 << 31;
        QTest::newRow("secao, outro parametro")
            << 0 << true << 120.0 << 150.0 << 150.0 << 1.20 << 31;
        // Here CotaVazaoMin 130 cuts the walk short: 1.20 … 1.29 and then 1.19, 11 candidates.
        QTest::newRow("secao limitada pela vazao minima")
            << 100 << true << 120.0 << 150.0 << 130.0 << 1.20 << 11;
        // A negative start gives −0.05 … 0.02, all below 0.03, then −0.06, 9 candidates.
        QTest::newRow("secao negativa") << 100 << true << -5.0 << 3.0 << 3.0 << -0.05 << 9;
        // 1.10 is below 1.105 but 1.11 is not, so the candidates are 1.00 … 1.10 and then 0.99, 12
        // in all.
        QTest::newRow("cota fracionaria") << 100 << false << 0.0 << 110.5 << 110.5 << 1.00 << 12;
    }
    void candidatos() {
        QFETCH(int, parametro);
        QFETCH(bool, possuiSecao);
        QFETCH(double, cotaMinSecao);
        QFETCH(double, cotaMin);
        QFETCH(double, cotaVazaoMin);
        QFETCH(double, primeiro);
        QFETCH(int, quantos);
        // No measurements are needed: the limits are set directly after criarCurva, so only the
        // stepping in CandidatosH0 is exercised.
        CurvaTrecho curva = potencial(parametro, {});
        curva.CotaMinSecao = cotaMinSecao;
        curva.CotaMin = cotaMin;
        curva.CotaVazaoMin = cotaVazaoMin;
        const std::vector<double> c = CandidatosH0(curva, possuiSecao);
        QCOMPARE(int(c.size()), quantos);
        const double s = possuiSecao ? cotaMinSecao : parametro;
        // Every candidate but the last must follow primeiro in centimetre steps; the last must be
        // (s − 1)/100.
        for (int i = 0; i + 1 < quantos; ++i)
            QVERIFY2(std::fabs(c[i] - (primeiro + i / 100.0)) < 1e-12,
                     qPrintable(QString::number(i)));
        QVERIFY(std::fabs(c.back() - (s - 1) / 100) < 1e-12);
        // With a single candidate there is no walked candidate to check against CotaMin.
        if (quantos > 1)
            QVERIFY(c[quantos - 2] < cotaMin / 100);
    }

    // The optimised search gives, bit for bit, what the literal reading gives.
    void igualAoAjusteDireto_data() {
        QTest::addColumn<Pares>("pares");
        QTest::addColumn<int>("parametro");
        QTest::addColumn<bool>("possuiSecao");
        QTest::addColumn<double>("cotaMinSecao");
        QTest::newRow("exatos") << exatos << 100 << false << 0.0;
        QTest::newRow("aleatorios") << aleatorios(1, 200, 300, 400, false) << 150 << false << 0.0;
        QTest::newRow("centimetros repetidos")
            << aleatorios(2, 500, 300, 60, true) << 100 << false << 0.0;
        QTest::newRow("secao") << aleatorios(3, 120, 250, 300, true) << 0 << true << 180.0;
        // A start of 420 cm lies above the lowest stage (at least 300 cm), so there is a single
        // candidate, 4.19 m, and some rows lie below it.
        QTest::newRow("linhas abaixo do candidato")
            << aleatorios(4, 80, 300, 300, true) << 420 << false << 0.0;
        QTest::newRow("abaixo, fracionarias")
            << aleatorios(5, 80, 300, 300, false) << 350 << false << 0.0;
        // Copies the stages of rows 0–4 onto rows 20, 31, 42, 53 and 64, so a few stages repeat
        // among otherwise distinct fractional ones.
        Pares poucasRepetidas = aleatorios(7, 100, 200, 300, false);
        for (int i = 0; i < 5; ++i)
            poucasRepetidas[20 + 11 * i].first = poucasRepetidas[i].first;
        QTest::newRow("poucas cotas repetidas") << poucasRepetidas << 100 << false << 0.0;
        Pares comZeros = aleatorios(6, 60, 200, 200, true);
        // Row 3 gets a zero discharge and row 17 a negative one; the search and the reference must
        // skip both in the same way.
        comZeros[3].second = 0;
        comZeros[17].second = -2.5;
        QTest::newRow("vazoes nao positivas") << comZeros << 100 << false << 0.0;
        // Two usable rows, at 210 and 180 cm, give candidates 1.20 … 1.79 and then 1.19.
        QTest::newRow("duas linhas") << Pares{{210, 3}, {180, 1}} << 120 << false << 0.0;
        QTest::newRow("vazoes iguais")
            << Pares{{210, 3}, {180, 3}, {250, 3}} << 120 << false << 0.0;
    }
    void igualAoAjusteDireto() {
        QFETCH(Pares, pares);
        QFETCH(int, parametro);
        QFETCH(bool, possuiSecao);
        QFETCH(double, cotaMinSecao);
        CurvaTrecho curva = potencial(parametro, pares);
        curva.CotaMinSecao = cotaMinSecao;
        // CandidatosH0 and ajusteDireto must run before AjustarPotencial: without a section the
        // start is curva.H0, which the fit overwrites.
        const std::vector<double> c = CandidatosH0(curva, possuiSecao);
        const Parametros esperado = ajusteDireto(curva, possuiSecao);
        QCOMPARE(AjustarPotencial(curva, possuiSecao), esperado.resultado);
        QCOMPARE(bits(curva.H0), bits(esperado.H0));
        QCOMPARE(bits(curva.K), bits(esperado.K));
        QCOMPARE(bits(curva.M), bits(esperado.M));
        QCOMPARE(bits(curva.R), bits(esperado.R));
        // K is e raised to a finite intercept, so it must be positive; the chosen H0 must also be,
        // bit for bit, one of the listed candidates.
        QVERIFY(curva.K > 0);
        bool candidato = false;
        for (const double v : c)
            candidato = candidato || bits(v) == bits(curva.H0);
        QVERIFY(candidato);
    }

    // Split across threads, the search gives the sequential result bit for bit: uneven
    // blocks, more blocks than candidates, and exact ties on every block boundary.
    void buscaParalelaIgualASequencial_data() {
        QTest::addColumn<Pares>("pares");
        QTest::addColumn<int>("parametro");
        QTest::addColumn<int>("tarefas");
        // tarefas is passed as the first value of ParalelismoBusca; the sequential run passes 1
        // there.
        QTest::newRow("2 blocos") << aleatorios(11, 300, 300, 400, false) << 150 << 2;
        // 151 candidates in 3 blocks of 50, 50 and 51.
        QTest::newRow("3 blocos desiguais") << aleatorios(12, 200, 300, 400, false) << 150 << 3;
        QTest::newRow("7 blocos, centimetros") << aleatorios(13, 500, 300, 60, true) << 100 << 7;
        // 64 blocks exceed the 51 candidates that exatos yields from 100 cm.
        QTest::newRow("mais blocos que candidatos") << exatos << 100 << 64;
        // ln 1 = 0: every candidate has r = 0 exactly, so the first one must win.
        QTest::newRow("empates em todas as fronteiras")
            << Pares{{210, 1}, {180, 1}, {250, 1}, {300, 1}} << 100 << 4;
        Pares comZeros = aleatorios(14, 90, 200, 200, true);
        comZeros[5].second = 0;
        // Row 5 has a zero discharge, and the search starts at 60 cm.
        QTest::newRow("vazao nula, 5 blocos") << comZeros << 60 << 5;
    }
    void buscaParalelaIgualASequencial() {
        QFETCH(Pares, pares);
        QFETCH(int, parametro);
        QFETCH(int, tarefas);
        CurvaTrecho sequencial = potencial(parametro, pares);
        CurvaTrecho paralela = sequencial;
        // The first candidate is taken before fitting because the fit overwrites H0, which is the
        // start of the candidates.
        const double primeiro = CandidatosH0(sequencial, false).front();
        const Parametros esperado = ajusteDireto(sequencial, false);
        QCOMPARE(AjustarPotencial(sequencial, false, ParalelismoBusca{1, 0}), esperado.resultado);
        QCOMPARE(AjustarPotencial(paralela, false, ParalelismoBusca{tarefas, 0}),
                 esperado.resultado);
        // Both runs must match the literal reference bit for bit, not just each other.
        for (const CurvaTrecho* c : {&sequencial, &paralela}) {
            QCOMPARE(bits(c->H0), bits(esperado.H0));
            QCOMPARE(bits(c->K), bits(esperado.K));
            QCOMPARE(bits(c->M), bits(esperado.M));
            QCOMPARE(bits(c->R), bits(esperado.R));
        }
        // In the all-ties case the winner must also be the first candidate, with r exactly 0, as
        // the strict > in ajusteDireto keeps it.
        if (QByteArray(QTest::currentDataTag()).startsWith("empates")) {
            QCOMPARE(paralela.R, 0.0);
            QCOMPARE(bits(paralela.H0), bits(primeiro));
        }
    }

    // The r of every candidate, as the search hands it back, is what the literal search
    // computes, value for value — on one core or split across several — and the index kept
    // is the candidate of H0; the parameters do not change for keeping it.
    void serieDeCorrelacoes_data() {
        QTest::addColumn<Pares>("pares");
        QTest::addColumn<int>("parametro");
        QTest::addColumn<bool>("possuiSecao");
        QTest::addColumn<int>("tarefas");
        QTest::newRow("exatos") << exatos << 100 << false << 1;
        QTest::newRow("aleatorios, 3 blocos")
            << aleatorios(21, 300, 300, 400, false) << 150 << false << 3;
        QTest::newRow("centimetros repetidos, 4 blocos")
            << aleatorios(22, 500, 300, 60, true) << 100 << false << 4;
        QTest::newRow("secao, 2 blocos") << aleatorios(23, 120, 250, 300, true) << 0 << true << 2;
        Pares comZeros = aleatorios(24, 60, 200, 200, true);
        comZeros[3].second = 0;
        QTest::newRow("vazao nula") << comZeros << 100 << false << 2;
        // One stage: no spread in x for any candidate, all NaN and none kept.
        QTest::newRow("candidatos sem decisao")
            << Pares{{210, 3}, {210, 1}, {210, 4}} << 150 << false << 3;
        // A start of 400 cm lies above every stage of exatos, so there is one candidate, 3.99 m.
        QTest::newRow("todas abaixo do candidato") << exatos << 400 << false << 1;
        // A start of 160 cm gives the single candidate 1.59 m.
        QTest::newRow("um candidato") << exatos << 160 << false << 1;
    }
    void serieDeCorrelacoes() {
        QFETCH(Pares, pares);
        QFETCH(int, parametro);
        QFETCH(bool, possuiSecao);
        QFETCH(int, tarefas);
        CurvaTrecho curva = potencial(parametro, pares);
        // CotaMinSecao is set for every row but only matters when possuiSecao is true, where it
        // makes 180 the start.
        curva.CotaMinSecao = 180;
        const Parametros esperado = ajusteDireto(curva, possuiSecao);
        CurvaTrecho semSerie = curva;
        // BuscaH0 receives the per-candidate record: the start, the candidates, their r values and
        // the winner index.
        BuscaH0 busca;
        busca.r = {5, 5};  // leftovers of an earlier search are replaced
        QCOMPARE(AjustarPotencial(curva, possuiSecao, ParalelismoBusca{tarefas, 0}, &busca),
                 esperado.resultado);
        // A second fit without the record shows that asking for the record leaves H0, K, M and R
        // unchanged.
        AjustarPotencial(semSerie, possuiSecao, ParalelismoBusca{tarefas, 0});
        // inicio holds the start in centimetres, not the metres of the candidates.
        QCOMPARE(busca.inicio, possuiSecao ? 180.0 : double(parametro));
        QCOMPARE(busca.candidatos.size(), esperado.candidatos.size());
        QCOMPARE(busca.r.size(), esperado.r.size());
        for (std::size_t i = 0; i < busca.r.size(); ++i) {
            QCOMPARE(bits(busca.candidatos[i]), bits(esperado.candidatos[i]));
            // NaN never equals itself, so undecided candidates pass when both sides are NaN,
            // whatever their bits.
            QVERIFY2(bits(busca.r[i]) == bits(esperado.r[i]) ||
                         (std::isnan(busca.r[i]) && std::isnan(esperado.r[i])),
                     qPrintable(QString("candidato %1: %2 em vez de %3")
                                    .arg(i)
                                    .arg(busca.r[i], 0, 'g', 17)
                                    .arg(esperado.r[i], 0, 'g', 17)));
        }
        QCOMPARE(busca.vencedor, esperado.vencedor);
        // When vencedor is −1, as in "candidatos sem decisao", there is no entry to check against
        // the curve.
        if (busca.vencedor >= 0) {
            QCOMPARE(bits(busca.candidatos[std::size_t(busca.vencedor)]), bits(curva.H0));
            QCOMPARE(bits(busca.r[std::size_t(busca.vencedor)]), bits(curva.R));
        }
        for (const auto& [a, b] : {std::pair{curva.H0, semSerie.H0},
                                   {curva.K, semSerie.K},
                                   {curva.M, semSerie.M},
                                   {curva.R, semSerie.R}})
            QCOMPARE(bits(a), bits(b));
    }

    // The fit of a curve keeps its search; a polynomial fit or an empty selection leaves
    // none, and a refused search leaves the one kept before.
    void buscaGuardadaNaCurva() {
        CurvaTrecho curva = potencial(100, exatos);
        // From 100 cm over exatos the search records 51 candidates and wins on the first one, 1.00
        // m.
        QCOMPARE(AjustarCurva(curva, false), ResultadoAjuste::Ajustado);
        QCOMPARE(curva.Busca.candidatos.size(), size_t(51));
        QCOMPARE(curva.Busca.vencedor, 0);
        const BuscaH0 guardada = curva.Busca;
        // −1e7 cm puts the start far more than 100000 cm below CotaMin 150. The fit is refused,
        // and the record kept from the earlier fit must stay as it was.
        curva.H0 = -1e7;
        QVERIFY_THROWS_EXCEPTION(ErroLumeno, AjustarCurva(curva, false));
        QCOMPARE(curva.Busca.r, guardada.r);
        // Refitting as a polynomial leaves no search record.
        curva.Algoritmo = AlgoritmoCurva::Polinomial;
        curva.Grau = 2;
        AjustarCurva(curva, false);
        QVERIFY(curva.Busca.vazia());
        // With only a zero discharge the fit is TrechoIndefinido, and even a preloaded record is
        // cleared.
        CurvaTrecho vazia = potencial(100, {{150, 0}});
        vazia.Busca = guardada;
        QCOMPARE(AjustarCurva(vazia, false), ResultadoAjuste::TrechoIndefinido);
        QVERIFY(vazia.Busca.vazia());
    }

    void correlacaoEntreMenosUmEUm() {
        // Runs 30 seeds with 40 rows each, a lowest stage of 100 + 7·seed cm and a 500 cm range.
        // Odd seeds round stages to centimetres, since semente % 2 converts to bool. A start of 0
        // walks many candidates.
        for (unsigned semente = 10; semente < 40; ++semente) {
            CurvaTrecho curva =
                potencial(0, aleatorios(semente, 40, 100 + semente * 7, 500, semente % 2));
            QCOMPARE(AjustarPotencial(curva, false), ResultadoAjuste::Ajustado);
            // The small tolerance allows rounding to carry r just past ±1.
            QVERIFY2(curva.R >= -1 - 1e-12 && curva.R <= 1 + 1e-12,
                     qPrintable(QString::number(curva.R, 'g', 17)));
        }
    }

    void inicioAcimaDaCotaMinima() {
        // Single candidate 1.59 m: the row at 150 cm enters with x = 0.00001.
        CurvaTrecho curva = potencial(160, exatos);
        QCOMPARE(AjustarPotencial(curva, false), ResultadoAjuste::Ajustado);
        // The start of 160 cm exceeds CotaMin 150, so the walk ends at once with (160 − 1)/100.
        QVERIFY(std::fabs(curva.H0 - 1.59) < 1e-12);
        const double x[] = {0.00001, std::log(2.0 - curva.H0), std::log(3.0 - curva.H0)};
        const double y[] = {std::log(10.0), std::log(40.0), std::log(160.0)};
        // An independent two-pass least squares (means first, then centred sums) on the same x and
        // y checks the fit's one-pass sums. M is the slope and ln K the intercept my − M·mx.
        double mx = 0, my = 0;
        for (int i = 0; i < 3; ++i) {
            mx += x[i] / 3;
            my += y[i] / 3;
        }
        double sxy = 0, sxx = 0;
        for (int i = 0; i < 3; ++i) {
            sxy += (x[i] - mx) * (y[i] - my);
            sxx += (x[i] - mx) * (x[i] - mx);
        }
        QVERIFY(std::fabs(curva.M - sxy / sxx) < 1e-9);
        QVERIFY(std::fabs(std::log(curva.K) - (my - sxy / sxx * mx)) < 1e-9);
    }

    void secaoDefineOInicio() {
        CurvaTrecho a = potencial(100, exatos);
        CurvaTrecho b = potencial(30, exatos);
        // The two curves have different H0 starts but the same section, so the start can only come
        // from CotaMinSecao.
        a.CotaMinSecao = b.CotaMinSecao = 120;
        QCOMPARE(AjustarPotencial(a, true), ResultadoAjuste::Ajustado);
        QCOMPARE(AjustarPotencial(b, true), ResultadoAjuste::Ajustado);
        QCOMPARE(bits(a.H0), bits(b.H0));
        QCOMPARE(bits(a.K), bits(b.K));
        // The true h0 (1.00 m) lies below the start: the last candidate, 1.19 m, is nearest.
        QVERIFY(std::fabs(a.H0 - 1.19) < 1e-12);
        // No candidate reaches 1.00, so the correlation falls short of 1.
        QVERIFY(a.R < 1);
    }

    void vazoesNaoPositivasDescartadas() {
        Pares pares = exatos;
        // The zero discharge goes in as row 2 at 120 cm and the negative one as row 5. CotaMin
        // drops to 120, so 1.00 is still the first candidate.
        pares.insert(pares.begin() + 1, {120, 0});
        pares.push_back({250, -3});
        CurvaTrecho curva = potencial(100, pares);
        QCOMPARE(AjustarPotencial(curva, false), ResultadoAjuste::Ajustado);
        QCOMPARE(curva.linhasDescartadas, 2);
        QVERIFY(std::fabs(curva.H0 - 1.0) < 1e-9);
        QVERIFY(std::fabs(curva.K - 40) < 1e-9);
        QVERIFY(std::fabs(curva.M - 2) < 1e-9);
        // isfinite checks that the discarded rows left no NaN in the sums.
        QVERIFY(std::isfinite(curva.R) && std::fabs(curva.R - 1) < 1e-9);
    }

    // The rows left out are told: once per fit and, by number, in the validity lines.
    void descartadasInformadas() {
        Pares pares = exatos;
        pares.insert(pares.begin() + 1, {120, 0});
        pares.push_back({250, -3});
        const CurvaTrecho curva = potencial(100, pares);
        // The numbers come from criarCurva's 1-based numbering, in row order.
        QCOMPARE(NumerosDescartados(curva), (std::vector<double>{2, 5}));
        // The singular and plural wordings differ.
        QCOMPARE(avisoDescartadas(2),
                 QString("2 medições com vazão nula ou negativa foram ignoradas no ajuste"));
        QCOMPARE(avisoDescartadas(1),
                 QString("1 medição com vazão nula ou negativa foi ignorada no ajuste"));
        QCOMPARE(validadeDescartadas(curva),
                 QStringList{"Ignoradas (vazão nula ou negativa): 2, 5"});
        // No validity line is produced when nothing is discarded, or for a polynomial curve.
        QVERIFY(validadeDescartadas(potencial(100, exatos)).isEmpty());
        QVERIFY(validadeDescartadas(polinomio(1, pares)).isEmpty());

        // Many of them wrap into lines of the given width, none lost.
        Pares muitos = exatos;
        // Forty zero discharges at 400 … 439 cm become rows 4 … 43.
        for (int i = 0; i < 40; ++i)
            muitos.push_back({400.0 + i, 0});
        // With a width of 60, every line must be at most 60 characters long.
        const QStringList linhas = validadeDescartadas(potencial(100, muitos), 60);
        QVERIFY(linhas.size() > 1);
        QString todas;
        for (const QString& l : linhas) {
            QVERIFY2(l.size() <= 60, qPrintable(l));
            todas += l;
        }
        // Every row number from 4 to 43 must appear, either followed by a comma or closing the
        // text.
        for (int n = 4; n <= 43; ++n)
            QVERIFY(todas.contains(QString(" %1,").arg(n)) ||
                    todas.endsWith(QString(" %1").arg(n)));
    }

    // A start value far below the stages would search for hours (or, when a centimetre no
    // longer moves the candidate, for ever): refused before the search, naming both values.
    void buscaLongaRecusada_data() {
        QTest::addColumn<double>("inicio");
        QTest::addColumn<bool>("secao");
        QTest::addColumn<bool>("recusada");
        // With CotaMin 150 cm, a start 100000 cm lower gives 100001 candidates: (i + s − 1)/100 <
        // 1.50 holds for i = 1 … 100000, then the final candidate follows. The test equates that
        // count with maximoCandidatosH0 + 1; one centimetre lower is refused.
        QTest::newRow("1 km abaixo") << 150.0 - 100000 << false << false;
        QTest::newRow("1 km e 1 cm abaixo") << 150.0 - 100001 << false << true;
        QTest::newRow("h0 digitado") << -2e6 << false << true;
        QTest::newRow("seção −1e20 cm") << -1e20 << true << true;
        // A NaN section stage is refused as well, and the message must still quote it.
        QTest::newRow("seção sem número") << std::nan("") << true << true;
    }
    void buscaLongaRecusada() {
        QFETCH(double, inicio);
        QFETCH(bool, secao);
        QFETCH(bool, recusada);
        CurvaTrecho curva = potencial(0, exatos);
        if (secao)
            curva.CotaMinSecao = inicio;
        else
            curva.H0 = inicio;
        if (!recusada) {
            // At the limit the candidates are counted rather than refused, and the fit still
            // succeeds.
            QCOMPARE(CandidatosH0(curva, secao).size(), size_t(maximoCandidatosH0 + 1));
            QCOMPARE(AjustarPotencial(curva, secao), ResultadoAjuste::Ajustado);
            return;
        }
        try {
            AjustarPotencial(curva, secao);
            QFAIL("searched");
        } catch (const ErroLumeno& e) {
            // The message must quote the start as numeroTexto renders it, followed by " cm", and
            // must also quote the 150 cm limit.
            QVERIFY2(e.mensagem().contains(numeroTexto(inicio) + " cm") &&
                         e.mensagem().contains("150 cm"),
                     qPrintable(e.mensagem()));
        }
        // CandidatosH0 refuses the same start, and K is still 0 after the refused fit.
        QVERIFY_THROWS_EXCEPTION(ErroLumeno, CandidatosH0(curva, secao));
        QCOMPARE(curva.K, 0.0);
    }

    // Without a usable row the curve keeps its values.
    void trechoIndefinido_data() {
        QTest::addColumn<Pares>("pares");
        QTest::addColumn<int>("descartadas");
        QTest::newRow("vazio") << Pares{} << 0;
        QTest::newRow("so vazoes nulas") << Pares{{150, 0}, {200, -1}} << 2;
    }
    void trechoIndefinido() {
        QFETCH(Pares, pares);
        QFETCH(int, descartadas);
        CurvaTrecho curva = potencial(100, pares);
        // K and R get marker values so the test can see that they are kept.
        curva.K = 3;
        curva.R = 0.5;
        QCOMPARE(AjustarCurva(curva, false), ResultadoAjuste::TrechoIndefinido);
        QCOMPARE(curva.H0, 100.0);
        QCOMPARE(curva.K, 3.0);
        QCOMPARE(curva.R, 0.5);
        // linhasDescartadas still counts the skipped rows: 2 for the second row set.
        QCOMPARE(curva.linhasDescartadas, descartadas);
    }

    // Rows without spread in ln(H − H0) determine no line: no NaN, the curve gives 0.
    void potencialIndeterminado_data() {
        QTest::addColumn<Pares>("pares");
        QTest::addColumn<int>("parametro");
        QTest::newRow("uma linha") << Pares{{150, 10}} << 100;
        QTest::newRow("uma cota") << Pares{{150, 10}, {150, 12}, {150, 11}} << 100;
        // The 170 cm row has a zero discharge, leaving two rows at a single stage.
        QTest::newRow("uma cota usavel") << Pares{{150, 10}, {170, 0}, {150, 11}} << 100;
        // With a start of 400 cm, the only candidate, 3.99 m, lies above every row, and none of
        // them has spread.
        QTest::newRow("todas abaixo do candidato") << exatos << 400;
    }
    void potencialIndeterminado() {
        QFETCH(Pares, pares);
        QFETCH(int, parametro);
        CurvaTrecho curva = potencial(parametro, pares);
        QCOMPARE(AjustarCurva(curva, false), ResultadoAjuste::Indeterminado);
        QCOMPARE(curva.H0, 0.0);
        QCOMPARE(curva.K, 0.0);
        QCOMPARE(curva.M, 0.0);
        QCOMPARE(curva.R, 0.0);
        // With K at 0 the curve evaluates to 0 rather than NaN.
        QCOMPARE(VazaoCurva(curva, 200), 0.0);
    }

    void polinomioGrauDois() {
        // Q = h²/10000 with h in cm, so the coefficients must be 0, 0 and 1e-4.
        CurvaTrecho curva = polinomio(2, {{100, 1}, {200, 4}, {300, 9}});
        // The planted 7s must be overwritten, including indices 3 … 9 above the degree, which must
        // become 0.
        curva.Coeficientes.fill(7);
        QCOMPARE(AjustarCurva(curva, false), ResultadoAjuste::Ajustado);
        QCOMPARE(curva.Grau, 2);
        QVERIFY(std::fabs(curva.Coeficientes[0]) < 1e-6);
        QVERIFY(std::fabs(curva.Coeficientes[1]) < 1e-8);
        QVERIFY(std::fabs(curva.Coeficientes[2] - 0.0001) < 1e-12);
        for (int i = 3; i < 10; ++i)
            QCOMPARE(curva.Coeficientes[i], 0.0);
        QVERIFY(std::fabs(VazaoCurva(curva, 250) - 6.25) < 1e-6);
    }

    // Known polynomials through more rows than coefficients, in an order that needs
    // pivoting; the fit reproduces them over the data range.
    void polinomioRecuperado_data() {
        QTest::addColumn<int>("grau");
        QTest::addColumn<QList<double>>("a");
        QTest::addColumn<double>("cotaMin");
        QTest::newRow("reta") << 1 << QList<double>{-3, 0.05} << 80.0;
        QTest::newRow("cubica") << 3 << QList<double>{2, -0.01, 2e-4, 3e-7} << 50.0;
        QTest::newRow("grau 5") << 5 << QList<double>{1, 0.1, 1e-3, -2e-6, 1e-9, 1e-12} << 100.0;
        QTest::newRow("grau 0") << 0 << QList<double>{4.5} << 100.0;
    }
    void polinomioRecuperado() {
        QFETCH(int, grau);
        QFETCH(QList<double>, a);
        QFETCH(double, cotaMin);
        // Evaluates Σ aᵢ·hⁱ with h in centimetres, the unit VazaoCurva uses for Polinomial.
        auto avaliar = [&](double h) {
            double q = 0, p = 1;
            for (double ai : a) {
                q += ai * p;
                p *= h;
            }
            return q;
        };
        Pares pares;
        for (int i = 0; i < 25; ++i) {
            // 37 ≡ 12 (mod 25) and 12 is coprime with 25, so i·37 % 25 visits 0 … 24 once each.
            // This gives 25 distinct stages 8 cm apart, out of order: i = 1 gives cotaMin + 96.
            const double h = cotaMin + (i * 37 % 25) * 8;
            pares.emplace_back(h, avaliar(h));
        }
        CurvaTrecho curva = polinomio(grau, pares);
        QCOMPARE(AjustarPolinomio(curva), ResultadoAjuste::Ajustado);
        // The tolerance is relative, 1e-6·(1 + |q|), checked at every fitted row.
        for (const auto& [h, q] : pares)
            QVERIFY2(std::fabs(VazaoCurva(curva, h) - q) < 1e-6 * (1 + std::fabs(q)),
                     qPrintable(QStringLiteral("h=%1: %2 em vez de %3")
                                    .arg(h)
                                    .arg(VazaoCurva(curva, h), 0, 'g', 12)
                                    .arg(q, 0, 'g', 12)));
    }

    void poucosPontos_data() {
        QTest::addColumn<int>("grau");
        QTest::addColumn<Pares>("pares");
        QTest::newRow("grau igual ao numero de linhas") << 3 << exatos;
        QTest::newRow("grau maior") << 5 << exatos;
        // A degree of −1 with three rows is refused too.
        QTest::newRow("grau -1 conta como 255") << -1 << exatos;
        QTest::newRow("selecao vazia") << 1 << Pares{};
        QTest::newRow("grau 0, selecao vazia") << 0 << Pares{};
    }
    void poucosPontos() {
        QFETCH(int, grau);
        QFETCH(Pares, pares);
        CurvaTrecho curva = polinomio(grau, pares);
        curva.Coeficientes.fill(5);
        try {
            AjustarCurva(curva, false);
            QFAIL("sem erro");
        } catch (const ErroLumeno& e) {
            QCOMPARE(e.mensagem(), QStringLiteral("CalcPolyFit: not enough data points"));
        }
        // A refused fit zeroes the planted coefficients but leaves Grau as it was given.
        for (double a : curva.Coeficientes)
            QCOMPARE(a, 0.0);
        QCOMPARE(curva.Grau, grau);
    }

    // A degree beyond the ten coefficients (or a failed fit's −1 refitted on many rows)
    // is refused instead of reading past the power sums.
    void grauForaDoIntervalo_data() {
        QTest::addColumn<int>("grau");
        QTest::newRow("9") << 9;
        QTest::newRow("-1 com 300 linhas") << -1;
        QTest::newRow("256") << 256;
    }
    void grauForaDoIntervalo() {
        QFETCH(int, grau);
        Pares pares;
        // 300 distinct stages on a straight line, so only the degree can cause the refusal.
        for (int i = 0; i < 300; ++i)
            pares.emplace_back(100 + i, 1 + i * 0.5);
        CurvaTrecho curva = polinomio(grau, pares);
        QVERIFY_THROWS_EXCEPTION(ErroLumeno, AjustarPolinomio(curva));
        for (double a : curva.Coeficientes)
            QCOMPARE(a, 0.0);
    }

    void mesmaCota_data() {
        QTest::addColumn<int>("grau");
        QTest::addColumn<double>("cota");
        QTest::newRow("grau 1") << 1 << 200.0;
        QTest::newRow("grau 2") << 2 << 150.0;
        QTest::newRow("grau 3") << 3 << 87.0;
        QTest::newRow("meio centimetro") << 2 << 120.5;
        QTest::newRow("decimal inexato, grau 1") << 1 << 123.4;
        QTest::newRow("decimal inexato, grau 3") << 3 << 97.3;
    }
    void mesmaCota() {
        QFETCH(int, grau);
        QFETCH(double, cota);
        // Four rows at one stage determine no polynomial. Inexact decimals such as 123.4 check
        // that rounding does not fake a solution.
        CurvaTrecho curva = polinomio(grau, {{cota, 10}, {cota, 12}, {cota, 11}, {cota, 9}});
        QCOMPARE(AjustarCurva(curva, false), ResultadoAjuste::Indeterminado);
        // Grau becomes −1, and VazaoCurva gives 0 because every coefficient was zeroed.
        QCOMPARE(curva.Grau, -1);
        for (double a : curva.Coeficientes)
            QCOMPARE(a, 0.0);
        QCOMPARE(VazaoCurva(curva, cota), 0.0);
    }

    // Many rows at one stage that a double does not hold: the rounding of the sums leaves a
    // pivot of about 1e-12 (above 1e-15), yet the system is singular.
    void mesmaCotaMuitasLinhas() {
        // None of these stages is exactly representable as a double, and each is repeated over 30
        // rows.
        for (const auto& [grau, cota] : {std::pair{1, 250.3}, {2, 137.7}, {1, 312.45}}) {
            Pares pares;
            for (int i = 0; i < 30; ++i)
                pares.emplace_back(cota, 10 + i);
            CurvaTrecho curva = polinomio(grau, pares);
            QCOMPARE(AjustarCurva(curva, false), ResultadoAjuste::Indeterminado);
            QCOMPARE(curva.Grau, -1);
            QCOMPARE(VazaoCurva(curva, cota), 0.0);
        }
        // Two stages hold a line but no parabola.
        CurvaTrecho reta = polinomio(1, {{100.1, 1}, {100.1, 2}, {200.3, 5}, {200.3, 6}});
        QCOMPARE(AjustarCurva(reta, false), ResultadoAjuste::Ajustado);
        CurvaTrecho parabola = polinomio(2, {{100.1, 1}, {100.1, 2}, {200.3, 5}, {200.3, 6}});
        QCOMPARE(AjustarCurva(parabola, false), ResultadoAjuste::Indeterminado);
    }

    // k and m for a fixed h0 over rows at one stage: no line (it came out as m = 2 from the
    // rounding of the sums).
    void kmComH0FixoNumaSoCota() {
        Pares pares;
        for (int i = 0; i < 7; ++i)
            pares.emplace_back(250.3, 2 + i);
        CurvaTrecho curva = potencial(0, pares);
        // H0 is fixed at 0.4 m, below the 250.3 cm rows; with a single stage, CalcularKMComH0Fixo
        // must give K = M = 0.
        curva.H0 = 0.4;
        CalcularKMComH0Fixo(curva);
        QCOMPARE(curva.K, 0.0);
        QCOMPARE(curva.M, 0.0);
        // A copy of the last row moved to 300 cm adds a second stage, and a nonzero slope appears.
        curva.Medicoes.push_back(curva.Medicoes.back());
        curva.Medicoes.back().cota = 300;
        CalcularKMComH0Fixo(curva);
        QVERIFY(curva.M != 0);
    }

    // Every discharge the same: ln Q has no spread; the correlation is 0 for every candidate
    // (not a rounding residue that picks h0) and the curve is flat.
    void potencialVazoesIguais() {
        Pares pares;
        // Stages 150, 163 … 293 cm, each with a discharge of 7.77.
        for (int i = 0; i < 12; ++i)
            pares.emplace_back(150 + 13 * i, 7.77);
        CurvaTrecho curva = potencial(50, pares);
        QCOMPARE(AjustarCurva(curva, false), ResultadoAjuste::Ajustado);
        QCOMPARE(curva.R, 0.0);
        QCOMPARE(curva.M, 0.0);
        // Every decided candidate ties at 0, so the first one, 0.50 m, wins, and K comes back as
        // 7.77.
        QCOMPARE(curva.H0, 0.5);
        QVERIFY(std::fabs(curva.K - 7.77) < 1e-12);
        for (double r : curva.Busca.r)
            QVERIFY(r == 0 || std::isnan(r));
    }

    void vazaoCurva_data() {
        QTest::addColumn<int>("algoritmo");
        QTest::addColumn<int>("grau");
        QTest::addColumn<QList<double>>("parametros");  // H0, K, M or a0, a1, …
        QTest::addColumn<double>("cota");
        QTest::addColumn<double>("esperado");
        const int pot = AlgoritmoCurva::Potencial, pol = AlgoritmoCurva::Polinomial;
        // H0 is in metres and the stage in cm: (1.5 − 0.5)²·10 = 10.
        QTest::newRow("potencial") << pot << 0 << QList<double>{0.5, 10, 2} << 150.0 << 10.0;
        // (4.5 − 0.5)^1.5·10 = 8·10 = 80.
        QTest::newRow("potencial, expoente")
            << pot << 0 << QList<double>{0.5, 10, 1.5} << 450.0 << 80.0;
        // At H0 the flow is 0. Below H0 it is 0 as well, even with m = 0.5, which would otherwise
        // need the root of a negative.
        QTest::newRow("potencial em H0") << pot << 0 << QList<double>{0.5, 10, 2} << 50.0 << 0.0;
        QTest::newRow("potencial abaixo de H0")
            << pot << 0 << QList<double>{0.5, 10, 0.5} << 20.0 << 0.0;
        // (0 + 1)^1·2 = 2.
        QTest::newRow("potencial, H0 negativo")
            << pot << 0 << QList<double>{-1, 2, 1} << 0.0 << 2.0;
        // Polynomials take the stage in cm: 0.1·150 = 15, and for the next row 1 + 1e-6·100³ = 2.
        QTest::newRow("grau 1") << pol << 1 << QList<double>{0, 0.1} << 150.0 << 15.0;
        QTest::newRow("grau 3") << pol << 3 << QList<double>{1, 0, 0, 1e-6} << 100.0 << 2.0;
        // Coefficients above Grau are ignored: 1 + 2·10 = 21, and the 5 is unused.
        QTest::newRow("acima do grau ignorado")
            << pol << 1 << QList<double>{1, 2, 5} << 10.0 << 21.0;
        // With Grau −1 only a0 counts, giving 3.
        QTest::newRow("grau -1") << pol << -1 << QList<double>{3, 2} << 10.0 << 3.0;
        // In metres: 1 + 2·2.5 + 3·2.5².
        QTest::newRow("polinomial em metros")
            << AlgoritmoCurva::PolinomialMetros << 2 << QList<double>{1, 2, 3} << 250.0 << 24.75;
        // An unknown algorithm evaluates to 0.
        QTest::newRow("outro algoritmo") << 9 << 1 << QList<double>{1, 2, 3} << 100.0 << 0.0;
    }
    void vazaoCurva() {
        QFETCH(int, algoritmo);
        QFETCH(int, grau);
        QFETCH(QList<double>, parametros);
        QFETCH(double, cota);
        QFETCH(double, esperado);
        CurvaTrecho curva;
        curva.Algoritmo = algoritmo;
        curva.Grau = grau;
        // Potential parameters go into H0, K and M; for every other algorithm the list fills
        // Coeficientes from index 0.
        if (algoritmo == AlgoritmoCurva::Potencial) {
            curva.H0 = parametros[0];
            curva.K = parametros[1];
            curva.M = parametros[2];
        } else {
            for (int i = 0; i < parametros.size(); ++i)
                curva.Coeficientes[i] = parametros[i];
        }
        const double q = VazaoCurva(curva, cota);
        // The tolerance is relative, scaled by 1 + esperado.
        QVERIFY2(std::fabs(q - esperado) < 1e-12 * (1 + esperado),
                 qPrintable(QString::number(q, 'g', 17)));
    }

    void outroAlgoritmoNaoAjusta() {
        // Algorithm 0 is neither fitted kind, so the result is NaoAjustado and H0 keeps the 100
        // set by criarCurva.
        CurvaTrecho curva = criarCurva(0, 100, exatos);
        QCOMPARE(AjustarCurva(curva, false), ResultadoAjuste::NaoAjustado);
        QCOMPARE(curva.H0, 100.0);
        QCOMPARE(curva.K, 0.0);
        QCOMPARE(curva.R, 0.0);
    }

    void liberar() {
        CurvaTrecho curva = potencial(100, exatos);
        QCOMPARE(AjustarCurva(curva, false), ResultadoAjuste::Ajustado);
        // LiberarCurvaTrecho drops the rows, marks them closed and resets the extremes to ±10000,
        // but keeps H0, K and M, so VazaoCurva gives 40·(2 − 1)² = 40.
        LiberarCurvaTrecho(curva);
        QCOMPARE(curva.totalLinhas(), 0);
        QVERIFY(!curva.medicoesAbertas);
        QCOMPARE(curva.CotaMax, -10000.0);
        QCOMPARE(curva.CotaMin, 10000.0);
        QCOMPARE(curva.VazaoMax, -10000.0);
        QCOMPARE(curva.VazaoMin, 10000.0);
        // The fitted curve still evaluates (the window may draw it until it closes).
        QVERIFY(std::fabs(VazaoCurva(curva, 200) - 40) < 1e-9);
    }
};

// Registers the test class with the suite's runner. The moc output is included below because the
// Q_OBJECT class is defined in this .cpp.
LUMENO_TESTE(TesteAjusteCurva)
#include "tst_AjusteCurva.moc"
