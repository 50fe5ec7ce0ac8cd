// The stations of the network's Access file as the stage and curve imports name them: the
// code, name and river of each (Estacao), with the river's name (Rio).
#pragma once

#include "import/FonteHidro.h"

#include <QHash>

namespace lumeno {

// The requests of Estacao and Rio, in this order.
std::vector<PedidoTabela> pedidosEstacoesHidro();

// The stations of the two tables read, by code (the first row of a code; a river code the
// river table holds twice gives its first name).
QHash<qint64, EstacaoHidro> estacoesHidro(const TabelaMdb& estacao, const TabelaMdb& rio);

// The station of that code: the file's when it has it, otherwise the code alone (a CSV
// download names no station).
EstacaoHidro estacaoHidro(const QHash<qint64, EstacaoHidro>& estacoes, qint64 codigo);

}  // namespace lumeno
