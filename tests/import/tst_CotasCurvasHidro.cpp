/*
 * Tests the import of stage series and rating curves from the network's CSV downloads, its Access
 * files and loggers' text files, and their storage in a station's database. Helpers in the
 * anonymous namespace build Cotas CSV text, catch the library's error messages, find stations by
 * code, compare stage levels exactly and serve in-memory tables through the Access reader
 * interface. Tests that need the fixture Access file skip themselves through EXIGIR_FIXTURE when
 * it is absent. Four QObject test classes are handed to LUMENO_TESTE, and the moc output is
 * included at the end.
 */
#include "curves/AjusteCurva.h"
#include "import/CotasHidro.h"
#include "import/CurvasHidro.h"
#include "import/ImportacaoCotas.h"
#include "import/LeitorCotasTexto.h"
#include "import/LeitorMdbProcesso.h"
#include "support/BancoTeste.h"
#include "support/Bits.h"
#include "support/ExecutorTestes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace lumeno;
using lumeno::teste::BancoTeste;

namespace {

// The folder comes from the compile-time LUMENO_SHARED_DIR by joining string literals, so it is
// fixed when the tests are built.
const QString pastaHidro = QStringLiteral(LUMENO_SHARED_DIR "/fixtures/hidro");
// Only this file's presence is checked before the fixture tests run; the zip downloads beside it
// are not checked.
const QString mdbSeries = pastaHidro + QStringLiteral("/hidro_paraiba_series.mdb");

// QLatin1String reads the name as Latin-1, which is enough for the ASCII zip names the tests pass.
QString zip(const char* nome) {
    return pastaHidro + QStringLiteral("/hidroweb_csv/") + QLatin1String(nome);
}

// Expands to an unbraced if whose QSKIP returns from the test function, so it must stand as a
// statement at the start of a test.
#define EXIGIR_FIXTURE()                                                                 \
    if (!QFile::exists(mdbSeries))                                                       \
    QSKIP(                                                                               \
        "Sem os arquivos de ../shared/fixtures/hidro (hidro_paraiba_series.mdb): teste " \
        "ignorado.")

// Returns the message of an ErroLumeno thrown by f, or an empty string when f throws nothing, so a
// check with contains fails when no error came; other exception types pass through.
QString erroDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErroLumeno& e) {
        return e.mensagem();
    }
    return QString();
}

// Linear search by code; the pointer points into f's vector and is valid only while f lives, and
// nullptr means no station has that code.
const EstacaoCotasHidro* estacao(const CotasHidro& f, int codigo) {
    for (const auto& e : f.estacoes())
        if (e.estacao.codigo == codigo)
            return &e;
    return nullptr;
}

// Same search over rating curves, with the same lifetime rule for the pointer.
const EstacaoCurvasHidro* estacao(const CurvasHidro& f, int codigo) {
    for (const auto& e : f.estacoes())
        if (e.estacao.codigo == codigo)
            return &e;
    return nullptr;
}

// Levels, counts and each element are compared in order, so the same readings in another order
// count as different; stages go through teste::bits rather than ==, so they must match exactly.
bool mesmasCotas(const CotasNivel& a, const CotasNivel& b) {
    if (a.nivel != b.nivel || a.leituras.size() != b.leituras.size() ||
        a.medias.size() != b.medias.size())
        return false;
    for (size_t i = 0; i < a.leituras.size(); ++i)
        if (a.leituras[i].dia != b.leituras[i].dia ||
            a.leituras[i].segundo != b.leituras[i].segundo ||
            a.leituras[i].status != b.leituras[i].status ||
            teste::bits(a.leituras[i].cota) != teste::bits(b.leituras[i].cota))
            return false;
    for (size_t i = 0; i < a.medias.size(); ++i)
        if (a.medias[i].dia != b.medias[i].dia || a.medias[i].status != b.medias[i].status ||
            teste::bits(a.medias[i].cota) != teste::bits(b.medias[i].cota))
            return false;
    return true;
}

// A Cotas CSV with the network's header and the given data lines.
QByteArray csvCotas(const QList<QByteArray>& linhas) {
    QByteArray c =
        "Sistema de Informa\xe7\xf5"
        "es Hidrol\xf3gicas\r\n\r\nEstacaoCodigo;"
        "NivelConsistencia;Data;Hora;MediaDiaria;TipoMedicaoCotas;Maxima;Minima;Media";
    // rightJustified pads the day to two digits, so day 3 gives the column Cota03 named in one of
    // the errors below.
    for (int d = 1; d <= 31; ++d)
        c += ";Cota" + QByteArray::number(d).rightJustified(2, '0');
    // The 31 status columns come after all 31 stage columns, in the same day order.
    for (int d = 1; d <= 31; ++d)
        c += ";Cota" + QByteArray::number(d).rightJustified(2, '0') + "Status";
    c += "\r\n";
    for (const QByteArray& l : linhas)
        c += l + "\r\n";
    return c;
}

