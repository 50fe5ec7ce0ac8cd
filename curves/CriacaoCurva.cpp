/*
 * Builds a curve segment from a station's measurement rows chosen by SQL condition lines.
 * CriarCurvaTrecho resets the curve, lets CalcularExtremos fill its stage and discharge ranges,
 * the stage at the lowest discharge and the section's lowest point, then loads the matching rows
 * ordered by number. Both steps query the medida table with the same condition and the extra
 * `linhas`; the optional `formatar` callback may edit a query before it opens.
 */
#include "curves/CriacaoCurva.h"

#include "data/Consulta.h"

namespace lumeno {

// Each line ends with a newline, so ["a","b"] gives "a\nb\n" and an empty list gives "", which
// callers take as no condition.
QString textoLinhas(const QStringList& linhas) {
    QString t;
    for (const QString& l : linhas)
        t += l + QLatin1Char('\n');
    return t;
}

namespace {
// The extra text is appended as it stands after "and", without parentheses.
void restringir(Consulta& consulta, const QString& linhas) {
    if (!linhas.isEmpty())
        consulta.SQL << QStringLiteral("and ") + linhas;
}
}  // namespace

void CalcularExtremos(CurvaTrecho& curva, const QStringList& condicao, Conexao& conexao,
                      const FormatadorConsulta& formatar, const QString& linhas) {
    const QString texto = textoLinhas(condicao);

    Consulta extremos(conexao);
    extremos.SQL << QStringLiteral("select max(cota),min(cota),max(vazao),min(vazao)")
                 << QStringLiteral("from medida") << QStringLiteral("where (Estacao=:est) ");
    if (!texto.isEmpty())
        extremos.SQL << QStringLiteral("and (") + texto + QLatin1Char(')');
    restringir(extremos, linhas);
    if (formatar)
        formatar(extremos);
    extremos.definirParametro(QStringLiteral("est"), curva.Estacao);
    extremos.abrir();
    curva.CotaMax = extremos.campo(QStringLiteral("max of cota")).comoReal();
    curva.CotaMin = extremos.campo(QStringLiteral("min of cota")).comoReal();
    curva.VazaoMax = extremos.campo(QStringLiteral("max of vazao")).comoReal();
    curva.VazaoMin = extremos.campo(QStringLiteral("min of vazao")).comoReal();

    Consulta porVazao(conexao);
    porVazao.SQL << QStringLiteral("select cota,vazao") << QStringLiteral("from medida")
                 << QStringLiteral("where (Estacao=:est) ");
    if (!texto.isEmpty())
        porVazao.SQL << QStringLiteral(" and ") + texto;
    restringir(porVazao, linhas);
    porVazao.SQL << QStringLiteral("order by vazao;");
    porVazao.definirParametro(QStringLiteral("est"), curva.Estacao);
    porVazao.abrir();
    // Ordered by discharge, the first row holds the lowest discharge; its stage is kept, or 0 when
    // no row matched.
    curva.CotaVazaoMin = porVazao.vazio() ? 0 : porVazao.campo(QStringLiteral("cota")).comoReal();

    // The section is looked up only when rows matched; otherwise CotaMinSecao keeps the value it
    // had before the call.
    if (!porVazao.vazio())
        if (const auto fundo = FundoSecao(conexao, curva.Estacao))
            curva.CotaMinSecao = *fundo;
}

std::optional<double> FundoSecao(Conexao& conexao, int estacao) {
    Consulta secao(conexao);
    // Ordered by y ascending, the first row is the lowest point of the section; a station without
    // section points gives nullopt.
    secao.SQL << QStringLiteral("select y") << QStringLiteral("from ponto")
              << QStringLiteral("where (Estacao=:est) order by 1;");
    secao.definirParametro(QStringLiteral("est"), estacao);
    secao.abrir();
    if (secao.vazio())
        return std::nullopt;
    return secao.campo(QStringLiteral("y")).comoReal();
}

bool CriarCurvaTrecho(CurvaTrecho& curva, const QStringList& condicao, int algoritmo, int parametro,
                      std::uint32_t cor, int estacao, Conexao& conexao,
                      const FormatadorConsulta& formatar, const QString& linhas) {
    // Starting from a fresh CurvaTrecho leaves nothing of a previous curve behind; the one
    // `parametro` goes to both Grau and H0, for whichever the algorithm reads.
    curva = CurvaTrecho{};
    curva.Algoritmo = algoritmo;
    curva.Estacao = estacao;
    curva.Cor = cor;
    curva.Grau = parametro;
    curva.H0 = parametro;
    curva.Condicao = condicao;

    CalcularExtremos(curva, condicao, conexao, formatar, linhas);

    const QString texto = textoLinhas(condicao);
    Consulta medicoes(conexao);
    medicoes.SQL << QStringLiteral("select *")
                 << QStringLiteral("from medida where estacao = :est");
    if (!texto.isEmpty())
        medicoes.SQL << QStringLiteral("and (") + texto + QLatin1Char(')');
    restringir(medicoes, linhas);
    if (formatar)
        formatar(medicoes);
    medicoes.SQL << QStringLiteral("order by numero;");
    medicoes.definirParametro(QStringLiteral("est"), estacao);
    medicoes.abrir();

    // Column indices are looked up once so that each row is read by position inside the loop.
    const int cId = medicoes.indiceCampo(QStringLiteral("Id_medida"));
    const int cEstacao = medicoes.indiceCampo(QStringLiteral("Estacao"));
    const int cNumero = medicoes.indiceCampo(QStringLiteral("Numero"));
    const int cData = medicoes.indiceCampo(QStringLiteral("Data"));
    const int cCota = medicoes.indiceCampo(QStringLiteral("Cota"));
    const int cVazao = medicoes.indiceCampo(QStringLiteral("Vazao"));
    const int cArea = medicoes.indiceCampo(QStringLiteral("Area"));
    const int cVelocidade = medicoes.indiceCampo(QStringLiteral("Velocidade"));
    const int cObrigatorio = medicoes.indiceCampo(QStringLiteral("Ponto_obrigatorio"));
    curva.Medicoes.reserve(static_cast<size_t>(medicoes.totalRegistros()));
    for (medicoes.primeiro(); !medicoes.eof(); medicoes.proximo()) {
        LinhaMedida l;
        l.idMedida = Campo(medicoes.valor(cId)).comoInteiro();
        l.estacao = Campo(medicoes.valor(cEstacao)).comoReal();
        l.numero = Campo(medicoes.valor(cNumero)).comoReal();
        l.data = Campo(medicoes.valor(cData)).comoData();
        l.cota = Campo(medicoes.valor(cCota)).comoReal();
        l.vazao = Campo(medicoes.valor(cVazao)).comoReal();
        // Area and velocity are kept as the query's raw values, while the other fields are
        // converted through Campo.
        l.area = medicoes.valor(cArea);
        l.velocidade = medicoes.valor(cVelocidade);
        l.pontoObrigatorio = Campo(medicoes.valor(cObrigatorio)).comoReal();
        curva.Medicoes.push_back(std::move(l));
    }
    // The rows count as loaded even when none matched; the return value alone tells the caller
    // that the condition selected nothing.
    curva.medicoesAbertas = true;
    return !curva.Medicoes.empty();
}

}  // namespace lumeno
