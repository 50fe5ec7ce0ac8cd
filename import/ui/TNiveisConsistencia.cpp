/*
 * Asks which consistency levels to import, in two modes sharing one layout. preparar fills the
 * group with one checkbox per level found in a file; prepararUm shows two radio buttons to pick a
 * single level for a file that names none. escolhidos reads the answer according to the mode and
 * treats an empty chkNiveis as the radio mode. Confirmado is set only by Ok and cleared on every
 * show.
 */
#include "import/ui/TNiveisConsistencia.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumeno {

TNiveisConsistencia::TNiveisConsistencia(QWidget* pai) : QDialog(pai) {
    setWindowTitle(QStringLiteral("Níveis de consistência"));
    // Drops the title-bar help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    lblEstacao = new QLabel(this);
    lblEstacao->setWordWrap(true);
    layout->addWidget(lblEstacao);
    auto* grupo = new QGroupBox(QStringLiteral("Consistência"), this);
    caixas_ = new QVBoxLayout(grupo);
    // The two radio buttons stay in the group in both modes and are only hidden or shown.
    rbBruto = new QRadioButton(nomeNivel(1), grupo);
    rbConsistido = new QRadioButton(nomeNivel(2), grupo);
    caixas_->addWidget(rbBruto);
    caixas_->addWidget(rbConsistido);
    layout->addWidget(grupo);
    bo_ok = new QPushButton(QStringLiteral("Ok"), this);
    bo_ok->setDefault(true);
    bo_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bo_ok);
    botoes->addWidget(bo_cancelar);
    layout->addLayout(botoes);
    // Ok sets Confirmado before accepting; Cancelar or closing the window leaves it false.
    connect(bo_ok, &QPushButton::clicked, this, [this] {
        Confirmado = true;
        accept();
    });
    connect(bo_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(380);
}

// Deleting each checkbox also takes it out of caixas_. niveis_ is cleared together with chkNiveis
// because the two are indexed in parallel.
void TNiveisConsistencia::limpar() {
    for (QCheckBox* c : chkNiveis)
        delete c;
    chkNiveis.clear();
    niveis_.clear();
}

void TNiveisConsistencia::preparar(const EstacaoHidro& estacao, const QString& oque,
                                   const std::vector<NivelArquivo>& niveis) {
    limpar();
    // A blank name adds nothing; otherwise the name follows a space.
    const QString nome = estacao.nome.isEmpty() ? QString() : QLatin1Char(' ') + estacao.nome;
    lblEstacao->setText(QStringLiteral("Estação %1%2: níveis de consistência das %3 a importar.")
                            .arg(estacao.codigo)
                            .arg(nome, oque));
    rbBruto->hide();
    rbConsistido->hide();
    for (const NivelArquivo& n : niveis) {
        // Checkboxes share the radio buttons' group box as parent and start checked, so Ok alone
        // selects every level.
        auto* c = new QCheckBox(nomeNivel(n.nivel) + QStringLiteral(": ") + n.descricao,
                                rbBruto->parentWidget());
        c->setChecked(true);
        caixas_->addWidget(c);
        chkNiveis.push_back(c);
        niveis_.push_back(n.nivel);
    }
}

void TNiveisConsistencia::prepararUm(const QString& estacao, int nivel) {
    limpar();
    lblEstacao->setText(
        QStringLiteral("Estação %1: nível de consistência das cotas do arquivo.").arg(estacao));
    // Any level other than 2 preselects the first button.
    rbBruto->show();
    rbConsistido->show();
    (nivel == 2 ? rbConsistido : rbBruto)->setChecked(true);
}

std::vector<int> TNiveisConsistencia::escolhidos() const {
    if (!Confirmado)
        return {};
    // No checkboxes means prepararUm was the last call, so exactly one level is returned: 2 for
    // the second button, 1 otherwise.
    if (chkNiveis.empty())
        return {rbConsistido->isChecked() ? 2 : 1};
    std::vector<int> r;
    // Levels come back in the order given to preparar; with every box unchecked the result is
    // empty, just like a cancel.
    for (size_t i = 0; i < chkNiveis.size(); ++i)
        if (chkNiveis[i]->isChecked())
            r.push_back(niveis_[i]);
    return r;
}

void TNiveisConsistencia::showEvent(QShowEvent* e) {
    // Reset on each show, so an Ok from an earlier run does not count. adjustSize fits the dialog
    // to the current number of checkboxes.
    Confirmado = false;
    adjustSize();
    QDialog::showEvent(e);
}

}  // namespace lumeno
