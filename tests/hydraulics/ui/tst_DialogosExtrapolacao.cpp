/*
 * Tests the extrapolation stage dialog and the Manning K dialog by script. Each test first queues
 * on the roteiro, in order, what it expects: the dialog with a callback that drives it, then the
 * message boxes and colour picks that callback will cause. ctx.interacao.executar then runs the
 * dialog, and roteiro.concluido with its relatorio confirms that every queued step was used up. A
 * test's expectations must be queued before executar is called.
 */
#include "components/EditorNumero.h"
#include "curves/CurvaTrecho.h"
#include "hydraulics/ui/TDadosCotaExtrapolacao.h"
#include "hydraulics/ui/TDigitarKManning.h"
#include "support/ExecutorTestes.h"
#include "support/ui/ContextoTeste.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <array>

using namespace lumeno;
using namespace lumeno::teste;

namespace {

struct Dialogo : ContextoTeste {
    // Element 0 stays default and only elements 1 to 12 are filled. The list row r shows segment r
    // + 1, so row 3 shows segment 4, where 4 % 4 == 0 gives algorithm 2, listed as "Polinomial,
    // grau 3".
    std::array<CurvaTrecho, 13> trechos{};
    TDadosCotaExtrapolacao cota{ctx};

    Dialogo() {
        for (int n = 1; n <= 12; ++n) {
            trechos[static_cast<size_t>(n)].Algoritmo = n % 4 == 0 ? 2 : 1;
            trechos[static_cast<size_t>(n)].Grau = 3;
            // Colours differ per segment (0x10, 0x20, … 0xC0), so each row's icon comes from its
            // own segment.
            trechos[static_cast<size_t>(n)].Cor = 0x000010u * static_cast<unsigned>(n);
        }
        cota.preparar(trechos.data(), 12);
    }
};

}  // namespace

class TesteDialogosExtrapolacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // OK is refused without a curve, then without a colour; row 12 extrapolates curve 12.
    void cotaRecusaEConfirma() {
        Dialogo d;
        d.roteiro.esperaDialogo<TDadosCotaExtrapolacao>([&](TDadosCotaExtrapolacao& c) {
            QCOMPARE(c.windowTitle(), QString("Cota a ser extrapolada"));
            QCOMPARE(c.lstTrechos->topLevelItemCount(), 12);
            QCOMPARE(c.lstTrechos->topLevelItem(0)->text(0), QString("1"));
            QCOMPARE(c.lstTrechos->topLevelItem(0)->text(1), QString("Potencial"));
            QCOMPARE(c.lstTrechos->topLevelItem(3)->text(1), QString("Polinomial, grau 3"));
            QVERIFY(!c.lstTrechos->topLevelItem(11)->icon(0).isNull());
            QCOMPARE(c.edtCota->text(), QString("0"));
            c.edtCota->setText("612");
            c.bo_ok->click();
            QVERIFY(c.isVisible());
            c.lstTrechos->setCurrentItem(c.lstTrechos->topLevelItem(11));
            c.bo_ok->click();
            QVERIFY(c.isVisible());
            QVERIFY(!c.CorEscolhida);
            QTest::mouseClick(c.edtCor, Qt::LeftButton);  // colour dialog cancelled
            QVERIFY(!c.CorEscolhida);
            QTest::mouseClick(c.edtCor, Qt::LeftButton);
            QVERIFY(c.CorEscolhida);
            c.bo_ok->click();
        });
        // Queued in the order of the two refused OK clicks: first with no segment selected, then
        // with a segment but no colour.
        d.roteiro.esperaMensagemComTitulo("Deve ser selecionado um trecho para extrapolação!",
                                          "Atenção");
        d.roteiro.esperaMensagemComTitulo("Selecione uma cor para traçado da extrapolação!",
                                          "Atenção");
        // The first colour dialog is cancelled and the second returns (255, 0, 128). Cor() later
        // reads 0x8000FF: red 255 sits in the low byte and blue 128 in the high byte.
        d.roteiro.esperaCor(std::nullopt).esperaCor(QColor(255, 0, 128));
        d.ctx.interacao.executar(d.cota);
        QVERIFY2(d.roteiro.concluido(), d.roteiro.relatorio());
        QVERIFY(d.cota.Confirmado);
        QCOMPARE(d.cota.Trecho(), 12);
        QCOMPARE(d.cota.CotaExtrapolada(), 612.0);
        QCOMPARE(d.cota.Cor(), 0x8000FFu);

        // Shown again: everything starts over; Cancela confirms nothing.
        d.cota.preparar(d.trechos.data(), 3);
        d.roteiro.esperaDialogo<TDadosCotaExtrapolacao>([&](TDadosCotaExtrapolacao& c) {
            QCOMPARE(c.lstTrechos->topLevelItemCount(), 3);
            QCOMPARE(c.Trecho(), 0);
            QVERIFY(!c.CorEscolhida);
            QVERIFY(!c.Confirmado);
            QCOMPARE(c.edtCota->valor(), 0.0);
            c.lstTrechos->setCurrentItem(c.lstTrechos->topLevelItem(2));
            c.bo_cancela->click();
        });
        d.ctx.interacao.executar(d.cota);
        QVERIFY2(d.roteiro.concluido(), d.roteiro.relatorio());
        QVERIFY(!d.cota.Confirmado);
    }

    void kManning() {
        ContextoTeste c;
        TDigitarKManning k{c.roteiro};
        c.roteiro.esperaDialogo<TDigitarKManning>([](TDigitarKManning& d) {
            QCOMPARE(d.windowTitle(),
                     QString("Selecione o parâmetro K para o processo de Manning"));
            d.k->clear();
            d.close();
        });
        c.ctx.interacao.executar(k);
        QVERIFY2(c.roteiro.concluido(), c.roteiro.relatorio());
        // An emptied field closed with the window button leaves K at 0, and the next showing fills
        // the field with "0".
        QCOMPARE(k.K(), 0.0);
        c.roteiro.esperaDialogo<TDigitarKManning>([](TDigitarKManning& d) {
            QCOMPARE(d.k->text(), QString("0"));
            d.k->setText("0.031");
            d.bo_ok->click();
        });
        c.ctx.interacao.executar(k);
        QVERIFY2(c.roteiro.concluido(), c.roteiro.relatorio());
        QCOMPARE(k.K(), 0.031);
    }

    // A K typed halfway ("-", ".", "1e") or negative keeps the dialog open with the reason,
    // by OK and by the close button alike; the K then typed is the one taken.
    void kManningIncompleto() {
        ContextoTeste c;
        TDigitarKManning k{c.roteiro};
        c.roteiro.esperaDialogo<TDigitarKManning>([](TDigitarKManning& d) {
            // Each half-typed text is refused twice, once by OK and once by closing, and the
            // dialog stays visible both times.
            for (const char* texto : {"-", ".", "1e"}) {
                d.k->setText(texto);
                d.bo_ok->click();
                QVERIFY(d.isVisible());
                d.close();
                QVERIFY(d.isVisible());
            }
            d.k->setText("-0.5");
            d.bo_ok->click();
            QVERIFY(d.isVisible());
            d.k->setText("0.25");
            d.bo_ok->click();
        });
        // Two messages per text, matching the OK click and the close attempt in the callback.
        for (const char* texto : {"-", ".", "1e"})
            c.roteiro.esperaMensagem(QString("'%1' não é um número.").arg(texto))
                .esperaMensagem(QString("'%1' não é um número.").arg(texto));
        // A negative K gets its own message, raised here only by the OK click.
        c.roteiro.esperaMensagem("O valor de K deve ser positivo (ou zero).");
        c.ctx.interacao.executar(k);
        QVERIFY2(c.roteiro.concluido(), c.roteiro.relatorio());
        QCOMPARE(k.K(), 0.25);
    }
};

LUMENO_TESTE(TesteDialogosExtrapolacao)
#include "tst_DialogosExtrapolacao.moc"
