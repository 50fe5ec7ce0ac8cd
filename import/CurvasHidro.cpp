/*
 * Reads the network's official discharge ratings (table CurvaDescarga) from an Access file or a
 * HidroWeb CSV, and turns them into saved ratings for each station. Both sources fill a row of
 * QVariants in Coluna order. Leitura::segmento checks that row and turns it into a Segmento. For
 * table curves, the points are added afterwards: in Access from CurvaDescargaTabelaVazao by
 * RegistroID, in the CSV from the pairs after TabelaPassoCota. estacoesDe then groups the segments
 * by station, and ajustesDe makes one AjusteSalvo for each level and validity period, with its
 * curves ordered by stage.
 */
#include "import/CurvasHidro.h"

#include "app/Formato.h"
#include "curves/AjusteCurva.h"
#include "curves/CriteriosAjuste.h"
#include "import/CsvHidroWeb.h"
#include "import/EstacoesHidro.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace lumeno {

namespace {

// Short names for the column types, used in tipos and in the Access request.
constexpr auto I = TipoColuna::Inteiro;
constexpr auto R = TipoColuna::Real;
constexpr auto T = TipoColuna::Texto;
constexpr auto D = TipoColuna::Data;

// Positions of the segment's columns, as every source gives them.
enum Coluna {
    // Indexes nomes, tipos and each row. The Access request asks for the columns in this order,
    // and doCsv fills its row in the same order. Only Access has the first three columns; doCsv
    // sets them itself.
    Registro,
    Removido,
    Repetido,
    Estacao,
    Nivel,
    Inicio,
    Fim,
    CotaMaxima,
    CotaMinima,
    TipoCurva,
    NumeroCurva,
    TipoEquacao,
    CoefA,
    CoefH0,
    CoefN,
    CoefA0,
    CoefA1,
    CoefA2,
    CoefA3,
    Passo,
    totalColunas
};

// Column names in Coluna order. They are used to ask Access for the columns, to find the CSV's
// columns and to name a missing value in messages.
const char* const nomes[] = {"RegistroID",
                             "Removido",
                             "ImportadoRepetido",
                             "EstacaoCodigo",
                             "NivelConsistencia",
                             "PeriodoValidadeInicio",
                             "PeriodoValidadeFim",
                             "CotaMaxima",
                             "CotaMinima",
                             "TipoCurva",
                             "NumeroCurva",
                             "TipoEquacao",
                             "CoefA",
                             "CoefH0",
                             "CoefN",
                             "CoefA0",
                             "CoefA1",
                             "CoefA2",
                             "CoefA3",
                             "TabelaPassoCota"};
static_assert(std::size(nomes) == totalColunas);

constexpr TipoColuna tipos[] = {R, I, I, I, I, D, D, R, R, I, T, I, R, R, R, R, R, R, R, R};
static_assert(std::size(tipos) == totalColunas);

// Colours of the segments, from the lowest up (0x00BBGGRR).
constexpr std::uint32_t cores[] = {0x00800000, 0x00008000, 0x00000080, 0x00808000,
                                   0x00800080, 0x00008080, 0x00404040};

// A segment as read, before it joins its rating.
struct Segmento {
    // The RegistroID (Access) or the line number (CSV), used only to name the row in messages.
    qint64 origem = 0;
    int estacao = 0;
    int nivel = 0;
    // An invalid date is an open end of the validity period.
    QDate de, ate;
    // Trimmed, and possibly empty; ajustesDe shows an empty one as "?".
    QString numeroCurva;
    CurvaTrecho curva;
};

// Turns rows into segments and words their errors for the source. arquivo_ is a reference, so a
// Leitura must not outlive the name it was given.
class Leitura {
public:
    Leitura(const QString& arquivo, bool access) : arquivo_(arquivo), access_(access) {}

