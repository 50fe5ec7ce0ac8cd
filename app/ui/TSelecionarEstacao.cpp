/*
 * Builds the station picker and runs it. Each showing clears `Escolhida` and refills the list
 * through `carregarAoMostrar`, with the first row selected. Ok, Return or a double click run
 * `bo_okClick` through `comando`. `bo_okClick` moves the station query onto the selected row's
 * IdEstacao and closes the dialog. `Escolhida` turns true only when that move succeeds, so callers
 * read it after the dialog has closed.
 */
#include "app/ui/TSelecionarEstacao.h"

#include "app/ui/Comando.h"
#include "app/ui/ListaEstacoes.h"
#include "data/TDM.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumeno {

TSelecionarEstacao::TSelecionarEstacao(Interacao& interacao, TDM& dm, QWidget* pai)
    : QDialog(pai), interacao_(interacao), dm_(dm) {
    setWindowTitle(QStringLiteral("Seleção de estação"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Escolha a estação:"), this));
    lstEstacao = new QTreeWidget(this);
    lstEstacao->setRootIsDecorated(false);
    lstEstacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstEstacao->setSelectionMode(QAbstractItemView::SingleSelection);
    lstEstacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstEstacao->setUniformRowHeights(true);
    lstEstacao->header()->setStretchLastSection(false);
    layout->addWidget(lstEstacao);
    bo_ok = new QPushButton(QStringLiteral("   &Ok"), this);
    // As the default button, Ok is also what Return triggers, so the preselected first row can be
    // taken without the mouse.
    bo_ok->setDefault(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bo_ok);
    layout->addLayout(botoes);
    connect(bo_ok, &QPushButton::clicked, this, comando(interacao_, [this] { bo_okClick(); }));
    connect(lstEstacao, &QTreeWidget::itemDoubleClicked, this,
            comando(interacao_, [this] { bo_okClick(); }));
    // Ok picks the station selected: with none (a click on the blank area takes the
    // selection away) there is nothing to pick, and Esc or the close box cancel.
    connect(lstEstacao, &QTreeWidget::itemSelectionChanged, this,
            [this] { bo_ok->setEnabled(ListaEstacoes::idSelecionado(lstEstacao) != 0); });
    setFixedSize(520, 360);
}

void TSelecionarEstacao::showEvent(QShowEvent* e) {
    // Cleared on every showing, so a showing cancelled with Esc or the close box does not report a
    // station picked on an earlier showing.
    Escolhida = false;
    carregarAoMostrar(interacao_, *this, [this] { preencher(); });
    QDialog::showEvent(e);
}

void TSelecionarEstacao::preencher() {
    // `idSelecionado` gives 0 when no row is selected; both the Ok button's enabling and
    // `bo_okClick` depend on that value.
    ListaEstacoes::preencher(lstEstacao, dm_.qu_estacao1, QString());
    // The first station stands selected, so that Return (the default button) picks it.
    if (QTreeWidgetItem* primeira = lstEstacao->topLevelItem(0))
        lstEstacao->setCurrentItem(primeira);
    bo_ok->setEnabled(ListaEstacoes::idSelecionado(lstEstacao) != 0);
    lstEstacao->setFocus();
}

void TSelecionarEstacao::bo_okClick() {
    const int id = ListaEstacoes::idSelecionado(lstEstacao);
    // An id of 0 means no row is selected, and the dialog stays open.
    if (id == 0)
        return;
    // If `localizar` does not find the id, the dialog still closes, but `Escolhida` stays false
    // and the caller treats the showing as cancelled.
    if (dm_.qu_estacao1.localizar(QStringLiteral("IdEstacao"), id))
        Escolhida = true;
    close();
}

}  // namespace lumeno
