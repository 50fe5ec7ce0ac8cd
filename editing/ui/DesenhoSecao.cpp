#include "editing/ui/DesenhoSecao.h"

#include "components/PainelGrafico.h"
#include "data/TDM.h"

namespace lumeno {

void desenharSecao(TDM& dm, PainelGrafico& grafico) {
    using Eixo = PainelGrafico::Eixo;
    grafico.limpar();
    grafico.definirTitulo(Eixo::X, QStringLiteral("Distância (m)"));
    grafico.definirTitulo(Eixo::Y, QStringLiteral("Cota (cm)"));
    Consulta& pontos = dm.qu_ponto1;
    pontos.fechar();
    pontos.definirParametro(QStringLiteral("est"),
                            dm.qu_estacao1.campo(QStringLiteral("IdEstacao")).valor());
    pontos.abrir();
    pontos.primeiro();
    if (pontos.totalRegistros() >= 2) {
        grafico.definirCorCaneta(Qt::red);
        grafico.moverPara(pontos.campo(QStringLiteral("X")).comoReal(),
                          pontos.campo(QStringLiteral("Y")).comoReal());
        for (pontos.proximo(); !pontos.eof(); pontos.proximo())
            grafico.linhaPara(pontos.campo(QStringLiteral("X")).comoReal(),
                              pontos.campo(QStringLiteral("Y")).comoReal());
        grafico.ajustarFaixas(2);
        // The grid lines meet the labels: one at each labelled value, which the chart puts
        // at round numbers about a fifth of the range apart.
        for (Eixo e : {Eixo::X, Eixo::Y})
            grafico.definirPassoGrade(e, 0);
        grafico.definirGrade(PainelGrafico::Grade::Pontilhada);
    }
    grafico.atualizar();
    pontos.primeiro();
}

}  // namespace lumeno
