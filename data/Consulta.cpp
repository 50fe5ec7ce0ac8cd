/*
 * Runs SQL statements on the database of a Conexao and keeps a query's result in memory. Both
 * paths join the SQL lines into one text, adapt it through dialeto, and bind each ':name' found in
 * it to a value set with definirParametro. abrir then copies every row into linhas_, and all
 * navigation and reading moves over that copy. executar only runs the statement. Parameter and
 * field names are matched regardless of case.
 */
#include "data/Consulta.h"

#include "app/ErroLumeno.h"
#include "data/Conexao.h"
#include "data/Dialeto.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace lumeno {

namespace {

// Names of the ":name" parameters of a statement, outside quoted texts.
QStringList nomesParametros(const QString& sql) {
    QStringList nomes;
    QChar aspas;
    // `aspas` holds the quote that opened the current quoted text, and only the same character
    // closes it. In "a = ':x' AND b = :Cod" only "Cod" is found.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            continue;
        }
        if (c == '\'' || c == '"') {
            aspas = c;
        } else if (c == ':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == '_'))
                ++j;
            nomes << sql.mid(i + 1, j - i - 1);
            // Set to j - 1 because the loop's ++i then lands on the first character after the
            // name.
            i = j - 1;
        }
    }
    return nomes;
}

void prepararEAssociar(const Conexao& conexao, QSqlQuery& q, const QString& sql,
                       const QMap<QString, QVariant>& parametros) {
    const QString adaptado = dialeto::adaptar(sql);
    if (!q.prepare(adaptado))
        throw ErroBanco(conexao.textoErro(q.lastError()));
    // Names are read from the adapted text, since that is the text that was prepared.
    const QStringList nomes = nomesParametros(adaptado);
    for (const QString& nome : nomes) {
        // Keys are stored lowercased by definirParametro, so ':Cod' finds a value set as "cod". A
        // missing value throws before the statement runs.
        const auto it = parametros.find(nome.toLower());
        if (it == parametros.end())
            throw ErroBanco(QStringLiteral("Parâmetro \"%1\" sem valor.").arg(nome));
        q.bindValue(QLatin1Char(':') + nome, it.value());
    }
}

// Dates are stored as ISO text; a column named "data" gives them back as dates.
QVariant lerValor(const QVariant& v, bool colunaData) {
    // Only a text that parses as an ISO date becomes a QDate; any other text, or a value of
    // another type, is returned unchanged.
    if (colunaData && v.typeId() == QMetaType::QString) {
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        if (d.isValid())
            return d;
    }
    return v;
}

}  // namespace

Consulta::Consulta(Conexao& conexao, QObject* pai) : ConjuntoDados(pai), conexao_(conexao) {}

// Each line ends with a newline, so a '--' comment at the end of one line cannot swallow the next
// line.
QString Consulta::textoSql() const {
    QString t;
    for (const QString& linha : SQL)
        t += linha + QLatin1Char('\n');
    return t;
}

void Consulta::definirParametro(const QString& nome, const QVariant& valor) {
    parametros_.insert(nome.toLower(), valor);
}

QVariant Consulta::parametro(const QString& nome) const {
    return parametros_.value(nome.toLower());
}

// An open query is not read again; reabrir closes it first to get fresh rows.
void Consulta::abrir() {
    if (ativo())
        return;
    QSqlDatabase banco = conexao_.banco();
    QSqlQuery q(banco);
    q.setForwardOnly(true);
    prepararEAssociar(conexao_, q, textoSql(), parametros_);
    if (!q.exec()) {
        const QSqlError erro = q.lastError();
        if (dialeto::violacaoChave(erro))
            throw ErroViolacaoChave(conexao_.textoErro(erro));
        throw ErroBanco(conexao_.textoErro(erro));
    }
    const QSqlRecord registro = q.record();
    colunas_.clear();
    std::vector<bool> colunaData;
    for (int i = 0; i < registro.count(); ++i) {
        colunas_ << registro.fieldName(i);
        colunaData.push_back(
            registro.fieldName(i).compare(QStringLiteral("data"), Qt::CaseInsensitive) == 0);
    }
    linhas_.clear();
    const int n = registro.count();
    // Every row is copied here, so the QSqlQuery is no longer needed once abrir returns.
    while (q.next()) {
        QVector<QVariant> linha(n);
        for (int i = 0; i < n; ++i)
            linha[i] = lerValor(q.value(i), colunaData[i]);
        linhas_.push_back(std::move(linha));
    }
    atual_ = 0;
    // BOF is set, and EOF is set only when there are no rows.
    definirLimites(true, linhas_.empty());
    definirEstado(Estado::Navegando);
    Q_EMIT registroMudou();
}

