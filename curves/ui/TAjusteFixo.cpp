/*
 * A dialog that lists each curve section with its curve type and h0; double-clicking a power-law
 * row opens the number prompt to change that h0. preencher must run before the dialog is used,
 * because the double-click handler reads trechos_ through the section number stored on the row.
 * Edited values live only in the list's text, and callers read them back row by row with
 * h0DaLinha. Confirmado is cleared on each show and set only by Ok.
 */
#include "curves/ui/TAjusteFixo.h"

#include "app/Formato.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Figuras.h"
#include "app/ui/Interacao.h"
#include "app/ui/TfrmDigitarNumero.h"
#include "components/EditorNumero.h"
#include "components/LarguraColunas.h"
#include "curves/CurvaTrecho.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumeno {

QString numeroCurva(int numero) {
    return QString::number(numero);
}

TAjusteFixo::TAjusteFixo(Contexto& contexto, QWidget* pai) : QDialog(pai), contexto_(contexto) {
    setWindowTitle(QStringLiteral("Fixando h0"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Entre com os valores de h<sub>0</sub>"), this));
    lstParametros = new QTreeWidget(this);
    lstParametros->setRootIsDecorated(false);
    lstParametros->setColumnCount(3);
    lstParametros->setHeaderLabels(
        {QStringLiteral("Trecho"), QStringLiteral("Tipo de curva"), QStringLiteral("h0 (m)")});
    lstParametros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(lstParametros);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    bo_ok = new QPushButton(QStringLiteral(" &Ok"), this);
    bo_cancela = new QPushButton(QStringLiteral("&Cancela"), this);
    botoes->addWidget(bo_ok);
    botoes->addWidget(bo_cancela);
    layout->addLayout(botoes);
    setFixedSize(320, 260);
    // Confirmado is set before accept, so a caller testing it after the dialog closes sees true.
    connect(bo_ok, &QPushButton::clicked, this, comando(contexto_.interacao, [this] {
                Confirmado = true;
                accept();
            }));
    connect(bo_cancela, &QPushButton::clicked, this,
            comando(contexto_.interacao, [this] { reject(); }));
    connect(lstParametros, &QTreeWidget::itemDoubleClicked, this,
            comando(contexto_.interacao,
                    [this](QTreeWidgetItem* item) { lstParametrosDblClick(item); }));
}

void TAjusteFixo::showEvent(QShowEvent* e) {
    // Cleared on every show, so closing through Cancel or the window frame leaves it false.
    Confirmado = false;
    QDialog::showEvent(e);
}

void TAjusteFixo::preencher(const CurvaTrecho* trechos, int total) {
    trechos_ = trechos;
    lstParametros->clear();
    // trechos is read from index 1 to total, so the array must hold total + 1 sections; index 0 is
    // never read.
    for (int i = 1; i <= total; ++i) {
        const CurvaTrecho& c = trechos[i];
        auto* item = new QTreeWidgetItem(lstParametros);
        item->setIcon(0, QIcon(quadradoCor(corQt(c.Cor))));
        item->setText(0, numeroCurva(i));
        // The section number travels with the row, and the double-click handler finds the section
        // through it.
        item->setData(0, Qt::UserRole, i);
        if (c.Algoritmo == AlgoritmoCurva::Potencial) {
            item->setText(1, QStringLiteral("Potencial"));
            item->setText(2, formatar(c.H0, QStringLiteral("0.00")));
        } else {
            item->setText(1, QStringLiteral("Polinomial"));
            item->setText(2, QStringLiteral("n/a"));
        }
    }
    ajustarColunasEJanela(this, lstParametros, {60, 80});
}

// i is the 0-based row, so row 0 is section 1. The value is parsed from the displayed text, so it
// comes back rounded as shown. Polynomial rows ("n/a") and missing rows return false and leave h0
// untouched.
bool TAjusteFixo::h0DaLinha(int i, double& h0) const {
    const QTreeWidgetItem* item = lstParametros->topLevelItem(i);
    if (!item || item->text(2) == QLatin1String("n/a"))
        return false;
    h0 = item->text(2).toDouble();
    return true;
}

void TAjusteFixo::lstParametrosDblClick(QTreeWidgetItem* item) {
    if (!item)
        return;
    Interacao& interacao = contexto_.interacao;
    // "n/a" is the marker preencher writes for non-power-law rows.
    if (item->text(2) == QLatin1String("n/a")) {
        interacao.mensagem(QStringLiteral("Ajuste de h0 só é possível com curvas potenciais!"),
                           QStringLiteral("Erro"));
        return;
    }
    TfrmDigitarNumero& prompt = *contexto_.frmDigitarNumero;
    prompt.preparar(QStringLiteral("h0 (m)"), 2, item->text(2).toDouble());
    interacao.executar(prompt);
    if (!prompt.Confirmado)
        return;
    const double h0 = prompt.valor();
    // Rows at or below h0 would take the logarithm of a non-positive number.
    const CurvaTrecho& curva = trechos_[item->data(0, Qt::UserRole).toInt()];
    // h0 is in metres and CotaMin in centimetres. With CotaMin 250, h0 must stay below 2.50.
    if (h0 >= curva.CotaMin / 100) {
        interacao.mensagem(
            QStringLiteral("Valor de h0 não deve ultrapassar a menor cota das medições da estação"),
            QStringLiteral("Erro"));
        return;
    }
    // Only the list text changes; the section itself is not modified here.
    item->setText(2, formatar(h0, QStringLiteral("##0.00")));
}

}  // namespace lumeno
