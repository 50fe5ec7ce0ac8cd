/*
 * Builds the station list the stage and curve imports use from the Estacao and Rio tables. River
 * names are gathered first so each station can carry its river's name. Stations are then keyed by
 * code, and a lookup by code falls back to a station holding only that code.
 */
#include "import/EstacoesHidro.h"

namespace lumeno {

std::vector<PedidoTabela> pedidosEstacoesHidro() {
    constexpr auto I = TipoColuna::Inteiro;
    constexpr auto T = TipoColuna::Texto;
    return {{QStringLiteral("Estacao"),
             {{QStringLiteral("codigo"), I},
              {QStringLiteral("nome"), T},
              {QStringLiteral("RioCodigo"), I}}},
            {QStringLiteral("Rio"), {{QStringLiteral("Codigo"), I}, {QStringLiteral("Nome"), T}}}};
}

QHash<qint64, EstacaoHidro> estacoesHidro(const TabelaMdb& estacao, const TabelaMdb& rio) {
    QHash<qint64, QString> rios;
    // Indexes 0 and 1 follow the column order requested for Rio in pedidosEstacoesHidro. Rows with
    // a null code are skipped. The contains check keeps the first name of a repeated code, since
    // insert would overwrite it.
    for (const auto& l : rio.linhas)
        if (!l[0].isNull() && !rios.contains(l[0].toLongLong()))
            rios.insert(l[0].toLongLong(), l[1].toString());
    QHash<qint64, EstacaoHidro> r;
    for (const auto& l : estacao.linhas) {
        // A null code is skipped, and a repeated code keeps its first row for the same reason as
        // the rivers.
        if (l[0].isNull() || r.contains(l[0].toLongLong()))
            continue;
        EstacaoHidro e;
        e.codigo = static_cast<int>(l[0].toLongLong());
        e.nome = l[1].toString();
        // The raw value is kept, so a null river stays null. A river code missing from Rio gives
        // an empty name through value().
        e.rioCodigo = l[2];
        if (!l[2].isNull())
            e.nomeRio = rios.value(l[2].toLongLong());
        r.insert(l[0].toLongLong(), e);
    }
    return r;
}

EstacaoHidro estacaoHidro(const QHash<qint64, EstacaoHidro>& estacoes, qint64 codigo) {
    if (const auto it = estacoes.find(codigo); it != estacoes.end())
        return *it;
    EstacaoHidro e;
    e.codigo = static_cast<int>(codigo);
    return e;
}

}  // namespace lumeno
