/*
 * Formats numbers and dates as text and parses them back, whatever the system locale. Number
 * output runs through decompor, which gets the correctly rounded significant digits and decimal
 * exponent of a double, and arredondar, which rounds that digit string half away from zero to a
 * number of decimals. fixo, formatar and numeroTexto differ in how many significant digits they
 * keep, when they switch to exponent form through exponencial, and how they trim zeros. Parsers
 * check the text with a regular expression before converting and throw ErroConversao when it is
 * refused. compararValoresTexto sorts cell texts by what they show.
 */
#include "app/Formato.h"

#include "app/ErroLumeno.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <charconv>

namespace lumeno {

namespace {

// Decimal digits of a value rounded to `digitos` significant digits: the digits and the
// position of the decimal point relative to the first digit (value = 0.d1d2... × 10^exp).
struct Decimal {
    bool negativo = false;
    QByteArray digitos;  // without leading zeros; empty for zero
    int expoente = 0;    // number of digits before the decimal point
};

// Zero, infinities and NaN all give the empty Decimal. Example: 1234.5 with 3 digits prints
// "1.23e+03", so the digits are "123" and expoente is 4 (0.123 × 10^4 = 1230). 1200 with 4 digits
// gives "1200", trimmed to "12".
Decimal decompor(double valor, int digitos) {
    Decimal d;
    if (valor == 0.0 || !std::isfinite(valor))
        return d;
    d.negativo = valor < 0;
    // The same digits as printf's "%.*e" (correctly rounded), without its cost.
    char buf[64];
    // A precision of digitos - 1 after the point gives `digitos` significant digits. One byte is
    // kept free for the terminator.
    const auto fim = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(valor),
                                   std::chars_format::scientific, digitos - 1);
    *fim.ptr = '\0';
    // buf: d.ddddde±xx
    const char* e = std::strchr(buf, 'e');
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9')
            d.digitos.append(*p);
    // The exponent of d.ddd form plus one gives the 0.ddd form that expoente uses.
    d.expoente = std::atoi(e + 1) + 1;
    while (d.digitos.size() > 1 && d.digitos.endsWith('0'))
        d.digitos.chop(1);
    if (d.digitos == "0")
        d.digitos.clear();
    return d;
}

// Rounds the decimal expansion half away from zero to `casas` decimals; returns the
// integer and fraction digit strings (the fraction padded to `casas`).
void arredondar(const Decimal& d, int casas, QByteArray& inteiro, QByteArray& fracao) {
    // Digits as a fixed string with the point after position `expoente`.
    QByteArray todos = d.digitos;
    // Example: digits "123" with expoente -1 (0.0123) become "00123" with the point after position
    // 1. With 3 decimals the fourth decimal is '3', so the result is "0" and "012".
    int ponto = d.expoente;
    if (ponto <= 0) {
        todos.prepend(QByteArray(-ponto + 1, '0'));
        ponto = 1;
    }
    // Pads so that the digit just after the last kept decimal exists to decide the rounding.
    if (todos.size() < ponto + casas + 1)
        todos.append(QByteArray(ponto + casas + 1 - todos.size(), '0'));
    const bool sobe = todos[ponto + casas] >= '5';
    todos.truncate(ponto + casas);
    // A carry runs left through nines. Example: 9.996 at 2 decimals truncates to "999", carries to
    // "000", gains a leading '1' and a wider integer part, and ends as "10" and "00".
    if (sobe) {
        int i = todos.size() - 1;
        while (i >= 0 && todos[i] == '9') {
            todos[i] = '0';
            --i;
        }
        if (i < 0) {
            todos.prepend('1');
            ++ponto;
        } else {
            todos[i] = static_cast<char>(todos[i] + 1);
        }
    }
    inteiro = todos.left(ponto);
    fracao = todos.mid(ponto);
    // Leading zeros are stripped but one digit always remains.
    int zeros = 0;
    while (zeros < inteiro.size() - 1 && inteiro[zeros] == '0')
        ++zeros;
    inteiro.remove(0, zeros);
}

// Lets callers drop the minus sign of a negative value that rounds to zero, so -0.004 at 2
// decimals is "0.00".
bool ehZero(const QByteArray& inteiro, const QByteArray& fracao) {
    for (char c : inteiro)
        if (c != '0')
            return false;
    for (char c : fracao)
        if (c != '0')
            return false;
    return true;
}

// Example: 1.5e-7 at 15 digits prints "1.50000000000000E-07" and becomes "1.5E-7".
QString exponencial(double valor, int precisao) {
    // d.dddddE+xx with trailing zeros of the mantissa removed.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", precisao - 1, valor);
    QString s = QString::fromLatin1(buf);
    const int e = s.indexOf('E');
    QString mantissa = s.left(e);
    QString exp = s.mid(e + 1);
    // A mantissa without a point, as with one significant digit ("1E+10"), keeps its zeros.
    if (mantissa.contains('.')) {
        while (mantissa.endsWith('0'))
            mantissa.chop(1);
        if (mantissa.endsWith('.'))
            mantissa.chop(1);
    }
    const QChar sinal = exp[0];
    exp = exp.mid(1);
    while (exp.size() > 1 && exp.startsWith('0'))
        exp.remove(0, 1);
    return mantissa + 'E' + sinal + exp;
}

}  // namespace

