#include "app/ErroLumeno.h"
#include "curves/CriacaoCurva.h"
#include "curves/LinhasObrigatorias.h"
#include "data/SessaoBanco.h"
#include "support/AjusteParalelo.h"
#include "support/BancoTeste.h"
#include "support/ExecutorTestes.h"

#include <QDir>
#include <QTest>

using namespace lumeno;
using lumeno::teste::AjusteParalelo;
using lumeno::teste::BancoTeste;

namespace {

QString contar(int estacao, const QString& filtro = QString()) {
    return QStringLiteral("select count(*) from medida where estacao = %1 and %2")
        .arg(estacao)
        .arg(filtro.isEmpty() ? QStringLiteral("ponto_obrigatorio <> 0") : filtro);
}

// The stage of every row that curve `n`'s condition takes, as `linhas` sees them.
QList<double> cotasDaCurva(BancoTeste& b, int estacao, const QString& linhas, int n = 1) {
    CurvaTrecho c;
    CriarCurvaTrecho(c, {condicaoCurva({}, estacao, n)}, AlgoritmoCurva::Potencial, 0, 0, estacao,
                     b.dm().conexao(), {}, linhas);
    QList<double> cotas;
    for (const LinhaMedida& l : c.Medicoes)
        cotas << l.cota;
    return cotas;
}

}  // namespace

