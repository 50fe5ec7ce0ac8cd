/*
 * Rewrites the program's SQL into what SQLite runs, and turns SQLite errors into Portuguese
 * messages for the user. adaptar chains two text passes: datasIso rewrites quoted date literals,
 * then nomearAgregados aliases bare aggregate columns. nomearAgregados relies on acharPalavra and
 * partesLista, which share one scan rule: a quote is skipped up to its matching quote, and only
 * parenthesis depth 0 counts. textoErro classifies an error first by its text (lock, key
 * violation), then by the primary result code. The executing helpers throw ErroBanco with
 * textoErro's message on failure.
 */
#include "data/Dialeto.h"

#include "app/ErroLumeno.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace lumeno::dialeto {

namespace {

// Replaces 'm/d/yyyy' literals by 'yyyy-mm-dd'. Only whole quoted literals are touched.
QString datasIso(const QString& sql) {
    // Group 1 is the month and group 2 the day, so a literal with month 3, day 7 and a four-digit
    // year becomes year-03-07; literals with a two-digit year or without quotes do not match.
    static const QRegularExpression re(QStringLiteral("'(\\d{1,2})/(\\d{1,2})/(\\d{4})'"));
    QString r;
    qsizetype inicio = 0;
    auto it = re.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the text between the previous match's end and this match unchanged, so only the
        // literals themselves are rewritten.
        r += QStringView(sql).mid(inicio, m.capturedStart() - inicio);
        r += QStringLiteral("'%1-%2-%3'")
                 .arg(m.captured(3))
                 .arg(m.captured(1).toInt(), 2, 10, QChar('0'))
                 .arg(m.captured(2).toInt(), 2, 10, QChar('0'));
        inicio = m.capturedEnd();
    }
    // Appends whatever follows the last match; with no match at all, this copies the whole
    // statement.
    r += QStringView(sql).mid(inicio);
    return r;
}

bool letraDePalavra(QChar c) {
    return c.isLetterOrNumber() || c == '_';
}

// Position of the keyword `palavra` at parenthesis depth 0 outside quotes, from `de`.
qsizetype acharPalavra(const QString& sql, const QString& palavra, qsizetype de) {
    int profundidade = 0;
    QChar aspas;
    for (qsizetype i = de; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Inside quotes every character is skipped until the same quote char closes it, so a
        // doubled '' closes and at once reopens, leaving the literal's content unscanned.
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            continue;
        }
        if (c == '\'' || c == '"') {
            aspas = c;
        } else if (c == '(') {
            ++profundidade;
        } else if (c == ')') {
            // Depth is counted from `de`, so a match is at depth 0 relative to where the scan
            // starts.
            --profundidade;
        } else if (profundidade == 0 &&
                   sql.mid(i, palavra.size()).compare(palavra, Qt::CaseInsensitive) == 0 &&
                   (i == 0 || !letraDePalavra(sql[i - 1])) &&
                   (i + palavra.size() >= sql.size() || !letraDePalavra(sql[i + palavra.size()]))) {
            // Both neighbours must be non-word characters: "select" does not match inside
            // "selected" or "_select".
            return i;
        }
    }
    return -1;
}

// Splits a select list at the commas of depth 0 outside quotes.
QStringList partesLista(const QString& lista) {
    QStringList partes;
    int profundidade = 0;
    QChar aspas;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QChar c = lista[i];
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            continue;
        }
        if (c == '\'' || c == '"')
            aspas = c;
        else if (c == '(')
            ++profundidade;
        else if (c == ')')
            --profundidade;
        else if (c == ',' && profundidade == 0) {
            // A part keeps its surrounding spaces; the caller's regex preserves them when it
            // rebuilds the list.
            partes << lista.mid(inicio, i - inicio);
            inicio = i + 1;
        }
    }
    partes << lista.mid(inicio);
    return partes;
}

