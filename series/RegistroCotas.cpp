/*
 * Stores a station's stage records in table CotaMes, one row per station, level and month. Each
 * row packs the month's readings and daily means into binary blobs. A reading takes 14 bytes: day
 * of month, second of day as a little-endian 32-bit value, a status byte and the stage as a
 * little-endian double. A mean takes 10 bytes: day, status and stage. substituir validates every
 * level before touching the database, then deletes and rewrites each level inside one transaction.
 * ler unpacks the rows into a CotasNivel, rejecting any malformed or out-of-order record. resumo
 * aggregates per level in SQL.
 */
#include "series/RegistroCotas.h"

#include "data/Conexao.h"
#include "data/Dialeto.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <optional>

namespace lumeno {

namespace {

// 1 + 4 + 1 + 8 bytes.
constexpr int bytesLeitura = 14;
// 1 + 1 + 8 bytes.
constexpr int bytesMedia = 10;
// The status byte stored for a negative status, and read back as StatusCota::Vazio.
constexpr quint8 statusVazio = 255;

// Any day of a month maps to its first day as yyyy-MM-dd. Text order then equals month order,
// which the Mes >= / <= filters rely on.
QString mesIso(const QDate& d) {
    return QDate(d.year(), d.month(), 1).toString(Qt::ISODate);
}

quint8 statusGravado(qint8 status) {
    return status < 0 ? statusVazio : static_cast<quint8>(status);
}

qint8 statusLido(quint8 byte) {
    return byte == statusVazio ? qint8(StatusCota::Vazio) : static_cast<qint8>(byte);
}

// Copies the double's bits and writes them little-endian, so the blob layout does not depend on
// the host's byte order.
void gravarReal(char* destino, double v) {
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    qToLittleEndian(bits, destino);
}

double lerReal(const char* origem) {
    const quint64 bits = qFromLittleEndian<quint64>(origem);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A failed prepare or exec throws ErroBanco with the dialect's text of the last error.
void verificar(QSqlQuery& q, bool ok) {
    if (!ok)
        throw ErroBanco(dialeto::textoErro(q.lastError()));
}

// "(day, second)" of a reading, to check the order.
qint64 momento(const LeituraCota& l) {
    // Orders by day, then by second, since a second is below 86400.
    return qint64(l.dia) * 86400 + l.segundo;
}

}  // namespace

QString textoStatusCota(int status) {
    switch (status) {
        case StatusCota::Vazio:
            return QString();
        case StatusCota::Branco:
            return QStringLiteral("Branco");
        case StatusCota::Real:
            return QStringLiteral("Real");
        case StatusCota::Estimado:
            return QStringLiteral("Estimado");
        case StatusCota::Duvidoso:
            return QStringLiteral("Duvidoso");
        case StatusCota::ReguaSeca:
            return QStringLiteral("Régua seca");
        default:
            // Unknown codes are shown as their number.
            return QString::number(status);
    }
}

QString nomeNivel(int nivel) {
    switch (nivel) {
        case 1:
            return QStringLiteral("Dado bruto (nível 1)");
        case 2:
            return QStringLiteral("Dado consistido (nível 2)");
        default:
            return QStringLiteral("Nível %1").arg(nivel);
    }
}

// A rank of how telling a status is, used to pick a month's status. Vazio and unknown codes rank
// 0.
int pesoStatusCota(int status) {
    switch (status) {
        case StatusCota::Duvidoso:
            return 5;
        case StatusCota::Estimado:
            return 4;
        case StatusCota::ReguaSeca:
            return 3;
        case StatusCota::Real:
            return 2;
        case StatusCota::Branco:
            return 1;
        default:
            return 0;
    }
}

// Merges the two day-ordered lists and counts each distinct day once. Example: readings on days 5,
// 5 and 6 with means on 4 and 6 give 4, 5, 6: three days.
int CotasNivel::dias() const {
    int n = 0;
    size_t m = 0;
    qint32 ultimo = 0;
    bool algum = false;
    auto contar = [&](qint32 dia) {
        if (!algum || dia != ultimo)
            ++n;
        ultimo = dia;
        algum = true;
    };
    // Both lists are in day order: merged, each day counted once.
    for (const LeituraCota& l : leituras) {
        while (m < medias.size() && medias[m].dia < l.dia)
            contar(medias[m++].dia);
        contar(l.dia);
    }
    while (m < medias.size())
        contar(medias[m++].dia);
    return n;
}

// Relies on both lists being in day order: the start is the earlier of the two first days.
QDate CotasNivel::inicio() const {
    if (vazio())
        return QDate();
    qint32 d = leituras.empty() ? medias.front().dia : leituras.front().dia;
    if (!medias.empty())
        d = std::min(d, medias.front().dia);
    return QDate::fromJulianDay(d);
}

QDate CotasNivel::fim() const {
    if (vazio())
        return QDate();
    qint32 d = leituras.empty() ? medias.back().dia : leituras.back().dia;
    if (!medias.empty())
        d = std::max(d, medias.back().dia);
    return QDate::fromJulianDay(d);
}

// The byte total divided by 14 gives the number of readings. The end is the last day of the latest
// stored month, or an invalid date when that month text does not parse.
std::vector<ResumoCotasNivel> RegistroCotas::resumo(int estacao) {
    conexao_.garantirConexao();
    QSqlQuery q(conexao_.banco());
    q.setForwardOnly(true);
    verificar(
        q, q.prepare(QStringLiteral(
                         "SELECT Nivel, sum(Dias), sum(length(Leituras)) / %1, min(Mes), max(Mes) "
                         "FROM CotaMes WHERE Estacao = ? GROUP BY Nivel ORDER BY Nivel")
                         .arg(bytesLeitura)));
    q.bindValue(0, estacao);
    verificar(q, q.exec());
    std::vector<ResumoCotasNivel> r;
    while (q.next()) {
        ResumoCotasNivel n;
        n.nivel = q.value(0).toInt();
        n.dias = q.value(1).toInt();
        n.leituras = q.value(2).toInt();
        n.inicio = QDate::fromString(q.value(3).toString(), Qt::ISODate);
        const QDate ultimoMes = QDate::fromString(q.value(4).toString(), Qt::ISODate);
        n.fim = ultimoMes.isValid() ? ultimoMes.addMonths(1).addDays(-1) : QDate();
        r.push_back(n);
    }
    return r;
}

// An empty list of levels counts every level.
int RegistroCotas::contarDias(int estacao, const std::vector<int>& niveis) {
    int total = 0;
    for (const ResumoCotasNivel& n : resumo(estacao))
        if (niveis.empty() || std::find(niveis.begin(), niveis.end(), n.nivel) != niveis.end())
            total += n.dias;
    return total;
}

// de and ate select whole months in SQL; the records of the edge months are then filtered to [de,
// ate] by day.
CotasNivel RegistroCotas::ler(int estacao, int nivel, const QDate& de, const QDate& ate) {
    conexao_.garantirConexao();
    QSqlQuery q(conexao_.banco());
    q.setForwardOnly(true);
    QString sql =
        QStringLiteral("SELECT Mes, Leituras, Medias FROM CotaMes WHERE Estacao = ? AND Nivel = ?");
    if (de.isValid())
        sql += QStringLiteral(" AND Mes >= ?");
    if (ate.isValid())
        sql += QStringLiteral(" AND Mes <= ?");
    verificar(q, q.prepare(sql + QStringLiteral(" ORDER BY Mes")));
    int p = 0;
    q.bindValue(p++, estacao);
    q.bindValue(p++, nivel);
    if (de.isValid())
        q.bindValue(p++, mesIso(de));
    if (ate.isValid())
        q.bindValue(p++, mesIso(ate));
    verificar(q, q.exec());

    CotasNivel c;
    c.nivel = nivel;
    // An invalid bound means no limit on that side.
    const qint32 primeiro = de.isValid() ? qint32(de.toJulianDay()) : INT32_MIN;
    const qint32 ultimo = ate.isValid() ? qint32(ate.toJulianDay()) : INT32_MAX;
    // Carried across rows, so the order is checked across month boundaries too. Means must also be
    // strictly increasing: one a day.
    qint64 momentoAnterior = INT64_MIN;
    qint32 mediaAnterior = INT32_MIN;
    while (q.next()) {
        const QDate mes = QDate::fromString(q.value(0).toString(), Qt::ISODate);
        const QByteArray leituras = q.value(1).toByteArray();
        const QByteArray medias = q.value(2).toByteArray();
        // Names the level and the month, or the raw Mes text when it is not a valid date.
        auto danificado = [&] {
            return ErroBanco(
                QStringLiteral("O registro de cotas da estação está danificado no banco de dados "
                               "(nível %1, mês %2); importe as cotas de novo.")
                    .arg(nivel)
                    .arg(mes.isValid() ? mes.toString(QStringLiteral("MM/yyyy"))
                                       : q.value(0).toString()));
        };
        // A row must be keyed by a month's first day, and each blob must hold whole records.
        if (!mes.isValid() || mes.day() != 1 || leituras.size() % bytesLeitura != 0 ||
            medias.size() % bytesMedia != 0)
            throw danificado();
        // The day before the month's first, so a stored day of 1 lands on the first.
        const qint32 diaZero = qint32(mes.toJulianDay()) - 1;
        const int diasNoMes = mes.daysInMonth();
        for (const char* b = leituras.constData(); b < leituras.constEnd(); b += bytesLeitura) {
            const int dia = static_cast<quint8>(b[0]);
            const quint32 segundo = qFromLittleEndian<quint32>(b + 1);
            if (dia < 1 || dia > diasNoMes || segundo >= 86400)
                throw danificado();
            LeituraCota l;
            l.dia = diaZero + dia;
            l.segundo = static_cast<qint32>(segundo);
            l.status = statusLido(static_cast<quint8>(b[5]));
            l.cota = lerReal(b + 6);
            // The order is checked on every record, even on records the day filter then drops.
            if (momento(l) < momentoAnterior)
                throw danificado();
            momentoAnterior = momento(l);
            if (l.dia >= primeiro && l.dia <= ultimo)
                c.leituras.push_back(l);
        }
        for (const char* b = medias.constData(); b < medias.constEnd(); b += bytesMedia) {
            const int dia = static_cast<quint8>(b[0]);
            if (dia < 1 || dia > diasNoMes || diaZero + dia <= mediaAnterior)
                throw danificado();
            MediaDiariaCota m;
            m.dia = diaZero + dia;
            m.status = statusLido(static_cast<quint8>(b[1]));
            m.cota = lerReal(b + 2);
            mediaAnterior = m.dia;
            if (m.dia >= primeiro && m.dia <= ultimo)
                c.medias.push_back(m);
        }
    }
    return c;
}

// The first pass rejects unordered readings, duplicate or unordered means and seconds outside the
// day, before anything is written. meses counts the calendar months each level spans, for
// progress: November to February of the next year gives 12 + 2 − 11 + 1 = 4.
int RegistroCotas::substituir(int estacao, const std::vector<CotasNivel>& niveis,
                              const ProgressoCotas& progresso) {
    // The order the packing relies on, checked before anything is changed.
    size_t meses = 0;
    for (const CotasNivel& n : niveis) {
        for (size_t i = 1; i < n.leituras.size(); ++i)
            if (momento(n.leituras[i]) < momento(n.leituras[i - 1]))
                throw ErroLumeno(
                    QStringLiteral("As leituras de cotas devem vir em ordem de data "
                                   "e hora."));
        for (size_t i = 1; i < n.medias.size(); ++i)
            if (n.medias[i].dia <= n.medias[i - 1].dia)
                throw ErroLumeno(
                    QStringLiteral("As médias diárias de cotas devem vir em ordem de "
                                   "data, uma por dia."));
        for (const LeituraCota& l : n.leituras)
            if (l.segundo < 0 || l.segundo >= 86400)
                throw ErroLumeno(QStringLiteral("Hora de leitura de cota fora do dia."));
        if (!n.vazio())
            meses += size_t((n.fim().year() - n.inicio().year()) * 12 + n.fim().month() -
                            n.inicio().month() + 1);
    }

    conexao_.garantirConexao();
    // Every delete and insert runs in this one transaction, confirmed only after all levels are
    // written.
    Transacao transacao(conexao_);
    QSqlQuery apagar(conexao_.banco());
    verificar(apagar, apagar.prepare(
                          QStringLiteral("DELETE FROM CotaMes WHERE Estacao = ? AND Nivel = ?")));
    QSqlQuery inserir(conexao_.banco());
    verificar(inserir, inserir.prepare(QStringLiteral(
                           "INSERT INTO CotaMes (Estacao, Nivel, Mes, Dias, Leituras, Medias) "
                           "VALUES (?, ?, ?, ?, ?, ?)")));
    int dias = 0;
    size_t feitos = 0;
    int ultimoPercentual = -1;
    for (const CotasNivel& n : niveis) {
        // Only the levels passed are replaced; any other level of the station is left alone.
        apagar.bindValue(0, estacao);
        apagar.bindValue(1, n.nivel);
        verificar(apagar, apagar.exec());
        size_t l = 0, m = 0;
        while (l < n.leituras.size() || m < n.medias.size()) {
            // The month of the earliest stage left.
            const qint32 proximo = l < n.leituras.size() && (m >= n.medias.size() ||
                                                             n.leituras[l].dia <= n.medias[m].dia)
                                       ? n.leituras[l].dia
                                       : n.medias[m].dia;
            const QDate d = QDate::fromJulianDay(proximo);
            const QDate mes(d.year(), d.month(), 1);
            const qint32 diaZero = qint32(mes.toJulianDay()) - 1;
            const qint32 fimMes = diaZero + mes.daysInMonth();
            QByteArray leituras, medias;
            int diasMes = 0;
            qint32 ultimoDia = 0;
            auto contar = [&](qint32 dia) {
                if (dia != ultimoDia)
                    ++diasMes;
                ultimoDia = dia;
            };
            // ml and mm end this month's slice of each list, so both blobs are sized exactly.
            size_t ml = l;
            while (ml < n.leituras.size() && n.leituras[ml].dia <= fimMes)
                ++ml;
            size_t mm = m;
            while (mm < n.medias.size() && n.medias[mm].dia <= fimMes)
                ++mm;
            leituras.resize(qsizetype(ml - l) * bytesLeitura);
            medias.resize(qsizetype(mm - m) * bytesMedia);
            char* bl = leituras.data();
            char* bm = medias.data();
            // Days counted once in day order across both lists.
            while (l < ml || m < mm) {
                if (l < ml && (m >= mm || n.leituras[l].dia <= n.medias[m].dia)) {
                    const LeituraCota& x = n.leituras[l++];
                    // The day of the month, 1 to 31, fits the single byte.
                    bl[0] = static_cast<char>(x.dia - diaZero);
                    qToLittleEndian(static_cast<quint32>(x.segundo), bl + 1);
                    bl[5] = static_cast<char>(statusGravado(x.status));
                    gravarReal(bl + 6, x.cota);
                    bl += bytesLeitura;
                    contar(x.dia);
                } else {
                    const MediaDiariaCota& x = n.medias[m++];
                    bm[0] = static_cast<char>(x.dia - diaZero);
                    bm[1] = static_cast<char>(statusGravado(x.status));
                    gravarReal(bm + 2, x.cota);
                    bm += bytesMedia;
                    contar(x.dia);
                }
            }
            inserir.bindValue(0, estacao);
            inserir.bindValue(1, n.nivel);
            inserir.bindValue(2, mes.toString(Qt::ISODate));
            inserir.bindValue(3, diasMes);
            inserir.bindValue(4, leituras);
            inserir.bindValue(5, medias);
            verificar(inserir, inserir.exec());
            dias += diasMes;
            ++feitos;
            // Capped at 100; max avoids dividing by zero when every level is empty. The callback
            // runs only when the percentage changes.
            const int percentual =
                int(std::min<size_t>(100, feitos * 100 / std::max<size_t>(meses, 1)));
            if (progresso && percentual != ultimoPercentual) {
                progresso(percentual);
                ultimoPercentual = percentual;
            }
        }
    }
    // Releases both queries before the commit.
    apagar.finish();
    inserir.finish();
    transacao.confirmar();
    // The total of distinct days written over all levels.
    return dias;
}

// Deletes every level of the station. It joins a transaction the caller already has open, or else
// runs in its own.
void RegistroCotas::excluirDaEstacao(int estacao) {
    conexao_.garantirConexao();
    std::optional<Transacao> transacao;
    if (!conexao_.emTransacao())
        transacao.emplace(conexao_);
    QSqlQuery q(conexao_.banco());
    verificar(q, q.prepare(QStringLiteral("DELETE FROM CotaMes WHERE Estacao = ?")));
    q.bindValue(0, estacao);
    verificar(q, q.exec());
    q.finish();
    if (transacao)
        transacao->confirmar();
}

}  // namespace lumeno
