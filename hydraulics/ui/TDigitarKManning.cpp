/*
 * Dialog that asks for Manning's K: a strip with the number box, OK and a note on measurements
 * without K, above a chart that the caller fills. Both accept and reject pass the typed K through
 * verificarK inside executarComando, and the dialog closes only when that call returns true.
 */
#include "hydraulics/ui/TDigitarKManning.h"

#include "app/ErroLumeno.h"
#include "app/ui/Comando.h"
#include "components/EditorNumero.h"
#include "components/PainelGrafico.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumeno {

TDigitarKManning::TDigitarKManning(Interacao& interacao, QWidget* pai)
    : QDialog(pai), interacao_(interacao) {
    // Custom window hints keep only the title and close button.
    setWindowTitle(QStringLiteral("Selecione o parâmetro K para o processo de Manning"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* faixa = new QWidget(this);
    auto* linha = new QHBoxLayout(faixa);
    linha->setContentsMargins(8, 6, 8, 6);
    linha->addWidget(new QLabel(QStringLiteral("Valor de K"), faixa));
    k = new EditorNumero(faixa);
    // Four decimal places for K.
    k->definirCasas(4);
    k->setFixedWidth(130);
    linha->addWidget(k);
    bo_ok = new QPushButton(QStringLiteral("   &Ok"), faixa);
    bo_ok->setDefault(true);
    linha->addWidget(bo_ok);
    lblSemK = new QLabel(faixa);
    lblSemK->setWordWrap(true);
    linha->addWidget(lblSemK, 1);
    linha->addStretch();
    layout->addWidget(faixa);

    Grafico = new PainelGrafico(this);
    Grafico->definirMargens(30, 20, 20, 30);
    Grafico->definirGrade(PainelGrafico::Grade::Nenhuma);
    Grafico->definirTitulo(PainelGrafico::Eixo::X, QStringLiteral("K"));
    Grafico->definirTitulo(PainelGrafico::Eixo::Y, QStringLiteral("Cota (cm)"));
    Grafico->setMinimumHeight(270);
    layout->addWidget(Grafico, 1);
    // Fixed size, so the chart cannot be resized.
    setFixedSize(480, 330);

    // Reaches the overridden accept, so OK runs the check too.
    connect(bo_ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TDigitarKManning::showEvent(QShowEvent* e) {
    // Every showing starts again from K 0, and the selection lets the first keystroke replace it.
    k->setText(QStringLiteral("0"));
    QDialog::showEvent(e);
    k->setFocus();
    k->selectAll();
}

double TDigitarKManning::K() const {
    return k->valor();
}

void TDigitarKManning::verificarK() const {
    // Zero is allowed; ErroConversao from K() for unparsable text passes through the same path.
    if (K() < 0)
        throw ErroConversao(QStringLiteral("O valor de K deve ser positivo (ou zero)."));
}

void TDigitarKManning::accept() {
    if (executarComando(interacao_, [this] { verificarK(); }))
        QDialog::accept();
}

void TDigitarKManning::reject() {
    // Closing the window runs the same check, so a bad K keeps the dialog open whichever way it is
    // left.
    if (executarComando(interacao_, [this] { verificarK(); }))
        QDialog::reject();
}

void TDigitarKManning::definirMedicoesSemK(int semK) {
    if (semK <= 0) {
        lblSemK->clear();
        lblSemK->hide();
        return;
    }
    // Singular and plural texts; the count is inserted only in the plural.
    lblSemK->setText(semK == 1 ? QStringLiteral("1 medição sem K (fator de seção nulo) "
                                                "fica fora do gráfico.")
                               : QStringLiteral("%1 medições sem K (fator de seção nulo) "
                                                "ficam fora do gráfico.")
                                     .arg(semK));
    lblSemK->show();
}

}  // namespace lumeno
