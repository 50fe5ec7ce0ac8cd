/*
 * Exercises RegistroCotas against a test database. A fixture builds one level's readings and daily
 * means; substituir writes them, and ler reads them back whole or by period. The results are
 * compared field by field, with stage values compared through teste::bits. Other cases check that
 * replacing one level leaves other levels and stations as they were, and that input out of order
 * or with a repeated day throws before anything is written. A stored row with damaged bytes must
 * make ler throw ErroBanco instead of returning data.
 */
#include "app/ErroLumeno.h"
#include "series/RegistroCotas.h"
#include "support/BancoTeste.h"
#include "support/Bits.h"
#include "support/ExecutorTestes.h"

#include <QTest>

using namespace lumeno;
using lumeno::teste::BancoTeste;

namespace {

// Days are Julian day numbers, so adjacent calendar days differ by one even across a month's end:
// 31/01/2001 and 01/02/2001 are consecutive.
qint32 dia(int a, int m, int d) {
    return qint32(QDate(a, m, d).toJulianDay());
}

// The time of day is kept in seconds since midnight, so hour 17 becomes 61200.
LeituraCota leitura(qint32 d, int hora, double cota, qint8 status = StatusCota::Real) {
    return {d, hora * 3600, cota, status};
}

// Readings twice a day and a daily mean on the days between them, across a month's end.
CotasNivel exemplo(int nivel) {
    CotasNivel c;
    c.nivel = nivel;
    // -0.0 differs from 0.0 only in its sign bit, and 0.1 + 0.2 is not exactly 0.3, so both catch
    // any conversion that does not keep the exact double.
    c.leituras = {leitura(dia(2001, 1, 30), 7, 88), leitura(dia(2001, 1, 30), 17, 81),
                  leitura(dia(2001, 2, 1), 7, -0.0, StatusCota::Vazio),
                  leitura(dia(2001, 2, 1), 17, 0.1 + 0.2, StatusCota::Duvidoso)};
    // The means skip from 31/01 to 01/03. Together with the readings, the record spans 4 distinct
    // days (30/01, 31/01, 01/02, 01/03) in 3 months, which gives the 4 days and 3 CotaMes rows
    // expected below.
    c.medias = {{dia(2001, 1, 30), 85, StatusCota::Real},
                {dia(2001, 1, 31), 84, StatusCota::Estimado},
                {dia(2001, 3, 1), 70, StatusCota::Vazio}};
    return c;
}

// Sizes are compared first so the loops can index b with a's indices. Stages go through
// teste::bits instead of ==, so a -0.0 that came back as 0.0 would not pass.
bool mesmas(const CotasNivel& a, const CotasNivel& b) {
    if (a.nivel != b.nivel || a.leituras.size() != b.leituras.size() ||
        a.medias.size() != b.medias.size())
        return false;
    for (size_t i = 0; i < a.leituras.size(); ++i) {
        const LeituraCota &x = a.leituras[i], &y = b.leituras[i];
        if (x.dia != y.dia || x.segundo != y.segundo || x.status != y.status ||
            teste::bits(x.cota) != teste::bits(y.cota))
            return false;
    }
    for (size_t i = 0; i < a.medias.size(); ++i) {
        const MediaDiariaCota &x = a.medias[i], &y = b.medias[i];
        if (x.dia != y.dia || x.status != y.status || teste::bits(x.cota) != teste::bits(y.cota))
            return false;
    }
    return true;
}

}  // namespace

