/*
 * A dialog that shows rows of extrapolated points in a sortable table and exports them to a
 * spreadsheet. preencher replaces the whole table. The export reads the cells back in the order
 * shown and passes them, with Codigo and Anexo set by the caller, to exportarRelacaoVazoes.
 */
#include "curves/ui/TMostrarPontosExtrapolados.h"

#include "app/GravacaoArquivo.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Interacao.h"
#include "components/CelulaOrdenavel.h"
#include "components/LarguraColunas.h"
#include "curves/RelacaoVazoes.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lumeno {

TMostrarPontosExtrapolados::TMostrarPontosExtrapolados(Contexto& contexto, QWidget* pai)
    : QDialog(pai), contexto_(contexto) {
    setWindowTitle(QStringLiteral("Pontos extrapolados"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    GradePontosExtrap = new QTableWidget(0, 6, this);
    GradePontosExtrap->verticalHeader()->setVisible(false);
    // Rows and header of 16 pixels, or as high as the font needs.
    alturaLinha_ = std::max(16, GradePontosExtrap->fontMetrics().height() + 4);
    GradePontosExtrap->verticalHeader()->setDefaultSectionSize(std::max(18, alturaLinha_));
    GradePontosExtrap->horizontalHeader()->setFixedHeight(
        std::max(16, GradePontosExtrap->horizontalHeader()->sizeHint().height()));
    GradePontosExtrap->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GradePontosExtrap->setSortingEnabled(true);
    layout->addWidget(GradePontosExtrap);
    bo_exportar = new QPushButton(QStringLiteral("     &Exportar dados"), this);
    layout->addWidget(bo_exportar, 0, Qt::AlignLeft);
    resize(560, 420);
    connect(bo_exportar, &QPushButton::clicked, this,
            comando(contexto_.interacao, [this] { bo_exportarClick(); }));
}

void TMostrarPontosExtrapolados::preencher(const QStringList& cabecalho,
                                           const std::vector<QStringList>& linhas) {
    // Sorting is off while filling; with it on, each setItem could move the row being filled and
    // scatter its cells.
    GradePontosExtrap->setSortingEnabled(false);
    GradePontosExtrap->clearContents();
    GradePontosExtrap->setRowCount(static_cast<int>(linhas.size()));
    // There are always at least six columns, even when the header is shorter.
    GradePontosExtrap->setColumnCount(std::max<int>(6, static_cast<int>(cabecalho.size())));
    GradePontosExtrap->setHorizontalHeaderLabels(cabecalho);
    for (int r = 0; r < static_cast<int>(linhas.size()); ++r) {
        // Cells beyond the column count are dropped, and short rows leave the rest of their cells
        // empty.
        for (int c = 0; c < GradePontosExtrap->columnCount() && c < linhas[r].size(); ++c) {
            auto* celula = new CelulaOrdenavel(linhas[r][c]);
            // The first four columns are right-aligned.
            if (c < 4)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GradePontosExtrap->setItem(r, c, celula);
        }
        GradePontosExtrap->setRowHeight(r, alturaLinha_);
    }
    // Rows in the listing's order until the user sorts by a column; a column sorts by its
    // values, and the export writes the rows in the order shown.
    GradePontosExtrap->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    GradePontosExtrap->setSortingEnabled(true);
    // The designed widths (the number's column the widest), or the titles' and values'.
    ajustarColunasEJanela(this, GradePontosExtrap, {64, 64, 64, 64, 113, 64, 70});
    // Exporting is possible only while the table has rows.
    bo_exportar->setEnabled(!linhas.empty());
}

void TMostrarPontosExtrapolados::bo_exportarClick() {
    const auto arquivo = pedirArquivoPlanilha(contexto_.interacao);
    if (!arquivo)
        return;
    QStringList cabecalho;
    for (int c = 0; c < GradePontosExtrap->columnCount(); ++c) {
        const QTableWidgetItem* h = GradePontosExtrap->horizontalHeaderItem(c);
        // A missing header or cell becomes an empty string, so every exported row has columnCount
        // entries.
        cabecalho << (h ? h->text() : QString());
    }
    std::vector<QStringList> linhas;
    for (int r = 0; r < GradePontosExtrap->rowCount(); ++r) {
        QStringList linha;
        for (int c = 0; c < GradePontosExtrap->columnCount(); ++c) {
            const QTableWidgetItem* celula = GradePontosExtrap->item(r, c);
            linha << (celula ? celula->text() : QString());
        }
        linhas.push_back(linha);
    }
    const int vazios = exportarRelacaoVazoes(*arquivo, Codigo, cabecalho, linhas, Anexo);
    // The count returned by the export goes into the confirmation message.
    contexto_.interacao.mensagem(mensagemArquivoGravado(*arquivo, vazios), QString());
}

}  // namespace lumeno