    [[noreturn]] void falhar(qint64 origem, const QString& problema) const {
        throw ErroImportacao(mensagemArquivo(
            arquivo_,
            (access_ ? QStringLiteral("tem um erro na tabela CurvaDescarga (RegistroID %1): %2")
                     : QStringLiteral("tem um erro na linha %1: %2"))
                .arg(origem)
                .arg(problema)));
    }

    // Whole-number columns also come back as doubles here, and the caller casts them.
    double exigido(const QVector<QVariant>& l, Coluna c, qint64 origem) const {
        if (l[c].isNull())
            falhar(origem, QStringLiteral("falta %1.").arg(QLatin1String(nomes[c])));
        return l[c].toDouble();
    }

    // The segment of a row; the table's points are added by the caller.
    Segmento segmento(const QVector<QVariant>& l, qint64 origem) const {
        Segmento s;
        s.origem = origem;
        // Station and level are required; the validity dates are not.
        s.estacao = static_cast<int>(exigido(l, Estacao, origem));
        s.nivel = static_cast<int>(exigido(l, Nivel, origem));
        s.de = l[Inicio].toDate();
        s.ate = l[Fim].toDate();
        // The order of the dates is checked only when both ends are present.
        if (s.de.isValid() && s.ate.isValid() && s.ate < s.de)
            falhar(origem, QStringLiteral("o fim da validade vem antes do início."));
        s.numeroCurva = l[NumeroCurva].toString().trimmed();
        CurvaTrecho& c = s.curva;
        c.CotaMin = exigido(l, CotaMinima, origem);
        c.CotaMax = exigido(l, CotaMaxima, origem);
        // Written as a negation so that a NaN bound is refused as well.
        if (!(c.CotaMin <= c.CotaMax))
            falhar(origem, QStringLiteral("a cota mínima (%1) é maior que a máxima (%2).")
                               .arg(numeroTexto(c.CotaMin), numeroTexto(c.CotaMax)));
        c.R = std::numeric_limits<double>::quiet_NaN();
        const int tipo = static_cast<int>(exigido(l, TipoCurva, origem));
        // A table curve takes no equation columns. Its points are added by the caller and then
        // checked by conferirTabela.
        if (tipo == 2) {
            c.Algoritmo = AlgoritmoCurva::Tabela;
            return s;
        }
        if (tipo != 1)
            falhar(origem, QStringLiteral("TipoCurva %1 não é uma das da rede (1 equação, 2 "
                                          "tabela).")
                               .arg(tipo));
        const int equacao = static_cast<int>(exigido(l, TipoEquacao, origem));
        if (equacao == 1) {
            c.Algoritmo = AlgoritmoCurva::Potencial;
            c.K = exigido(l, CoefA, origem);
            c.H0 = exigido(l, CoefH0, origem);
            c.M = exigido(l, CoefN, origem);
        } else if (equacao >= 2 && equacao <= 4) {
            c.Algoritmo = AlgoritmoCurva::PolinomialMetros;
            c.Grau = equacao - 1;
            for (int i = 0; i <= c.Grau; ++i)
                c.Coeficientes[size_t(i)] = exigido(l, Coluna(CoefA0 + i), origem);
        } else {
            falhar(origem, QStringLiteral("TipoEquacao %1 não é uma das da rede (1 potência, 2 "
                                          "linear, 3 parabólica, 4 cúbica).")
                               .arg(equacao));
        }
        return s;
    }

