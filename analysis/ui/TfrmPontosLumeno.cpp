/*
 * Lists point sets as checkable rows and turns the checked rows into curve definitions for the
 * measurement screen. Preencher builds the rows from legend texts and colours. Checking a box runs
 * linhaMudou, which enforces the limit on checked rows and then, through escolherAlgoritmo, asks
 * for an algorithm and its parameter and writes them into the row. The flag ajustando_ is raised
 * around every change the code makes itself, so the itemChanged signal it causes is ignored. The
 * papelMarcada data keeps the box state last seen, so a click that changes nothing can be told
 * apart. TracarCurvasClick reads the rows back through linhasMarcadas.
 */
#include "analysis/ui/TfrmPontosLumeno.h"

#include "analysis/ui/TTelaMedicao.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Figuras.h"
#include "app/ui/Interacao.h"
#include "app/ui/TfrmDigitarNumero.h"
#include "components/LarguraColunas.h"
#include "curves/AvisoAjuste.h"
#include "curves/CriacaoCurva.h"
#include "curves/ui/TfrmEscolherAlgoritmo.h"
#include "data/TDM.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace lumeno {

namespace {
// The state of a row's box as the window last saw it.
constexpr int papelMarcada = Qt::UserRole + 1;
// Highest polynomial degree escolherAlgoritmo accepts; the lowest is 1.
constexpr int maiorGrau = 8;
}  // namespace

