// The discharge series leaves as a spreadsheet (.xls, .xlsx) or CSV, in two layouts:
//
// Long ("longo"): one line a day, the header data;cota;vazao;ajuste;marca — the date
//   dd/mm/yyyy, the day's stage (cm, 2 decimals), its discharge (m³/s, 3 decimals), the
//   rating it came from and its flags ("fora da faixa, estimado"); a field without value is
//   empty.
// Monthly ("mensal"), the network's layout of its discharge table: one line a month,
//   EstacaoCodigo;NivelConsistencia;Data;Hora;MediaDiaria;MetodoObtencaoVazoes;Maxima;
//   Minima;Media;DiaMaxima;DiaMinima;MaximaStatus;MinimaStatus;MediaStatus;MediaAnual;
//   MediaAnualStatus;Vazao01 … Vazao31;Vazao01Status … Vazao31Status. Data is the month's
//   first day, MediaDiaria 1; VazaoNN the day's discharge and VazaoNNStatus its stage's
//   status (empty where there is none). As the network does, the month's maximum, minimum
//   and mean (with their days and statuses) are given only for a month whose every day has
//   a discharge; the status of the mean is the most telling of the month's. Hora,
//   MetodoObtencaoVazoes and the annual mean are left empty.
//
// CSV: ";" between fields, a decimal point, lines ending in CR LF, UTF-8 without a
// byte-order mark; a text is quoted only when it holds ";", a quote or a line break.
// Spreadsheets: sheet "Sheet1", the same cells, numbers as numbers (rounded as in the CSV),
// the date as its dd/mm/yyyy text. An .xls sheet holds 16,384 rows: a longer long series is
// refused with a message that points to .xlsx or CSV.
#pragma once

#include "series/SerieVazoes.h"

#include <QString>

#include <variant>
#include <vector>

namespace lumeno {

enum class LayoutSerie { Longo, Mensal };

// A number and the decimals it is written with.
struct NumeroSerie {
    double valor = 0;
    int casas = 0;
};
using CelulaSerie = std::variant<std::monostate, QString, NumeroSerie>;
using GradeSerie = std::vector<std::vector<CelulaSerie>>;

GradeSerie GradeSerieLonga(const SerieVazoes& serie);
GradeSerie GradeSerieMensal(const SerieVazoes& serie, int codigoEstacao);

QString TextoCsvSerie(const GradeSerie& grade);

// Writes the layout to `arquivo` in the format of its extension (formatoPorExtensao of
// curves/TabelaCotaVazao.h). Throws ErroLumeno for
// another extension, a grid too long for .xls, or a file that cannot be written.
void ExportarSerie(const SerieVazoes& serie, int codigoEstacao, LayoutSerie layout,
                   const QString& arquivo);

}  // namespace lumeno
