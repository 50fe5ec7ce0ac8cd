/*
 * Parses a stage logger's text export directly on its bytes with std::string_view, without
 * building a QString per line. lerTexto cuts the buffer into lines and picks each line's
 * separator. It hands each line to lerLinha, which splits it with separar and converts date, time
 * and stage through data, segundos and numero. Readings come out as Julian day plus second of the
 * day, and lerTexto sorts and drops duplicates only when they did not arrive strictly increasing.
 * Any bad line throws ErroImportacao, so the caller gets either the whole file or nothing.
 */
#include "import/LeitorCotasTexto.h"

#include "import/LeitorMdb.h"
#include "import/LeitorTexto.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace lumeno {

namespace {

using Texto = std::string_view;

// A trailing '\r' is dropped only at the end, which strips the CR of CRLF endings because lines
// are split on '\n' alone.
Texto aparado(Texto t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r'))
        t.remove_suffix(1);
    return t;
}

// Reads exactly n digits starting at de into valor. A position past the end or any non-digit
// fails, so "7" read as two digits is refused rather than taken as 7.
bool digitos(Texto t, size_t de, size_t n, int& valor) {
    valor = 0;
    for (size_t i = de; i < de + n; ++i) {
        if (i >= t.size() || t[i] < '0' || t[i] > '9')
            return false;
        valor = valor * 10 + (t[i] - '0');
    }
    return true;
}

// dd/mm/yyyy or yyyy-mm-dd.
QDate data(Texto t) {
    int d = 0, m = 0, a = 0;
    // Both forms need exactly 10 characters with separators at fixed positions. A QDate with an
    // impossible day such as 31/02 comes back invalid and is rejected by the caller.
    if (t.size() == 10 && t[2] == '/' && t[5] == '/' && digitos(t, 0, 2, d) &&
        digitos(t, 3, 2, m) && digitos(t, 6, 4, a))
        return QDate(a, m, d);
    if (t.size() == 10 && t[4] == '-' && t[7] == '-' && digitos(t, 0, 4, a) &&
        digitos(t, 5, 2, m) && digitos(t, 8, 2, d))
        return QDate(a, m, d);
    return QDate();
}

// h:mm, hh:mm or hh:mm:ss as seconds of the day (86400 for 24:00); −1 otherwise.
int segundos(Texto t) {
    const size_t doisPontos = t.find(':');
    // The colon at index 1 or 2 allows one- or two-digit hours. For example, "7:05" gives
    // doisPontos 1, h 7 and m 5, and resto 4 equals the size, so the result is 25200 + 300 = 25500
    // seconds.
    if (doisPontos == Texto::npos || doisPontos < 1 || doisPontos > 2)
        return -1;
    int h = 0, m = 0, s = 0;
    if (!digitos(t, 0, doisPontos, h) || !digitos(t, doisPontos + 1, 2, m))
        return -1;
    // resto is where the text must end or where ":ss" must start, so "10:00:5" (length 7) fits
    // neither and is refused.
    const size_t resto = doisPontos + 3;
    if (t.size() != resto &&
        !(t.size() == resto + 3 && t[resto] == ':' && digitos(t, resto + 1, 2, s)))
        return -1;
    // 24:00 is the only hour-24 value accepted, giving 86400; 24:00:01 returns −1.
    if (m > 59 || s > 59 || h > 24 || (h == 24 && (m > 0 || s > 0)))
        return -1;
    return h * 3600 + m * 60 + s;
}

// Parses a stage with a comma or a point as the decimal mark; the text must be consumed entirely
// and be finite.
bool numero(Texto t, double& v) {
    char copia[64];
    // Text of 64 characters or more is refused outright, which keeps the local copy within its
    // buffer.
    if (t.empty() || t.size() >= sizeof copia)
        return false;
    // Commas become points, so from_chars reads "12,5" as 12.5. "1.234,5" becomes "1.234.5", stops
    // early and fails the full-consumption check.
    for (size_t i = 0; i < t.size(); ++i)
        copia[i] = t[i] == ',' ? '.' : t[i];
    const char* inicio = copia;
    const char* fim = copia + t.size();
    // from_chars does not accept a leading '+', so it is skipped here.
    if (*inicio == '+')
        ++inicio;
    const auto r = std::from_chars(inicio, fim, v);
    // Requiring r.ptr == fim refuses trailing text such as "12cm". isfinite refuses "inf" and
    // "nan", which from_chars accepts.
    return r.ec == std::errc() && r.ptr == fim && std::isfinite(v);
}

struct Campos {
    Texto itens[4];
    int total = 0;
};

// Splits on the separator at most four times and trims each field. With "a;b;c;d;e" the fourth
// field is "d" and "e" is dropped, so extra trailing fields never cause an error.
Campos separar(Texto linha, char separador) {
    Campos c;
    while (c.total < 4) {
        const size_t p = linha.find(separador);
        c.itens[c.total++] = aparado(linha.substr(0, p));
        if (p == Texto::npos)
            break;
        linha.remove_prefix(p + 1);
    }
    return c;
}

// semCota marks a line whose stage field was empty; leitura.cota is then left unset and is not
// stored.
struct Lida {
    LeituraCota leitura;
    bool semCota = false;
};

// One reading of a line; the reason when it is none.
bool lerLinha(Texto linha, char separador, Lida& lida, QString& problema) {
    const Campos c = separar(linha, separador);
    Texto textoData = c.itens[0];
    Texto textoHora;
    int proximo = 1;
    // When the first field holds a blank, the time follows the date in that same field and the
    // stage is field 1. Otherwise the time is field 1 and the stage is field 2. For example,
    // "01/02/2020 10:00;35" yields stage "35" from field 1.
    if (const size_t espaco = textoData.find(' '); espaco != Texto::npos) {
        textoHora = aparado(textoData.substr(espaco + 1));
        textoData = textoData.substr(0, espaco);
    } else if (c.total > 1) {
        textoHora = c.itens[1];
        proximo = 2;
    }
    // A field must exist at index proximo for the stage, so a line with only a date and a time
    // fails here.
    if (c.total <= proximo) {
        problema = QStringLiteral("a linha deve trazer data, hora e cota.");
        return false;
    }
    const QDate d = data(textoData);
    if (!d.isValid()) {
        problema = QStringLiteral("\"%1\" não é uma data (dd/mm/aaaa ou aaaa-mm-dd).")
                       .arg(QString::fromUtf8(textoData.data(), qsizetype(textoData.size())));
        return false;
    }
    int s = segundos(textoHora);
    if (s < 0) {
        problema = QStringLiteral("\"%1\" não é uma hora (hh:mm ou hh:mm:ss).")
                       .arg(QString::fromUtf8(textoHora.data(), qsizetype(textoHora.size())));
        return false;
    }
    qint64 dia = d.toJulianDay();
    // 24:00 becomes second 0 of the next Julian day, so it equals that day's 00:00 and the two
    // count as duplicates.
    if (s == 86400) {
        ++dia;
        s = 0;
    }
    lida.leitura.dia = static_cast<qint32>(dia);
    lida.leitura.segundo = s;
    const Texto textoCota = c.itens[proximo];
    // An empty stage field is not an error; the caller counts the line and skips it.
    lida.semCota = textoCota.empty();
    if (!lida.semCota && !numero(textoCota, lida.leitura.cota)) {
        problema = QStringLiteral("\"%1\" não é uma cota (um número em cm).")
                       .arg(QString::fromUtf8(textoCota.data(), qsizetype(textoCota.size())));
        return false;
    }
    return true;
}

}  // namespace

