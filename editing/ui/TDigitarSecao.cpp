/*
 * Holds two views of the current station's cross-section, both drawn by desenharSecao from the
 * data module. TDigitarSecao is a dialog with the drawn profile and the list of points from
 * qu_ponto1. Its commands either hand the chosen point to the shared TDigitarPontoSecao dialog or
 * delete from tb_ponto, and each change ends in Desenhar, which rebuilds the drawing and the list.
 * List items keep their row number in qu_ponto1, so selecionado can move the query back to them.
 * TMostrarSecao shows the profile only, as a window attached to whichever window asked for it, and
 * hides when that window is hidden.
 */
#include "editing/ui/TDigitarSecao.h"

#include "app/Formato.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Interacao.h"
#include "components/JanelaNaTela.h"
#include "components/LarguraColunas.h"
#include "components/PainelGrafico.h"
#include "data/TDM.h"
#include "editing/ui/DesenhoSecao.h"
#include "editing/ui/TDigitarPontoSecao.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QTreeWidget>

namespace lumeno {

// Reads the current row of qu_estacao1, so that query must already sit on the station. Builds the
// title as code, two spaces, description, then the name in parentheses.
QString tituloSecao(Contexto& contexto) {
    const Consulta& q = contexto.dm.qu_estacao1;
    return q.campo(QStringLiteral("Codigo")).comoTexto() + QStringLiteral("  ") +
           q.campo(QStringLiteral("Descricao")).comoTexto() + QStringLiteral(" (") +
           q.campo(QStringLiteral("nome")).comoTexto() + QLatin1Char(')');
}

TDigitarSecao::TDigitarSecao(Contexto& contexto, TDigitarPontoSecao& ponto, QWidget* pai)
    : QDialog(pai), contexto_(contexto), ponto_(ponto) {
    setWindowTitle(QStringLiteral("Dados de Seção"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QHBoxLayout(this);
    menu = new QMenuBar(this);
    layout->setMenuBar(menu);
    QMenu* secao = menu->addMenu(QStringLiteral("Seção transversal"));
    omInserirPonto = secao->addAction(QStringLiteral("&Inserir ponto"));
    omAlterarPonto = secao->addAction(QStringLiteral("&Alterar ponto"));
    omDeletarPonto = secao->addAction(QStringLiteral("&Deletar ponto"));
    secao->addSeparator();
    omLimparSecao = secao->addAction(QStringLiteral("&Limpar seção transversal"));
    // The profile takes all spare width (stretch 1), while the list keeps a fixed width.
    DesenhoSecao = new PainelGrafico(this);
    layout->addWidget(DesenhoSecao, 1);
    lstPontos = new QTreeWidget(this);
    lstPontos->setRootIsDecorated(false);
    lstPontos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstPontos->setColumnCount(2);
    lstPontos->setHeaderLabels({QStringLiteral("Distância (m)"), QStringLiteral("Cota (cm)")});
    QFont negrito = lstPontos->header()->font();
    negrito.setBold(true);
    lstPontos->header()->setFont(negrito);
    lstPontos->header()->setStyleSheet(QStringLiteral("color: navy"));
    // Headers are right-aligned to match the numeric cells below them.
    for (int c = 0; c < 2; ++c)
        lstPontos->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    lstPontos->setFixedWidth(150);
    layout->addWidget(lstPontos);
    setFixedSize(640, 400);
    connect(omInserirPonto, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { InserirPontoClick(); }));
    connect(omAlterarPonto, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { AlterarPontoClick(); }));
    connect(omDeletarPonto, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { DeletarPontoClick(); }));
    connect(omLimparSecao, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { LimparSecaoClick(); }));
    // The list offers the same commands on its context menu (a right click also makes the
    // point under it the current one), and a double click on a point changes it.
    auto* separador = new QAction(lstPontos);
    separador->setSeparator(true);
    lstPontos->addActions(
        {omInserirPonto, omAlterarPonto, omDeletarPonto, separador, omLimparSecao});
    // With ActionsContextMenu, the list's right-click menu is built from the actions added above,
    // so each entry triggers the same slot as the menu bar.
    lstPontos->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(lstPontos, &QTreeWidget::itemDoubleClicked, this,
            comando(contexto_.interacao, [this] { AlterarPontoClick(); }));
}

void TDigitarSecao::showEvent(QShowEvent* e) {
    carregarAoMostrar(contexto_.interacao, *this, [this] {
        // Title and drawing are refreshed on each show, since the current station may have
        // changed.
        setWindowTitle(tituloSecao(contexto_));
        Desenhar();
    });
    QDialog::showEvent(e);
}

void TDigitarSecao::Desenhar() {
    // The drawing comes first. The list is then rebuilt from qu_ponto1, walked by row number from
    // 1 to totalRegistros.
    desenharSecao(contexto_.dm, *DesenhoSecao);
    Consulta& pontos = contexto_.dm.qu_ponto1;
    lstPontos->clear();
    for (int i = 1; i <= pontos.totalRegistros(); ++i) {
        pontos.irPara(i);
        auto* item = new QTreeWidgetItem(lstPontos);
        item->setText(0, pontos.campo(QStringLiteral("X")).textoExibicao());
        item->setText(1, pontos.campo(QStringLiteral("Y")).textoExibicao());
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // The stored row number is what selecionado uses to move qu_ponto1 back to this point.
        item->setData(0, Qt::UserRole, i);
    }
    // The list keeps its designed width (60 and 48 per column) unless its titles or values
    // need more; the window grows by as much.
    const int largura = ajustarColunas(lstPontos, {60, 48});
    // The list is only ever widened. When less width is needed, the current width stays.
    if (largura > lstPontos->width()) {
        alargarJanela(this, lstPontos, largura);
        lstPontos->setFixedWidth(largura);
    }
    // The query is left on its first row, the same point that the list marks as current.
    pontos.primeiro();
    if (lstPontos->topLevelItemCount() > 0)
        lstPontos->setCurrentItem(lstPontos->topLevelItem(0));
    // Changing and deleting need a point. Inserting and clearing stay enabled even when there are
    // no points.
    const bool algum = !pontos.vazio();
    omAlterarPonto->setEnabled(algum);
    omDeletarPonto->setEnabled(algum);
}

