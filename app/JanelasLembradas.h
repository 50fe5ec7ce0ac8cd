// The size and place of the windows the user arranges (the curve-adjustment window), kept
// between runs in an INI-format file beside the remembered folders (PastasRecentes): the
// window's normal geometry — its client area in screen coordinates, as it is when not
// maximised — and whether it was maximised. Where it is restored is the window's concern:
// on a screen that still shows it, whole.
#pragma once

#include <QRect>
#include <QString>

#include <optional>

namespace lumeno {

class JanelasLembradas {
public:
    struct Geometria {
        QRect normal;
        bool maximizada = false;
    };

    // `arquivo`: where the geometries are kept (created on the first one stored).
    explicit JanelasLembradas(QString arquivo);

    // The default file: "janelas.ini" beside PastasRecentes::arquivoPadrao().
    static QString arquivoPadrao();

    // The geometry stored for `janela`; none when nothing usable was stored (no entry, or
    // an empty rectangle).
    std::optional<Geometria> ler(const QString& janela) const;
    void gravar(const QString& janela, const Geometria& geometria);

private:
    QString arquivo_;
};

}  // namespace lumeno
