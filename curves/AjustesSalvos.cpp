/*
 * Stores, reads, compares and deletes saved ratings of a station in SQLite. A rating is one
 * AjusteSalvo row plus rows in seven child tables keyed by its id: curves, their condition and
 * validity texts, mandatory points, table points, extrapolations and extrapolation points. salvar
 * checks the rating, opens a transaction unless the caller already has one, deletes any same-named
 * rating it may replace, inserts the header, takes the new id from last_insert_rowid and then
 * inserts every part. ler rebuilds the rating with one query per table and attaches child rows to
 * curves by their number. apagar deletes the parts table by table, and the callers supply the
 * transaction.
 */
#include "curves/AjustesSalvos.h"

#include "app/ErroLumeno.h"
#include "app/Formato.h"
#include "data/Conexao.h"
#include "data/Consulta.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace lumeno {

namespace {

// The longest rating name validar accepts, counted after trimming; a 61-character name throws.
constexpr int tamanhoNome = 60;

// Doubles are stored as they are (in columns without a declared type, which keep −0);
// SQLite keeps no NaN, so a NaN is stored as NULL and read back as NaN.
QVariant real(double v) {
    return std::isnan(v) ? QVariant() : QVariant(v);
}

// A NULL column yields a quiet NaN rather than 0, so an absent optional value reads back as NaN.
double real(const QVariant& v) {
    return v.isNull() ? std::numeric_limits<double>::quiet_NaN() : v.toDouble();
}

// An unset date is stored as NULL and a valid one as "yyyy-MM-dd" text. In that form, text order
// is date order, which lets listar sort on ValidoDe; SQLite sorts NULLs first, so ratings with no
// start date are listed first.
QVariant dataIso(const QDate& d) {
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
}

// Both NULL and text that does not parse as an ISO date give an invalid QDate.
QDate dataDeIso(const QVariant& v) {
    return v.isNull() ? QDate() : QDate::fromString(v.toString(), Qt::ISODate);
}

// Reads back the SalvoEm timestamp that salvar writes with Qt::ISODate; NULL gives an invalid
// QDateTime.
QDateTime momentoDeIso(const QVariant& v) {
    return v.isNull() ? QDateTime() : QDateTime::fromString(v.toString(), Qt::ISODate);
}

// Compares bit patterns, not values. Unlike ==, 0.0 and −0.0 differ, and a NaN equals a NaN with
// the same bits.
bool mesmosBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Equality of saved content: the integer fields, texts and point count are checked first, then
// every double bit by bit. The curve's station is not compared.
bool mesmaCurva(const CurvaSalva& a, const CurvaSalva& b) {
    const CurvaTrecho& x = a.curva;
    const CurvaTrecho& y = b.curva;
    if (a.numero != b.numero || a.totalMedicoes != b.totalMedicoes || a.condicao != b.condicao ||
        a.validade != b.validade || a.pontos.size() != b.pontos.size() ||
        x.Algoritmo != y.Algoritmo || x.Grau != y.Grau || x.Cor != y.Cor)
        return false;
    // The eight scalar parameters and extremes in one loop; the first pair that differs ends the
    // comparison.
    for (const auto& [u, v] : {std::pair{x.H0, y.H0},
                               {x.K, y.K},
                               {x.M, y.M},
                               {x.R, y.R},
                               {x.CotaMin, y.CotaMin},
                               {x.CotaMax, y.CotaMax},
                               {x.VazaoMin, y.VazaoMin},
                               {x.VazaoMax, y.VazaoMax}})
        if (!mesmosBits(u, v))
            return false;
    // Every coefficient slot is compared, not only 0 … Grau.
    for (size_t i = 0; i < x.Coeficientes.size(); ++i)
        if (!mesmosBits(x.Coeficientes[i], y.Coeficientes[i]))
            return false;
    if (x.PontosTabela.size() != y.PontosTabela.size())
        return false;
    for (size_t i = 0; i < x.PontosTabela.size(); ++i)
        if (!mesmosBits(x.PontosTabela[i].cota, y.PontosTabela[i].cota) ||
            !mesmosBits(x.PontosTabela[i].vazao, y.PontosTabela[i].vazao))
            return false;
    // The point counts already matched in the first test, so indexing b.pontos here stays in
    // range; each weight must also match.
    for (size_t i = 0; i < a.pontos.size(); ++i)
        if (!mesmosBits(a.pontos[i].cota, b.pontos[i].cota) ||
            !mesmosBits(a.pontos[i].vazao, b.pontos[i].vazao) ||
            a.pontos[i].peso != b.pontos[i].peso)
            return false;
    return true;
}

// Two extrapolations match when method, colour and curve number are equal, Manning's K matches
// bitwise, and every point, factor and area matches bitwise.
bool mesmaExtrapolacao(const RegistroExtrapolacao& a, const RegistroExtrapolacao& b) {
    if (a.metodo != b.metodo || a.cor != b.cor || a.curva != b.curva || !mesmosBits(a.K, b.K))
        return false;
    for (size_t k = 0; k < a.pontos.size(); ++k)
        if (!mesmosBits(a.pontos[k].cota, b.pontos[k].cota) ||
            !mesmosBits(a.pontos[k].vazao, b.pontos[k].vazao) ||
            !mesmosBits(a.fatores[k], b.fatores[k]) || !mesmosBits(a.areas[k], b.areas[k]))
            return false;
    return true;
}

// The tables of a rating's parts, each with the column that names the rating.
const char* const partes[][2] = {
    {"PontoTabelaCurvaSalva", "Ajuste"},
    {"PontoExtrapolacaoSalvo", "Ajuste"},
    {"ExtrapolacaoSalva", "Ajuste"},
    {"PontoObrigatorioSalvo", "Ajuste"},
    {"ValidadeCurvaSalva", "Ajuste"},
    {"CondicaoCurvaSalva", "Ajuste"},
    {"CurvaSalva", "Ajuste"},
    {"AjusteSalvo", "IdAjuste"},
};

// Runs before any database work, so a rejected rating writes nothing. The checks are: a non-blank
// name of at most tamanhoNome characters after trimming; an end date not before the start date,
// checked only when both are set; at least one curve; and valid curve and extrapolation
// references.
void validar(const AjusteSalvo& a) {
    if (a.nome.trimmed().isEmpty())
        throw ErroLumeno(QStringLiteral("Digite o nome do ajuste."), QStringLiteral("Atenção"));
    if (a.nome.trimmed().size() > tamanhoNome)
        throw ErroLumeno(
            QStringLiteral("O nome do ajuste deve ter no máximo %1 caracteres.").arg(tamanhoNome),
            QStringLiteral("Atenção"));
    if (a.validoDe.isValid() && a.validoAte.isValid() && a.validoAte < a.validoDe)
        throw ErroLumeno(
            QStringLiteral("O fim da validade do ajuste deve ser igual ou posterior ao início."),
            QStringLiteral("Atenção"));
    if (a.curvas.empty())
        throw ErroLumeno(QStringLiteral("Não há curvas ajustadas para salvar."),
                         QStringLiteral("Atenção"));
    // The curves must be numbered 1, 2, … in vector order, because ler and the extrapolations
    // refer to them by number. For example, curves numbered 1 and 3 fail at the second one with
    // "de 1 a 2".
    for (size_t i = 0; i < a.curvas.size(); ++i)
        if (a.curvas[i].numero != static_cast<int>(i) + 1)
            throw ErroLumeno(QStringLiteral("As curvas do ajuste devem ser numeradas de 1 a %1.")
                                 .arg(a.curvas.size()));
    // An extrapolation must name a curve number between 1 and the number of curves; 0 or 4 with
    // three curves throws.
    for (const RegistroExtrapolacao& e : a.extrapolacoes)
        if (e.curva < 1 || e.curva > static_cast<int>(a.curvas.size()))
            throw ErroLumeno(QStringLiteral("Extrapolação de uma curva que o ajuste não tem (%1).")
                                 .arg(e.curva));
}

}  // namespace