// A data line: the days given as {day, "stage", "status"}.
QByteArray linhaCotas(const QByteArray& inicio, const QList<std::array<QByteArray, 3>>& dias) {
    // Every day starts as an empty field, so days not listed have no stage and no status.
    QList<QByteArray> cotas(31), status(31);
    for (const auto& d : dias) {
        // Days are 1-based, so day 31 goes to index 30; callers must pass days from 1 to 31.
        cotas[d[0].toInt() - 1] = d[1];
        status[d[0].toInt() - 1] = d[2];
    }
    // inicio supplies EstacaoCodigo, NivelConsistencia, Data, Hora and MediaDiaria, and ";1;;;;"
    // sets TipoMedicaoCotas to 1 with Maxima, Minima and Media empty; for example
    // "1;2;01/04/2001;;1" is station 1, level 2, April 2001, no hour, MediaDiaria 1. The line ends
    // with a separator after the last status.
    return inicio + ";1;;;;" + cotas.join(';') + ';' + status.join(';') + ';';
}

// A reader that hands out tables made here, as the Access file would.
class LeitorFalso : public LeitorMdb {
public:
    // The tables are taken by value and kept for every later read.
    explicit LeitorFalso(std::vector<TabelaMdb> t) : tabelas_(std::move(t)) {}
    QString arquivo() const override { return QStringLiteral("falso.mdb"); }
    // Returns one table per request, in request order, with exactly the requested columns; rows
    // come from every given table of that name, a requested column the given table lacks stays a
    // null QVariant, given columns not requested are dropped, and a table not given comes back
    // with no rows.
    std::vector<TabelaMdb> lerTabelas(const std::vector<PedidoTabela>& pedidos) override {
        std::vector<TabelaMdb> r;
        for (const PedidoTabela& p : pedidos) {
            TabelaMdb t;
            t.nome = p.tabela;
            for (const ColunaMdb& c : p.colunas)
                t.colunas << c.nome;
            for (const TabelaMdb& dada : tabelas_)
                if (dada.nome == p.tabela)
                    for (const auto& linha : dada.linhas) {
                        // Default-constructed QVariants are null, which is what an absent column
                        // yields.
                        QVector<QVariant> l(t.colunas.size());
                        for (int i = 0; i < t.colunas.size(); ++i)
                            if (const int k = dada.indice(t.colunas[i]); k >= 0)
                                l[i] = linha[k];
                        t.linhas.push_back(l);
                    }
            r.push_back(std::move(t));
        }
        return r;
    }

private:
    std::vector<TabelaMdb> tabelas_;
};

// Dates are passed as UTC QDateTime values inside a QVariant; the time defaults to midnight.
QVariant utc(QDate d, QTime h = QTime(0, 0)) {
    return QDateTime(d, h, QTimeZone::utc());
}

}  // namespace

