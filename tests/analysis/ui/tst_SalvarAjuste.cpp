#include "analysis/ui/TSalvarAjuste.h"
#include "support/ExecutorTestes.h"
#include "support/ui/ContextoTeste.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lumeno;
using namespace lumeno::teste;

// The period of "Salvar ajuste" as it is typed: a whole date replaces the one shown and is
// stored as typed, never clamped to the month shown before; an impossible or missing date
// is refused with a message.
class TesteSalvarAjuste : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void datasDigitadas() {
        ContextoTeste c;
        TSalvarAjuste d(c.ctx);
        d.preparar("Cheias de 1995", QDate(1995, 4, 27), QDate(1995, 4, 27), QString());
        c.roteiro.esperaDialogo<TSalvarAjuste>([&](TSalvarAjuste& s) {
            s.edtValidoAte->selectAll();
            QTest::keyClicks(s.edtValidoAte, "31122004");
            s.edtValidoDe->selectAll();
            QTest::keyClicks(s.edtValidoDe, "31042004");
            c.roteiro.esperaMensagemComTitulo(
                "'31042004' não é uma data válida: abril de 2004 tem 30 dias.", "Atenção");
            s.bo_ok->click();
            QVERIFY(s.isVisible());
            s.edtValidoAte->clear();
            s.edtValidoDe->selectAll();
            QTest::keyClicks(s.edtValidoDe, "1/5/1995");
            c.roteiro.esperaMensagemComTitulo(
                "Digite a data final da validade (dd/mm/aaaa) ou "
                "marque a validade em aberto.",
                "Atenção");
            s.bo_ok->click();
            QVERIFY(s.isVisible());
            QTest::keyClicks(s.edtValidoAte, "31/12/2004");
            s.bo_ok->click();
        });
        c.roteiro.executar(d);
        QVERIFY(d.Confirmado);
        QCOMPARE(d.ValidoDe(), QDate(1995, 5, 1));
        QCOMPARE(d.ValidoAte(), QDate(2004, 12, 31));

        // An open end needs no end date.
        c.roteiro.esperaDialogo<TSalvarAjuste>([&](TSalvarAjuste& s) {
            s.edtValidoAte->clear();
            s.chkEmAberto->setChecked(true);
            s.bo_ok->click();
        });
        c.roteiro.executar(d);
        QVERIFY(d.Confirmado);
        QVERIFY(!d.ValidoAte().isValid());
        QVERIFY2(c.roteiro.concluido(), c.roteiro.relatorio());
    }
};

LUMENO_TESTE(TesteSalvarAjuste)
#include "tst_SalvarAjuste.moc"
