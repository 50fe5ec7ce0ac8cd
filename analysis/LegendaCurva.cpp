/*
 * Builds the formatted captions of the equations panel: a bold station header, and one equation
 * line per curve in that curve's colour, whose shape depends on the fitting algorithm.
 * Coefficients are set in size 8 and exponents as size 7 superscripts.
 */
#include "analysis/LegendaCurva.h"

#include "app/Formato.h"

#include <cmath>

namespace lumeno {

QString cabecalhoLegenda(const QString& codigo, const QString& descricao) {
    return QStringLiteral("<font face=\"Arial\" size = \"8\"><b>") + codigo + QLatin1Char(' ') +
           descricao + QStringLiteral("</b></font>");
}

QString GeraLegendaTexto(const CurvaTrecho& curva) {
    const QString c = corHtml(curva.Cor);
    const QString fonte8 =
        QStringLiteral("<font face=\"Arial\" size = \"8\" color=\"#") + c + QStringLiteral("\">");
    const QString fonte7 =
        QStringLiteral("<font face=\"Arial\" size = \"7\" color=\"#") + c + QStringLiteral("\">");
    if (curva.Algoritmo == AlgoritmoCurva::Potencial) {
        QString h0;
        // A negative H0 is written as "+" with its absolute value, so H0 = -0.35 gives " * ( h +
        // 0.35". The closing parenthesis and the exponent M follow in the return.
        if (curva.H0 >= 0)
            h0 = QStringLiteral(" * ( h - ") + formatar(curva.H0, QStringLiteral("0.00"));
        else
            h0 = QStringLiteral(" * ( h + ") + formatar(-curva.H0, QStringLiteral("0.00"));
        return fonte8 + QStringLiteral("  Q = ") + formatar(curva.K, QStringLiteral("0.0000")) +
               h0 + QStringLiteral(")</font>") + fonte7 + QStringLiteral("<sup>") +
               formatar(curva.M, QStringLiteral("0.0000")) + QStringLiteral("</sup></font>");
    }
    if (curva.Algoritmo == AlgoritmoCurva::Polinomial) {
        QString t = fonte8 + QStringLiteral("  Q =");
        // Terms run from degree 0 up to Grau but stop early when fewer coefficients are stored.
        // With Grau 3 and only three coefficients, three terms are written.
        for (int i = 0; i <= curva.Grau && i < static_cast<int>(curva.Coeficientes.size()); ++i) {
            const double a = curva.Coeficientes[static_cast<size_t>(i)];
            QString sinal;
            // The first term gets no "+". A negative coefficient gets "- " and is printed by its
            // absolute value, so -1.5 at i = 1 reads "- 1.50000h" with superscript 1.
            if (a < 0)
                sinal = QStringLiteral("- ");
            else if (i > 0)
                sinal = QStringLiteral("+ ");
            t += fonte8 + QLatin1Char(' ') + sinal +
                 formatar(std::fabs(a), QStringLiteral("###0.00000")) + QStringLiteral("h</font>") +
                 fonte7 + QStringLiteral("<sup>") + QString::number(i) +
                 QStringLiteral("</sup></font>");
        }
        return t;
    }
    if (curva.Algoritmo == AlgoritmoCurva::PolinomialMetros) {
        QString t = fonte8 + QStringLiteral("  Q =");
        for (int i = 0; i <= curva.Grau && i < static_cast<int>(curva.Coeficientes.size()); ++i) {
            const double a = curva.Coeficientes[static_cast<size_t>(i)];
            const QString sinal = a < 0   ? QStringLiteral("- ")
                                  : i > 0 ? QStringLiteral("+ ")
                                          : QString();
            t += fonte8 + QLatin1Char(' ') + sinal +
                 formatar(std::fabs(a), QStringLiteral("###0.000000")) +
                 (i == 0 ? QStringLiteral("</font>") : QStringLiteral("H</font>"));
            // Unlike the plain polynomial, the constant term has no H and the linear term no
            // exponent. Only powers 2 and up get a superscript, and six decimals are used.
            if (i > 1)
                t += fonte7 + QStringLiteral("<sup>") + QString::number(i) +
                     QStringLiteral("</sup></font>");
        }
        return t + fonte8 + QStringLiteral(" (H em m)</font>");
    }
    // The stage limits are printed as whole numbers, and the point count is the size of
    // PontosTabela.
    if (curva.Algoritmo == AlgoritmoCurva::Tabela)
        return fonte8 +
               QStringLiteral("  Tabela de %1 pontos, %2 a %3 cm")
                   .arg(curva.PontosTabela.size())
                   .arg(formatar(curva.CotaMin, QStringLiteral("0")),
                        formatar(curva.CotaMax, QStringLiteral("0"))) +
               QStringLiteral("</font>");
    // LegendaSobreposicoes adds no panel node for this empty text.
    return QString();
}

}  // namespace lumeno
