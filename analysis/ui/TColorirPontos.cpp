/*
 * A dialog for choosing a group of measurements and a colour, which hands both to the analysis
 * window that owns it. One of four radio options decides which pair of "from" and "to" fields is
 * enabled and read. selecao() turns that pair into a SelecaoPontos, and corEscolhida() reads the
 * colour from the combo's item data. The colour button passes both to TGraficos::ColorirSelecao;
 * the un-colour button asks first and then re-initialises that window. Each showing resets the
 * fields but not the colour.
 */
#include "analysis/ui/TColorirPontos.h"

#include "analysis/ui/TGraficos.h"
#include "app/Formato.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Figuras.h"
#include "app/ui/Interacao.h"
#include "components/EditorData.h"
#include "components/EditorNumero.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace lumeno {

// The combo shows these entries in this order and stores each value as its item data, so
// corEscolhida() returns the raw value unchanged.
const TColorirPontos::CorNomeada TColorirPontos::cores[16] = {
    {0x000000, "Preto"},    {0x000080, "Marrom"},       {0x008000, "Verde"},
    {0x008080, "Oliva"},    {0x800000, "Azul marinho"}, {0x800080, "Roxo"},
    {0x808000, "Teal"},     {0x808080, "Cinza"},        {0xC0C0C0, "Prata"},
    {0x0000FF, "Vermelho"}, {0x00FF00, "Verde-limão"},  {0x00FFFF, "Amarelo"},
    {0xFF0000, "Azul"},     {0xFF00FF, "Magenta"},      {0xFFFF00, "Ciano"},
    {0xFFFFFF, "White"},
};

namespace {
// The bound of a date field: the date in the program's form however it was typed, the
// text as typed when it is not a possible date (refused when the points are coloured),
// empty when nothing was typed.
QString textoData(const EditorData* campo) {
    const QDate d = campo->date();
    return d.isValid() ? dataTexto(d) : campo->text().trimmed();
}
}  // namespace

