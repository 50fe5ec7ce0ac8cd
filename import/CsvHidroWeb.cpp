/*
 * Reads a network download, either a zip or a bare CSV, into bytes of at most maiorCsv, and parses
 * its Latin-1 text: lines, the header line, dd/mm/yyyy dates, hh:mm times and decimal-comma
 * numbers. ler looks at the file's first bytes to choose between reading it directly and opening
 * it with minizip; extrairDoZip returns the first CSV entry whose header, found by linhaCabecalho
 * and checked by temColunas, has the required columns. Linha reads the fields of one split line by
 * header name or position. Empty fields become null QVariants, and an unreadable value throws an
 * ErroImportacao that names the file and the line.
 */
#include "import/CsvHidroWeb.h"

#include "import/LeitorMdb.h"

#include <QFile>
#include <QTimeZone>

#include <minizip/unzip.h>

#include <cmath>
#include <memory>

namespace lumeno::csvhidroweb {

namespace {

QByteArray extrairDoZip(const QString& caminho, const QStringList& exigidas,
                        const QString& conteudo) {
    // Builds the error for an entry or index that minizip cannot read, so every such failure gives
    // the same message.
    const auto danificado = [&](const QString& entrada) {
        return ErroImportacao(mensagemArquivo(
            caminho, QStringLiteral("está danificado: %1 não pode ser extraído.").arg(entrada)));
    };
    unzFile zip = unzOpen64(QFile::encodeName(caminho).constData());
    if (!zip)
        throw ErroImportacao(
            mensagemArquivo(caminho, QStringLiteral("não é um arquivo zip legível.")));
    // Closes the zip with unzClose on every way out of the function, including each throw and the
    // early return.
    const std::unique_ptr<void, int (*)(unzFile)> fechar(zip, unzClose);
    int situacao = unzGoToFirstFile(zip);
    for (; situacao == UNZ_OK; situacao = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        // One byte is kept back from minizip's name buffer, so the name always ends in a zero even
        // when it is cut.
        char nomeEntrada[1024] = {};
        if (unzGetCurrentFileInfo64(zip, &info, nomeEntrada, sizeof nomeEntrada - 1, nullptr, 0,
                                    nullptr, 0) != UNZ_OK)
            throw danificado(QStringLiteral("o índice"));
        const QString nome = QString::fromUtf8(nomeEntrada);
        // Entries that are not CSV files, such as folders or other files in the download, are
        // passed over.
        if (!nome.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
            continue;
        // This first check uses the size declared in the entry's header, so it can refuse a large
        // entry before any of it is inflated.
        if (info.uncompressed_size > static_cast<ZPOS64_T>(maiorCsv))
            throw ErroImportacao(mensagemArquivo(
                caminho, QStringLiteral("contém um CSV grande demais (%1) para ser um arquivo do "
                                        "HidroWeb.")
                             .arg(nome)));
        if (unzOpenCurrentFile(zip) != UNZ_OK)
            throw danificado(nome);
        // The sizes the zip declares are not trusted: the reading stops at the limit.
        QByteArray csv;
        char bloco[64 * 1024];
        int lidos = 0;
        while ((lidos = unzReadCurrentFile(zip, bloco, sizeof bloco)) > 0) {
            csv.append(bloco, lidos);
            // The loop stops just after passing the limit, so at most one 64 KiB block more than
            // maiorCsv is ever held.
            if (csv.size() > maiorCsv)
                break;
        }
        // A wrong checksum shows when the entry is closed.
        const int fim = unzCloseCurrentFile(zip);
        // A negative read (a decompression error), a failed close (a wrong checksum) or an entry
        // cut at the limit all count as damage.
        if (lidos < 0 || fim != UNZ_OK || csv.size() > maiorCsv)
            throw danificado(nome);
        // A CSV without the required header columns does not stop the search; the next entry is
        // tried.
        if (temColunas(csv, exigidas))
            return csv;
    }
    // The loop stops on the first status that is not UNZ_OK. Only the normal end of the entry list
    // leads to the "no such CSV" error.
    if (situacao != UNZ_END_OF_LIST_OF_FILE)
        throw danificado(QStringLiteral("o índice"));
    throw ErroImportacao(mensagemArquivo(
        caminho, QStringLiteral("não contém um arquivo CSV de %1 do HidroWeb; nada foi importado.")
                     .arg(conteudo)));
}

}  // namespace

QByteArray ler(const QString& caminho, const QStringList& exigidas, const QString& conteudo) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroImportacao(mensagemArquivo(caminho, arquivo.exists()
                                                          ? QStringLiteral("não pode ser lido.")
                                                          : QStringLiteral("não foi encontrado.")));
    // peek leaves the read position unchanged, so readAll below still gets the whole file. These
    // are the zip signatures of a local file header and of an end-of-directory record (an empty
    // zip).
    const QByteArray inicio = arquivo.peek(4);
    if (inicio.startsWith("PK\x03\x04") || inicio.startsWith("PK\x05\x06")) {
        // The file is closed before minizip opens it again by its path.
        arquivo.close();
        return extrairDoZip(caminho, exigidas, conteudo);
    }
    if (arquivo.size() > maiorCsv)
        throw ErroImportacao(mensagemArquivo(
            caminho, QStringLiteral("é grande demais para ser um arquivo CSV do HidroWeb.")));
    return arquivo.readAll();
}

QStringList linhas(const QByteArray& csv) {
    QString texto = QString::fromLatin1(csv);
    // CR LF is replaced before a lone CR, so that one line end gives one break and not two. A
    // final line end leaves a last empty string.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto.split(QLatin1Char('\n'));
}

int linhaCabecalho(const QStringList& linhas) {
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].startsWith(QLatin1String("EstacaoCodigo;"), Qt::CaseInsensitive))
            return i;
    return -1;
}

