/*
 * Checks that ratings stored through AjustesSalvos come back bit for bit, and that listing,
 * searching, replacing by name, deleting and refusing each leave the database as expected. Each
 * slot opens its own BancoTeste, creates stations and builds a rating with exemplo. It then
 * inspects the result through the AjustesSalvos methods and by counting rows in the seven tables
 * that hold a rating. That row count shows that a refused or replaced save leaves no stray rows.
 * The last two slots cover a save while another process holds a write, and a station deleted
 * before the save.
 */
#include "app/ErroLumeno.h"
#include "curves/AjustesSalvos.h"
#include "data/Conexao.h"
#include "support/BancoTeste.h"
#include "support/EscritaConcorrente.h"
#include "support/ExecutorTestes.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

using namespace lumeno;
using namespace lumeno::teste;

namespace {

// A rating whose numbers are awkward for a text or float round trip: thirds, tenths, a
// subnormal, a negative zero, a NaN, and texts with quotes, accents and line breaks.
AjusteSalvo exemplo(int estacao) {
    AjusteSalvo a;
    a.estacao = estacao;
    // The surrounding spaces are kept on purpose: idaEVoltaAoBit expects the name read back
    // trimmed to "Cheia de 2004", and substituirPeloNome relies on this trimmed name to collide
    // with "cheia DE 2004".
    a.nome = "  Cheia de 2004  ";
    a.validoDe = QDate(1995, 1, 1);
    a.validoAte = QDate(2004, 12, 31);
    a.salvoEm = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
    a.observacao = "Revisão após a cheia;\nverificar \"h0\"";

    CurvaSalva p;
    p.numero = 1;
    p.curva.Algoritmo = AlgoritmoCurva::Potencial;
    p.curva.Grau = 30;
    // 0.1 + 0.2 is 0.30000000000000004 in binary floating point, so a store that rounds through a
    // short decimal text would change it.
    p.curva.H0 = 0.1 + 0.2;
    p.curva.K = 1.0 / 3;
    p.curva.M = 1.6666666666666667;
    p.curva.R = 0.99999999999999989;
    p.curva.Cor = 0x0000FF;
    p.curva.CotaMin = 62;
    p.curva.CotaMax = 248.5;
    p.curva.VazaoMin = 1.05;
    p.curva.VazaoMax = 98.765432109876;
    p.totalMedicoes = 17;
    p.condicao = {"(cota >= 60 and ponto_obrigatorio = 0)\n and \n(data <= '12/31/2004')\n",
                  " estacao = 1 and ponto_obrigatorio = 1"};
    p.validade = {"iniciando na cota 60", "até  31/12/2004"};
    p.pontos = {{45.5, 0.25, 3}, {300, 150.125, 2}};

    CurvaSalva q;
    q.numero = 2;
    q.curva.Algoritmo = AlgoritmoCurva::Polinomial;
    q.curva.Grau = 3;
    // The sign of -0.0 and the smallest subnormal are both lost by any conversion that normalises
    // or rounds; idaEVoltaAoBit checks the sign through bit_cast.
    q.curva.Coeficientes = {-0.0, 4.9406564584124654e-324, 1e-300, -2.5e-7, 0, 0, 0, 0, 0, 0};
    // The round-trip check in idaEVoltaAoBit expects mesmoConteudo to treat this NaN as matching
    // the NaN read back, although NaN == NaN is false.
    q.curva.K = std::numeric_limits<double>::quiet_NaN();
    q.curva.Cor = 0xFF8000;
    q.curva.CotaMin = 250;
    q.curva.CotaMax = 613;
    q.curva.VazaoMin = 90;
    q.curva.VazaoMax = 2000;
    q.totalMedicoes = 23;
    q.condicao = {"cota >= 250"};
    a.curvas = {p, q};

    // Every extrapolation point gets sevenths and thirds, which have no exact decimal form, so any
    // lossy column shows up in mesmoConteudo.
    RegistroExtrapolacao e = NovaExtrapolacao(2, 613, 780, 0x008000);
    for (int k = 0; k < pontosExtrapolacao; ++k) {
        e.pontos[k].vazao = 2000 + k / 7.0;
        e.fatores[k] = 100 + k * 0.1;
        e.areas[k] = 1000 + k / 3.0;
    }
    // Both extrapolations belong to curve 2; recusasNaoGravamNada points one at a curve 3 the
    // rating lacks to provoke a refusal.
    e.curva = 2;
    RegistroExtrapolacao m = NovaExtrapolacao(3, 613, 800, 0x800080);
    m.K = 0.29;
    m.curva = 2;
    a.extrapolacoes = {e, m};
    return a;
}

int contar(BancoTeste& b, const QString& tabela) {
    // The table name is pasted into the SQL, so only the fixed names in tabelas are passed here.
    return b.escalar("select count(*) from " + tabela).toInt();
}

const char* const tabelas[] = {
    "AjusteSalvo",           "CurvaSalva",        "CondicaoCurvaSalva",    "ValidadeCurvaSalva",
    "PontoObrigatorioSalvo", "ExtrapolacaoSalva", "PontoExtrapolacaoSalvo"};

// Sums the rows of all seven tables; comparing this before and after a call proves that a refused
// save or a replacement left no extra rows.
int linhasSalvas(BancoTeste& b) {
    int n = 0;
    for (const char* t : tabelas)
        n += contar(b, t);
    return n;
}

}  // namespace

