/*
 * A dialog that edits the point-exclusion criteria held in a CriteriosExclusao. The combo picks
 * one of six types, and a stacked page shows the matching pair of from/to editors: dates,
 * measurement numbers, or a numeric value for every other type. Insere turns the pair into text
 * bounds and stores them through criterios_.inserir. The grid is rebuilt from criterios_ after
 * every change. Each show resets the type to Periodo and clears the editors.
 */
#include "curves/ui/TCriterioExclusao.h"

#include "app/ErroLumeno.h"
#include "app/Formato.h"
#include "app/ui/Comando.h"
#include "app/ui/Interacao.h"
#include "components/EditorData.h"
#include "components/EditorNumero.h"
#include "components/LarguraColunas.h"
#include "curves/CriteriosExclusao.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

namespace lumeno {

namespace {
// Builds one "de … até …" row around two existing editors; the layout reparents them to the new
// row widget.
QWidget* par(QWidget* pai, QWidget* de, QWidget* ate) {
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("de"), w));
    l->addWidget(de);
    l->addWidget(new QLabel(QStringLiteral("até"), w));
    l->addWidget(ate);
    return w;
}
}  // namespace

TCriterioExclusao::TCriterioExclusao(Interacao& interacao, CriteriosExclusao& criterios,
                                     QWidget* pai)
    : QDialog(pai), interacao_(interacao), criterios_(criterios) {
    setWindowTitle(QStringLiteral("Definir critérios para excluir pontos"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Define"), this));
    cboTipo = new QComboBox(this);
    // Types 0 to 5 are added in order, so the combo index is the type code passed to nomeTipo and
    // inserir.
    for (int t = 0; t <= 5; ++t)
        cboTipo->addItem(CriteriosExclusao::nomeTipo(t));
    topo->addWidget(cboTipo);
    caixas_ = new QStackedWidget(this);
    edtDataDe = new EditorData(this);
    edtDataAte = new EditorData(this);
    edtMedicaoDe = new QSpinBox(this);
    edtMedicaoAte = new QSpinBox(this);
    // The wide range lets the spin boxes take any measurement number, not only the default 0..99.
    for (QSpinBox* s : {edtMedicaoDe, edtMedicaoAte})
        s->setRange(-99999999, 99999999);
    edtValorDe = new EditorNumero(this);
    edtValorAte = new EditorNumero(this);
    // Page order is 0 for dates, 1 for values and 2 for measurement numbers; mostrarCaixas depends
    // on it.
    caixas_->addWidget(par(caixas_, edtDataDe, edtDataAte));
    caixas_->addWidget(par(caixas_, edtValorDe, edtValorAte));
    caixas_->addWidget(par(caixas_, edtMedicaoDe, edtMedicaoAte));
    topo->addWidget(caixas_, 1);
    layout->addLayout(topo);
    grCriterio = new QTableWidget(1, 3, this);
    grCriterio->setHorizontalHeaderLabels(
        {QStringLiteral("Critério"), QStringLiteral("de"), QStringLiteral("até")});
    grCriterio->verticalHeader()->setVisible(false);
    grCriterio->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grCriterio->setSelectionBehavior(QAbstractItemView::SelectRows);
    grCriterio->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grCriterio);
    auto* botoes = new QHBoxLayout;
    bo_insere = new QPushButton(QStringLiteral("&Insere critério"), this);
    bo_deleta = new QPushButton(QStringLiteral("&Deleta critério"), this);
    bo_inicializa = new QPushButton(QStringLiteral("&I&nicializa critérios"), this);
    botoes->addWidget(bo_insere);
    botoes->addWidget(bo_deleta);
    botoes->addWidget(bo_inicializa);
    layout->addLayout(botoes);
    setFixedSize(520, 320);
    connect(cboTipo, &QComboBox::currentIndexChanged, this,
            comando(interacao_, [this] { mostrarCaixas(); }));
    connect(bo_insere, &QPushButton::clicked, this, comando(interacao_, [this] { InsereClick(); }));
    connect(bo_deleta, &QPushButton::clicked, this, comando(interacao_, [this] { DeletaClick(); }));
    connect(bo_inicializa, &QPushButton::clicked, this,
            comando(interacao_, [this] { InicializaClick(); }));
}

void TCriterioExclusao::showEvent(QShowEvent* e) {
    // The index change fires the signal only when the index differs, so mostrarCaixas is also
    // called directly.
    cboTipo->setCurrentIndex(CriteriosExclusao::Periodo);
    mostrarCaixas();
    limparCaixas();
    preencherGrade();
    QDialog::showEvent(e);
    cboTipo->setFocus();
}

void TCriterioExclusao::mostrarCaixas() {
    const int tipo = cboTipo->currentIndex();
    // Every type other than Periodo and Medicoes uses the numeric value page (index 1).
    caixas_->setCurrentIndex(tipo == CriteriosExclusao::Periodo    ? 0
                             : tipo == CriteriosExclusao::Medicoes ? 2
                                                                   : 1);
}

void TCriterioExclusao::limparCaixas() {
    edtDataDe->clear();
    edtDataAte->clear();
    edtValorDe->definirValor(0);
    edtValorAte->definirValor(0);
    edtMedicaoDe->setValue(0);
    edtMedicaoAte->setValue(0);
}

void TCriterioExclusao::preencherGrade() {
    const int total = criterios_.total();
    grCriterio->clearContents();
    // The grid keeps at least one row, so with no criteria it shows one blank row.
    grCriterio->setRowCount(std::max(1, total));
    for (int i = 0; i < total; ++i) {
        const auto& c = criterios_.criterio(i);
        grCriterio->setItem(i, 0, new QTableWidgetItem(CriteriosExclusao::nomeTipo(c.tipo)));
        grCriterio->setItem(i, 1, new QTableWidgetItem(c.de));
        grCriterio->setItem(i, 2, new QTableWidgetItem(c.ate));
    }
    ajustarColunasEJanela(this, grCriterio);
}

void TCriterioExclusao::InsereClick() {
    const int tipo = cboTipo->currentIndex();
    QString de, ate;
    if (tipo == CriteriosExclusao::Periodo) {
        for (EditorData* caixa : {edtDataDe, edtDataAte}) {
            // Both dates are checked in order, and the first invalid one takes the focus.
            if (!caixa->date().isValid()) {
                interacao_.mensagem(QStringLiteral("Data inválida!"), QStringLiteral("Erro"));
                caixa->setFocus();
                return;
            }
        }
        // The bounds in the program's form, however they were typed (31122004).
        de = dataTexto(edtDataDe->date());
        ate = dataTexto(edtDataAte->date());
    } else if (tipo == CriteriosExclusao::Medicoes) {
        // Measurement numbers are stored through fixo2, the same text form as the numeric values.
        de = fixo2(edtMedicaoDe->value());
        ate = fixo2(edtMedicaoAte->value());
    } else {
        try {
            de = fixo2(edtValorDe->valor());
            ate = fixo2(edtValorAte->valor());
        } catch (const ErroConversao& e) {
            interacao_.mensagem(e.mensagem(), QStringLiteral("Erro"));
            return;
        }
    }
    try {
        // inserir can refuse the criterion with an ErroLumeno. Its own title is shown, and the
        // editors keep their contents for correction.
        criterios_.inserir(tipo, de, ate);
    } catch (const ErroLumeno& e) {
        interacao_.mensagem(e.mensagem(), e.titulo());
        return;
    }
    preencherGrade();
    // The editors are cleared only after a successful insert.
    limparCaixas();
}

void TCriterioExclusao::DeletaClick() {
    // With no criteria, the grid's blank row is not deleted and no question is asked.
    if (criterios_.total() <= 0)
        return;
    if (!interacao_.pergunta(QStringLiteral("O critério será removido. Continua?"), QString()))
        return;
    // With no current row (−1) the first criterion is removed. A row past the end is clamped to
    // the last criterion.
    const int linha = std::max(0, grCriterio->currentRow());
    criterios_.remover(std::min(linha, criterios_.total() - 1));
    preencherGrade();
}

void TCriterioExclusao::InicializaClick() {
    if (!interacao_.pergunta(QStringLiteral("Todos os critérios serão removidos. Continua?"),
                             QString()))
        return;
    criterios_.LimpaCriterios();
    preencherGrade();
}

}  // namespace lumeno