    // Expects the points already sorted by stage, as both callers sort them. Equal stages are then
    // next to each other, so comparing each point with the one before it finds every duplicate.
    void conferirTabela(const Segmento& s) const {
        const auto& p = s.curva.PontosTabela;
        if (p.size() < 2)
            falhar(s.origem, QStringLiteral("a curva em tabela tem %1 ponto(s); são necessários "
                                            "ao menos 2.")
                                 .arg(p.size()));
        for (size_t i = 1; i < p.size(); ++i)
            if (p[i].cota == p[i - 1].cota)
                falhar(s.origem, QStringLiteral("a curva em tabela tem dois pontos na cota %1.")
                                     .arg(numeroTexto(p[i].cota)));
    }

private:
    const QString& arquivo_;
    bool access_;
};

// An open end gives an empty year.
QString ano(const QDate& d) {
    return d.isValid() ? QString::number(d.year()) : QString();
}

// The ratings of one station from its segments.
std::vector<AjusteSalvo> ajustesDe(std::vector<Segmento> segmentos, const QString& arquivo) {
    // The key is (level, first day, last day). An open start takes INT64_MIN and an open end
    // INT64_MAX, so the map orders ratings by level, then open starts first, then open ends last.
    // Each segment is moved into its group.
    std::map<std::tuple<int, qint64, qint64>, std::vector<Segmento>> grupos;
    for (Segmento& s : segmentos)
        grupos[{s.nivel, s.de.isValid() ? s.de.toJulianDay() : INT64_MIN,
                s.ate.isValid() ? s.ate.toJulianDay() : INT64_MAX}]
            .push_back(std::move(s));
    // Names by years; periods of one level that share them are named by their dates.
    std::map<std::pair<int, QString>, int> anos;
    // For level 2 from 1990-03-01 to 1995-12-31 the name is "Oficial NC2 1990-1995"; with an open
    // end it is "Oficial NC2 1990-".
    auto nomeAnos = [](int nivel, const QDate& de, const QDate& ate) {
        return QStringLiteral("Oficial NC%1 %2-%3").arg(nivel).arg(ano(de), ano(ate));
    };
    // Counts how many groups of a level would get the same name from years alone.
    for (const auto& [chave, grupo] : grupos)
        ++anos[{grupo.front().nivel,
                nomeAnos(grupo.front().nivel, grupo.front().de, grupo.front().ate)}];
    std::vector<AjusteSalvo> ajustes;
    for (auto& [chave, grupo] : grupos) {
        // Ties keep the order in which the segments were read, because the sort is stable.
        std::stable_sort(grupo.begin(), grupo.end(), [](const Segmento& a, const Segmento& b) {
            return std::tie(a.curva.CotaMin, a.curva.CotaMax, a.numeroCurva) <
                   std::tie(b.curva.CotaMin, b.curva.CotaMax, b.numeroCurva);
        });
        // Every segment of a group shares its level and dates, which are the key, so the first
        // segment stands for all of them.
        const Segmento& primeiro = grupo.front();
        AjusteSalvo a;
        a.oficial = true;
        a.nivel = primeiro.nivel;
        a.validoDe = primeiro.de;
        a.validoAte = primeiro.ate;
        a.nome = nomeAnos(a.nivel, a.validoDe, a.validoAte);
        // Two periods of one level within the same years, such as 1990-01-01 to 1995-06-30 and
        // 1990-07-01 to 1995-12-31, would both be "1990-1995", so both are named by their full
        // dates instead.
        if (anos[{a.nivel, a.nome}] > 1)
            a.nome = QStringLiteral("Oficial NC%1 %2-%3")
                         .arg(a.nivel)
                         .arg(a.validoDe.isValid() ? dataTexto(a.validoDe) : QString(),
                              a.validoAte.isValid() ? dataTexto(a.validoAte) : QString());
        QStringList numeros;
        for (const Segmento& s : grupo)
            numeros << (s.numeroCurva.isEmpty() ? QStringLiteral("?") : s.numeroCurva);
        a.observacao =
            QStringLiteral(
                "Curva de descarga oficial da rede, nível de consistência %1, "
                "importada de %2 (segmentos %3).")
                .arg(a.nivel)
                .arg(QDir::toNativeSeparators(arquivo), numeros.join(QStringLiteral(", ")));
        // Curves are numbered from 1 in stage order. The colours repeat every seven curves, so the
        // eighth curve takes the first colour again.
        for (size_t i = 0; i < grupo.size(); ++i) {
            const Segmento& s = grupo[i];
            CurvaSalva c;
            c.numero = static_cast<int>(i) + 1;
            c.curva = s.curva;
            c.curva.Cor = cores[i % std::size(cores)];
            // The discharge limits are computed from the curve itself at its two stage ends.
            c.curva.VazaoMin = VazaoCurva(c.curva, c.curva.CotaMin);
            c.curva.VazaoMax = VazaoCurva(c.curva, c.curva.CotaMax);
            // The measurements it is checked against when the rating is opened: those of its
            // stage range and period.
            std::vector<Criterio> criterios = {criterioCota(true, s.curva.CotaMin),
                                               criterioCota(false, s.curva.CotaMax)};
            if (s.de.isValid())
                criterios.push_back(criterioPeriodo(true, s.de));
            if (s.ate.isValid())
                criterios.push_back(criterioPeriodo(false, s.ate));
            c.validade << QStringLiteral("curva oficial %1 (%2)")
                              .arg(s.numeroCurva, descricaoAlgoritmo(s.curva).toLower());
            // The conditions are joined with " and ". validade lists the curve's label, then one
            // description for each condition.
            for (size_t k = 0; k < criterios.size(); ++k) {
                if (k > 0)
                    c.condicao << QStringLiteral(" and ");
                c.condicao << criterios[k].condicao;
                c.validade << criterios[k].descricao;
            }
            a.curvas.push_back(std::move(c));
        }
        ajustes.push_back(std::move(a));
    }
    return ajustes;
}

// The stations of the file with their ratings.
std::vector<EstacaoCurvasHidro> estacoesDe(std::vector<Segmento> segmentos,
                                           const QHash<qint64, EstacaoHidro>& estacoes,
                                           const QString& arquivo) {
    // A std::map, so stations come out in ascending order of code.
    std::map<int, std::vector<Segmento>> porEstacao;
    for (Segmento& s : segmentos)
        porEstacao[s.estacao].push_back(std::move(s));
    std::vector<EstacaoCurvasHidro> r;
    for (auto& [codigo, lista] : porEstacao)
        r.push_back({estacaoHidro(estacoes, codigo), ajustesDe(std::move(lista), arquivo)});
    return r;
}

}  // namespace

