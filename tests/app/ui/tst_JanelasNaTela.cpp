#include "components/JanelaNaTela.h"
#include "support/ExecutorTestes.h"
#include "support/ui/AmbientePrograma.h"

#include <QLayout>
#include <QTest>

using namespace lumeno;
using namespace lumeno::teste;

// Every window of the program fits a small screen: 1366 × 768 with a task bar of 40
// pixels. Its contents need no more than that (nothing is cut however it is placed), and
// once bounded to it the whole frame lies within it.
class TesteJanelasNaTela : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void todasCabemNumaTelaPequena() {
        const QRect area(0, 0, 1366, 728);
        AmbientePrograma a;
        int janelas = 0;
        for (QWidget* w : a.janela().findChildren<QWidget*>()) {
            if (!w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
                continue;
            ++janelas;
            const QString nome = QString::fromLatin1(w->metaObject()->className());
            const QMargins m = margensMoldura(w);
            const QSize cabe = area.marginsRemoved(m).size();
            const QSize conteudo = w->layout() ? w->layout()->totalMinimumSize() : QSize();
            QVERIFY2(conteudo.width() <= cabe.width() && conteudo.height() <= cabe.height(),
                     qPrintable(nome));
            // Placed by someone (a previous run, the user) low on the screen.
            w->move(area.right() - 200, area.bottom() - 100);
            QVERIFY2(ajustarJanela(w, area), qPrintable(nome));
            QVERIFY2(area.contains(QRect(w->pos(), w->size().grownBy(m))), qPrintable(nome));
            // Fixed sizes hold their contents.
            QVERIFY2(w->width() >= conteudo.width() && w->height() >= conteudo.height(),
                     qPrintable(nome));
        }
        QVERIFY(janelas > 30);
    }
};

LUMENO_TESTE(TesteJanelasNaTela)
#include "tst_JanelasNaTela.moc"