QString nomearAgregados(const QString& sql) {
    const qsizetype select = acharPalavra(sql, QStringLiteral("select"), 0);
    if (select < 0)
        return sql;
    // The search for from starts after "select"; with no from, the list runs to the end of the
    // statement.
    const qsizetype from = acharPalavra(sql, QStringLiteral("from"), select + 6);
    const qsizetype fim = from < 0 ? sql.size() : from;
    const qsizetype inicioLista = select + 6;
    QStringList partes = partesLista(sql.mid(inicioLista, fim - inicioLista));
    // Anchored at both ends, so a part that already has an alias or more than one expression does
    // not match and stays as written.
    static const QRegularExpression agregado(
        QStringLiteral("^(\\s*)(count|sum|avg|min|max)\\s*\\(\\s*(?:distinct\\s+)?([\\w.]+|\\*)\\s*"
                       "\\)(\\s*)$"),
        QRegularExpression::CaseInsensitiveOption);
    bool mudou = false;
    for (QString& parte : partes) {
        const auto m = agregado.match(parte);
        if (!m.hasMatch())
            continue;
        QString coluna = m.captured(3);
        // Keeps only the text after the last dot: for " max(m.cota) " the alias becomes "MAX OF
        // cota", giving " max(m.cota) AS \"MAX OF cota\" ".
        coluna = coluna.mid(coluna.lastIndexOf('.') + 1);
        // Leading and trailing whitespace from groups 1 and 4 go around the trimmed expression, so
        // the joined list keeps its original spacing.
        parte = m.captured(1) + parte.trimmed() +
                QStringLiteral(" AS \"%1 OF %2\"").arg(m.captured(2).toUpper(), coluna) +
                m.captured(4);
        mudou = true;
    }
    // Returning the input itself when nothing matched leaves statements without aggregates
    // untouched.
    if (!mudou)
        return sql;
    return sql.left(inicioLista) + partes.join(',') + sql.mid(fim);
}

}  // namespace

QString adaptar(const QString& sql) {
    // Dates are rewritten before the aggregate pass, which therefore scans the statement with ISO
    // literals already in place.
    return nomearAgregados(datasIso(sql));
}

bool violacaoChave(const QSqlError& erro) {
    const QString t = erro.databaseText();
    return t.contains(QStringLiteral("UNIQUE constraint failed"), Qt::CaseInsensitive) ||
           t.contains(QStringLiteral("PRIMARY KEY must be unique"), Qt::CaseInsensitive) ||
           t.contains(QStringLiteral("is not unique"), Qt::CaseInsensitive);
}

bool valorObrigatorioAusente(const QSqlError& erro) {
    return erro.databaseText().contains(QStringLiteral("NOT NULL constraint failed"),
                                        Qt::CaseInsensitive);
}

bool bancoOcupado(const QSqlError& erro) {
    // SQLITE_BUSY and SQLITE_LOCKED, with their extended codes.
    bool numero = false;
    const int codigo = erro.nativeErrorCode().toInt(&numero);
    // The low byte of an extended result code is its primary code: 261 & 0xFF is 5 (busy), and 6
    // is locked; the text checks cover errors without a numeric code.
    if (numero && ((codigo & 0xFF) == 5 || (codigo & 0xFF) == 6))
        return true;
    const QString t = erro.databaseText();
    return t.contains(QStringLiteral("database is locked"), Qt::CaseInsensitive) ||
           t.contains(QStringLiteral("database table is locked"), Qt::CaseInsensitive);
}

namespace {

// The engine's primary result code (SQLITE_*), 0 when the error has none.
int codigoPrimario(const QSqlError& erro) {
    bool numero = false;
    const int codigo = erro.nativeErrorCode().toInt(&numero);
    // A native code that is not a number yields 0, which matches no case in textoErro and falls
    // through to the generic message.
    return numero ? codigo & 0xFF : 0;
}

}  // namespace

QString tabelaAusente(const QSqlError& erro) {
    static const QRegularExpression re(QStringLiteral("no such table: (?:\\w+\\.)?(\\w+)"));
    const auto m = re.match(erro.databaseText());
    return m.hasMatch() ? m.captured(1) : QString();
}

