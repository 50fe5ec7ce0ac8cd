/*
 * Stacks one chart per title under a toolbar and keeps their time axes in step. Whenever one
 * chart's span changes, periodoMudou copies it to the others and refits their heights, and
 * sincronizando_ stops the echoed range signals from starting the copy again. definir only stores
 * each chart's lines and marks; redesenhar draws them, decimating every series by pixel column for
 * the span in view. The zoom history is a stack of spans plus each chart's vertical range, pushed
 * by ZoomIn and popped by VoltarZoom. Redraw requests from pans and resizes pass through a
 * zero-interval single-shot timer, so several in one event-loop pass cause one redraw.
 */
#include "series/ui/PainelHidrograma.h"

#include <qcustomplot.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumeno {

namespace {

using Eixo = PainelGrafico::Eixo;
using Modo = PainelGrafico::ModoMouse;

// Depth limit of the zoom stack; ZoomIn disables its button once it is reached.
constexpr int maximoZoom = 100;
// Seconds in one day, since the time axis counts seconds since the epoch.
constexpr double dia = 86400;

}  // namespace

PainelHidrograma::PainelHidrograma(const QStringList& titulosY, QWidget* pai) : QWidget(pai) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* barra = new QHBoxLayout;
    bo_ZoomIn = new QPushButton(QStringLiteral("Zoom &In"), this);
    bo_ZoomIn->setToolTip(QStringLiteral("Arraste sobre um gráfico o período (e a faixa) a ver"));
    bo_VoltarZoom = new QPushButton(QStringLiteral("&Voltar zoom"), this);
    bo_VoltarZoom->setToolTip(QStringLiteral("Volta ao zoom anterior (F3)"));
    bo_VoltarZoom->setEnabled(false);
    bo_Pan = new QPushButton(QStringLiteral("&Pan"), this);
    bo_Pan->setCheckable(true);
    bo_Pan->setToolTip(QStringLiteral("Arraste o gráfico para percorrer o período"));
    bo_Tudo = new QPushButton(QStringLiteral("&Todo o período"), this);
    lblPosicao = new QLabel(this);
    lblPosicao->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QPushButton* b : {bo_ZoomIn, bo_VoltarZoom, bo_Pan, bo_Tudo})
        barra->addWidget(b);
    barra->addSpacing(12);
    barra->addWidget(lblPosicao, 1);
    layout->addLayout(barra);

    // pedirRedesenho starts this timer only when it is idle, so pan and resize events that arrive
    // together lead to a single redesenhar.
    redesenho_ = new QTimer(this);
    redesenho_->setSingleShot(true);
    redesenho_->setInterval(0);
    connect(redesenho_, &QTimer::timeout, this, &PainelHidrograma::redesenhar);

    for (int i = 0; i < titulosY.size(); ++i) {
        auto* g = new PainelGrafico(this);
        g->definirTitulo(Eixo::Y, titulosY[i]);
        g->definirFundo(palette().color(QPalette::Window));
        // The same left and right margins on every chart, so that their time axes line up.
        QCPAxisRect* area = g->plot()->axisRect();
        // Only the top and bottom margins are computed; the left and right ones are fixed just
        // below.
        area->setAutoMargins(QCP::msTop | QCP::msBottom);
        area->setMargins(QMargins(72, 0, 16, 0));
        auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
        ticker->setDateTimeSpec(Qt::UTC);
        ticker->setTickCount(8);
        g->plot()->xAxis->setTicker(ticker);
        // Only the lowest chart shows date labels and the "Data" title.
        const bool ultimo = i == titulosY.size() - 1;
        g->plot()->xAxis->setTickLabels(ultimo);
        if (ultimo)
            g->definirTitulo(Eixo::X, QStringLiteral("Data"));
        // With several charts the lowest gets stretch 2 and the others 3; a single chart gets 3.
        layout->addWidget(g, ultimo && titulosY.size() > 1 ? 2 : 3);
        graficos_.push_back({g, {}, {}});

        // Every change of this chart's time range, whether from code or from the mouse, reaches
        // periodoMudou, which ignores it while sincronizando_ is set.
        connect(g->plot()->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
                [this, i] { periodoMudou(i); });
        connect(g, &PainelGrafico::zoomFeito, this, [this, i] {
            // A drag in Zoom mode zooms only once: afterwards every chart returns to Pan or
            // Normal, following the Pan button.
            if (grafico(i)->modoMouse() == Modo::Zoom)
                for (const Grafico& x : graficos_)
                    x.painel->definirModoMouse(bo_Pan->isChecked() ? Modo::Pan : Modo::Normal);
            periodoMudou(i);
            // Redraws at once rather than through the timer.
            redesenhar();
        });
        connect(g, &PainelGrafico::mouseMoveu, this, [this](QPointF p) {
            if (descrever)
                lblPosicao->setText(descrever(p.x()));
        });
    }

    connect(bo_ZoomIn, &QPushButton::clicked, this, &PainelHidrograma::ZoomIn);
    connect(bo_VoltarZoom, &QPushButton::clicked, this, &PainelHidrograma::VoltarZoom);
    connect(bo_Pan, &QPushButton::toggled, this, &PainelHidrograma::AlternarPan);
    connect(bo_Tudo, &QPushButton::clicked, this, &PainelHidrograma::mostrarTudo);
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, &PainelHidrograma::VoltarZoom);
}

