/*
 * A dialog that computes a station's daily discharge series from its stages and saved ratings and
 * shows it. Abrir lists the consistency levels and the ratings, picks a level and calls
 * cboNivelChange, which fills the period and the rating controls for that level. Calcular then
 * builds the series, plus an optional comparison, with SerieDaEstacao. mostrar spreads the result
 * over the summary, a two-chart hydrograph, a duration curve, the monthly and annual tables and
 * the day table. serie_ and comparacao_ hold the last result; the day model and the mouse text
 * read both at the same index, so both must cover the same days. Exportar writes serie_ in the
 * format chosen.
 */
#include "series/ui/TSerieVazoes.h"

#include "app/Formato.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Interacao.h"
#include "components/LarguraColunas.h"
#include "components/PainelGrafico.h"
#include "curves/TabelaCotaVazao.h"
#include "data/TDM.h"
#include "series/ExportacaoSerie.h"
#include "series/ui/PainelHidrograma.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace lumeno {

namespace {

using Eixo = PainelGrafico::Eixo;
using Marca = PainelGrafico::Marca;

// Colours of the discharge line, the dashed comparison line and the stage line.
const QColor corVazao(0, 70, 170);
const QColor corComparacao(170, 40, 40);
const QColor corCota(0, 120, 60);
// Red for days with a range flag, for their table cells, and for the quantile marks on the
// duration curve.
const QColor corForaDaFaixa(220, 0, 0);
// Orange for days with a status flag and for their cells.
const QColor corStatus(230, 130, 0);
const QString atencao = QStringLiteral("Atenção");

// Bit masks over a day's marcas: one for the range flags, one for the status flags.
constexpr unsigned marcasFaixa = MarcaDia::ForaDaFaixa | MarcaDia::Extrapolada;
constexpr unsigned marcasStatus = MarcaDia::Estimado | MarcaDia::Duvidoso;

// A NaN, meaning no value, shows as an empty cell; otherwise the value is formatted with three
// decimals.
QString vazao(double v) {
    return std::isnan(v) ? QString() : formatar(v, QStringLiteral("0.000"));
}

QString cm(double v) {
    return std::isnan(v) ? QString() : formatar(v, QStringLiteral("0.##"));
}

// The rating's name, followed by its validity in parentheses when textoValidade returns any text.
QString legendaAjuste(const ResumoAjusteSalvo& r) {
    const QString validade = textoValidade(r.validoDe, r.validoAte);
    return validade.isEmpty() ? r.nome
                              : r.nome + QStringLiteral(" (") + validade + QLatin1Char(')');
}

// Exportar relies on this wording: the "Vazões mensais" prefix selects the monthly layout, and the
// "*.xlsx" and "*.xls" patterns supply a missing extension.
const char* const filtros[] = {"Série diária - texto separado (*.csv)",
                               "Série diária - planilha Excel 5.0 (*.xls)",
                               "Série diária - pasta de trabalho Excel (*.xlsx)",
                               "Vazões mensais, modelo da rede - texto separado (*.csv)",
                               "Vazões mensais, modelo da rede - planilha Excel 5.0 (*.xls)",
                               "Vazões mensais, modelo da rede - pasta de trabalho Excel (*.xlsx)"};

}  // namespace

