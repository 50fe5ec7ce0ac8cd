/*
 * Works out the file path and picture format for a chart picture from the name typed in a save
 * dialog and the dialog's chosen filter. A known picture extension in the name wins; otherwise the
 * filter's format replaces the name's extension.
 */
#include "analysis/ArquivoFigura.h"

#include <algorithm>

namespace lumeno {

FiguraEscolhida arquivoFigura(const QString& caminho, const QString& formatoFiltro) {
    for (const char* formato : {"bmp", "png", "svg"})
        if (caminho.endsWith(QLatin1Char('.') + QLatin1String(formato), Qt::CaseInsensitive))
            return {caminho, QString::fromLatin1(formato)};
    // The file name begins after the last separator of either kind.
    const qsizetype barra =
        std::max(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
    // When the path has no separator, barra is −1, so the search for the dot starts at 0.
    const qsizetype ponto = caminho.indexOf(QLatin1Char('.'), barra + 1);
    return {(ponto < 0 ? caminho : caminho.left(ponto)) + QLatin1Char('.') + formatoFiltro,
            formatoFiltro};
}

}  // namespace lumeno