// The distinct levels of the station's ratings, ascending; a rating with several curves counts
// once.
std::vector<int> EstacaoCurvasHidro::niveis() const {
    std::vector<int> n;
    for (const AjusteSalvo& a : ajustes)
        if (std::find(n.begin(), n.end(), a.nivel) == n.end())
            n.push_back(a.nivel);
    std::sort(n.begin(), n.end());
    return n;
}

QDate dataExcel(double dias) {
    // Only whole day counts from 1 to 2958465 are accepted; anything else gives an invalid date.
    if (!std::isfinite(dias) || dias != std::trunc(dias) || dias < 1 || dias > 2958465)
        return QDate();
    // Counted from 1899-12-30: 1 gives 1899-12-31 and 36526 gives 2000-01-01.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(dias));
}

// doAccess reads the results by position: t[0] and t[1] go to estacoesHidro, t[2] is CurvaDescarga
// and t[3] holds the table points. The station tables must therefore come first, as requested
// here.
std::vector<PedidoTabela> CurvasHidro::pedidos() {
    PedidoTabela curvas{QStringLiteral("CurvaDescarga"), {}};
    for (int c = 0; c < totalColunas; ++c)
        curvas.colunas << ColunaMdb{QLatin1String(nomes[c]), tipos[c]};
    std::vector<PedidoTabela> p = pedidosEstacoesHidro();
    p.push_back(curvas);
    p.push_back({QStringLiteral("CurvaDescargaTabelaVazao"),
                 {{QStringLiteral("RegistroID"), R},
                  {QStringLiteral("Removido"), I},
                  {QStringLiteral("Vazao"), R},
                  {QStringLiteral("Cota"), R}}});
    return p;
}

