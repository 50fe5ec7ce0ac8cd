/*
 * Checks the curve-validation figures (standard error, sign, run and bias tests, outliers, the
 * confidence band and the time series of deviations) against values recomputed here straight from
 * their formulas. `potencial` builds a power-law curve whose rows sit off it by chosen log
 * deviations. `lerCsv` and `ajustada` read and fit real measurement sets instead. `calcular`
 * recomputes the expected figures from the rows `linhasDe` keeps, and `conferir` compares them
 * with what `ValidarCurva` returns. The text report is checked through `DescreverValidacao`, and
 * each CSV-based test skips itself when its fixture file is absent.
 */
#include "curves/AjusteCurva.h"
#include "support/ExecutorTestes.h"
#include "validation/DesviosTempo.h"
#include "validation/ValidacaoCurva.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace lumeno;

namespace {

// The fixture directory is built at compile time from the `LUMENO_SHARED_DIR` macro.
const QString pastaMedicoes = QStringLiteral(LUMENO_SHARED_DIR "/fixtures/measurements");

// The tolerance is relative to |b| once |b| exceeds 1 and absolute below that. For example, b =
// 1000 with the default tol allows a difference of 1e-9, while b = 0.001 allows 1e-12.
bool perto(double a, double b, double tol = 1e-12) {
    return std::fabs(a - b) <= tol * std::max(1.0, std::fabs(b));
}

// A fitted power law Q = 20·(h/100 − 0.5)^1.6 and rows at the given stages (cm), each
// off the curve by the factor exp(ε): ln Q − ln Qc = ε.
CurvaTrecho potencial(const std::vector<double>& cotas, const std::vector<double>& eps) {
    CurvaTrecho c;
    c.Algoritmo = AlgoritmoCurva::Potencial;
    c.K = 20;
    c.H0 = 0.5;
    c.M = 1.6;
    // With no stages, CotaMin and CotaMax keep the struct's defaults.
    if (!cotas.empty()) {
        c.CotaMin = *std::min_element(cotas.begin(), cotas.end());
        c.CotaMax = *std::max_element(cotas.begin(), cotas.end());
    }
    for (size_t i = 0; i < cotas.size(); ++i) {
        LinhaMedida l;
        l.numero = static_cast<double>(i + 1);
        l.cota = cotas[i];
        // At h = 100 cm, h/100 − 0.5 = 0.5 and 0.5^1.6 ≈ 0.330, so Qc ≈ 6.60 and Q = 6.60·e^ε.
        l.vazao = 20 * std::pow(cotas[i] / 100 - 0.5, 1.6) * std::exp(eps[i]);
        // Dates rise 30 days per row, so time order matches stage order.
        l.data = QDate(2000, 1, 1).addDays(static_cast<qint64>(i) * 30);
        c.Medicoes.push_back(l);
    }
    return c;
}

// Stages start at `de` and rise by `passo`: escada(10) gives 100, 120, …, 280 cm, and n = 0 gives
// an empty vector.
std::vector<double> escada(int n, double de = 100, double passo = 20) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(de + passo * i);
    return v;
}

// The figures straight from their formulas, for rows (stage cm, Q, Qc) of a curve with
// p parameters and h0 in metres: deviations positive above the curve, the bias test on
// 100·(Q − Qc)/Qc, the run test one-sided (too few changes of sign).
struct Esperado {
    int N = 0;
    double Se = 0;
    int P = 0;
    // These fields hold the sign count P and its z, and the count S of sign changes between
    // neighbours in stage order with its z.
    double zSinais = 0;
    int S = 0;
    double zSequencias = 0;
    // The mean percent deviation and its t statistic, then the mean of ln(h/100 − h0) and the sum
    // of squares about that mean used by the band.
    double media = 0;
    double tVies = 0;
    double xMedio = 0;
    double sxx = 0;
};

struct Linha {
    double cota, q, qc;
};

