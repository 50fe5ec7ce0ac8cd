/*
 * Reads the highest and lowest stage, discharge, area and velocity of one station's measurements
 * in a single aggregate query, leaving out rows whose ponto_obrigatorio is not 0.
 */
#include "analysis/ExtremosMedicoes.h"

#include "data/Consulta.h"

namespace lumeno {

ExtremosMedicoes lerExtremosMedicoes(Conexao& conexao, int estacao) {
    Consulta q(conexao);
    q.SQL << QStringLiteral("select max(cota),min(cota),max(vazao),min(vazao),")
          << QStringLiteral("max(area),min(area),max(velocidade),min(velocidade)")
          << QStringLiteral("from medida where (estacao=:est) and ponto_obrigatorio = 0;");
    q.definirParametro(QStringLiteral("est"), estacao);
    q.abrir();
    // Builds one axis range, minimum first, reading the fields named "min of " and "max of "
    // followed by the column.
    const auto faixa = [&q](const char* coluna) {
        const QString c = QLatin1String(coluna);
        return FaixaEixo{q.campo(QStringLiteral("min of ") + c).comoReal(),
                         q.campo(QStringLiteral("max of ") + c).comoReal()};
    };
    return {faixa("cota"), faixa("vazao"), faixa("area"), faixa("velocidade")};
}

}  // namespace lumeno
