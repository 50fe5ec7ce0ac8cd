#include "app/ErroLumeno.h"
#include "app/Formato.h"
#include "curves/TabelaCotaVazao.h"
#include "support/DiscoCheio.h"
#include "support/ExecutorTestes.h"
#include "support/LeitorPlanilhaExterno.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace lumeno;
using namespace lumeno::teste;

namespace {

CurvaDoAjuste potencia(int numero, double k, double h0, double m, double de, double ate) {
    CurvaDoAjuste c;
    c.numero = numero;
    c.curva.Algoritmo = AlgoritmoCurva::Potencial;
    c.curva.K = k;
    c.curva.H0 = h0;
    c.curva.M = m;
    c.curva.CotaMin = de;
    c.curva.CotaMax = ate;
    return c;
}

double lei(double k, double h0, double m, double cota) {
    return cota / 100 > h0 ? k * std::pow(cota / 100 - h0, m) : 0;
}

// Points of an extrapolation from `de` to `ate` whose discharge grows linearly with the stage.
RegistroExtrapolacao extrapolacao(int curva, double de, double ate, double a, double b) {
    RegistroExtrapolacao e = NovaExtrapolacao(MetodoExtrapolacao::Stevens, de, ate, 0x00FF00);
    for (auto& p : e.pontos)
        p.vazao = a + b * p.cota;
    e.curva = curva;
    return e;
}

// Two power-law segments, 100–250 cm and 300–500 cm, that do not cross in the gap from 250
// to 300 (curve 2 lies below curve 1 there), extrapolated above 500 cm by curve 2 and, less
// far, by curve 1.
ChaveCotaVazao duasCurvas() {
    return ChaveCotaVazao({potencia(1, 10, 0.5, 2, 100, 250), potencia(2, 12, 0.8, 1.8, 300, 500)},
                          {extrapolacao(2, 500, 800, -200, 2), extrapolacao(1, 250, 600, 0, 1)});
}

// Q = a0 + a1·h on [de, ate].
CurvaDoAjuste reta(int numero, double a0, double a1, double de, double ate) {
    CurvaDoAjuste c;
    c.numero = numero;
    c.curva.Algoritmo = AlgoritmoCurva::Polinomial;
    c.curva.Grau = 1;
    c.curva.Coeficientes[0] = a0;
    c.curva.Coeficientes[1] = a1;
    c.curva.CotaMin = de;
    c.curva.CotaMax = ate;
    return c;
}

// ln Q linear in the stage between (a, qa) and (b, qb).
double logLinear(double a, double qa, double b, double qb, double h) {
    return std::exp(std::log(qa) + (h - a) / (b - a) * (std::log(qb) - std::log(qa)));
}

const char* situacoes(const std::vector<CotaAvaliada>& tabela, double de, double ate) {
    static QByteArray texto;
    QStringList t;
    for (const CotaAvaliada& c : tabela)
        if (c.cota >= de && c.cota <= ate)
            t << QString("%1 %2 %3").arg(c.cota).arg(textoCurva(c), textoSituacao(c));
    texto = t.join(" | ").toUtf8();
    return texto.constData();
}

void comparar(double obtido, double esperado) {
    QVERIFY2(std::fabs(obtido - esperado) <= 1e-12 * std::max(1.0, std::fabs(esperado)),
             qPrintable(QString("%1 != %2").arg(obtido, 0, 'g', 17).arg(esperado, 0, 'g', 17)));
}

// The CSV read back by Python's csv module.
QList<QStringList> lerCsvComPython(const QString& arquivo, const QString& separador) {
    QProcess p;
    p.start("/usr/bin/python3",
            {"-c",
             "import csv, json, sys\n"
             "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
             "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))\n",
             arquivo, separador});
    p.waitForFinished(30000);
    QList<QStringList> linhas;
    for (const QJsonValue& l : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList campos;
        for (const QJsonValue& c : l.toArray())
            campos << c.toString();
        linhas << campos;
    }
    return linhas;
}

}  // namespace