// Only stores the data and does not range-check i; nothing is drawn until mostrarTudo,
// mostrarPeriodo or another redraw.
void PainelHidrograma::definir(int i, std::vector<Linha> linhas, std::vector<Marcas> marcas) {
    graficos_[size_t(i)].linhas = std::move(linhas);
    graficos_[size_t(i)].marcas = std::move(marcas);
}

std::pair<double, double> PainelHidrograma::periodo() const {
    // Chart 0 is the reference for the shared span, so at least one chart must exist.
    const PainelGrafico::Faixa f = grafico(0)->faixa(Eixo::X);
    return {f.minimo, f.maximo};
}

void PainelHidrograma::mostrarTudo() {
    // Starts from an empty interval (+inf, -inf) and widens it with the first and last x of each
    // non-empty line, which assumes x ascends within a line.
    double de = std::numeric_limits<double>::infinity(), ate = -de;
    for (const Grafico& g : graficos_)
        for (const Linha& l : g.linhas)
            if (!l.dados.x.empty()) {
                de = std::min(de, l.dados.x.front());
                ate = std::max(ate, l.dados.x.back());
            }
    // With no data at all, the first day after the epoch is shown.
    if (!std::isfinite(de)) {
        de = 0;
        ate = dia;
    }
    // The margin is 1% of the span, with a minimum of one day: 1000 days of data get 10 days on
    // each side, and a single day gets one day.
    const double folga = std::max(dia, (ate - de) * 0.01);
    // Showing everything restarts the zoom history.
    pilha_.clear();
    bo_VoltarZoom->setEnabled(false);
    bo_ZoomIn->setEnabled(true);
    mostrarPeriodo(de - folga, ate + folga);
}

void PainelHidrograma::mostrarPeriodo(double de, double ate) {
    // Keeps the rangeChanged signals from definirFaixa away from periodoMudou, since each chart is
    // fitted right here instead.
    sincronizando_ = true;
    for (size_t i = 0; i < graficos_.size(); ++i) {
        graficos_[i].painel->definirFaixa(Eixo::X, de, ate);
        // periodo() reads chart 0, which the first pass sets, so each chart is fitted to the new
        // span.
        ajustarAltura(int(i));
    }
    sincronizando_ = false;
    redesenhar();
}

void PainelHidrograma::ajustarAltura(int i) {
    const Grafico& g = graficos_[size_t(i)];
    const auto [de, ate] = periodo();
    // Union of the vertical ranges of this chart's lines within the span; a line with nothing in
    // the span adds nothing.
    std::optional<std::pair<double, double>> faixa;
    for (const Linha& l : g.linhas)
        if (const auto f = FaixaY(l.dados, de, ate)) {
            if (!faixa)
                faixa = f;
            faixa->first = std::min(faixa->first, f->first);
            faixa->second = std::max(faixa->second, f->second);
        }
    // If no line has data in the span, the range falls back to 0..1, which shows as 0..1.5.
    if (!faixa)
        faixa = std::pair{0.0, 1.0};
    // The margin is 5% of the range, with a minimum of 0.5: data at 100..300 gives 90..310, and
    // data at 2..5 gives 1.5..5.5.
    const double folga = std::max((faixa->second - faixa->first) * 0.05, 0.5);
    double baixo = faixa->first - folga;
    // Discharges do not go below zero: the axis starts at 0 when the data is near it.
    if (faixa->first >= 0 && baixo < 0)
        baixo = 0;
    g.painel->definirFaixa(Eixo::Y, baixo, faixa->second + folga);
}

void PainelHidrograma::periodoMudou(int origem) {
    // mostrarPeriodo and VoltarZoom also set this guard, so the copies below never cascade back
    // into this method.
    if (sincronizando_)
        return;
    sincronizando_ = true;
    const PainelGrafico::Faixa f = grafico(origem)->faixa(Eixo::X);
    // The origin chart keeps its vertical range, which a zoom drag may have chosen; only the other
    // charts are refitted.
    for (size_t i = 0; i < graficos_.size(); ++i)
        if (int(i) != origem) {
            graficos_[i].painel->definirFaixa(Eixo::X, f.minimo, f.maximo);
            ajustarAltura(int(i));
        }
    sincronizando_ = false;
    // The redraw is deferred, since a pan sends many range changes in a row.
    pedirRedesenho();
}

