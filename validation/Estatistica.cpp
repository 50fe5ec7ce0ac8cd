/*
 * Computes Student's t distribution and quantile through the regularized incomplete beta function,
 * and runs the sign, run, bias and Pettitt tests whose results the validation reports. QuantilT
 * searches on caudaT, which calls BetaIncompletaRegularizada, which evaluates fracaoContinuaBeta
 * on whichever side of the symmetry converges fast; TesteVies reaches QuantilT through TCritico95.
 * The tests share no state: each reads one vector, fills a fresh result and leaves its verdict at
 * AmostraInsuficiente, with zero figures, when too few values remain.
 */
#include "validation/Estatistica.h"

#include "app/ErroLumeno.h"
#include "curves/AjusteCurva.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumeno {

namespace {

// The continued fraction of I_x(a, b) (modified Lentz), converging fast for
// x < (a + 1) / (a + b + 2).
double fracaoContinuaBeta(double a, double b, double x) {
    // Lentz replaces a vanishing denominator with this tiny value so no step divides by zero; the
    // loop stops once a full even-plus-odd step changes h by less than precisao, or after
    // iteracoes steps.
    constexpr double minimo = 1e-300;
    constexpr double precisao = 1e-15;
    constexpr int iteracoes = 1000;
    const double soma = a + b, mais = a + 1, menos = a - 1;
    double c = 1;
    double d = 1 - soma * x / mais;
    if (std::fabs(d) < minimo)
        d = minimo;
    d = 1 / d;
    double h = d;
    for (int m = 1; m <= iteracoes; ++m) {
        // Even coefficient m(b − m)x / ((a + 2m − 1)(a + 2m)); the odd one below is −(a + m)(a + b
        // + m)x / ((a + 2m)(a + 2m + 1)).
        const int m2 = 2 * m;
        // Even step.
        double termo = m * (b - m) * x / ((menos + m2) * (a + m2));
        d = 1 + termo * d;
        if (std::fabs(d) < minimo)
            d = minimo;
        c = 1 + termo / c;
        if (std::fabs(c) < minimo)
            c = minimo;
        d = 1 / d;
        h *= d * c;
        // Odd step.
        termo = -(a + m) * (soma + m) * x / ((a + m2) * (mais + m2));
        d = 1 + termo * d;
        if (std::fabs(d) < minimo)
            d = minimo;
        c = 1 + termo / c;
        if (std::fabs(c) < minimo)
            c = minimo;
        d = 1 / d;
        const double fator = d * c;
        h *= fator;
        if (std::fabs(fator - 1) < precisao)
            break;
    }
    return h;
}

// P(T > t) for t ≥ 0: ½·I_x(ν/2, ½), x = ν/(ν + t²).
double caudaT(double t, double graus) {
    // x = ν/(ν + t²) falls from 1 at t = 0 towards 0 as t grows, so the tail falls from ½ to 0,
    // the monotony QuantilT relies on; e.g. ν = 1, t = 1 give x = ½ and a tail of ¼.
    return 0.5 * BetaIncompletaRegularizada(graus / 2, 0.5, graus / (graus + t * t));
}

int sinal(double v) {
    // Returns −1, 0 or 1; a NaN compares false both ways and gives 0.
    return (v > 0) - (v < 0);
}

}  // namespace

QString textoVeredito(Veredito v) {
    switch (v) {
        case Veredito::Passa:
            return QStringLiteral("passa");
        case Veredito::NaoPassa:
            return QStringLiteral("não passa");
        case Veredito::AmostraInsuficiente:
            break;
    }
    // AmostraInsuficiente, and any value outside the three listed, land here.
    return QStringLiteral("amostra insuficiente");
}

double BetaIncompletaRegularizada(double a, double b, double x) {
    // The negated comparisons reject NaN as well as out-of-range values.
    if (!(a > 0) || !(b > 0) || !(x >= 0) || !(x <= 1) || !std::isfinite(a) || !std::isfinite(b))
        throw ErroLumeno(QStringLiteral("Função beta incompleta fora do domínio."));
    if (x == 0 || x == 1)
        return x;
    // The front factor x^a(1 − x)^b / B(a, b) is built in logarithms so large a or b do not
    // overflow the gamma functions; log1p keeps precision for small x.
    const double logFrente =
        std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x);
    const double frente = std::exp(logFrente);
    // Below the switch point the fraction for (a, b, x) converges quickly; above it the symmetry
    // I_x(a, b) = 1 − I_{1−x}(b, a) is used, whose fraction then converges quickly.
    if (x < (a + 1) / (a + b + 2))
        return frente * fracaoContinuaBeta(a, b, x) / a;
    return 1 - frente * fracaoContinuaBeta(b, a, 1 - x) / b;
}

double DistribuicaoT(double t, double graus) {
    if (!(graus > 0))
        throw ErroLumeno(QStringLiteral("Distribuição t sem graus de liberdade."));
    if (std::isnan(t))
        throw ErroLumeno(QStringLiteral("Distribuição t de um valor indefinido."));
    if (std::isinf(t))
        return t > 0 ? 1 : 0;
    // The tail is taken on |t| and mirrored, so a negative t returns the small lower tail directly
    // rather than 1 minus a number near 1.
    const double cauda = caudaT(std::fabs(t), graus);
    return t >= 0 ? 1 - cauda : cauda;
}

