/*
 * Runs the dialog that inserts or changes one cross-section point of a station in tb_ponto.
 * showEvent opens the table and either appends a point for Estacao or locates IdPonto and puts it
 * into edit. bo_okClick checks and converts the two boxes, writes them and posts, then sets Gravou
 * and calls redesenhar when it is set. In insert mode the dialog then appends the next point and
 * stays open; in edit mode it accepts. done cancels the pending point and closes the table.
 */
#include "editing/ui/TDigitarPontoSecao.h"

#include "app/ErroLumeno.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Interacao.h"
#include "components/EditorNumero.h"
#include "data/TDM.h"

#include <QFormLayout>
#include <QPushButton>

namespace lumeno {

TDigitarPontoSecao::TDigitarPontoSecao(Contexto& contexto, QWidget* pai)
    : QDialog(pai), contexto_(contexto) {
    setWindowTitle(QStringLiteral("Ponto de Seção"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QFormLayout(this);
    edtX = new EditorNumero(this);
    edtY = new EditorNumero(this);
    layout->addRow(QStringLiteral("Margem (m)"), edtX);
    layout->addRow(QStringLiteral("Cota (cm)"), edtY);
    bo_ok = new QPushButton(QStringLiteral("&Ok"), this);
    bo_ok->setDefault(true);
    layout->addRow(bo_ok);
    setFixedSize(240, 120);
    connect(bo_ok, &QPushButton::clicked, this,
            comando(contexto_.interacao, [this] { bo_okClick(); }));
}

// Appends a new pending point for Estacao and empties both boxes. X and Y stay unset until
// bo_okClick writes them.
void TDigitarPontoSecao::iniciarPonto() {
    Tabela& ponto = contexto_.dm.tb_ponto;
    ponto.anexar();
    ponto.definirValor(QStringLiteral("Estacao"), Estacao);
    edtX->clear();
    edtY->clear();
}

void TDigitarPontoSecao::showEvent(QShowEvent* e) {
    // Gravou is reset on each show, so the caller reads only what this showing stored.
    Gravou = false;
    carregarAoMostrar(contexto_.interacao, *this, [this] {
        Tabela& ponto = contexto_.dm.tb_ponto;
        ponto.abrir();
        if (Inserindo) {
            iniciarPonto();
            edtX->setEnabled(true);
        } else {
            // If no point has this IdPonto, the load stops with this error.
            if (!ponto.localizar(QStringLiteral("IdPonto"), IdPonto))
                throw ErroLumeno(QStringLiteral("O ponto não existe mais."));
            ponto.editar();
            edtX->definirValor(ponto.campo(QStringLiteral("X")).comoReal());
            edtY->definirValor(ponto.campo(QStringLiteral("Y")).comoReal());
            // The distance of an existing point cannot be changed; only its elevation is written
            // back.
            edtX->setEnabled(false);
        }
    });
    QDialog::showEvent(e);
    (Inserindo ? edtX : edtY)->setFocus();
}

void TDigitarPontoSecao::bo_okClick() {
    Tabela& ponto = contexto_.dm.tb_ponto;
    // A point without distance or elevation would be stored empty and drawn at (0, 0).
    if ((Inserindo && edtX->vazio()) || edtY->vazio()) {
        // Focus goes to the first empty box that the current mode lets the user fill.
        contexto_.interacao.mensagem(QStringLiteral("Digite a margem e a cota do ponto."),
                                     QStringLiteral("Erro"));
        (Inserindo && edtX->vazio() ? edtX : edtY)->setFocus();
        return;
    }
    QVariant x, y;
    try {
        x = edtX->valorCampo();
        y = edtY->valorCampo();
    } catch (const ErroConversao& e) {
        contexto_.interacao.mensagem(e.mensagem(), QStringLiteral("Erro"));
        return;
    }
    // X is written only on insert, which matches the disabled box in edit mode.
    if (Inserindo)
        ponto.definirValor(QStringLiteral("X"), x);
    ponto.definirValor(QStringLiteral("Y"), y);
    // postar is not wrapped here, so an exception from it leaves the method before Gravou is set.
    ponto.postar();
    Gravou = true;
    // redesenhar is an optional callback. An empty one is skipped, so the dialog also works
    // without a caller to redraw.
    if (redesenhar)
        redesenhar();
    if (Inserindo) {
        iniciarPonto();
        edtX->setFocus();
    } else {
        accept();
    }
}

void TDigitarPontoSecao::done(int resultado) {
    Tabela& ponto = contexto_.dm.tb_ponto;
    ponto.cancelar();
    ponto.fechar();
    QDialog::done(resultado);
}

}  // namespace lumeno