// The four cases: both dates give "de X a Y", only the start gives "a partir de X", only the end
// gives "até Y", and neither gives an empty string.
QString textoValidade(const QDate& de, const QDate& ate) {
    if (de.isValid() && ate.isValid())
        return QStringLiteral("de ") + dataTexto(de) + QStringLiteral(" a ") + dataTexto(ate);
    if (de.isValid())
        return QStringLiteral("a partir de ") + dataTexto(de);
    if (ate.isValid())
        return QStringLiteral("até ") + dataTexto(ate);
    return QString();
}

// An official rating's curves are drawn regardless of their data; any other curve needs at least
// two measurements.
bool curvaTracavel(const AjusteSalvo& ajuste, const CurvaSalva& curva) {
    return ajuste.oficial || curva.totalMedicoes >= 2;
}

// Copies the fitted result of a curve: algorithm, degree, H0, K, M, R, coefficients, table points,
// colour and the four extremes. Every other member of `para` keeps its value.
void copiarParametros(const CurvaTrecho& de, CurvaTrecho& para) {
    para.Algoritmo = de.Algoritmo;
    para.Grau = de.Grau;
    para.H0 = de.H0;
    para.K = de.K;
    para.M = de.M;
    para.R = de.R;
    para.Coeficientes = de.Coeficientes;
    para.PontosTabela = de.PontosTabela;
    para.Cor = de.Cor;
    para.CotaMin = de.CotaMin;
    para.CotaMax = de.CotaMax;
    para.VazaoMin = de.VazaoMin;
    para.VazaoMax = de.VazaoMax;
}

