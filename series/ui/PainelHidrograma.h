// Hydrographs: one or more charts stacked on a shared time axis (dates below the lowest),
// each drawing lines and marks of long time series decimated per column of pixels
// (series/Decimacao.h) — redrawn for the span in view at every zoom, pan and resize, so
// that a million points redraw as fast as a thousand.
//
// Zoom and pan as on the other charts: "Zoom In" makes the next drag on any chart choose
// the span (and that chart's vertical range), "Voltar zoom" (F3) goes back one zoom,
// "Pan" drags the span; "Todo o período" shows everything. The time span is the same on
// every chart; a chart not zoomed fits its vertical range to the data in view. Moving the
// mouse over a chart describes the day under it (`descrever`).
#pragma once

#include "series/Decimacao.h"

#include "components/PainelGrafico.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;

namespace lumeno {

class PainelHidrograma : public QWidget {
    Q_OBJECT
public:
    PainelHidrograma(const QStringList& titulosY, QWidget* pai = nullptr);

    struct Linha {
        LinhaTempo dados;
        QColor cor;
        int largura = 1;
        Qt::PenStyle estilo = Qt::SolidLine;
    };
    struct Marcas {
        LinhaTempo dados;
        QColor cor;
        PainelGrafico::Marca marca = PainelGrafico::Marca::XPequeno;
    };

    int totalGraficos() const { return static_cast<int>(graficos_.size()); }
    PainelGrafico* grafico(int i) const { return graficos_[size_t(i)].painel; }

    // What chart `i` draws (replacing what it drew); call mostrarTudo() after the last one.
    void definir(int i, std::vector<Linha> linhas, std::vector<Marcas> marcas = {});
    // The whole span of the data, each chart fitted to it; the zoom history emptied.
    void mostrarTudo();
    // The span in view (seconds since the epoch).
    std::pair<double, double> periodo() const;
    // Shows the span [de, ate] on every chart, each fitted to its data there.
    void mostrarPeriodo(double de, double ate);

    void ZoomIn();
    void VoltarZoom();
    void AlternarPan(bool ligado);
    // Decimates and draws everything again for the span in view.
    void redesenhar();
    // Points drawn at the last redraw (every chart).
    int pontosDesenhados() const { return pontosDesenhados_; }

    // The text shown for the time under the mouse (seconds since the epoch).
    std::function<QString(double)> descrever;

    QPushButton* bo_ZoomIn;
    QPushButton* bo_VoltarZoom;
    QPushButton* bo_Pan;
    QPushButton* bo_Tudo;
    QLabel* lblPosicao;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Grafico {
        PainelGrafico* painel = nullptr;
        std::vector<Linha> linhas;
        std::vector<Marcas> marcas;
    };
    struct NivelZoom {
        double de, ate;
        std::vector<PainelGrafico::Faixa> faixasY;
    };

    // Another chart's span changed (zoom, pan): the same span everywhere, the other charts
    // fitted in height.
    void periodoMudou(int origem);
    void ajustarAltura(int i);
    void formatarDatas();
    void pedirRedesenho();

    std::vector<Grafico> graficos_;
    std::vector<NivelZoom> pilha_;
    QTimer* redesenho_;
    bool sincronizando_ = false;
    int pontosDesenhados_ = 0;
};

}  // namespace lumeno