class TesteCotasHidro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The CSV download and the Access file give the same stages, to the bit, with the
    // counts the fixture lists.
    void csvEAccessIguais() {
        EXIGIR_FIXTURE();
        LeitorMdbProcesso leitor(mdbSeries);
        const CotasHidro access = CotasHidro::doAccess(leitor);
        // Each station is read from its own zip and checked against the same station in the Access
        // result.
        for (const int codigo : {58110002, 58096000}) {
            const CotasHidro csv = CotasHidro::doHidroWeb(
                zip(codigo == 58110002 ? "cotas_C_58110002.zip" : "cotas_C_58096000.zip"));
            // Each zip holds exactly one station.
            QCOMPARE(csv.estacoes().size(), size_t(1));
            const EstacaoCotasHidro* a = estacao(access, codigo);
            const EstacaoCotasHidro* c = estacao(csv, codigo);
            QVERIFY(a && c);
            // Both sources give two levels, compared index by index below.
            QCOMPARE(a->niveis.size(), size_t(2));
            QCOMPARE(c->niveis.size(), size_t(2));
            for (size_t n = 0; n < 2; ++n)
                QVERIFY2(mesmasCotas(a->niveis[n], c->niveis[n]), qPrintable(QString::number(n)));
        }
        const EstacaoCotasHidro* j = estacao(access, 58110002);
        QCOMPARE(j->estacao.nome, QString::fromUtf8("JACAREÍ"));
        QCOMPARE(j->estacao.nomeRio, QString::fromUtf8("RIO PARAÍBA DO SUL"));
        const CotasNivel& bruto = j->niveis[0];
        // Level 1 has 14475 readings and 7396 stored means, while dias() reports 7401, five more
        // than the means.
        QCOMPARE(bruto.leituras.size(), size_t(14475));
        QCOMPARE(bruto.medias.size(), size_t(7396));
        QCOMPARE(bruto.dias(), 7401);
        QCOMPARE(bruto.inicio(), QDate(2000, 1, 1));
        QCOMPARE(bruto.fim(), QDate(2023, 2, 28));
        QCOMPARE(j->niveis[1].dias(), 5479);
        // Level 2 has no individual readings, only means, so its 5479 days come from the means
        // alone.
        QVERIFY(j->niveis[1].leituras.empty());
        QCOMPARE(estacao(access, 58096000)->niveis[1].dias(), 5349);
        // 17/03/2013, read at 07:00 and 17:00.
        const qint32 d = qint32(QDate(2013, 3, 17).toJulianDay());
        // Finds the first reading of that day; the checks after it rely on the next reading being
        // the same day's 17:00 one.
        const auto it = std::find_if(bruto.leituras.begin(), bruto.leituras.end(),
                                     [&](const LeituraCota& l) { return l.dia == d; });
        // segundo counts seconds since midnight, so 07:00 is 25200.
        QCOMPARE(it->segundo, 7 * 3600);
        QCOMPARE(it->cota, 219.0);
        QCOMPARE((it + 1)->segundo, 17 * 3600);
        QCOMPARE((it + 1)->cota, 200.0);
    }

    // Rows the network deleted or repeated are not taken; damaged rows refuse the file,
    // naming the row.
    void linhasRecusadas() {
        TabelaMdb cotas;
        cotas.nome = QStringLiteral("Cotas");
        // Cota02 is listed but every row leaves it null, so each row carries only the day-1 stage
        // and its status.
        cotas.colunas = QStringList{"RegistroID",    "Removido",          "ImportadoRepetido",
                                    "EstacaoCodigo", "NivelConsistencia", "Data",
                                    "Hora",          "MediaDiaria",       "Cota01",
                                    "Cota02",        "Cota01Status"};
        // Every row is station 1234, level 1, day 2001-02-01 with Cota01Status 1; hora carries
        // only the time, on a 1900-01-01 date, and media chooses a mean row (1) or a reading row
        // (0).
        auto linha = [](double registro, int removido, int repetido, QVariant hora, int media,
                        double cota01) {
            return QVector<QVariant>{registro,     qint64(removido), qint64(repetido),
                                     qint64(1234), qint64(1),        utc(QDate(2001, 2, 1)),
                                     hora,         qint64(media),    cota01,
                                     QVariant(),   qint64(1)};
        };
        // Row 10 is a plain reading, row 11 is flagged Removido, row 12 ImportadoRepetido, and row
        // 13 is a mean row without an hour.
        cotas.linhas = {linha(10, 0, 0, utc(QDate(1900, 1, 1), QTime(7, 0)), 0, 50),
                        linha(11, 1, 0, utc(QDate(1900, 1, 1), QTime(7, 0)), 0, 60),
                        linha(12, 0, 1, utc(QDate(1900, 1, 1), QTime(7, 0)), 0, 70),
                        linha(13, 0, 0, QVariant(), 1, 55)};
        LeitorFalso leitor({cotas});
        const CotasHidro f = CotasHidro::doAccess(leitor);
        QCOMPARE(f.estacoes().size(), size_t(1));
        // Only row 10 survives as a reading, so rows 11 and 12 are dropped before any other check,
        // even though they share row 10's moment.
        QCOMPARE(f.estacoes()[0].niveis[0].leituras.size(), size_t(1));
        QCOMPARE(f.estacoes()[0].niveis[0].leituras[0].cota, 50.0);
        // The mean comes from row 13, which needs no hour because MediaDiaria is 1.
        QCOMPARE(f.estacoes()[0].niveis[0].medias[0].cota, 55.0);

        // A reading row with no hour refuses the file, and the message names the row by its
        // RegistroID.
        cotas.linhas.push_back(linha(14, 0, 0, QVariant(), 0, 50));
        LeitorFalso semHora({cotas});
        QVERIFY(erroDe([&] {
                    CotasHidro::doAccess(semHora);
                }).contains("(RegistroID 14): falta a hora das leituras"));
        // Row 15 repeats row 10's station, level, day and 07:00 with another stage, so the
        // duplicate check refuses the file.
        cotas.linhas.back() = linha(15, 0, 0, utc(QDate(1900, 1, 1), QTime(7, 0)), 0, 51);
        LeitorFalso repetida({cotas});
        QVERIFY(erroDe([&] { CotasHidro::doAccess(repetida); })
                    .contains("a leitura das 07:00 do dia 01/02/2001 (estação 1234, nível 1) já "
                              "veio em outra linha"));

        const QString csv = QStringLiteral("c.csv");
        auto erroCsv = [&](const QByteArray& l) {
            return erroDe([&] { CotasHidro::doCsv(csvCotas({l}), csv); });
        };
        QVERIFY(erroCsv(linhaCotas("1;2;01/04/2001;;1", {{"31", "10", "1"}}))
                    .contains("linha 4: há cota no dia 31 de 04/2001, que não existe."));
        // Status 7 is outside the statuses the reader accepts.
        QVERIFY(erroCsv(linhaCotas("1;2;01/04/2001;;1", {{"3", "10", "7"}}))
                    .contains("linha 4: o status 7 do dia 3 não é um dos da rede"));
        // MediaDiaria 2 is refused; the rows above use only 0 and 1.
        QVERIFY(erroCsv(linhaCotas("1;2;01/04/2001;;2", {{"3", "10", "1"}}))
                    .contains("MediaDiaria vale 2"));
        // A stage that is not a number is refused, with the column named.
        QVERIFY(erroCsv(linhaCotas("1;2;01/04/2001;;1", {{"3", "dez", "1"}}))
                    .contains("\"dez\" em Cota03 não é um número"));
        QVERIFY(erroDe([&] {
                    CotasHidro::doCsv(
                        csvCotas({linhaCotas("1;2;01/04/2001;;1", {{"3", "1", "1"}}),
                                  linhaCotas("1;2;01/04/2001;;1", {{"3", "1", "1"}})}),
                        csv);
                }).contains("linha 5: a média diária do dia"));
        // Text whose header lacks the Cotas columns, with no title lines, is refused as a whole.
        QVERIFY(erroDe([&] {
                    CotasHidro::doCsv("EstacaoCodigo;Data\r\n1;01/01/2001\r\n", csv);
                }).contains("não é um arquivo CSV de cotas"));
    }
};