class TesteLinhasObrigatorias : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Two windows store points of their curve 2: numbers never collide (nor with a real
    // measurement numbered above 9999), and each reads back its own points with their
    // weights.
    void cadaJanelaComSeusPontos() {
        BancoTeste b;
        const int est = b.estacao(1);
        b.medida(est, 1, 150, 10);
        LinhasObrigatorias a(b.dm().conexao()), outra(b.dm().conexao());
        QVERIFY(a.janela() != outra.janela());
        int contadorA = 9999, contadorOutra = 9999;
        a.inserir(est, 2, {120, 3.5, 3}, contadorA);
        a.inserir(est, 2, {90, 1.25, 2}, contadorA);
        QCOMPARE(contadorA, 10004);
        QCOMPARE(b.escalar("select min(numero) from medida where ponto_obrigatorio = 2").toInt(),
                 10000);
        outra.inserir(est, 2, {100, 2, 2}, contadorOutra);
        QCOMPARE(contadorOutra, 10006);

        const auto pontos = a.ler(est, 2);
        QCOMPARE(pontos.size(), size_t(2));
        QCOMPARE(pontos[0].cota, 90.0);
        QCOMPARE(pontos[0].vazao, 1.25);
        QCOMPARE(pontos[0].peso, 2);
        QCOMPARE(pontos[1].cota, 120.0);
        QCOMPARE(pontos[1].peso, 3);
        QVERIFY(a.ler(est, 3).empty());
        QCOMPARE(outra.ler(est).size(), size_t(1));
        QCOMPARE(outra.ler(est, 2)[0].peso, 2);

        // A curve of each window takes the measurements and its own rows only.
        QCOMPARE(cotasDaCurva(b, est, a.filtro(), 2), (QList<double>{150, 120, 120, 120, 90, 90}));
        QCOMPARE(cotasDaCurva(b, est, outra.filtro(), 2), (QList<double>{150, 100, 100}));

        const int real = b.estacao(2);
        b.medida(real, 10000, 150, 10);
        int contador = 9999;
        a.inserir(real, 1, {100, 1, 2}, contador);
        QCOMPARE(contador, 10002);
    }

    // A load deletes the window's own rows and those that no live program owns (no owner:
    // an older version's; a session whose lock is gone), never another live window's.
    void cargaApagaSoAsPropriasEAsAbandonadas() {
        BancoTeste b;
        const int est = b.estacao(1);
        LinhasObrigatorias a(b.dm().conexao()), outra(b.dm().conexao());
        int contador = 9999;
        a.inserir(est, 1, {120, 3, 2}, contador);
        outra.inserir(est, 1, {130, 4, 3}, contador);
        b.medida(est, 20000, 90, 1, QDate(), 0, 0, 1);  // no owner
        b.executar(QStringLiteral("insert into medida (estacao, numero, cota, vazao, "
                                  "ponto_obrigatorio, sessao, janela) values (%1, 20001, 95, 1, "
                                  "1, 77, 1)")
                       .arg(est));  // a session that left no lock

        QCOMPARE(a.apagar(), 4);
        QCOMPARE(b.escalar(contar(est)).toInt(), 3);
        QCOMPARE(outra.ler(est, 1)[0].peso, 3);
        QCOMPARE(a.apagar(), 0);
        QCOMPARE(LinhasObrigatorias::apagarAbandonadas(b.dm().conexao()), 0);
        QCOMPARE(outra.apagar(), 3);
    }

    // With nothing to delete a load writes nothing: a database that cannot be written
    // opens as before.
    void cargaSemLinhasNaoGrava() {
        BancoTeste b;
        const int est = b.estacao(1);
        b.medida(est, 1, 150, 10);
        LinhasObrigatorias a(b.dm().conexao());
        b.executar("PRAGMA query_only = ON");
        QCOMPARE(a.apagar(), 0);
        int contador = 9999;
        try {
            a.inserir(est, 1, {120, 3, 2}, contador);
            QFAIL("stored in a database that cannot be written");
        } catch (const ErroBanco& e) {
            QVERIFY2(e.mensagem().contains("somente para leitura"), qPrintable(e.mensagem()));
        }
        b.executar("PRAGMA query_only = OFF");
        QCOMPARE(b.escalar(contar(est)).toInt(), 0);
    }

    // Another copy of the program on the same data folder: its load leaves this window's
    // rows, and this window's load leaves its rows while it lives; once it is killed, they
    // belong to no one and the next load deletes them with its lock file.
    void outroProgramaNaMesmaPasta() {
        BancoTeste b;
        const int est = b.estacao(1);
        b.medida(est, 1, 150, 10);
        LinhasObrigatorias a(b.dm().conexao());
        int contador = 9999;
        a.inserir(est, 1, {120, 3, 2}, contador);

        AjusteParalelo outro(LUMENO_AJUSTE_PARALELO, b.localizacoes().arquivo(), est, 130, 4, 3);
        QVERIFY2(outro.pronto(), qPrintable(outro.erro()));
        QCOMPARE(a.ler(est, 1).size(), size_t(1));
        QCOMPARE(b.escalar(contar(est)).toInt(), 5);
        QCOMPARE(b.escalar("select min(numero) from medida where sessao = " +
                           QString::number(outro.sessao()))
                     .toInt(),
                 10002);
        QVERIFY(b.dm().conexao().sessao().viva(outro.sessao()));

        QCOMPARE(a.apagar(), 2);
        QCOMPARE(b.escalar(contar(est)).toInt(), 3);
        a.inserir(est, 1, {120, 3, 2}, contador);
        QCOMPARE(cotasDaCurva(b, est, a.filtro()), (QList<double>{150, 120, 120}));

        const QString trava =
            QDir(b.pasta()).filePath(QStringLiteral("dados/sessoes/%1.trava").arg(outro.sessao()));
        QVERIFY(QFile::exists(trava));
        outro.matar();
        QCOMPARE(a.apagar(), 5);
        QCOMPARE(b.escalar(contar(est)).toInt(), 0);
        QVERIFY(!QFile::exists(trava));
    }

    // A program that ends well takes its rows and its lock file with it.
    void outroProgramaQueTermina() {
        BancoTeste b;
        const int est = b.estacao(1);
        AjusteParalelo outro(LUMENO_AJUSTE_PARALELO, b.localizacoes().arquivo(), est, 130, 4, 3);
        QVERIFY2(outro.pronto(), qPrintable(outro.erro()));
        QCOMPARE(b.escalar(contar(est)).toInt(), 3);
        QVERIFY(outro.encerrar());
        QCOMPARE(b.escalar(contar(est)).toInt(), 0);
        QVERIFY(!b.dm().conexao().sessao().viva(outro.sessao()));
        QVERIFY(QDir(b.pasta() + "/dados/sessoes").isEmpty());
    }
};

LUMENO_TESTE(TesteLinhasObrigatorias)
#include "tst_LinhasObrigatorias.moc"
