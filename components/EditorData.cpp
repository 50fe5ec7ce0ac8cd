/*
 * Every reading of the text goes through lerDataDigitada, which throws ErroConversao with a
 * reason. The validator turns that into Intermediate, so typing can go on. marcarInvalido, on each
 * text change, turns it into red text and a tool tip. date() turns it into an invalid QDate, and
 * dataConferida lets it through. The calendar is a popup frame owned by the box: a chosen day goes
 * through setDate, which fires the same text-change path and so clears any red mark.
 */
#include "components/EditorData.h"

#include "app/ErroLumeno.h"
#include "app/Formato.h"
#include "components/JanelaNaTela.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <QValidator>

namespace lumeno {

namespace {

// Draws the 16 by 16 icon of the calendar action: a framed page with a red top band and a grid of
// three rows of four dots.
QIcon iconeCalendario() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::darkGray);
    g.setBrush(Qt::white);
    g.drawRect(1, 2, 13, 12);
    g.fillRect(2, 3, 12, 3, QColor(180, 40, 40));
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::darkGray);
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 4; ++c)
            g.drawRect(3 + 3 * c, 7 + 2 * l, 1, 1);
    return QIcon(p);
}

// What may be typed: digits and the separators "/", "." and "-", at most the ten
// characters of dd/mm/aaaa. The text is never changed here: what is not yet a possible
// date stays as typed (Intermediate), marked, and is refused when the date is taken.
class ValidadorData : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& texto, int&) const override {
        static const QRegularExpression caracteres(QStringLiteral("^\\s*[0-9/.\\-]{0,10}\\s*$"));
        // Any other character, or more than ten of them between the optional spaces, makes the
        // text Invalid and the keystroke never reaches the box; "3a" is refused this way.
        if (!caracteres.match(texto).hasMatch())
            return Invalid;
        // An empty box may stay empty; date() then gives an invalid date.
        if (texto.trimmed().isEmpty())
            return Intermediate;
        try {
            lerDataDigitada(texto);
            return Acceptable;
        } catch (const ErroConversao&) {
            return Intermediate;
        }
    }
};

}  // namespace

EditorData::EditorData(QWidget* pai) : QLineEdit(pai) {
    setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    setValidator(new ValidadorData(this));
    // This is wide enough for one character more than dd/mm/aaaa, plus 40 pixels beside it.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 40);
    QAction* abrir = addAction(iconeCalendario(), QLineEdit::TrailingPosition);
    abrir->setToolTip(QStringLiteral("Calendário"));
    connect(abrir, &QAction::triggered, this, &EditorData::abrirCalendario);

    // Qt::Popup makes the frame a top-level window that closes on a click outside it; as a child
    // of the box it is deleted with it.
    suspenso_ = new QFrame(this, Qt::Popup);
    suspenso_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QVBoxLayout(suspenso_);
    layout->setContentsMargins(1, 1, 1, 1);
    calendario_ = new QCalendarWidget(suspenso_);
    // Month and day names in Portuguese (the date in the box keeps the program's format).
    calendario_->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    calendario_->setFirstDayOfWeek(Qt::Sunday);
    calendario_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendario_->setMinimumDate(QDate(1800, 1, 1));
    QTextCharFormat fimDeSemana;
    fimDeSemana.setForeground(Qt::red);
    calendario_->setWeekdayTextFormat(Qt::Saturday, fimDeSemana);
    calendario_->setWeekdayTextFormat(Qt::Sunday, fimDeSemana);
    layout->addWidget(calendario_);
    // The same handler serves clicked and activated, so a choice made by keyboard also closes the
    // popup and gives focus back to the box.
    const auto escolhida = [this](QDate data) {
        setDate(data);
        suspenso_->hide();
        setFocus();
    };
    connect(calendario_, &QCalendarWidget::clicked, this, escolhida);
    connect(calendario_, &QCalendarWidget::activated, this, escolhida);

    connect(this, &QLineEdit::textChanged, this, &EditorData::marcarInvalido);
    // A possible date takes the program's form once the box is left.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        const QDate d = date();
        // For example, the digits 31122004 become 31/12/2004. Comparing first avoids a setText,
        // and its textChanged, when the text already has that form.
        if (d.isValid() && text() != dataTexto(d))
            setText(dataTexto(d));
    });
}

void EditorData::setDate(const QDate& data) {
    setText(dataTexto(data));
}

QDate EditorData::date() const {
    if (vazio())
        return QDate();
    try {
        return lerDataDigitada(text());
    } catch (const ErroConversao&) {
        return QDate();
    }
}

QDate EditorData::dataConferida() const {
    return vazio() ? QDate() : lerDataDigitada(text());
}

void EditorData::marcarInvalido() {
    QString motivo;
    if (!vazio()) {
        try {
            lerDataDigitada(text());
        } catch (const ErroConversao& e) {
            motivo = e.mensagem();
        }
    }
    // The normal colour comes from a default QPalette, so a text colour set on the box earlier is
    // not brought back.
    QPalette p = palette();
    p.setColor(QPalette::Text,
               motivo.isEmpty() ? QPalette().color(QPalette::Text) : QColor(Qt::red));
    setPalette(p);
    setToolTip(motivo);
}

void EditorData::abrirCalendario() {
    const QDate d = date();
    // An empty or unreadable box opens the calendar on today.
    calendario_->setSelectedDate(d.isValid() ? d : QDate::currentDate());
    // The size is settled first because the rectangle right under the box, in global coordinates,
    // is built from it before dentroDaTela receives it.
    suspenso_->adjustSize();
    const QRect sob(mapToGlobal(QPoint(0, height())), suspenso_->size());
    suspenso_->setGeometry(dentroDaTela(sob, this));
    suspenso_->show();
    calendario_->setFocus();
}

}  // namespace lumeno
