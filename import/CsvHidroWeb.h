// What every CSV download of the network shares: a zip as downloaded holding the CSV, or
// the CSV itself; Latin-1 text, lines ending in CR LF, fields separated by ";", a decimal
// comma, a preamble of a few lines before the header line, which begins with
// "EstacaoCodigo". Dates are dd/mm/yyyy; a time of day is written "01/01/1900 hh:mm:ss".
#pragma once

#include "import/LeitorTexto.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <QTime>
#include <QVariant>

namespace lumeno::csvhidroweb {

// Larger CSVs than this are not the network's downloads of one station.
constexpr qint64 maiorCsv = qint64(512) << 20;

// The CSV of the file `caminho` (a zip: its first CSV whose header has every column of
// `exigidas`, compared without regard to case). `conteudo` names the kind in messages
// ("resumo de descarga (ResumoDescarga)"). Throws ErroImportacao for a file that cannot be
// read, a damaged zip, or a zip without such a CSV.
QByteArray ler(const QString& caminho, const QStringList& exigidas, const QString& conteudo);

// The text's lines (CR LF, CR or LF ends).
QStringList linhas(const QByteArray& csv);
// Index of the header line; −1 when there is none.
int linhaCabecalho(const QStringList& linhas);
// Whether the CSV has a header line with every column of `exigidas`.
bool temColunas(const QByteArray& csv, const QStringList& exigidas);

// "dd/mm/yyyy" at the start of `t` (alone or followed by a blank); invalid otherwise.
QDate data(QStringView t);
// "hh:mm" or "hh:mm:ss"; invalid otherwise.
QTime hora(QStringView t);
// A number written with a decimal comma (or point); `ok` false when it is not one.
double numero(QString texto, bool* ok);

// Reads one data line by the header's columns (by name, or by position in the header).
// Every reading error throws ErroImportacao "O arquivo … tem um erro na linha n: …".
class Linha {
public:
    Linha(const QString& arquivo, int numero, const QStringList& campos,
          const QStringList& cabecalho)
        : arquivo_(arquivo), numero_(numero), campos_(campos), cabecalho_(cabecalho) {}

    [[noreturn]] void falhar(const QString& problema) const;

    QString texto(const QString& coluna) const { return texto(cabecalho_.indexOf(coluna)); }
    QString texto(qsizetype indice) const;
    QVariant inteiro(const QString& coluna) const { return inteiro(cabecalho_.indexOf(coluna)); }
    QVariant inteiro(qsizetype indice) const;
    // A value of a Single column, as the network's database keeps it.
    QVariant simples(const QString& coluna) const { return simples(cabecalho_.indexOf(coluna)); }
    QVariant simples(qsizetype indice) const;
    // A value of a Double column.
    QVariant duplo(const QString& coluna) const;
    QVariant data(const QString& coluna) const;
    // "01/01/1900 hh:mm:ss": the time counts, on the day the network writes.
    QVariant hora(const QString& coluna) const;

private:
    QString nome(qsizetype indice) const;

    const QString& arquivo_;
    int numero_;
    const QStringList& campos_;
    const QStringList& cabecalho_;
};

}  // namespace lumeno::csvhidroweb