// `linhas` is taken by value because it is re-sorted by stage for the run count.
Esperado calcular(std::vector<Linha> linhas, int p, double h0) {
    Esperado e;
    const int N = static_cast<int>(linhas.size());
    e.N = N;
    double soma2 = 0, somaPct = 0, somaX = 0;
    for (const Linha& l : linhas) {
        // d > 0 means the measurement lies above the curve; d = 0 counts as neither above nor a
        // sign change.
        const double d = std::log(l.q / l.qc);
        soma2 += d * d;
        e.P += d > 0;
        somaPct += (l.q - l.qc) / l.qc * 100;
        somaX += std::log(l.cota / 100 - h0);
    }
    // N − p degrees of freedom, so the callers pass more rows than parameters.
    e.Se = std::sqrt(soma2 / (N - p));
    // This is the sign test with a continuity correction of 0.5. For N = 10 and P = 9 it gives (4
    // − 0.5)/(0.5·√10) ≈ 2.21.
    e.zSinais = (std::fabs(e.P - N / 2.0) - 0.5) / (0.5 * std::sqrt(double(N)));
    // `stable_sort` keeps equal stages in input order, so the run count does not depend on how
    // ties are broken.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const Linha& a, const Linha& b) { return a.cota < b.cota; });
    for (size_t i = 1; i < linhas.size(); ++i)
        e.S += (linhas[i].q > linhas[i].qc) != (linhas[i - 1].q > linhas[i - 1].qc);
    // This is one-sided and grows when there are too few changes. For N = 10 and S = 1 it gives
    // (4.5 − 1 − 0.5)/(0.5·3) = 2.0.
    e.zSequencias = ((N - 1) / 2.0 - e.S - 0.5) / (0.5 * std::sqrt(N - 1.0));
    e.media = somaPct / N;
    double var = 0;
    for (const Linha& l : linhas) {
        const double pct = (l.q - l.qc) / l.qc * 100;
        var += (pct - e.media) * (pct - e.media);
    }
    // t = mean/(s/√N), with s the sample standard deviation of the percent deviations.
    e.tVies = e.media / (std::sqrt(var / (N - 1)) / std::sqrt(double(N)));
    e.xMedio = somaX / N;
    for (const Linha& l : linhas)
        e.sxx += std::pow(std::log(l.cota / 100 - h0) - e.xMedio, 2);
    return e;
}

// Rows marked mandatory, rows with non-positive discharge and rows at or below h0 (in metres) are
// dropped, matching what the tests expect `ValidarCurva` to count as left out.
std::vector<Linha> linhasDe(const CurvaTrecho& c) {
    std::vector<Linha> v;
    for (const LinhaMedida& l : c.Medicoes)
        if (l.pontoObrigatorio < 1 && l.vazao > 0 && l.cota / 100 > c.H0)
            v.push_back({l.cota, l.vazao, VazaoCurva(c, l.cota)});
    return v;
}

// Counts must match exactly. Continuous figures must agree to 1e-12 relative, and the bias figures
// to 1e-10. The bias limit is the 0.975 t quantile with N − 1 degrees of freedom.
void conferir(const ValidacaoCurva& v, const Esperado& e) {
    QCOMPARE(v.N(), e.N);
    QVERIFY(perto(v.Se, e.Se));
    QCOMPARE(v.sinais.contagem, e.P);
    QVERIFY(perto(v.sinais.estatistica, e.zSinais));
    QCOMPARE(v.sequencias.contagem, e.S);
    QVERIFY(perto(v.sequencias.estatistica, e.zSequencias));
    QVERIFY(perto(v.vies.media, e.media, 1e-10));
    QVERIFY(perto(v.vies.estatistica, e.tVies, 1e-10));
    QVERIFY(perto(v.vies.limite, QuantilT(0.975, e.N - 1)));
}

