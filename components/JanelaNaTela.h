// Windows within the screen they open on. Every window of the program is placed and
// bounded through here before it shows, so that none opens cut by an edge of the screen
// or under the task bar: a window larger than the screen's available area shrinks to it
// (never below its minimum size), a window placed partly off it moves onto it, and a
// window shown beside another one (the section view, the station-data summary) goes
// beside it where there is room and over it, still whole, where there is none.
//
// Rectangles are frames (the window with its title bar and borders) in screen
// coordinates. Before a window is first shown its frame is not known yet; an estimate of
// the title bar and borders takes its place. Modal dialogs are bounded by
// InteracaoWidgets::executar; windows shown beside another one place themselves.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace lumeno {

// `retangulo` moved, and first shrunk where it is larger, so that it lies within `area`.
QRect limitarRetangulo(const QRect& retangulo, const QRect& area);

// The available area (without task bars and docks) of the screen that holds the centre of
// `retangulo`, or when none does, of the screen of `referencia` (the primary screen
// without it).
QRect areaDisponivel(const QRect& retangulo, const QWidget* referencia);

// `retangulo` (screen coordinates, a pop-up or a frame) within the available area of its
// screen (as areaDisponivel).
QRect dentroDaTela(const QRect& retangulo, const QWidget* referencia);

// The frame around a top-level window's client area: the one the window system reports
// (once the window has been shown), else an estimate of a title bar and borders.
QMargins margensMoldura(const QWidget* janela);

// Bounds a top-level window to `area`: larger than it, the window shrinks (to its minimum
// size at least); placed partly outside it, the window moves in. A window that has not
// been placed by the program keeps Qt's placement (a dialog centred on its parent, which
// Qt keeps within the screen) and only shrinks. Returns false when even its minimum size
// does not fit.
bool ajustarJanela(QWidget* janela, const QRect& area);

// ajustarJanela within the available area of the screen the window opens on (that of the
// window it belongs to, when it has not been shown yet).
bool ajustarATela(QWidget* janela);

// Places `janela` beside `referencia`, on its screen: to its right where the whole frame
// fits, else to its left, else inside the screen's right edge over `referencia`; the top
// edges level where they can be. The window is first bounded to the screen.
void posicionarAoLado(QWidget* janela, const QWidget* referencia);

}  // namespace lumeno