CurvasHidro CurvasHidro::doAccess(LeitorMdb& leitor) {
    const std::vector<TabelaMdb> t = leitor.lerTabelas(pedidos());
    const Leitura leitura(leitor.arquivo(), true);
    // The points of each table curve, by its RegistroID.
    QHash<double, std::vector<PontoTabela>> pontos;
    for (const auto& l : t[3].linhas) {
        // Points without a RegistroID, and points marked removed, are not taken.
        if (l[0].isNull() || l[1].toLongLong() == 1)
            continue;
        if (l[2].isNull() || l[3].isNull())
            throw ErroImportacao(mensagemArquivo(
                leitor.arquivo(),
                QStringLiteral("tem um erro na tabela CurvaDescargaTabelaVazao (RegistroID %1): "
                               "um ponto sem cota ou sem vazão.")
                    .arg(l[0].toDouble())));
        // Column 3 is Cota and column 2 is Vazao, so each point is stored as (stage, discharge).
        pontos[l[0].toDouble()].push_back({l[3].toDouble(), l[2].toDouble()});
    }
    std::vector<Segmento> segmentos;
    for (const auto& l : t[2].linhas) {
        // Rows marked removed or repeated are dropped before any check, so their damage never
        // refuses the file.
        if (l[Removido].toLongLong() == 1 || l[Repetido].toLongLong() == 1)
            continue;
        const qint64 origem = static_cast<qint64>(l[Registro].toDouble());
        Segmento s = leitura.segmento(l, origem);
        if (s.curva.Algoritmo == AlgoritmoCurva::Tabela) {
            // A table segment with no points gets an empty list, which conferirTabela refuses.
            s.curva.PontosTabela = pontos.value(l[Registro].toDouble());
            // The sort is stable, so points with an equal stage stay in the order read until
            // conferirTabela refuses them.
            std::stable_sort(
                s.curva.PontosTabela.begin(), s.curva.PontosTabela.end(),
                [](const PontoTabela& a, const PontoTabela& b) { return a.cota < b.cota; });
            leitura.conferirTabela(s);
        }
        segmentos.push_back(std::move(s));
    }
    CurvasHidro fonte;
    fonte.arquivo_ = leitor.arquivo();
    // Only this path sets access_; the CSV path leaves it false.
    fonte.access_ = true;
    fonte.estacoes_ = estacoesDe(std::move(segmentos), estacoesHidro(t[0], t[1]), leitor.arquivo());
    return fonte;
}

CurvasHidro CurvasHidro::doHidroWeb(const QString& caminho) {
    QStringList exigidas;
    // The first three columns are left out because the CSV has none of them. The same list guides
    // ler's choice among the entries of a zip.
    for (int c = Estacao; c < totalColunas; ++c)
        exigidas << QLatin1String(nomes[c]);
    return doCsv(
        csvhidroweb::ler(caminho, exigidas, QStringLiteral("curvas de descarga (CurvaDescarga)")),
        caminho);
}

