/*
 * Runs the number prompt. The caller sets its caption, decimals, value and optional note through
 * `preparar` before showing it. Ok calls `edtNumero->valor()` only as a check: an `ErroConversao`
 * keeps the dialog open with its message, and any other outcome sets `Confirmado` and accepts. The
 * caller then reads `valor()`, which asks the box again. Each showing clears `Confirmado`.
 */
#include "app/ui/TfrmDigitarNumero.h"

#include "app/ErroLumeno.h"
#include "app/ui/Comando.h"
#include "app/ui/Interacao.h"
#include "components/EditorNumero.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lumeno {

TfrmDigitarNumero::TfrmDigitarNumero(Interacao& interacao, QWidget* pai)
    : QDialog(pai), interacao_(interacao) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* coluna = new QVBoxLayout(this);
    auto* layout = new QHBoxLayout;
    edtNumero = new EditorNumero(this);
    edtNumero->setMinimumWidth(130);
    layout->addWidget(edtNumero);
    bo_ok = new QPushButton(QStringLiteral("&Ok"), this);
    bo_ok->setDefault(true);
    layout->addWidget(bo_ok);
    coluna->addLayout(layout);
    lblNota = new QLabel(this);
    lblNota->setWordWrap(true);
    // Hidden until `preparar` gives a non-empty note, so the plain prompt keeps its single row.
    lblNota->hide();
    coluna->addWidget(lblNota);
    connect(bo_ok, &QPushButton::clicked, this, comando(interacao_, [this] {
                // What is not a number the box takes is refused here, with the dialog still open.
                try {
                    // The result is discarded; the call is made only to learn whether it throws.
                    edtNumero->valor();
                } catch (const ErroConversao& e) {
                    interacao_.mensagem(e.mensagem(), QStringLiteral("Erro"));
                    edtNumero->setFocus();
                    return;
                }
                Confirmado = true;
                accept();
            }));
    // The same 280 by 56 that `preparar` restores when there is no note.
    setFixedSize(280, 56);
}

void TfrmDigitarNumero::preparar(const QString& titulo, int casas, double valor,
                                 const QString& nota) {
    setWindowTitle(titulo);
    edtNumero->definirCasas(casas);
    edtNumero->definirValor(valor);
    lblNota->setText(nota);
    lblNota->setVisible(!nota.isEmpty());
    // The designed size, and room for the note under the box when there is one.
    if (nota.isEmpty()) {
        setFixedSize(280, 56);
    } else {
        // Activated first so the layout accounts for the label it just made visible. Because the
        // label wraps, its height depends on the width, so `heightForWidth(280)` is used where the
        // layout supports it.
        layout()->activate();
        const int altura = layout()->hasHeightForWidth() ? layout()->heightForWidth(280)
                                                         : layout()->sizeHint().height();
        // Never below 56, so a short note cannot make the dialog smaller than the prompt without a
        // note.
        setFixedSize(280, std::max(56, altura));
    }
}

// Makes the same call that the Ok handler has already checked, so after `Confirmado` this does not
// throw for the same text.
double TfrmDigitarNumero::valor() const {
    return edtNumero->valor();
}

void TfrmDigitarNumero::showEvent(QShowEvent* e) {
    Confirmado = false;
    QDialog::showEvent(e);
    edtNumero->setFocus();
    edtNumero->selectAll();
}

}  // namespace lumeno