void PainelHidrograma::pedirRedesenho() {
    if (!redesenho_->isActive())
        redesenho_->start();
}

void PainelHidrograma::formatarDatas() {
    const auto [de, ate] = periodo();
    // The span in days picks the label format: over 3*366 days only the year, over 90 month and
    // year, over 2 the date, otherwise date and time. A 30-day span therefore shows dd/MM/yyyy.
    const double dias = (ate - de) / dia;
    const QString formato = dias > 3 * 366 ? QStringLiteral("yyyy")
                            : dias > 90    ? QStringLiteral("MM/yyyy")
                            : dias > 2     ? QStringLiteral("dd/MM/yyyy")
                                           : QStringLiteral("dd/MM/yyyy\nhh:mm");
    for (const Grafico& g : graficos_)
        if (auto t = g.painel->plot()->xAxis->ticker().dynamicCast<QCPAxisTickerDateTime>())
            t->setDateTimeFormat(formato);
}

void PainelHidrograma::redesenhar() {
    // Cancels any pending request, so the timer does not redraw again right after.
    redesenho_->stop();
    const auto [de, ate] = periodo();
    formatarDatas();
    pontosDesenhados_ = 0;
    for (const Grafico& g : graficos_) {
        PainelGrafico& p = *g.painel;
        PainelGrafico::AtualizacaoAdiada umaVez(p);
        p.limpar();
        // One decimation column per pixel of plot width, at least 1 so a chart not yet laid out
        // still works.
        const int colunas = std::max(1, p.areaPlotagem().width());
        for (const Linha& l : g.linhas) {
            const std::vector<QPointF> pontos = DecimarPorColuna(l.dados, de, ate, colunas);
            if (pontos.empty())
                continue;
            p.polilinha(QVector<QPointF>(pontos.begin(), pontos.end()), l.cor, l.largura, l.estilo);
            pontosDesenhados_ += int(pontos.size());
        }
        // Marks are decimated like the lines, and only points with a value inside the span are
        // drawn.
        for (const Marcas& m : g.marcas)
            for (const QPointF& ponto : DecimarPorColuna(m.dados, de, ate, colunas))
                if (!std::isnan(ponto.y()) && ponto.x() >= de && ponto.x() <= ate) {
                    p.marcar(ponto.x(), ponto.y(), m.marca, m.cor);
                    ++pontosDesenhados_;
                }
        p.atualizar();
    }
}

void PainelHidrograma::ZoomIn() {
    // At the limit the call does nothing, since the button is already disabled.
    if (int(pilha_.size()) >= maximoZoom)
        return;
    // Saves the current view before any zoom; the zoom itself comes with the next drag, reported
    // by zoomFeito.
    NivelZoom n;
    std::tie(n.de, n.ate) = periodo();
    for (const Grafico& g : graficos_)
        n.faixasY.push_back(g.painel->faixa(Eixo::Y));
    pilha_.push_back(n);
    bo_VoltarZoom->setEnabled(true);
    bo_ZoomIn->setEnabled(int(pilha_.size()) < maximoZoom);
    for (const Grafico& g : graficos_)
        g.painel->definirModoMouse(Modo::Zoom);
}

void PainelHidrograma::VoltarZoom() {
    if (pilha_.empty())
        return;
    const NivelZoom n = pilha_.back();
    pilha_.pop_back();
    // Keeps periodoMudou out, so ajustarAltura does not overwrite the saved vertical ranges.
    sincronizando_ = true;
    for (size_t i = 0; i < graficos_.size(); ++i) {
        graficos_[i].painel->definirFaixa(Eixo::X, n.de, n.ate);
        graficos_[i].painel->definirFaixa(Eixo::Y, n.faixasY[i].minimo, n.faixasY[i].maximo);
        // Also leaves Zoom mode, which covers a ZoomIn whose drag never happened.
        graficos_[i].painel->definirModoMouse(bo_Pan->isChecked() ? Modo::Pan : Modo::Normal);
    }
    sincronizando_ = false;
    bo_VoltarZoom->setEnabled(!pilha_.empty());
    bo_ZoomIn->setEnabled(true);
    redesenhar();
}

void PainelHidrograma::AlternarPan(bool ligado) {
    // Keeps the button in step when called from code. setChecked emits toggled, which calls this
    // method again with the same value, and that second pass only sets the modes.
    if (bo_Pan->isChecked() != ligado)
        bo_Pan->setChecked(ligado);
    for (const Grafico& g : graficos_)
        g.painel->definirModoMouse(ligado ? Modo::Pan : Modo::Normal);
}

void PainelHidrograma::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The plot width, and with it the number of decimation columns, may have changed.
    pedirRedesenho();
}

}  // namespace lumeno
