#include "app/ErroLumeno.h"
#include "curves/AjusteCurva.h"
#include "series/ExportacaoSerie.h"
#include "series/SerieVazoes.h"
#include "support/ExecutorTestes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace lumeno;

namespace {

qint32 dia(int a, int m, int d) {
    return qint32(QDate(a, m, d).toJulianDay());
}

// A power-law segment over [de, ate] cm: Q = k (h/100 − h0)^m.
SegmentoSerie potencia(int numero, double de, double ate, double k, double h0, double m,
                       bool conheceMedicoes = false) {
    SegmentoSerie s;
    s.numero = numero;
    s.curva.Algoritmo = AlgoritmoCurva::Potencial;
    s.curva.K = k;
    s.curva.H0 = h0;
    s.curva.M = m;
    s.curva.CotaMin = de;
    s.curva.CotaMax = ate;
    s.conheceMedicoes = conheceMedicoes;
    return s;
}

double q(double k, double h0, double m, double h) {
    return k * std::pow(h / 100 - h0, m);
}

AjusteSerie ajuste(const QString& nome, QDate de, QDate ate, std::vector<SegmentoSerie> s) {
    AjusteSerie a;
    a.nome = nome;
    a.validoDe = de;
    a.validoAte = ate;
    a.segmentos = std::move(s);
    return a;
}

CotasNivel medias(qint32 primeiro, const std::vector<double>& cotas, int nivel = 2) {
    CotasNivel c;
    c.nivel = nivel;
    for (size_t i = 0; i < cotas.size(); ++i)
        if (!std::isnan(cotas[i]))
            c.medias.push_back({primeiro + qint32(i), cotas[i], StatusCota::Real});
    return c;
}

const double nada = std::nan("");

}  // namespace

