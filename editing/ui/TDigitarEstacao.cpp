/*
 * Provides the form for the code, name and river of the pending tb_estacao record. The caller puts
 * the table into insert or edit before showing it. Ok writes the fields and posts them, while
 * Cancel or Escape discard them. Every show resets the flags. mostrando_ keeps river changes made
 * by the code from counting as the user's choice, and saindo_ lets the dialog close.
 */
#include "editing/ui/TDigitarEstacao.h"

#include "app/ErroLumeno.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Interacao.h"
#include "components/EditorNumero.h"
#include "data/TDM.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace lumeno {

TDigitarEstacao::TDigitarEstacao(Contexto& contexto, QWidget* pai)
    : QDialog(pai), contexto_(contexto) {
    // Only a title bar is shown, with no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    edtCodigo = new EditorNumero(this);
    edtCodigo->definirCasas(0);
    edtCodigo->setReadOnly(true);
    edtDescricao = new QLineEdit(this);
    edtDescricao->setMaxLength(30);
    cboRio = new QComboBox(this);
    cboRio->setEditable(true);
    // Typed names never become list items; they are added only through bo_okClick.
    cboRio->setInsertPolicy(QComboBox::NoInsert);
    cboRio->completer()->setCompletionMode(QCompleter::PopupCompletion);
    cboRio->completer()->setFilterMode(Qt::MatchStartsWith);
    cboRio->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    campos->addRow(QStringLiteral("Código da estação"), edtCodigo);
    campos->addRow(QStringLiteral("Nome"), edtDescricao);
    campos->addRow(QStringLiteral("Curso d'água"), cboRio);
    layout->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    bo_ok = new QPushButton(QStringLiteral("&Ok"), this);
    bo_ok->setDefault(true);
    bo_cancela = new QPushButton(QStringLiteral("&Cancela"), this);
    botoes->addWidget(bo_ok);
    botoes->addWidget(bo_cancela);
    layout->addLayout(botoes);
    setFixedSize(380, 150);

    connect(bo_ok, &QPushButton::clicked, this,
            comando(contexto_.interacao, [this] { bo_okClick(); }));
    connect(bo_cancela, &QPushButton::clicked, this,
            comando(contexto_.interacao, [this] { bo_cancelaClick(); }));
    // textEdited fires only on typing, so CodigoAlterado marks a code the user entered.
    connect(edtCodigo, &QLineEdit::textEdited, this,
            comando(contexto_.interacao, [this] { CodigoAlterado = true; }));
    connect(cboRio, &QComboBox::currentTextChanged, this, comando(contexto_.interacao, [this] {
                if (mostrando_)
                    RioEscolhido = true;
            }));
}

void TDigitarEstacao::definirCodigoSomenteLeitura(bool somenteLeitura) {
    edtCodigo->setReadOnly(somenteLeitura);
}

void TDigitarEstacao::carregarRios() {
    Consulta& rios = contexto_.dm.qu_rio1;
    rios.fechar();
    rios.abrir();
    cboRio->clear();
    int largura = 0;
    const QFontMetrics metrica(cboRio->view()->font());
    for (rios.primeiro(); !rios.eof(); rios.proximo()) {
        const QString nome = rios.campo(QStringLiteral("nome")).comoTexto();
        // Each item carries its IdRio, which findData and itemData use.
        cboRio->addItem(nome, rios.campo(QStringLiteral("IdRio")).valor());
        largura = std::max(largura, metrica.horizontalAdvance(nome));
    }
    // The lists show every name whole, however narrow the box: as wide as the longest
    // name, within the screen.
    largura += 2 * cboRio->view()->frameWidth() + 24 +
               cboRio->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, cboRio);
    if (const QScreen* tela = screen())
        largura = std::min(largura, tela->availableGeometry().width());
    cboRio->view()->setMinimumWidth(largura);
    cboRio->view()->setTextElideMode(Qt::ElideNone);
    cboRio->completer()->popup()->setMinimumWidth(largura);
}

