/*
 * Keeps top-level windows inside the available area of a screen. telaDe finds the screen a widget
 * belongs to; areaDisponivel and dentroDaTela bound any rectangle to its screen; margensMoldura
 * gives the frame around a window's client area. ajustarJanela shrinks a window and then moves its
 * frame inside with limitarRetangulo; ajustarATela and posicionarAoLado both go through it. Sizes
 * are client sizes and positions are frame positions, so the margins are added before any
 * placement test.
 */
#include "components/JanelaNaTela.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace lumeno {

namespace {

// A title bar and borders as window managers draw them, for a window not shown yet.
const QMargins molduraEstimada(4, 30, 4, 4);

// A visible window reports its own screen. A widget whose window is not shown yet borrows the
// screen of its parent's window, and otherwise its own screen. With no widget, the primary screen
// is used, and the callers test for a null result.
const QScreen* telaDe(const QWidget* referencia) {
    if (referencia) {
        if (const QWidget* janela = referencia->window(); janela && janela->isVisible())
            return janela->screen();
        if (const QWidget* pai = referencia->parentWidget())
            return pai->window()->screen();
        return referencia->screen();
    }
    return QGuiApplication::primaryScreen();
}

}  // namespace

QRect limitarRetangulo(const QRect& retangulo, const QRect& area) {
    // The size is capped first so the moves below can always bring both edges inside. Example:
    // with an area 0…999 wide and a rectangle at x=900 of width 300, the right edge 1199 moves to
    // 999 and the left edge becomes 700.
    QRect r(retangulo.topLeft(), retangulo.size().boundedTo(area.size()));
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

QRect areaDisponivel(const QRect& retangulo, const QWidget* referencia) {
    // The screen under the rectangle's centre decides first. When neither it nor a reference
    // screen exists, the area is the rectangle itself, so dentroDaTela returns it unchanged.
    if (const QScreen* tela = QGuiApplication::screenAt(retangulo.center()))
        return tela->availableGeometry();
    if (const QScreen* tela = telaDe(referencia))
        return tela->availableGeometry();
    return retangulo;
}

QRect dentroDaTela(const QRect& retangulo, const QWidget* referencia) {
    return limitarRetangulo(retangulo, areaDisponivel(retangulo, referencia));
}

QMargins margensMoldura(const QWidget* janela) {
    const QRect moldura = janela->frameGeometry();
    const QRect cliente = janela->geometry();
    // Equal frame and client geometries are taken to mean the real frame is not known yet, so a
    // frameless window also gets the estimate.
    if (moldura == cliente)
        return molduraEstimada;
    return QMargins(cliente.left() - moldura.left(), cliente.top() - moldura.top(),
                    moldura.right() - cliente.right(), moldura.bottom() - cliente.bottom());
}

bool ajustarJanela(QWidget* janela, const QRect& area) {
    const QMargins m = margensMoldura(janela);
    // The largest client size that fits. Example: a 1920x1040 area minus the estimated margins
    // (4+4 wide, 30+4 high) gives 1912x1006.
    const QSize cabe = area.marginsRemoved(m).size();
    // Applying boundedTo before expandedTo lets the minimum win over fitting, so a window whose
    // minimum exceeds the area stays at its minimum.
    const QSize minimo = janela->minimumSize().expandedTo(janela->minimumSizeHint());
    const bool fixa = janela->minimumSize() == janela->maximumSize();
    // A window of fixed size keeps it: its layout was designed for it.
    const QSize tamanho = fixa ? janela->size() : janela->size().boundedTo(cabe).expandedTo(minimo);
    if (tamanho != janela->size())
        janela->resize(tamanho);
    // Only windows already shown, or already moved by the program, are repositioned; any other
    // window keeps Qt's placement.
    if (janela->isVisible() || janela->testAttribute(Qt::WA_Moved)) {
        // A window's position is that of its frame.
        const QRect moldura(janela->pos(), tamanho.grownBy(m));
        const QRect dentro = limitarRetangulo(moldura, area);
        if (dentro.topLeft() != moldura.topLeft())
            janela->move(dentro.topLeft());
    }
    // This is false when a fixed or minimum size leaves the client larger than the area, even
    // though the window was still moved in.
    return tamanho.width() <= cabe.width() && tamanho.height() <= cabe.height();
}

bool ajustarATela(QWidget* janela) {
    const QScreen* tela = telaDe(janela);
    // With no screen at all, the window is left alone and counted as fitting.
    return !tela || ajustarJanela(janela, tela->availableGeometry());
}

void posicionarAoLado(QWidget* janela, const QWidget* referencia) {
    const QScreen* tela = telaDe(referencia ? referencia : janela);
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    // The window is bounded first so the frame width used below is its final one.
    ajustarJanela(janela, area);
    const QMargins m = margensMoldura(janela);
    QRect moldura(QPoint(), janela->size().grownBy(m));
    if (referencia) {
        const QRect outra = referencia->window()->frameGeometry();
        moldura.moveTop(outra.top());
        // The right side is tried first. Example: with the reference's right edge at 800, a frame
        // width of 400 and the area's right edge at 1279, 1200 ≤ 1279 holds, so the new left edge
        // is 801.
        if (outra.right() + moldura.width() <= area.right())
            moldura.moveLeft(outra.right() + 1);
        else if (outra.left() - moldura.width() >= area.left())
            moldura.moveRight(outra.left() - 1);
        else
            moldura.moveRight(area.right());
    } else {
        moldura.moveCenter(area.center());
    }
    // A final clamp is needed because the top edge copied from the reference can push the bottom
    // below the area.
    moldura = limitarRetangulo(moldura, area);
    janela->move(moldura.topLeft());
}

}  // namespace lumeno