void Consulta::fechar() {
    if (!ativo())
        return;
    linhas_.clear();
    atual_ = 0;
    definirLimites(true, true);
    definirEstado(Estado::Inativo);
    Q_EMIT registroMudou();
}

void Consulta::reabrir() {
    fechar();
    abrir();
}

// The rows held by an open query are left as they are; the result is the statement's count of
// affected rows.
int Consulta::executar() {
    QSqlDatabase banco = conexao_.banco();
    QSqlQuery q(banco);
    prepararEAssociar(conexao_, q, textoSql(), parametros_);
    if (!q.exec()) {
        const QSqlError erro = q.lastError();
        if (dialeto::violacaoChave(erro))
            throw ErroViolacaoChave(conexao_.textoErro(erro));
        throw ErroBanco(conexao_.textoErro(erro));
    }
    return q.numRowsAffected();
}

void Consulta::moverPara(int linha, bool bof, bool eof) {
    atual_ = linha;
    definirLimites(bof, eof);
    Q_EMIT registroMudou();
}

void Consulta::primeiro() {
    moverPara(0, true, linhas_.empty());
}

void Consulta::ultimo() {
    // With no rows, the position is 0 and both BOF and EOF are set.
    moverPara(linhas_.empty() ? 0 : static_cast<int>(linhas_.size()) - 1, linhas_.empty(), true);
}

// At the last row the position stays put and EOF is set.
void Consulta::proximo() {
    if (atual_ + 1 < static_cast<int>(linhas_.size()))
        moverPara(atual_ + 1, false, false);
    else
        moverPara(atual_, linhas_.empty(), true);
}

void Consulta::anterior() {
    if (atual_ > 0)
        moverPara(atual_ - 1, false, false);
    else
        moverPara(0, true, linhas_.empty());
}

void Consulta::irPara(int numero) {
    if (linhas_.empty())
        return;
    // numero counts from 1 and is clamped. With 3 rows, 0 goes to row 0 and 10 to row 2; EOF stays
    // false even at the last row.
    const int i = qBound(0, numero - 1, static_cast<int>(linhas_.size()) - 1);
    moverPara(i, i == 0, false);
}

int Consulta::indiceCampo(const QString& nome) const {
    for (int i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The first matching row becomes current. When nothing matches, the position is unchanged and the
// result is false.
bool Consulta::localizar(const QString& campo, const QVariant& valor) {
    const int c = indiceCampo(campo);
    if (c < 0)
        throw ErroBanco(QStringLiteral("Campo \"%1\" não encontrado.").arg(campo));
    for (int i = 0; i < static_cast<int>(linhas_.size()); ++i) {
        if (valoresIguais(linhas_[i][c], valor)) {
            moverPara(i, false, false);
            return true;
        }
    }
    return false;
}

QVariant Consulta::valor(const QString& campo) const {
    const int c = indiceCampo(campo);
    if (c < 0)
        throw ErroBanco(QStringLiteral("Campo \"%1\" não encontrado.").arg(campo));
    return valor(c);
}

QVariant Consulta::valor(int coluna) const {
    // Gives an empty QVariant for no rows or a bad column index, whereas the lookup by name throws
    // for an unknown field.
    if (linhas_.empty() || coluna < 0 || coluna >= colunas_.size())
        return QVariant();
    return linhas_[atual_][coluna];
}

}  // namespace lumeno
