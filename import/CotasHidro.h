// The network's stage record (table Cotas of its Access file, or its CSV download
// cotas_C_<station>.zip), read whole into each station's stages by consistency level.
//
// One row per station, consistency level, month (Data, its first day) and kind:
// MediaDiaria 0 holds the readings taken at one time of day (Hora) on each day of the month
// (CotaNN, stage in cm, and CotaNNStatus); MediaDiaria 1 holds the daily means. An empty
// CotaNN is no stage (its status alone is dropped). The network's status: 0 Branco, 1 Real,
// 2 Estimado, 3 Duvidoso, 4 Régua seca, or empty.
//
// Decided beyond the network's description:
//  - rows marked Removido = 1 (deleted) or ImportadoRepetido = 1 (a repeated import of
//    another row) are never taken; the CSV has neither column;
//  - a row without station, level, month or kind, a reading row without Hora, a status
//    other than 0 … 4, a stage on a day the month does not have (31/04), and the same day
//    and time (or the same day's mean) given twice for one station and level are damage:
//    the whole file is refused, naming the row (the CSV's line, the Access file's RegistroID).
// Stages are the numbers of the network's Single columns, as LeitorMdb reads them.
#pragma once

#include "import/FonteHidro.h"
#include "series/RegistroCotas.h"

#include <QHash>

#include <vector>

namespace lumeno {

struct EstacaoCotasHidro {
    EstacaoHidro estacao;            // code, and name and river when the file has them
    std::vector<CotasNivel> niveis;  // by level, none empty
};

class CotasHidro {
public:
    // The tables and columns read of an Access file.
    static std::vector<PedidoTabela> pedidos();
    // Reads and checks the whole stage record (throws ErroImportacao or ErroArquivoMdb).
    static CotasHidro doAccess(LeitorMdb& leitor);
    static CotasHidro doHidroWeb(const QString& caminho);
    // Over a CSV's bytes; `arquivo` names it in messages.
    static CotasHidro doCsv(const QByteArray& csv, const QString& arquivo);

    const QString& arquivo() const { return arquivo_; }
    bool doArquivoAccess() const { return access_; }
    // The stations that have stages, by code.
    const std::vector<EstacaoCotasHidro>& estacoes() const { return estacoes_; }

private:
    // From the Cotas rows (the first column names the row in messages: the Access file's
    // RegistroID, the CSV's line) and the file's stations by code.
    static CotasHidro deTabelas(const QString& arquivo, bool access, const TabelaMdb& cotas,
                                const QHash<qint64, EstacaoHidro>& estacoes);

    QString arquivo_;
    bool access_ = false;
    std::vector<EstacaoCotasHidro> estacoes_;
};

}  // namespace lumeno
