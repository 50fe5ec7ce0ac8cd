/*
 * Holds the database side of the imports: counting what a station already has, phrasing the
 * replace question, and storing rows through the substituirLinhas template. The counts from
 * contarMedicoes and contarPontos feed perguntaSubstituicao and perguntaSubstituicaoPontos.
 * gravarMedicoes and gravarPontos each hand substituirLinhas their insert statement and a binding
 * lambda. Every statement failure passes through executarRegistro, which turns it into an error
 * naming the record.
 */
#include "import/GravacaoImportacao.h"

#include "app/ErroLumeno.h"
#include "data/Conexao.h"
#include "data/Consulta.h"
#include "data/Dialeto.h"

#include <QSqlError>
#include <QSqlQuery>

namespace lumeno {

void apagarDaEstacao(Conexao& conexao, const char* tabela, int idEstacao) {
    Consulta q(conexao);
    // A table name cannot be a bound parameter, so it is spliced into the text. Only the station
    // id is bound.
    q.SQL << QStringLiteral("delete from %1 where estacao = :est").arg(QLatin1String(tabela));
    q.definirParametro(QStringLiteral("est"), idEstacao);
    q.executar();
}

// Success returns quietly. A duplicate key is thrown as ErroViolacaoChave, separate from
// ErroBanco, so callers can tell the two apart. For example: "Número de medição repetido no
// arquivo; nada foi importado (registro 3)".
void executarRegistro(QSqlQuery& q, int registro, const QString& repetido) {
    if (q.exec())
        return;
    const QSqlError erro = q.lastError();
    if (dialeto::violacaoChave(erro))
        throw ErroViolacaoChave(
            QStringLiteral("%1; nada foi importado (registro %2)").arg(repetido).arg(registro));
    QString texto = dialeto::textoErro(erro, QString(), QStringLiteral("nada foi importado"));
    // A trailing period is dropped so the record number can follow and the text ends with a single
    // period. For example, "x." becomes "x (registro 7).".
    texto.chop(texto.endsWith(QLatin1Char('.')) ? 1 : 0);
    throw ErroBanco(QStringLiteral("%1 (registro %2).").arg(texto).arg(registro));
}

std::optional<int> estacaoPorCodigo(Conexao& conexao, int codigo) {
    Consulta q(conexao);
    q.SQL << QStringLiteral("select IdEstacao from estacao where codigo = :codigo");
    q.definirParametro(QStringLiteral("codigo"), codigo);
    q.abrir();
    if (q.vazio())
        return std::nullopt;
    return q.campo(QStringLiteral("IdEstacao")).comoInteiro();
}

namespace {
// `filtro` is appended as raw SQL after the where clause, so it must begin with " and …". The
// count is read back through the alias total.
int contar(Conexao& conexao, const char* tabela, int idEstacao, const QString& filtro = {}) {
    Consulta q(conexao);
    q.SQL << QStringLiteral("select count(*) as total from %1 where estacao = :est")
                     .arg(QLatin1String(tabela)) +
                 filtro;
    q.definirParametro(QStringLiteral("est"), idEstacao);
    q.abrir();
    return q.campo(QStringLiteral("total")).comoInteiro();
}

}  // namespace

QString perguntaSubstituicaoDe(int codigo, int existentes, int novas, const QString& um,
                               const QString& varios, bool fem) {
    // A count of 1 takes the singular word, and any other count, including 0, takes the plural.
    // For example, 1 gives "1 medição" and 43 gives "43 medições".
    const QString quantos = existentes == 1
                                ? QStringLiteral("1 ") + um
                                : QString::number(existentes) + QLatin1Char(' ') + varios;
    QString destino;
    // A file with no rows for the station deletes what it has, so the wording says "apagadas"
    // rather than "substituídas".
    if (novas == 0) {
        destino = (existentes == 1 ? (fem ? QStringLiteral("que será apagada")
                                          : QStringLiteral("que será apagado"))
                                   : (fem ? QStringLiteral("que serão apagadas")
                                          : QStringLiteral("que serão apagados"))) +
                  (fem ? QStringLiteral(": o arquivo não traz nenhuma")
                       : QStringLiteral(": o arquivo não traz nenhum"));
    } else {
        destino = existentes == 1 ? (fem ? QStringLiteral("que será substituída")
                                         : QStringLiteral("que será substituído"))
                                  : (fem ? QStringLiteral("que serão substituídas")
                                         : QStringLiteral("que serão substituídos"));
        // "pela/pelo" or "pelas/pelos" agrees with the number of new rows, not with the existing
        // ones.
        const QString pelos = novas == 1
                                  ? (fem ? QStringLiteral("pela") : QStringLiteral("pelo"))
                                  : (fem ? QStringLiteral("pelas") : QStringLiteral("pelos"));
        destino += QStringLiteral(" %1 %2 do arquivo").arg(pelos).arg(novas);
    }
    return QStringLiteral("A estação %1 já tem %2, %3. Continuar?")
        .arg(codigo)
        .arg(quantos, destino);
}

int contarMedicoes(Conexao& conexao, int idEstacao) {
    // Only rows with ponto_obrigatorio 0 are counted, which matches the 0 that gravarMedicoes
    // writes.
    return contar(conexao, "medida", idEstacao, QStringLiteral(" and ponto_obrigatorio = 0"));
}

int contarPontos(Conexao& conexao, int idEstacao) {
    return contar(conexao, "ponto", idEstacao);
}

QString perguntaSubstituicao(int codigo, int existentes, int novas) {
    return perguntaSubstituicaoDe(codigo, existentes, novas, QStringLiteral("medição"),
                                  QStringLiteral("medições"), true);
}

QString perguntaSubstituicaoPontos(int codigo, int existentes, int novas) {
    return perguntaSubstituicaoDe(codigo, existentes, novas, QStringLiteral("ponto de seção"),
                                  QStringLiteral("pontos de seção"), false);
}

int gravarMedicoes(Conexao& conexao, int idEstacao, const std::vector<ResumoMedicao>& medicoes,
                   const ProgressoImportacao& progresso) {
    // Placeholders 0–6 are bound per row, while Ponto_obrigatorio is the literal 0 in the SQL. The
    // lambda captures the station id by value.
    return substituirLinhas(
        conexao, "medida", idEstacao, medicoes,
        QStringLiteral("insert into medida (Estacao, Data, Numero, Cota, Vazao, Velocidade, Area, "
                       "Ponto_obrigatorio) values (?, ?, ?, ?, ?, ?, ?, 0)"),
        progresso, [idEstacao](QSqlQuery& q, const ResumoMedicao& m) {
            q.bindValue(0, idEstacao);
            q.bindValue(1, m.data);
            q.bindValue(2, m.numero);
            q.bindValue(3, m.cota);
            q.bindValue(4, m.vazao);
            q.bindValue(5, m.velocidade);
            q.bindValue(6, m.area);
        });
}

int gravarPontos(Conexao& conexao, int idEstacao, const std::vector<PontoSecao>& pontos,
                 const ProgressoImportacao& progresso) {
    // Binds the station and the point's X and Y to the three placeholders for each point.
    return substituirLinhas(conexao, "ponto", idEstacao, pontos,
                            QStringLiteral("insert into ponto (Estacao, X, Y) values (?, ?, ?)"),
                            progresso, [idEstacao](QSqlQuery& q, const PontoSecao& p) {
                                q.bindValue(0, idEstacao);
                                q.bindValue(1, p.x);
                                q.bindValue(2, p.y);
                            });
}

}  // namespace lumeno
