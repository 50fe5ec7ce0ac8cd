/*
 * Builds time lines of stages and discharges for the charts and thins them for drawing. The
 * hydrograph builders fill a LinhaTempo with x in seconds since the epoch and y NaN at breaks;
 * DecimarPorColuna and FaixaY then work on the visible interval of such a line. Both find that
 * interval by binary search on x, so x must be in increasing order. A run of breaks comes out of
 * the decimation as one NaN point, so the chart draws one gap.
 */
#include "series/Decimacao.h"

#include <algorithm>
#include <cmath>

namespace lumeno {

namespace {

// The range [de, ate) of indices to look at: the points within [xMin, xMax] and the nearest
// one outside each end.
std::pair<size_t, size_t> trecho(const std::vector<double>& x, double xMin, double xMax) {
    // lower_bound gives the first x ≥ xMin and upper_bound the first x > xMax; each end then
    // widens by one point. Example: x = {0, 10, 20, 30}, xMin 12, xMax 25 gives 2 and 3, widened
    // to [1, 4), that is, 10, 20 and 30.
    size_t de = size_t(std::lower_bound(x.begin(), x.end(), xMin) - x.begin());
    size_t ate = size_t(std::upper_bound(x.begin(), x.end(), xMax) - x.begin());
    if (de > 0)
        --de;
    if (ate < x.size())
        ++ate;
    return {de, ate};
}

}  // namespace

qint32 diaDeSegundos(double segundos) {
    // floor sends a negative time to the day before. The offset is the one segundosEpoca uses, so
    // any second of day d maps back to d.
    return static_cast<qint32>(std::floor(segundos / 86400.0) + 2440588.0);
}

std::vector<QPointF> DecimarPorColuna(const LinhaTempo& linha, double xMin, double xMax,
                                      int colunas) {
    std::vector<QPointF> r;
    const auto& x = linha.x;
    const auto& y = linha.y;
    // An empty line, an empty or inverted interval or no columns gives no points.
    if (x.empty() || !(xMax > xMin) || colunas < 1)
        return r;
    const auto [de, ate] = trecho(x, xMin, xMax);
    // Maps x to a column index. Example: xMin 0, xMax 1000 and 100 columns give 0.1, so x = 57
    // falls in column 5. The two neighbours outside the interval get columns below 0 or at or
    // above colunas, which is why the column is a signed long long.
    const double escala = colunas / (xMax - xMin);
    // With few points all are kept. A NaN is added only as the first point or after a number, so a
    // run of NaNs collapses to one.
    if (ate - de <= size_t(colunas) * 4) {
        r.reserve(ate - de);
        for (size_t i = de; i < ate; ++i)
            if (!std::isnan(y[i]) || r.empty() || !std::isnan(r.back().y()))
                r.emplace_back(x[i], y[i]);
        return r;
    }
    r.reserve(size_t(colunas) * 4 + 16);
    // The run of points in the current column.
    bool aberta = false;
    long long coluna = 0;
    size_t primeiro = 0, menor = 0, maior = 0, ultimo = 0;
    // Emits the run's first, lowest, highest and last points in index order, which keeps x
    // increasing. Each repeated index is written once, so a run of one point gives one point.
    auto fechar = [&] {
        if (!aberta)
            return;
        size_t indices[4] = {primeiro, menor, maior, ultimo};
        std::sort(indices, indices + 4);
        for (int k = 0; k < 4; ++k)
            if (k == 0 || indices[k] != indices[k - 1])
                r.emplace_back(x[indices[k]], y[indices[k]]);
        aberta = false;
    };
    for (size_t i = de; i < ate; ++i) {
        // A break ends the run so that no column spans it. It is emitted only after a number, so
        // consecutive NaNs, and a NaN at the very start, add nothing.
        if (std::isnan(y[i])) {
            fechar();
            if (!r.empty() && !std::isnan(r.back().y()))
                r.emplace_back(x[i], y[i]);
            continue;
        }
        const auto c = static_cast<long long>(std::floor((x[i] - xMin) * escala));
        if (aberta && c != coluna)
            fechar();
        if (!aberta) {
            aberta = true;
            coluna = c;
            primeiro = menor = maior = i;
        }
        // Strict comparisons keep the earliest index on ties.
        if (y[i] < y[menor])
            menor = i;
        if (y[i] > y[maior])
            maior = i;
        ultimo = i;
    }
    // Flushes the run of the last column.
    fechar();
    return r;
}

std::optional<std::pair<double, double>> FaixaY(const LinhaTempo& linha, double xMin, double xMax) {
    // Unlike trecho, this does not widen the interval: only points inside [xMin, xMax] count, NaNs
    // are skipped, and nullopt comes back when none is a number.
    const auto de =
        size_t(std::lower_bound(linha.x.begin(), linha.x.end(), xMin) - linha.x.begin());
    const auto ate =
        size_t(std::upper_bound(linha.x.begin(), linha.x.end(), xMax) - linha.x.begin());
    std::optional<std::pair<double, double>> r;
    for (size_t i = de; i < ate; ++i) {
        const double v = linha.y[i];
        if (std::isnan(v))
            continue;
        if (!r)
            r = std::pair{v, v};
        r->first = std::min(r->first, v);
        r->second = std::max(r->second, v);
    }
    return r;
}

LinhaTempo HidrogramaCotas(const CotasNivel& cotas) {
    LinhaTempo l;
    l.x.reserve(cotas.leituras.size() + cotas.medias.size() + 16);
    l.y.reserve(l.x.capacity());
    // When the gap before a point exceeds 1.5 days, a NaN goes at the midpoint. Example: means at
    // noon of days 10 and 12 are two days apart, so a break lands at noon of day 11. Daily means
    // one day apart join up. No second NaN follows a NaN.
    constexpr double intervalo = 1.5 * 86400;
    auto adicionar = [&](double x, double y) {
        if (!l.x.empty() && x - l.x.back() > intervalo && !std::isnan(l.y.back())) {
            l.x.push_back((l.x.back() + x) / 2);
            l.y.push_back(std::nan(""));
        }
        l.x.push_back(x);
        l.y.push_back(y);
    };
    size_t m = 0;
    const auto& leituras = cotas.leituras;
    for (size_t i = 0; i < leituras.size();) {
        // Both lists are walked in day order. The means of days before the current reading's day
        // go first.
        while (m < cotas.medias.size() && cotas.medias[m].dia < leituras[i].dia) {
            adicionar(segundosEpoca(cotas.medias[m].dia), cotas.medias[m].cota);
            ++m;
        }
        // A day's readings take the place of its stored mean.
        if (m < cotas.medias.size() && cotas.medias[m].dia == leituras[i].dia)
            ++m;
        const qint32 dia = leituras[i].dia;
        // Adds every reading of this day at its second of the day. This advances i to the next
        // day.
        for (; i < leituras.size() && leituras[i].dia == dia; ++i)
            adicionar(segundosEpoca(dia, leituras[i].segundo), leituras[i].cota);
    }
    // Means after the last reading.
    for (; m < cotas.medias.size(); ++m)
        adicionar(segundosEpoca(cotas.medias[m].dia), cotas.medias[m].cota);
    return l;
}

namespace {

// One point per day of the series, at noon, with whatever valor gives; a NaN value becomes a
// break.
template <class F>
LinhaTempo diaria(const SerieVazoes& serie, F valor) {
    LinhaTempo l;
    l.x.reserve(serie.dias.size());
    l.y.reserve(serie.dias.size());
    for (const DiaSerie& d : serie.dias) {
        l.x.push_back(segundosEpoca(d.dia));
        l.y.push_back(valor(d));
    }
    return l;
}

}  // namespace

LinhaTempo HidrogramaVazoes(const SerieVazoes& serie) {
    return diaria(serie, [](const DiaSerie& d) { return d.vazao; });
}

LinhaTempo HidrogramaCotasDiarias(const SerieVazoes& serie) {
    return diaria(serie, [](const DiaSerie& d) { return d.cota; });
}

// Keeps only the days that have a discharge and carry any bit of marcas. No NaN points are added,
// so consecutive kept days are joined even across gaps.
LinhaTempo DiasMarcados(const SerieVazoes& serie, unsigned marcas) {
    LinhaTempo l;
    for (const DiaSerie& d : serie.dias)
        if ((d.marcas & marcas) && d.temVazao()) {
            l.x.push_back(segundosEpoca(d.dia));
            l.y.push_back(d.vazao);
        }
    return l;
}

}  // namespace lumeno