class TesteCurvasHidro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One rating per level and period, its segments with the network's numbers to the bit,
    // the same from the CSV and from the Access file.
    void curvasOficiais() {
        EXIGIR_FIXTURE();
        LeitorMdbProcesso leitor(mdbSeries);
        const CurvasHidro access = CurvasHidro::doAccess(leitor);
        const CurvasHidro csv = CurvasHidro::doHidroWeb(zip("curvadescarga_C_58110002.zip"));
        const EstacaoCurvasHidro* a = estacao(access, 58110002);
        const EstacaoCurvasHidro* c = estacao(csv, 58110002);
        QVERIFY(a && c);
        // Both sources give 17 ratings for this station.
        QCOMPARE(a->ajustes.size(), size_t(17));
        QCOMPARE(c->ajustes.size(), size_t(17));
        // niveis() lists the levels present in ascending order.
        QCOMPARE(a->niveis(), std::vector<int>({1, 2}));
        // Indexed by level, leaving index 0 unused; two slots are enough because the levels are
        // only 1 and 2.
        int segmentos[3] = {0, 0, 0};
        // Ratings are paired by index, so both readers must give them in the same order.
        for (size_t i = 0; i < a->ajustes.size(); ++i) {
            const AjusteSalvo& x = a->ajustes[i];
            const AjusteSalvo& y = c->ajustes[i];
            QCOMPARE(x.nome, y.nome);
            QCOMPARE(x.validoDe, y.validoDe);
            QCOMPARE(x.validoAte, y.validoAte);
            QCOMPARE(x.nivel, y.nivel);
            QVERIFY(x.oficial && y.oficial);
            QVERIFY2(mesmoConteudo(x, y), qPrintable(x.nome));
            segmentos[x.nivel] += int(x.curvas.size());
        }
        // Across its ratings, level 1 has 9 segments in all and level 2 has 19.
        QCOMPARE(segmentos[1], 9);
        QCOMPARE(segmentos[2], 19);

        // 2000-01-01 to 2002-02-08, level 2: 01/02 over 10–89 cm, 02/02 over 89–150 cm.
        const AjusteSalvo& primeiro = a->ajustes[5];
        QCOMPARE(primeiro.nome, QStringLiteral("Oficial NC2 2000-2002"));
        QCOMPARE(primeiro.validoDe, QDate(2000, 1, 1));
        QCOMPARE(primeiro.validoAte, QDate(2002, 2, 8));
        QCOMPARE(primeiro.curvas.size(), size_t(2));
        // The first segment is a power law given by K, H0 and M, valid from stage 10 to 89.
        const CurvaTrecho& s1 = primeiro.curvas[0].curva;
        QCOMPARE(s1.Algoritmo, AlgoritmoCurva::Potencial);
        QCOMPARE(teste::bits(s1.K), teste::bits(12.046));
        QCOMPARE(teste::bits(s1.H0), teste::bits(-1.53));
        QCOMPARE(teste::bits(s1.M), teste::bits(2.476));
        QCOMPARE(s1.CotaMin, 10.0);
        QCOMPARE(s1.CotaMax, 89.0);
        // The second segment starts at the stage where the first ends.
        QCOMPARE(primeiro.curvas[1].curva.CotaMin, 89.0);
        QCOMPARE(teste::bits(primeiro.curvas[1].curva.K), teste::bits(29.4528));
        QVERIFY(primeiro.curvas[0].validade.first().startsWith("curva oficial 01/02"));
        QCOMPARE(a->ajustes[0].nome, QStringLiteral("Oficial NC1 2013-2015"));
        QCOMPARE(a->ajustes[4].nome, QStringLiteral("Oficial NC1 2019-2023"));
        // Small coefficients such as 0.0003 must come through with the exact same bits.
        QCOMPARE(teste::bits(a->ajustes[0].curvas[1].curva.K), teste::bits(0.0003));
        QCOMPARE(teste::bits(a->ajustes[0].curvas[1].curva.M), teste::bits(6.575));
    }

    // Table curves: the Access file's points by stage, the CSV's discharges placed at the
    // table's steps by rank — the same points either way.
    void curvasEmTabela() {
        EXIGIR_FIXTURE();
        LeitorMdbProcesso leitor(mdbSeries);
        const CurvasHidro access = CurvasHidro::doAccess(leitor);
        const CurvasHidro csv = CurvasHidro::doHidroWeb(zip("curvadescarga_C_58096000.zip"));
        const EstacaoCurvasHidro* a = estacao(access, 58096000);
        const EstacaoCurvasHidro* c = estacao(csv, 58096000);
        QVERIFY(a && c);
        // Both sources give two ratings for this station, compared by content.
        QCOMPARE(a->ajustes.size(), size_t(2));
        for (size_t i = 0; i < 2; ++i)
            QVERIFY(mesmoConteudo(a->ajustes[i], c->ajustes[i]));
        const CurvaTrecho& t = a->ajustes[0].curvas[0].curva;
        QCOMPARE(a->ajustes[0].nome, QStringLiteral("Oficial NC2 1984-2005"));
        QCOMPARE(t.Algoritmo, AlgoritmoCurva::Tabela);
        QCOMPARE(t.PontosTabela.size(), size_t(30));
        // The points are 10 apart, so point 16 is at 57570 + 16 × 10 = 57730.
        QCOMPARE(t.PontosTabela.front().cota, 57570.0);
        QCOMPARE(t.PontosTabela.front().vazao, 36.5);
        QCOMPARE(t.PontosTabela[16].cota, 57730.0);
        QCOMPARE(t.PontosTabela[16].vazao, 154.425);
        // 57735 lies halfway between the steps 57730 and 57740, so linear interpolation gives the
        // mean of their discharges; a tolerance is used because that arithmetic may round.
        QVERIFY(std::fabs(VazaoCurva(t, 57735) - (154.425 + 162.663) / 2) < 1e-12);
    }

    // A damaged segment refuses the whole file, naming its line.
    void segmentosRecusados() {
        // The CSV text starts with one line before this header, as the erro lambda adds.
        const QByteArray cabecalho =
            "EstacaoCodigo;NivelConsistencia;PeriodoValidadeInicio;PeriodoValidadeFim;CotaMaxima;"
            "CotaMinima;TipoCurva;NumeroCurva;TipoEquacao;CoefA;CoefH0;CoefN;CoefA0;CoefA1;"
            "CoefA2;CoefA3;TabelaPassoCota\r\n";
        auto erro = [&](const QByteArray& linha) {
            return erroDe(
                [&] { CurvasHidro::doCsv("x\r\n" + cabecalho + linha + "\r\n", "c.csv"); });
        };
        // Fields in order: station 1, level 2, validity from 36526 to 37295, maximum 89, minimum
        // 10, TipoCurva 1, NumeroCurva "01/", TipoEquacao, CoefA, CoefH0, CoefN, CoefA0 to CoefA3
        // and TabelaPassoCota; TipoEquacao 5 is refused.
        QVERIFY(erro("1;2;36526;37295;89;10;1;01/;5;1;0;2;;;;;1;").contains("TipoEquacao 5"));
        // A minimum of 10 above a maximum of 9 is refused.
        QVERIFY(erro("1;2;36526;37295;9;10;1;01/;1;1;0;2;;;;;1;")
                    .contains("a cota mínima (10) é "
                              "maior que a máxima (9)"));
        // A power-law segment with CoefA empty is refused.
        QVERIFY(erro("1;2;36526;37295;89;10;1;01/;1;;0;2;;;;;1;").contains("falta CoefA."));
        // TipoCurva 2 is a table with TabelaPassoCota 10 and its discharges after it; these values
        // fail the growth check.
        QVERIFY(erro("1;2;36526;37295;30;10;2;01/;;;;;;;;;10;5;;6;;").contains("não cresce"));
        // Stages 10 to 40 every 10 give (40 − 10) / 10 + 1 = 4 steps, so a table with fewer
        // discharges is refused.
        QVERIFY(erro("1;2;36526;37295;40;10;2;01/;;;;;;;;;10;5;;5;;6;;")
                    .contains("a tabela da curva tem 2 vazões, mas as cotas de 10 a 40 a cada 10 "
                              "cm pedem 4"));
        // A cubic in metres, read to the bit.
        const CurvasHidro f = CurvasHidro::doCsv(
            "x\r\n" + cabecalho + "7;1;36526;;300;0;1;01/;4;;;;0,5;1,25;-0,1;0,003;;", "c.csv");
        const CurvaTrecho& cubica = f.estacoes()[0].ajustes[0].curvas[0].curva;
        QCOMPARE(cubica.Algoritmo, AlgoritmoCurva::PolinomialMetros);
        QCOMPARE(cubica.Grau, 3);
        QCOMPARE(teste::bits(cubica.Coeficientes[3]), teste::bits(0.003));
        // An empty end date leaves validoAte invalid, and the name ends with the start year and a
        // dash.
        QVERIFY(!f.estacoes()[0].ajustes[0].validoAte.isValid());
        QCOMPARE(f.estacoes()[0].ajustes[0].nome, QStringLiteral("Oficial NC1 2000-"));
        // Stage 200 becomes h = 2 in the polynomial: 0.5 + 2.5 − 0.4 + 0.024 = 2.624.
        QCOMPARE(VazaoCurva(cubica, 200), 0.5 + 1.25 * 2 - 0.1 * 4 + 0.003 * 8);
        // Validity dates are Excel serial days: 36526 is 2000-01-01, and 37295 is 769 days later,
        // 2002-02-08, the end of the rating checked in curvasOficiais.
        QCOMPARE(dataExcel(36526), QDate(2000, 1, 1));
    }
};