class TesteRegistroCotas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Readings and means come back to the bit (−0, 0.1 + 0.2), with their statuses, in
    // order; the record counts days, not rows, and reads a period month by month, trimmed
    // to its days.
    void gravaELeDeVolta() {
        BancoTeste b;
        const int est = b.estacao(58110002);
        RegistroCotas r(b.dm().conexao());
        QList<int> progresso;
        // substituir returns the number of days written, 4 for exemplo, and reports progress
        // through the callback; only its final value is checked.
        QCOMPARE(r.substituir(est, {exemplo(1)}, [&](int p) { progresso << p; }), 4);
        QCOMPARE(progresso.last(), 100);
        QVERIFY(mesmas(r.ler(est, 1), exemplo(1)));
        QCOMPARE(exemplo(1).dias(), 4);
        // One row per month touched: January, February and March 2001.
        QCOMPARE(b.escalar("select count(*) from CotaMes").toInt(), 3);

        // The months touched are read and then trimmed to the period, so 30/01 drops out. inicio
        // and fim follow the data kept (31/01 mean, 01/02 readings), not the requested end 28/02.
        const CotasNivel fevereiro = r.ler(est, 1, QDate(2001, 1, 31), QDate(2001, 2, 28));
        QCOMPARE(fevereiro.leituras.size(), size_t(2));
        QCOMPARE(fevereiro.medias.size(), size_t(1));
        QCOMPARE(fevereiro.inicio(), QDate(2001, 1, 31));
        QCOMPARE(fevereiro.fim(), QDate(2001, 2, 1));

        // The summary has one entry per stored level. Its inicio and fim are the first and last
        // days of the stored months, not of the data days.
        const auto resumo = r.resumo(est);
        QCOMPARE(resumo.size(), size_t(1));
        QCOMPARE(resumo[0].dias, 4);
        QCOMPARE(resumo[0].leituras, 4);
        QCOMPARE(resumo[0].inicio, QDate(2001, 1, 1));
        QCOMPARE(resumo[0].fim, QDate(2001, 3, 31));
        // Level 2 was never written, so reading it gives an empty record instead of throwing.
        QVERIFY(r.ler(est, 2).vazio());
    }

    // A level is replaced whole, the others stay; a station's deletion takes them all; an
    // input out of order is refused before anything changes.
    void substituiPorNivel() {
        BancoTeste b;
        const int est = b.estacao(1), outra = b.estacao(2);
        RegistroCotas r(b.dm().conexao());
        r.substituir(est, {exemplo(1), exemplo(2)});
        r.substituir(outra, {exemplo(1)});
        CotasNivel novo;
        novo.nivel = 2;
        novo.medias = {{dia(1990, 5, 5), 10, StatusCota::Real}};
        // Only level 2 is replaced, by 1 day. Level 1 keeps its 4 days, so the station counts 4 +
        // 1 = 5 days, and 1 for level 2 alone.
        QCOMPARE(r.substituir(est, {novo}), 1);
        QVERIFY(mesmas(r.ler(est, 1), exemplo(1)));
        QVERIFY(mesmas(r.ler(est, 2), novo));
        QCOMPARE(r.contarDias(est), 5);
        QCOMPARE(r.contarDias(est, {2}), 1);

        CotasNivel foraDeOrdem = exemplo(2);
        // This puts the 17:00 reading of 30/01 before its 07:00 reading.
        std::swap(foraDeOrdem.leituras[0], foraDeOrdem.leituras[1]);
        QVERIFY_THROWS_EXCEPTION(ErroLumeno, r.substituir(est, {foraDeOrdem}));
        CotasNivel mediaRepetida = exemplo(2);
        mediaRepetida.medias[1].dia = mediaRepetida.medias[0].dia;
        QVERIFY_THROWS_EXCEPTION(ErroLumeno, r.substituir(est, {mediaRepetida}));
        // After both refusals level 2 still holds novo, so validation runs before the stored rows
        // are touched.
        QVERIFY(mesmas(r.ler(est, 2), novo));

        r.excluirDaEstacao(est);
        QCOMPARE(r.contarDias(est), 0);
        // Only est loses its rows; outra keeps its 4 days.
        QCOMPARE(r.contarDias(outra), 4);
    }

    // A row that does not decode (a damaged file) is an error, not a wrong record.
    void registroDanificadoRecusado() {
        BancoTeste b;
        const int est = b.estacao(1);
        RegistroCotas r(b.dm().conexao());
        r.substituir(est, {exemplo(1)});
        // The stored January readings are overwritten directly in SQL, so decoding that row has to
        // fail inside ler.
        b.executar("update CotaMes set Leituras = X'0102' where Mes = '2001-01-01'");
        QVERIFY_THROWS_EXCEPTION(ErroBanco, r.ler(est, 1));
        // Rewriting the level restores January before the second change, so the next throw can
        // only come from the February means.
        r.substituir(est, {exemplo(1)});
        // Day 31 of February.
        b.executar("update CotaMes set Medias = X'1F01000000000000F03F' where Mes = '2001-02-01'");
        QVERIFY_THROWS_EXCEPTION(ErroBanco, r.ler(est, 1));
    }
};

LUMENO_TESTE(TesteRegistroCotas)
#include "tst_RegistroCotas.moc"