TfrmPontosLumeno::TfrmPontosLumeno(Contexto& contexto, QWidget* pai)
    : QDialog(pai), contexto_(contexto) {
    setWindowTitle(QStringLiteral("Conjuntos de pontos definidos"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    lstPontos = new QTreeWidget(this);
    lstPontos->setRootIsDecorated(false);
    lstPontos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstPontos->setSelectionMode(QAbstractItemView::SingleSelection);
    lstPontos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstPontos->setUniformRowHeights(true);
    lstPontos->setIconSize(QSize(12, 12));
    lstPontos->setHeaderLabels({QString(), QStringLiteral("Seleção"), QStringLiteral("De"),
                                QStringLiteral("Até"), QStringLiteral("Algoritmo"),
                                QStringLiteral("Parâmetro")});
    // Relies on De, Até, Algoritmo and Parâmetro being consecutive column indices, as the header
    // labels are.
    for (int c = ColDe; c <= ColParametro; ++c)
        lstPontos->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    layout->addWidget(lstPontos, 1);
    bu_tracar = new QPushButton(QStringLiteral("Traçar curvas para trechos selecionados"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bu_tracar);
    layout->addLayout(botoes);
    setFixedSize(600, 320);

    // One chooser is built here and reused for every row, so its Confirmado and algoritmo() always
    // reflect its latest run.
    frmEscolherAlgoritmo = new TfrmEscolherAlgoritmo(contexto_.interacao, this);

    // itemChanged fires for any change to a cell, including setText and setData done by this
    // class, which is why linhaMudou checks ajustando_.
    connect(lstPontos, &QTreeWidget::itemChanged, this,
            comando(contexto_.interacao,
                    [this](QTreeWidgetItem* item, int coluna) { linhaMudou(item, coluna); }));
    connect(bu_tracar, &QPushButton::clicked, this,
            comando(contexto_.interacao, [this] { TracarCurvasClick(); }));
}

void TfrmPontosLumeno::Preencher(const QStringList& legendas,
                                 const std::vector<ConjuntoPontos>& conjuntos, double cotaMinima) {
    // Building rows emits itemChanged, which linhaMudou must ignore until the flag drops at the
    // end.
    ajustando_ = true;
    lstPontos->clear();
    cores_.clear();
    cotaMinima_ = cotaMinima;
    for (int k = 0; k < legendas.size(); ++k) {
        const ConjuntoPontos c = lerLegendaConjunto(legendas[k]);
        // A legend with no matching entry in `conjuntos` gets colour 0. cores_ stays parallel to
        // the rows by index, which linhasMarcadas relies on with cores_.at(i).
        const std::uint32_t cor =
            k < static_cast<int>(conjuntos.size()) ? conjuntos[static_cast<size_t>(k)].Cor : 0;
        cores_.push_back(cor);
        auto* item = new QTreeWidgetItem(lstPontos);
        item->setText(ColNumero, QString::number(k + 1));
        item->setIcon(ColNumero, QIcon(quadradoCor(corQt(cor))));
        item->setText(ColSelecao, c.Tipo);
        item->setText(ColDe, c.De);
        item->setText(ColAte, c.Ate);
        item->setText(ColAlgoritmo, naoDefinido);
        item->setText(ColParametro, naoDefinido);
        for (int col = ColDe; col <= ColParametro; ++col)
            item->setTextAlignment(col, Qt::AlignCenter);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ColNumero, Qt::Unchecked);
        // Matches the Unchecked box, so the first real check is seen as a change.
        item->setData(ColNumero, papelMarcada, false);
    }
    ajustarColunasEJanela(this, lstPontos, {64, 90, 84, 84, 150, 80});
    ajustando_ = false;
}

// Scans every row; the count includes a row that has just been checked.
int TfrmPontosLumeno::totalMarcadas() const {
    int total = 0;
    for (int i = 0; i < lstPontos->topLevelItemCount(); ++i)
        if (lstPontos->topLevelItem(i)->checkState(ColNumero) == Qt::Checked)
            ++total;
    return total;
}

// Also resets papelMarcada, so the next check of this row counts as a change and not as a repeat.
void TfrmPontosLumeno::desmarcar(QTreeWidgetItem* item) {
    ajustando_ = true;
    item->setCheckState(ColNumero, Qt::Unchecked);
    item->setData(ColNumero, papelMarcada, false);
    ajustando_ = false;
}

void TfrmPontosLumeno::linhaMudou(QTreeWidgetItem* item, int coluna) {
    // Changes to other columns, changes the code makes itself and changes while the window is
    // hidden are not user clicks on the box.
    if (ajustando_ || coluna != ColNumero || !isVisible())
        return;
    const bool marcada = item->checkState(ColNumero) == Qt::Checked;
    if (marcada == item->data(ColNumero, papelMarcada).toBool())
        return;  // a click on the row that left its box as it was
    ajustando_ = true;
    // The new state is recorded before any path that might uncheck the row again. desmarcar then
    // keeps the data in step.
    item->setData(ColNumero, papelMarcada, marcada);
    ajustando_ = false;
    // Unchecking asks for nothing; the row keeps the algorithm and parameter texts it had.
    if (!marcada)
        return;
    // Example: with a maximum of 3, checking a fourth box gives 4 > 3, so that box is unchecked
    // again and the limit is shown.
    if (totalMarcadas() > maximoConjuntosMarcados) {
        desmarcar(item);
        contexto_.interacao.mensagem(
            QStringLiteral("Podem ser traçadas no máximo %1 curvas de uma vez.")
                .arg(maximoConjuntosMarcados),
            QStringLiteral("Atenção"));
        return;
    }
    escolherAlgoritmo(item);
}

void TfrmPontosLumeno::escolherAlgoritmo(QTreeWidgetItem* item) {
    Interacao& interacao = contexto_.interacao;
    TfrmEscolherAlgoritmo& algoritmo = *frmEscolherAlgoritmo;
    // Cancelling the chooser undoes the check.
    interacao.executar(algoritmo);
    if (!algoritmo.Confirmado) {
        desmarcar(item);
        return;
    }
    // Any choice other than 2 is handled as the power (Ostrel) fit below.
    const bool polinomial = algoritmo.algoritmo() == 2;
    TfrmDigitarNumero& prompt = *contexto_.frmDigitarNumero;
    // Only the power fit looks up the bottom of the section of the current station. When one is
    // found, the prompt is prepared with it and with the text from avisoInicioNaSecao. Otherwise
    // the prompt gets only its label and zeros.
    const auto fundo =
        polinomial
            ? std::nullopt
            : FundoSecao(contexto_.dm.conexao(),
                         contexto_.dm.qu_estacao1.campo(QStringLiteral("IdEstacao")).comoInteiro());
    if (fundo)
        prompt.preparar(QStringLiteral("H0 inicial (cm)"), 0, *fundo, avisoInicioNaSecao(*fundo));
    else
        prompt.preparar(polinomial ? QStringLiteral("Grau") : QStringLiteral("H0 inicial (cm)"), 0,
                        0);
    interacao.executar(prompt);
    if (!prompt.Confirmado)
        return;  // the row stays checked with its texts
    const double valor = prompt.valor();
    // The value is rounded half away from zero before it is shown (2.5 gives "3"), but the H0 test
    // below uses the unrounded value. Example: with a minimum level of 120, an entry of 120.4 is
    // refused, while 119.6 is accepted and shown as "120".
    const long long inteiro = std::llround(valor);
    const QString texto = QString::number(inteiro);
    // setText raises itemChanged, so each write is wrapped in the flag.
    const auto escrever = [this, item](int coluna, const QString& t) {
        ajustando_ = true;
        item->setText(coluna, t);
        ajustando_ = false;
    };
    if (polinomial) {
        // A degree the fit cannot take is refused here rather than when the curve is fitted.
        if (inteiro < 1 || inteiro > maiorGrau) {
            interacao.mensagem(QStringLiteral("Grau do polinômio deve estar entre 1 e 8"),
                               QStringLiteral("Atenção"));
            desmarcar(item);
            return;
        }
        escrever(ColParametro, texto);
        escrever(ColAlgoritmo, QStringLiteral("Polinomial, grau ") + texto);
    } else if (valor > cotaMinima_) {
        escrever(ColParametro, QString());
        interacao.mensagem(
            QStringLiteral("H0 indicado inválido - é maior que a menor cota medida da estação!"),
            QStringLiteral("Erro"));
        desmarcar(item);
    } else {
        escrever(ColParametro, texto);
        escrever(ColAlgoritmo, QStringLiteral("Potencial (Ostrel)"));
    }
}

// numero is the 1-based row position. Algorithm and parameter are copied as displayed, so a
// checked row whose prompt was cancelled passes on whatever texts it had, for example naoDefinido.
std::vector<LinhaConjunto> TfrmPontosLumeno::linhasMarcadas() const {
    std::vector<LinhaConjunto> linhas;
    for (int i = 0; i < lstPontos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstPontos->topLevelItem(i);
        if (item->checkState(ColNumero) != Qt::Checked)
            continue;
        LinhaConjunto l;
        l.numero = i + 1;
        l.conjunto.Tipo = item->text(ColSelecao);
        l.conjunto.De = item->text(ColDe);
        l.conjunto.Ate = item->text(ColAte);
        l.conjunto.Cor = cores_.at(static_cast<size_t>(i));
        l.algoritmo = item->text(ColAlgoritmo);
        l.parametro = item->text(ColParametro);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

void TfrmPontosLumeno::TracarCurvasClick() {
    // The definitions are built even when there is no screen, and in that case they are dropped.
    std::vector<DefinicaoCurva> definicoes = definicoesDosConjuntos(linhasMarcadas());
    TTelaMedicao* tela = contexto_.TelaMedicao;
    if (!tela)
        return;
    tela->AbrirComCurvas(std::move(definicoes));
}

}  // namespace lumeno