void fixarLocale() {
    QLocale c(QLocale::C);
    // The C locale with group separators neither written nor accepted in numbers.
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    QLocale::setDefault(c);
}

// The value is rounded twice: first to `precisao` significant digits, then to `casas` decimals.
// Example: 0.1449996 with precisao 4 becomes 0.1450 and then 0.15 at 2 decimals. Also, 12345678901
// at precisao 7 has expoente 11 > 7 and comes out as "1.234568E+10".
QString fixo(double valor, int precisao, int casas) {
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Decimal d = decompor(valor, precisao);
    if (d.expoente > precisao)
        return exponencial(valor, precisao);
    QByteArray inteiro, fracao;
    arredondar(d, casas, inteiro, fracao);
    QByteArray r;
    if (d.negativo && !ehZero(inteiro, fracao))
        r.append('-');
    r.append(inteiro.isEmpty() ? QByteArray("0") : inteiro);
    if (casas > 0) {
        r.append('.');
        r.append(fracao);
    }
    return QString::fromLatin1(r);
}

QString formatar(double valor, const QString& padrao) {
    if (!std::isfinite(valor))
        return fixo(valor, 15, 2);
    // Only '0' in the integer part counts, as the minimum number of integer digits. In the
    // fraction, each '0' or '#' adds a decimal, and the last '0' marks how many decimals must
    // stay.
    const int ponto = padrao.indexOf('.');
    const QString parteInteira = ponto < 0 ? padrao : padrao.left(ponto);
    const QString parteFracao = ponto < 0 ? QString() : padrao.mid(ponto + 1);
    const int minimoInteiro = static_cast<int>(parteInteira.count('0'));
    int casas = 0, casasObrigatorias = 0;
    for (QChar c : parteFracao) {
        if (c == '0' || c == '#') {
            ++casas;
            if (c == '0')
                casasObrigatorias = casas;
        }
    }
    // Eighteen significant digits are more than a double carries, so the rounding to `casas`
    // starts from a near-exact expansion. Example: "#0.00#" on 2.5 rounds to "2" and "500", then
    // trims to "2.50".
    const Decimal d = decompor(valor, 18);
    QByteArray inteiro, fracao;
    arredondar(d, casas, inteiro, fracao);
    while (fracao.size() > casasObrigatorias && fracao.endsWith('0'))
        fracao.chop(1);
    // With no required integer digit, 0.1234 under "#.##" is written ".12".
    if (inteiro == "0" && minimoInteiro == 0)
        inteiro.clear();
    if (inteiro.size() < minimoInteiro)
        inteiro.prepend(QByteArray(minimoInteiro - inteiro.size(), '0'));
    QByteArray r;
    if (d.negativo && !ehZero(inteiro, fracao))
        r.append('-');
    r.append(inteiro);
    if (!fracao.isEmpty()) {
        r.append('.');
        r.append(fracao);
    }
    // Zero under a picture with no required digits, such as "#", leaves nothing, which becomes
    // "0".
    if (r.isEmpty() || r == "-")
        r = "0";
    return QString::fromLatin1(r);
}

