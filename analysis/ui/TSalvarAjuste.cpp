/*
 * Builds and runs the "Salvar ajuste" dialog: a name, a validity start, an end that the check box
 * can leave open, and a free note. The caller fills the fields with preparar before showing, and
 * showEvent clears Confirmado and puts the focus on the name. bo_okClick checks the name and the
 * dates and only then sets Confirmado and accepts, while Cancel clears it and rejects. Callers
 * therefore read Nome, ValidoDe, ValidoAte and Observacao after the dialog closes and use them
 * only when Confirmado is true.
 */
#include "analysis/ui/TSalvarAjuste.h"

#include "app/ErroLumeno.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Interacao.h"
#include "components/EditorData.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumeno {

TSalvarAjuste::TSalvarAjuste(Contexto& contexto, QWidget* pai) : QDialog(pai), contexto_(contexto) {
    setWindowTitle(QStringLiteral("Salvar ajuste"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Nome"), this), 0, 0);
    edtNome = new QLineEdit(this);
    edtNome->setMaxLength(60);
    campos->addWidget(edtNome, 0, 1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Válido de"), this), 1, 0);
    edtValidoDe = new EditorData(this);
    campos->addWidget(edtValidoDe, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("até"), this), 1, 2, Qt::AlignRight);
    edtValidoAte = new EditorData(this);
    campos->addWidget(edtValidoAte, 1, 3);
    chkEmAberto = new QCheckBox(QStringLiteral("Sem data final (validade em aberto)"), this);
    campos->addWidget(chkEmAberto, 2, 1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Observação"), this), 3, 0, Qt::AlignTop);
    edtObservacao = new QPlainTextEdit(this);
    edtObservacao->setTabChangesFocus(true);
    campos->addWidget(edtObservacao, 3, 1, 1, 3);
    campos->setColumnStretch(1, 1);
    campos->setColumnStretch(3, 1);
    layout->addLayout(campos, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    bo_ok = new QPushButton(QStringLiteral("&Ok"), this);
    bo_ok->setDefault(true);
    bo_cancela = new QPushButton(QStringLiteral("&Cancela"), this);
    botoes->addWidget(bo_ok);
    botoes->addWidget(bo_cancela);
    layout->addLayout(botoes);
    resize(440, 280);

    // While the validity is open the end editor is disabled, and ValidoAte returns an invalid date
    // whatever that editor still holds.
    connect(chkEmAberto, &QCheckBox::toggled, edtValidoAte, &QWidget::setDisabled);
    // OK runs bo_okClick through comando with the context's Interacao; Cancel is a plain lambda
    // that clears Confirmado and rejects.
    connect(bo_ok, &QPushButton::clicked, this,
            comando(contexto_.interacao, [this] { bo_okClick(); }));
    connect(bo_cancela, &QPushButton::clicked, this, [this] {
        Confirmado = false;
        reject();
    });
}

// An invalid `de` falls back to today, and an invalid `ate` checks the open box and puts the start
// date into the disabled end editor. For example, preparar("X", QDate(), QDate(), "") shows today
// in both editors with the end open.
void TSalvarAjuste::preparar(const QString& nome, const QDate& de, const QDate& ate,
                             const QString& observacao) {
    edtNome->setText(nome);
    edtValidoDe->setDate(de.isValid() ? de : QDate::currentDate());
    edtValidoAte->setDate(ate.isValid() ? ate : edtValidoDe->date());
    chkEmAberto->setChecked(!ate.isValid());
    edtValidoAte->setDisabled(!ate.isValid());
    edtObservacao->setPlainText(observacao);
}

// Confirmado is reset on every showing, so a dialog reused after an earlier OK starts unconfirmed
// until OK succeeds again.
void TSalvarAjuste::showEvent(QShowEvent* e) {
    Confirmado = false;
    QDialog::showEvent(e);
    edtNome->setFocus();
    edtNome->selectAll();
}

// The name is trimmed, so a name of only spaces counts as empty in bo_okClick.
QString TSalvarAjuste::Nome() const {
    return edtNome->text().trimmed();
}

QDate TSalvarAjuste::ValidoDe() const {
    return edtValidoDe->date();
}

QDate TSalvarAjuste::ValidoAte() const {
    return chkEmAberto->isChecked() ? QDate() : edtValidoAte->date();
}

QString TSalvarAjuste::Observacao() const {
    return edtObservacao->toPlainText();
}

void TSalvarAjuste::bo_okClick() {
    Interacao& interacao = contexto_.interacao;
    if (Nome().isEmpty()) {
        interacao.mensagem(QStringLiteral("Digite o nome do ajuste."), QStringLiteral("Atenção"));
        edtNome->setFocus();
        return;
    }
    // Both dates as typed, whole: an impossible one is refused with its reason.
    for (EditorData* data : {edtValidoDe, edtValidoAte}) {
        // An open end is not checked, since ValidoAte ignores that editor.
        if (data == edtValidoAte && chkEmAberto->isChecked())
            continue;
        QString motivo;
        // Text that dataConferida cannot convert raises ErroConversao, and its message becomes the
        // reason. A date that is merely invalid gets the field's own prompt instead.
        try {
            if (!data->dataConferida().isValid())
                motivo = data == edtValidoDe
                             ? QStringLiteral("Digite a data de início da validade (dd/mm/aaaa).")
                             : QStringLiteral(
                                   "Digite a data final da validade (dd/mm/aaaa) ou "
                                   "marque a validade em aberto.");
        } catch (const ErroConversao& e) {
            motivo = e.mensagem();
        }
        if (!motivo.isEmpty()) {
            interacao.mensagem(motivo, QStringLiteral("Atenção"));
            data->setFocus();
            data->selectAll();
            return;
        }
    }
    // Checked only for a closed end. Equal dates pass, so a validity of a single day is allowed.
    if (ValidoAte().isValid() && ValidoAte() < ValidoDe()) {
        interacao.mensagem(
            QStringLiteral("O fim da validade do ajuste deve ser igual ou posterior ao início."),
            QStringLiteral("Atenção"));
        edtValidoAte->setFocus();
        return;
    }
    Confirmado = true;
    accept();
}

}  // namespace lumeno
