/*
 * Shows a stage–discharge table computed from a chosen adjustment and exports it to a spreadsheet
 * or CSV. The caller passes the station and the options through preparar, and each showing lists
 * those options and loads the first. Choosing an adjustment takes its chave_, rebuilds one
 * extrapolation box per extrapolated curve and sets default stage limits. Calcular then builds
 * tabela_ and its decimetre view, and MudarDisposicao points the model at them, either as a list
 * or as decimetres by centimetres. The model holds only pointers into tabela_ and decimetros_, so
 * it is detached before those vectors change, and done releases everything.
 */
#include "analysis/ui/TTabelaCotaVazao.h"

#include "app/ErroLumeno.h"
#include "app/Formato.h"
#include "app/GravacaoArquivo.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Interacao.h"
#include "components/EditorNumero.h"
#include "components/LarguraColunas.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace lumeno {

namespace {

// These are the same colours the legend label names (#0000C0 and #C00000); any other value falls
// back to black.
QColor corSituacao(SituacaoCota s) {
    switch (s) {
        case SituacaoCota::Medida:
            return Qt::black;
        case SituacaoCota::Interpolada:
            return QColor(0, 0, 192);
        case SituacaoCota::Extrapolada:
            return QColor(192, 0, 0);
    }
    return Qt::black;
}

}  // namespace

// The table as the grid shows it: the list (stage, discharge, curve, flag) or decimetres by
// centimetres; interpolated discharges in blue, extrapolated ones in red, the join with an
// extrapolation in bold. (The classic layout has no room on screen for the flags' column
// of its files: a decimetre's heading tells them as its tip.)
class ModeloTabelaCotaVazao : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Only pointers are kept: the caller must keep both vectors alive and call definir again
    // before either is replaced. A null `dm` selects the list layout.
    void definir(const std::vector<CotaAvaliada>* lista, const std::vector<LinhaDecimetro>* dm) {
        beginResetModel();
        lista_ = lista;
        decimetros_ = dm;
        endResetModel();
    }
    bool decimetros() const { return decimetros_ != nullptr; }

    // Without a list there are no rows, even when decimetres are set. In the decimetre layout
    // there is one row per LinhaDecimetro.
    int rowCount(const QModelIndex& pai = QModelIndex()) const override {
        if (pai.isValid() || !lista_)
            return 0;
        return static_cast<int>(decimetros_ ? decimetros_->size() : lista_->size());
    }
    int columnCount(const QModelIndex& pai = QModelIndex()) const override {
        if (pai.isValid())
            return 0;
        // In the decimetre layout there are ten centimetre columns, headed 0 to 9 by headerData.
        return decimetros_ ? 10 : 4;
    }

    // In the decimetre layout each row heading shows the row's stage, and its tooltip carries
    // SituacaoDecimetro. List rows fall back to the default numbers, which MudarDisposicao hides.
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override {
        if (decimetros_ && o == Qt::Vertical && papel == Qt::ToolTipRole)
            return SituacaoDecimetro((*decimetros_)[static_cast<size_t>(secao)], *lista_);
        if (papel != Qt::DisplayRole)
            return QAbstractTableModel::headerData(secao, o, papel);
        if (o == Qt::Horizontal) {
            if (decimetros_)
                return QString::number(secao);
            static const char* const titulos[] = {"Cota (cm)", "Vazão (m³/s)", "Curva", "Situação"};
            return QString::fromUtf8(titulos[secao]);
        }
        if (decimetros_)
            return QString::number((*decimetros_)[static_cast<size_t>(secao)].cota);
        return QAbstractTableModel::headerData(secao, o, papel);
    }

    // Cells with no entry, such as a decimetre cell with a negative position, return an empty
    // QVariant for every role and so stay blank.
    QVariant data(const QModelIndex& indice, int papel) const override {
        const CotaAvaliada* c = celula(indice);
        if (!c)
            return QVariant();
        switch (papel) {
            case Qt::DisplayRole:
                if (decimetros_)
                    return textoVazaoTabela(c->vazao);
                switch (indice.column()) {
                    case 0:
                        return numeroTexto(c->cota);
                    case 1:
                        return textoVazaoTabela(c->vazao);
                    case 2:
                        return textoCurva(*c);
                    default:
                        return textoSituacao(*c);
                }
            case Qt::ForegroundRole:
                return corSituacao(c->situacao);
            case Qt::FontRole:
                if (c->juncao) {
                    QFont negrito;
                    negrito.setBold(true);
                    return negrito;
                }
                return QVariant();
            case Qt::TextAlignmentRole:
                // Numbers are right-aligned; only the list's fourth column, the flags, is
                // left-aligned.
                return decimetros_ || indice.column() < 3
                           ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                           : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
            case Qt::ToolTipRole:
                return QStringLiteral("Cota %1 cm: curva %2, %3")
                    .arg(numeroTexto(c->cota), textoCurva(*c), textoSituacao(*c));
            default:
                return QVariant();
        }
    }