// Compares only the curves and extrapolations, in order; name, dates, note, official flag, level
// and id are ignored. The same curves in another order count as different.
bool mesmoConteudo(const AjusteSalvo& a, const AjusteSalvo& b) {
    if (a.curvas.size() != b.curvas.size() || a.extrapolacoes.size() != b.extrapolacoes.size())
        return false;
    for (size_t i = 0; i < a.curvas.size(); ++i)
        if (!mesmaCurva(a.curvas[i], b.curvas[i]))
            return false;
    for (size_t i = 0; i < a.extrapolacoes.size(); ++i)
        if (!mesmaExtrapolacao(a.extrapolacoes[i], b.extrapolacoes[i]))
            return false;
    return true;
}

// One summary per rating of the station, with its curve count from a correlated subquery, sorted
// by start date and then by name ignoring case.
std::vector<ResumoAjusteSalvo> AjustesSalvos::listar(int estacao) {
    Consulta q(conexao_);
    q.SQL << QStringLiteral(
                 "select a.IdAjuste, a.Nome, a.ValidoDe, a.ValidoAte, a.SalvoEm, a.Observacao, "
                 "a.Oficial, a.Nivel,")
          << QStringLiteral(
                 "(select count(*) from CurvaSalva c where c.Ajuste = a.IdAjuste) "
                 "as total")
          << QStringLiteral("from AjusteSalvo a where a.Estacao = :est")
          << QStringLiteral("order by a.ValidoDe, a.Nome COLLATE NOCASE");
    q.definirParametro(QStringLiteral("est"), estacao);
    q.abrir();
    std::vector<ResumoAjusteSalvo> r;
    // Oficial is stored as an integer, and any nonzero value reads as true. salvar writes a level
    // of 0 as NULL.
    for (q.primeiro(); !q.eof(); q.proximo())
        r.push_back({q.campo(QStringLiteral("IdAjuste")).comoInteiro(),
                     q.campo(QStringLiteral("Nome")).comoTexto(),
                     dataDeIso(q.valor(QStringLiteral("ValidoDe"))),
                     dataDeIso(q.valor(QStringLiteral("ValidoAte"))),
                     momentoDeIso(q.valor(QStringLiteral("SalvoEm"))),
                     q.campo(QStringLiteral("Observacao")).comoTexto(),
                     q.campo(QStringLiteral("total")).comoInteiro(),
                     q.campo(QStringLiteral("Oficial")).comoInteiro() != 0,
                     q.campo(QStringLiteral("Nivel")).comoInteiro()});
    return r;
}

// The name is trimmed and compared ignoring case, so "Curva A" finds a stored "curva a". Returns
// nullopt when the station has no such rating.
std::optional<int> AjustesSalvos::procurar(int estacao, const QString& nome) {
    Consulta q(conexao_);
    q.SQL << QStringLiteral("select IdAjuste from AjusteSalvo")
          << QStringLiteral("where Estacao = :est and Nome = :nome COLLATE NOCASE");
    q.definirParametro(QStringLiteral("est"), estacao);
    q.definirParametro(QStringLiteral("nome"), nome.trimmed());
    q.abrir();
    if (q.vazio())
        return std::nullopt;
    return q.campo(QStringLiteral("IdAjuste")).comoInteiro();
}

