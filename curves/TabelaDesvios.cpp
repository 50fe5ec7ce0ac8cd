/*
 * Keeps a fixed table of deviation texts, one for each position from 1 to tamanho, and fills it
 * from a curve's measurements. calcular asks the caller for each measurement's position, works out
 * the percent deviation of the curve's discharge from the measured one, and stores it as text of
 * at most 10 characters. reiniciar sets every entry back to semDesvio.
 */
#include "curves/TabelaDesvios.h"

#include "app/Formato.h"
#include "curves/AjusteCurva.h"

namespace lumeno {

void TabelaDesvios::reiniciar() {
    entradas_.fill(semDesvio);
}

QString TabelaDesvios::texto(int posicao) const {
    // Positions are 1-based. Anything outside 1..tamanho returns semDesvio instead of indexing
    // outside the array.
    if (posicao < 1 || posicao > tamanho)
        return semDesvio;
    return entradas_[static_cast<size_t>(posicao - 1)];
}

void TabelaDesvios::definir(int posicao, const QString& texto) {
    // Out-of-range positions are silently ignored, and texts longer than 10 characters are cut.
    if (posicao >= 1 && posicao <= tamanho)
        entradas_[static_cast<size_t>(posicao - 1)] = texto.left(10);
}

QString TabelaDesvios::textoDesvio(double desvio) {
    // The '%' is added before cutting, so a number text of 10 or more characters loses its sign.
    return (fixo2(desvio) + QLatin1Char('%')).left(10);
}

std::optional<double> TabelaDesvios::valorDesvio(const QString& texto) {
    bool ok = false;
    // Drops the last character, the '%' that textoDesvio appends, before parsing. Text that does
    // not parse gives nullopt.
    const double v = texto.left(texto.size() - 1).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> TabelaDesvios::desvio(const CurvaTrecho& curva, const LinhaMedida& linha) {
    if (!AlgoritmoCurva::calculavel(curva.Algoritmo))
        return std::nullopt;
    // A measured discharge of zero has no relative deviation.
    if (linha.vazao == 0)
        return std::nullopt;
    // Positive when the curve overestimates: a curve discharge of 110 against a measured 100 gives
    // (110 − 100) / 100 · 100 = 10.
    const double qc = VazaoCurva(curva, linha.cota);
    return (qc - linha.vazao) / linha.vazao * 100;
}

int TabelaDesvios::calcular(const CurvaTrecho& curva,
                            const std::function<int(double numero)>& posicaoDe) {
    // Holds the last mapped position in measurement order, not the highest, and stays 0 when no
    // measurement maps. A position whose deviation cannot be computed keeps its earlier text.
    int ultima = 0;
    for (const LinhaMedida& linha : curva.Medicoes) {
        const int posicao = posicaoDe(linha.numero);
        if (posicao <= 0)
            continue;
        ultima = posicao;
        if (const auto d = desvio(curva, linha))
            definir(posicao, textoDesvio(*d));
    }
    return ultima;
}

}  // namespace lumeno
