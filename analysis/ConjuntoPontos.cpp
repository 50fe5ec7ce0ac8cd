/*
 * Converts point sets between their menu caption, their SQL predicate and the selections that
 * create them, and turns checked list rows into pending curve definitions. legendaConjunto builds
 * captions and lerLegendaConjunto parses them back, so the two must agree on the ten-character
 * kind column and the " a " separator. condicaoConjunto rebuilds predicates as text from parsed
 * values. prepararSelecao instead binds named parameters on a Consulta. Failures surface as thrown
 * ErroLumeno or conversion errors.
 */
#include "analysis/ConjuntoPontos.h"

#include "app/ErroLumeno.h"
#include "app/Formato.h"
#include "data/Consulta.h"

namespace lumeno {

namespace {
// Width of the kind column in a caption; lerLegendaConjunto reads back with the same width.
constexpr int larguraTipo = 10;
const QString separador = QStringLiteral(" a ");
const QString tituloErro = QStringLiteral("Erro");

// A number as shown, checked: the text without the blanks around it.
QString numeroVerificado(const QString& texto) {
    // lerReal is called only for its check and its result is dropped; the trimmed text, as shown,
    // is what goes into the predicate.
    lerReal(texto);
    return texto.trimmed();
}
}  // namespace

QString legendaConjunto(const ConjuntoPontos& conjunto) {
    // Example: kind "Medição" (7 characters) padded to 10, De "12", Ate "15" gives "Medição   12 a
    // 15  ".
    return conjunto.Tipo.leftJustified(larguraTipo, QLatin1Char(' ')) + conjunto.De + separador +
           conjunto.Ate + QStringLiteral("  ");
}

ConjuntoPontos lerLegendaConjunto(const QString& legenda) {
    ConjuntoPontos c;
    c.Tipo = legenda.left(larguraTipo).trimmed();
    // Scanning starts inside the padded column (index 9) and skips spaces; for "Medição   12 a 15
    // " it stops at index 10, so De reads "12".
    qsizetype i = larguraTipo - 1;
    while (i < legenda.size() && legenda[i] == QLatin1Char(' '))
        ++i;
    qsizetype fim = i;
    while (fim < legenda.size() && legenda[fim] != QLatin1Char(' '))
        ++fim;
    c.De = legenda.mid(i, fim - i);
    // Searching from fim finds the separator after the from-value; when there is none, Ate stays
    // empty.
    const qsizetype a = legenda.indexOf(separador, fim);
    if (a >= 0) {
        const qsizetype inicio = a + separador.size();
        qsizetype espaco = legenda.indexOf(QLatin1Char(' '), inicio);
        // A caption that ends right after the to-value, without trailing spaces, is read up to its
        // end.
        if (espaco < 0)
            espaco = legenda.size();
        c.Ate = legenda.mid(inicio, espaco - inicio);
    }
    return c;
}

bool estenderConjunto(ConjuntoPontos& conjunto, int numero) {
    // Sets of any other kind are never widened.
    if (conjunto.Tipo != ConjuntoPontos::Medicao)
        return false;
    const int de = lerInteiro(conjunto.De);
    const int ate = lerInteiro(conjunto.Ate);
    // Example: for set 12 a 15, numero 17 makes Ate "17", numero 10 makes De "10", and 13 changes
    // nothing. At most one end moves per call.
    if (numero > ate) {
        conjunto.Ate = QString::number(numero);
        return true;
    }
    if (numero < de) {
        conjunto.De = QString::number(numero);
        return true;
    }
    return false;
}

QString condicaoConjunto(const ConjuntoPontos& c) {
    // %1 appears twice, so the column name fills both comparisons: faixa("cota", "1.50", "3.00")
    // gives "(cota >= 1.50 and cota <= 3.00)".
    const auto faixa = [](const char* coluna, const QString& de, const QString& ate) {
        const QString col = QLatin1String(coluna);
        return QStringLiteral("(%1 >= %2 and %1 <= %3)").arg(col, de, ate);
    };
    // Measurement numbers are parsed and printed again as integers, so a caption value "012"
    // becomes 12.
    if (c.Tipo == ConjuntoPontos::Medicao)
        return faixa("numero", QString::number(lerInteiro(c.De)),
                     QString::number(lerInteiro(c.Ate)));
    if (c.Tipo == ConjuntoPontos::Cota)
        return faixa("cota", numeroVerificado(c.De), numeroVerificado(c.Ate));
    if (c.Tipo == ConjuntoPontos::Vazao)
        return faixa("vazao", numeroVerificado(c.De), numeroVerificado(c.Ate));
    // Dates are parsed from display form and rewritten by dataSql, then quoted as SQL text
    // literals.
    if (c.Tipo == ConjuntoPontos::Data)
        return QStringLiteral("(data >= '%1' and data <= '%2')")
            .arg(dataSql(lerData(c.De)), dataSql(lerData(c.Ate)));
    // This also catches an empty kind, as read back from a caption too short to hold one.
    throw ErroLumeno(QStringLiteral("Tipo de conjunto de pontos desconhecido: \"%1\".").arg(c.Tipo),
                     tituloErro);
}

ConjuntoPontos conjuntoDaSelecao(const SelecaoPontos& s, std::uint32_t cor) {
    ConjuntoPontos c;
    c.Cor = cor;
    switch (s.tipo) {
        case SelecaoPontos::Periodo:
            c.Tipo = ConjuntoPontos::Data;
            // Dates are parsed first, so an invalid date throws before the set is built; the set
            // keeps them in dataTexto's display form.
            c.De = dataTexto(lerData(s.dataDe));
            c.Ate = dataTexto(lerData(s.dataAte));
            break;
        case SelecaoPontos::Cotas:
            c.Tipo = ConjuntoPontos::Cota;
            c.De = fixo2(s.de);
            c.Ate = fixo2(s.ate);
            break;
        case SelecaoPontos::Vazoes:
            c.Tipo = ConjuntoPontos::Vazao;
            c.De = fixo2(s.de);
            c.Ate = fixo2(s.ate);
            break;
        case SelecaoPontos::Medicoes:
            c.Tipo = ConjuntoPontos::Medicao;
            // The cast truncates toward zero, so 12.9 shows as 12; prepararSelecao casts the same
            // way, so set and query agree.
            c.De = QString::number(static_cast<long long>(s.de));
            c.Ate = QString::number(static_cast<long long>(s.ate));
            break;
    }
    return c;
}

void prepararSelecao(Consulta& consulta, const SelecaoPontos& s, int estacao) {
    // The third line ends in "and ", so each case below appends exactly one closing range
    // condition. Mandatory-point rows are excluded by ponto_obrigatorio = 0.
    consulta.SQL =
        QStringList{QStringLiteral("select estacao,numero,area,data,cota,vazao,velocidade"),
                    QStringLiteral("from medida"),
                    QStringLiteral("where (estacao=:est) and (ponto_obrigatorio = 0) and ")};
    // Parameters left from an earlier statement are dropped before :est is bound.
    consulta.limparParametros();
    consulta.definirParametro(QStringLiteral("est"), estacao);
    switch (s.tipo) {
        case SelecaoPontos::Periodo:
            consulta.SQL << QStringLiteral("(data>=:dat1) and (data<=:dat2);");
            consulta.definirParametro(QStringLiteral("dat1"), lerData(s.dataDe));
            consulta.definirParametro(QStringLiteral("dat2"), lerData(s.dataAte));
            break;
        case SelecaoPontos::Vazoes:
            consulta.SQL << QStringLiteral("(vazao>=:v1) and (vazao<=:v2);");
            consulta.definirParametro(QStringLiteral("v1"), s.de);
            consulta.definirParametro(QStringLiteral("v2"), s.ate);
            break;
        case SelecaoPontos::Cotas:
            consulta.SQL << QStringLiteral("(cota>=:c1) and (cota<=:c2);");
            consulta.definirParametro(QStringLiteral("c1"), s.de);
            consulta.definirParametro(QStringLiteral("c2"), s.ate);
            break;
        case SelecaoPontos::Medicoes:
            consulta.SQL << QStringLiteral("(numero>=:n1) and (numero<=:n2);");
            consulta.definirParametro(QStringLiteral("n1"), static_cast<long long>(s.de));
            consulta.definirParametro(QStringLiteral("n2"), static_cast<long long>(s.ate));
            break;
    }
}

int algoritmoDoTexto(const QString& texto) {
    // Prefix match only, case-sensitive: "Potencial" gives 1, "Polinomial" gives 2, and an empty
    // text gives 0.
    if (texto.startsWith(QStringLiteral("Pote")))
        return 1;
    if (texto.startsWith(QStringLiteral("Poli")))
        return 2;
    return 0;
}

std::vector<DefinicaoCurva> definicoesDosConjuntos(const std::vector<LinhaConjunto>& marcadas) {
    if (marcadas.empty())
        throw ErroLumeno(QStringLiteral("Deve selecionar ao menos um trecho para traçar curva"),
                         tituloErro);
    // Both limits are checked before any row is converted.
    if (static_cast<int>(marcadas.size()) > maximoConjuntosMarcados)
        throw ErroLumeno(QStringLiteral("Podem ser traçadas no máximo %1 curvas de uma vez.")
                             .arg(maximoConjuntosMarcados),
                         tituloErro);
    std::vector<DefinicaoCurva> definicoes;
    definicoes.reserve(marcadas.size());
    for (const LinhaConjunto& linha : marcadas) {
        DefinicaoCurva d;
        d.Algoritmo = algoritmoDoTexto(linha.algoritmo);
        // Rows are handled in order, and the first one without an algorithm throws, so no
        // definitions are returned.
        if (d.Algoritmo == 0)
            throw ErroLumeno(QStringLiteral("O trecho %1 (%2) não tem algoritmo definido. "
                                            "Desmarque-o e marque-o de novo para escolher o "
                                            "algoritmo.")
                                 .arg(linha.numero)
                                 .arg(legendaConjunto(linha.conjunto).trimmed()),
                             tituloErro);
        // lerInteiro throws when the parameter text is not a whole number.
        d.Parametro = lerInteiro(linha.parametro);
        d.Condicao = condicaoConjunto(linha.conjunto);
        // The description keeps the caption's padding and trailing spaces, unlike the trimmed
        // caption in the error message.
        d.Descricao = legendaConjunto(linha.conjunto);
        d.Cor = linha.conjunto.Cor;
        definicoes.push_back(std::move(d));
    }
    return definicoes;
}

}  // namespace lumeno