// Builds a five-column grid with a radio button, a "de" label, the from-field, an "até" label and
// the to-field. Columns 2 and 4 stretch, so the two fields share the spare width equally.
TColorirPontos::TColorirPontos(Contexto& contexto, TGraficos& graficos, QWidget* pai)
    : QDialog(pai), contexto_(contexto), graficos_(graficos) {
    setWindowTitle(QStringLiteral("Colorir pontos"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* caixa = new QGroupBox(this);
    auto* grade = new QGridLayout(caixa);
    grade->setColumnStretch(2, 1);
    grade->setColumnStretch(4, 1);
    int linha = 0;
    // Adds one option row at the current grid row and moves to the next one. toggled fires both on
    // the button being unchecked and on the one being checked, so only the checked side refreshes
    // the fields, which gives one call per switch.
    auto opcao = [&](const QString& texto, QWidget* de, QWidget* ate) {
        auto* rb = new QRadioButton(texto, caixa);
        grade->addWidget(rb, linha, 0);
        grade->addWidget(new QLabel(QStringLiteral("de"), caixa), linha, 1, Qt::AlignRight);
        grade->addWidget(de, linha, 2);
        grade->addWidget(new QLabel(QStringLiteral("até"), caixa), linha, 3, Qt::AlignRight);
        grade->addWidget(ate, linha, 4);
        ++linha;
        connect(rb, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                habilitarCampos();
        });
        return rb;
    };
    edData1 = new EditorData(caixa);
    edData2 = new EditorData(caixa);
    edCota1 = new EditorNumero(caixa);
    edCota2 = new EditorNumero(caixa);
    edVazao1 = new EditorNumero(caixa);
    edVazao2 = new EditorNumero(caixa);
    edMedicao1 = new QSpinBox(caixa);
    edMedicao2 = new QSpinBox(caixa);
    // Qt's default spin-box range is 0 to 99. Opening it to the whole int range lets any
    // measurement number be typed, negative ones included.
    for (QSpinBox* s : {edMedicao1, edMedicao2})
        s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // All four radio buttons share the group box as parent, so Qt keeps exactly one of them
    // checked. The last row in selecao() relies on this.
    rbPeriodo = opcao(QStringLiteral("por Período"), edData1, edData2);
    rbCota = opcao(QStringLiteral("por Cotas"), edCota1, edCota2);
    rbVazao = opcao(QStringLiteral("por Vazões"), edVazao1, edVazao2);
    rbMedicao = opcao(QStringLiteral("por Medições"), edMedicao1, edMedicao2);
    layout->addWidget(caixa);

    auto* linhaCor = new QHBoxLayout;
    linhaCor->addWidget(new QLabel(QStringLiteral("Selecionar cor"), this));
    cbCor = new QComboBox(this);
    for (const CorNomeada& c : cores)
        cbCor->addItem(QIcon(quadradoCor(corQt(c.valor))), QString::fromUtf8(c.nome),
                       QVariant::fromValue(c.valor));
    // No colour is selected at first, so corEscolhida() gives 0 until one is picked.
    cbCor->setCurrentIndex(-1);
    linhaCor->addWidget(cbCor, 1);
    layout->addLayout(linhaCor);

    auto* botoes = new QHBoxLayout;
    bu_colorir = new QPushButton(QStringLiteral("&Colorir pontos"), this);
    bu_descolorir = new QPushButton(QStringLiteral("&Descolorir"), this);
    bu_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(bu_colorir);
    botoes->addWidget(bu_descolorir);
    botoes->addStretch();
    botoes->addWidget(bu_fechar);
    layout->addLayout(botoes);
    // The width is at least 460 pixels and the height comes from the content; neither can be
    // resized.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));

    // Both commands go through comando with the context's interaction, like the commands of the
    // analysis window. Closing only rejects, so the dialog stays open after each command.
    connect(bu_colorir, &QPushButton::clicked, this,
            comando(contexto_.interacao, [this] { bu_colorirClick(); }));
    connect(bu_descolorir, &QPushButton::clicked, this,
            comando(contexto_.interacao, [this] { bu_descolorirClick(); }));
    connect(bu_fechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Each showing starts again from the period option with empty dates and zeroed numbers. The colour
// combo keeps its last choice.
void TColorirPontos::showEvent(QShowEvent* e) {
    rbPeriodo->setChecked(true);
    edData1->clear();
    edData2->clear();
    for (EditorNumero* n : {edCota1, edCota2, edVazao1, edVazao2})
        n->definirValor(0);
    edMedicao1->setValue(0);
    edMedicao2->setValue(0);
    // rbPeriodo may already be checked, and then setChecked(true) emits no toggled. The fields are
    // therefore enabled here directly.
    habilitarCampos();
    QDialog::showEvent(e);
    rbPeriodo->setFocus();
}

void TColorirPontos::habilitarCampos() {
    edData1->setEnabled(rbPeriodo->isChecked());
    edData2->setEnabled(rbPeriodo->isChecked());
    edCota1->setEnabled(rbCota->isChecked());
    edCota2->setEnabled(rbCota->isChecked());
    edVazao1->setEnabled(rbVazao->isChecked());
    edVazao2->setEnabled(rbVazao->isChecked());
    edMedicao1->setEnabled(rbMedicao->isChecked());
    edMedicao2->setEnabled(rbMedicao->isChecked());
}

// Only the checked option's pair is read. Dates stay as text, so a mistyped date reaches
// ColorirSelecao, which refuses it. For example, "por Cotas" with 120 and 340 gives tipo Cotas, de
// 120 and ate 340.
SelecaoPontos TColorirPontos::selecao() const {
    SelecaoPontos s;
    if (rbPeriodo->isChecked()) {
        s.tipo = SelecaoPontos::Periodo;
        s.dataDe = textoData(edData1);
        s.dataAte = textoData(edData2);
    } else if (rbCota->isChecked()) {
        s.tipo = SelecaoPontos::Cotas;
        s.de = edCota1->valor();
        s.ate = edCota2->valor();
    } else if (rbVazao->isChecked()) {
        s.tipo = SelecaoPontos::Vazoes;
        s.de = edVazao1->valor();
        s.ate = edVazao2->valor();
    } else {
        // Reached only when rbMedicao is checked, because the group always has exactly one checked
        // button.
        s.tipo = SelecaoPontos::Medicoes;
        s.de = edMedicao1->value();
        s.ate = edMedicao2->value();
    }
    return s;
}

std::uint32_t TColorirPontos::corEscolhida() const {
    // An index of -1 means nothing was picked; otherwise the stored value comes back as a 32-bit
    // value.
    return cbCor->currentIndex() < 0 ? 0u : cbCor->currentData().value<std::uint32_t>();
}

// ColorirSelecao adds the selection as a new point set and draws it over the charts.
void TColorirPontos::bu_colorirClick() {
    graficos_.ColorirSelecao(selecao(), corEscolhida());
}

// When the answer is yes, Inicializar redraws all measurements and drops every point set, the
// coloured ones included.
void TColorirPontos::bu_descolorirClick() {
    if (contexto_.interacao.pergunta(QStringLiteral("Deseja realmente descolorir pontos??"),
                                     QString()))
        graficos_.Inicializar();
}

}  // namespace lumeno
