// The rating table ("tabela cota-vazão") of a rating: the discharge at each stage of a
// range, read from the rating's curves piece by piece. Stages in centimetres, discharges in
// m³/s.
//
// Which curve gives the discharge at stage h (ChaveCotaVazao::avaliar):
//  - inside the measured range [CotaMin, CotaMax] of one or more curves: that curve (where
//    ranges overlap, the one with the higher number); flag "medida";
//  - in a gap (a, b) between two ranges, from the curve whose range ends at a ("below") to
//    the one whose range starts at b ("above"; on a tie of ends, the higher number), flag
//    "interpolada":
//      where the two curves cross inside [a, b] (the discharges of both equal, found by
//      sampling the gap at 512 points and bisecting a change of sign; of several
//      crossings, the one nearest the gap's middle), the curve below up to the crossing
//      and the curve above beyond it: the table runs on without a step;
//      where they do not cross, ln Q linear in h between the curve below's discharge at a
//      and the curve above's at b (linear in Q when one of them is not positive);
//  - below every range: the lowest curve continued; flag "extrapolada";
//  - above every range: the extrapolation chosen for a curve (by default the last one made
//    of it; "none" is a choice) whose 30 points reach the stage, read along its polyline
//    (of several curves, the one with the higher number), else the highest curve
//    continued; flag "extrapolada". The first stage of a table that an extrapolation gives
//    after one it did not, and the first after its end, are marked as the join.
// "Lowest" and "highest" are the curves with the lowest CotaMin and the highest CotaMax
// (the higher number on a tie). A curve gives its own discharge (VazaoCurva): a power law
// is 0 at or below its h0. A discharge below zero (a polynomial continued beyond its data)
// is written as 0: a river does not flow backwards.
//
// The table's stages are h_i = lowest + i·step for i = 0, 1, … while h_i does not pass the
// highest stage by more than a millionth of a step; each is rounded to 1e-6 cm, so that a
// step of 0.1 cm gives 250.3 and not 250.30000000000001. The classic layout puts the stages
// that are whole centimetres into rows of decimetres (250 for 250 … 259 cm) and columns of
// centimetres 0 … 9; only decimetres that hold a stage become rows, so that its size
// follows the table's and not the range's.
#pragma once

