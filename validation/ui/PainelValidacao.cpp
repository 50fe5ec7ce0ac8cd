/*
 * Shows one curve's validation in a caption and a read-only three-column table. The constructor
 * builds the widgets once. Each `mostrar` call recomputes the validation from the curve and
 * rewrites every row, so the panel keeps no state beyond its widgets.
 */
#include "validation/ui/PainelValidacao.h"

#include "validation/ValidacaoCurva.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumeno {

PainelValidacao::PainelValidacao(QWidget* pai) : QWidget(pai) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    lblCurva = new QLabel(this);
    lblCurva->setWordWrap(true);
    layout->addWidget(lblCurva);
    grdFiguras = new QTableWidget(0, 3, this);
    grdFiguras->setHorizontalHeaderLabels(
        {QStringLiteral("Figura"), QStringLiteral("Valor"), QStringLiteral("Resultado")});
    grdFiguras->verticalHeader()->hide();
    grdFiguras->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFiguras->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFiguras->setWordWrap(true);
    // With elision off and word wrap on, long descriptions wrap onto more lines instead of being
    // cut with an ellipsis.
    grdFiguras->setTextElideMode(Qt::ElideNone);
    QHeaderView* cabecalho = grdFiguras->horizontalHeader();
    cabecalho->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The stretched middle column takes the remaining width, so wrapping happens there. The other
    // two columns fit their contents.
    cabecalho->setSectionResizeMode(1, QHeaderView::Stretch);
    cabecalho->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Rows grow with their wrapped text.
    grdFiguras->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(grdFiguras, 1);
}

void PainelValidacao::mostrar(const CurvaTrecho& curva, int numero) {
    const ValidacaoCurva v = ValidarCurva(curva);
    lblCurva->setText(QStringLiteral("Curva %1, sobre as medições em que foi ajustada; desvio "
                                     "= ln Q medida − ln Q da curva, positivo acima da curva; o "
                                     "viés é a média de 100·(Q − Qc)/Qc.")
                          .arg(numero));
    const std::vector<LinhaValidacao> linhas = DescreverValidacao(v);
    // `clearContents` deletes the old items while keeping the headers, and `setRowCount` then
    // drops or adds rows to match the new line count.
    grdFiguras->clearContents();
    grdFiguras->setRowCount(static_cast<int>(linhas.size()));
    for (int r = 0; r < static_cast<int>(linhas.size()); ++r) {
        const LinhaValidacao& l = linhas[static_cast<size_t>(r)];
        grdFiguras->setItem(r, 0, new QTableWidgetItem(l.figura));
        // The middle column holds the line's description text.
        grdFiguras->setItem(r, 1, new QTableWidgetItem(l.descricao));
        auto* resultado = new QTableWidgetItem(l.resultado);
        QFont negrito = resultado->font();
        negrito.setBold(true);
        resultado->setFont(negrito);
        // The colour is chosen by comparing the text with each verdict's text. Any other text, an
        // empty result included, falls through to amber.
        if (l.resultado == textoVeredito(Veredito::Passa))
            resultado->setForeground(QColor(0, 120, 0));
        else if (l.resultado == textoVeredito(Veredito::NaoPassa))
            resultado->setForeground(QColor(190, 0, 0));
        else if (l.resultado == textoVeredito(Veredito::AmostraInsuficiente))
            resultado->setForeground(QColor(110, 110, 110));
        else
            resultado->setForeground(QColor(170, 100, 0));
        grdFiguras->setItem(r, 2, resultado);
    }
}

}  // namespace lumeno