QString textoErro(const QSqlError& erro, const QString& arquivo, const QString& consequencia) {
    // Lock and key-violation texts are checked before the result code, so they win even when the
    // code would select another message.
    if (bancoOcupado(erro))
        return QStringLiteral(
            "O banco de dados está em uso por outro programa. Feche o outro programa (ou "
            "aguarde que ele termine) e tente novamente.");
    if (violacaoChave(erro))
        return QStringLiteral("Key violation.\n%1").arg(erro.databaseText());
    const QString banco =
        arquivo.isEmpty()
            ? QStringLiteral("O banco de dados do Lumeno")
            : QStringLiteral("O banco de dados \"%1\"").arg(QDir::toNativeSeparators(arquivo));
    const QString feito =
        consequencia.isEmpty() ? QStringLiteral("nada foi gravado") : consequencia;
    // These values are SQLite's primary result codes, compared with codigoPrimario's result.
    enum {
        Erro = 1,
        Permissao = 3,
        SomenteLeitura = 8,
        Disco = 10,
        Danificado = 11,
        Cheio = 13,
        NaoAbre = 14,
        NaoEBanco = 26
    };
    switch (codigoPrimario(erro)) {
        case SomenteLeitura:
        case Permissao:
            return QStringLiteral(
                       "%1 está somente para leitura (o arquivo ou a sua pasta não "
                       "pode ser gravado): %2.")
                .arg(banco, feito);
        case Danificado:
        case NaoEBanco:
            return QStringLiteral(
                       "%1 está danificado e não pôde ser lido: %2. Restaure uma cópia "
                       "de segurança do arquivo.")
                .arg(banco, feito);
        case Cheio:
            return QStringLiteral(
                       "%1 não pôde crescer, pois o disco está cheio (ou o arquivo "
                       "chegou ao tamanho máximo): %2.")
                .arg(banco, feito);
        case Disco:
            return QStringLiteral(
                       "%1 não pôde ser lido ou gravado (erro de entrada e saída do "
                       "disco): %2.")
                .arg(banco, feito);
        case NaoAbre:
            return QStringLiteral("%1 não pôde ser aberto: %2.").arg(banco, feito);
        case Erro:
            // Code 1 is generic: only a "no such table" text gets its own message; any other
            // code-1 error breaks out to the generic text.
            if (const QString tabela = tabelaAusente(erro); !tabela.isEmpty())
                return QStringLiteral("%1 não tem a tabela %2: %3.").arg(banco, tabela, feito);
            break;
        default:
            break;
    }
    // Falls back from the engine's text to the driver's, then to the combined text, so the message
    // never shows an empty reason when one is available.
    QString t = erro.databaseText();
    if (t.isEmpty())
        t = erro.driverText();
    if (t.isEmpty())
        t = erro.text();
    return QStringLiteral("%1 recusou a operação (%2): %3.").arg(banco, t, feito);
}

void executar(QSqlDatabase& banco, const QString& sql) {
    QSqlQuery q(banco);
    // The error names the connection's file, and the consequence stays empty, so the message says
    // nothing was stored.
    if (!q.exec(sql))
        throw ErroBanco(textoErro(q.lastError(), banco.databaseName()));
}

QVariant escalar(QSqlDatabase& banco, const QString& sql) {
    QSqlQuery q(banco);
    if (!q.exec(sql))
        throw ErroBanco(textoErro(q.lastError(), banco.databaseName()));
    // Only the first row is read; a statement that yields no row returns an invalid QVariant
    // rather than throwing.
    return q.next() ? q.value(0) : QVariant();
}

void iniciarTransacaoEscrita(QSqlDatabase& banco) {
    // A deferred transaction takes the write lock at its first change; if it has read
    // before, SQLite cannot wait for another program's write there (that could deadlock) and
    // fails at once, whatever the busy timeout. Taken at the start, the lock waits as any
    // statement does.
    QSqlQuery q(banco);
    // When the lock is not had within the busy timeout, the error is a busy one and textoErro
    // gives the in-use message.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw ErroBanco(textoErro(q.lastError(), banco.databaseName()));
}

}  // namespace lumeno::dialeto
