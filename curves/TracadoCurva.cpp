/*
 * Builds the points the chart draws for a curve. A table curve goes through its stored points; any
 * other curve is sampled at 102 stages across its stage range, with VazaoCurva giving each
 * discharge. pontosCurva only adds the need for at least two rows.
 */
#include "curves/TracadoCurva.h"

#include "curves/AjusteCurva.h"

namespace lumeno {

std::vector<PontoCurva> pontosCurva(const CurvaTrecho& curva) {
    if (curva.totalLinhas() < 2)
        return {};
    return pontosFaixa(curva);
}

std::vector<PontoCurva> pontosFaixa(const CurvaTrecho& curva) {
    std::vector<PontoCurva> pontos;
    if (curva.Algoritmo == AlgoritmoCurva::Tabela) {
        for (const PontoTabela& p : curva.PontosTabela)
            pontos.push_back({p.vazao, p.cota});
        return pontos;
    }
    pontos.reserve(102);
    // With CotaMin 100 and CotaMax 300 the step is 2 cm, so i = 101 gives h = 302, past the range.
    for (int i = 0; i <= 101; ++i) {
        double h;
        if (curva.Algoritmo == AlgoritmoCurva::Potencial) {
            // The power law steps in metres and is converted back to centimetres. For 100..300 cm
            // the step is 0.02 m, so h at i = 1 is 100 · 1.02 = 102.
            const double hm =
                i * ((curva.CotaMax / 100 - curva.CotaMin / 100) / 100) + curva.CotaMin / 100;
            h = 100 * hm;
        } else {
            h = curva.CotaMin + i * (curva.CotaMax - curva.CotaMin) / 100;
        }
        pontos.push_back({VazaoCurva(curva, h), h});
    }
    return pontos;
}

}  // namespace lumeno