class TesteSerieVazoes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A day's stage is the unrounded mean of its readings; the stored daily mean only
    // serves a day without readings. Estimado and Duvidoso readings flag the day.
    void cotaDoDia() {
        CotasNivel c;
        c.nivel = 1;
        c.leituras = {{dia(2013, 3, 17), 7 * 3600, 88, StatusCota::Real},
                      {dia(2013, 3, 17), 17 * 3600, 81, StatusCota::Estimado},
                      {dia(2013, 3, 19), 7 * 3600, 100, StatusCota::Duvidoso}};
        c.medias = {{dia(2013, 3, 17), 85, StatusCota::Real},
                    {dia(2013, 3, 18), 90, StatusCota::Estimado}};
        const auto d = CotasDiarias(c);
        QCOMPARE(d.size(), size_t(3));
        QCOMPARE(d[0].cota, 84.5);
        QCOMPARE(d[0].leituras, 2);
        QCOMPARE(d[0].status, qint8(StatusCota::Estimado));
        QCOMPARE(d[0].marcas, MarcaDia::Estimado);
        QCOMPARE(d[1].cota, 90.0);
        QCOMPARE(d[1].leituras, 0);
        QCOMPARE(d[1].marcas, MarcaDia::Estimado);
        QCOMPARE(d[2].marcas, MarcaDia::Duvidoso);
    }

    // Within a rating: the segment that holds the stage, the lower one at a shared limit,
    // the nearest one outside every range (flagged), a gap going to the nearer range.
    void segmentoDaCota() {
        const auto a = ajuste(
            "A", {}, {},
            {potencia(1, 10, 89, 12.046, -1.53, 2.476), potencia(2, 89, 150, 29.4528, -1.02, 2.0),
             potencia(3, 200, 300, 3.2995, -1.66, 3.0)});
        const auto c = medias(dia(2000, 1, 1), {50, 89, 120, 5, 400, 160, 190, 175});
        const SerieVazoes s = CalcularSerie(c, {a}, ModoAjustes::UmParaTodoPeriodo);
        QCOMPARE(s.dias.size(), size_t(8));
        struct {
            int segmento;
            double k, h0, m;
            unsigned marcas;
        } esperado[] = {
            {1, 12.046, -1.53, 2.476, 0},
            {1, 12.046, -1.53, 2.476, 0},  // the shared limit: the lower segment
            {2, 29.4528, -1.02, 2.0, 0},
            {1, 12.046, -1.53, 2.476, MarcaDia::ForaDaFaixa},  // below all: the lowest
            {3, 3.2995, -1.66, 3.0, MarcaDia::ForaDaFaixa},    // above all: the highest
            {2, 29.4528, -1.02, 2.0, MarcaDia::ForaDaFaixa},   // in the gap, nearer below
            {3, 3.2995, -1.66, 3.0, MarcaDia::ForaDaFaixa},    // nearer above
            {2, 29.4528, -1.02, 2.0, MarcaDia::ForaDaFaixa},   // the middle: the lower
        };
        for (size_t i = 0; i < s.dias.size(); ++i) {
            const DiaSerie& d = s.dias[i];
            QCOMPARE(d.segmento, esperado[i].segmento);
            QCOMPARE(d.marcas, esperado[i].marcas);
            QVERIFY(std::fabs(d.vazao - q(esperado[i].k, esperado[i].h0, esperado[i].m, d.cota)) <
                    1e-12 * d.vazao);
        }
    }

    // Each rating within its period (both ends included); none valid: "sem curva"; a day
    // without stage: "sem cota"; two valid: the one that starts later. One rating for the
    // whole period ignores its dates.
    void ajusteDoDia() {
        const auto antigo = ajuste("antigo", QDate(2000, 1, 1), QDate(2000, 1, 3),
                                   {potencia(1, 0, 500, 10, -1, 2)});
        const auto novo =
            ajuste("novo", QDate(2000, 1, 3), QDate(2000, 1, 4), {potencia(1, 0, 500, 20, -1, 2)});
        const auto c = medias(dia(1999, 12, 31), {100, 100, 100, 100, nada, 100});
        const SerieVazoes s = CalcularSerie(c, {antigo, novo}, ModoAjustes::CadaUmNoSeuPeriodo);
        QCOMPARE(s.de, QDate(1999, 12, 31));
        QCOMPARE(s.ate, QDate(2000, 1, 5));
        QCOMPARE(s.dias[0].marcas, MarcaDia::SemCurva);
        QVERIFY(!s.dias[0].temVazao());
        QCOMPARE(s.dias[0].cota, 100.0);
        QCOMPARE(s.nomeAjuste(s.dias[1]), QStringLiteral("antigo"));
        QCOMPARE(s.nomeAjuste(s.dias[3]), QStringLiteral("novo"));
        QCOMPARE(s.dias[3].vazao, 20 * 4.0);
        QCOMPARE(s.dias[4].marcas, MarcaDia::SemCota);
        QVERIFY(std::isnan(s.dias[4].cota));
        QCOMPARE(s.dias[5].marcas, MarcaDia::SemCurva);

        const SerieVazoes um = CalcularSerie(c, {antigo, novo}, ModoAjustes::UmParaTodoPeriodo,
                                             QDate(2000, 1, 5), QDate(2000, 1, 6));
        QCOMPARE(um.dias.size(), size_t(2));
        QCOMPARE(um.nomeAjuste(um.dias[0]), QStringLiteral("antigo"));
        QCOMPARE(um.dias[1].marcas, MarcaDia::SemCota);

        QVERIFY_THROWS_EXCEPTION(ErroLumeno, CalcularSerie(c, {}, ModoAjustes::UmParaTodoPeriodo));
        QVERIFY_THROWS_EXCEPTION(ErroLumeno,
                                 CalcularSerie(c, {antigo}, ModoAjustes::UmParaTodoPeriodo,
                                               QDate(2000, 1, 2), QDate(2000, 1, 1)));
    }

    // A rating fitted here knows its measurements: beyond them the day is "extrapolada",
    // and above every curve an extrapolation kept with the rating gives the discharge. A
    // polynomial continued below zero gives 0; a table is read linearly.
    void extrapolacaoEOutrasCurvas() {
        AjusteSerie proprio = ajuste("próprio", {}, {}, {potencia(1, 50, 150, 10, -0.5, 2, true)});
        RegistroExtrapolacao e;
        e.metodo = 1;
        e.curva = 1;
        for (int i = 0; i < pontosExtrapolacao; ++i)
            e.pontos[size_t(i)] = {100.0 + i * 10, 150.0 + i * 10};
        proprio.extrapolacoes = {e};
        const auto c = medias(dia(2000, 1, 1), {40, 155, 1000});
        const SerieVazoes s = CalcularSerie(c, {proprio}, ModoAjustes::UmParaTodoPeriodo);
        QCOMPARE(s.dias[0].marcas, MarcaDia::ForaDaFaixa | MarcaDia::Extrapolada);
        QCOMPARE(s.dias[1].marcas, MarcaDia::Extrapolada);
        QCOMPARE(s.dias[1].segmento, 0);
        QCOMPARE(s.dias[1].vazao, 105.0);
        QCOMPARE(s.dias[2].marcas, MarcaDia::ForaDaFaixa | MarcaDia::Extrapolada);
        QVERIFY(std::fabs(s.dias[2].vazao - q(10, -0.5, 2, 1000)) < 1e-12 * s.dias[2].vazao);

        SegmentoSerie polinomio;
        polinomio.numero = 1;
        polinomio.curva.Algoritmo = AlgoritmoCurva::PolinomialMetros;
        polinomio.curva.Grau = 2;
        polinomio.curva.Coeficientes = {-5, 2, 3};
        polinomio.curva.CotaMin = 100;
        polinomio.curva.CotaMax = 300;
        SegmentoSerie tabela;
        tabela.numero = 2;
        tabela.curva.Algoritmo = AlgoritmoCurva::Tabela;
        tabela.curva.PontosTabela = {{400, 10}, {410, 30}, {420, 31}};
        tabela.curva.CotaMin = 400;
        tabela.curva.CotaMax = 420;
        const auto oficial = ajuste("oficial", {}, {}, {polinomio, tabela});
        const auto c2 = medias(dia(2000, 1, 1), {50, 200, 405, 430});
        const SerieVazoes s2 = CalcularSerie(c2, {oficial}, ModoAjustes::UmParaTodoPeriodo);
        QCOMPARE(s2.dias[0].vazao, 0.0);  // −5 + 2·0.5 + 3·0.25 < 0
        QCOMPARE(s2.dias[1].vazao, -5 + 2 * 2.0 + 3 * 4.0);
        QCOMPARE(s2.dias[2].vazao, 20.0);
        QCOMPARE(s2.dias[3].vazao, 32.0);  // the last interval continued
        QCOMPARE(s2.dias[3].marcas, MarcaDia::ForaDaFaixa);
    }

    // Months and years: mean, maximum and minimum with their first days, the days of each
    // flag, and whether every day has a discharge.
    void resumos() {
        const auto a = ajuste("A", QDate(2001, 1, 1), {}, {potencia(1, 0, 100, 1, -1, 1)});
        // 30/12/2000 to 02/02/2001: 100·h/100 + 1 → Q = h/100 + 1.
        std::vector<double> cotas;
        for (int i = 0; i < 35; ++i)
            cotas.push_back(i == 5 ? nada : (i == 10 ? 150 : 20 + (i % 3) * 10));
        const SerieVazoes s =
            CalcularSerie(medias(dia(2000, 12, 30), cotas), {a}, ModoAjustes::CadaUmNoSeuPeriodo);
        const auto meses = ResumoMensal(s);
        QCOMPARE(meses.size(), size_t(3));
        QCOMPARE(meses[0].mes, 12);
        QCOMPARE(meses[0].marcas.dias, 2);
        QCOMPARE(meses[0].marcas.semCurva, 2);
        QVERIFY(std::isnan(meses[0].media));
        const ResumoPeriodo& jan = meses[1];
        QCOMPARE(jan.marcas.dias, 31);
        QCOMPARE(jan.marcas.comVazao, 30);
        QCOMPARE(jan.marcas.semCota, 1);
        QCOMPARE(jan.marcas.foraDaFaixa, 1);
        QVERIFY(!jan.completo);
        QCOMPARE(jan.maxima, 2.5);
        QCOMPARE(jan.diaMaxima, QDate(2001, 1, 9));
        QCOMPARE(jan.minima, 1.2);
        QCOMPARE(jan.diaMinima, QDate(2001, 1, 2));
        double soma = 0;
        for (const DiaSerie& d : s.dias)
            if (d.temVazao() && d.data().month() == 1)
                soma += d.vazao;
        QCOMPARE(jan.media, soma / 30);
        QCOMPARE(jan.marcas.texto(), QStringLiteral("1 sem cota, 1 fora da faixa"));
        QVERIFY(meses[2].completo == false && meses[2].marcas.dias == 2);

        const auto anos = ResumoAnual(s);
        QCOMPARE(anos.size(), size_t(2));
        QCOMPARE(anos[1].ano, 2001);
        QCOMPARE(anos[1].marcas.dias, 33);
        QCOMPARE(anos[1].maxima, 2.5);
        const ResumoPeriodo total = ResumoTotal(s);
        QCOMPARE(total.marcas.dias, 35);
        QCOMPARE(total.marcas.semCurva, 2);
    }

    // The discharge exceeded p % of the time, by Weibull's positions i/(n + 1).
    void permanencia() {
        const auto a = ajuste("A", {}, {}, {potencia(1, 0, 10000, 1, -1, 1)});
        // Q = h/100 + 1: 2, 3, …, 11 (n = 10); position i/11.
        std::vector<double> cotas;
        for (int i = 1; i <= 10; ++i)
            cotas.push_back(i * 100);
        const CurvaPermanencia p = Permanencia(
            CalcularSerie(medias(dia(2000, 1, 1), cotas), {a}, ModoAjustes::UmParaTodoPeriodo));
        QCOMPARE(p.vazoes.front(), 11.0);
        QCOMPARE(p.vazoes.back(), 2.0);
        QCOMPARE(p.percentual(0), 100.0 / 11);
        QVERIFY(std::fabs(p.excedida(100.0 / 11) - 11) < 1e-12);
        QCOMPARE(p.excedida(5), 11.0);
        QCOMPARE(p.excedida(95), 2.0);
        // 50 % is position 5.5: between the 5th (7) and the 6th (6) largest.
        QVERIFY(std::fabs(p.excedida(50) - 6.5) < 1e-12);
        QVERIFY(std::fabs(p.excedida(90) - (2 + 0.1 * 1)) < 1e-12);
    }
};