// Reads the header first and throws if it is missing. It then runs one query per child table, each
// bound to :id by the consulta lambda. Child rows that name a curve number the rating does not
// have are skipped.
AjusteSalvo AjustesSalvos::ler(int id) {
    // Each query lives in a unique_ptr that is released at the end of its own block.
    auto consulta = [this, id](const QString& sql) {
        auto q = std::make_unique<Consulta>(conexao_);
        q->SQL << sql;
        q->definirParametro(QStringLiteral("id"), id);
        q->abrir();
        return q;
    };
    AjusteSalvo a;
    {
        auto q = consulta(QStringLiteral("select * from AjusteSalvo where IdAjuste = :id"));
        if (q->vazio())
            throw ErroLumeno(QStringLiteral("O ajuste salvo não foi encontrado no banco de dados."),
                             QStringLiteral("Erro"));
        a.id = id;
        a.estacao = q->campo(QStringLiteral("Estacao")).comoInteiro();
        a.nome = q->campo(QStringLiteral("Nome")).comoTexto();
        a.validoDe = dataDeIso(q->valor(QStringLiteral("ValidoDe")));
        a.validoAte = dataDeIso(q->valor(QStringLiteral("ValidoAte")));
        a.salvoEm = momentoDeIso(q->valor(QStringLiteral("SalvoEm")));
        a.observacao = q->campo(QStringLiteral("Observacao")).comoTexto();
        a.oficial = q->campo(QStringLiteral("Oficial")).comoInteiro() != 0;
        a.nivel = q->campo(QStringLiteral("Nivel")).comoInteiro();
    }
    {
        auto q =
            consulta(QStringLiteral("select * from CurvaSalva where Ajuste = :id order by Numero"));
        // Coefficient i is read from column cA0 + i, which relies on A1, A2, … following A0 in the
        // table's column order.
        const int cA0 = q->indiceCampo(QStringLiteral("A0"));
        for (q->primeiro(); !q->eof(); q->proximo()) {
            CurvaSalva s;
            s.numero = q->campo(QStringLiteral("Numero")).comoInteiro();
            CurvaTrecho& c = s.curva;
            c.Algoritmo = q->campo(QStringLiteral("Algoritmo")).comoInteiro();
            c.Grau = q->campo(QStringLiteral("Grau")).comoInteiro();
            c.H0 = real(q->valor(QStringLiteral("H0")));
            c.K = real(q->valor(QStringLiteral("K")));
            c.M = real(q->valor(QStringLiteral("M")));
            c.R = real(q->valor(QStringLiteral("R")));
            for (int i = 0; i < static_cast<int>(c.Coeficientes.size()); ++i)
                c.Coeficientes[static_cast<size_t>(i)] = real(q->valor(cA0 + i));
            // Colours are written widened to qlonglong, so 0xFFFFFFFF is stored as 4294967295, not
            // −1, and narrows back unchanged.
            c.Cor = static_cast<std::uint32_t>(q->valor(QStringLiteral("Cor")).toLongLong());
            c.CotaMin = real(q->valor(QStringLiteral("CotaMin")));
            c.CotaMax = real(q->valor(QStringLiteral("CotaMax")));
            c.VazaoMin = real(q->valor(QStringLiteral("VazaoMin")));
            c.VazaoMax = real(q->valor(QStringLiteral("VazaoMax")));
            // Curves carry no station column; each curve takes the station from the header.
            c.Estacao = a.estacao;
            s.totalMedicoes = q->campo(QStringLiteral("TotalMedicoes")).comoInteiro();
            a.curvas.push_back(std::move(s));
        }
    }
    // A linear search by curve number that returns nullptr for rows of a curve that was not
    // loaded.
    auto curva = [&a](int numero) -> CurvaSalva* {
        for (CurvaSalva& s : a.curvas)
            if (s.numero == numero)
                return &s;
        return nullptr;
    };
    // The two text tables share one layout: true fills `condicao` from CondicaoCurvaSalva and
    // false fills `validade` from ValidadeCurvaSalva. Sorting by Curva, then Ordem, gives back the
    // lines in their saved order.
    for (const bool condicao : {true, false}) {
        auto q = consulta(QStringLiteral("select Curva, Texto from %1 where Ajuste = :id "
                                         "order by Curva, Ordem")
                              .arg(condicao ? QStringLiteral("CondicaoCurvaSalva")
                                            : QStringLiteral("ValidadeCurvaSalva")));
        for (q->primeiro(); !q->eof(); q->proximo())
            if (CurvaSalva* s = curva(q->campo(QStringLiteral("Curva")).comoInteiro()))
                (condicao ? s->condicao : s->validade)
                    << q->valor(QStringLiteral("Texto")).toString();
    }
    {
        auto q =
            consulta(QStringLiteral("select Curva, Cota, Vazao from PontoTabelaCurvaSalva "
                                    "where Ajuste = :id order by Curva, Ordem"));
        for (q->primeiro(); !q->eof(); q->proximo())
            if (CurvaSalva* s = curva(q->campo(QStringLiteral("Curva")).comoInteiro()))
                s->curva.PontosTabela.push_back({real(q->valor(QStringLiteral("Cota"))),
                                                 real(q->valor(QStringLiteral("Vazao")))});
    }
    {
        auto q =
            consulta(QStringLiteral("select * from PontoObrigatorioSalvo where Ajuste = :id "
                                    "order by Curva, Ordem"));
        for (q->primeiro(); !q->eof(); q->proximo())
            if (CurvaSalva* s = curva(q->campo(QStringLiteral("Curva")).comoInteiro()))
                s->pontos.push_back({real(q->valor(QStringLiteral("Cota"))),
                                     real(q->valor(QStringLiteral("Vazao"))),
                                     q->campo(QStringLiteral("Peso")).comoInteiro()});
    }
    {
        // Extrapolations are read in Numero order. salvar numbers them 1, 2, … by position, so the
        // points below can find theirs at index Extrapolacao − 1.
        auto q = consulta(
            QStringLiteral("select * from ExtrapolacaoSalva where Ajuste = :id order by Numero"));
        for (q->primeiro(); !q->eof(); q->proximo()) {
            RegistroExtrapolacao e;
            e.metodo = q->campo(QStringLiteral("Metodo")).comoInteiro();
            e.curva = q->campo(QStringLiteral("Curva")).comoInteiro();
            e.cor = static_cast<std::uint32_t>(q->valor(QStringLiteral("Cor")).toLongLong());
            e.K = real(q->valor(QStringLiteral("KManning")));
            a.extrapolacoes.push_back(e);
        }
        auto p =
            consulta(QStringLiteral("select * from PontoExtrapolacaoSalvo where Ajuste = :id "
                                    "order by Extrapolacao, Ordem"));
        // Point rows whose extrapolation number or Ordem falls outside 1 … pontosExtrapolacao are
        // skipped instead of indexing out of range. Any other row fills the slot for its Ordem.
        for (p->primeiro(); !p->eof(); p->proximo()) {
            const int q = p->campo(QStringLiteral("Extrapolacao")).comoInteiro();
            const int k = p->campo(QStringLiteral("Ordem")).comoInteiro();
            if (q < 1 || q > static_cast<int>(a.extrapolacoes.size()) || k < 1 ||
                k > pontosExtrapolacao)
                continue;
            RegistroExtrapolacao& e = a.extrapolacoes[static_cast<size_t>(q - 1)];
            const auto i = static_cast<size_t>(k - 1);
            e.pontos[i] = {real(p->valor(QStringLiteral("Vazao"))),
                           real(p->valor(QStringLiteral("Cota")))};
            e.fatores[i] = real(p->valor(QStringLiteral("Fator")));
            e.areas[i] = real(p->valor(QStringLiteral("Area")));
        }
    }
    return a;
}

