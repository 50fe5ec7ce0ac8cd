/*
 * Runs the date prompt. Ok goes through `comando` to `bo_okClick`. A date that `dataConferida`
 * reports valid sets `Confirmado` and accepts the dialog. An invalid date, or text that throws
 * `ErroConversao`, brings up a message and leaves the dialog open with the text selected. Each
 * showing clears `Confirmado`.
 */
#include "app/ui/TfrmDigitarData.h"

#include "app/ErroLumeno.h"
#include "app/ui/Comando.h"
#include "app/ui/Interacao.h"
#include "components/EditorData.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace lumeno {

TfrmDigitarData::TfrmDigitarData(Interacao& interacao, QWidget* pai)
    : QDialog(pai), interacao_(interacao) {
    setWindowTitle(QStringLiteral("Digite uma data"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QHBoxLayout(this);
    edtData = new EditorData(this);
    edtData->setMinimumWidth(130);
    layout->addWidget(edtData);
    bo_ok = new QPushButton(QStringLiteral("&Ok"), this);
    bo_ok->setDefault(true);
    layout->addWidget(bo_ok);
    connect(bo_ok, &QPushButton::clicked, this, comando(interacao_, [this] { bo_okClick(); }));
    setFixedSize(260, 56);
}

void TfrmDigitarData::bo_okClick() {
    try {
        // `dataConferida` either throws `ErroConversao` with a reason or returns a QDate; an
        // invalid QDate gets the generic format message.
        if (edtData->dataConferida().isValid()) {
            Confirmado = true;
            accept();
            return;
        }
        interacao_.mensagem(QStringLiteral("Digite uma data (dd/mm/aaaa)."),
                            QStringLiteral("Erro"));
    } catch (const ErroConversao& e) {
        interacao_.mensagem(e.mensagem(), QStringLiteral("Erro"));
    }
    // Reached only on a refusal; selecting the whole text lets the user type over it at once.
    edtData->setFocus();
    edtData->selectAll();
}

void TfrmDigitarData::showEvent(QShowEvent* e) {
    // Reset here so a prompt closed with Esc reads as not confirmed.
    Confirmado = false;
    QDialog::showEvent(e);
    edtData->setFocus();
    edtData->selectAll();
}

}  // namespace lumeno
