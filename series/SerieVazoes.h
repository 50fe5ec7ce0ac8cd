// The discharge series of a station: its stage record turned into daily discharges by its
// ratings. Stages in cm, discharges in m³/s, one value a calendar day.
//
// The day's stage (CotasDiarias): the mean of that day's readings, unrounded (read at 88 and
// 81 cm the day is 84.5 cm); only a day without readings takes the stored daily mean. The
// day is Estimado or Duvidoso when one of the stages it comes from is.
//
// The rating of a day: one rating for the whole period, or each rating of a set within its
// period of validity, both ends included (an invalid end leaves that side open); where two
// ratings of the set are valid on the same day, the one whose validity starts later serves
// (the newer rating), and of those the one listed first.
//
// The segment of the rating (a curve of it, over its stage range CotaMin … CotaMax): the
// one whose range holds the stage; at a limit shared by two segments, and wherever ranges
// overlap, the lower one (lower CotaMin, then lower CotaMax, then lower number). A stage
// outside every range takes the nearest segment — the lowest below them, the highest above
// them, in a gap the one whose range is nearer (the lower on a tie) — and is flagged "fora
// da faixa"; above every range, an extrapolation kept with the rating that reaches the stage
// gives the discharge along its points instead (flagged "extrapolada"). A discharge below
// zero (a polynomial continued beyond its data) is 0.
//
// Flags of a day: "sem cota" (no stage), "sem curva" (no rating valid on the date),
// "fora da faixa", "extrapolada" (above the highest or below the lowest measurement the
// segment was fitted to, for a rating that knows them: a rating fitted here, not the
// network's), "estimado" and "duvidoso" (the stage's status). Summaries count the days of
// each flag; the discharges of flagged days are in them, and so are their counts.
#pragma once

#include "curves/AjustesSalvos.h"
#include "series/RegistroCotas.h"

#include <QDate>
#include <QString>

#include <cmath>
#include <limits>
#include <vector>

namespace lumeno {

class Conexao;

namespace MarcaDia {
constexpr unsigned SemCota = 1;
constexpr unsigned SemCurva = 2;
constexpr unsigned ForaDaFaixa = 4;
constexpr unsigned Extrapolada = 8;
constexpr unsigned Estimado = 16;
constexpr unsigned Duvidoso = 32;
constexpr unsigned todas[] = {SemCota, SemCurva, ForaDaFaixa, Extrapolada, Estimado, Duvidoso};
}  // namespace MarcaDia

// "sem cota", "sem curva", "fora da faixa", "extrapolada", "estimado", "duvidoso".
QString textoMarca(unsigned marca);
// The day's flags in that order, separated by ", "; empty when none.
QString textoMarcas(unsigned marcas);

// A day's stage.
struct CotaDia {
    qint32 dia = 0;  // QDate::toJulianDay
    double cota = 0;
    int leituras = 0;  // readings it is the mean of; 0 when it is the stored daily mean
    qint8 status = StatusCota::Vazio;  // the most telling status of its stages
    unsigned marcas = 0;               // MarcaDia::Estimado, MarcaDia::Duvidoso
};

// The stages of every day that has one, in day order.
std::vector<CotaDia> CotasDiarias(const CotasNivel& cotas);

// A rating as the series uses it.
struct SegmentoSerie {
    int numero = 0;
    CurvaTrecho curva;             // parameters and stage range CotaMin … CotaMax (cm)
    bool conheceMedicoes = false;  // the range is that of the measurements it was fitted to
};

struct AjusteSerie {
    int id = 0;
    QString nome;
    QDate validoDe;
    QDate validoAte;
    bool oficial = false;
    std::vector<SegmentoSerie> segmentos;  // lower first
    std::vector<RegistroExtrapolacao> extrapolacoes;

    bool validoEm(const QDate& d) const {
        return (!validoDe.isValid() || d >= validoDe) && (!validoAte.isValid() || d <= validoAte);
    }
};

// The curves of a saved rating that give discharges (curvaTracavel, a computable algorithm,
// a finite range with CotaMin ≤ CotaMax).
AjusteSerie AjusteParaSerie(const AjusteSalvo& ajuste);

enum class ModoAjustes {
    UmParaTodoPeriodo,  // the first rating, whatever its period of validity
    CadaUmNoSeuPeriodo,
};

struct DiaSerie {
    qint32 dia = 0;
    double cota = std::numeric_limits<double>::quiet_NaN();
    double vazao = std::numeric_limits<double>::quiet_NaN();
    int ajuste = -1;   // position in SerieVazoes::ajustes; −1 when none
    int segmento = 0;  // the curve's number in its rating; 0 for an extrapolation or none
    qint8 status = StatusCota::Vazio;
    unsigned marcas = 0;