bool TDigitarSecao::selecionado() {
    const QTreeWidgetItem* item = lstPontos->currentItem();
    if (!item)
        return false;
    contexto_.dm.qu_ponto1.irPara(item->data(0, Qt::UserRole).toInt());
    return true;
}

void TDigitarSecao::InserirPontoClick() {
    ponto_.Inserindo = true;
    ponto_.Estacao = contexto_.dm.qu_estacao1.campo(QStringLiteral("IdEstacao")).comoInteiro();
    // This callback lets the point dialog redraw this view after each stored point while it stays
    // open in insert mode.
    ponto_.redesenhar = [this] { Desenhar(); };
    contexto_.interacao.executar(ponto_);
    // Gravou tells whether anything was stored during that showing. If nothing was stored, no
    // redraw is done.
    if (ponto_.Gravou)
        Desenhar();
}

void TDigitarSecao::AlterarPontoClick() {
    if (!selecionado())
        return;
    ponto_.Inserindo = false;
    // IdPonto is read from the row that selecionado has just moved the query to.
    ponto_.IdPonto = contexto_.dm.qu_ponto1.campo(QStringLiteral("IdPonto")).comoInteiro();
    ponto_.redesenhar = [this] { Desenhar(); };
    contexto_.interacao.executar(ponto_);
    if (ponto_.Gravou)
        Desenhar();
}

void TDigitarSecao::DeletarPontoClick() {
    if (!selecionado())
        return;
    if (!contexto_.interacao.pergunta(QStringLiteral("Confirma deleção de ponto de seção?"),
                                      QStringLiteral("Deleção")))
        return;
    Tabela& ponto = contexto_.dm.tb_ponto;
    ponto.abrir();
    // The point is looked up again in tb_ponto by IdPonto. If it is gone, nothing is deleted and
    // the view is not redrawn.
    if (!ponto.localizar(QStringLiteral("IdPonto"),
                         contexto_.dm.qu_ponto1.campo(QStringLiteral("IdPonto")).valor()))
        return;
    ponto.excluir();
    Desenhar();
}

void TDigitarSecao::LimparSecaoClick() {
    if (!contexto_.interacao.pergunta(
            QStringLiteral("Confirma remoção de pontos de seção transversal"),
            QStringLiteral("Atenção")))
        return;
    // Deletes all points of the current station with one statement instead of going row by row
    // through tb_ponto.
    auto q = contexto_.dm.novaConsulta();
    q->SQL << QStringLiteral("delete from ponto where Estacao = :est");
    q->definirParametro(QStringLiteral("est"),
                        contexto_.dm.qu_estacao1.campo(QStringLiteral("IdEstacao")).valor());
    q->executar();
    // The panel is cleared before Desenhar rebuilds the view from the now empty data.
    DesenhoSecao->limpar();
    Desenhar();
}

void TDigitarSecao::done(int resultado) {
    // Only closes tb_ponto. The point dialog cancels its own pending record in its own done.
    contexto_.dm.tb_ponto.fechar();
    QDialog::done(resultado);
}

TMostrarSecao::TMostrarSecao(Contexto& contexto, QWidget* pai)
    : QWidget(pai, Qt::Window), contexto_(contexto) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    DesenhoSecao = new PainelGrafico(this);
    layout->addWidget(DesenhoSecao);
    resize(520, 320);
}

// solicitante is reduced to its top-level window. A null argument keeps the earlier owner.
void TMostrarSecao::Mostrar(QWidget* solicitante) {
    if (solicitante)
        solicitante = solicitante->window();
    // Reparenting happens only when the owner changes. The event filter moves from the old owner
    // to the new one.
    if (solicitante && solicitante != solicitante_) {
        if (solicitante_)
            solicitante_->removeEventFilter(this);
        // A window of a modal window is the only one that modal window leaves usable
        // (setParent hides the view; it is placed anew below).
        setParent(solicitante, Qt::Window);
        solicitante->installEventFilter(this);
        solicitante_ = solicitante;
    }
    setWindowTitle(tituloSecao(contexto_));
    desenharSecao(contexto_.dm, *DesenhoSecao);
    // The view is positioned only while hidden, so a visible view keeps the place where the user
    // put it.
    if (!isVisible())
        posicionarAoLado(this, solicitante_);
    show();
    raise();
    activateWindow();
}

bool TMostrarSecao::eventFilter(QObject* objeto, QEvent* evento) {
    // Leaves with the window that asked for it.
    if (objeto == solicitante_ && evento->type() == QEvent::Hide && !evento->spontaneous())
        hide();
    return QWidget::eventFilter(objeto, evento);
}

}  // namespace lumeno