// Measurements of a CSV of the shared fixtures: stage (m → cm), discharge and date; rows
// of one consistency level when `nivel` is given.
std::vector<LinhaMedida> lerCsv(const QString& nome, int nivel = 0) {
    std::vector<LinhaMedida> linhas;
    QFile f(pastaMedicoes + QLatin1Char('/') + nome);
    // A missing or unreadable file gives an empty vector, which the tests take as a reason to
    // skip.
    if (!f.open(QIODevice::ReadOnly))
        return linhas;
    // Discards the header line.
    f.readLine();
    int numero = 0;
    while (!f.atEnd()) {
        const QStringList c = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
        // Rows with fewer than two columns are skipped. When `nivel` is non-zero, rows without a
        // fourth column or at another level are skipped too.
        if (c.size() < 2 || (nivel != 0 && (c.size() < 4 || c[3].toInt() != nivel)))
            continue;
        LinhaMedida l;
        // Numbers run consecutively over the kept rows only.
        l.numero = ++numero;
        // Rounding to 0.001 cm removes binary residue from the ×100, so 1.23 m becomes exactly 123
        // cm.
        l.cota = std::round(c[0].toDouble() * 100 * 1000) / 1000;
        l.vazao = c[1].toDouble();
        if (c.size() > 2)
            l.data = QDate::fromString(c[2], Qt::ISODate);
        linhas.push_back(l);
    }
    return linhas;
}

// The fit starts from `h0Inicial` in the curve's H0. The stage range and the stage of the smallest
// discharge are gathered before `AjustarPotencial` runs.
CurvaTrecho ajustada(std::vector<LinhaMedida> linhas, double h0Inicial) {
    CurvaTrecho c;
    c.Algoritmo = AlgoritmoCurva::Potencial;
    c.H0 = h0Inicial;
    c.Medicoes = std::move(linhas);
    // A starting value this large lets the first row always replace it. The strict < keeps the
    // first row on ties.
    double vazaoMin = 1e300;
    for (const LinhaMedida& l : c.Medicoes) {
        c.CotaMin = std::min(c.CotaMin, l.cota);
        c.CotaMax = std::max(c.CotaMax, l.cota);
        if (l.vazao < vazaoMin) {
            vazaoMin = l.vazao;
            c.CotaVazaoMin = l.cota;
        }
    }
    AjustarPotencial(c, false);
    return c;
}

// A figure counts as undefined if any numeric field or any report line's text or optional value is
// NaN.
bool semNaN(const ValidacaoCurva& v) {
    for (double x : {v.Se, v.mediaLn, v.somaQuadradosLn, v.tFaixa, v.sinais.estatistica,
                     v.sequencias.estatistica, v.vies.estatistica, v.vies.media, v.vies.erroPadrao,
                     v.vies.limite})
        if (std::isnan(x))
            return false;
    for (const LinhaValidacao& l : DescreverValidacao(v))
        if (l.descricao.contains(QLatin1String("nan"), Qt::CaseInsensitive) ||
            (l.valor && std::isnan(*l.valor)))
            return false;
    return true;
}

// The first report line with that figure decides. If no line has the figure, the result is false.
bool textoContem(const ValidacaoCurva& v, const QString& figura, const QString& resultado) {
    for (const LinhaValidacao& l : DescreverValidacao(v))
        if (l.figura == figura)
            return l.resultado == resultado;
    return false;
}

}  // namespace

