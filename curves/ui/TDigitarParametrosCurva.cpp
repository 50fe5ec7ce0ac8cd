/*
 * A dialog for the k, m and h0 of a power-law curve, plus its colour. preparar loads the values
 * and the section's lowest stage. Each show resets the colour to an unchosen white, so every Ok
 * needs a freshly picked colour and an h0 inside its limits. After the dialog closes, the caller
 * reads Confirmado, k(), m(), h0() and Cor.
 */
#include "curves/ui/TDigitarParametrosCurva.h"

#include "app/ui/Comando.h"
#include "app/ui/Figuras.h"
#include "app/ui/Interacao.h"
#include "components/EditorNumero.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace lumeno {

TDigitarParametrosCurva::TDigitarParametrosCurva(Interacao& interacao, QWidget* pai)
    : QDialog(pai), interacao_(interacao) {
    setWindowTitle(QStringLiteral("Parâmetros de ajuste da curva"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QFormLayout(this);
    edtK = new EditorNumero(this);
    edtK->definirCasas(5);
    edtM = new EditorNumero(this);
    edtM->definirCasas(5);
    edtH0 = new EditorNumero(this);
    edtCor = new QLineEdit(this);
    edtCor->setReadOnly(true);
    edtCor->setCursor(Qt::PointingHandCursor);
    // The filter makes a click on the read-only field open the colour chooser.
    edtCor->installEventFilter(this);
    layout->addRow(QStringLiteral("k"), edtK);
    layout->addRow(QStringLiteral("m"), edtM);
    layout->addRow(QStringLiteral("h<sub>0</sub> (m)"), edtH0);
    layout->addRow(QStringLiteral("Cor"), edtCor);
    auto* botoes = new QHBoxLayout;
    bo_ok = new QPushButton(QStringLiteral("         &Ok"), this);
    bo_ok->setDefault(true);
    bo_cancela = new QPushButton(QStringLiteral("     &Cancela"), this);
    botoes->addWidget(bo_ok);
    botoes->addWidget(bo_cancela);
    layout->addRow(botoes);
    setFixedSize(300, 200);
    connect(
        bo_ok, &QPushButton::clicked, this, comando(interacao_, [this] {
            if (!CorEscolhida) {
                interacao_.mensagem(QStringLiteral("Deve selecionar cor para a nova curva!"),
                                    QStringLiteral("Atenção"));
                return;
            }
            const double valor = h0();
            // h0 is in metres and cotaMin_ in centimetres. With cotaMin_ 250, an h0 of 2.5 or more
            // is refused, as is any value outside ±10000.
            if (valor < -10000 || valor > 10000 || valor >= cotaMin_ / 100) {
                interacao_.mensagem(
                    QStringLiteral(
                        "Valor de h0 não deve ultrapassar a menor cota das medições da estação"),
                    QStringLiteral("Erro"));
                return;
            }
            Confirmado = true;
            accept();
        }));
    connect(bo_cancela, &QPushButton::clicked, this, comando(interacao_, [this] {
                Confirmado = false;
                reject();
            }));
}

void TDigitarParametrosCurva::preparar(int curva, double k, double m, double h0, double cotaMin) {
    Curva = curva;
    cotaMin_ = cotaMin;
    edtK->definirValor(k);
    edtM->definirValor(m);
    edtH0->definirValor(h0);
}

double TDigitarParametrosCurva::k() const {
    return edtK->valor();
}
double TDigitarParametrosCurva::m() const {
    return edtM->valor();
}
double TDigitarParametrosCurva::h0() const {
    return edtH0->valor();
}

void TDigitarParametrosCurva::showEvent(QShowEvent* e) {
    Confirmado = false;
    CorEscolhida = false;
    // Cor is kept in the form corWindows produces and corQt reads; it stays white until a colour
    // is chosen.
    Cor = 0xFFFFFF;
    edtCor->setStyleSheet(QStringLiteral("QLineEdit { background-color: white; }"));
    QDialog::showEvent(e);
}

bool TDigitarParametrosCurva::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == edtCor && evento->type() == QEvent::MouseButtonRelease) {
        escolherCor();
        // Returning true consumes the release, so the field itself never handles the click.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TDigitarParametrosCurva::escolherCor() {
    // Cancelling the chooser leaves Cor and CorEscolhida unchanged.
    if (const auto cor = interacao_.escolherCor(corQt(Cor))) {
        Cor = corWindows(*cor);
        CorEscolhida = true;
        edtCor->setStyleSheet(
            QStringLiteral("QLineEdit { background-color: %1; }").arg(cor->name()));
    }
}

}  // namespace lumeno