    QDate data() const { return QDate::fromJulianDay(dia); }
    bool temVazao() const { return !std::isnan(vazao); }
};

struct SerieVazoes {
    int nivel = 0;
    QDate de;
    QDate ate;
    std::vector<AjusteSerie> ajustes;
    std::vector<DiaSerie> dias;  // every day from de to ate

    // The rating's name of a day (empty when none).
    QString nomeAjuste(const DiaSerie& d) const {
        return d.ajuste < 0 ? QString() : ajustes[size_t(d.ajuste)].nome;
    }
};

// The series from `de` to `ate` (both included; invalid: the first or last day of the stage
// record). Throws ErroLumeno when there is no rating with a curve, when the period is empty
// or ends before it starts, and when it is longer than 200 years.
SerieVazoes CalcularSerie(const CotasNivel& cotas, std::vector<AjusteSerie> ajustes,
                          ModoAjustes modo, QDate de = QDate(), QDate ate = QDate());

// Which ratings a series uses: their ids, and how.
struct EscolhaAjustes {
    ModoAjustes modo = ModoAjustes::CadaUmNoSeuPeriodo;
    std::vector<int> ids;
};

// The station's official ratings at that consistency level, by start of validity.
std::vector<int> AjustesOficiais(Conexao& conexao, int estacao, int nivel);

// The series of a station from its stored stages of level `nivel` and the saved ratings
// chosen. The consistency level of the stages and of the curves is the same: an official
// rating of another level is refused (a rating fitted here has none and serves any level).
// Throws ErroLumeno also when no rating is chosen, a rating does not exist, or the station
// has no stages at that level (within the period, when one is given).
SerieVazoes SerieDaEstacao(Conexao& conexao, int estacao, int nivel, const EscolhaAjustes& escolha,
                           const QDate& de = QDate(), const QDate& ate = QDate());

// Days of each flag among some days.
struct ContagemMarcas {
    int dias = 0;
    int comVazao = 0;
    int semCota = 0;
    int semCurva = 0;
    int foraDaFaixa = 0;
    int extrapolada = 0;
    int estimado = 0;
    int duvidoso = 0;

    void contar(const DiaSerie& d);
    int daMarca(unsigned marca) const;
    // "12 sem cota, 3 fora da faixa" (the flags that occur); "nenhum dia marcado" when none.
    QString texto() const;
};

// A month or a year of the series.
struct ResumoPeriodo {
    int ano = 0;
    int mes = 0;  // 1 … 12; 0 for a year
    ContagemMarcas marcas;
    double media = std::numeric_limits<double>::quiet_NaN();  // of the days with discharge
    double maxima = std::numeric_limits<double>::quiet_NaN();
    double minima = std::numeric_limits<double>::quiet_NaN();
    QDate diaMaxima;  // the first day of the maximum
    QDate diaMinima;
    bool completo = false;  // every day of the month or year has a discharge

    int diasCalendario() const;
};

std::vector<ResumoPeriodo> ResumoMensal(const SerieVazoes& serie);
std::vector<ResumoPeriodo> ResumoAnual(const SerieVazoes& serie);
// The whole series.
ResumoPeriodo ResumoTotal(const SerieVazoes& serie);

// The flow-duration curve ("curva de permanência") of the days with discharge: the
// discharges from the largest down, the i-th of n exceeded or equalled i/(n + 1) of the time
// (Weibull's plotting position), and the discharge exceeded p % of the time read linearly
// between them (the largest or smallest beyond the ends).
struct CurvaPermanencia {
    std::vector<double> vazoes;  // decreasing
    ContagemMarcas marcas;       // of the days in it

    bool vazia() const { return vazoes.empty(); }
    double percentual(size_t i) const { return 100.0 * double(i + 1) / double(vazoes.size() + 1); }
    // Requires a discharge.
    double excedida(double p) const;
};

CurvaPermanencia Permanencia(const SerieVazoes& serie);

}  // namespace lumeno
