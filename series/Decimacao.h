// Long time series drawn on a few hundred pixels. A chart of 30 years of 15-minute stages
// holds a million points, which no screen shows: per column of pixels only the first,
// lowest, highest and last point that fall in it are drawn, in their order, so that the
// line through them covers the same pixels as the whole line (every peak and trough kept)
// and a redraw costs a few thousand points whatever the length of the series.
//
// Time on the charts is in seconds since 01/01/1970 00:00 UTC (the charts' date axis).
#pragma once

#include "series/RegistroCotas.h"
#include "series/SerieVazoes.h"

#include <QPointF>

#include <optional>
#include <utility>
#include <vector>

namespace lumeno {

// Seconds since the epoch of second `segundo` of day `dia` (QDate::toJulianDay).
inline double segundosEpoca(qint32 dia, double segundo = 43200) {
    return (double(dia) - 2440588.0) * 86400.0 + segundo;
}
// The day (QDate::toJulianDay) of a time in seconds since the epoch.
qint32 diaDeSegundos(double segundos);

// A line: x increasing, y NaN where the line breaks.
struct LinhaTempo {
    std::vector<double> x;
    std::vector<double> y;
};

// The points of `linha` to draw between xMin and xMax on `colunas` columns of pixels (the
// nearest point outside each end too, so that the line reaches the edges). A break (NaN)
// is kept as one NaN point. All of them when there are no more than 4 a column.
std::vector<QPointF> DecimarPorColuna(const LinhaTempo& linha, double xMin, double xMax,
                                      int colunas);

// The lowest and highest y of the points between xMin and xMax; none when there is none.
std::optional<std::pair<double, double>> FaixaY(const LinhaTempo& linha, double xMin, double xMax);

// The stage hydrograph of a record: every reading at its time, and the stored daily mean
// at noon of a day without readings; the line breaks where no stage comes for more than a
// day and a half.
LinhaTempo HidrogramaCotas(const CotasNivel& cotas);

// The daily discharges (or the daily stages) of a series at noon of each day; NaN on days
// without one.
LinhaTempo HidrogramaVazoes(const SerieVazoes& serie);
LinhaTempo HidrogramaCotasDiarias(const SerieVazoes& serie);
// The days of the series that have a discharge and any of the flags `marcas`, at their
// discharge (no breaks).
LinhaTempo DiasMarcados(const SerieVazoes& serie, unsigned marcas);

}  // namespace lumeno