void TDigitarEstacao::showEvent(QShowEvent* e) {
    mostrando_ = false;
    saindo_ = false;
    Confirmado = false;
    RioEscolhido = false;
    CodigoAlterado = false;
    Tabela& estacao = contexto_.dm.tb_estacao;
    const bool editando = estacao.estado() == ConjuntoDados::Estado::Inserindo ||
                          estacao.estado() == ConjuntoDados::Estado::Editando;
    // Without a pending insert or edit the form is read-only, and Escape does nothing.
    bo_ok->setEnabled(editando);
    bo_cancela->setEnabled(editando);

    const Campo codigo = estacao.campo(QStringLiteral("Codigo"));
    if (codigo.nulo())
        edtCodigo->clear();
    else
        edtCodigo->definirValor(codigo.comoReal());
    edtDescricao->setText(estacao.campo(QStringLiteral("Descricao")).comoTexto());
    carregarAoMostrar(contexto_.interacao, *this, [this] { carregarRios(); });
    const Campo rio = estacao.campo(QStringLiteral("Rio"));
    // The river is looked up by its IdRio among the items. When it is not found, the box is left
    // blank.
    const int indice = rio.nulo() ? -1 : cboRio->findData(rio.comoReal());
    cboRio->setCurrentIndex(indice);
    if (indice < 0)
        cboRio->setEditText(QString());
    // A river already on the record counts as chosen.
    RioEscolhido = !rio.nulo() && rio.comoReal() != 0;
    mostrando_ = true;
    QDialog::showEvent(e);
    if (edtCodigo->isReadOnly())
        edtDescricao->setFocus();
    else
        edtCodigo->setFocus();
}

void TDigitarEstacao::bo_okClick() {
    Interacao& interacao = contexto_.interacao;
    // A river typed that is not in the list yet may be added to it, so that a new database
    // (with no rivers) can receive stations.
    const QString nomeRio = cboRio->currentText().trimmed();
    // MatchFixedString compares the whole text, without regard to case.
    int indice = cboRio->findText(nomeRio, Qt::MatchFixedString);
    if (RioEscolhido && indice < 0 && !nomeRio.isEmpty()) {
        if (!interacao.pergunta(
                QStringLiteral("O rio \"%1\" não está cadastrado. Deseja incluí-lo?").arg(nomeRio),
                QStringLiteral("Rio")))
            return;
        auto novo = contexto_.dm.novaConsulta();
        // The new id is one above the highest, or 1 in an empty table.
        novo->SQL << QStringLiteral(
            "insert into rio (IdRio, Nome) values ((select coalesce(max(IdRio), 0) + 1 from rio), "
            ":nome)");
        novo->definirParametro(QStringLiteral("nome"), nomeRio.left(30));
        novo->executar();
        // The refill would otherwise fire currentTextChanged while mostrando_ is set.
        mostrando_ = false;
        carregarRios();
        indice = cboRio->findText(nomeRio.left(30), Qt::MatchFixedString);
        cboRio->setCurrentIndex(indice);
        mostrando_ = true;
    }
    const Campo rioDoRegistro = contexto_.dm.tb_estacao.campo(QStringLiteral("Rio"));
    const bool registroTemRio = !rioDoRegistro.nulo() && rioDoRegistro.comoReal() != 0;
    // Fails if no river was chosen, or if the typed text matches no river and the record has none.
    // When the record already has a river, that river is kept.
    if (!RioEscolhido || (indice < 0 && !registroTemRio)) {
        interacao.mensagem(QStringLiteral("Deve ser selecionado algum rio para a estação"),
                           QStringLiteral("Erro!"));
        return;
    }
    // A cleared code box is no code (it would be stored as 0).
    if (edtCodigo->vazio()) {
        interacao.mensagem(QStringLiteral("Deve ser escolhido algum código para a estação!"),
                           QStringLiteral("Erro!"));
        return;
    }
    const int codigo = edtCodigo->valorInteiro();
    // A 0 is accepted only when the user typed it.
    if (!CodigoAlterado && codigo == 0) {
        interacao.mensagem(QStringLiteral("Deve ser escolhido algum código para a estação!"),
                           QStringLiteral("Erro!"));
        return;
    }
    Tabela& estacao = contexto_.dm.tb_estacao;
    estacao.definirValor(QStringLiteral("Codigo"), codigo);
    estacao.definirValor(QStringLiteral("Descricao"), edtDescricao->text());
    if (indice >= 0)
        estacao.definirValor(QStringLiteral("Rio"), cboRio->itemData(indice));
    try {
        // Any other database error leaves the dialog open with the record still pending.
        estacao.postar();
    } catch (const ErroViolacaoChave& e) {
        // The pending record was discarded by the table.
        interacao.mensagem(e.mensagem(), e.titulo());
        Confirmado = false;
        saindo_ = true;
        reject();
        return;
    }
    Confirmado = true;
    saindo_ = true;
    accept();
}

void TDigitarEstacao::bo_cancelaClick() {
    Confirmado = false;
    contexto_.dm.tb_estacao.cancelar();
    saindo_ = true;
    reject();
}

void TDigitarEstacao::closeEvent(QCloseEvent* e) {
    // Left only through its two buttons.
    if (!saindo_)
        e->ignore();
    mostrando_ = false;
}

void TDigitarEstacao::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Escape is always consumed, so QDialog's default rejection never closes a read-only view.
        if (bo_cancela->isEnabled())
            bo_cancelaClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace lumeno