// Returns the id of the newly inserted header. Replacing a rating deletes the old rows and inserts
// new ones, so the id changes.
int AjustesSalvos::salvar(const AjusteSalvo& ajuste, bool substituir) {
    validar(ajuste);
    const QString nome = ajuste.nome.trimmed();
    // Inside the caller's transaction when one is open (substituirOficiais).
    std::optional<Transacao> transacao;
    if (!conexao_.emTransacao())
        transacao.emplace(conexao_);
    {
        // Under the write lock: the station cannot go before the rating is stored.
        Consulta estacao(conexao_);
        estacao.SQL << QStringLiteral(
            "select count(*) as total from estacao where IdEstacao = :est");
        estacao.definirParametro(QStringLiteral("est"), ajuste.estacao);
        estacao.abrir();
        // A missing station throws ErroEstacaoAusente before anything is written.
        if (estacao.campo(QStringLiteral("total")).comoInteiro() == 0)
            throw ErroEstacaoAusente(
                QStringLiteral("O ajuste \"%1\" não foi salvo: a sua estação não existe mais no "
                               "banco de dados.")
                    .arg(nome),
                QStringLiteral("Atenção"));
    }
    // A rating with the same name, ignoring case, is only replaced when `substituir` is set;
    // otherwise saving throws.
    if (const auto existente = procurar(ajuste.estacao, nome)) {
        if (!substituir)
            throw ErroLumeno(
                QStringLiteral("Já existe um ajuste salvo com o nome \"%1\" para esta estação.")
                    .arg(nome),
                QStringLiteral("Atenção"));
        // A non-official rating may not overwrite an official one with the same name, but an
        // official rating may replace either kind.
        if (!ajuste.oficial && oficial(*existente))
            throw ErroLumeno(QStringLiteral("O ajuste \"%1\" é uma curva oficial da rede e não "
                                            "pode ser alterado. Salve o ajuste com outro nome.")
                                 .arg(nome),
                             QStringLiteral("Atenção"));
        apagar(*existente);
    }

    Consulta cabecalho(conexao_);
    cabecalho.SQL << QStringLiteral(
                         "insert into AjusteSalvo (Estacao, Nome, ValidoDe, ValidoAte, SalvoEm, "
                         "Observacao, Oficial, Nivel)")
                  << QStringLiteral(
                         "values (:est, :nome, :de, :ate, :salvo, :obs, :oficial, "
                         ":nivel)");
    cabecalho.definirParametro(QStringLiteral("est"), ajuste.estacao);
    cabecalho.definirParametro(QStringLiteral("nome"), nome);
    cabecalho.definirParametro(QStringLiteral("de"), dataIso(ajuste.validoDe));
    cabecalho.definirParametro(QStringLiteral("ate"), dataIso(ajuste.validoAte));
    // A valid salvoEm is kept, so a rating that was read and saved again keeps its original time;
    // otherwise the current time is used.
    const QDateTime salvo =
        ajuste.salvoEm.isValid() ? ajuste.salvoEm : QDateTime::currentDateTime();
    cabecalho.definirParametro(QStringLiteral("salvo"), salvo.toString(Qt::ISODate));
    cabecalho.definirParametro(QStringLiteral("obs"), ajuste.observacao);
    cabecalho.definirParametro(QStringLiteral("oficial"), ajuste.oficial ? 1 : 0);
    // A level of 0 is stored as NULL.
    cabecalho.definirParametro(QStringLiteral("nivel"),
                               ajuste.nivel != 0 ? QVariant(ajuste.nivel) : QVariant());
    cabecalho.executar();
    // last_insert_rowid must run on the same connection right after the header insert, before the
    // curve inserts change it.
    Consulta ultimo(conexao_);
    ultimo.SQL << QStringLiteral("select last_insert_rowid() as id");
    ultimo.abrir();
    const int id = ultimo.campo(QStringLiteral("id")).comoInteiro();

    // The insert statements are built once with the id bound; each curve, line and point then only
    // rebinds the parameters that change.
    Consulta curva(conexao_);
    curva.SQL << QStringLiteral(
                     "insert into CurvaSalva (Ajuste, Numero, Algoritmo, Grau, H0, K, M, R, A0, "
                     "A1, A2, A3, A4, A5, A6, A7, A8, A9, Cor, CotaMin, CotaMax, VazaoMin, "
                     "VazaoMax, TotalMedicoes)")
              << QStringLiteral(
                     "values (:id, :n, :alg, :grau, :h0, :k, :m, :r, :a0, :a1, :a2, :a3, :a4, "
                     ":a5, :a6, :a7, :a8, :a9, :cor, :cmin, :cmax, :vmin, :vmax, :total)");
    curva.definirParametro(QStringLiteral("id"), id);
    // This query's statement text is set per table inside the loop, because the condition and
    // validity lines go to two tables.
    Consulta linha(conexao_);
    linha.definirParametro(QStringLiteral("id"), id);
    Consulta ponto(conexao_);
    ponto.SQL << QStringLiteral(
        "insert into PontoObrigatorioSalvo (Ajuste, Curva, Ordem, Cota, Vazao, Peso) "
        "values (:id, :n, :ordem, :cota, :vazao, :peso)");
    ponto.definirParametro(QStringLiteral("id"), id);
    Consulta pontoTabela(conexao_);
    pontoTabela.SQL << QStringLiteral(
        "insert into PontoTabelaCurvaSalva (Ajuste, Curva, Ordem, Cota, Vazao) "
        "values (:id, :n, :ordem, :cota, :vazao)");
    pontoTabela.definirParametro(QStringLiteral("id"), id);
    for (const CurvaSalva& s : ajuste.curvas) {
        const CurvaTrecho& c = s.curva;
        curva.definirParametro(QStringLiteral("n"), s.numero);
        curva.definirParametro(QStringLiteral("alg"), c.Algoritmo);
        curva.definirParametro(QStringLiteral("grau"), c.Grau);
        curva.definirParametro(QStringLiteral("h0"), real(c.H0));
        curva.definirParametro(QStringLiteral("k"), real(c.K));
        curva.definirParametro(QStringLiteral("m"), real(c.M));
        curva.definirParametro(QStringLiteral("r"), real(c.R));
        // Binds :a0, :a1, … for each coefficient slot; the statement names the ten parameters :a0
        // … :a9.
        for (int i = 0; i < static_cast<int>(c.Coeficientes.size()); ++i)
            curva.definirParametro(QStringLiteral("a%1").arg(i),
                                   real(c.Coeficientes[static_cast<size_t>(i)]));
        curva.definirParametro(QStringLiteral("cor"), static_cast<qlonglong>(c.Cor));
        curva.definirParametro(QStringLiteral("cmin"), real(c.CotaMin));
        curva.definirParametro(QStringLiteral("cmax"), real(c.CotaMax));
        curva.definirParametro(QStringLiteral("vmin"), real(c.VazaoMin));
        curva.definirParametro(QStringLiteral("vmax"), real(c.VazaoMax));
        curva.definirParametro(QStringLiteral("total"), s.totalMedicoes);
        curva.executar();

        linha.definirParametro(QStringLiteral("n"), s.numero);
        for (const bool condicao : {true, false}) {
            // Lines get Ordem 1, 2, … in list order, which ler sorts on.
            linha.SQL = QStringList{QStringLiteral("insert into %1 (Ajuste, Curva, Ordem, Texto) "
                                                   "values (:id, :n, :ordem, :texto)")
                                        .arg(condicao ? QStringLiteral("CondicaoCurvaSalva")
                                                      : QStringLiteral("ValidadeCurvaSalva"))};
            const QStringList& textos = condicao ? s.condicao : s.validade;
            for (int i = 0; i < textos.size(); ++i) {
                linha.definirParametro(QStringLiteral("ordem"), i + 1);
                linha.definirParametro(QStringLiteral("texto"), textos[i]);
                linha.executar();
            }
        }

        ponto.definirParametro(QStringLiteral("n"), s.numero);
        // Points get Ordem starting at 1, in vector order, which ler uses to restore the order.
        for (size_t i = 0; i < s.pontos.size(); ++i) {
            ponto.definirParametro(QStringLiteral("ordem"), static_cast<int>(i) + 1);
            ponto.definirParametro(QStringLiteral("cota"), real(s.pontos[i].cota));
            ponto.definirParametro(QStringLiteral("vazao"), real(s.pontos[i].vazao));
            ponto.definirParametro(QStringLiteral("peso"), s.pontos[i].peso);
            ponto.executar();
        }

        pontoTabela.definirParametro(QStringLiteral("n"), s.numero);
        for (size_t i = 0; i < c.PontosTabela.size(); ++i) {
            pontoTabela.definirParametro(QStringLiteral("ordem"), static_cast<int>(i) + 1);
            pontoTabela.definirParametro(QStringLiteral("cota"), real(c.PontosTabela[i].cota));
            pontoTabela.definirParametro(QStringLiteral("vazao"), real(c.PontosTabela[i].vazao));
            pontoTabela.executar();
        }
    }

    Consulta extrapolacao(conexao_);
    extrapolacao.SQL << QStringLiteral(
        "insert into ExtrapolacaoSalva (Ajuste, Numero, Curva, Metodo, Cor, KManning) "
        "values (:id, :q, :curva, :metodo, :cor, :k)");
    extrapolacao.definirParametro(QStringLiteral("id"), id);
    Consulta pontoExtrapolado(conexao_);
    pontoExtrapolado.SQL << QStringLiteral(
        "insert into PontoExtrapolacaoSalvo (Ajuste, Extrapolacao, Ordem, Cota, Vazao, Fator, "
        "Area) values (:id, :q, :ordem, :cota, :vazao, :fator, :area)");
    pontoExtrapolado.definirParametro(QStringLiteral("id"), id);
    // Extrapolations are numbered by position, starting at 1, and their points by k + 1. ler reads
    // both numbers back as indices.
    for (size_t i = 0; i < ajuste.extrapolacoes.size(); ++i) {
        const RegistroExtrapolacao& e = ajuste.extrapolacoes[i];
        const int q = static_cast<int>(i) + 1;
        extrapolacao.definirParametro(QStringLiteral("q"), q);
        extrapolacao.definirParametro(QStringLiteral("curva"), e.curva);
        extrapolacao.definirParametro(QStringLiteral("metodo"), e.metodo);
        extrapolacao.definirParametro(QStringLiteral("cor"), static_cast<qlonglong>(e.cor));
        extrapolacao.definirParametro(QStringLiteral("k"), real(e.K));
        extrapolacao.executar();
        pontoExtrapolado.definirParametro(QStringLiteral("q"), q);
        for (size_t k = 0; k < e.pontos.size(); ++k) {
            pontoExtrapolado.definirParametro(QStringLiteral("ordem"), static_cast<int>(k) + 1);
            pontoExtrapolado.definirParametro(QStringLiteral("cota"), real(e.pontos[k].cota));
            pontoExtrapolado.definirParametro(QStringLiteral("vazao"), real(e.pontos[k].vazao));
            pontoExtrapolado.definirParametro(QStringLiteral("fator"), real(e.fatores[k]));
            pontoExtrapolado.definirParametro(QStringLiteral("area"), real(e.areas[k]));
            pontoExtrapolado.executar();
        }
    }
    // The transaction is only committed here when salvar opened it. Inside substituirOficiais the
    // caller commits, and an exception in any insert skips this line.
    if (transacao)
        transacao->confirmar();
    return id;
}