class TesteValidacaoCurva : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void figurasDeConjuntosFeitosAMao() {
        // High, then low along the stages: signs and bias pass, the runs fail.
        {
            const CurvaTrecho c = potencial(
                escada(10), {0.05, 0.04, 0.06, 0.03, 0.05, -0.05, -0.04, -0.06, -0.03, -0.05});
            const ValidacaoCurva v = ValidarCurva(c);
            // Two parameters and h0 = 0.5 m, the curve's own, define the expected figures.
            conferir(v, calcular(linhasDe(c), 2, 0.5));
            QCOMPARE(v.sinais.veredito, Veredito::Passa);
            QCOMPARE(v.sequencias.veredito, Veredito::NaoPassa);
            QCOMPARE(v.vies.veredito, Veredito::Passa);
            QCOMPARE(v.testesAprovados(), 2);
            QCOMPARE(v.testesFeitos(), 3);
        }
        // Nearly all above the curve, the one below in the middle: signs and bias fail,
        // the runs pass.
        {
            const CurvaTrecho c = potencial(
                escada(10), {0.05, 0.04, 0.06, 0.03, -0.02, 0.05, 0.02, 0.04, 0.01, 0.03});
            const ValidacaoCurva v = ValidarCurva(c);
            conferir(v, calcular(linhasDe(c), 2, 0.5));
            QCOMPARE(v.sinais.veredito, Veredito::NaoPassa);
            QCOMPARE(v.sequencias.veredito, Veredito::Passa);
            QCOMPARE(v.vies.veredito, Veredito::NaoPassa);
        }
    }

    void linhasDeixadasDeLado() {
        // A mandatory row, a row at h0, one below it and a zero discharge stay out.
        CurvaTrecho c = potencial(escada(8), {0.02, -0.01, 0.03, -0.02, 0.01, -0.03, 0.02, -0.01});
        // The copy of row 3 gets a new number and a tripled discharge, so counting it would
        // visibly change every figure.
        LinhaMedida obrigatoria = c.Medicoes[2];
        obrigatoria.numero = 10000;
        obrigatoria.pontoObrigatorio = 1;
        obrigatoria.vazao *= 3;
        c.Medicoes.push_back(obrigatoria);
        // These three rows, numbered 20 to 22, sit at 50 cm (exactly h0), at 40 cm (below h0) and
        // at 150 cm with zero discharge.
        c.Medicoes.push_back({0, 0, 20, QDate(2001, 1, 1), 50, 1.0, {}, {}, 0});
        c.Medicoes.push_back({0, 0, 21, QDate(2001, 1, 1), 40, 1.0, {}, {}, 0});
        c.Medicoes.push_back({0, 0, 22, QDate(2001, 1, 1), 150, 0.0, {}, {}, 0});
        const ValidacaoCurva v = ValidarCurva(c);
        // The mandatory row is counted on its own, apart from the three left out.
        QCOMPARE(v.obrigatorias, 1);
        QCOMPARE(v.deixadas, 3);
        conferir(v, calcular(linhasDe(c), 2, 0.5));
        QCOMPARE(v.medicoes.size(), size_t(8));
        // Row 2 has ε = −0.01. The listing's percentual is 100·(Qc − Q)/Q = (e^0.01 − 1)·100 ≈
        // +1.005, and desvioRelativo is 100·(Q − Qc)/Qc ≈ −0.995.
        QVERIFY(perto(v.medicoes[1].desvioLog, -0.01));
        QVERIFY(perto(v.medicoes[1].percentual, (std::exp(0.01) - 1) * 100, 1e-10));
        QVERIFY(perto(v.medicoes[1].desvioRelativo, (std::exp(-0.01) - 1) * 100, 1e-10));
    }

    void atipicas() {
        // One measurement 0.5 off: with ten rows it is over 2 Se only, with twelve over
        // 3 Se (Se from all rows, the outlier included).
        std::vector<double> eps{0.01, -0.01, 0.02, -0.02, 0.5, 0.01, -0.01, 0.02, -0.01, 0.01};
        const ValidacaoCurva dez = ValidarCurva(potencial(escada(10), eps));
        double s2 = 0;
        for (double e : eps)
            s2 += e * e;
        // The squares add up to 0.2518 and 0.2518/8 ≈ 0.0315, so Se ≈ 0.177. That puts 2 Se ≈
        // 0.355 and 3 Se ≈ 0.532 on either side of 0.5.
        const double se10 = std::sqrt(s2 / 8);
        QVERIFY(perto(dez.Se, se10));
        QVERIFY(0.5 > 2 * se10 && 0.5 < 3 * se10);
        // Index 4 is measurement 5, the row with ε = 0.5.
        QCOMPARE(dez.medicoes[4].atipica, Atipica::Aviso);
        QCOMPARE(dez.atipicas2, 1);
        QCOMPARE(dez.atipicas3, 0);
        QVERIFY(textoContem(dez, "Atípicas (> 2 Se)", "atenção"));
        QVERIFY(textoContem(dez, "Atípicas (> 3 Se)", "passa"));

        eps.push_back(-0.02);
        eps.push_back(0.01);
        s2 += 0.0004 + 0.0001;
        const ValidacaoCurva doze = ValidarCurva(potencial(escada(12), eps));
        // Now s2 = 0.2523 over 10 degrees of freedom, so Se ≈ 0.159 and 3 Se ≈ 0.476 < 0.5.
        QVERIFY(0.5 > 3 * std::sqrt(s2 / 10));
        QCOMPARE(doze.medicoes[4].atipica, Atipica::Marcada);
        QCOMPARE(doze.atipicas2, 1);
        QCOMPARE(doze.atipicas3, 1);
        for (size_t i = 0; i < doze.medicoes.size(); ++i)
            if (i != 4)
                QCOMPARE(doze.medicoes[i].atipica, Atipica::Nao);
        QVERIFY(textoContem(doze, "Atípicas (> 3 Se)", "não passa"));

        // The flag the listing shows is the last curve's.
        CurvaTrecho outra = potencial(escada(12), std::vector<double>(12, 0.0));
        // `outra` keeps measurements 1 to 6, all on the curve, so its numbers overlap measurement
        // 5 of `comAtipica`.
        outra.Medicoes.resize(6);
        const CurvaTrecho comAtipica = potencial(escada(12), eps);
        // The map is keyed by measurement number, and a later curve in the list overwrites earlier
        // ones.
        const auto porNumero = AtipicasPorMedicao({&outra, &comAtipica});
        QCOMPARE(porNumero.at(5), Atipica::Marcada);
        QCOMPARE(AtipicasPorMedicao({&comAtipica, &outra}).at(5), Atipica::Nao);
        // Number 12 exists only in `comAtipica`, where it is not an outlier.
        QCOMPARE(AtipicasPorMedicao({&comAtipica, &outra}).at(12), Atipica::Nao);
        QCOMPARE(textoAtipica(Atipica::Marcada), QString("> 3 Se"));
        QCOMPARE(textoAtipica(Atipica::Nao), QString());
    }

    void faixaDaRelacaoMedia() {
        // Nine rows from 80 to 360 cm in steps of 35.
        const CurvaTrecho c = potencial(escada(9, 80, 35),
                                        {0.03, -0.02, 0.05, -0.04, 0.01, -0.03, 0.02, 0.04, -0.05});
        const ValidacaoCurva v = ValidarCurva(c);
        const Esperado e = calcular(linhasDe(c), 2, 0.5);
        QVERIFY(v.possuiFaixa);
        // 7 = 9 rows − 2 parameters.
        QVERIFY(perto(v.tFaixa, QuantilT(0.975, 7)));
        for (double h : {60.0, 80.0, 150.0, 300.0, 420.0}) {
            const double x = std::log(h / 100 - 0.5);
            // This is the standard error of the mean relation at x = ln(h/100 − h0): Se·√(1/N + (x
            // − x̄)²/Sxx).
            const double smr = e.Se * std::sqrt(1.0 / 9 + std::pow(x - e.xMedio, 2) / e.sxx);
            QVERIFY(perto(*ErroPadraoRelacaoMedia(v, h), smr));
        }
        // Narrowest at the mean of ln(h − h0).
        const double centro = 100 * (std::exp(e.xMedio) + 0.5);
        QVERIFY(perto(*ErroPadraoRelacaoMedia(v, centro), e.Se / 3));
        // ln(0) at h0 leaves no value, so the optional is empty.
        QVERIFY(!ErroPadraoRelacaoMedia(v, 50));  // at h0
        const auto faixa = FaixaConfianca(c, v);
        QCOMPARE(faixa.size(), size_t(102));
        for (const PontoFaixa& p : faixa) {
            // The band multiplies and divides Qc by exp(t·smr), so it is symmetric in log space.
            const double f = std::exp(v.tFaixa * *ErroPadraoRelacaoMedia(v, p.cota));
            QVERIFY(perto(p.vazao, VazaoCurva(c, p.cota)));
            QVERIFY(perto(p.superior, p.vazao * f));
            QVERIFY(perto(p.inferior, p.vazao / f));
        }
        // Polynomials have no band; their standard error counts their coefficients.
        CurvaTrecho poli = c;
        poli.Algoritmo = AlgoritmoCurva::Polinomial;
        poli.Grau = 2;
        poli.Coeficientes = {1, 0.1, 0.0005};
        const ValidacaoCurva vp = ValidarCurva(poli);
        QVERIFY(!vp.possuiFaixa);
        QVERIFY(FaixaConfianca(poli, vp).empty());
        QCOMPARE(vp.parametros, 3);
        std::vector<Linha> lp;
        for (const LinhaMedida& l : poli.Medicoes)
            lp.push_back({l.cota, l.vazao, VazaoCurva(poli, l.cota)});
        // For the polynomial, every row is used. h0 = 0 only keeps the stage logs finite, and only
        // Se is compared.
        QVERIFY(perto(vp.Se, calcular(lp, 3, 0).Se));
        // A figure that does not apply has an empty result text.
        QVERIFY(textoContem(vp, "Faixa de 95 % da relação média", QString()));
    }

    void amostrasPequenasEDesviosNulos() {
        const QString insuficiente = textoVeredito(Veredito::AmostraInsuficiente);
        // Four measurements: Se and the band, no tests.
        {
            // With four rows, Se has N − p = 2 degrees of freedom and the band can be drawn, but
            // the tests and the outlier check report an insufficient sample.
            const ValidacaoCurva v = ValidarCurva(potencial(escada(4), {0.1, -0.1, 0.05, 0.02}));
            QVERIFY(v.possuiErroPadrao);
            QVERIFY(v.possuiFaixa);
            QCOMPARE(v.testesFeitos(), 0);
            QVERIFY(!v.atipicasAvaliadas);
            QVERIFY(semNaN(v));
            for (const char* f :
                 {"Teste de sinais", "Teste de sequências", "Teste de viés", "Atípicas (> 3 Se)"})
                QVERIFY2(textoContem(v, f, insuficiente), f);
        }
        // Every measurement on the curve: Se = 0, the signs and runs have nothing to count.
        {
            // With every ε = 0, each row is exactly on the curve, so none counts as above and
            // there is no change of sign.
            const ValidacaoCurva v = ValidarCurva(potencial(escada(8), std::vector<double>(8, 0)));
            QVERIFY(v.possuiErroPadrao);
            QCOMPARE(v.Se, 0.0);
            QVERIFY(semNaN(v));
            QVERIFY(textoContem(v, "Teste de sinais", insuficiente));
            QVERIFY(textoContem(v, "Teste de sequências", insuficiente));
            QCOMPARE(v.atipicas2, 0);
        }
        // A single measurement, and none: nothing computed, nothing undefined.
        for (int n : {1, 0}) {
            const ValidacaoCurva v =
                ValidarCurva(potencial(escada(n), std::vector<double>(n, 0.1)));
            QVERIFY(!v.possuiErroPadrao);
            QVERIFY(!v.possuiFaixa);
            QVERIFY(semNaN(v));
            QVERIFY(textoContem(v, "Erro padrão (Se)", insuficiente));
            QVERIFY(textoContem(v, "Faixa de 95 % da relação média", insuficiente));
        }
        // A curve without a fit.
        CurvaTrecho semAjuste = potencial(escada(8), std::vector<double>(8, 0.1));
        // K = 0 marks the curve as unfitted, so all eight rows are left out and N is 0.
        semAjuste.K = 0;
        const ValidacaoCurva v = ValidarCurva(semAjuste);
        QCOMPARE(v.N(), 0);
        QCOMPARE(v.deixadas, 8);
        QVERIFY(semNaN(v));
        // Infinity prints as ∞. The second argument sets decimals, so 1.23456 with 3 gives
        // "1.235".
        QCOMPARE(numeroValidacao(INFINITY), QString("∞"));
        QCOMPARE(numeroValidacao(1.23456, 3), QString("1.235"));
    }

    // Station 58110000 (228 measurements, 1938–1972) under a degree-2 polynomial. Figures
    // computed apart, the fit solved in exact rational arithmetic: with ISO 1100-2's
    // deviation the bias test gives t = 0.0111 and passes (with the listing's, 100·(Qc − Q)/Q,
    // it gave t = 3.84 and failed); 101 of 228 measurements lie above the curve.
    void polinomioDe58110000() {
        auto linhas = lerCsv(QStringLiteral("ana_58110000_measurements.csv"));
        if (linhas.empty())
            QSKIP(
                "Sem ../shared/fixtures/measurements/ana_58110000_measurements.csv: teste "
                "ignorado.");
        CurvaTrecho c;
        c.Algoritmo = AlgoritmoCurva::Polinomial;
        c.Grau = 2;
        c.Medicoes = std::move(linhas);
        QCOMPARE(AjustarPolinomio(c), ResultadoAjuste::Ajustado);
        // Tolerances are relative, and looser for the small linear coefficient.
        QVERIFY(perto(c.Coeficientes[0], 47.939696912222914, 1e-9));
        QVERIFY(perto(c.Coeficientes[1], 0.02165244090685507, 1e-7));
        QVERIFY(perto(c.Coeficientes[2], 0.00431484057444298, 1e-9));
        const ValidacaoCurva v = ValidarCurva(c);
        QCOMPARE(v.N(), 228);
        QVERIFY(perto(v.Se, 0.28020664465006917, 1e-9));
        QCOMPARE(v.sinais.contagem, 101);
        QVERIFY(perto(v.sinais.estatistica, 1.6556654463313047, 1e-12));
        QCOMPARE(v.sinais.veredito, Veredito::Passa);
        QCOMPARE(v.sequencias.contagem, 72);
        QVERIFY(perto(v.sequencias.estatistica, 5.44253115511977, 1e-12));
        QCOMPARE(v.sequencias.veredito, Veredito::NaoPassa);
        for (const LinhaValidacao& l : DescreverValidacao(v))
            if (l.figura == QLatin1String("Teste de sequências"))
                QCOMPARE(l.descricao, QString("72 mudanças de sinal em 228, por cota; z = 5.44 "
                                              "(limite 1.645, unilateral: poucas mudanças)"));
        // Absolute tolerances, as the bias figures depend on the fit's floating-point rounding.
        QVERIFY(std::fabs(v.vies.media - 0.021051167648799555) < 1e-6);
        QVERIFY(std::fabs(v.vies.estatistica - 0.011135334652542963) < 1e-5);
        QCOMPARE(v.vies.veredito, Veredito::Passa);
        // The listing keeps its own column: its mean is 7.92 %.
        double listagem = 0;
        // `percentual` uses the listing's definition, so its mean differs from the bias test's.
        for (const MedicaoValidada& m : v.medicoes)
            listagem += m.percentual;
        QVERIFY(std::fabs(listagem / 228 - 7.922596731518727) < 1e-6);
    }

    // Degenerate sets where a spread is rounding only: rows at one stage have no band (a
    // sum of squares of 1e-31 made one hundreds of orders wide); equal deviations have no
    // spread (t infinite, not the reciprocal of a rounding residue).
    void espalhamentoQueEArredondamento() {
        // Nine rows at 257 cm share one x, so Sxx is zero in exact arithmetic and the band is
        // withheld.
        const ValidacaoCurva umaCota = ValidarCurva(potencial(
            std::vector<double>(9, 257), {0.02, -0.01, 0.03, -0.02, 0.01, -0.03, 0.02, -0.01, 0}));
        QVERIFY(umaCota.possuiErroPadrao);
        QVERIFY(!umaCota.possuiFaixa);
        QVERIFY(textoContem(umaCota, "Faixa de 95 % da relação média",
                            textoVeredito(Veredito::AmostraInsuficiente)));
        // Seven equal ε give seven equal percent deviations, zero spread, and an infinite t that
        // fails.
        const ValidacaoCurva iguais =
            ValidarCurva(potencial(escada(7), std::vector<double>(7, 0.1)));
        QVERIFY(std::isinf(iguais.vies.estatistica));
        QCOMPARE(iguais.vies.veredito, Veredito::NaoPassa);
    }

    void conjuntoReal() {
        const auto linhas = lerCsv(QStringLiteral("bdrc_krokfors.csv"));
        if (linhas.empty())
            QSKIP("Sem ../shared/fixtures/measurements/bdrc_krokfors.csv: teste ignorado.");
        // The fitted H0 then feeds the expected figures, so the check does not depend on where the
        // h0 search ends.
        const CurvaTrecho c = ajustada(linhas, 700);
        // K > 0 shows the fit succeeded, since K = 0 means no fit.
        QVERIFY(c.K > 0);
        const ValidacaoCurva v = ValidarCurva(c);
        const Esperado e = calcular(linhasDe(c), 2, c.H0);
        QCOMPARE(v.N(), 27);
        conferir(v, e);
        QVERIFY(v.possuiFaixa);
        QVERIFY(perto(v.mediaLn, e.xMedio));
        QVERIFY(perto(v.somaQuadradosLn, e.sxx));
    }

    void mudancaNaEstacaoDoParaiba() {
        // The consolidated measurements of 58110002, 1995 to 2015, fitted as one curve.
        auto linhas = lerCsv(QStringLiteral("ana_58110002_measurements.csv"), 2);
        if (linhas.empty())
            QSKIP(
                "Sem ../shared/fixtures/measurements/ana_58110002_measurements.csv: teste "
                "ignorado.");
        QCOMPARE(linhas.size(), size_t(94));
        const CurvaTrecho uma = ajustada(linhas, -300);
        const ValidacaoCurva v = ValidarCurva(uma);
        conferir(v, calcular(linhasDe(uma), 2, uma.H0));
        QCOMPARE(v.sequencias.veredito, Veredito::NaoPassa);

        // The series has one point per measurement the curve uses.
        const SerieDesviosTempo serie = DesviosAoLongoDoTempo({&uma});
        QCOMPARE(serie.pontos.size(), size_t(v.N()));
        QVERIFY(serie.pettitt.p < 0.05);
        QCOMPARE(serie.dataMudanca, QDate(2010, 8, 19));

        // Split there, the two curves pass more of the tests.
        std::vector<LinhaMedida> antes, depois;
        for (const LinhaMedida& l : linhas)
            (l.data < serie.dataMudanca ? antes : depois).push_back(l);
        const ValidacaoCurva a = ValidarCurva(ajustada(antes, -300));
        const ValidacaoCurva b = ValidarCurva(ajustada(depois, -300));
        QVERIFY(a.testesAprovados() + b.testesAprovados() > v.testesAprovados());
        QVERIFY(a.Se < v.Se);
    }

    void serieNoTempo() {
        // Curve 2 takes over measurements 4 to 6 of curve 1; a row without a date stays out.
        CurvaTrecho c1 = potencial(escada(6), {0.01, 0.02, 0.03, 0.04, 0.05, 0.06});
        // Colours are kept per point so the chart can tell curves apart.
        c1.Cor = 0x0000FF;
        c1.Medicoes[1].data = QDate(1999, 6, 1);  // before the first one
        c1.Medicoes[2].data = QDate();
        CurvaTrecho c2 = potencial(escada(6), {-0.1, -0.1, -0.1, -0.2, -0.2, -0.2});
        c2.Cor = 0xFF0000;
        c2.Medicoes.erase(c2.Medicoes.begin(), c2.Medicoes.begin() + 3);
        const SerieDesviosTempo s = DesviosAoLongoDoTempo({&c1, &c2});
        // Curve 2 replaces numbers 4 to 6 and the undated row 3 is dropped, which leaves numbers
        // 1, 2, 4, 5 and 6, sorted by date with number 2 first.
        QCOMPARE(s.pontos.size(), size_t(5));
        const double numeros[] = {2, 1, 4, 5, 6};
        for (size_t i = 0; i < 5; ++i)
            QCOMPARE(s.pontos[i].numero, numeros[i]);
        // Curve indices start at 1.
        QCOMPARE(s.pontos[0].curva, 1);
        QCOMPARE(s.pontos[0].cor, std::uint32_t(0x0000FF));
        QCOMPARE(s.pontos[2].curva, 2);
        // Measurement 4 takes curve 2's ε = −0.2, so percentual = (e^0.2 − 1)·100 ≈ 22.1.
        QVERIFY(perto(s.pontos[2].percentual, (std::exp(0.2) - 1) * 100, 1e-10));
        QCOMPARE(s.pettitt.veredito, Veredito::Passa);  // five values, p ≥ 0.05
        QVERIFY(!s.dataMudanca.isValid());
        QVERIFY(perto(anoFracionario(QDate(2010, 1, 1)), 2010));
        // 2 July 2012 is day 184 of a leap year, so 183 full days have passed out of 366.
        QVERIFY(perto(anoFracionario(QDate(2012, 7, 2)), 2012 + 183.0 / 366));
    }
};

LUMENO_TESTE(TesteValidacaoCurva)
#include "tst_ValidacaoCurva.moc"
