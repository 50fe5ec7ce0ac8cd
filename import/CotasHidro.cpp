/*
 * Imports river stage records (Cotas) from an Access database or a HidroWeb CSV. Both sources are
 * brought to one row layout, a row origin followed by colunasCotas, indexed by the Coluna enum;
 * deTabelas then validates each row, spreads its 31 daily stages over Julian days, and groups them
 * by station code and consistency level. Within each group, readings are sorted by moment and
 * daily means by day, a repeated moment or day is refused, and empty levels and stations are
 * dropped. Any error throws ErroImportacao naming the RegistroID (Access) or the file line (CSV).
 */
#include "import/CotasHidro.h"

#include "import/CsvHidroWeb.h"
#include "import/EstacoesHidro.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace lumeno {

namespace {

constexpr auto I = TipoColuna::Inteiro;
constexpr auto R = TipoColuna::Real;
constexpr auto D = TipoColuna::Data;

// Zero-padded to two digits: day 3 gives "Cota03".
QString nomeCota(int dia) {
    return QStringLiteral("Cota%1").arg(dia, 2, 10, QLatin1Char('0'));
}

QString nomeStatus(int dia) {
    return nomeCota(dia) + QStringLiteral("Status");
}

// The columns every source gives, in this order, after the one that names the row.
QStringList colunasCotas() {
    // This order must match the Coluna enum shifted by one, since position 0 holds the row's
    // origin.
    QStringList c = {QStringLiteral("Removido"),      QStringLiteral("ImportadoRepetido"),
                     QStringLiteral("EstacaoCodigo"), QStringLiteral("NivelConsistencia"),
                     QStringLiteral("Data"),          QStringLiteral("Hora"),
                     QStringLiteral("MediaDiaria")};
    for (int d = 1; d <= 31; ++d)
        c << nomeCota(d);
    for (int d = 1; d <= 31; ++d)
        c << nomeStatus(d);
    return c;
}

// Positions in a row: the row's name, then colunasCotas().
enum Coluna { Origem, Removido, Repetido, Estacao, Nivel, Data, Hora, Media, Cota01 };
// With Cota01 at 8, the stages fill positions 8–38 and the statuses 39–69.
constexpr int Status01 = Cota01 + 31;

struct Acumulado {
    // The origin is kept so that a duplicate found after sorting can still name its row.
    std::vector<std::pair<LeituraCota, qint64>> leituras;  // with the row that gave it
    std::vector<std::pair<MediaDiariaCota, qint64>> medias;
};

const QString nomeConteudo = QStringLiteral("cotas (Cotas)");

}  // namespace

std::vector<PedidoTabela> CotasHidro::pedidos() {
    PedidoTabela cotas{QStringLiteral("Cotas"), {{QStringLiteral("RegistroID"), R}}};
    const QStringList nomes = colunasCotas();
    for (int i = 0; i < nomes.size(); ++i) {
        // Offset by one for RegistroID, which takes position 0, so these indices match the Coluna
        // enum.
        const int coluna = i + 1;
        const TipoColuna tipo = coluna == Data || coluna == Hora        ? D
                                : coluna >= Cota01 && coluna < Status01 ? R
                                                                        : I;
        cotas.colunas << ColunaMdb{nomes[i], tipo};
    }
    std::vector<PedidoTabela> p = pedidosEstacoesHidro();
    p.push_back(cotas);
    return p;
}

CotasHidro CotasHidro::doAccess(LeitorMdb& leitor) {
    const std::vector<TabelaMdb> t = leitor.lerTabelas(pedidos());
    // The station requests come first, so the code passes the first two tables to estacoesHidro
    // and takes the third as Cotas.
    return deTabelas(leitor.arquivo(), true, t[2], estacoesHidro(t[0], t[1]));
}

CotasHidro CotasHidro::doHidroWeb(const QString& caminho) {
    // The first two columns, Removido and ImportadoRepetido, are dropped because a CSV does not
    // carry them.
    return doCsv(csvhidroweb::ler(caminho, colunasCotas().mid(2), nomeConteudo), caminho);
}

