// The menu commands of the discharge series' imports: a station's stages from the
// network's Access file or CSV download, or from a logger's text file, and the network's
// official curves. The work is the core's (import/ImportacaoCotas.h); these keep the
// questions: the stations of the file (as the measurement import asks), the local station
// (found or created), the levels to import, whether to replace what the station has —
// and tell what was stored.
#pragma once

#include "import/ImportacaoCotas.h"

#include <QString>

#include <functional>

class QWidget;

namespace lumeno {

struct Contexto;
class ImportadorHidro;
class TNiveisConsistencia;

class ImportadorCotas {
public:
    // `selecionarEstacao` shows the station picker: true when a station was chosen (the
    // station list then stands on it).
    ImportadorCotas(Contexto& contexto, ImportadorHidro& hidro,
                    std::function<bool()> selecionarEstacao, QWidget* pai);

    void ImportaCotasHidro(const QString& FileName);
    void ImportaCurvasHidro(const QString& FileName);
    // The station is chosen in the station picker (the file names none), the level in
    // the levels dialog.
    void ImportaCotasTexto(const QString& FileName);

    TNiveisConsistencia* NiveisConsistencia;

private:
    // The questions of a network import of `oque` ("cotas", "curvas oficiais") from the
    // file `arquivo`.
    DecisoesImportacao decisoes(const QString& oque, const QString& arquivo, bool access);
    void informar(const ResultadoImportacao& r, bool curvas);

    Contexto& contexto_;
    ImportadorHidro& hidro_;
    std::function<bool()> selecionarEstacao_;
};

}  // namespace lumeno
