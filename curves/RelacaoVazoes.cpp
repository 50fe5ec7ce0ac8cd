/*
 * Turns a measurement cursor and a deviation table into display rows of stage, discharge, computed
 * discharge and deviation. It also writes such rows, plus an optional appendix, to a spreadsheet.
 * The listing rows are strings, and the export parses the first five of them back into numbers.
 */
#include "curves/RelacaoVazoes.h"

#include "app/Formato.h"
#include "components/EscritorPlanilha.h"
#include "data/Consulta.h"

namespace lumeno {

std::vector<QStringList> linhasRelacaoVazoes(Consulta& medidas, const TabelaDesvios& desvios) {
    std::vector<QStringList> linhas;
    // Saves the record position so the caller's cursor can be put back after the walk. A position
    // of 0 or less is not restored.
    const int atual = medidas.numeroRegistro();
    PercursoSilencioso percurso(medidas);
    int posicao = 1;
    for (medidas.primeiro(); !medidas.eof(); medidas.proximo(), ++posicao) {
        const double vazao = medidas.campo(QStringLiteral("vazao")).comoReal();
        // Deviations are looked up by the row's 1-based position in the cursor, not by measurement
        // number. For example, a discharge of 10 with a deviation of 5 gives 10.50 as the computed
        // discharge.
        const QString desvio = desvios.texto(posicao);
        const auto d = TabelaDesvios::valorDesvio(desvio);
        linhas.push_back({fixo2(medidas.campo(QStringLiteral("cota")).comoReal()), fixo2(vazao),
                          d ? fixo2(vazao * (100 + *d) / 100) : QString(), desvio,
                          medidas.campo(QStringLiteral("numero")).comoTexto(),
                          medidas.campo(QStringLiteral("data")).comoTexto()});
    }
    if (atual > 0)
        medidas.irPara(atual);
    return linhas;
}

int exportarRelacaoVazoes(const QString& arquivo, const QString& codigo,
                          const QStringList& cabecalho, const std::vector<QStringList>& linhas,
                          const std::vector<QVariantList>& anexo) {
    EscritorPlanilha planilha(arquivo, QStringLiteral("Sheet1"));
    planilha.escreverTexto(1, 0, QStringLiteral("Código: ") + codigo);
    for (int c = 0; c < cabecalho.size(); ++c)
        if (!cabecalho[c].isEmpty())
            planilha.escreverTexto(c + 1, 1, cabecalho[c]);
    int r = 2;
    for (const QStringList& linha : linhas) {
        // Columns 0–4 are written as numbers one column to the right, from spreadsheet column B.
        // Column 3 loses its last character, the percent sign, before parsing.
        for (int c = 0; c <= 4 && c < linha.size(); ++c) {
            QString texto = linha[c];
            if (c == 3)
                texto.chop(1);  // the "%"
            // A cell without a value ("---", or empty) stays empty.
            if (texto.trimmed().isEmpty() || texto == QLatin1String("--"))
                continue;
            planilha.escreverNumero(c + 1, r, lerReal(texto));
        }
        if (linha.size() > 5)
            planilha.escreverTexto(6, r, linha[5]);
        for (int c = 6; c < linha.size(); ++c)
            if (!linha[c].isEmpty())
                planilha.escreverTexto(c + 1, r, linha[c]);
        ++r;
    }
    // An empty row separates the listing from the appendix only when there is an appendix.
    if (!anexo.empty())
        ++r;
    for (const QVariantList& linha : anexo) {
        for (int c = 0; c < linha.size(); ++c) {
            const QVariant& v = linha[c];
            if (v.isNull())
                continue;
            // Only variants holding a double become number cells. Integers and every other type
            // are written as their text.
            if (v.typeId() == QMetaType::Double)
                planilha.escreverNumero(c + 1, r, v.toDouble());
            else
                planilha.escreverTexto(c + 1, r, v.toString());
        }
        ++r;
    }
    planilha.fechar();
    return planilha.valoresVazios();
}

}  // namespace lumeno
