// The date box of every window: a line edit that takes a whole date as it is typed —
// dd/mm/aaaa, or with "." or "-" between the parts, or the digits alone (31122004) — and
// offers a drop-down calendar (Saturdays and Sundays marked, month names in Portuguese)
// whose choice replaces the date. Nothing typed is changed while it is typed, nor clamped
// to another date: a text that is not (yet) a possible date stays as typed, shown in red
// with the reason in its tool tip, and is refused with that reason when the date is taken
// (lerDataDigitada). When the box is left, a possible date is rewritten as dd/mm/aaaa.
//
// setDate, date and calendarWidget keep the names of the date edit the windows used
// before, so that a caller reads as it did.
#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QFrame;

namespace lumeno {

class EditorData : public QLineEdit {
    Q_OBJECT
public:
    explicit EditorData(QWidget* pai = nullptr);

    // Writes the date as dd/mm/aaaa; an invalid date empties the box.
    void setDate(const QDate& data);
    // The date typed; invalid when the box is empty or its text is not a possible date.
    QDate date() const;
    // The date typed; invalid when the box is empty. Throws ErroConversao with the reason
    // when the text is not a possible date.
    QDate dataConferida() const;
    bool vazio() const { return text().trimmed().isEmpty(); }

    // The drop-down calendar, under the box; its choice becomes the box's date.
    QCalendarWidget* calendarWidget() const { return calendario_; }
    void abrirCalendario();

private:
    void marcarInvalido();
    QFrame* suspenso_;
    QCalendarWidget* calendario_;
};

}  // namespace lumeno