QString numeroTexto(double valor) {
    if (valor == 0.0)
        return QStringLiteral("0");
    if (!std::isfinite(valor))
        return fixo(valor, 15, 2);
    // Examples: 150 has digits "15" and expoente 3, so it has no decimals and prints "150". 0.1
    // has one decimal. 2.5e-7 has expoente -6 < -4 and takes the exponent form.
    const Decimal d = decompor(valor, 15);
    if (d.expoente > 15 || d.expoente < -4)
        return exponencial(valor, 15);
    QByteArray inteiro, fracao;
    // Exactly as many decimals as the digits reach, so arredondar only lays the digits out and
    // never rounds here; this is why the sign needs no zero test.
    const int casas = std::max(0, static_cast<int>(d.digitos.size()) - d.expoente);
    arredondar(d, casas, inteiro, fracao);
    while (fracao.endsWith('0'))
        fracao.chop(1);
    QByteArray r;
    if (d.negativo)
        r.append('-');
    r.append(inteiro.isEmpty() ? QByteArray("0") : inteiro);
    if (!fracao.isEmpty()) {
        r.append('.');
        r.append(fracao);
    }
    return QString::fromLatin1(r);
}

QString dataTexto(const QDate& data) {
    if (!data.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(data.day(), 2, 10, QChar('0'))
        .arg(data.month(), 2, 10, QChar('0'))
        .arg(data.year(), 4, 10, QChar('0'));
}

QString dataSql(const QDate& data) {
    return QStringLiteral("%1/%2/%3")
        .arg(data.month(), 2, 10, QChar('0'))
        .arg(data.day(), 2, 10, QChar('0'))
        .arg(data.year(), 4, 10, QChar('0'));
}

QDate lerData(const QString& texto) {
    // Day and month validity is left to QDate. Example: "31/04/2004" gives an invalid date and
    // throws. A two-digit year of 49 means 2049, and 50 means 1950.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(texto);
    QDate data;
    if (m.hasMatch()) {
        int ano = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            ano += ano < 50 ? 2000 : 1900;
        data = QDate(ano, m.captured(2).toInt(), m.captured(1).toInt());
    }
    if (!data.isValid())
        throw ErroConversao(QStringLiteral("'%1' não é uma data válida").arg(texto));
    return data;
}

QDate lerDataDigitada(const QString& texto) {
    static const QRegularExpression separada(
        QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4}|\\d{2})$"));
    static const QRegularExpression junta(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4}|\\d{2})$"));
    static const char* const meses[] = {"janeiro",  "fevereiro", "março",    "abril",
                                        "maio",     "junho",     "julho",    "agosto",
                                        "setembro", "outubro",   "novembro", "dezembro"};
    const QString t = texto.trimmed();
    // Separated parts are tried first; the digits-only form needs exactly two digits each for day
    // and month, so "010504" is 1 May 2004. The two separators may differ, as in "1/5-2004".
    auto m = separada.match(t);
    if (!m.hasMatch())
        m = junta.match(t);
    const auto recusar = [&texto](const QString& motivo) {
        return ErroConversao(
            QStringLiteral("'%1' não é uma data válida: %2").arg(texto.trimmed(), motivo));
    };
    if (!m.hasMatch())
        throw recusar(QStringLiteral("digite dia, mês e ano (dd/mm/aaaa)."));
    const int dia = m.captured(1).toInt();
    const int mes = m.captured(2).toInt();
    int ano = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        ano += ano < 50 ? 2000 : 1900;
    if (mes < 1 || mes > 12)
        throw recusar(QStringLiteral("o mês vai de 1 a 12."));
    // The year is checked before any QDate is built from it.
    if (ano < 1800)
        throw recusar(QStringLiteral("o ano deve ser 1800 ou posterior."));
    // Counting on the first of the month handles leap years: 29/02/2023 is refused with "fevereiro
    // de 2023 tem 28 dias.".
    const int dias = QDate(ano, mes, 1).daysInMonth();
    if (dia < 1 || dia > dias)
        throw recusar(QStringLiteral("%1 de %2 tem %3 dias.")
                          .arg(QString::fromUtf8(meses[mes - 1]))
                          .arg(ano)
                          .arg(dias));
    return QDate(ano, mes, dia);
}

