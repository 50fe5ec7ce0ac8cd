// The stage record ("cotas") of a station: per consistency level, the readings of the
// gauge (day, time of day, stage in cm, the network's status) and the daily means stored
// with their status, as the network keeps them (a day may have both, or either).
//
// Storage (schema version 5, data/EsquemaBanco.h): one row of CotaMes per station
// (IdEstacao), consistency level and month (Mes, the first day, ISO text), with the number
// of days that have a stage and two packed lists, little-endian:
//   Leituras  14 bytes a reading: day of the month (1 byte), second of the day (4 bytes,
//             0 … 86399), status (1 byte, 255 empty), stage (8-byte IEEE double);
//   Medias    10 bytes a day: day of the month, status, stage (as above).
// Thirty years of readings every 15 minutes are then 360 rows that read in a few
// milliseconds, where a row per reading would take seconds. A record is replaced level by
// level in one transaction: all of it or, on any error, nothing.
#pragma once

#include "app/ErroLumeno.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace lumeno {

class Conexao;

// The network's status of a stage.
namespace StatusCota {
constexpr int Vazio = -1;  // none given
constexpr int Branco = 0;
constexpr int Real = 1;
constexpr int Estimado = 2;
constexpr int Duvidoso = 3;
constexpr int ReguaSeca = 4;
}  // namespace StatusCota

// "", "Branco", "Real", "Estimado", "Duvidoso", "Régua seca" (another value as its number).
QString textoStatusCota(int status);

// "Dado bruto (nível 1)", "Dado consistido (nível 2)", "Nível n".
QString nomeNivel(int nivel);

// The rank of a status where several meet (a day of readings, a month): the most telling
// first — Duvidoso 5, Estimado 4, Régua seca 3, Real 2, Branco 1, none (or another) 0.
int pesoStatusCota(int status);

struct LeituraCota {
    qint32 dia = 0;      // QDate::toJulianDay
    qint32 segundo = 0;  // of the day, 0 … 86399
    double cota = 0;     // cm
    qint8 status = StatusCota::Vazio;
};

struct MediaDiariaCota {
    qint32 dia = 0;
    double cota = 0;
    qint8 status = StatusCota::Vazio;
};

// A station's stages at one consistency level: readings by day and time, daily means by
// day (at most one a day).
struct CotasNivel {
    int nivel = 0;
    std::vector<LeituraCota> leituras;
    std::vector<MediaDiariaCota> medias;

    // Days that have a reading or a daily mean.
    int dias() const;
    bool vazio() const { return leituras.empty() && medias.empty(); }
    // The first and last day with a stage (invalid when empty).
    QDate inicio() const;
    QDate fim() const;
};

// What a station has at one level.
struct ResumoCotasNivel {
    int nivel = 0;
    int dias = 0;
    int leituras = 0;
    QDate inicio;  // first month
    QDate fim;     // last day of the last month
};

// Called with the share stored so far, 0–100.
using ProgressoCotas = std::function<void(int)>;

class RegistroCotas {
public:
    explicit RegistroCotas(Conexao& conexao) : conexao_(conexao) {}

    // The station's levels that have stages, with their counts, by level.
    std::vector<ResumoCotasNivel> resumo(int estacao);
    // Days with a stage at the levels `niveis` (every level when empty).
    int contarDias(int estacao, const std::vector<int>& niveis = {});

    // The stages of one level, whole or of the months that meet [de, ate] (an invalid date
    // leaves that end open), trimmed to those days. Throws ErroBanco for a row that does not
    // read back (a damaged file).
    CotasNivel ler(int estacao, int nivel, const QDate& de = QDate(), const QDate& ate = QDate());

    // Replaces, in one transaction, the station's stages of each level in `niveis` by it.
    // Readings must come in order of day and time, means in order of day, one a day (as
    // the importers make them); anything else throws ErroLumeno before a row is changed.
    // Returns the number of days stored.
    int substituir(int estacao, const std::vector<CotasNivel>& niveis,
                   const ProgressoCotas& progresso = {});

    // Every stage of the station (when the station is deleted). Runs inside the caller's
    // transaction when one is open.
    void excluirDaEstacao(int estacao);

private:
    Conexao& conexao_;
};

}  // namespace lumeno