Q_DECLARE_METATYPE(lumeno::FormatoTabela)

class TesteTabelaCotaVazao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The curve and the flag of each stage: inside a range, across the gap, below the
    // lowest curve (nothing at and below its h0), along the extrapolation of the highest
    // curve and beyond every extrapolation.
    void curvaPorCota() {
        // (A copy that outlives its original.)
        const ChaveCotaVazao chave = [] {
            const ChaveCotaVazao original = duasCurvas();
            return ChaveCotaVazao(original);
        }();
        QCOMPARE(chave.cotaMinima(), 100.0);
        QCOMPARE(chave.cotaMaxima(), 800.0);
        const double q250 = lei(10, 0.5, 2, 250), q300 = lei(12, 0.8, 1.8, 300);
        using S = SituacaoCota;
        const struct {
            double cota;
            int curva, curvaAcima;
            S situacao;
            double vazao;
        } casos[] = {
            {40, 1, 0, S::Extrapolada, 0},
            {50, 1, 0, S::Extrapolada, 0},
            {80, 1, 0, S::Extrapolada, lei(10, 0.5, 2, 80)},
            {100, 1, 0, S::Medida, lei(10, 0.5, 2, 100)},
            {175.5, 1, 0, S::Medida, lei(10, 0.5, 2, 175.5)},
            {250, 1, 0, S::Medida, q250},
            // The curves do not cross: ln Q runs straight from one end of the gap to the
            // other.
            {250.5, 1, 2, S::Interpolada, logLinear(250, q250, 300, q300, 250.5)},
            {260, 1, 2, S::Interpolada, logLinear(250, q250, 300, q300, 260)},
            {275, 1, 2, S::Interpolada, std::sqrt(q250 * q300)},
            {299, 1, 2, S::Interpolada, logLinear(250, q250, 300, q300, 299)},
            {300, 2, 0, S::Medida, q300},
            {500, 2, 0, S::Medida, lei(12, 0.8, 1.8, 500)},
            {500.5, 2, 0, S::Extrapolada, -200 + 2 * 500.5},  // curve 2's, not curve 1's
            {650, 2, 0, S::Extrapolada, 1100},
            {800, 2, 0, S::Extrapolada, 1400},
            {801, 2, 0, S::Extrapolada, lei(12, 0.8, 1.8, 801)},
        };
        for (const auto& c : casos) {
            const CotaAvaliada a = chave.avaliar(c.cota);
            QCOMPARE(a.cota, c.cota);
            QVERIFY2(a.curva == c.curva && a.curvaAcima == c.curvaAcima && a.situacao == c.situacao,
                     qPrintable(QString("cota %1: curva %2, %3")
                                    .arg(c.cota)
                                    .arg(textoCurva(a), textoSituacao(a))));
            comparar(a.vazao, c.vazao);
        }
        QCOMPARE(textoCurva(chave.avaliar(260)), QString("1–2"));
        QCOMPARE(chave.avaliar(650).metodo, MetodoExtrapolacao::Stevens);
        QCOMPARE(chave.avaliar(801).metodo, 0);
    }

    // Two curves that cross in the gap between their ranges are joined there: the lower
    // one below the crossing, the upper one above, and the table rises without a step.
    // 10 (h/100 − 0.5)² = −140 + 0.7 h crosses at h = 400 − 50√7 = 267.712… cm.
    void lacunaComCruzamento() {
        const ChaveCotaVazao chave(
            {potencia(1, 10, 0.5, 2, 100, 250), reta(2, -140, 0.7, 290, 400)}, {});
        const double cruzamento = 400 - 50 * std::sqrt(7.0);
        for (double h : {250.5, 260.0, 267.0, 267.71})
            QCOMPARE(chave.avaliar(h).curva, 1);
        for (double h : {267.72, 268.0, 289.99})
            QCOMPARE(chave.avaliar(h).curva, 2);
        comparar(chave.avaliar(267).vazao, lei(10, 0.5, 2, 267));
        comparar(chave.avaliar(268).vazao, -140 + 0.7 * 268);
        // At the crossing both give the same discharge: no step.
        QVERIFY(std::fabs(chave.avaliar(cruzamento).vazao - (-140 + 0.7 * cruzamento)) < 1e-9);
        const auto tabela = MontarTabelaCotaVazao(chave, 200, 300, 1);
        QVERIFY2(!PrimeiroDecrescimo(tabela), situacoes(tabela, 250, 290));
        for (const CotaAvaliada& c : tabela)
            QCOMPARE(c.situacao, c.cota > 250 && c.cota < 290 ? SituacaoCota::Interpolada
                                                              : SituacaoCota::Medida);

        // Segments as in the README's example (60–226 and 264–613 cm) that do not cross in
        // the gap, the lower one continued rising faster than the upper one: the nearer
        // curve would fall from 38.0 m³/s at 245 cm to 28.3 at 246; the table does not.
        const ChaveCotaVazao exemplo(
            {potencia(1, 10, 0.5, 2, 60, 226), potencia(2, 20, 1.2, 1.5, 264, 613)}, {});
        QVERIFY(lei(20, 1.2, 1.5, 246) < lei(10, 0.5, 2, 245));
        const auto semDegrau = MontarTabelaCotaVazao(exemplo, 60, 613, 1);
        QVERIFY2(!PrimeiroDecrescimo(semDegrau), situacoes(semDegrau, 240, 250));
        comparar(semDegrau[245 - 60].vazao,
                 logLinear(226, lei(10, 0.5, 2, 226), 264, lei(20, 1.2, 1.5, 264), 245));
    }

    // The extrapolation above the ranges is chosen per curve (the last made by default, or
    // none), named for the header, and its join is marked.
    void escolhaDeExtrapolacao() {
        RegistroExtrapolacao manning = extrapolacao(2, 500, 700, 0, 3);
        manning.metodo = MetodoExtrapolacao::Manning;
        manning.K = 0.5;
        ChaveCotaVazao chave(
            {potencia(1, 10, 0.5, 2, 100, 250), potencia(2, 12, 0.8, 1.8, 300, 500)},
            {extrapolacao(2, 500, 800, -200, 2), extrapolacao(1, 250, 600, 0, 1), manning});
        QCOMPARE(chave.curvasExtrapoladas(), std::vector<int>({1, 2}));
        QCOMPARE(chave.extrapolacaoEscolhida(2), std::optional<size_t>(2));
        QCOMPARE(chave.extrapolacaoEscolhida(1), std::optional<size_t>(1));
        QCOMPARE(chave.extrapolacaoEscolhida(3), std::optional<size_t>());
        QCOMPARE(chave.descricaoEscolhas(),
                 QString("curva 2: Manning (K = 0.5) até 700 cm; curva 1: Stevens até 600 cm"));
        QCOMPARE(chave.cotaMaxima(), 700.0);
        comparar(chave.avaliar(650).vazao, 1950);
        QCOMPARE(chave.avaliar(650).metodo, MetodoExtrapolacao::Manning);

        // The table marks the first stage of the extrapolation and the first after its end.
        auto tabela = MontarTabelaCotaVazao(chave, 498, 702, 1);
        QCOMPARE(textoSituacao(tabela[2]), QString("medida"));
        QCOMPARE(textoSituacao(tabela[3]), QString("extrapolada (Manning, junção)"));
        QCOMPARE(textoSituacao(tabela[4]), QString("extrapolada (Manning)"));
        QCOMPARE(textoSituacao(tabela[202]), QString("extrapolada (Manning)"));
        QCOMPARE(textoSituacao(tabela[203]), QString("extrapolada (junção)"));  // 701 cm
        QCOMPARE(tabela[203].curva, 2);
        QCOMPARE(textoSituacao(tabela[204]), QString("extrapolada"));

        // Curve 2's first extrapolation; then none, where curve 1's serves as far as it
        // reaches and curve 2 continued beyond; a position of another curve is ignored.
        chave.escolherExtrapolacao(2, 0);
        QCOMPARE(chave.cotaMaxima(), 800.0);
        comparar(chave.avaliar(650).vazao, 1100);
        chave.escolherExtrapolacao(2, 1);
        QCOMPARE(chave.extrapolacaoEscolhida(2), std::optional<size_t>(0));
        chave.escolherExtrapolacao(2, std::nullopt);
        QCOMPARE(chave.cotaMaxima(), 600.0);
        QCOMPARE(chave.avaliar(550).curva, 1);
        comparar(chave.avaliar(550).vazao, 550);
        QCOMPARE(chave.avaliar(650).metodo, 0);
        comparar(chave.avaliar(650).vazao, lei(12, 0.8, 1.8, 650));
        chave.escolherExtrapolacao(1, std::nullopt);
        QCOMPARE(chave.descricaoEscolhas(), QString("curva 2: nenhuma; curva 1: nenhuma"));
        QCOMPARE(chave.cotaMaxima(), 500.0);
        QCOMPARE(ChaveCotaVazao({potencia(1, 1, 0, 1, 0, 10)}, {}).descricaoEscolhas(),
                 QString("nenhuma"));
    }

    // Overlapping ranges give the stage to the higher number, whatever the order of the
    // curves; a polynomial continued below its data gives no negative discharge; a curve
    // without a range or algorithm is left out.
    void sobreposicaoENegativos() {
        CurvaDoAjuste semFaixa = potencia(3, 1, 0, 1, 10000, -10000);
        CurvaDoAjuste semAlgoritmo = potencia(4, 1, 0, 1, 0, 1000);
        semAlgoritmo.curva.Algoritmo = 0;
        const ChaveCotaVazao chave({potencia(2, 10, 0.5, 2, 250, 400), reta(1, -50, 0.5, 200, 300),
                                    semFaixa, semAlgoritmo},
                                   {});
        QCOMPARE(chave.curvas().size(), size_t(2));
        QCOMPARE(chave.avaliar(260).curva, 2);
        QCOMPARE(chave.avaliar(240).curva, 1);
        comparar(chave.avaliar(240).vazao, 70);
        QCOMPARE(chave.avaliar(50).curva, 1);
        QCOMPARE(chave.avaliar(50).vazao, 0.0);  // −25 read from the line
        comparar(chave.avaliar(120).vazao, 10);
        QCOMPARE(chave.avaliar(120).situacao, SituacaoCota::Extrapolada);
    }

    void tabelaEDecimetros() {
        const auto tabela = MontarTabelaCotaVazao(duasCurvas(), 40, 820, 1);
        QCOMPARE(tabela.size(), size_t(781));
        QCOMPARE(tabela.front().cota, 40.0);
        QCOMPARE(tabela.back().cota, 820.0);

        const auto linhas = TabelaDecimetrica(tabela);
        QCOMPARE(linhas.size(), size_t(79));
        QCOMPARE(linhas.front().cota, 40LL);
        QCOMPARE(linhas.back().cota, 820LL);
        const LinhaDecimetro& l270 = linhas[(270 - 40) / 10];
        QCOMPARE(l270.cota, 270LL);
        for (int cm = 0; cm < 10; ++cm)
            QCOMPARE(tabela[static_cast<size_t>(l270.posicoes[cm])].cota, 270.0 + cm);
        QCOMPARE(SituacaoDecimetro(l270, tabela), QString("interpolada"));
        QCOMPARE(SituacaoDecimetro(linhas[(250 - 40) / 10], tabela),
                 QString("0 medida; 1–9 interpolada"));
        QCOMPARE(SituacaoDecimetro(linhas[(500 - 40) / 10], tabela),
                 QString("0 medida; 1 extrapolada (Stevens, junção); 2–9 extrapolada (Stevens)"));
        QVERIFY(linhas.back().posicoes[0] >= 0);
        QCOMPARE(linhas.back().posicoes[1], -1);

        // A tenth of a centimetre: stages without float dust; only whole centimetres go into
        // the classic layout, and a start off the centimetre leaves cells empty.
        const auto fina = MontarTabelaCotaVazao(duasCurvas(), 249.95, 251, 0.1);
        QCOMPARE(fina.size(), size_t(11));
        QCOMPARE(fina[4].cota, 250.35);
        QCOMPARE(fina.back().cota, 250.95);
        const auto finaTabela = MontarTabelaCotaVazao(duasCurvas(), 248, 251, 0.1);
        const auto finaDm = TabelaDecimetrica(finaTabela);
        QCOMPARE(finaDm.size(), size_t(2));
        QCOMPARE(finaTabela[static_cast<size_t>(finaDm[1].posicoes[1])].cota, 251.0);
        QVERIFY(finaDm[0].posicoes[8] >= 0 && finaDm[0].posicoes[9] >= 0);
        QCOMPARE(finaDm[0].posicoes[7], -1);
        // Negative stages fall into their own decimetre.
        const auto negativas = TabelaDecimetrica(MontarTabelaCotaVazao(duasCurvas(), -12, -9, 1));
        QCOMPARE(negativas.size(), size_t(2));
        QCOMPARE(negativas[0].cota, -20LL);
        QCOMPARE(negativas[0].posicoes[8], 0);
        QCOMPARE(negativas[1].cota, -10LL);
        QCOMPARE(negativas[1].posicoes[1], 3);

        // A wide range in long steps: one decimetre row per stage, not one per decimetre of
        // the range (10,001 rows, not 10,000,001).
        const auto longa = MontarTabelaCotaVazao(duasCurvas(), 0, 100000000, 10000);
        QCOMPARE(longa.size(), size_t(10001));
        const auto longaDm = TabelaDecimetrica(longa);
        QCOMPARE(longaDm.size(), size_t(10001));
        QCOMPARE(longaDm[1].cota, 10000LL);
        QCOMPARE(longaDm.back().cota, 100000000LL);
    }

    void recusas() {
        const ChaveCotaVazao chave = duasCurvas();
        const struct {
            double de, ate, passo;
            const char* mensagem;
        } casos[] = {
            {100, 200, 0, "O passo da tabela deve ser maior que zero."},
            {100, 200, -1, "O passo da tabela deve ser maior que zero."},
            {100, 200, 1e-7,
             "O passo da tabela deve ser de pelo menos 0.000001 cm: as cotas são guardadas com "
             "seis casas decimais."},
            {200, 100, 1, "A cota final da tabela deve ser igual ou maior que a cota inicial."},
            {100, NAN, 1, "As cotas e o passo da tabela devem ser números."},
            {0, 2e9, 1e8, "As cotas da tabela devem estar entre -1000000000 e 1000000000 cm."},
            {0, 100000, 0.5,
             "A tabela teria 200001 cotas; o máximo é 100000. Aumente o passo ou reduza a faixa "
             "de cotas."},
            {0, 100000000, 1,
             "A tabela teria 100000001 cotas; o máximo é 100000. Aumente o passo ou reduza a "
             "faixa de cotas."},
        };
        for (const auto& c : casos) {
            try {
                MontarTabelaCotaVazao(chave, c.de, c.ate, c.passo);
                QFAIL(c.mensagem);
            } catch (const ErroLumeno& e) {
                QCOMPARE(e.mensagem(), QString::fromUtf8(c.mensagem));
            }
        }
        QCOMPARE(MontarTabelaCotaVazao(chave, 0, 99999, 1).size(), size_t(100000));
        QVERIFY_THROWS_EXCEPTION(ErroLumeno,
                                 MontarTabelaCotaVazao(ChaveCotaVazao({}, {}), 0, 10, 1));
    }

    // Where the discharge falls: the first place, how many, and the warning's text; values
    // that are not numbers are passed over.
    void monotonia() {
        const ChaveCotaVazao sobe = duasCurvas();
        QVERIFY(!PrimeiroDecrescimo(MontarTabelaCotaVazao(sobe, 0, 800, 1)));
        QCOMPARE(AvisoNaoMonotonica(MontarTabelaCotaVazao(sobe, 0, 800, 1)), QString());

        // A line that falls (its discharge 0 from 300 cm).
        const ChaveCotaVazao cai({reta(1, 60, -0.2, 100, 400)}, {});
        const auto tabela = MontarTabelaCotaVazao(cai, 100, 300, 50);
        const auto d = PrimeiroDecrescimo(tabela);
        QVERIFY(d);
        QCOMPARE(d->anterior, size_t(0));
        QCOMPARE(d->posicao, size_t(1));
        QCOMPARE(d->total, 4);
        QCOMPARE(AvisoNaoMonotonica(tabela),
                 QString("A tabela não é monotônica: a vazão diminui de 40.000 m³/s em 100 cm "
                         "para 30.000 m³/s em 150 cm e em mais 3 cotas."));
        std::vector<CotaAvaliada> comNan{{1, 5}, {2, NAN}, {3, 4}, {4, 6}};
        QCOMPARE(PrimeiroDecrescimo(comNan)->posicao, size_t(2));
        QCOMPARE(PrimeiroDecrescimo(comNan)->anterior, size_t(0));
        comNan[2].vazao = 5;
        QVERIFY(!PrimeiroDecrescimo(comNan));
    }

    // The list and the classic layout written as .xls, .xlsx and CSV and read back by
    // outside readers: every cell, the flags in both layouts, the extrapolation named in the
    // header, and in CSV the discharges with the three decimals the table shows.
    void exportacoesLidasDeVolta() {
        QTemporaryDir dir;
        const ChaveCotaVazao chave = duasCurvas();
        const auto tabela = MontarTabelaCotaVazao(chave, 245, 305, 1);
        const CabecalhoTabela cab{"99990001 Estação Demonstração", "Cheia; \"2004\"",
                                  chave.descricaoEscolhas()};
        const GradeExportacao lista = GradeLista(cab, tabela);
        const auto decimetros = TabelaDecimetrica(tabela);
        const GradeExportacao classica = GradeDecimetrica(cab, tabela, decimetros);

        const QString xls = dir.filePath("lista.xls");
        QCOMPARE(ExportarTabela(lista, xls, FormatoTabela::Xls, false), 0);
        const LeituraXlrd x = lerComXlrd(xls);
        QVERIFY2(x.ok, qPrintable(x.erro));
        QCOMPARE(x.versaoBiff, 50);
        QCOMPARE(x.celulas.value({0, 0}).toString(),
                 QString("Estação: 99990001 Estação Demonstração"));
        QCOMPARE(x.celulas.value({2, 0}).toString(),
                 QString("Extrapolação: curva 2: Stevens até 800 cm; curva 1: Stevens até 600 cm"));
        QCOMPARE(x.celulas.value({4, 1}).toString(), QString("Vazão (m³/s)"));
        QCOMPARE(x.celulas.value({4, 3}).toString(), QString("Situação"));
        for (size_t i = 0; i < tabela.size(); ++i) {
            const int r = static_cast<int>(i) + 5;
            QCOMPARE(x.celulas.value({r, 0}).toDouble(), tabela[i].cota);
            QCOMPARE(x.celulas.value({r, 1}).toDouble(), tabela[i].vazao);
            if (tabela[i].curvaAcima)
                QCOMPARE(x.celulas.value({r, 2}).toString(), QString("1–2"));
            else
                QCOMPARE(x.celulas.value({r, 2}).toDouble(), double(tabela[i].curva));
            QCOMPARE(x.celulas.value({r, 3}).toString(), textoSituacao(tabela[i]));
        }
        QCOMPARE(x.celulas.value({5 + 30, 3}).toString(), QString("interpolada"));  // 275

        const QString xlsx = dir.filePath("classica.xlsx");
        ExportarTabela(classica, xlsx, FormatoTabela::Xlsx, false);
        const LeituraSsconvert s = lerComSsconvert(xlsx);
        QVERIFY2(s.ok, qPrintable(s.erro));
        QCOMPARE(s.celula(1, 0), QString("Ajuste: Cheia; \"2004\""));
        QCOMPARE(s.celula(4, 0), QString("Cota (cm)"));
        QCOMPARE(s.celula(4, 10).toDouble(), 9.0);
        QCOMPARE(s.celula(4, 11), QString("Situação"));
        QCOMPARE(s.celula(5, 0).toDouble(), 240.0);
        QCOMPARE(s.celula(5, 1), QString());  // 240 is not in the table
        // (ssconvert writes 15 significant digits.)
        comparar(s.celula(5, 6).toDouble(), tabela[0].vazao);
        QCOMPARE(s.celula(5, 11), QString("medida"));
        QCOMPARE(s.celula(6, 11), QString("0 medida; 1–9 interpolada"));  // 250
        comparar(s.celula(8, 6).toDouble(), tabela[30].vazao);            // 275
        comparar(s.celula(11, 1).toDouble(), tabela[55].vazao);           // 300
        QCOMPARE(s.celula(11, 11), QString("medida"));
        QCOMPARE(s.celula(11, 7), QString());

        // CSV for a Portuguese spreadsheet: ";" and decimal commas, the decimals shown.
        const QString csv = dir.filePath("lista.csv");
        ExportarTabela(lista, csv, FormatoTabela::Csv, true);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("\xEF\xBB\xBF"));
        const auto linhas = lerCsvComPython(csv, ";");
        QCOMPARE(linhas.size(), 5 + static_cast<int>(tabela.size()));
        QCOMPARE(linhas[1][0], QString("Ajuste: Cheia; \"2004\""));
        QCOMPARE(linhas[4], QStringList({"Cota (cm)", "Vazão (m³/s)", "Curva", "Situação"}));
        for (size_t i = 0; i < tabela.size(); ++i) {
            const QStringList& l = linhas[static_cast<int>(i) + 5];
            QCOMPARE(l.size(), 4);
            QCOMPARE(l[0], QString::number(tabela[i].cota));
            QCOMPARE(l[1], formatar(tabela[i].vazao, "###0.000").replace('.', ','));
            QCOMPARE(l[2], textoCurva(tabela[i]));
            QCOMPARE(l[3], textoSituacao(tabela[i]));
        }
        ExportarTabela(classica, csv, FormatoTabela::Csv, false);
        const auto classicas = lerCsvComPython(csv, ",");
        QCOMPARE(classicas[5].size(), 12);
        QCOMPARE(classicas[5][6], formatar(tabela[0].vazao, "###0.000"));
        QCOMPARE(classicas[5][5], QString());
        QCOMPARE(classicas[6][11], QString("0 medida; 1–9 interpolada"));
    }

    void formatosENomes() {
        QCOMPARE(formatoPorExtensao("a/Tabela.XLS"), std::optional(FormatoTabela::Xls));
        QCOMPARE(formatoPorExtensao("t.xlsx"), std::optional(FormatoTabela::Xlsx));
        QCOMPARE(formatoPorExtensao("t.csv"), std::optional(FormatoTabela::Csv));
        QCOMPARE(formatoPorExtensao("t.txt"), std::optional<FormatoTabela>());
        QCOMPARE(TextoCsv({{QString("a,b"), 0.1, 1e21, -0.0}}, false),
                 QString("\"a,b\",0.1,1e+21,-0\r\n"));
        QCOMPARE(
            TextoCsv({{QString("a,b"), 2.5, NumeroMostrado{2.0005, 3}, NumeroMostrado{250.35}}},
                     true),
            QString("a,b;2,5;2,001;250,35\r\n"));

        // An .xls sheet holds 16,384 rows: a longer table is refused before anything is
        // written.
        QTemporaryDir dir;
        const auto tabela = MontarTabelaCotaVazao(duasCurvas(), 0, 20000, 1);
        const QString xls = dir.filePath("longa.xls");
        try {
            ExportarTabela(GradeLista({"1 A", "B", ""}, tabela), xls, FormatoTabela::Xls, false);
            QFAIL("wrote more rows than an .xls sheet holds");
        } catch (const ErroLumeno& e) {
            QVERIFY(
                e.mensagem().startsWith("A tabela tem 20006 linhas e uma planilha .xls "
                                        "comporta 16384."));
        }
        QVERIFY(!QFile::exists(xls));
        QVERIFY_THROWS_EXCEPTION(
            ErroLumeno, ExportarTabela(GradeLista({"1 A", "B", ""}, {}), dir.filePath("x.xls"),
                                       FormatoTabela::Xlsx, false));
    }

    // Discharges that are not numbers leave empty cells in every format, counted.
    void vazoesQueNaoSaoNumeros_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<FormatoTabela>("formato");
        QTest::newRow("xls") << "t.xls" << FormatoTabela::Xls;
        QTest::newRow("xlsx") << "t.xlsx" << FormatoTabela::Xlsx;
        QTest::newRow("csv") << "t.csv" << FormatoTabela::Csv;
    }
    void vazoesQueNaoSaoNumeros() {
        QFETCH(QString, nome);
        QFETCH(FormatoTabela, formato);
        const double inf = std::numeric_limits<double>::infinity();
        const std::vector<CotaAvaliada> tabela{{100, 1.5, 1}, {101, inf, 1}, {102, NAN, 1}};
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(nome);
        QCOMPARE(ExportarTabela(GradeLista({"1 A", "B", ""}, tabela), arquivo, formato, false), 2);
        QStringList vazoes;
        if (formato == FormatoTabela::Csv) {
            for (const QStringList& l : lerCsvComPython(arquivo, ",").mid(5))
                vazoes << l.value(1);
        } else {
            const LeituraSsconvert s = lerComSsconvert(arquivo);
            QVERIFY2(s.ok, qPrintable(s.erro));
            for (int r = 5; r < 8; ++r)
                vazoes << s.celula(r, 1);
        }
        // (The CSV with the table's decimals, the spreadsheets with the whole number.)
        QCOMPARE(vazoes, QStringList({formato == FormatoTabela::Csv ? "1.500" : "1.5", "", ""}));
    }

    // Every format on a disk without room: the old file kept, no new one, a Portuguese
    // message.
    void exportarSemEspaco_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<FormatoTabela>("formato");
        QTest::addColumn<FaltaEspaco>("falta");
        const std::pair<const char*, FormatoTabela> formatos[] = {
            {"tabela.xls", FormatoTabela::Xls},
            {"tabela.xlsx", FormatoTabela::Xlsx},
            {"tabela.csv", FormatoTabela::Csv}};
        for (const auto& [nome, formato] : formatos) {
            QTest::addRow("%s, disco cheio", nome)
                << QString(nome) << formato << FaltaEspaco::Disco;
            QTest::addRow("%s, limite", nome) << QString(nome) << formato << FaltaEspaco::Limite;
        }
    }
    void exportarSemEspaco() {
        QFETCH(QString, nome);
        QFETCH(FormatoTabela, formato);
        QFETCH(FaltaEspaco, falta);
        const auto grade =
            GradeLista({"1 A", "B", ""}, MontarTabelaCotaVazao(duasCurvas(), 0, 900, 1));
        LUMENO_SEM_ESPACO(falta, nome, [&](const QString& arquivo) {
            ExportarTabela(grade, arquivo, formato, true);
        });
    }
};

LUMENO_TESTE(TesteTabelaCotaVazao)
#include "tst_TabelaCotaVazao.moc"
