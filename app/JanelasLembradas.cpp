/*
 * Keeps each window's geometry as two keys, "<janela>/geometria" and "<janela>/maximizada", in the
 * INI file given at construction. Each call opens its own QSettings on that file, so the file is
 * read or written anew every time.
 */
#include "app/JanelasLembradas.h"

#include "app/PastasRecentes.h"

#include <QFileInfo>
#include <QSettings>

namespace lumeno {

JanelasLembradas::JanelasLembradas(QString arquivo) : arquivo_(std::move(arquivo)) {}

QString JanelasLembradas::arquivoPadrao() {
    return QFileInfo(PastasRecentes::arquivoPadrao()).absolutePath() +
           QStringLiteral("/janelas.ini");
}

std::optional<JanelasLembradas::Geometria> JanelasLembradas::ler(const QString& janela) const {
    const QSettings s(arquivo_, QSettings::IniFormat);
    const QRect normal = s.value(janela + QStringLiteral("/geometria")).toRect();
    // A missing key reads as a default QRect, which is invalid, so an absent entry gives none; a
    // stored 0×0 rectangle is refused as well.
    if (!normal.isValid() || normal.isEmpty())
        return std::nullopt;
    return Geometria{normal, s.value(janela + QStringLiteral("/maximizada")).toBool()};
}

void JanelasLembradas::gravar(const QString& janela, const Geometria& geometria) {
    QSettings s(arquivo_, QSettings::IniFormat);
    s.setValue(janela + QStringLiteral("/geometria"), geometria.normal);
    s.setValue(janela + QStringLiteral("/maximizada"), geometria.maximizada);
}

}  // namespace lumeno