// Builds one sentence per nonzero counter, singular or plural, joined by newlines. cabecalho is
// never mentioned, and the result is empty when both counters are zero.
QString ArquivoCotasTexto::aviso() const {
    QStringList linhas;
    if (semCota == 1)
        linhas << QStringLiteral("1 linha sem cota (uma falha do registro) não trouxe leitura.");
    else if (semCota > 1)
        linhas << QStringLiteral("%1 linhas sem cota (falhas do registro) não trouxeram leitura.")
                      .arg(semCota);
    if (repetidas == 1)
        linhas << QStringLiteral(
            "1 leitura com data e hora já lidas em outra linha foi deixada "
            "de lado; ficou a primeira.");
    else if (repetidas > 1)
        linhas << QStringLiteral(
                      "%1 leituras com data e hora já lidas em outras linhas foram "
                      "deixadas de lado; ficaram as primeiras.")
                      .arg(repetidas);
    return linhas.join(QLatin1Char('\n'));
}

ArquivoCotasTexto LeitorCotasTexto::ler(const QString& caminho) {
    // The whole file is read into memory by lerArquivo before parsing starts.
    return lerTexto(lerArquivo(caminho), caminho);
}

ArquivoCotasTexto LeitorCotasTexto::lerTexto(const QByteArray& dados, const QString& arquivo) {
    ArquivoCotasTexto r;
    Texto resto(dados.constData(), size_t(dados.size()));
    // A UTF-8 byte order mark at the start is dropped, so the first line can still begin with a
    // digit.
    if (resto.substr(0, 3) == "\xEF\xBB\xBF")
        resto.remove_prefix(3);
    // Capacity guess of one reading per 24 bytes; shrink_to_fit at the end gives back what goes
    // unused.
    r.leituras.reserve(size_t(dados.size() / 24));
    char separador = 0;
    bool primeira = true;
    // Counts every physical line, blank ones included, so the number in an error message matches
    // the file.
    int numeroLinha = 0;
    bool ordenadas = true;
    while (!resto.empty()) {
        const size_t fim = resto.find('\n');
        const Texto linha = aparado(resto.substr(0, fim));
        resto.remove_prefix(fim == Texto::npos ? resto.size() : fim + 1);
        ++numeroLinha;
        if (linha.empty())
            continue;
        // ';' wins when a line holds both ';' and a tab.
        const char separadorLinha = linha.find(';') != Texto::npos    ? ';'
                                    : linha.find('\t') != Texto::npos ? '\t'
                                                                      : 0;
        Lida lida;
        QString problema;
        // Until a line has been read successfully, each line is parsed with its own separator;
        // afterwards the first good line's separator applies to all lines. A tab-only line in a
        // ';' file then fails as having too few fields. A line with neither separator fails with
        // an empty problema.
        const bool ok = (separador ? separador : separadorLinha) != 0 &&
                        lerLinha(linha, separador ? separador : separadorLinha, lida, problema);
        // Only the first non-blank line can be a header, and only if it fails to parse and does
        // not start with a digit. Because it continues before the separator is set, a header never
        // fixes the separator.
        if (!ok && primeira && !(linha.front() >= '0' && linha.front() <= '9')) {
            // A header before the first reading (a line that does not start with a date).
            primeira = false;
            r.cabecalho = true;
            continue;
        }
        primeira = false;
        // Any other failure rejects the whole file. An empty problema means no separator was
        // found, hence the generic separator message.
        if (!ok)
            throw ErroImportacao(mensagemArquivo(
                arquivo,
                QStringLiteral("tem um erro na linha %1: %2")
                    .arg(numeroLinha)
                    .arg(problema.isEmpty()
                             ? QStringLiteral("os campos devem ser separados por \";\" ou por "
                                              "tabulação.")
                             : problema)));
        if (!separador)
            separador = separadorLinha;
        // Lines with an empty stage have already fixed the separator above but add no reading.
        if (lida.semCota) {
            ++r.semCota;
            continue;
        }
        if (!r.leituras.empty()) {
            const LeituraCota& a = r.leituras.back();
            const LeituraCota& b = lida.leitura;
            // The comparison is strict, so equal date and time also clears ordenadas. Any
            // duplicate therefore forces the sort-and-dedupe pass, and an ordered file without
            // duplicates skips it.
            ordenadas = ordenadas && (a.dia < b.dia || (a.dia == b.dia && a.segundo < b.segundo));
        }
        r.leituras.push_back(lida.leitura);
    }
    if (!ordenadas) {
        // By date and time; of the same moment, the first line stays first.
        std::stable_sort(r.leituras.begin(), r.leituras.end(),
                         [](const LeituraCota& a, const LeituraCota& b) {
                             return a.dia < b.dia || (a.dia == b.dia && a.segundo < b.segundo);
                         });
        // Example: lines at 10:00, 09:00 and 10:00 stable-sort to 09:00, 10:00 (first line), 10:00
        // (third line). unique keeps the first of each run, so repetidas becomes 1 and the third
        // line's stage is dropped.
        const auto fimUnicas = std::unique(r.leituras.begin(), r.leituras.end(),
                                           [](const LeituraCota& a, const LeituraCota& b) {
                                               return a.dia == b.dia && a.segundo == b.segundo;
                                           });
        r.repetidas = static_cast<int>(r.leituras.end() - fimUnicas);
        r.leituras.erase(fimUnicas, r.leituras.end());
    }
    // A file whose lines all had empty stages also ends here.
    if (r.leituras.empty())
        throw ErroImportacao(mensagemArquivo(
            arquivo, QStringLiteral("não tem nenhuma leitura de cota (data, hora e cota por "
                                    "linha); nada foi importado.")));
    r.leituras.shrink_to_fit();
    return r;
}

}  // namespace lumeno