double QuantilT(double p, double graus) {
    if (!(p > 0) || !(p < 1))
        throw ErroLumeno(QStringLiteral("Quantil da distribuição t fora de (0, 1)."));
    if (!(graus > 0) || !std::isfinite(graus))
        throw ErroLumeno(QStringLiteral("Distribuição t sem graus de liberdade."));
    if (p == 0.5)
        return 0;
    // Solved on the upper tail, which keeps its relative precision far out.
    const double alvo = p > 0.5 ? 1 - p : p;
    // Doubling keeps caudaT(baixo) > alvo ≥ caudaT(alto); e.g. ν = 1 and p = 0.975 give alvo
    // 0.025, and alto doubles to 16 with baixo at 8, around the quantile near 12.7.
    double baixo = 0, alto = 1;
    while (caudaT(alto, graus) > alvo) {
        baixo = alto;
        alto *= 2;
        if (!std::isfinite(alto))
            return p > 0.5 ? alto : -alto;
    }
    // Bisection ends when the midpoint no longer falls strictly between the bounds, i.e. they are
    // adjacent doubles; 300 halvings is only a cap.
    for (int i = 0; i < 300; ++i) {
        const double meio = baixo + (alto - baixo) / 2;
        if (meio <= baixo || meio >= alto)
            break;
        (caudaT(meio, graus) > alvo ? baixo : alto) = meio;
    }
    const double t = baixo + (alto - baixo) / 2;
    return p > 0.5 ? t : -t;
}

ResultadoTeste TesteSinais(const std::vector<double>& desvios) {
    ResultadoTeste r;
    r.limite = zCritico;
    for (double d : desvios) {
        if (d == 0)
            continue;
        ++r.n;
        if (d > 0)
            ++r.contagem;
    }
    if (r.n < minimoAmostra)
        return r;
    const double n = r.n;
    // Normal approximation with continuity correction; e.g. N = 10 and P = 8 give (3 − 0.5)/1.581
    // ≈ 1.58, which passes.
    r.estatistica = (std::fabs(r.contagem - n / 2) - 0.5) / (0.5 * std::sqrt(n));
    r.veredito = r.estatistica < zCritico ? Veredito::Passa : Veredito::NaoPassa;
    return r;
}

ResultadoTeste TesteSequencias(const std::vector<double>& desvios) {
    ResultadoTeste r;
    r.limite = zCriticoUnilateral;
    // anterior = 0 means no nonzero sign has been seen yet, so the first kept value counts no
    // change.
    int anterior = 0;
    for (double d : desvios) {
        const int s = sinal(d);
        if (s == 0)
            continue;
        ++r.n;
        if (anterior != 0 && s != anterior)
            ++r.contagem;
        anterior = s;
    }
    if (r.n < minimoAmostra)
        return r;
    const double n = r.n;
    // E.g. N = 10 and S = 2 give (4.5 − 2 − 0.5)/1.5 ≈ 1.33, which passes; S = 1 gives 2, which
    // fails. More changes than expected make z negative, which always passes.
    r.estatistica = ((n - 1) / 2 - r.contagem - 0.5) / (0.5 * std::sqrt(n - 1));
    r.veredito = r.estatistica < r.limite ? Veredito::Passa : Veredito::NaoPassa;
    return r;
}

ResultadoTeste TesteVies(const std::vector<double>& percentuais) {
    ResultadoTeste r;
    // Zeros are kept here: n is the full count of values.
    r.n = static_cast<int>(percentuais.size());
    if (r.n < minimoAmostra)
        return r;
    const double n = r.n;
    double soma = 0;
    for (double p : percentuais)
        soma += p;
    r.media = soma / n;
    double quadrados = 0, soma2 = 0;
    for (double p : percentuais) {
        quadrados += (p - r.media) * (p - r.media);
        soma2 += p * p;
    }
    // Equal deviations leave the rounding of the mean as their spread: none.
    if (nuloNoArredondamento(quadrados, soma2, percentuais.size()))
        quadrados = 0;
    // n ≥ minimoAmostra makes n − 1 at least 4, so neither division is by zero.
    r.erroPadrao = std::sqrt(quadrados / (n - 1)) / std::sqrt(n);
    r.limite = TCritico95(n - 1);
    if (r.erroPadrao > 0)
        r.estatistica = r.media / r.erroPadrao;
    else if (r.media != 0)
        r.estatistica = std::copysign(std::numeric_limits<double>::infinity(), r.media);
    // With no spread and a zero mean, estatistica stays 0 and the test passes.
    r.veredito = std::fabs(r.estatistica) < r.limite ? Veredito::Passa : Veredito::NaoPassa;
    return r;
}

ResultadoPettitt TestePettitt(const std::vector<double>& serie) {
    ResultadoPettitt r;
    r.n = static_cast<int>(serie.size());
    if (r.n < 2)
        return r;
    long long U = 0;
    // t is the 0-based index of x_{t+1}; adding sgn(x_t − x_j) over every j updates U exactly,
    // since the pairs with j below t cancel those counted in earlier steps and j = t adds 0.
    for (int t = 0; t + 1 < r.n; ++t) {
        const double xt = serie[static_cast<size_t>(t)];
        for (double xj : serie)
            U += sinal(xt - xj);
        // Strict > keeps the first t on a tie.
        if (std::llabs(U) > r.K) {
            r.K = std::llabs(U);
            r.t = t + 1;
        }
    }
    if (r.t == 0)
        r.t = 1;  // every U_t is 0: no change anywhere
    const double n = r.n;
    const double K = static_cast<double>(r.K);
    // E.g. N = 10 and K = 20: 6·400/1100 ≈ 2.18, p ≈ 2·0.113 ≈ 0.23, no change; with K = 0 the raw
    // value 2 is capped to 1.
    r.p = std::min(1.0, 2 * std::exp(-6 * K * K / (n * n * n + n * n)));
    // For 2 ≤ n below minimoAmostra, t, K and p are filled but the verdict stays
    // AmostraInsuficiente.
    if (r.n >= minimoAmostra)
        r.veredito = r.p < 0.05 ? Veredito::NaoPassa : Veredito::Passa;
    return r;
}

}  // namespace lumeno