class TesteExportacaoSerie : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fields with the separator are quoted; a day without a value leaves its fields empty; a
    // long series does not fit an .xls sheet and says where it does fit.
    void camposEPlanilhas() {
        auto a = ajuste("Curva; nova", {}, {}, {potencia(1, 0, 500, 1, -1, 1)});
        const auto c = medias(dia(2000, 1, 1), {100, nada, 100.125});
        const SerieVazoes s = CalcularSerie(c, {a}, ModoAjustes::UmParaTodoPeriodo);
        QCOMPARE(TextoCsvSerie(GradeSerieLonga(s)),
                 QStringLiteral("data;cota;vazao;ajuste;marca\r\n"
                                "01/01/2000;100.00;2.000;\"Curva; nova\";\r\n"
                                "02/01/2000;;;;sem cota\r\n"
                                "03/01/2000;100.13;2.001;\"Curva; nova\";\r\n"));
        std::vector<double> muitas(17000, 100);
        const SerieVazoes longa =
            CalcularSerie(medias(dia(1950, 1, 1), muitas), {a}, ModoAjustes::UmParaTodoPeriodo);
        QTemporaryDir dir;
        try {
            ExportarSerie(longa, 1, LayoutSerie::Longo, dir.filePath("s.xls"));
            QFAIL("uma planilha .xls não comporta 17001 linhas");
        } catch (const ErroLumeno& e) {
            QVERIFY(
                e.mensagem().startsWith("A série tem 17001 linhas e uma planilha .xls "
                                        "comporta 16384."));
        }
        QVERIFY(!QFile::exists(dir.filePath("s.xls")));
        ExportarSerie(longa, 1, LayoutSerie::Mensal, dir.filePath("m.xls"));
        QVERIFY(QFile::exists(dir.filePath("m.xls")));
    }
};

LUMENO_TESTE(TesteSerieVazoes)
LUMENO_TESTE(TesteExportacaoSerie)
#include "tst_SerieVazoes.moc"