class TesteLeitorCotasTexto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The forms loggers write: a header, ";" or tabs, a decimal comma, the date and time in
    // one field, ISO dates, 24:00, lines out of order, a gap, a repeated moment.
    void formas() {
        // Lines: a byte-order mark and a header, 00:15 with a decimal comma, 00:00 out of order,
        // an empty line, 00:30 with no stage, 24:00, and 00:15:00 repeating 00:15.
        const ArquivoCotasTexto a = LeitorCotasTexto::lerTexto(
            "\xEF\xBB\xBF"
            "Data;Hora;Cota (cm)\r\n"
            "01/02/2020;00:15;120,5\r\n"
            "01/02/2020;00:00;120\r\n"
            "\r\n"
            "01/02/2020;00:30;\r\n"
            "01/02/2020;24:00;99.25\r\n"
            "01/02/2020;00:15:00;130\r\n",
            "l.txt");
        QVERIFY(a.cabecalho);
        // Three readings remain, sorted by time: 00:00, then 00:15 with the first stage given,
        // 120.5, then 24:00.
        QCOMPARE(a.leituras.size(), size_t(3));
        QCOMPARE(a.leituras[0].segundo, 0);
        QCOMPARE(a.leituras[1].segundo, 15 * 60);
        QCOMPARE(a.leituras[1].cota, 120.5);
        // 24:00 becomes second 0 of the next day, 2020-02-02.
        QCOMPARE(a.leituras[2].dia, qint32(QDate(2020, 2, 2).toJulianDay()));
        QCOMPARE(a.leituras[2].cota, 99.25);
        // The 00:30 line counts as without stage, the repeated 00:15 as repeated, and the empty
        // line as neither.
        QCOMPARE(a.semCota, 1);
        QCOMPARE(a.repetidas, 1);
        QVERIFY(a.aviso().contains("1 linha sem cota"));

        // No header, tab separators, date and time in one ISO field, optional seconds, and a third
        // field that is ignored.
        const ArquivoCotasTexto b = LeitorCotasTexto::lerTexto(
            "2020-02-01 06:00:00\t101.5\textra\n2020-02-01 06:15\t102\n", "l.txt");
        QVERIFY(!b.cabecalho);
        QCOMPARE(b.leituras.size(), size_t(2));
        QCOMPARE(b.leituras[0].segundo, 6 * 3600);
        // A reading whose text gives no status gets StatusCota::Vazio.
        QCOMPARE(b.leituras[0].status, qint8(StatusCota::Vazio));
        // The warning is empty when no line was dropped.
        QVERIFY(b.aviso().isEmpty());
    }

    void linhasRecusadas() {
        auto erro = [](const QByteArray& texto) {
            return erroDe([&] { LeitorCotasTexto::lerTexto(texto, "l.txt"); });
        };
        // Line numbers count from 1; 31 February is not a date.
        QVERIFY(erro("01/02/2020;00:00;1\n31/02/2020;00:15;2\n")
                    .contains("linha 2: \"31/02/2020\" não é uma data"));
        // 25:00 is refused, while 24:00 is taken as the next midnight in formas.
        QVERIFY(erro("01/02/2020;00:00;1\n01/02/2020;25:00;2\n")
                    .contains("linha 2: \"25:00\" não é uma hora"));
        QVERIFY(erro("01/02/2020;00:00;1\n01/02/2020;00:15;1.2.3\n")
                    .contains("linha 2: \"1.2.3\" não é uma cota"));
        // Fields split only by spaces are refused.
        QVERIFY(erro("01/02/2020 00:00 1\n").contains("linha 1: os campos devem ser separados"));
        // A header with no reading after it is refused.
        QVERIFY(erro("Data;Hora;Cota\n").contains("não tem nenhuma leitura"));
    }
};