CotasHidro CotasHidro::doCsv(const QByteArray& csv, const QString& arquivo) {
    const QStringList exigidas = colunasCotas().mid(2);
    const QStringList linhas = csvhidroweb::linhas(csv);
    const int inicio = csvhidroweb::linhaCabecalho(linhas);
    // Refused before any row is read, so a wrong file imports nothing.
    if (inicio < 0 || !csvhidroweb::temColunas(csv, exigidas))
        throw ErroImportacao(mensagemArquivo(
            arquivo, QStringLiteral("não é um arquivo CSV de cotas (Cotas) do HidroWeb (falta a "
                                    "linha de cabeçalho com as colunas EstacaoCodigo, "
                                    "NivelConsistencia, Data, Hora, MediaDiaria, Cota01 … "
                                    "Cota31 e Cota01Status … Cota31Status); nada foi "
                                    "importado.")));
    QStringList cabecalho;
    for (const QString& c : linhas[inicio].split(QLatin1Char(';')))
        cabecalho << c.trimmed();
    // Each column by its position in the header (names compared without regard to case;
    // the first of a repeated name).
    std::vector<qsizetype> posicao;
    for (const QString& nome : exigidas) {
        qsizetype p = -1;
        // A column that is not found stays at -1.
        for (qsizetype i = 0; i < cabecalho.size() && p < 0; ++i)
            if (cabecalho[i].compare(nome, Qt::CaseInsensitive) == 0)
                p = i;
        posicao.push_back(p);
    }

    TabelaMdb cotas;
    cotas.nome = QStringLiteral("Cotas");
    // "Linha" at position 0 makes these rows share the Access layout.
    cotas.colunas = QStringList{QStringLiteral("Linha")} + colunasCotas();
    // Removal flags are zero, so no CSV row is skipped as removed or repeated.
    const QVariant zero = qint64(0);
    for (int i = inicio + 1; i < linhas.size(); ++i) {
        if (linhas[i].trimmed().isEmpty())
            continue;
        const QStringList campos = linhas[i].split(QLatin1Char(';'));
        const csvhidroweb::Linha linha(arquivo, i + 1, campos, cabecalho);
        QVector<QVariant> l(cotas.colunas.size());
        // The file line, counted from 1, serves as the origin in error messages.
        l[Origem] = qint64(i + 1);
        l[Removido] = zero;
        l[Repetido] = zero;
        // Required columns start at EstacaoCodigo, so posicao is indexed from Estacao.
        for (int c = Estacao; c < cotas.colunas.size(); ++c) {
            const qsizetype p = posicao[size_t(c - Estacao)];
            if (c == Data)
                l[c] = linha.data(cabecalho[p]);
            else if (c == Hora)
                l[c] = linha.hora(cabecalho[p]);
            else if (c >= Cota01 && c < Status01)
                l[c] = linha.simples(p);
            else
                l[c] = linha.inteiro(p);
        }
        cotas.linhas.push_back(std::move(l));
    }
    // No station table: every station is looked up in an empty hash.
    return deTabelas(arquivo, false, cotas, {});
}

