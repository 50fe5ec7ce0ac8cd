// A plain text file of instantaneous stages, as water-level loggers export them, at any
// interval: one reading a line, date, time and stage in cm, the fields separated by ";" or
// by tabs (the first data line decides). A header line (one that does not start with a
// digit) is allowed before the first reading; blank lines are skipped. A file without a
// reading is refused.
//  - the date is dd/mm/yyyy or yyyy-mm-dd; the time hh:mm or hh:mm:ss, in its own field or
//    after the date and a blank in the same field; 24:00 is midnight of the next day;
//  - the stage is a number with a decimal point or comma (no thousands separator); an empty
//    stage is a gap in the record (counted, no reading); fields after it are ignored;
//  - readings are stored by date and time whatever their order in the file; a second
//    reading at the same date and time is left out (counted) — the first one stays.
// Anything else on a line refuses the whole file with ErroImportacao naming the line. The
// readings carry no status (StatusCota::Vazio). Parsed on the bytes, so that decades of
// 15-minute readings read in well under a second.
#pragma once

#include "series/RegistroCotas.h"

#include <QByteArray>
#include <QString>

namespace lumeno {

struct ArquivoCotasTexto {
    std::vector<LeituraCota> leituras;  // by date and time
    int semCota = 0;                    // lines whose stage was empty
    int repetidas = 0;                  // readings left out: same date and time as another
    bool cabecalho = false;             // the first line was a header

    // What the user is told about the lines not stored; empty when every line was stored.
    QString aviso() const;
};

class LeitorCotasTexto {
public:
    static ArquivoCotasTexto ler(const QString& caminho);
    // Over the file's bytes; `arquivo` names it in messages.
    static ArquivoCotasTexto lerTexto(const QByteArray& dados, const QString& arquivo);
};

}  // namespace lumeno