double lerReal(const QString& texto) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    // The pattern check comes first, so strtod never sees texts such as "inf", "nan" or ones with
    // trailing characters. A value too small for a double, such as 1e-400, is still finite and is
    // accepted.
    const double v = re.match(texto).hasMatch()
                         ? std::strtod(texto.trimmed().toLatin1().constData(), nullptr)
                         : std::nan("");
    // Beyond the range of a double (1e400) is not a number either.
    if (!std::isfinite(v))
        throw ErroConversao(QStringLiteral("'%1' não é um número real válido").arg(texto));
    return v;
}

int lerInteiro(const QString& texto) {
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    bool ok = false;
    int v = 0;
    if (re.match(texto).hasMatch())
        v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ErroConversao(QStringLiteral("'%1' não é um número inteiro válido").arg(texto));
    return v;
}

namespace {

// What a cell text shows, for ordering: its kind (in the order they sort) and its value.
struct ValorCelula {
    // The order of the kinds is the sort order that compararValoresTexto uses.
    enum Tipo { Numero, Data, Texto, Vazio } tipo;
    double numero = 0;
    QString texto;
};

ValorCelula valorCelula(const QString& texto) {
    static const QRegularExpression numero(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?%?$"));
    static const QRegularExpression data(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == QLatin1String("---"))
        return {ValorCelula::Vazio, 0, QString()};
    if (numero.match(t).hasMatch()) {
        QString n = t;
        if (n.endsWith(QLatin1Char('%')))
            n.chop(1);
        // A number that overflows, such as "1e400", falls through to the date and text tests.
        const double v = std::strtod(n.toLatin1().constData(), nullptr);
        if (std::isfinite(v))
            return {ValorCelula::Numero, v, QString()};
    }
    if (const auto m = data.match(t); m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid())
            return {ValorCelula::Data, static_cast<double>(d.toJulianDay()), QString()};
    }
    return {ValorCelula::Texto, 0, t};
}

}  // namespace

int compararValoresTexto(const QString& a, const QString& b) {
    const ValorCelula va = valorCelula(a);
    const ValorCelula vb = valorCelula(b);
    if (va.tipo != vb.tipo)
        return va.tipo < vb.tipo ? -1 : 1;
    switch (va.tipo) {
        case ValorCelula::Numero:
        case ValorCelula::Data:
            // Equal values tie whatever their texts, so "1.0" and "1" compare as 0; "9" comes
            // before "10".
            return va.numero < vb.numero ? -1 : (vb.numero < va.numero ? 1 : 0);
        case ValorCelula::Texto:
            return va.texto.compare(vb.texto, Qt::CaseInsensitive);
        case ValorCelula::Vazio:
            break;
    }
    return 0;
}

QString corHex(std::uint32_t cor) {
    // Only the low 24 bits, padded to six uppercase digits.
    return QStringLiteral("%1").arg(cor & 0xFFFFFFu, 6, 16, QChar('0')).toUpper();
}

QString corHtml(std::uint32_t cor) {
    const QString bgr = corHex(cor);
    // The byte pairs are swapped, so 0x0000FF gives "0000FF" and then "FF0000".
    return bgr.mid(4, 2) + bgr.mid(2, 2) + bgr.mid(0, 2);
}

}  // namespace lumeno
