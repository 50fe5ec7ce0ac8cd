#include "components/JanelaNaTela.h"
#include "support/ExecutorTestes.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>

using namespace lumeno;

// Windows placed and bounded to the screen they open on.
class TesteJanelaNaTela : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void retangulos() {
        const QRect area(0, 0, 1366, 728);
        // Inside: unchanged.
        QCOMPARE(limitarRetangulo(QRect(100, 50, 600, 400), area), QRect(100, 50, 600, 400));
        // Partly below and right of the area: moved in, whole.
        QCOMPARE(limitarRetangulo(QRect(1000, 500, 600, 400), area), QRect(766, 328, 600, 400));
        // Above and left of it.
        QCOMPARE(limitarRetangulo(QRect(-50, -20, 600, 400), area), QRect(0, 0, 600, 400));
        // Larger than the area: shrunk to it.
        QCOMPARE(limitarRetangulo(QRect(10, 10, 1500, 900), area), area);
        // An area that does not start at the origin (a second screen, a task bar on top).
        const QRect outra(1366, 40, 1920, 1040);
        QCOMPARE(limitarRetangulo(QRect(0, 0, 800, 600), outra), QRect(1366, 40, 800, 600));
    }

    // A window larger than the area shrinks (to its minimum size at most); one placed
    // partly off it moves in; a window of fixed size keeps its size and says it does not
    // fit.
    void janelas() {
        const QRect area(0, 0, 1366, 728);
        QDialog grande;
        grande.resize(900, 760);
        QVERIFY(ajustarJanela(&grande, area));
        const QMargins m = margensMoldura(&grande);
        QVERIFY(grande.height() + m.top() + m.bottom() <= area.height());
        QCOMPARE(grande.width(), 900);

        QDialog colocada;
        colocada.resize(500, 300);
        colocada.move(1200, 600);
        QVERIFY(ajustarJanela(&colocada, area));
        QVERIFY(area.contains(QRect(colocada.pos(), colocada.size().grownBy(m))));

        QDialog minima;
        minima.setMinimumSize(400, 900);
        minima.resize(400, 900);
        QVERIFY(!ajustarJanela(&minima, area));
        QCOMPARE(minima.size(), QSize(400, 900));

        QDialog fixa;
        fixa.setFixedSize(1400, 300);
        QVERIFY(!ajustarJanela(&fixa, area));
        QCOMPARE(fixa.size(), QSize(1400, 300));
    }

    // Beside the window that asks: to its right where there is room, else to its left,
    // else over it at the screen's right edge; always whole on the screen.
    void aoLado() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget vista(nullptr, Qt::Window);
        vista.resize(area.width() / 3, area.height() / 3);
        QDialog outra;
        outra.setGeometry(area.left() + 20, area.top() + 50, area.width() / 3, area.height() / 2);
        outra.show();
        QApplication::processEvents();
        posicionarAoLado(&vista, &outra);
        QCOMPARE(vista.pos().y(), outra.frameGeometry().top());
        QVERIFY(vista.pos().x() > outra.frameGeometry().right());
        QVERIFY(area.contains(QRect(vista.pos(), vista.size().grownBy(margensMoldura(&vista)))));

        outra.move(area.right() - outra.frameGeometry().width(), area.top() + 50);
        QApplication::processEvents();
        posicionarAoLado(&vista, &outra);
        QVERIFY(vista.pos().x() + vista.width() < outra.frameGeometry().left());

        outra.setGeometry(area);
        QApplication::processEvents();
        posicionarAoLado(&vista, &outra);
        const QRect moldura(vista.pos(), vista.size().grownBy(margensMoldura(&vista)));
        QVERIFY(area.contains(moldura));
        QCOMPARE(moldura.right(), area.right());
    }
};

LUMENO_TESTE(TesteJanelaNaTela)
#include "tst_JanelaNaTela.moc"
