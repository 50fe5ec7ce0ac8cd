// Saved ratings ("ajustes salvos"): a station's fitted curves kept in the database under a
// name, with the period in which the rating is valid (the end may stay open), the moment it
// was saved and a free note. Each curve keeps its number, algorithm and parameters (h0, k,
// m, r or degree and coefficients) to the bit, its colour, the stage and discharge range of
// the measurements it was fitted to, the SQL condition that selected them and the lines
// that describe it (the curve's validity lines of the station-data summary), and its
// mandatory points with their weights; the rating keeps its extrapolations (method, the 30
// points with their section factors and areas, colour, Manning's K, the curve each one
// continues).
//
// The network's official curves are kept as saved ratings too ("oficial"): one rating per
// consistency level and period of validity, each segment a curve with the network's
// parameters to the bit and its stage range (CotaMin … CotaMax) where the network says it
// holds; such a curve knows no measurements. An official rating is replaced only by another
// official one (a new import of the network's curves), never by a rating made here.
//
// Storage: the tables of schema versions 3 and 5 (data/EsquemaBanco.h). A rating is written or
// deleted in one transaction, so a failure leaves the stored ratings as they were. Names
// are unique per station without regard to case; replacing a rating of the same name
// happens only when the caller asks for it. A rating is stored only under a station that
// exists when the transaction writes it: one deleted meanwhile (by another window or
// program) is refused, never saved where nothing reaches it.
#pragma once

#include "app/ErroLumeno.h"
#include "curves/CriteriosAjuste.h"
#include "curves/CurvaTrecho.h"
#include "hydraulics/Extrapolacao.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lumeno {

class Conexao;

// The station of a rating being saved is not in the database (any more).
class ErroEstacaoAusente : public ErroLumeno {
public:
    using ErroLumeno::ErroLumeno;
};

struct CurvaSalva {
    int numero = 0;
    // Algoritmo, Grau, H0, K, M, R, Coeficientes, Cor and the ranges CotaMin … CotaMax and
    // VazaoMin … VazaoMax; no rows.
    CurvaTrecho curva;
    int totalMedicoes = 0;  // rows the curve held when it was saved (mandatory rows included)
    QStringList condicao;   // the lines of the SQL predicate that selected its rows
    QStringList validade;   // its validity lines, as the station-data summary shows them
    std::vector<PontoObrigatorio> pontos;
};

struct AjusteSalvo {
    int id = 0;  // IdAjuste once stored
    int estacao = 0;
    QString nome;
    QDate validoDe;
    QDate validoAte;  // invalid: valid from validoDe on, with no end
    QDateTime salvoEm;
    QString observacao;
    bool oficial = false;            // one of the network's official ratings (not to be changed)
    int nivel = 0;                   // the consistency level of an official rating; 0: none
    std::vector<CurvaSalva> curvas;  // numbered 1 … n in order
    std::vector<RegistroExtrapolacao> extrapolacoes;  // numbered 1 … in order
};

// A line of the list of a station's saved ratings.
struct ResumoAjusteSalvo {
    int id = 0;
    QString nome;
    QDate validoDe;
    QDate validoAte;
    QDateTime salvoEm;
    QString observacao;
    int totalCurvas = 0;
    bool oficial = false;
    int nivel = 0;
};

// Whether a saved curve has a line to draw and a discharge to give: an official curve
// always (over its stage range), a curve fitted here when it held two rows or more.
bool curvaTracavel(const AjusteSalvo& ajuste, const CurvaSalva& curva);

// "de 01/01/1995 a 31/12/2004", "a partir de 01/01/1995", "até 31/12/2004" or "".
QString textoValidade(const QDate& de, const QDate& ate);

// Copies the parameters, colour and ranges of a curve (the fields a saved curve keeps).
void copiarParametros(const CurvaTrecho& de, CurvaTrecho& para);

// Whether two ratings hold the same curves and extrapolations, every number to the bit
// (name, period, note and identity are not compared).
bool mesmoConteudo(const AjusteSalvo& a, const AjusteSalvo& b);

class AjustesSalvos {
public:
    explicit AjustesSalvos(Conexao& conexao) : conexao_(conexao) {}

    // The station's saved ratings, by start of validity and name.
    std::vector<ResumoAjusteSalvo> listar(int estacao);
    // The rating of the station with that name (compared without regard to case).
    std::optional<int> procurar(int estacao, const QString& nome);
    // Throws ErroLumeno when there is no rating `id`.
    AjusteSalvo ler(int id);

    // Stores `ajuste` (its id is ignored) and returns its new id. A rating of the station
    // with the same name is replaced when `substituir`, in the same transaction; otherwise
    // it makes the save fail. Throws ErroLumeno, storing nothing, for an empty name, a
    // period that ends before it starts, a rating without curves, curves not numbered
    // 1 … n or an extrapolation of a curve the rating does not have, and ErroEstacaoAusente
    // when the station is not in the database.
    int salvar(const AjusteSalvo& ajuste, bool substituir);

    // Replaces the station's official ratings of the levels `niveis` by `ajustes` (each
    // marked official, with its level), in one transaction. A name already taken by a
    // rating made here gets " (2)", " (3)", … Returns the number stored. Throws as salvar
    // does, storing nothing.
    int substituirOficiais(int estacao, const std::vector<int>& niveis,
                           std::vector<AjusteSalvo> ajustes);
    // How many official ratings the station has at those levels.
    int contarOficiais(int estacao, const std::vector<int>& niveis);

    void excluir(int id);
    // Every rating of the station (when the station is deleted). Runs inside the caller's
    // transaction when one is open.
    void excluirDaEstacao(int estacao);

private:
    void apagar(int id);
    bool oficial(int id);

    Conexao& conexao_;
};

}  // namespace lumeno