#include "curves/CurvaTrecho.h"
#include "hydraulics/Extrapolacao.h"

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace lumeno {

enum class SituacaoCota { Medida, Interpolada, Extrapolada };

// "medida", "interpolada", "extrapolada".
QString textoSituacao(SituacaoCota situacao);

// A curve of a rating: its number and its parameters and stage range (no rows needed).
struct CurvaDoAjuste {
    int numero = 0;
    CurvaTrecho curva;
};

struct CotaAvaliada {
    double cota = 0;
    double vazao = 0;
    // The curve (for an extrapolation, the curve it continues; for a discharge interpolated
    // in ln Q between two curves, the lower one).
    int curva = 0;
    SituacaoCota situacao = SituacaoCota::Medida;
    int curvaAcima = 0;   // the upper curve of an interpolation in ln Q; 0 otherwise
    int metodo = 0;       // the extrapolation method (MetodoExtrapolacao) giving it; 0 none
    bool juncao = false;  // set by MontarTabelaCotaVazao
};

// "medida", "interpolada", "extrapolada", with the extrapolation method and the join:
// "extrapolada (Manning)", "extrapolada (Manning, junção)", "extrapolada (junção)".
QString textoSituacao(const CotaAvaliada& c);
// The curve's number, or "1–2" for an interpolation in ln Q between curves 1 and 2.
QString textoCurva(const CotaAvaliada& c);

// "Logarítmica", "Stevens", "Manning".
QString nomeMetodoExtrapolacao(int metodo);
// "Manning (K = 0.29) até 780 cm", "Logarítmica até 700 cm".
QString descricaoExtrapolacao(const RegistroExtrapolacao& e);

class ChaveCotaVazao {
public:
    // Curves whose algorithm gives no curve or whose range is not a range (CotaMin above
    // CotaMax, or not finite) are left out, and so are extrapolations without points.
    ChaveCotaVazao(std::vector<CurvaDoAjuste> curvas,
                   std::vector<RegistroExtrapolacao> extrapolacoes);

    bool vazia() const { return curvas_.empty(); }
    const std::vector<CurvaDoAjuste>& curvas() const { return curvas_; }
    // The extrapolations, in the order they were made.
    const std::vector<RegistroExtrapolacao>& extrapolacoes() const { return extrapolacoes_; }

    // The curves that have extrapolations, in increasing number.
    std::vector<int> curvasExtrapoladas() const;
    // The position in extrapolacoes() of the one used above the ranges for curve `curva`;
    // none when it has none or "none" was chosen.
    std::optional<size_t> extrapolacaoEscolhida(int curva) const;
    // Chooses it (none: the curve's equation continued). A position that is not one of the
    // curve's extrapolations is ignored.
    void escolherExtrapolacao(int curva, std::optional<size_t> posicao);
    // The choices as the table's header names them: "curva 2: Manning (K = 0.29) até 780 cm;
    // curva 1: nenhuma"; "nenhuma" when no curve has one.
    QString descricaoEscolhas() const;

    // The lowest stage of the curves' ranges and the highest of the ranges and of the chosen
    // extrapolations (cm); 0 when there is no curve.
    double cotaMinima() const;
    double cotaMaxima() const;

    // Requires a curve (vazia() false).
    CotaAvaliada avaliar(double cota) const;

private:
    // A stretch no curve's range covers, between two that do.
    struct Lacuna {
        double de = 0, ate = 0;
        size_t abaixo = 0, acima = 0;      // positions in curvas_
        std::optional<double> cruzamento;  // where the two curves cross
        double vazaoDe = 0, vazaoAte = 0;  // below's discharge at `de`, above's at `ate`
    };
    void montarLacunas();
    CotaAvaliada avaliarLacuna(const Lacuna& l, double cota) const;

    const CurvaDoAjuste& maisBaixa() const { return curvas_[maisBaixa_]; }
    const CurvaDoAjuste& maisAlta() const { return curvas_[maisAlta_]; }

    std::vector<CurvaDoAjuste> curvas_;
    std::vector<RegistroExtrapolacao> extrapolacoes_;
    std::map<int, std::optional<size_t>> escolhas_;  // by curve number
    std::vector<Lacuna> lacunas_;                    // in increasing stage
    // Positions in curvas_ (so that the object copies safely).
    size_t maisBaixa_ = 0;
    size_t maisAlta_ = 0;
};

// Most stages in one table.
constexpr int maximoCotasTabela = 100000;
// The stages a table may hold: |h| up to this (cm), in steps of at least 1e-6 cm.
constexpr double maximaCotaTabela = 1e9;

// The table from `de` to `ate` (cm) in steps of `passo` (cm). Throws ErroLumeno for a rating
// without curves, a step that is not positive or finer than the 1e-6 cm the stages are
// kept to, an end below the start, a value that is not a number, a stage beyond
// ±maximaCotaTabela, or more than maximoCotasTabela stages.
std::vector<CotaAvaliada> MontarTabelaCotaVazao(const ChaveCotaVazao& chave, double de, double ate,
                                                double passo);

// Where the discharge falls as the stage rises: the first such stage and how many there
// are. Values that are not numbers are passed over.
struct DecrescimoTabela {
    size_t posicao = 0;  // in the table; the stage before it had a larger discharge
    size_t anterior = 0;
    int total = 0;
};
std::optional<DecrescimoTabela> PrimeiroDecrescimo(const std::vector<CotaAvaliada>& tabela);
// "A vazão diminui de 69.549 m³/s em 245 cm para 67.989 m³/s em 246 cm" (and how many more
// places), or an empty text for a table that never falls.
QString AvisoNaoMonotonica(const std::vector<CotaAvaliada>& tabela);

// The classic layout: rows of decimetres, columns of centimetres 0 … 9; a cell holds the
// position in the table of its stage, or −1 where the table has no stage at that whole
// centimetre.
struct LinhaDecimetro {
    long long cota = 0;  // the row's first stage, a multiple of 10 cm
    std::array<int, 10> posicoes{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
std::vector<LinhaDecimetro> TabelaDecimetrica(const std::vector<CotaAvaliada>& tabela);
// The flags of a decimetre's cells, as runs of centimetres: "medida", "0–4 medida; 5–9
// interpolada".
QString SituacaoDecimetro(const LinhaDecimetro& linha, const std::vector<CotaAvaliada>& tabela);

// The text of a discharge as the table shows it: three decimals; empty when it is not a
// number.
QString textoVazaoTabela(double vazao);

// A number that a file shows as the table does: with `casas` decimals, or, with −1, in
// the shortest form that reads back the same.
struct NumeroMostrado {
    double valor = 0;
    int casas = -1;
};

// A table laid out for a file: rows of empty, text or number cells.
using CelulaExportacao = std::variant<std::monostate, QString, double, NumeroMostrado>;
using GradeExportacao = std::vector<std::vector<CelulaExportacao>>;

// What heads an exported table: the station, the rating and its extrapolations.
struct CabecalhoTabela {
    QString estacao;       // "99990001 Estação Demonstração"
    QString ajuste;        // the rating's name (or "Ajuste atual") and its validity
    QString extrapolacao;  // ChaveCotaVazao::descricaoEscolhas()
};

// The list layout: the heading, then "Cota (cm)", "Vazão (m³/s)", "Curva", "Situação" and one
// row per stage.
GradeExportacao GradeLista(const CabecalhoTabela& cabecalho,
                           const std::vector<CotaAvaliada>& tabela);
// The classic layout: the heading, then "Cota (cm)", the centimetres 0 … 9 and "Situação",
// and one row per decimetre.
GradeExportacao GradeDecimetrica(const CabecalhoTabela& cabecalho,
                                 const std::vector<CotaAvaliada>& tabela,
                                 const std::vector<LinhaDecimetro>& linhas);

// The grid as CSV text: with `portugues`, cells separated by ";" and numbers with a decimal
// comma (for spreadsheets set to Portuguese), otherwise "," and a decimal point. A double is
// written with the fewest digits that read back to the same double, a NumeroMostrado as the
// table shows it; a value that is not a number leaves its cell empty and is counted in
// `vazios`. Texts are quoted when they hold the separator, a quote or a line break. Lines
// end with CR LF.
QString TextoCsv(const GradeExportacao& grade, bool portugues, int* vazios = nullptr);

enum class FormatoTabela { Xls, Xlsx, Csv };

// The format a file name asks for by its extension (case ignored); none for another one.
std::optional<FormatoTabela> formatoPorExtensao(const QString& arquivo);

// Writes the grid: .xls (BIFF5) or .xlsx through the spreadsheet writer (sheet "Sheet1",
// numbers whole), or CSV in UTF-8 with a byte-order mark. Returns how many values were not
// numbers and were left empty. Throws ErroLumeno when the file cannot be written (an
// existing one is then left as it was) or the grid does not fit the format (an .xls sheet
// holds 16,384 rows).
int ExportarTabela(const GradeExportacao& grade, const QString& arquivo, FormatoTabela formato,
                   bool csvPortugues);

}  // namespace lumeno