bool temColunas(const QByteArray& csv, const QStringList& exigidas) {
    // The header is searched for only in the first 64 KiB, which is enough for the preamble and
    // the header line without decoding a large file.
    const QStringList l = linhas(csv.left(64 * 1024));
    const int cabecalho = linhaCabecalho(l);
    if (cabecalho < 0)
        return false;
    // The header fields are compared as they come from the split at ";", in any case.
    const QStringList campos = l[cabecalho].split(QLatin1Char(';'));
    for (const QString& exigida : exigidas)
        if (!campos.contains(exigida, Qt::CaseInsensitive))
            return false;
    return true;
}

QDate data(QStringView t) {
    // The length and separator checks come first, so every index read afterwards is within the
    // string.
    bool ok = t.size() >= 10 && t[2] == QLatin1Char('/') && t[5] == QLatin1Char('/') &&
              (t.size() == 10 || t[10] == QLatin1Char(' '));
    // Reads n digits from position de. After the first non-digit, ok stays false and the value is
    // not used.
    auto digitos = [&](qsizetype de, qsizetype n) {
        int v = 0;
        for (qsizetype i = de; ok && i < de + n; ++i) {
            ok = t[i].isDigit();
            v = v * 10 + t[i].digitValue();
        }
        return v;
    };
    const int dia = digitos(0, 2);
    const int mes = digitos(3, 2);
    const int ano = digitos(6, 4);
    // QDate also checks the day and month, so "31/04/2000" gives an invalid date.
    return ok ? QDate(ano, mes, dia) : QDate();
}

QTime hora(QStringView t) {
    bool ok =
        (t.size() == 5 || (t.size() == 8 && t[5] == QLatin1Char(':'))) && t[2] == QLatin1Char(':');
    int partes[3] = {0, 0, 0};
    // A 5-character text has 2 parts and an 8-character one has 3. With "14:30", the seconds stay
    // 0.
    for (qsizetype p = 0; ok && p < (t.size() + 1) / 3; ++p) {
        const QChar a = t[p * 3], b = t[p * 3 + 1];
        ok = a.isDigit() && b.isDigit();
        partes[p] = a.digitValue() * 10 + b.digitValue();
    }
    return ok ? QTime(partes[0], partes[1], partes[2]) : QTime();
}

double numero(QString texto, bool* ok) {
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    // The decimal comma becomes a point first: "12,5" reads as 12.5.
    const double v = texto.toDouble(ok);
    if (*ok && !std::isfinite(v))
        *ok = false;
    return v;
}

void Linha::falhar(const QString& problema) const {
    throw ErroImportacao(mensagemArquivo(
        arquivo_, QStringLiteral("tem um erro na linha %1: %2").arg(numero_).arg(problema)));
}

QString Linha::nome(qsizetype indice) const {
    // A column index outside the header, for example the −1 that indexOf gives for a missing
    // column, gives an empty name.
    return indice >= 0 && indice < cabecalho_.size() ? cabecalho_[indice] : QString();
}

QString Linha::texto(qsizetype indice) const {
    // A missing column, or a line shorter than the header, reads as an empty field, so the typed
    // readers below return null.
    return indice < 0 || indice >= campos_.size() ? QString() : campos_[indice].trimmed();
}

QVariant Linha::inteiro(qsizetype indice) const {
    const QString t = texto(indice);
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    const double v = numero(t, &ok);
    // 9.0e15 is below 2^53, and every whole double up to 2^53 is exact, so the cast to qint64
    // keeps the value. "3,0" is accepted as 3, but "3,5" is refused.
    if (!ok || v != std::trunc(v) || std::fabs(v) > 9.0e15)
        falhar(QStringLiteral("\"%1\" em %2 não é um número inteiro.").arg(t, nome(indice)));
    return static_cast<qint64>(v);
}

QVariant Linha::simples(qsizetype indice) const {
    const QString t = texto(indice);
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    const double v = numero(t, &ok);
    // The bound keeps the value within float's range, so the cast below gives a finite float.
    if (!ok || std::fabs(v) > 3.0e38)
        falhar(QStringLiteral("\"%1\" em %2 não é um número.").arg(t, nome(indice)));
    return decimalCurto(static_cast<float>(v));
}

QVariant Linha::duplo(const QString& coluna) const {
    const QString t = texto(coluna);
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    const double v = numero(t, &ok);
    if (!ok)
        falhar(QStringLiteral("\"%1\" em %2 não é um número.").arg(t, coluna));
    return v;
}

QVariant Linha::data(const QString& coluna) const {
    const QString t = texto(coluna);
    if (t.isEmpty())
        return QVariant();
    const QDate d = csvhidroweb::data(t);
    if (!d.isValid())
        falhar(QStringLiteral("\"%1\" em %2 não é uma data.").arg(t, coluna));
    // The date is returned as midnight UTC.
    return QDateTime(d, QTime(0, 0), QTimeZone::utc());
}

QVariant Linha::hora(const QString& coluna) const {
    const QString t = texto(coluna);
    if (t.isEmpty())
        return QVariant();
    const QDate d = csvhidroweb::data(t);
    // The text after the first 10 characters is the time. A date with nothing after it reads as
    // midnight, so "01/01/1900 06:15:00" gives 06:15 on 1 January 1900.
    const QStringView parteHora = QStringView(t).mid(10).trimmed();
    const QTime h = parteHora.isEmpty() ? QTime(0, 0) : csvhidroweb::hora(parteHora);
    if (!d.isValid() || !h.isValid())
        falhar(QStringLiteral("\"%1\" em %2 não é uma hora.").arg(t, coluna));
    return QDateTime(d, h, QTimeZone::utc());
}

}  // namespace lumeno::csvhidroweb
