/*
 * Tests EditorData, the date box: typed text is kept exactly as typed, a date is read from digits
 * alone or with slashes, dots or dashes and a two- or four-digit year, and an impossible or
 * incomplete date yields no date, red text, a tooltip with the reason, and an ErroConversao with
 * that same reason from dataConferida.
 */
#include "app/ErroLumeno.h"
#include "components/EditorData.h"
#include "support/ExecutorTestes.h"

#include <QCalendarWidget>
#include <QTest>

using namespace lumeno;

// What the date box makes of what is typed: a whole date in any of the forms users type,
// never clamped or changed while it is typed, and an impossible date refused with its
// reason.
class TesteEditorData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the keys typed, the text expected in the box, the date read (invalid when
    // refused) and the reason (empty when accepted).
    void digitado_data() {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("motivo");
        const QDate fimDe2004(2004, 12, 31);
        QTest::newRow("só dígitos") << "31122004"
                                    << "31122004" << fimDe2004 << QString();
        QTest::newRow("barras") << "31/12/2004"
                                << "31/12/2004" << fimDe2004 << QString();
        // The two-digit year 04 is read as 2004, and in the six-digit row 99 is read as 1999.
        QTest::newRow("pontos e ano curto") << "31.12.04"
                                            << "31.12.04" << fimDe2004 << QString();
        QTest::newRow("dia e mês de um dígito") << "1-2-1990"
                                                << "1-2-1990" << QDate(1990, 2, 1) << QString();
        QTest::newRow("seis dígitos") << "010299"
                                      << "010299" << QDate(1999, 2, 1) << QString();
        QTest::newRow("29 de fevereiro bissexto") << "29022004"
                                                  << "29022004" << QDate(2004, 2, 29) << QString();
        // Keys that are no part of a date are not taken.
        QTest::newRow("letras") << "3a1b/12/2004"
                                << "31/12/2004" << fimDe2004 << QString();
        // Typed as it comes, and refused with the reason: never clamped into another date.
        QTest::newRow("31 de abril")
            << "31042004"
            << "31042004" << QDate()
            << "'31042004' não é uma data válida: abril de 2004 tem 30 dias.";
        QTest::newRow("29 de fevereiro") << "29/02/2003"
                                         << "29/02/2003" << QDate()
                                         << "'29/02/2003' não é uma data válida: fevereiro de 2003 "
                                            "tem 28 dias.";
        QTest::newRow("mês 13") << "01/13/2004"
                                << "01/13/2004" << QDate()
                                << "'01/13/2004' não é uma data válida: o mês vai de 1 a 12.";
        QTest::newRow("ano antigo") << "01/01/1700"
                                    << "01/01/1700" << QDate()
                                    << "'01/01/1700' não é uma data válida: o ano deve ser 1800 "
                                       "ou posterior.";
        QTest::newRow("incompleta") << "3112"
                                    << "3112" << QDate()
                                    << "'3112' não é uma data válida: digite dia, mês e ano "
                                       "(dd/mm/aaaa).";
    }
    void digitado() {
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        QFETCH(QDate, data);
        QFETCH(QString, motivo);
        EditorData e;
        e.setDate(QDate(1995, 4, 27));
        e.show();
        // The initial date is selected, so the typed keys replace it.
        e.selectAll();
        QTest::keyClicks(&e, teclas);
        QCOMPARE(e.text(), texto);
        QCOMPARE(e.date(), data);
        // Red text marks exactly the rows with a reason.
        QCOMPARE(e.palette().color(QPalette::Text) == QColor(Qt::red), !motivo.isEmpty());
        QCOMPARE(e.toolTip(), motivo);
        if (motivo.isEmpty()) {
            // When accepted, dataConferida returns the same date as date.
            QCOMPARE(e.dataConferida(), data);
        } else {
            try {
                e.dataConferida();
                QFAIL("data aceita");
            } catch (const ErroConversao& erro) {
                QCOMPARE(erro.mensagem(), motivo);
            }
        }
    }

    // Nothing changes while the date is typed, key by key; once the box is left, a possible
    // date takes the program's form.
    void nadaMudaAoDigitar() {
        EditorData e;
        e.setDate(QDate(1995, 4, 27));
        QCOMPARE(e.text(), QString("27/04/1995"));
        e.show();
        e.selectAll();
        QString digitado;
        for (const QChar c : QStringLiteral("31122004")) {
            // After each key the text is exactly what has been typed so far.
            QTest::keyClick(&e, c.toLatin1());
            digitado += c;
            QCOMPARE(e.text(), digitado);
        }
        QTest::keyClick(&e, Qt::Key_Return);
        // On Return a valid date is rewritten as dd/mm/yyyy; an impossible one is left as typed.
        QCOMPARE(e.text(), QString("31/12/2004"));
        e.setText("31042004");
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(e.text(), QString("31042004"));
    }

    void vazio() {
        EditorData e;
        // An empty box is not an error: dataConferida returns an invalid date without throwing,
        // and the text is not red.
        QVERIFY(e.vazio());
        QVERIFY(!e.date().isValid());
        QVERIFY(!e.dataConferida().isValid());
        QCOMPARE(e.palette().color(QPalette::Text) == QColor(Qt::red), false);
        // Setting an invalid date empties the text.
        e.setDate(QDate());
        QVERIFY(e.text().isEmpty());
    }

    // The calendar opens on the date typed and its choice replaces it.
    void calendario() {
        EditorData e;
        e.show();
        e.setDate(QDate(1990, 3, 25));
        e.abrirCalendario();
        QCalendarWidget* c = e.calendarWidget();
        QVERIFY(c->isVisible());
        QCOMPARE(c->selectedDate(), QDate(1990, 3, 25));
        QCOMPARE(c->locale().monthName(3), QString("março"));
        // Sundays are shown in red in the calendar.
        QCOMPARE(c->weekdayTextFormat(Qt::Sunday).foreground().color(), QColor(Qt::red));
        c->setSelectedDate(QDate(1990, 4, 2));
        // Return goes to the calendar's focus proxy when it has one; it closes the popup and the
        // chosen date replaces the text.
        QTest::keyClick(c->focusProxy() ? c->focusProxy() : c, Qt::Key_Return);
        QVERIFY(!c->isVisible());
        QCOMPARE(e.text(), QString("02/04/1990"));
    }
};

LUMENO_TESTE(TesteEditorData)
#include "tst_EditorData.moc"