class TesteAjustesSalvos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void idaEVoltaAoBit() {
        BancoTeste b;
        const int est = b.estacao(1);
        AjustesSalvos s(b.dm().conexao());
        const AjusteSalvo a = exemplo(est);
        // false means an existing name is not replaced; substituirPeloNome shows that such a clash
        // throws instead.
        const int id = s.salvar(a, false);
        const AjusteSalvo lido = s.ler(id);
        QVERIFY(mesmoConteudo(a, lido));
        QCOMPARE(lido.id, id);
        QCOMPARE(lido.estacao, est);
        QCOMPARE(lido.nome, QString("Cheia de 2004"));
        QCOMPARE(lido.validoDe, QDate(1995, 1, 1));
        QCOMPARE(lido.validoAte, QDate(2004, 12, 31));
        QCOMPARE(lido.salvoEm, a.salvoEm);
        QCOMPARE(lido.observacao, a.observacao);
        QCOMPARE(lido.curvas[0].condicao, a.curvas[0].condicao);
        QCOMPARE(lido.curvas[1].validade, QStringList());
        // -0.0 == 0.0 is true, so only the raw bits prove that the sign survived.
        QCOMPARE(std::bit_cast<std::uint64_t>(lido.curvas[1].curva.Coeficientes[0]),
                 std::bit_cast<std::uint64_t>(-0.0));
        QVERIFY(std::isnan(lido.curvas[1].curva.K));
        QCOMPARE(lido.extrapolacoes[1].K, 0.29);
        // The last point of the first extrapolation sits at its upper stage, 780, given to
        // NovaExtrapolacao.
        QCOMPARE(lido.extrapolacoes[0].pontos[29].cota, 780.0);

        // A changed bit is a changed rating.
        AjusteSalvo outro = lido;
        // nextafter moves K by one unit in the last place, the smallest change a double can take,
        // and even that must count as a different rating.
        outro.curvas[0].curva.K = std::nextafter(outro.curvas[0].curva.K, 1.0);
        QVERIFY(!mesmoConteudo(a, outro));
        outro = lido;
        outro.extrapolacoes[0].areas[7] += 1e-9;
        QVERIFY(!mesmoConteudo(a, outro));
        outro = lido;
        outro.curvas[0].pontos[1].peso = 3;
        QVERIFY(!mesmoConteudo(a, outro));