private:
    // In the decimetre layout, posicoes maps the column to an index in lista_, and a negative
    // value means no entry. For example, posicoes[4] == 12 shows lista_[12] in column 4. The last
    // bound check covers both layouts.
    const CotaAvaliada* celula(const QModelIndex& i) const {
        if (!i.isValid() || !lista_)
            return nullptr;
        auto r = static_cast<size_t>(i.row());
        if (decimetros_) {
            if (r >= decimetros_->size())
                return nullptr;
            const int p = (*decimetros_)[r].posicoes[static_cast<size_t>(i.column())];
            if (p < 0)
                return nullptr;
            r = static_cast<size_t>(p);
        }
        return r < lista_->size() ? &(*lista_)[r] : nullptr;
    }

    const std::vector<CotaAvaliada>* lista_ = nullptr;
    const std::vector<LinhaDecimetro>* decimetros_ = nullptr;
};

TTabelaCotaVazao::TTabelaCotaVazao(Contexto& contexto, QWidget* pai)
    : QDialog(pai), contexto_(contexto) {
    setWindowTitle(QStringLiteral("Tabela cota-vazão"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Ajuste"), this), 0, 0);
    cboAjuste = new QComboBox(this);
    campos->addWidget(cboAjuste, 0, 1, 1, 6);
    // These are narrow numeric editors with two decimals, used for the initial stage, the final
    // stage and the step.
    auto numero = [this](int casas) {
        auto* e = new EditorNumero(this);
        e->definirCasas(casas);
        e->setMaximumWidth(90);
        return e;
    };
    campos->addWidget(new QLabel(QStringLiteral("Cota inicial (cm)"), this), 1, 0);
    edtCotaInicial = numero(2);
    campos->addWidget(edtCotaInicial, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Cota final (cm)"), this), 1, 2);
    edtCotaFinal = numero(2);
    campos->addWidget(edtCotaFinal, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Passo (cm)"), this), 1, 4);
    edtPasso = numero(2);
    campos->addWidget(edtPasso, 1, 5);
    bo_calcular = new QPushButton(QStringLiteral("&Calcular"), this);
    campos->addWidget(bo_calcular, 1, 6);
    campos->addWidget(new QLabel(QStringLiteral("Extrapolação"), this), 2, 0, Qt::AlignTop);
    // The panel's grid starts empty; montarEscolhasExtrapolacao fills and clears it.
    pnlExtrapolacoes = new QWidget(this);
    auto* escolhas = new QGridLayout(pnlExtrapolacoes);
    escolhas->setContentsMargins(0, 0, 0, 0);
    campos->addWidget(pnlExtrapolacoes, 2, 1, 1, 6);
    auto* disposicao = new QHBoxLayout;
    rbLista = new QRadioButton(QStringLiteral("&Lista (cota, vazão, curva, situação)"), this);
    rbDecimetros = new QRadioButton(QStringLiteral("&Decímetros × centímetros"), this);
    rbLista->setChecked(true);
    disposicao->addWidget(rbLista);
    disposicao->addWidget(rbDecimetros);
    disposicao->addStretch();
    campos->addWidget(new QLabel(QStringLiteral("Disposição"), this), 3, 0);
    campos->addLayout(disposicao, 3, 1, 1, 6);
    campos->setColumnStretch(6, 1);
    layout->addLayout(campos);

    grdTabela = new QTableView(this);
    modelo_ = new ModeloTabelaCotaVazao(this);
    grdTabela->setModel(modelo_);
    grdTabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTabela->verticalHeader()->setDefaultSectionSize(20);
    grdTabela->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdTabela->horizontalHeader()->setMinimumSectionSize(48);
    layout->addWidget(grdTabela, 1);
    lblLegenda = new QLabel(
        QStringLiteral("Vazões em m³/s. Em preto, cotas dentro da faixa medida de uma curva; "
                       "<font color=\"#0000C0\">em azul, interpoladas entre as faixas de duas "
                       "curvas (a de baixo até onde se cruzam e a de cima depois; sem "
                       "cruzamento, ln Q linear entre as duas)</font>; <font color=\"#C00000\">em "
                       "vermelho, extrapoladas</font>; em negrito, a junção com uma "
                       "extrapolação."),
        this);
    lblLegenda->setWordWrap(true);
    layout->addWidget(lblLegenda);
    lblAviso = new QLabel(this);
    lblAviso->setWordWrap(true);
    lblAviso->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold"));
    lblAviso->hide();
    layout->addWidget(lblAviso);

    auto* botoes = new QHBoxLayout;
    chkCsvPortugues = new QCheckBox(
        QStringLiteral("CSV com \";\" e vírgula decimal (planilhas em português)"), this);
    chkCsvPortugues->setChecked(true);
    botoes->addWidget(chkCsvPortugues);
    botoes->addStretch();
    bo_exportar = new QPushButton(QStringLiteral("&Exportar..."), this);
    bo_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(bo_exportar);
    botoes->addWidget(bo_fechar);
    layout->addLayout(botoes);
    resize(660, 560);

    Interacao& interacao = contexto_.interacao;
    connect(cboAjuste, &QComboBox::activated, this,
            comando(interacao, [this](int i) { cboAjusteChange(i); }));
    connect(bo_calcular, &QPushButton::clicked, this, comando(interacao, [this] { Calcular(); }));
    // Only rbLista is connected. Both radio buttons share this parent and are exclusive, so
    // choosing rbDecimetros unchecks rbLista and fires this signal too.
    connect(rbLista, &QRadioButton::toggled, this,
            comando(interacao, [this] { MudarDisposicao(); }));
    connect(bo_exportar, &QPushButton::clicked, this, comando(interacao, [this] { Exportar(); }));
    // Close accepts, so done runs and frees the table.
    connect(bo_fechar, &QPushButton::clicked, this, &QDialog::accept);
}

TTabelaCotaVazao::~TTabelaCotaVazao() = default;

// The options are only stored here; the combo box is filled from them at the next showing.
void TTabelaCotaVazao::preparar(const QString& estacao, std::vector<Opcao> opcoes) {
    estacao_ = estacao;
    opcoes_ = std::move(opcoes);
}

// The combo box is rebuilt on every showing. liberar drops any table left from an earlier showing
// before the first option is loaded through executarComando.
void TTabelaCotaVazao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    cboAjuste->clear();
    for (const Opcao& o : opcoes_)
        cboAjuste->addItem(o.legenda);
    liberar();
    if (!opcoes_.empty()) {
        cboAjuste->setCurrentIndex(0);
        executarComando(contexto_.interacao, [this] { cboAjusteChange(0); });
    }
}

// After closing, the table, the key and the options are all released until the next preparar.
void TTabelaCotaVazao::done(int resultado) {
    QDialog::done(resultado);
    liberar();
    opcoes_ = {};
}

// The model is detached first, so it never points at vectors that are being emptied. With chave_
// reset, montarEscolhasExtrapolacao leaves a single empty label.
void TTabelaCotaVazao::liberar() {
    modelo_->definir(nullptr, nullptr);
    chave_.reset();
    // (Swapped with empty vectors: clear() would keep their memory.)
    std::vector<CotaAvaliada>().swap(tabela_);
    std::vector<LinhaDecimetro>().swap(decimetros_);
    montarEscolhasExtrapolacao();
    lblAviso->hide();
}

void TTabelaCotaVazao::montarEscolhasExtrapolacao() {
    extrapolacoes_.clear();
    auto* grade = static_cast<QGridLayout*>(pnlExtrapolacoes->layout());
    // Every old label and combo box is deleted, and their connections go with them. delete on a
    // null widget, such as a spacer item's, does nothing.
    while (QLayoutItem* item = grade->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // With no key the panel shows an empty label; with a key that has no extrapolations it says
    // "nenhuma".
    if (!chave_ || chave_->extrapolacoes().empty()) {
        grade->addWidget(new QLabel(chave_ ? QStringLiteral("nenhuma (o ajuste não tem "
                                                            "extrapolações)")
                                           : QString(),
                                    pnlExtrapolacoes),
                         0, 0);
        return;
    }
    // The highest curve first, two choices a line.
    const std::vector<int> curvas = chave_->curvasExtrapoladas();
    int i = 0;
    // Curves are placed by i, two to a row: i = 0 goes to row 0, columns 0–1; i = 1 to row 0,
    // columns 2–3; i = 2 to row 1, columns 0–1.
    for (auto c = curvas.rbegin(); c != curvas.rend(); ++c, ++i) {
        const int curva = *c;
        auto* caixa = new QComboBox(pnlExtrapolacoes);
        // The item data is -1 for a continued curve, otherwise the index p into extrapolacoes().
        // cboExtrapolacaoChange hands that index to escolherExtrapolacao.
        caixa->addItem(QStringLiteral("Nenhuma (curva continuada)"), -1);
        for (size_t p = 0; p < chave_->extrapolacoes().size(); ++p)
            if (chave_->extrapolacoes()[p].curva == curva)
                caixa->addItem(descricaoExtrapolacao(chave_->extrapolacoes()[p]),
                               static_cast<int>(p));
        const auto escolhida = chave_->extrapolacaoEscolhida(curva);
        caixa->setCurrentIndex(caixa->findData(escolhida ? static_cast<int>(*escolhida) : -1));
        grade->addWidget(new QLabel(QStringLiteral("Curva %1").arg(curva), pnlExtrapolacoes), i / 2,
                         (i % 2) * 2);
        grade->addWidget(caixa, i / 2, (i % 2) * 2 + 1);
        extrapolacoes_.emplace_back(curva, caixa);
        connect(caixa, &QComboBox::activated, this,
                comando(contexto_.interacao, [this, curva] { cboExtrapolacaoChange(curva); }));
    }
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
}

// Linear search over the pairs; it returns null when no box exists for the curve.
QComboBox* TTabelaCotaVazao::cboExtrapolacao(int curva) const {
    for (const auto& [c, caixa] : extrapolacoes_)
        if (c == curva)
            return caixa;
    return nullptr;
}

void TTabelaCotaVazao::cboExtrapolacaoChange(int curva) {
    QComboBox* caixa = cboExtrapolacao(curva);
    if (!chave_ || !caixa)
        return;
    const int p = caixa->currentData().toInt();
    chave_->escolherExtrapolacao(
        curva, p < 0 ? std::nullopt : std::optional<size_t>(static_cast<size_t>(p)));
    // A final stage left where it was offered follows the extrapolation's top.
    bool noPadrao = false;
    // A final stage that does not convert counts as changed by the user and is left as typed. The
    // default itself is always updated.
    try {
        noPadrao = edtCotaFinal->valor() == cotaFinalPadrao_;
    } catch (const ErroConversao&) {
    }
    // For example, the default was 350 and left untouched, and the new extrapolation reaches
    // 412.3. The default becomes ceil = 413, and the editor is set to 413 before Calcular runs.
    cotaFinalPadrao_ = std::ceil(chave_->cotaMaxima());
    if (noPadrao)
        edtCotaFinal->definirValor(cotaFinalPadrao_);
    Calcular();
}

void TTabelaCotaVazao::cboAjusteChange(int indice) {
    if (indice < 0 || indice >= static_cast<int>(opcoes_.size()))
        return;
    // liberar and then MudarDisposicao show an empty table while the new key is loaded.
    liberar();
    MudarDisposicao();
    chave_ = opcoes_[static_cast<size_t>(indice)].chave();
    montarEscolhasExtrapolacao();
    // For an empty key only the message appears. The table stays empty and the stage fields keep
    // their previous values.
    if (chave_->vazia()) {
        contexto_.interacao.mensagem(
            QStringLiteral("O ajuste não tem curvas traçadas para montar a tabela."),
            QStringLiteral("Atenção"));
        return;
    }
    // Default limits are the key's range rounded outward with a step of 1. For example, a minimum
    // of 12.4 and a maximum of 387.2 give 12 to 388.
    cotaFinalPadrao_ = std::ceil(chave_->cotaMaxima());
    edtCotaInicial->definirValor(std::floor(chave_->cotaMinima()));
    edtCotaFinal->definirValor(cotaFinalPadrao_);
    edtPasso->definirValor(1);
    Calcular();
}

void TTabelaCotaVazao::Calcular() {
    if (!chave_)
        return;
    // The table is built before anything is replaced. If an editor's valor raises ErroConversao,
    // the shown table and the model are left as they were.
    std::vector<CotaAvaliada> tabela = MontarTabelaCotaVazao(
        *chave_, edtCotaInicial->valor(), edtCotaFinal->valor(), edtPasso->valor());
    // The model is detached before tabela_ is move-assigned, because it points into that vector;
    // MudarDisposicao attaches it again.
    modelo_->definir(nullptr, nullptr);
    tabela_ = std::move(tabela);
    decimetros_ = TabelaDecimetrica(tabela_);
    const QString aviso = AvisoNaoMonotonica(tabela_);
    lblAviso->setText(aviso);
    lblAviso->setVisible(!aviso.isEmpty());
    MudarDisposicao();
}

void TTabelaCotaVazao::MudarDisposicao() {
    const bool lista = rbLista->isChecked();
    // This re-points the model after every change of table or layout. It is also called on an
    // empty tabela_ to show an empty grid.
    modelo_->definir(&tabela_, lista ? nullptr : &decimetros_);
    // The list needs no row numbers; the decimetres are the rows' headings.
    grdTabela->verticalHeader()->setVisible(!lista);
    // The flags ("extrapolada (Stevens, junção)") as wide as they need.
    QHeaderView* colunas = grdTabela->horizontalHeader();
    colunas->setSectionResizeMode(QHeaderView::Stretch);
    if (lista)
        colunas->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    alargarJanela(this, grdTabela, ajustarColunas(grdTabela));
}

// The export heading holds the station, the legend of the current option (empty when none is
// selected) and the key's description of the chosen extrapolations.
GradeExportacao TTabelaCotaVazao::grade() const {
    const int i = cboAjuste->currentIndex();
    const CabecalhoTabela cabecalho{estacao_,
                                    i >= 0 && i < static_cast<int>(opcoes_.size())
                                        ? opcoes_[static_cast<size_t>(i)].legenda
                                        : QString(),
                                    chave_ ? chave_->descricaoEscolhas() : QString()};
    return rbLista->isChecked() ? GradeLista(cabecalho, tabela_)
                                : GradeDecimetrica(cabecalho, tabela_, decimetros_);
}

void TTabelaCotaVazao::Exportar() {
    Interacao& interacao = contexto_.interacao;
    if (tabela_.empty()) {
        interacao.mensagem(QStringLiteral("Calcule a tabela antes de exportá-la."),
                           QStringLiteral("Atenção"));
        return;
    }
    // A non-monotonic table is exported only if the user confirms the warning again.
    const QString aviso = AvisoNaoMonotonica(tabela_);
    if (!aviso.isEmpty() &&
        !interacao.pergunta(aviso + QStringLiteral("\n\nDeseja exportá-la assim mesmo?"),
                            QStringLiteral("Atenção")))
        return;
    const auto escolhido = interacao.salvarArquivoComFiltro(
        QStringLiteral("Exportar tabela cota-vazão"),
        QStringLiteral("Planilha Excel 5.0 (*.xls);;Pasta de trabalho Excel (*.xlsx);;"
                       "Texto separado (*.csv)"),
        QStringLiteral("xls"));
    if (!escolhido)
        return;
    // The name's extension decides; a name without one of them takes the type chosen.
    QString arquivo = escolhido->caminho;
    // For example, "tabela" saved under the xlsx filter becomes "tabela.xlsx" and is written as
    // Xlsx.
    std::optional<FormatoTabela> formato = formatoPorExtensao(arquivo);
    if (!formato) {
        if (escolhido->filtro.contains(QStringLiteral("*.xlsx"))) {
            formato = FormatoTabela::Xlsx;
            arquivo += QStringLiteral(".xlsx");
        } else if (escolhido->filtro.contains(QStringLiteral("*.csv"))) {
            formato = FormatoTabela::Csv;
            arquivo += QStringLiteral(".csv");
        } else {
            formato = FormatoTabela::Xls;
            arquivo += QStringLiteral(".xls");
        }
    }
    // The count that ExportarTabela returns goes into the message about the saved file.
    const int vazios = ExportarTabela(grade(), arquivo, *formato, chkCsvPortugues->isChecked());
    interacao.mensagem(mensagemArquivoGravado(arquivo, vazios), QString());
}

}  // namespace lumeno
