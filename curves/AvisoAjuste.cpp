/*
 * Builds the Portuguese texts a fit gives about itself: the count of rows the power law left out
 * and the validity lines that list them, and the notes on h0 (its search stopped at an edge, or it
 * lies above the section's lowest point). The validity lines written here are later recognized by
 * the same literal texts, so writer and reader stay in step through avisoLimiteBusca and the
 * shared fragment acimaDoFundo.
 */
#include "curves/AvisoAjuste.h"

#include "app/Formato.h"
#include "curves/AjusteCurva.h"

#include <cmath>

namespace lumeno {

QString avisoDescartadas(int total) {
    if (total == 1)
        return QStringLiteral("1 medição com vazão nula ou negativa foi ignorada no ajuste");
    return QStringLiteral("%1 medições com vazão nula ou negativa foram ignoradas no ajuste")
        .arg(total);
}

// Numbers after the first go on the same line while it fits `largura`; the header line is always
// kept, even when the first number already overflows it.
QStringList validadeDescartadas(const CurvaTrecho& curva, int largura) {
    if (curva.Algoritmo != AlgoritmoCurva::Potencial)
        return {};
    const std::vector<double> numeros = NumerosDescartados(curva);
    if (numeros.empty())
        return {};
    QStringList linhas;
    QString linha = QStringLiteral("Ignoradas (vazão nula ou negativa):");
    for (std::size_t i = 0; i < numeros.size(); ++i) {
        const QString numero =
            numeroTexto(numeros[i]) + (i + 1 < numeros.size() ? QStringLiteral(",") : QString());
        // The extra 1 counts the joining space. With the 35-character header and largura 60, "3,"
        // (2 chars) fits at 38, while a line at 58 chars plus " 12," (4 chars) would reach 62, so
        // it wraps and the next line starts "  12,".
        if (linha.size() + 1 + numero.size() > largura) {
            linhas << linha;
            linha = QStringLiteral("  ") + numero;
        } else {
            linha += QLatin1Char(' ') + numero;
        }
    }
    linhas << linha;
    return linhas;
}

QString avisoLimiteBusca() {
    return QStringLiteral("h0 no limite da busca: o valor inicial determinou h0");
}

QString avisoInicioNaSecao(double fundo) {
    return QStringLiteral(
               "A estação tem seção transversal: a busca de h0 começa no ponto mais "
               "baixo da seção, %1 cm, qualquer que seja o valor digitado.")
        .arg(numeroTexto(fundo));
}

QString textoInicioBusca(const CurvaTrecho& curva, bool possuiSecao) {
    if (curva.Algoritmo != AlgoritmoCurva::Potencial || curva.Busca.vazia())
        return QString();
    const double inicio = curva.Busca.inicio;
    // The search starts exactly at CotaMinSecao (cm) when it came from the section, so exact
    // equality tells the two starts apart; the value is shown in metres.
    const bool noFundo = possuiSecao && inicio == curva.CotaMinSecao;
    return formatar(inicio / 100, QStringLiteral("##0.00")) +
           (noFundo ? QStringLiteral(" m (fundo da seção)") : QStringLiteral(" m (valor inicial)"));
}

namespace {
// Shared by validadeAcimaDoFundo and linhaValidadeH0: the recognizer finds the lines by this
// fragment.
const QString acimaDoFundo = QStringLiteral(", acima do fundo da seção (");
}  // namespace

QString validadeAcimaDoFundo(double h0, double fundo) {
    return QStringLiteral("h0 = ") + formatar(h0, QStringLiteral("##0.00")) + QStringLiteral(" m") +
           acimaDoFundo + formatar(fundo, QStringLiteral("##0.00")) + QStringLiteral(" m)");
}

QStringList validadeH0(const CurvaTrecho& curva, bool possuiSecao) {
    QStringList linhas;
    // vencedor < 0 means no candidate won, so there is no h0 from a search to comment on.
    if (curva.Algoritmo != AlgoritmoCurva::Potencial || curva.Busca.vencedor < 0)
        return linhas;
    if (curva.Busca.noLimite())
        linhas << avisoLimiteBusca();
    // The first candidate of a search from the section is its lowest point itself, which
    // is not above it: the margin keeps the rounding of (s + 1 − 1)/100 out.
    const double fundo = curva.CotaMinSecao / 100;
    if (possuiSecao && curva.H0 > fundo + 1e-9)
        linhas << validadeAcimaDoFundo(curva.H0, fundo);
    return linhas;
}

QStringList validadeAjuste(const CurvaTrecho& curva, bool possuiSecao) {
    return validadeDescartadas(curva) + validadeH0(curva, possuiSecao);
}

// Matches the edge note exactly, and the above-the-bottom line by its prefix and the shared
// fragment, since its numbers vary.
bool linhaValidadeH0(const QString& linha) {
    return linha == avisoLimiteBusca() ||
           (linha.startsWith(QStringLiteral("h0 = ")) && linha.contains(acimaDoFundo));
}

bool mostrarAvisoLimiteBusca(const CurvaTrecho& curva, const QStringList& validade) {
    if (curva.Algoritmo != AlgoritmoCurva::Potencial || !validade.contains(avisoLimiteBusca()))
        return false;
    const BuscaH0& busca = curva.Busca;
    // Without a winner, the note is shown only when no search is stored at all.
    if (busca.vencedor < 0)
        return busca.vazia();
    // "Fixando h0" keeps the fitted h0 rounded to centimetres: still the search's choice.
    return std::fabs(curva.H0 - busca.candidatos[std::size_t(busca.vencedor)]) < 0.005;
}

}  // namespace lumeno