CurvasHidro CurvasHidro::doCsv(const QByteArray& csv, const QString& arquivo) {
    QStringList exigidas;
    // doCsv can be given bytes directly, without going through ler, so the header is checked again
    // here.
    for (int c = Estacao; c < totalColunas; ++c)
        exigidas << QLatin1String(nomes[c]);
    const QStringList linhas = csvhidroweb::linhas(csv);
    const int inicio = csvhidroweb::linhaCabecalho(linhas);
    // temColunas looks only in the first 64 KiB, so a header found later in a large file is still
    // refused.
    if (inicio < 0 || !csvhidroweb::temColunas(csv, exigidas))
        throw ErroImportacao(mensagemArquivo(
            arquivo, QStringLiteral("não é um arquivo CSV de curvas de descarga (CurvaDescarga) "
                                    "do HidroWeb (falta a linha de cabeçalho com as colunas %1); "
                                    "nada foi importado.")
                         .arg(exigidas.join(QStringLiteral(", ")))));
    QStringList cabecalho;
    for (const QString& c : linhas[inicio].split(QLatin1Char(';')))
        cabecalho << c.trimmed();
    // Header names are rewritten in the expected case, so that Linha's case-sensitive lookups find
    // them.
    for (QString& c : cabecalho)
        for (const QString& e : exigidas)
            if (c.compare(e, Qt::CaseInsensitive) == 0)
                c = e;
    // The column is among the required ones, so after the check above its index is never −1.
    const qsizetype colunaPasso = cabecalho.indexOf(QStringLiteral("TabelaPassoCota"));
    const Leitura leitura(arquivo, false);

    std::vector<Segmento> segmentos;
    for (int i = inicio + 1; i < linhas.size(); ++i) {
        if (linhas[i].trimmed().isEmpty())
            continue;
        const QStringList campos = linhas[i].split(QLatin1Char(';'));
        // Line numbers start at 1, so the message points to the line as a text editor counts it.
        const csvhidroweb::Linha linha(arquivo, i + 1, campos, cabecalho);
        // A line must reach TabelaPassoCota's field. A shorter one would read its last columns as
        // empty.
        if (campos.size() <= colunaPasso)
            linha.falhar(QStringLiteral("a linha tem só %1 campos.").arg(campos.size()));
        // Accepts a dd/mm/yyyy date or a day count read as by dataExcel: "36526" gives 2000-01-01,
        // and "0" or "12,5" is refused.
        auto periodo = [&](Coluna c) -> QVariant {
            const QString t = linha.texto(QLatin1String(nomes[c]));
            if (t.isEmpty())
                return QVariant();
            if (t.contains(QLatin1Char('/')))
                return linha.data(QLatin1String(nomes[c])).toDate();
            const QDate d = dataExcel(linha.duplo(QLatin1String(nomes[c])).toDouble());
            if (!d.isValid())
                linha.falhar(QStringLiteral("\"%1\" em %2 não é um dia.").arg(t, nomes[c]));
            return d;
        };
        QVector<QVariant> l(totalColunas);
        // The line number stands in the RegistroID slot, and the removal flags are zero because
        // the CSV has no such columns.
        l[Registro] = qint64(i + 1);
        l[Removido] = l[Repetido] = qint64(0);
        for (int c = Estacao; c < totalColunas; ++c) {
            const QString nome = QLatin1String(nomes[c]);
            if (c == Inicio || c == Fim)
                l[c] = periodo(Coluna(c));
            else if (tipos[c] == T)
                l[c] = linha.texto(nome);
            else if (tipos[c] == I)
                l[c] = linha.inteiro(nome);
            else if (c == CotaMinima || c == CotaMaxima || c == Passo)
                l[c] = linha.simples(nome);
            else
                l[c] = linha.duplo(nome);
        }
        Segmento s = leitura.segmento(l, i + 1);
        // "Vazao;Cota;" pairs after TabelaPassoCota, written cumulatively.
        std::vector<std::pair<QVariant, QVariant>> pares;
        // The fields after TabelaPassoCota are read in pairs (discharge, stage). With an odd
        // count, the last discharge gets a null stage.
        for (qsizetype k = colunaPasso + 1; k < campos.size(); k += 2) {
            const QVariant vazao = linha.simples(k);
            const QVariant cota = k + 1 < campos.size() ? linha.simples(k + 1) : QVariant();
            pares.emplace_back(vazao, cota);
        }
        // Trailing empty pairs, left by fields that end the line empty, are dropped before the
        // pairs are counted.
        while (!pares.empty() && pares.back().first.isNull() && pares.back().second.isNull())
            pares.pop_back();
        // An equation segment takes no points, whatever pairs its line has.
        if (s.curva.Algoritmo != AlgoritmoCurva::Tabela) {
            segmentos.push_back(std::move(s));
            continue;
        }
        const auto total = static_cast<qint64>(pares.size());
        // Step p adds one pair to the table, so n steps write n(n+1)/2 pairs. With 6 pairs,
        // sqrt(49) = 7 gives n = 3 and 3·4/2 = 6, which passes. With 5 pairs, n rounds to 3 and 6
        // ≠ 5, so the line is refused.
        const auto n =
            static_cast<qint64>(std::llround((std::sqrt(8.0 * double(total) + 1) - 1) / 2));
        if (n * (n + 1) / 2 != total)
            linha.falhar(QStringLiteral("a tabela da curva (%1 pares vazão;cota) não cresce um par "
                                        "a cada passo.")
                             .arg(total));
        // The last step is the complete table, made of the final n pairs.
        const qint64 inicioUltimo = total - n;
        // Step p starts at p(p−1)/2 and must equal the first p pairs of the complete table. For n
        // = 3, pair 0 matches pair 3, and pairs 1 and 2 match pairs 3 and 4.
        for (qint64 passo = 1; passo < n; ++passo)
            for (qint64 j = 0; j < passo; ++j)
                if (pares[size_t(passo * (passo - 1) / 2 + j)] != pares[size_t(inicioUltimo + j)])
                    linha.falhar(QStringLiteral("o passo %1 da tabela da curva não repete o início "
                                                "da tabela completa (par %2).")
                                     .arg(passo)
                                     .arg(j + 1));
        std::vector<std::pair<QVariant, QVariant>> tabela(pares.begin() + inicioUltimo,
                                                          pares.end());
        // With no pairs this is also true, and the count check below then refuses the line,
        // because it always expects at least one discharge.
        const bool semCotas = std::all_of(tabela.begin(), tabela.end(),
                                          [](const auto& p) { return p.second.isNull(); });
        // Every pair needs a discharge. A stage may be missing only when every stage is missing.
        for (const auto& [vazao, cota] : tabela)
            if (vazao.isNull() || (!semCotas && cota.isNull()))
                linha.falhar(
                    QStringLiteral("a tabela da curva tem um ponto sem vazão ou sem "
                                   "cota."));
        std::vector<PontoTabela>& pontos = s.curva.PontosTabela;
        if (semCotas) {
            // The stages are the table's steps, the i-th smallest discharge at the i-th.
            if (l[Passo].isNull() || !(l[Passo].toDouble() > 0))
                linha.falhar(
                    QStringLiteral("a tabela da curva não traz cotas nem o passo de "
                                   "cota (TabelaPassoCota)."));
            const double passo = l[Passo].toDouble();
            // From 100 to 150 cm every 10 cm, 6 discharges are expected, and the count must match
            // to within 1e-9.
            const double esperados = (s.curva.CotaMax - s.curva.CotaMin) / passo + 1;
            if (std::fabs(esperados - double(tabela.size())) > 1e-9)
                linha.falhar(QStringLiteral("a tabela da curva tem %1 vazões, mas as cotas de %2 a "
                                            "%3 a cada %4 cm pedem %5.")
                                 .arg(tabela.size())
                                 .arg(numeroTexto(s.curva.CotaMin), numeroTexto(s.curva.CotaMax),
                                      numeroTexto(passo), numeroTexto(esperados)));
            std::vector<double> vazoes;
            for (const auto& p : tabela)
                vazoes.push_back(p.first.toDouble());
            // The discharges are sorted and laid on ascending stages, so the smallest one goes at
            // CotaMin.
            std::sort(vazoes.begin(), vazoes.end());
            for (size_t k = 0; k < vazoes.size(); ++k)
                pontos.push_back({s.curva.CotaMin + passo * double(k), vazoes[k]});
        } else {
            for (const auto& [vazao, cota] : tabela)
                pontos.push_back({cota.toDouble(), vazao.toDouble()});
            // Stable, so a repeated stage keeps its place until conferirTabela refuses it.
            std::stable_sort(
                pontos.begin(), pontos.end(),
                [](const PontoTabela& a, const PontoTabela& b) { return a.cota < b.cota; });
        }
        leitura.conferirTabela(s);
        segmentos.push_back(std::move(s));
    }
    // The CSV names no station: codes only.
    CurvasHidro fonte;
    fonte.arquivo_ = arquivo;
    // The CSV gives no station records, so an empty set of stations is passed.
    fonte.estacoes_ = estacoesDe(std::move(segmentos), {}, arquivo);
    return fonte;
}

}  // namespace lumeno