// The days of the series: date, stage, discharge, rating, curve, flags (and the comparison).
class ModeloDiasSerie : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Stores pointers only; both series belong to the dialog. A null comparison removes the
    // seventh column.
    void definir(const SerieVazoes* serie, const SerieVazoes* comparacao) {
        beginResetModel();
        serie_ = serie;
        comparacao_ = comparacao;
        endResetModel();
    }
    int rowCount(const QModelIndex& pai = QModelIndex()) const override {
        // Before any series is set the table is empty.
        return pai.isValid() || !serie_ ? 0 : static_cast<int>(serie_->dias.size());
    }
    int columnCount(const QModelIndex& pai = QModelIndex()) const override {
        return pai.isValid() ? 0 : (comparacao_ ? 7 : 6);
    }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override {
        if (papel != Qt::DisplayRole || o != Qt::Horizontal)
            return QAbstractTableModel::headerData(secao, o, papel);
        static const char* const titulos[] = {"Data",
                                              "Cota (cm)",
                                              "Vazão (m³/s)",
                                              "Ajuste",
                                              "Curva",
                                              "Marcas",
                                              "Vazão da comparação (m³/s)"};
        // secao indexes the seven titles directly; the last one exists only when there is a
        // comparison.
        return QString::fromUtf8(titulos[secao]);
    }
    QVariant data(const QModelIndex& i, int papel) const override {
        if (!serie_ || !i.isValid())
            return QVariant();
        // Row i is the i-th day of the series. With a comparison, row i of that series is read
        // too, so both must have the same days.
        const DiaSerie& d = serie_->dias[size_t(i.row())];
        if (papel == Qt::TextAlignmentRole)
            return i.column() == 1 || i.column() == 2 || i.column() == 4 || i.column() == 6
                       ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        // Any range flag makes the cell red, and anything else orange; a day without flags has
        // empty text, so its colour does not show.
        if (papel == Qt::ForegroundRole && i.column() == 5)
            return d.marcas & marcasFaixa ? corForaDaFaixa : corStatus;
        if (papel != Qt::DisplayRole)
            return QVariant();
        switch (i.column()) {
            case 0:
                return dataTexto(d.data());
            case 1:
                return cm(d.cota);
            case 2:
                return vazao(d.vazao);
            case 3:
                return serie_->nomeAjuste(d);
            case 4:
                // Number of the rating segment used, left blank when it is not positive; descrever
                // calls that case an extrapolation.
                return d.segmento > 0 ? QString::number(d.segmento) : QString();
            case 5:
                return textoMarcas(d.marcas);
            default:
                // Column 6 exists only when comparacao_ is set.
                return vazao(comparacao_->dias[size_t(i.row())].vazao);
        }
    }

private:
    const SerieVazoes* serie_ = nullptr;
    const SerieVazoes* comparacao_ = nullptr;
};