        // An open end of validity.
        AjusteSalvo aberto = exemplo(est);
        aberto.nome = "Atual";
        // A null QDate is an open end of validity; it must come back invalid, and textoValidade
        // then writes only "a partir de".
        aberto.validoAte = QDate();
        const AjusteSalvo lidoAberto = s.ler(s.salvar(aberto, false));
        QVERIFY(!lidoAberto.validoAte.isValid());
        QCOMPARE(textoValidade(lidoAberto.validoDe, lidoAberto.validoAte),
                 QString("a partir de 01/01/1995"));
        QCOMPARE(textoValidade(lido.validoDe, lido.validoAte),
                 QString("de 01/01/1995 a 31/12/2004"));
    }

    void listarEProcurar() {
        BancoTeste b;
        const int est = b.estacao(1);
        const int outra = b.estacao(2);
        AjustesSalvos s(b.dm().conexao());
        AjusteSalvo a = exemplo(est);
        a.nome = "Zeta";
        a.validoDe = QDate(1990, 1, 1);
        s.salvar(a, false);
        a.nome = "alfa";
        a.validoDe = QDate(2005, 1, 1);
        a.validoAte = QDate();
        a.curvas.resize(1);
        a.extrapolacoes.clear();
        s.salvar(a, false);
        a.nome = "Beta";
        s.salvar(a, false);
        a.estacao = outra;
        a.nome = "Zeta";
        s.salvar(a, false);  // the same name at another station

        // The expected order is not alphabetical: Zeta, whose validity starts in 1990, comes
        // before alfa and Beta, which start in 2005.
        const auto lista = s.listar(est);
        QCOMPARE(lista.size(), size_t(3));
        QCOMPARE(lista[0].nome, QString("Zeta"));
        QCOMPARE(lista[0].totalCurvas, 2);
        QCOMPARE(lista[1].nome, QString("alfa"));
        QCOMPARE(lista[1].totalCurvas, 1);
        QCOMPARE(lista[2].nome, QString("Beta"));
        QVERIFY(!lista[2].validoAte.isValid());
        // The search ignores case and surrounding spaces: " ZETA " finds "Zeta", and a name absent
        // at this station gives an empty optional.
        QCOMPARE(s.procurar(est, " ZETA "), std::optional<int>(lista[0].id));
        QCOMPARE(s.procurar(est, "Gama"), std::optional<int>());
        QCOMPARE(s.listar(outra).size(), size_t(1));
    }

    // A name already in use is replaced only when asked, in one step: the old rating's
    // rows all go, the other ratings stay.
    void substituirPeloNome() {
        BancoTeste b;
        const int est = b.estacao(1);
        AjustesSalvos s(b.dm().conexao());
        const int primeiro = s.salvar(exemplo(est), false);
        AjusteSalvo outro = exemplo(est);
        outro.nome = "Outro";
        s.salvar(outro, false);
        // The row count with two ratings stored, used to prove that the refused save below wrote
        // nothing.
        const int linhas = linhasSalvas(b);

        AjusteSalvo novo = exemplo(est);
        // The name differs only in case and in the trimmed spaces, yet still collides with the
        // first rating.
        novo.nome = "cheia DE 2004";
        novo.curvas.resize(1);
        novo.curvas[0].curva.K = 7;
        novo.extrapolacoes.clear();
        try {
            s.salvar(novo, false);
            QFAIL("saved over an existing name");
        } catch (const ErroLumeno& e) {
            QCOMPARE(e.mensagem(),
                     QString("Já existe um ajuste salvo com o nome \"cheia DE 2004\" para esta "
                             "estação."));
        }
        QCOMPARE(linhasSalvas(b), linhas);

        // With replace set, the old rating is removed and the new one gets a new id, so reading
        // the old id throws.
        const int id = s.salvar(novo, true);
        QVERIFY(id != primeiro);
        QVERIFY_THROWS_EXCEPTION(ErroLumeno, s.ler(primeiro));
        QCOMPARE(s.listar(est).size(), size_t(2));
        const AjusteSalvo lido = s.ler(id);
        QVERIFY(mesmoConteudo(lido, novo));
        QCOMPARE(lido.nome, QString("cheia DE 2004"));
        // Left after replacement: "Outro" with 2 curves, 2 extrapolations and 2 fixed points per
        // curve, plus the new rating's 1 curve and 2 points. That makes 3 curves, 4 points and 2 ×
        // 30 = 60 extrapolation points.
        QCOMPARE(contar(b, "ExtrapolacaoSalva"), 2);  // those of "Outro"
        QCOMPARE(contar(b, "PontoExtrapolacaoSalvo"), 60);
        QCOMPARE(contar(b, "CurvaSalva"), 3);
        QCOMPARE(contar(b, "PontoObrigatorioSalvo"), 4);
    }

    void recusasNaoGravamNada() {
        BancoTeste b;
        const int est = b.estacao(1);
        AjustesSalvos s(b.dm().conexao());
        struct Caso {
            const char* mensagem;
            std::function<void(AjusteSalvo&)> mudar;
        };
        const Caso casos[] = {
            {"Digite o nome do ajuste.", [](AjusteSalvo& a) { a.nome = "   "; }},
            {"O nome do ajuste deve ter no máximo 60 caracteres.",
             [](AjusteSalvo& a) { a.nome = QString(61, 'x'); }},
            {"O fim da validade do ajuste deve ser igual ou posterior ao início.",
             [](AjusteSalvo& a) { a.validoAte = QDate(1994, 12, 31); }},
            {"Não há curvas ajustadas para salvar.", [](AjusteSalvo& a) { a.curvas.clear(); }},
            {"As curvas do ajuste devem ser numeradas de 1 a 2.",
             [](AjusteSalvo& a) { a.curvas[1].numero = 3; }},
            {"Extrapolação de uma curva que o ajuste não tem (3).",
             [](AjusteSalvo& a) { a.extrapolacoes[0].curva = 3; }},
        };
        for (const Caso& c : casos) {
            AjusteSalvo a = exemplo(est);
            c.mudar(a);
            try {
                // Replace is set to true, so any rows left behind would come from a failed check
                // rather than from a name clash; the count of 0 afterwards proves validation runs
                // before any write.
                s.salvar(a, true);
                QFAIL(c.mensagem);
            } catch (const ErroLumeno& e) {
                QCOMPARE(e.mensagem(), QString::fromUtf8(c.mensagem));
            }
        }
        QCOMPARE(linhasSalvas(b), 0);
    }

    void excluir() {
        BancoTeste b;
        const int est = b.estacao(1);
        const int outra = b.estacao(2);
        AjustesSalvos s(b.dm().conexao());
        const int id = s.salvar(exemplo(est), false);
        AjusteSalvo a = exemplo(est);
        a.nome = "Segundo";
        s.salvar(a, false);
        a.estacao = outra;
        const int daOutra = s.salvar(a, false);
        // The three saved ratings have the same rows, so a third of the total is the size of one
        // rating.
        const int linhasOutra = linhasSalvas(b) / 3;

        s.excluir(id);
        QCOMPARE(s.listar(est).size(), size_t(1));
        QCOMPARE(linhasSalvas(b), 2 * linhasOutra);

        // Inside the caller's transaction: undone with it, kept when it is confirmed.
        {
            Transacao t(b.dm().conexao());
            s.excluirDaEstacao(est);
            QCOMPARE(s.listar(est).size(), size_t(0));
        }
        QCOMPARE(s.listar(est).size(), size_t(1));
        {
            Transacao t(b.dm().conexao());
            s.excluirDaEstacao(est);
            t.confirmar();
        }
        QCOMPARE(s.listar(est).size(), size_t(0));
        QCOMPARE(linhasSalvas(b), linhasOutra);
        QVERIFY(mesmoConteudo(s.ler(daOutra), a));
    }

    // A save while another program writes waits for it, as any write does, and is stored.
    void salvarEsperaOutroPrograma() {
        BancoTeste b;
        const int est = b.estacao(1);
        // Holds a write on the same database file while the save runs; the save must wait until
        // the other writer commits and then store its rows.
        EscritaConcorrente outro(b.pasta() + "/dados/lumeno.db",
                                 "insert into estacao (codigo) values (2)", 300);
        QVERIFY(outro.travado());
        AjustesSalvos s(b.dm().conexao());
        const int id = s.salvar(exemplo(est), false);
        QVERIFY(outro.confirmado());
        QVERIFY(mesmoConteudo(s.ler(id), exemplo(est)));
    }

    // A station deleted (by another window or program) takes no rating: refused, nothing
    // stored.
    void estacaoAusenteRecusada() {
        BancoTeste b;
        const int est = b.estacao(1);
        // The station is removed directly in SQL, as another window would do, after its id was
        // taken.
        b.executar(QString("delete from estacao where IdEstacao = %1").arg(est));
        AjustesSalvos s(b.dm().conexao());
        // The save must throw ErroEstacaoAusente and leave every table empty rather than store
        // rows for a station that no longer exists.
        QVERIFY_THROWS_EXCEPTION(ErroEstacaoAusente, s.salvar(exemplo(est), false));
        QCOMPARE(linhasSalvas(b), 0);
    }
};

LUMENO_TESTE(TesteAjustesSalvos)
#include "tst_AjustesSalvos.moc"