// A missing id counts as not official.
bool AjustesSalvos::oficial(int id) {
    Consulta q(conexao_);
    q.SQL << QStringLiteral("select Oficial from AjusteSalvo where IdAjuste = :id");
    q.definirParametro(QStringLiteral("id"), id);
    q.abrir();
    return !q.vazio() && q.campo(QStringLiteral("Oficial")).comoInteiro() != 0;
}

// Counts the official ratings of the station whose level is in `niveis`; each match adds 1 through
// the bool. An empty `niveis` gives 0.
int AjustesSalvos::contarOficiais(int estacao, const std::vector<int>& niveis) {
    int total = 0;
    for (const ResumoAjusteSalvo& r : listar(estacao))
        total += r.oficial && std::find(niveis.begin(), niveis.end(), r.nivel) != niveis.end();
    return total;
}

// One transaction covers the whole step: it deletes the official ratings of the given levels, then
// saves each new rating as official for this station. salvar joins that transaction, so a failure
// in any save leaves confirmar unreached. Returns the number of ratings saved.
int AjustesSalvos::substituirOficiais(int estacao, const std::vector<int>& niveis,
                                      std::vector<AjusteSalvo> ajustes) {
    Transacao transacao(conexao_);
    for (const ResumoAjusteSalvo& r : listar(estacao))
        if (r.oficial && std::find(niveis.begin(), niveis.end(), r.nivel) != niveis.end())
            apagar(r.id);
    for (AjusteSalvo& a : ajustes) {
        a.estacao = estacao;
        a.oficial = true;
        const QString base = a.nome.trimmed();
        // Renames on any name clash, including non-official ratings or an earlier rating in this
        // batch. For example, "Cheia" becomes "Cheia (2)", and "Cheia (3)" if that name is taken
        // as well.
        for (int n = 2; procurar(estacao, a.nome).has_value(); ++n)
            a.nome = base + QStringLiteral(" (%1)").arg(n);
        salvar(a, false);
    }
    transacao.confirmar();
    return static_cast<int>(ajustes.size());
}

// Deletes in the order of `partes`, child tables first and the AjusteSalvo header last. It opens
// no transaction of its own, and an id with no rows deletes nothing.
void AjustesSalvos::apagar(int id) {
    for (const auto& [tabela, coluna] : partes) {
        Consulta q(conexao_);
        q.SQL << QStringLiteral("delete from %1 where %2 = :id")
                     .arg(QLatin1String(tabela), QLatin1String(coluna));
        q.definirParametro(QStringLiteral("id"), id);
        q.executar();
    }
}

// Deletes one rating as a single unit of work under its own transaction.
void AjustesSalvos::excluir(int id) {
    Transacao transacao(conexao_);
    apagar(id);
    transacao.confirmar();
}

// Like salvar, joins the caller's transaction when one is open and commits only one it opened
// itself.
void AjustesSalvos::excluirDaEstacao(int estacao) {
    std::optional<Transacao> transacao;
    if (!conexao_.emTransacao())
        transacao.emplace(conexao_);
    for (const ResumoAjusteSalvo& r : listar(estacao))
        apagar(r.id);
    if (transacao)
        transacao->confirmar();
}

}  // namespace lumeno
