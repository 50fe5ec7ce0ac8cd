/*
 * Stores, reads and deletes the mandatory-point rows of Medida that belong to one adjustment
 * window. A row's owner is the database session id plus a per-process window number. inserir
 * writes the rows, ler groups them back into points by counting identical rows, the apagar members
 * delete by owner, and filtro gives the predicate that hides other owners' rows. ler and
 * apagarCurva return nothing while the session has no current id, and filtro then admits only real
 * measurements.
 */
#include "curves/LinhasObrigatorias.h"

#include "data/Conexao.h"
#include "data/Consulta.h"
#include "data/SessaoBanco.h"

#include <QStringList>

#include <atomic>
#include <cmath>
#include <optional>
#include <set>

namespace lumeno {

LinhasObrigatorias::LinhasObrigatorias(Conexao& conexao) : conexao_(conexao) {
    // One counter shared by every instance in the process. It is atomic, so windows created on
    // different threads still get distinct numbers. The first window gets 1, so 0 never names a
    // window; apagar relies on that.
    static std::atomic<int> janelas{0};
    janela_ = ++janelas;
}

void LinhasObrigatorias::inserir(int estacao, int curva, const PontoObrigatorio& ponto,
                                 int& contador) {
    const qint64 sessao = conexao_.sessao().id();
    // Opens its own transaction only when the caller has none, so the max(numero) read and all the
    // inserts share one transaction. When the caller's transaction is used, confirming it is left
    // to the caller.
    std::optional<Transacao> transacao;
    if (!conexao_.emTransacao())
        transacao.emplace(conexao_);
    Consulta maior(conexao_);
    maior.SQL << QStringLiteral("select max(numero) as maior from medida where estacao = :est");
    maior.definirParametro(QStringLiteral("est"), estacao);
    maior.abrir();
    const Campo ultimo = maior.campo(QStringLiteral("maior"));
    // Raises the counter to the station's highest number when that is larger, so the new rows are
    // numbered above both. For example, a counter of 9999 and a station maximum of 10003.5 give
    // 10003, and the first new row is numbered 10004.
    if (!ultimo.nulo() && ultimo.comoReal() > contador)
        contador = static_cast<int>(std::floor(ultimo.comoReal()));

    Consulta q(conexao_);
    q.SQL << QStringLiteral(
                 "insert into medida (estacao, numero, cota, vazao, ponto_obrigatorio, sessao, "
                 "janela)")
          << QStringLiteral("values (:estacao, :numero, :cota, :vazao, :curva, :sessao, :janela)");
    q.definirParametro(QStringLiteral("estacao"), estacao);
    q.definirParametro(QStringLiteral("cota"), ponto.cota);
    q.definirParametro(QStringLiteral("vazao"), ponto.vazao);
    q.definirParametro(QStringLiteral("curva"), curva);
    q.definirParametro(QStringLiteral("sessao"), sessao);
    q.definirParametro(QStringLiteral("janela"), janela_);
    // Inserts one row per unit of weight, with consecutive numbers. A weight of 0 or less inserts
    // nothing, and the counter ends at the last number used.
    for (int i = 0; i < ponto.peso; ++i) {
        ++contador;
        q.definirParametro(QStringLiteral("numero"), contador);
        q.executar();
    }
    if (transacao)
        transacao->confirmar();
}

std::map<int, std::vector<PontoObrigatorio>> LinhasObrigatorias::ler(int estacao) {
    std::map<int, std::vector<PontoObrigatorio>> pontos;
    const qint64 sessao = conexao_.sessao().idAtual();
    if (sessao == 0)
        return pontos;
    Consulta q(conexao_);
    // Identical rows of one curve collapse into one point whose weight is their count. Two points
    // with the same stage and discharge on one curve therefore read back as a single point with
    // the summed weight.
    q.SQL << QStringLiteral("select ponto_obrigatorio, cota, vazao, count(*) as peso")
          << QStringLiteral("from medida where estacao = :est and ponto_obrigatorio <> 0")
          << QStringLiteral("and sessao = :sessao and janela = :janela")
          << QStringLiteral("group by ponto_obrigatorio, cota, vazao")
          << QStringLiteral("order by ponto_obrigatorio, cota, vazao");
    q.definirParametro(QStringLiteral("est"), estacao);
    q.definirParametro(QStringLiteral("sessao"), sessao);
    q.definirParametro(QStringLiteral("janela"), janela_);
    q.abrir();
    for (q.primeiro(); !q.eof(); q.proximo())
        pontos[q.campo(QStringLiteral("ponto_obrigatorio")).comoInteiro()].push_back(
            {q.campo(QStringLiteral("cota")).comoReal(),
             q.campo(QStringLiteral("vazao")).comoReal(),
             q.campo(QStringLiteral("peso")).comoInteiro()});
    return pontos;
}

std::vector<PontoObrigatorio> LinhasObrigatorias::ler(int estacao, int curva) {
    auto todos = ler(estacao);
    const auto it = todos.find(curva);
    // Moves the curve's vector out of the local map instead of copying it. An unknown curve gives
    // an empty vector.
    return it == todos.end() ? std::vector<PontoObrigatorio>() : std::move(it->second);
}

int LinhasObrigatorias::apagar() {
    return apagar(conexao_, janela_);
}

int LinhasObrigatorias::apagarAbandonadas(Conexao& conexao) {
    return apagar(conexao, 0);
}

// Classifies every owner of mandatory rows into three groups: rows with a null session, this
// session's rows (deleted only for window janela), and other sessions, each checked for liveness.
// The delete then names only null sessions, this session's own window and dead sessions, so a live
// foreign session's rows are never touched.
int LinhasObrigatorias::apagar(Conexao& conexao, int janela) {
    SessaoBanco& sessao = conexao.sessao();
    const qint64 propria = sessao.idAtual();
    Consulta donos(conexao);
    donos.SQL << QStringLiteral(
        "select distinct sessao, janela from medida where ponto_obrigatorio <> 0");
    donos.abrir();
    bool semDono = false, proprias = false;
    std::set<qint64> vivas, mortas;
    for (donos.primeiro(); !donos.eof(); donos.proximo()) {
        const Campo dono = donos.campo(QStringLiteral("sessao"));
        const qint64 s = dono.valor().toLongLong();
        if (dono.nulo()) {
            semDono = true;
        } else if (propria != 0 && s == propria) {
            proprias = proprias || donos.campo(QStringLiteral("janela")).comoInteiro() == janela;
        } else if (!vivas.count(s) && !mortas.count(s)) {
            (sessao.viva(s) ? vivas : mortas).insert(s);
        }
    }
    QStringList quais;
    if (semDono)
        quais << QStringLiteral("sessao is null");
    if (proprias)
        quais << QStringLiteral("(sessao = %1 and janela = %2)").arg(propria).arg(janela);
    if (!mortas.empty()) {
        QStringList lista;
        for (const qint64 s : mortas)
            lista << QString::number(s);
        quais << QStringLiteral("sessao in (%1)").arg(lista.join(QStringLiteral(", ")));
    }
    // With nothing to delete, no statement is run at all, so nothing is written.
    if (quais.isEmpty())
        return 0;
    Consulta q(conexao);
    // The clauses are joined with or. For example, null-session rows plus dead sessions 5 and 9
    // give "sessao is null or sessao in (5, 9)" inside the parentheses.
    q.SQL << QStringLiteral("delete from medida where ponto_obrigatorio <> 0 and (%1)")
                 .arg(quais.join(QStringLiteral(" or ")));
    return q.executar();
}

int LinhasObrigatorias::apagarCurva(int estacao, int curva) {
    const qint64 sessao = conexao_.sessao().idAtual();
    if (sessao == 0)
        return 0;
    Consulta q(conexao_);
    q.SQL << QStringLiteral(
        "delete from medida where estacao = :est and ponto_obrigatorio = :curva "
        "and sessao = :sessao and janela = :janela");
    q.definirParametro(QStringLiteral("est"), estacao);
    q.definirParametro(QStringLiteral("curva"), curva);
    q.definirParametro(QStringLiteral("sessao"), sessao);
    q.definirParametro(QStringLiteral("janela"), janela_);
    return q.executar();
}

// Columns are qualified with "medida." so the predicate stays unambiguous when a statement names
// other tables. Without a current session id, only real measurements pass.
QString LinhasObrigatorias::filtro() const {
    const qint64 sessao = conexao_.sessao().idAtual();
    if (sessao == 0)
        return QStringLiteral("(medida.ponto_obrigatorio = 0)");
    return QStringLiteral(
               "(medida.ponto_obrigatorio = 0 or (medida.sessao = %1 and medida.janela = %2))")
        .arg(sessao)
        .arg(janela_);
}

}  // namespace lumeno
