/*
 * Builds the SQL condition and the recorded wording of each fit criterion, packs mandatory points
 * into fixed-width text and reads them back, and assembles a curve's condition. Every criterion
 * condition ends with the same suffix, which limits it to real measurements. Mandatory-point rows
 * can therefore enter a curve only through the separate branch that condicaoCurva adds for that
 * curve's own number.
 */
#include "curves/CriteriosAjuste.h"

#include "app/Formato.h"
#include "curves/CriacaoCurva.h"

namespace lumeno {

namespace {
// Appended to every criterion condition, so a period, stage or discharge bound never admits
// mandatory-point rows. Those rows reach a curve only through condicaoCurva's own branch.
const QString somenteMedicoes = QStringLiteral(" and ponto_obrigatorio = 0");

// Shared by the stage and discharge criteria. The same formatted number goes into both the
// description and the SQL, with >= for a start bound and <= for an end bound. For example, a start
// bound of 150 on cota gives "iniciando na cota 150" and "cota >= 150" plus the suffix.
Criterio criterioNumero(bool inicio, double valor, const QString& coluna,
                        const QString& prefixoInicio, const QString& prefixoFim) {
    const QString t = numeroTexto(valor);
    return {
        (inicio ? prefixoInicio : prefixoFim) + t,
        coluna + (inicio ? QStringLiteral(" >= ") : QStringLiteral(" <= ")) + t + somenteMedicoes};
}
}  // namespace

Criterio criterioPeriodo(bool inicio, const QDate& data) {
    const QString d = dataTexto(data);
    const QString sql = dataSql(data);
    if (inicio)
        return {QStringLiteral("a partir de ") + d,
                QStringLiteral("data >= '") + sql + QLatin1Char('\'') + somenteMedicoes};
    return {QStringLiteral("até  ") + d,
            QStringLiteral("data <= '") + sql + QLatin1Char('\'') + somenteMedicoes};
}

Criterio criterioCota(bool inicio, double valor) {
    return criterioNumero(inicio, valor, QStringLiteral("cota"),
                          QStringLiteral("iniciando na cota "), QStringLiteral("até a cota "));
}

Criterio criterioVazao(bool inicio, double valor) {
    return criterioNumero(inicio, valor, QStringLiteral("vazao"),
                          QStringLiteral("iniciando na vazão "), QStringLiteral("até a vazão "));
}

QString empacotarPonto(const PontoObrigatorio& p) {
    return formatar(p.cota, QStringLiteral("0000000.00")) +
           formatar(p.vazao, QStringLiteral("0000000.00")) +
           formatar(p.peso, QStringLiteral("000"));
}

// Reads by fixed position, so it expects the 23-character layout written by empacotarPonto.
// trimmed() drops the padding before conversion, and a field that does not parse becomes 0.
PontoObrigatorio desempacotarPonto(const QString& texto) {
    PontoObrigatorio p;
    p.cota = texto.mid(0, 10).trimmed().toDouble();
    p.vazao = texto.mid(10, 10).trimmed().toDouble();
    p.peso = texto.mid(20, 3).trimmed().toInt();
    return p;
}

QString descreverPonto(const PontoObrigatorio& p) {
    return QStringLiteral("cota ") + formatar(p.cota, QStringLiteral("0.00")) +
           QStringLiteral(", vazão ") + formatar(p.vazao, QStringLiteral("0.00")) +
           QStringLiteral(", peso ") + formatar(p.peso, QStringLiteral("0"));
}

// With criteria lines, the curve takes the rows matching them or its own mandatory rows
// (ponto_obrigatorio equal to the curve number). Without lines, it takes every real measurement of
// the station plus those rows. For example, station 7, curve 2 and no lines give "( estacao = 7
// and ponto_obrigatorio = 0) or ( estacao = 7 and ponto_obrigatorio = 2)".
QString condicaoCurva(const QStringList& linhas, int estacao, int curva) {
    const QString obrigatorios =
        QStringLiteral(" estacao = %1 and ponto_obrigatorio = %2").arg(estacao).arg(curva);
    if (!linhas.isEmpty())
        return QLatin1Char('(') + textoLinhas(linhas) + QStringLiteral(") or (") + obrigatorios +
               QLatin1Char(')');
    return QStringLiteral("( estacao = %1 and ponto_obrigatorio = 0) or (").arg(estacao) +
           obrigatorios + QLatin1Char(')');
}

}  // namespace lumeno
