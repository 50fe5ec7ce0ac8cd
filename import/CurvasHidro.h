// The network's official rating curves (tables CurvaDescarga and CurvaDescargaTabelaVazao
// of its Access file, or its CSV download curvadescarga_C_<station>.zip) as saved ratings:
// one rating per station, consistency level and period of validity, named for them
// ("Oficial NC2 1995-2008"; when two periods of one level share their years, with the
// dates: "Oficial NC2 15/09/2005-13/11/2005").
//
// Each row is a segment: its stage range CotaMinima … CotaMaxima (cm) becomes the curve's
// CotaMin … CotaMax, and its curve:
//   TipoCurva 1, an equation in H = h/100 (m), the parameters kept to the bit:
//     TipoEquacao 1  Q = CoefA · (H − CoefH0)^CoefN  → power law, K, H0, M;
//     TipoEquacao 2, 3, 4  Q = CoefA0 + CoefA1·H (+ CoefA2·H² (+ CoefA3·H³)) → polynomial
//     in metres of degree 1, 2, 3;
//   TipoCurva 2, a table of stage–discharge points, read linearly between them: the rows of
//     CurvaDescargaTabelaVazao with the segment's RegistroID (not removed), by stage; in the
//     CSV the "Vazao;Cota;" pairs after TabelaPassoCota, written cumulatively as the
//     profiles' verticals are (the whole list last); where the CSV gives no stages, as the
//     network's downloads do, the i-th smallest discharge is at CotaMinima + i·TabelaPassoCota
//     (i from 0), and the list must hold (CotaMaxima − CotaMinima)/TabelaPassoCota + 1 of them.
// The segments of a rating are numbered from the lowest range up; the network's NumeroCurva
// ("01/02") is kept in the curve's description. The period of validity is
// PeriodoValidadeInicio … PeriodoValidadeFim (in the CSV, Excel day numbers: 36526 is
// 01/01/2000); an empty end leaves it open.
//
// Refused as damage, naming the row: a row without station, level or stage range, a range
// whose minimum is above its maximum, an unknown TipoCurva or TipoEquacao, an equation
// without its coefficients, a table with fewer than two points, two points at one stage, or
// a CSV table that does not grow one pair a step. Rows marked Removido = 1 or
// ImportadoRepetido = 1 are never taken.
#pragma once

#include "curves/AjustesSalvos.h"
#include "import/FonteHidro.h"

#include <vector>

namespace lumeno {

struct EstacaoCurvasHidro {
    EstacaoHidro estacao;
    // By level, then by start of validity; each with `oficial`, `nivel`, name, period, a
    // note naming the file, and its segments.
    std::vector<AjusteSalvo> ajustes;

    // The levels it has, in order.
    std::vector<int> niveis() const;
};

class CurvasHidro {
public:
    static std::vector<PedidoTabela> pedidos();
    static CurvasHidro doAccess(LeitorMdb& leitor);
    static CurvasHidro doHidroWeb(const QString& caminho);
    static CurvasHidro doCsv(const QByteArray& csv, const QString& arquivo);

    const QString& arquivo() const { return arquivo_; }
    bool doArquivoAccess() const { return access_; }
    const std::vector<EstacaoCurvasHidro>& estacoes() const { return estacoes_; }

private:
    QString arquivo_;
    bool access_ = false;
    std::vector<EstacaoCurvasHidro> estacoes_;
};

// The day an Excel day number stands for (1899-12-30 plus that many days); invalid when it
// is not a whole number within the years 1900 … 9999.
QDate dataExcel(double dias);

}  // namespace lumeno