class TesteImportacaoCotas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The stages replace the station's of the same levels after the question; "Não"
    // keeps them; the levels chosen are the ones stored.
    void substituiComPergunta() {
        EXIGIR_FIXTURE();
        // BancoTeste gives each test its own database; b.estacao returns the id the import results
        // are compared with.
        BancoTeste b;
        const int id = b.estacao(58110002);
        const CotasHidro fonte = CotasHidro::doHidroWeb(zip("cotas_C_58110002.zip"));
        QStringList perguntas;
        DecisoesImportacao d;
        // Records each question and answers "no".
        d.confirmarSubstituicao = [&](const QString& p) {
            perguntas << p;
            return false;
        };
        // Keeps only level 2 when the file shows this station with level 1 first at 7401 days, as
        // read in csvEAccessIguais.
        d.escolherNiveis = [](const EstacaoHidro& e, const std::vector<NivelArquivo>& n) {
            return e.codigo == 58110002 && n.size() == 2 && n[0].quantidade == 7401
                       ? std::vector<int>{2}
                       : std::vector<int>{};
        };
        ResultadoImportacao r = importarCotasHidro(b.dm().conexao(), fonte, d);
        // The station has no stages yet, so nothing is asked before storing.
        QVERIFY(perguntas.isEmpty());
        QCOMPARE(r.estacoes.size(), size_t(1));
        // 5479 is level 2's day count, and level 2 has no readings, hence 0 leituras in the
        // summary.
        QCOMPARE(r.estacoes[0].quantidade, 5479);
        QCOMPARE(r.estacoes[0].idEstacao, id);
        QCOMPARE(RegistroCotas(b.dm().conexao()).contarDias(id), 5479);
        QCOMPARE(r.resumo(false),
                 QStringLiteral("Estação 58110002: 5479 dias de cotas gravados, 0 leituras "
                                "(nível 2)."));

        // With no level choice every level is stored: 7401 + 5479 = 12880 days, the number in the
        // question.
        d.escolherNiveis = nullptr;
        r = importarCotasHidro(b.dm().conexao(), fonte, d);
        QCOMPARE(perguntas, QStringList{"A estação 58110002 já tem 5479 dias de cotas, que serão "
                                        "substituídos pelos 12880 do arquivo. Continuar?"});
        // Answering "no" keeps the stored 5479 days and marks the station Mantida.
        QCOMPARE(r.estacoes[0].situacao, ImportacaoEstacao::Situacao::Mantida);
        QCOMPARE(RegistroCotas(b.dm().conexao()).contarDias(id), 5479);

        // With no confirmation callback the replacement goes ahead without a question.
        d.confirmarSubstituicao = nullptr;
        r = importarCotasHidro(b.dm().conexao(), fonte, d);
        QCOMPARE(r.estacoes[0].quantidade, 12880);
        // The 14475 readings are level 1's.
        QCOMPARE(r.estacoes[0].leituras, 14475);
    }

    // A file that does not read changes nothing; a station not created ends the import.
    void arquivoDanificadoNadaMuda() {
        BancoTeste b;
        const int id = b.estacao(1);
        CotasNivel c;
        c.nivel = 1;
        // One stored mean gives the station one day before the failed reads.
        c.medias = {{qint32(QDate(2000, 1, 1).toJulianDay()), 5, StatusCota::Real}};
        RegistroCotas(b.dm().conexao()).substituir(id, {c});
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("cotas_C_1.zip");
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        // The file begins like a zip but has nothing readable after that.
        f.write("PK\x03\x04 danificado");
        f.close();
        QVERIFY(erroDe([&] {
                    lerCotasHidro(arquivo, LeitorMdbProcesso::executavelPadrao());
                }).contains("não é um arquivo zip legível"));
        // The failed read leaves the stored day in place.
        QCOMPARE(RegistroCotas(b.dm().conexao()).contarDias(id), 1);
        if (QFile::exists(mdbSeries)) {
            // An Access file cut short: the reader process refuses it.
            QFile inteiro(mdbSeries);
            QVERIFY(inteiro.open(QIODevice::ReadOnly));
            const QString cortado = dir.filePath("cortado.mdb");
            QFile saida(cortado);
            QVERIFY(saida.open(QIODevice::WriteOnly));
            // A copy of the first 1000001 bytes of the fixture; both the stage reader and the
            // curve reader must refuse it.
            saida.write(inteiro.read(1000001));
            saida.close();
            for (const QString& erro :
                 {erroDe([&] { lerCotasHidro(cortado, LeitorMdbProcesso::executavelPadrao()); }),
                  erroDe([&] { lerCurvasHidro(cortado, LeitorMdbProcesso::executavelPadrao()); })})
                QVERIFY2(erro.contains("está truncado ou danificado"), qPrintable(erro));
        }

        // Two stations, codes 2 and 1, each with one stage.
        const CotasHidro fonte =
            CotasHidro::doCsv(csvCotas({linhaCotas("2;1;01/04/2001;;1", {{"3", "10", "1"}}),
                                        linhaCotas("1;1;01/04/2001;;1", {{"3", "10", "1"}})}),
                              "c.csv");
        DecisoesImportacao d;
        // Only code 1 maps to a local station; std::nullopt means the other is not created, which
        // interrupts the import.
        d.estacaoLocal = [&](const EstacaoHidro& e) -> std::optional<int> {
            return e.codigo == 1 ? std::optional<int>(id) : std::nullopt;
        };
        const ResultadoImportacao r = importarCotasHidro(b.dm().conexao(), fonte, d);
        // The result lists one station and the summary says the import was interrupted.
        QVERIFY(r.interrompida);
        QCOMPARE(r.estacoes.size(), size_t(1));
        QVERIFY(r.resumo(false).contains("interrompida"));
    }

    // The official ratings of the levels brought replace the station's official ones of
    // those levels; its own ratings stay, a name they hold is not taken over.
    void curvasSubstituemSoAsOficiais() {
        EXIGIR_FIXTURE();
        BancoTeste b;
        const int id = b.estacao(58110002);
        AjustesSalvos salvos(b.dm().conexao());
        AjusteSalvo proprio;
        proprio.estacao = id;
        // A rating of the station's own with a name the official import also uses.
        proprio.nome = QStringLiteral("Oficial NC2 2000-2002");
        CurvaSalva c;
        c.numero = 1;
        c.curva.Algoritmo = AlgoritmoCurva::Potencial;
        c.curva.K = 1;
        proprio.curvas = {c};
        salvos.salvar(proprio, false);

        const CurvasHidro fonte = CurvasHidro::doHidroWeb(zip("curvadescarga_C_58110002.zip"));
        QStringList perguntas;
        DecisoesImportacao d;
        d.confirmarSubstituicao = [&](const QString& p) {
            perguntas << p;
            return true;
        };
        // With no official ratings stored, nothing is asked and all 17 are stored.
        ResultadoImportacao r = importarCurvasHidro(b.dm().conexao(), fonte, d);
        QCOMPARE(r.estacoes[0].quantidade, 17);
        QVERIFY(perguntas.isEmpty());
        // The clashing official rating is stored under the name with " (2)", and the station's own
        // one keeps its name.
        QVERIFY(salvos.procurar(id, "Oficial NC2 2000-2002 (2)").has_value());
        // 17 official ratings plus the station's own make 18.
        QCOMPARE(salvos.listar(id).size(), size_t(18));
        QCOMPARE(salvos.contarOficiais(id, {1}), 5);

        // Only level 1 is brought again, so the question counts the 5 stored and 5 new official
        // ratings, and the total stays 18.
        d.escolherNiveis = [](const EstacaoHidro&, const std::vector<NivelArquivo>&) {
            return std::vector<int>{1};
        };
        r = importarCurvasHidro(b.dm().conexao(), fonte, d);
        QCOMPARE(perguntas, QStringList{"A estação 58110002 já tem 5 ajustes oficiais, que serão "
                                        "substituídos pelos 5 do arquivo. Continuar?"});
        QCOMPARE(salvos.listar(id).size(), size_t(18));
        // An official rating is not overwritten by one fitted here.
        AjusteSalvo outro = proprio;
        outro.nome = QStringLiteral("Oficial NC1 2013-2015");
        // Saving one of the station's own ratings under an official rating's name is refused.
        QVERIFY(erroDe([&] { salvos.salvar(outro, true); }).contains("é uma curva oficial"));
        const AjusteSalvo lido = salvos.ler(*salvos.procurar(id, "Oficial NC1 2013-2015"));
        QVERIFY(lido.oficial);
        QCOMPARE(lido.nivel, 1);
        // The station's own rating keeps its non-official flag after both imports.
        QVERIFY(!salvos.ler(*salvos.procurar(id, "Oficial NC2 2000-2002")).oficial);
    }
};

LUMENO_TESTE(TesteCotasHidro)
LUMENO_TESTE(TesteCurvasHidro)
LUMENO_TESTE(TesteLeitorCotasTexto)
LUMENO_TESTE(TesteImportacaoCotas)
#include "tst_CotasCurvasHidro.moc"