TSerieVazoes::TSerieVazoes(Contexto& contexto, QWidget* pai) : QDialog(pai), contexto_(contexto) {
    setWindowTitle(QStringLiteral("Série de vazões"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    lblEstacao = new QLabel(this);
    QFont negrito = lblEstacao->font();
    negrito.setBold(true);
    lblEstacao->setFont(negrito);
    layout->addWidget(lblEstacao);

    auto* parametros = new QGroupBox(QStringLiteral("Série"), this);
    auto* grade = new QGridLayout(parametros);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Nível de consistência:"), parametros));
    cboNivel = new QComboBox(parametros);
    cboNivel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    linha->addWidget(cboNivel);
    linha->addSpacing(16);
    linha->addWidget(new QLabel(QStringLiteral("De:"), parametros));
    edtDe = new QDateEdit(parametros);
    linha->addWidget(edtDe);
    linha->addWidget(new QLabel(QStringLiteral("Até:"), parametros));
    edtAte = new QDateEdit(parametros);
    linha->addWidget(edtAte);
    // Both date editors show dd/MM/yyyy with a calendar popup.
    for (QDateEdit* d : {edtDe, edtAte}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    linha->addStretch();
    bo_calcular = new QPushButton(QStringLiteral("&Calcular"), parametros);
    // Pressing Enter in the dialog runs Calcular.
    bo_calcular->setDefault(true);
    linha->addWidget(bo_calcular);
    grade->addLayout(linha, 0, 0, 1, 2);

    // Calcular reads the two modes: the checked ratings, each over its own validity, or one rating
    // for the whole period.
    rbPeriodos = new QRadioButton(
        QStringLiteral("Ajustes marcados, cada um no seu período de validade:"), parametros);
    rbPeriodos->setChecked(true);
    grade->addWidget(rbPeriodos, 1, 0);
    lstAjustes = new QListWidget(parametros);
    // Leaves room for about five rows.
    lstAjustes->setMaximumHeight(lstAjustes->fontMetrics().height() * 5 + 8);
    // The list fills column 0 from row 2 to row 4; column 1 holds the single rating and the
    // comparison choice.
    grade->addWidget(lstAjustes, 2, 0, 3, 1);
    rbUm = new QRadioButton(QStringLiteral("Um ajuste para todo o período:"), parametros);
    grade->addWidget(rbUm, 1, 1);
    cboAjuste = new QComboBox(parametros);
    grade->addWidget(cboAjuste, 2, 1);
    grade->addWidget(
        new QLabel(QStringLiteral("Comparar com (um ajuste para todo o período):"), parametros), 3,
        1);
    cboComparar = new QComboBox(parametros);
    grade->addWidget(cboComparar, 4, 1);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(1, 1);
    layout->addWidget(parametros);

    lblResumo = new QLabel(this);
    lblResumo->setWordWrap(true);
    lblResumo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblResumo);

    tabs = new QTabWidget(this);
    Hidrograma =
        new PainelHidrograma({QStringLiteral("Vazão (m³/s)"), QStringLiteral("Cota (cm)")}, tabs);
    // The mouse text comes from the computed series and stays empty until Calcular has run.
    Hidrograma->descrever = [this](double x) { return descrever(x); };
    tabs->addTab(Hidrograma, QStringLiteral("Hidrograma"));

    auto* permanencia = new QWidget(tabs);
    auto* lp = new QVBoxLayout(permanencia);
    GraficoPermanencia = new PainelGrafico(permanencia);
    GraficoPermanencia->definirTitulo(
        Eixo::X, QStringLiteral("Tempo em que a vazão é igualada ou superada (%)"));
    GraficoPermanencia->definirTitulo(Eixo::Y, QStringLiteral("Vazão (m³/s)"));
    GraficoPermanencia->definirFundo(palette().color(QPalette::Window));
    GraficoPermanencia->definirGrade(PainelGrafico::Grade::Pontilhada);
    GraficoPermanencia->definirCorGrade(QColor(160, 160, 160));
    lp->addWidget(GraficoPermanencia, 1);
    auto* lpInferior = new QHBoxLayout;
    lblPermanencia = new QLabel(permanencia);
    lblPermanencia->setWordWrap(true);
    lblPermanencia->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lpInferior->addWidget(lblPermanencia, 1);
    auto* chkLog = new QCheckBox(QStringLiteral("Vazão em escala logarítmica"), permanencia);
    lpInferior->addWidget(chkLog);
    lp->addLayout(lpInferior);
    tabs->addTab(permanencia, QStringLiteral("Curva de permanência"));

    grdMensal = new QTableWidget(tabs);
    grdAnual = new QTableWidget(tabs);
    for (QTableWidget* t : {grdMensal, grdAnual}) {
        // The monthly and annual tables are read-only, and preencherTabela rebuilds them.
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->verticalHeader()->hide();
        t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    }
    tabs->addTab(grdMensal, QStringLiteral("Mensal"));
    tabs->addTab(grdAnual, QStringLiteral("Anual"));
    grdDias = new QTableView(tabs);
    modeloDias_ = new ModeloDiasSerie(grdDias);
    grdDias->setModel(modeloDias_);
    grdDias->verticalHeader()->hide();
    grdDias->verticalHeader()->setDefaultSectionSize(grdDias->fontMetrics().height() + 6);
    grdDias->horizontalHeader()->setStretchLastSection(true);
    tabs->addTab(grdDias, QStringLiteral("Dias"));
    layout->addWidget(tabs, 1);

    auto* botoes = new QHBoxLayout;
    bo_exportar = new QPushButton(QStringLiteral("&Exportar..."), this);
    bo_exportar->setToolTip(QStringLiteral(
        "Grava a série dia a dia ou as vazões mensais no modelo da rede (.csv, .xls, .xlsx)"));
    bo_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(bo_exportar);
    botoes->addStretch();
    botoes->addWidget(bo_fechar);
    layout->addLayout(botoes);
    resize(1100, 720);

    Interacao& interacao = contexto_.interacao;
    // The level change and the Calcular and Exportar buttons go through comando with the context's
    // Interacao.
    connect(cboNivel, qOverload<int>(&QComboBox::activated), this,
            comando(interacao, [this] { cboNivelChange(); }));
    connect(bo_calcular, &QPushButton::clicked, this, comando(interacao, [this] { Calcular(); }));
    connect(bo_exportar, &QPushButton::clicked, this, comando(interacao, [this] { Exportar(); }));
    connect(bo_fechar, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing a single rating, or checking one in the list, selects the matching mode, so the
    // radio button need not be clicked as well.
    connect(cboAjuste, qOverload<int>(&QComboBox::activated), this,
            [this] { rbUm->setChecked(true); });
    connect(lstAjustes, &QListWidget::itemChanged, this, [this] { rbPeriodos->setChecked(true); });
    // The log scale changes the vertical range that mostrarPermanencia chooses, so the curve is
    // redrawn.
    connect(chkLog, &QCheckBox::toggled, this, [this](bool log) {
        GraficoPermanencia->definirLogaritmico(Eixo::Y, log);
        mostrarPermanencia();
    });
}

TSerieVazoes::~TSerieVazoes() = default;

void TSerieVazoes::Abrir(int idEstacao) {
    estacao_ = idEstacao;
    // Drops the previous station's results, so nothing from it is shown or exported if Abrir stops
    // early.
    serie_.reset();
    comparacao_.reset();
    Conexao& conexao = contexto_.dm.conexao();
    const Consulta& estacoes = contexto_.dm.qu_estacao1;
    // The code comes from the current row of qu_estacao1 and is used by Exportar; the name below
    // comes from the same row.
    codigo_ = estacoes.campo(QStringLiteral("Codigo")).comoInteiro();
    const QString nome = estacoes.campo(QStringLiteral("Codigo")).comoTexto() + QLatin1Char(' ') +
                         estacoes.campo(QStringLiteral("Descricao")).comoTexto();
    const std::vector<ResumoCotasNivel> niveis = RegistroCotas(conexao).resumo(idEstacao);
    // Without stages, or below without saved ratings, nothing can be computed: a message is shown
    // and the dialog is not.
    if (niveis.empty()) {
        contexto_.interacao.mensagem(
            QStringLiteral("A estação %1 não tem cotas para calcular vazões. Importe-as pelo "
                           "menu Arquivo › Importar dados › Cotas.")
                .arg(nome),
            atencao);
        return;
    }
    ajustes_ = AjustesSalvos(conexao).listar(idEstacao);
    if (ajustes_.empty()) {
        contexto_.interacao.mensagem(
            QStringLiteral("A estação %1 não tem ajustes salvos nem curvas oficiais. Importe as "
                           "curvas oficiais (Arquivo › Importar dados › Curvas oficiais) ou "
                           "ajuste e salve uma curva.")
                .arg(nome),
            atencao);
        return;
    }
    setWindowTitle(QStringLiteral("Série de vazões - estação ") + nome);
    lblEstacao->setText(QStringLiteral("Estação ") + nome);
    cboNivel->clear();
    // The highest level with official curves, else the highest level.
    int comCurvas = -1;
    // Levels are added in the order resumo returns them, and comCurvas ends as the last one that
    // has an official rating of its own level.
    for (const ResumoCotasNivel& n : niveis) {
        cboNivel->addItem(nomeNivel(n.nivel), n.nivel);
        if (std::any_of(ajustes_.begin(), ajustes_.end(), [&](const ResumoAjusteSalvo& a) {
                return a.oficial && a.nivel == n.nivel;
            }))
            comCurvas = cboNivel->count() - 1;
    }
    // When no level has an official rating, the last level in the list is taken.
    const int escolhido = comCurvas >= 0 ? comCurvas : cboNivel->count() - 1;
    cboNivel->setCurrentIndex(escolhido);
    cboNivelChange();
    // Computes the first series before the dialog opens, through executarComando rather than a
    // direct call.
    executarComando(contexto_.interacao, [this] { Calcular(); });
    contexto_.interacao.executar(*this);
}

void TSerieVazoes::cboNivelChange() {
    const int nivel = cboNivel->currentData().toInt();
    // Read only for its first and last day, which become the default period.
    const CotasNivel cotas = RegistroCotas(contexto_.dm.conexao()).ler(estacao_, nivel);
    // The editors accept dates from 1800 to 2200, and then the record's dates are set.
    for (QDateEdit* d : {edtDe, edtAte})
        d->setDateRange(QDate(1800, 1, 1), QDate(2200, 12, 31));
    edtDe->setDate(cotas.inicio());
    edtAte->setDate(cotas.fim());

    // Filling the list would emit itemChanged and switch to rbPeriodos; blocking it leaves the
    // choice of mode to the end of this method.
    QSignalBlocker bloqueio(lstAjustes);
    lstAjustes->clear();
    cboAjuste->clear();
    cboComparar->clear();
    // Calcular treats data 0 as meaning no comparison.
    cboComparar->addItem(QStringLiteral("(nenhum)"), 0);
    // Set when this level lists an official rating; the method then ends in periods mode,
    // otherwise in single-rating mode.
    bool algumOficial = false;
    for (const ResumoAjusteSalvo& a : ajustes_) {
        // An official curve of another level does not serve this level's stages.
        if (a.oficial && a.nivel != nivel)
            continue;
        auto* item = new QListWidgetItem(legendaAjuste(a), lstAjustes);
        item->setData(Qt::UserRole, a.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Official ratings start checked and the others unchecked.
        item->setCheckState(a.oficial ? Qt::Checked : Qt::Unchecked);
        algumOficial = algumOficial || a.oficial;
        // If the first saved rating is official, the first non-official rating added after the
        // first item becomes the single rating. Once it is chosen the index is no longer 0, so
        // later ratings do not move it.
        cboAjuste->addItem(legendaAjuste(a), a.id);
        cboComparar->addItem(legendaAjuste(a), a.id);
        // A rating fitted here is the one to use alone, or to compare with.
        if (!a.oficial && cboAjuste->currentIndex() == 0 && cboAjuste->count() > 1 &&
            ajustes_.front().oficial)
            cboAjuste->setCurrentIndex(cboAjuste->count() - 1);
    }
    (algumOficial ? rbPeriodos : rbUm)->setChecked(true);
}

void TSerieVazoes::Calcular() {
    Conexao& conexao = contexto_.dm.conexao();
    const int nivel = cboNivel->currentData().toInt();
    EscolhaAjustes escolha;
    if (rbPeriodos->isChecked()) {
        // Periods mode takes every checked id, possibly none.
        for (int i = 0; i < lstAjustes->count(); ++i)
            if (lstAjustes->item(i)->checkState() == Qt::Checked)
                escolha.ids.push_back(lstAjustes->item(i)->data(Qt::UserRole).toInt());
    } else {
        escolha.modo = ModoAjustes::UmParaTodoPeriodo;
        // Single mode takes the combo's id, or no id when the combo is empty.
        if (cboAjuste->currentIndex() >= 0)
            escolha.ids.push_back(cboAjuste->currentData().toInt());
    }
    const QDate de = edtDe->date(), ate = edtAte->date();
    SerieVazoes serie = SerieDaEstacao(conexao, estacao_, nivel, escolha, de, ate);
    std::optional<SerieVazoes> comparacao;
    // Any id other than the "(nenhum)" item computes a second series with that one rating, over
    // the same level and dates.
    if (const int id = cboComparar->currentData().toInt(); id != 0)
        comparacao = SerieDaEstacao(conexao, estacao_, nivel,
                                    {ModoAjustes::UmParaTodoPeriodo, {id}}, de, ate);
    // Both results are stored only after both have been computed, and then shown.
    serie_ = std::move(serie);
    comparacao_ = std::move(comparacao);
    mostrar();
}

void TSerieVazoes::mostrar() {
    // Called only after Calcular, so serie_ is always set here.
    const SerieVazoes& s = *serie_;
    const ResumoPeriodo total = ResumoTotal(s);
    QString resumo = QStringLiteral("%1 dias, de %2 a %3: %4 com vazão")
                         .arg(total.marcas.dias)
                         .arg(dataTexto(s.de), dataTexto(s.ate))
                         .arg(total.marcas.comVazao);
    if (total.marcas.comVazao > 0)
        resumo += QStringLiteral(" (média %1 m³/s; máxima %2 em %3; mínima %4 em %5)")
                      .arg(vazao(total.media), vazao(total.maxima), dataTexto(total.diaMaxima),
                           vazao(total.minima), dataTexto(total.diaMinima));
    resumo += QStringLiteral(". Dias marcados: ") + total.marcas.texto() + QLatin1Char('.');
    if (comparacao_) {
        // The mean of both over the days both have.
        double a = 0, b = 0;
        // Sums only the days where both series have a discharge, so the two means cover the same
        // days.
        int n = 0;
        for (size_t i = 0; i < s.dias.size(); ++i)
            if (s.dias[i].temVazao() && comparacao_->dias[i].temVazao()) {
                a += s.dias[i].vazao;
                b += comparacao_->dias[i].vazao;
                ++n;
            }
        resumo += QStringLiteral("\nComparação com \"%1\" (tracejada): ")
                      .arg(comparacao_->ajustes.front().nome);
        // The comparison's mean is printed first, and the percentage compares it with the series'
        // mean: 110 against 100 m³/s gives 10.0 %.
        resumo += n == 0 ? QStringLiteral("nenhum dia com vazão nas duas séries.")
                         : QStringLiteral(
                               "nos %1 dias com vazão nas duas, média %2 m³/s contra "
                               "%3 m³/s (%4 %).")
                               .arg(n)
                               .arg(vazao(b / n), vazao(a / n))
                               .arg(formatar((b - a) / a * 100, QStringLiteral("0.0")));
    }
    lblResumo->setText(resumo);

    // Chart 0 holds the discharges, with the comparison dashed; its marks show status-flagged days
    // in orange and range-flagged days in red.
    std::vector<PainelHidrograma::Linha> vazoes = {{HidrogramaVazoes(s), corVazao, 1}};
    if (comparacao_)
        vazoes.push_back({HidrogramaVazoes(*comparacao_), corComparacao, 1, Qt::DashLine});
    Hidrograma->definir(0, std::move(vazoes),
                        {{DiasMarcados(s, marcasStatus), corStatus, Marca::XPequeno},
                         {DiasMarcados(s, marcasFaixa), corForaDaFaixa, Marca::XPequeno}});
    // Chart 1 holds the daily stages, and mostrarTudo then gives both charts the new span.
    Hidrograma->definir(1, {{HidrogramaCotasDiarias(s), corCota, 1}});
    Hidrograma->mostrarTudo();

    mostrarPermanencia();
    preencherTabela(grdMensal, ResumoMensal(s), false);
    preencherTabela(grdAnual, ResumoAnual(s), true);
    // The day model gets pointers into the optional members and is reset along with them.
    modeloDias_->definir(&*serie_, comparacao_ ? &*comparacao_ : nullptr);
    ajustarColunas(grdDias);
}

void TSerieVazoes::mostrarPermanencia() {
    PainelGrafico& g = *GraficoPermanencia;
    PainelGrafico::AtualizacaoAdiada umaVez(g);
    g.limpar();
    // With no series the chart is left empty.
    if (!serie_)
        return;
    const CurvaPermanencia p = Permanencia(*serie_);
    if (p.vazia()) {
        lblPermanencia->setText(QStringLiteral("Nenhum dia do período tem vazão."));
        g.atualizar();
        return;
    }
    // Draws a duration curve as percent of time against discharge, decimated over 0..100 with at
    // least 200 columns.
    auto linha = [&g](const CurvaPermanencia& c, const QColor& cor, Qt::PenStyle estilo) {
        LinhaTempo l;
        for (size_t i = 0; i < c.vazoes.size(); ++i) {
            l.x.push_back(c.percentual(i));
            l.y.push_back(c.vazoes[i]);
        }
        const auto pontos = DecimarPorColuna(l, 0, 100, std::max(200, g.areaPlotagem().width()));
        g.polilinha(QVector<QPointF>(pontos.begin(), pontos.end()), cor, 1, estilo);
    };
    // The comparison is added before the series itself, dashed; without a comparison the curve is
    // empty and nothing is drawn for it.
    const CurvaPermanencia c = comparacao_ ? Permanencia(*comparacao_) : CurvaPermanencia();
    if (!c.vazia())
        linha(c, corComparacao, Qt::DashLine);
    linha(p, corVazao, Qt::SolidLine);
    QStringList valores;
    // Marks Q5, Q50, Q90 and Q95, the discharges equalled or exceeded for that percentage of the
    // time, and lists their values.
    for (const double pct : {5.0, 50.0, 90.0, 95.0}) {
        const double q = p.excedida(pct);
        g.marcar(pct, q, Marca::Disco, corForaDaFaixa);
        valores << QStringLiteral("Q%1 = %2 m³/s").arg(pct, 0, 'f', 0).arg(vazao(q));
    }
    g.definirFaixa(Eixo::X, 0, 100);
    // vazoes is read as running from highest to lowest, so the first value is the maximum and the
    // last the minimum.
    double maxima = p.vazoes.front(), minima = p.vazoes.back();
    if (!c.vazia()) {
        maxima = std::max(maxima, c.vazoes.front());
        minima = std::min(minima, c.vazoes.back());
    }
    // On a log axis the lower bound stays within four decades of the maximum: a maximum of 1000
    // with a minimum of 0 gives 0.08 to 1250. A linear axis runs from 0 to 5% above the maximum.
    if (g.logaritmico(Eixo::Y))
        g.definirFaixa(Eixo::Y, std::max(minima, maxima * 1e-4) * 0.8, maxima * 1.25);
    else
        g.definirFaixa(Eixo::Y, 0, maxima * 1.05);
    g.atualizar();
    lblPermanencia->setText(valores.join(QStringLiteral(" · ")) +
                            QStringLiteral("\nDe %1 dias com vazão; marcados entre eles: %2.")
                                .arg(p.vazoes.size())
                                .arg(p.marcas.texto()));
}

void TSerieVazoes::preencherTabela(QTableWidget* grade, const std::vector<ResumoPeriodo>& periodos,
                                   bool anual) {
    // Eight fixed columns, followed by one count column per flag in MarcaDia::todas.
    QStringList titulos = {anual ? QStringLiteral("Ano") : QStringLiteral("Mês"),
                           QStringLiteral("Dias"),
                           QStringLiteral("Com vazão"),
                           QStringLiteral("Média (m³/s)"),
                           QStringLiteral("Máxima (m³/s)"),
                           QStringLiteral("Dia"),
                           QStringLiteral("Mínima (m³/s)"),
                           QStringLiteral("Dia")};
    for (unsigned m : MarcaDia::todas) {
        QString t = textoMarca(m);
        // The flag names become headers with their first letter in upper case.
        t[0] = t[0].toUpper();
        titulos << t;
    }
    grade->clear();
    grade->setColumnCount(int(titulos.size()));
    grade->setHorizontalHeaderLabels(titulos);
    grade->setRowCount(static_cast<int>(periodos.size()));
    for (int r = 0; r < grade->rowCount(); ++r) {
        const ResumoPeriodo& p = periodos[size_t(r)];
        // The day of the maximum or minimum is shown as dd/MM in the annual table and as the day
        // number in the monthly one, and is blank when the date is invalid.
        const auto dia = [anual](const QDate& d) {
            return d.isValid()
                       ? (anual ? d.toString(QStringLiteral("dd/MM")) : QString::number(d.day()))
                       : QString();
        };
        // The monthly label is the zero-padded month and the year: month 3 of 2020 gives
        // "03/2020".
        QStringList celulas = {
            anual ? QString::number(p.ano)
                  : QStringLiteral("%1/%2").arg(p.mes, 2, 10, QLatin1Char('0')).arg(p.ano),
            QString::number(p.marcas.dias),
            QString::number(p.marcas.comVazao),
            vazao(p.media),
            vazao(p.maxima),
            dia(p.diaMaxima),
            vazao(p.minima),
            dia(p.diaMinima)};
        for (unsigned m : MarcaDia::todas)
            celulas << QString::number(p.marcas.daMarca(m));
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            // Non-zero flag counts are coloured: columns 10 and 11, the third and fourth flags of
            // MarcaDia::todas, in red, and the others in orange.
            if (c >= 8 && celulas[c] != QLatin1String("0"))
                item->setForeground(c == 10 || c == 11 ? corForaDaFaixa : corStatus);
            grade->setItem(r, c, item);
        }
    }
    ajustarColunas(grade);
}

QString TSerieVazoes::descrever(double x) const {
    if (!serie_)
        return QString();
    // Julian day of the time under the mouse.
    const qint32 d = diaDeSegundos(x);
    const QString data = dataTexto(QDate::fromJulianDay(d));
    const SerieVazoes& s = *serie_;
    // Outside the series only the date is shown.
    if (s.dias.empty() || d < s.dias.front().dia || d > s.dias.back().dia)
        return data;
    // The index is the offset from the first day, which requires exactly one entry per day with no
    // gaps: with a first day of 2450000, d = 2450010 reads entry 10.
    const DiaSerie& dia = s.dias[size_t(d - s.dias.front().dia)];
    QString t = data + QStringLiteral(": ");
    // A day without a stage has nothing more to show.
    if (dia.marcas & MarcaDia::SemCota)
        return t + QStringLiteral("sem cota");
    t += QStringLiteral("cota %1 cm").arg(cm(dia.cota));
    // The rating's name and segment are added only when the day has a discharge, and a
    // non-positive segment is reported as extrapolation.
    if (dia.temVazao())
        t += QStringLiteral(", vazão %1 m³/s (%2, curva %3)")
                 .arg(vazao(dia.vazao), s.nomeAjuste(dia))
                 .arg(dia.segmento > 0 ? QString::number(dia.segmento)
                                       : QStringLiteral("extrapolação"));
    // Uses the same index into the comparison, which covers the same days.
    if (comparacao_ && comparacao_->dias[size_t(d - s.dias.front().dia)].temVazao())
        t += QStringLiteral("; comparação %1 m³/s")
                 .arg(vazao(comparacao_->dias[size_t(d - s.dias.front().dia)].vazao));
    if (dia.marcas)
        t += QStringLiteral(" — ") + textoMarcas(dia.marcas);
    return t;
}

void TSerieVazoes::Exportar() {
    Interacao& interacao = contexto_.interacao;
    if (!serie_) {
        interacao.mensagem(QStringLiteral("Calcule a série antes de exportá-la."), atencao);
        return;
    }
    QStringList lista;
    for (const char* f : filtros)
        lista << QString::fromUtf8(f);
    const auto escolhido =
        interacao.salvarArquivoComFiltro(QStringLiteral("Exportar série de vazões"),
                                         lista.join(QStringLiteral(";;")), QStringLiteral("csv"));
    if (!escolhido)
        return;
    // The filter alone decides the monthly layout, whatever the file's extension.
    const bool mensal = escolhido->filtro.startsWith(QStringLiteral("Vazões mensais"));
    // The name's extension decides the format; a name without one takes the type chosen.
    QString arquivo = escolhido->caminho;
    if (!formatoPorExtensao(arquivo)) {
        const QString filtro = escolhido->filtro;
        // "*.xlsx" is tested before "*.xls" because the xlsx filter text also contains "*.xls".
        arquivo += filtro.contains(QStringLiteral("*.xlsx"))  ? QStringLiteral(".xlsx")
                   : filtro.contains(QStringLiteral("*.xls")) ? QStringLiteral(".xls")
                                                              : QStringLiteral(".csv");
    }
    // codigo_ is the station code read in Abrir.
    ExportarSerie(*serie_, codigo_, mensal ? LayoutSerie::Mensal : LayoutSerie::Longo, arquivo);
    interacao.mensagem(QStringLiteral("Arquivo gravado com sucesso!"), QString());
}

}  // namespace lumeno
