#include "series/Decimacao.h"
#include "support/ExecutorTestes.h"

#include <QTest>

#include <cmath>
#include <random>

using namespace lumeno;

namespace {

// The lowest and highest y of the points of each column, from the whole line.
std::vector<std::pair<double, double>> extremos(const std::vector<QPointF>& pontos, double de,
                                                double ate, int colunas) {
    std::vector<std::pair<double, double>> r(size_t(colunas), {INFINITY, -INFINITY});
    for (const QPointF& p : pontos) {
        if (std::isnan(p.y()) || p.x() < de || p.x() > ate)
            continue;
        const auto c = std::min(colunas - 1, int((p.x() - de) / (ate - de) * colunas));
        r[size_t(c)].first = std::min(r[size_t(c)].first, p.y());
        r[size_t(c)].second = std::max(r[size_t(c)].second, p.y());
    }
    return r;
}

}  // namespace

class TesteDecimacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Per column the same lowest and highest points as the whole line, the points in order,
    // a break kept once, and the nearest point outside each end.
    void mesmosPicosPorColuna() {
        std::mt19937 g(3);
        std::normal_distribution<double> ruido(0, 10);
        LinhaTempo l;
        for (int i = 0; i < 100000; ++i) {
            l.x.push_back(i * 60.0);
            l.y.push_back(i >= 50000 && i < 50100 ? NAN : 100 + ruido(g));
        }
        const double de = 600000, ate = 5400000;
        const int colunas = 300;
        const std::vector<QPointF> d = DecimarPorColuna(l, de, ate, colunas);
        QVERIFY(d.size() <= size_t(colunas) * 4 + 4);
        std::vector<QPointF> todos;
        for (size_t i = 0; i < l.x.size(); ++i)
            todos.emplace_back(l.x[i], l.y[i]);
        QCOMPARE(extremos(d, de, ate, colunas), extremos(todos, de, ate, colunas));
        QCOMPARE(d.front().x(), de - 60);
        QCOMPARE(d.back().x(), ate + 60);
        QCOMPARE(
            std::count_if(d.begin(), d.end(), [](const QPointF& p) { return std::isnan(p.y()); }),
            qsizetype(1));
        for (size_t i = 1; i < d.size(); ++i)
            QVERIFY(d[i].x() > d[i - 1].x());
        // Few points: all of them.
        QCOMPARE(DecimarPorColuna(l, 0, 60 * 99, 300).size(), size_t(101));
        QVERIFY(DecimarPorColuna(l, 10, 10, 300).empty());
    }

    // The stage hydrograph: readings at their time, the stored mean only on a day without
    // readings (at noon), a break where no stage comes for more than a day and a half.
    void hidrogramaDeCotas() {
        CotasNivel c;
        const qint32 d = qint32(QDate(2000, 1, 1).toJulianDay());
        c.leituras = {{d, 7 * 3600, 10, 1}, {d, 17 * 3600, 12, 1}, {d + 4, 0, 20, 1}};
        c.medias = {{d, 11, 1}, {d + 1, 30, 1}};
        const LinhaTempo l = HidrogramaCotas(c);
        QCOMPARE(l.y.size(), size_t(5));
        QCOMPARE(l.x[0], segundosEpoca(d, 7 * 3600));
        QCOMPARE(l.y[1], 12.0);
        QCOMPARE(l.x[2], segundosEpoca(d + 1));
        QCOMPARE(l.y[2], 30.0);
        QVERIFY(std::isnan(l.y[3]));
        QCOMPARE(l.y[4], 20.0);
        QCOMPARE(diaDeSegundos(segundosEpoca(d, 86399)), d);
        QCOMPARE(diaDeSegundos(segundosEpoca(d, 0)), d);
        QCOMPARE(segundosEpoca(qint32(QDate(1970, 1, 1).toJulianDay()), 0), 0.0);
    }
};

LUMENO_TESTE(TesteDecimacao)
#include "tst_Decimacao.moc"