CotasHidro CotasHidro::deTabelas(const QString& arquivo, bool access, const TabelaMdb& cotas,
                                 const QHash<qint64, EstacaoHidro>& estacoes) {
    auto falhar = [&](qint64 origem, const QString& problema) {
        throw ErroImportacao(mensagemArquivo(
            arquivo, (access ? QStringLiteral("tem um erro na tabela Cotas (RegistroID %1): %2")
                             : QStringLiteral("tem um erro na linha %1: %2"))
                         .arg(origem)
                         .arg(problema)));
    };
    auto vazio = [&](qint64 origem, const char* coluna) {
        falhar(origem, QStringLiteral("falta %1.").arg(QLatin1String(coluna)));
    };

    std::map<qint64, std::map<int, Acumulado>> porEstacao;
    for (const QVector<QVariant>& l : cotas.linhas) {
        // A row without an origin is reported as 0.
        const qint64 origem = l[Origem].isNull() ? 0 : static_cast<qint64>(l[Origem].toDouble());
        // Rows flagged as removed or repeated are skipped before any check.
        if (l[Removido].toLongLong() == 1 || l[Repetido].toLongLong() == 1)
            continue;
        if (l[Estacao].isNull())
            vazio(origem, "o código da estação (EstacaoCodigo)");
        if (l[Nivel].isNull())
            vazio(origem, "o nível de consistência (NivelConsistencia)");
        if (l[Data].isNull())
            vazio(origem, "o mês (Data)");
        if (l[Media].isNull())
            vazio(origem, "o tipo da linha (MediaDiaria)");
        // 0 marks timed readings, 1 daily means.
        const qint64 tipo = l[Media].toLongLong();
        if (tipo != 0 && tipo != 1)
            falhar(origem, QStringLiteral("MediaDiaria vale %1; deve ser 0 (leituras) ou 1 (médias "
                                          "diárias).")
                               .arg(tipo));
        if (tipo == 0 && l[Hora].isNull())
            vazio(origem, "a hora das leituras (Hora)");
        const QDate data = l[Data].toDateTime().date();
        // Only the month of Data counts; a null Data yields an invalid date here, reported as a
        // missing month.
        const QDate mes(data.year(), data.month(), 1);
        if (!mes.isValid())
            vazio(origem, "o mês (Data)");
        const int segundo =
            tipo == 0 ? l[Hora].toDateTime().time().msecsSinceStartOfDay() / 1000 : 0;
        // std::map keeps station codes and levels in ascending order, which is the order of the
        // result.
        Acumulado& a = porEstacao[l[Estacao].toLongLong()][int(l[Nivel].toLongLong())];
        // The Julian number of the day before the first of the month, so diaZero + dia is the day
        // itself.
        const qint32 diaZero = qint32(mes.toJulianDay()) - 1;
        for (int dia = 1; dia <= 31; ++dia) {
            const QVariant& cota = l[Cota01 + dia - 1];
            const QVariant& status = l[Status01 + dia - 1];
            if (cota.isNull())
                continue;
            // Checked after the null test: an empty day 31 in a 30-day month passes, a filled one
            // fails.
            if (dia > mes.daysInMonth())
                falhar(origem, QStringLiteral("há cota no dia %1 de %2, que não existe.")
                                   .arg(dia)
                                   .arg(mes.toString(QStringLiteral("MM/yyyy"))));
            // A missing status reads as Vazio.
            qint8 s = StatusCota::Vazio;
            if (!status.isNull()) {
                const qint64 v = status.toLongLong();
                if (v < StatusCota::Branco || v > StatusCota::ReguaSeca)
                    falhar(origem, QStringLiteral("o status %1 do dia %2 não é um dos da rede (0 a "
                                                  "4).")
                                       .arg(v)
                                       .arg(dia));
                s = static_cast<qint8>(v);
            }
            if (tipo == 0)
                a.leituras.push_back({{diaZero + dia, segundo, cota.toDouble(), s}, origem});
            else
                a.medias.push_back({{diaZero + dia, cota.toDouble(), s}, origem});
        }
    }

    CotasHidro fonte;
    fonte.arquivo_ = arquivo;
    fonte.access_ = access;
    for (auto& [codigo, niveis] : porEstacao) {
        EstacaoCotasHidro e;
        e.estacao = estacaoHidro(estacoes, codigo);
        for (auto& [nivel, a] : niveis) {
            // Day and second folded into one number: two readings share a moment only when both
            // match.
            auto momento = [](const LeituraCota& x) { return qint64(x.dia) * 86400 + x.segundo; };
            // stable_sort keeps the input order among equal moments, so duplicates end up adjacent
            // and the error names the later row.
            std::stable_sort(
                a.leituras.begin(), a.leituras.end(),
                [&](const auto& x, const auto& y) { return momento(x.first) < momento(y.first); });
            std::stable_sort(a.medias.begin(), a.medias.end(), [](const auto& x, const auto& y) {
                return x.first.dia < y.first.dia;
            });
            CotasNivel c;
            c.nivel = nivel;
            c.leituras.reserve(a.leituras.size());
            c.medias.reserve(a.medias.size());
            for (size_t i = 0; i < a.leituras.size(); ++i) {
                if (i > 0 && momento(a.leituras[i].first) == momento(a.leituras[i - 1].first)) {
                    const LeituraCota& x = a.leituras[i].first;
                    falhar(
                        a.leituras[i].second,
                        QStringLiteral("a leitura das %1 do dia %2 (estação %3, nível %4) já "
                                       "veio em outra linha.")
                            .arg(QTime::fromMSecsSinceStartOfDay(x.segundo * 1000)
                                     .toString(QStringLiteral("HH:mm")),
                                 QDate::fromJulianDay(x.dia).toString(QStringLiteral("dd/MM/yyyy")))
                            .arg(codigo)
                            .arg(nivel));
                }
                c.leituras.push_back(a.leituras[i].first);
            }
            for (size_t i = 0; i < a.medias.size(); ++i) {
                if (i > 0 && a.medias[i].first.dia == a.medias[i - 1].first.dia)
                    falhar(a.medias[i].second,
                           QStringLiteral("a média diária do dia %1 (estação %2, nível %3) já veio "
                                          "em outra linha.")
                               .arg(QDate::fromJulianDay(a.medias[i].first.dia)
                                        .toString(QStringLiteral("dd/MM/yyyy")))
                               .arg(codigo)
                               .arg(nivel));
                c.medias.push_back(a.medias[i].first);
            }
            // Levels with neither readings nor means are dropped, and then stations without
            // levels.
            if (!c.vazio())
                e.niveis.push_back(std::move(c));
        }
        if (!e.niveis.empty())
            fonte.estacoes_.push_back(std::move(e));
    }
    return fonte;
}

}  // namespace lumeno
