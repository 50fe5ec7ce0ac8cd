// The file a chart picture is written to.
#pragma once

#include <QString>

namespace lumeno {

// The pictures the program writes: "bmp", "png", "svg".
struct FiguraEscolhida {
    QString caminho;
    QString formato;
};

// The file and format of a picture named `caminho` in a save dialog whose chosen filter
// is of `formatoFiltro`. A name whose extension is one of the pictures' (case ignored)
// decides the format and is kept as typed ("cota_vazao.png" under the BMP filter is a PNG
// picture), as the spreadsheet dialogs do. Any other name takes the filter's format, its
// extension replaced: the extension runs from the first "." of the file name (not of the
// folders), so "curva.final" becomes "curva.bmp".
FiguraEscolhida arquivoFigura(const QString& caminho, const QString& formatoFiltro);

}  // namespace lumeno
