/*
 * The data-analysis window for one station plots stage against discharge, area and velocity for
 * every measurement in qu_medida1, on three charts. A footer shows the current measurement and
 * steps through the rows. In each chart the current measurement is a red disc that is always drawn
 * last, so stepping removes just that item. Walking, choosing a colour and colouring by selection
 * add point sets to Conjuntos, with one Legenda menu entry each in the same order, and GerarLumeno
 * passes these on. Abrir must run first: Carregar finds the station and Inicializar rebuilds the
 * view, the sets and the measurements.
 */
#include "analysis/ui/TGraficos.h"

#include "analysis/ArquivoFigura.h"
#include "analysis/ui/RotulosMedicao.h"
#include "analysis/ui/TColorirPontos.h"
#include "analysis/ui/TfrmPontosLumeno.h"
#include "app/Formato.h"
#include "app/GravacaoArquivo.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Figuras.h"
#include "app/ui/Interacao.h"
#include "curves/CriteriosExclusao.h"
#include "curves/LinhasObrigatorias.h"
#include "data/TDM.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace lumeno {

using Eixo = PainelGrafico::Eixo;
using Marca = PainelGrafico::Marca;

namespace {
// Blue is the colour of the first set; red is used only for the disc on the current measurement.
const QColor azul(0, 0, 255);
const QColor vermelho(255, 0, 0);

// A value as the charts take it: an empty field is not drawn (nor found by a click).
double valorGrafico(const QVariant& v) {
    // A null field and an invalid variant both become NaN, so the row is skipped in that chart
    // rather than drawn at zero.
    if (v.isNull() || !v.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    return Campo(v).comoReal();
}
}  // namespace

// The menu bar sits on top, the chart area takes all the stretch, and the footer is at the bottom.
// The colouring and Lumeno dialogs are made once and reused, and the footer follows every row or
// state change of qu_medida1.
TGraficos::TGraficos(Contexto& contexto, QWidget* pai) : QDialog(pai), contexto_(contexto) {
    setWindowTitle(QStringLiteral("Analisar dados"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menu = new QMenuBar(this);
    layout->setMenuBar(menu);
    auto* area = new QWidget(this);
    criarPaineis(area);
    layout->addWidget(area, 1);
    // Panel4 must exist before criarRodape, which parents every footer label and button to it.
    Panel4 = new QWidget(this);
    criarRodape();
    layout->addWidget(Panel4);
    criarMenu();

    ColorirPontosDialogo = new TColorirPontos(contexto_, *this, this);
    PontosLumeno = new TfrmPontosLumeno(contexto_, this);

    connect(&contexto_.dm.qu_medida1, &ConjuntoDados::registroMudou, this,
            &TGraficos::atualizarRodape);
    connect(&contexto_.dm.qu_medida1, &ConjuntoDados::estadoMudou, this,
            &TGraficos::atualizarRodape);
    resize(900, 720);
}

TGraficos::~TGraficos() = default;

// Creates the three charts in a fixed order. The order of definicoes must match the indices
// CotaVazao, CotaArea and CotaVelocidade used everywhere else, and each panel's campo is the
// measurement column drawn on X.
void TGraficos::criarPaineis(QWidget* area) {
    auto* coluna = new QVBoxLayout(area);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    const struct {
        const char* campo;
        const char* titulo;
    } definicoes[] = {
        {"vazao", "Vazão (m³/s)"}, {"area", "Área (m²)"}, {"velocidade", "Velocidade (m/s)"}};
    Interacao& interacao = contexto_.interacao;
    // Each chart's actions capture i, so zoom acts on its own chart. "Selecionar cor" changes only
    // the shared current colour.
    for (int i = 0; i < 3; ++i) {
        Painel& p = paineis_[static_cast<size_t>(i)];
        p.campo = QLatin1String(definicoes[i].campo);
        p.painel = new QWidget(area);
        auto* l = new QVBoxLayout(p.painel);
        l->setContentsMargins(0, 0, 0, 0);
        p.grafico = new PainelGrafico(p.painel);
        p.grafico->definirMargens(30, 20, 13, 30);
        p.grafico->definirTitulo(Eixo::X, QString::fromUtf8(definicoes[i].titulo));
        p.grafico->definirTitulo(Eixo::Y, QStringLiteral("Cota (cm)"));
        p.grafico->definirCasasDecimais(Eixo::Y, 0);
        p.grafico->definirGrade(PainelGrafico::Grade::Nenhuma);
        p.grafico->definirFundo(palette().color(QPalette::Button));
        l->addWidget(p.grafico);
        coluna->addWidget(p.painel, 1);

        p.zoomIn = new QAction(QStringLiteral("Zoom &In"), p.grafico);
        p.voltarZoom = new QAction(QStringLiteral("&Voltar zoom"), p.grafico);
        p.selecionarCor = new QAction(QStringLiteral("&Selecionar cor"), p.grafico);
        p.grafico->setContextMenuPolicy(Qt::ActionsContextMenu);
        p.grafico->addActions({p.zoomIn, p.voltarZoom, p.selecionarCor});
        connect(p.zoomIn, &QAction::triggered, this, comando(interacao, [this, i] { ZoomIn(i); }));
        connect(p.voltarZoom, &QAction::triggered, this,
                comando(interacao, [this, i] { VoltarZoom(i); }));
        connect(p.selecionarCor, &QAction::triggered, this,
                comando(interacao, [this] { EscolherCorAtual(); }));
        connect(p.grafico, &PainelGrafico::zoomFeito, this,
                comando(interacao, [this, i] { ZoomFeito(i); }));
        connect(p.grafico, &PainelGrafico::clicado, this,
                comando(interacao, [this, i](QPointF ponto) { SelecionarNoGrafico(i, ponto); }));
    }
    // These members are the same objects as the array entries, kept under their own names.
    rcCotaVazao = paineis_[CotaVazao].grafico;
    rcCotaArea = paineis_[CotaArea].grafico;
    rcCotaVelocidade = paineis_[CotaVelocidade].grafico;
    Panel1 = paineis_[CotaVazao].painel;
    Panel2 = paineis_[CotaArea].painel;
    Panel3 = paineis_[CotaVelocidade].painel;
    om_ZoomIn1 = paineis_[CotaVazao].zoomIn;
    om_ZoomOut1 = paineis_[CotaVazao].voltarZoom;
    om_SelecionarCor1 = paineis_[CotaVazao].selecionarCor;
    om_ZoomIn2 = paineis_[CotaArea].zoomIn;
    om_ZoomOut2 = paineis_[CotaArea].voltarZoom;
    om_SelecionarCor2 = paineis_[CotaArea].selecionarCor;
    om_ZoomIn3 = paineis_[CotaVelocidade].zoomIn;
    om_ZoomOut3 = paineis_[CotaVelocidade].voltarZoom;
    om_SelecionarCor3 = paineis_[CotaVelocidade].selecionarCor;
}

// Six caption-over-value columns, then the two arrow buttons spanning both rows. The column after
// the buttons stretches, so everything stays to the left.
void TGraficos::criarRodape() {
    auto* grade = new QGridLayout(Panel4);
    grade->setContentsMargins(8, 3, 8, 3);
    grade->setHorizontalSpacing(6);
    auto valor = [this] { return RotulosMedicao::novoValor(Panel4, 80); };
    lbNumero = valor();
    lbData = valor();
    lbCota = valor();
    lbVazao = valor();
    lbArea = valor();
    lbVelocidade = valor();
    const struct {
        const char* rotulo;
        QLabel* valor;
    } campos[] = {{"Número", lbNumero}, {"Data", lbData}, {"Cota", lbCota},
                  {"Vazão", lbVazao},   {"Área", lbArea}, {"Velocidade", lbVelocidade}};
    int coluna = 0;
    for (const auto& c : campos) {
        grade->addWidget(new QLabel(QString::fromUtf8(c.rotulo), Panel4), 0, coluna);
        grade->addWidget(c.valor, 1, coluna);
        ++coluna;
    }
    auto botao = [this](Qt::ArrowType seta, const QString& dica) {
        auto* b = new QToolButton(Panel4);
        b->setArrowType(seta);
        b->setToolTip(dica);
        b->setFixedSize(28, 22);
        return b;
    };
    // DBNavigationButton1 carries the left arrow and steps back; DBNavigationButton carries the
    // right arrow and steps forward.
    DBNavigationButton1 = botao(Qt::LeftArrow, QStringLiteral("Medição anterior"));
    DBNavigationButton = botao(Qt::RightArrow, QStringLiteral("Próxima medição"));
    auto* navegacao = new QHBoxLayout;
    navegacao->setSpacing(2);
    navegacao->addWidget(DBNavigationButton1);
    navegacao->addWidget(DBNavigationButton);
    grade->addLayout(navegacao, 0, coluna, 2, 1, Qt::AlignVCenter);
    grade->setColumnStretch(coluna + 1, 1);
    connect(DBNavigationButton1, &QToolButton::clicked, this,
            comando(contexto_.interacao, [this] { Anterior(); }));
    connect(DBNavigationButton, &QToolButton::clicked, this,
            comando(contexto_.interacao, [this] { Proximo(); }));
}

void TGraficos::criarMenu() {
    Interacao& interacao = contexto_.interacao;
    QMenu* grafico = menu->addMenu(QStringLiteral("&Gráfico"));
    mniGeral = grafico->addAction(QStringLiteral("&Geral"));
    mniCotaVazao = grafico->addAction(QStringLiteral("Cota x &Vazão"));
    mniCotaVelocidade = grafico->addAction(QStringLiteral("Cota x V&elocidade"));
    mniCotaArea = grafico->addAction(QStringLiteral("Cota x &Área"));
    grafico->addSeparator();
    mniSalvarFigura = grafico->addAction(QStringLiteral("&Salvar figura"));
    // These actions are checkable but not grouped. Triggering an already checked one unchecks it,
    // and DefinirLayout then checks it again, so the menu always shows exactly one layout.
    const std::pair<QAction*, Layout> layouts[] = {{mniGeral, Layout::Geral},
                                                   {mniCotaVazao, Layout::SoCotaVazao},
                                                   {mniCotaVelocidade, Layout::SoCotaVelocidade},
                                                   {mniCotaArea, Layout::SoCotaArea}};
    for (const auto& [acao, l] : layouts) {
        acao->setCheckable(true);
        connect(acao, &QAction::triggered, this,
                comando(interacao, [this, l = l] { DefinirLayout(l); }));
    }
    connect(mniSalvarFigura, &QAction::triggered, this,
            comando(interacao, [this] { SalvarFigura(); }));

    QMenu* escala = menu->addMenu(QStringLiteral("&Escala"));
    QMenu* x = escala->addMenu(QStringLiteral("Eixo X (vazão, área e velocidade)"));
    mniXDecimal = x->addAction(QStringLiteral("&Decimal"));
    mniXLogaritmica = x->addAction(QStringLiteral("&Logarítmica"));
    QMenu* y = escala->addMenu(QStringLiteral("Eixo Y (cota)"));
    mniYDecimal = y->addAction(QStringLiteral("&Decimal"));
    mniYLogaritmica = y->addAction(QStringLiteral("&Logarítmica"));
    const struct {
        QAction* acao;
        bool vertical, logaritmico;
    } eixos[] = {{mniXDecimal, false, false},
                 {mniXLogaritmica, false, true},
                 {mniYDecimal, true, false},
                 {mniYLogaritmica, true, true}};
    // The axis items work the same way, with DefinirEixo checking the decimal or logarithmic entry
    // of the axis it changed.
    for (const auto& e : eixos) {
        e.acao->setCheckable(true);
        connect(
            e.acao, &QAction::triggered, this,
            comando(interacao, [this, v = e.vertical, l = e.logaritmico] { DefinirEixo(v, l); }));
    }

    // The menu's "Selecionar cor" starts a new set at the current measurement (NovoConjunto). The
    // charts' context item of the same name only changes the colour of later marks.
    QMenu* cores = menu->addMenu(QStringLiteral("&Opções de cores"));
    mniSelecionarCor = cores->addAction(QStringLiteral("&Selecionar cor"));
    mniColorirPontos = cores->addAction(QStringLiteral("&Colorir pontos"));
    mniDescolorir = cores->addAction(QStringLiteral("&Descolorir"));
    connect(mniSelecionarCor, &QAction::triggered, this,
            comando(interacao, [this] { NovoConjunto(); }));
    connect(mniColorirPontos, &QAction::triggered, this,
            comando(interacao, [this] { ColorirPontos(); }));
    connect(mniDescolorir, &QAction::triggered, this, comando(interacao, [this] { Descolorir(); }));

    // Legenda holds one action per point set, added by adicionarConjunto and cleared by
    // Inicializar.
    mniLegenda = menu->addMenu(QStringLiteral("&Legenda"));
    mniGerarLumeno = menu->addAction(QStringLiteral("Gerar Lumeno"));
    connect(mniGerarLumeno, &QAction::triggered, this,
            comando(interacao, [this] { GerarLumeno(); }));
}

void TGraficos::Abrir() {
    // The window is initialised when it opens, not at every showing, so that a window
    // shown again (restored, uncovered) keeps its point sets.
    Carregar();
    contexto_.interacao.executar(*this);
}

void TGraficos::Carregar() {
    TDM& dm = contexto_.dm;
    const Consulta& estacoes = dm.qu_estacao1;
    // The station is the current row of qu_estacao1, so that row must be positioned before Abrir.
    estacao_ = estacoes.campo(QStringLiteral("IdEstacao")).comoInteiro();
    Tabela& estacao = dm.tb_estacao;
    // The station table is reopened with the default index before it is searched for the station.
    estacao.fechar();
    estacao.definirIndice(QString());
    estacao.abrir();
    estacao.localizar(QStringLiteral("IdEstacao"), estacao_);

    QString titulo = QStringLiteral("Analisar dados - estacao: ") +
                     estacoes.campo(QStringLiteral("Codigo")).comoTexto() + QLatin1Char(' ') +
                     estacoes.campo(QStringLiteral("Descricao")).comoTexto();
    Tabela& rio = dm.tb_rio;
    rio.abrir();
    const Campo idRio = estacoes.campo(QStringLiteral("Rio"));
    // The river name is added only when the station has a river and that river is found; the river
    // table is closed again either way.
    if (!idRio.nulo() && rio.localizar(QStringLiteral("IdRio"), idRio.valor()))
        titulo += QStringLiteral("  (") + rio.campo(QStringLiteral("Nome")).comoTexto() +
                  QLatin1Char(')');
    rio.fechar();
    setWindowTitle(titulo);
    Inicializar();
}

// Leaves the measurement query closed with its SQL, its exclusion criteria and its station
// parameter set. Each caller opens it.
void TGraficos::prepararMedidas() {
    Consulta& medidas = contexto_.dm.qu_medida1;
    medidas.fechar();
    medidas.SQL = TDM::textoBaseMedida1();
    // The measurements only: a curve-adjustment window (of this program or another) may
    // hold mandatory-point rows of the station, which are its own.
    medidas.SQL.insert(medidas.SQL.size() - 1, QStringLiteral("and medida.ponto_obrigatorio = 0"));
    // The exclusion criteria are applied after the mandatory-point filter has been inserted.
    contexto_.criterios.FormatQuery(medidas);
    medidas.definirParametro(QStringLiteral("est"), estacao_);
}

// Brings the window back to its opening state. Calling it is the only way point sets are dropped;
// Descolorir and the dialog's un-colour button both rely on this.
void TGraficos::Inicializar() {
    TDM& dm = contexto_.dm;
    // 1. The view: all three charts, decimal axes.
    DefinirLayout(Layout::Geral);
    for (Painel& p : paineis_)
        for (Eixo e : {Eixo::X, Eixo::Y})
            p.grafico->definirLogaritmico(e, false);
    mniXDecimal->setChecked(true);
    mniXLogaritmica->setChecked(false);
    mniYDecimal->setChecked(true);
    mniYLogaritmica->setChecked(false);
    // 2. Zoom histories, mouse, point sets.
    for (Painel& p : paineis_) {
        p.topo = 0;
        p.zoomIn->setEnabled(true);
        p.voltarZoom->setEnabled(false);
        p.grafico->definirModoMouse(PainelGrafico::ModoMouse::Normal);
        p.grafico->limpar();
    }
    Conjuntos.clear();
    mniLegenda->clear();
    Extremos = {};
    CotaMinMedicoes = 0;
    // 3. The station's section and measurements (mandatory-point rows that an adjustment
    // which is gone left behind are deleted; a live one's are not read).
    LinhasObrigatorias::apagarAbandonadas(dm.conexao());
    dm.qu_ponto1.fechar();
    dm.qu_ponto1.definirParametro(QStringLiteral("est"), estacao_);
    dm.qu_ponto1.abrir();
    Consulta& medidas = dm.qu_medida1;
    prepararMedidas();
    medidas.abrir();
    // 4.
    if (medidas.vazio()) {
        for (Painel& p : paineis_)
            p.grafico->atualizar();
        return;
    }
    // 5. Ranges widened by a twentieth of each span.
    Extremos = lerExtremosMedicoes(dm.conexao(), estacao_);
    CotaMinMedicoes = Extremos.cota.minimo;
    const FaixaEixo cotas = faixaAmpliada(Extremos.cota.minimo, Extremos.cota.maximo);
    for (int i = 0; i < 3; ++i) {
        const FaixaEixo x = faixaHorizontal(i);
        Grafico(i)->definirFaixa(Eixo::X, x.minimo, x.maximo);
        Grafico(i)->definirFaixa(Eixo::Y, cotas.minimo, cotas.maximo);
    }
    // 6. Every measurement, the first in blue and the others black.
    CorAtual = azul;
    {
        // With signals blocked, walking every row does not refresh the footer once per row. The
        // blocker ends before primeiro() below, which then refreshes it normally.
        const QSignalBlocker bloqueio(&medidas);
        const int cCota = medidas.indiceCampo(QStringLiteral("cota"));
        std::array<int, 3> colunas{};
        for (size_t i = 0; i < 3; ++i)
            colunas[i] = medidas.indiceCampo(paineis_[i].campo);
        QColor cor = CorAtual;
        // The first row is drawn in blue because the first set starts there; each later row is
        // drawn as a black cross.
        for (medidas.primeiro(); !medidas.eof(); medidas.proximo()) {
            const double cota = valorGrafico(medidas.valor(cCota));
            for (size_t i = 0; i < 3; ++i)
                paineis_[i].grafico->marcar(valorGrafico(medidas.valor(colunas[i])), cota,
                                            Marca::XPequeno, cor);
            cor = Qt::black;
        }
    }
    // 7. The first measurement and the set that starts there.
    medidas.primeiro();
    const QString numero = QString::number(numeroAtual());
    adicionarConjunto({ConjuntoPontos::Medicao, numero, numero, corWindows(CorAtual)});
    // 8.
    marcarAtual();
}

// Index CotaVazao reads the discharge extremes and CotaArea the area extremes; any other index
// reads velocity.
FaixaEixo TGraficos::faixaHorizontal(int grafico) const {
    const FaixaEixo& f = grafico == CotaVazao  ? Extremos.vazao
                         : grafico == CotaArea ? Extremos.area
                                               : Extremos.velocidade;
    return faixaAmpliada(f.minimo, f.maximo);
}

int TGraficos::numeroAtual() const {
    return contexto_.dm.qu_medida1.campo(QStringLiteral("numero")).comoInteiro();
}

// Draws two items per chart: a cross in the current colour, which stays and marks the measurement
// as part of the set, then the red disc, which the next step removes.
void TGraficos::marcarAtual() {
    const Consulta& m = contexto_.dm.qu_medida1;
    const double cota = valorGrafico(m.valor(QStringLiteral("cota")));
    for (Painel& p : paineis_) {
        const double x = valorGrafico(m.valor(p.campo));
        p.grafico->marcar(x, cota, Marca::XPequeno, CorAtual);
        p.grafico->marcar(x, cota, Marca::Disco, vermelho);
        p.grafico->atualizar();
    }
}

// numeroRegistro counts from 1. For example, at row 5 of 5 the back arrow is enabled and the
// forward arrow disabled; a closed or empty query disables both.
void TGraficos::atualizarRodape() {
    const Consulta& m = contexto_.dm.qu_medida1;
    const bool ativo = m.ativo() && !m.vazio();
    RotulosMedicao{lbNumero, lbData, lbCota, lbVazao, lbArea, lbVelocidade}.mostrar(m);
    const int n = m.numeroRegistro();
    DBNavigationButton1->setEnabled(ativo && n > 1);
    DBNavigationButton->setEnabled(ativo && n < m.totalRegistros());
}

// This is the only place sets are added, so Conjuntos and the Legenda actions stay one-to-one and
// in the same order.
void TGraficos::adicionarConjunto(const ConjuntoPontos& conjunto) {
    Conjuntos.push_back(conjunto);
    mniLegenda->addAction(QIcon(quadradoCor(corQt(conjunto.Cor))), legendaConjunto(conjunto));
}

// Rewrites the newest legend entry after its set has been extended.
void TGraficos::atualizarLegenda() {
    const QList<QAction*> itens = mniLegenda->actions();
    if (!itens.isEmpty() && !Conjuntos.empty())
        itens.last()->setText(legendaConjunto(Conjuntos.back()));
}

void TGraficos::Proximo() {
    passo(true);
}

void TGraficos::Anterior() {
    passo(false);
}

// Does nothing at either end, so the last item on each chart is still the disc. For example, at
// row 1, stepping back returns at once.
void TGraficos::passo(bool adiante) {
    Consulta& m = contexto_.dm.qu_medida1;
    if (m.vazio())
        return;
    const int posicao = m.numeroRegistro();
    if (adiante ? posicao >= m.totalRegistros() : posicao <= 1)
        return;
    if (adiante)
        m.proximo();
    else
        m.anterior();
    // The mark of the measurement left goes; the new one is drawn over its cross.
    for (Painel& p : paineis_)
        p.grafico->removerUltimo();
    // The new current measurement gets its cross in CorAtual and its disc.
    marcarAtual();
    const int numero = numeroAtual();
    // A walk that follows a coloured selection opens its own set at this measurement. Otherwise
    // the open set is extended, and the legend is rewritten only when estenderConjunto reports a
    // change.
    if (Conjuntos.empty() || Conjuntos.back().Tipo != ConjuntoPontos::Medicao) {
        // A set made by selection keeps its limits; the walk starts a set of its own.
        const QString n = QString::number(numero);
        adicionarConjunto({ConjuntoPontos::Medicao, n, n, corWindows(CorAtual)});
    } else if (estenderConjunto(Conjuntos.back(), numero)) {
        atualizarLegenda();
    }
}

// Ignored while a zoom is armed, because a click then belongs to the zoom drag.
void TGraficos::SelecionarNoGrafico(int grafico, const QPointF& posicao) {
    Painel& p = paineis_[static_cast<size_t>(grafico)];
    if (p.grafico->modoMouse() != PainelGrafico::ModoMouse::Normal)
        return;
    const auto item = p.grafico->itemMaisProximo(posicao);
    Consulta& m = contexto_.dm.qu_medida1;
    if (!item || m.vazio())
        return;
    // The nearest item is matched to a row by comparing two-decimal text. The first row that
    // matches in both stage and this chart's quantity wins, so two measurements that are equal to
    // two decimals resolve to the earlier one.
    const QString x = fixo2(item->x());
    const QString y = fixo2(item->y());
    const QVariant lembrado = m.valor(QStringLiteral("numero"));
    const int cCota = m.indiceCampo(QStringLiteral("cota"));
    const int cQuantidade = m.indiceCampo(p.campo);
    bool achou = false;
    {
        const QSignalBlocker bloqueio(&m);
        // Signals are blocked during the scan, so the footer does not change on every row.
        for (m.primeiro(); !m.eof(); m.proximo()) {
            const QVariant cota = m.valor(cCota), quantidade = m.valor(cQuantidade);
            if (quantidade.isNull() || cota.isNull())
                continue;
            if (fixo2(Campo(quantidade).comoReal()) == x && fixo2(Campo(cota).comoReal()) == y) {
                achou = true;
                break;
            }
        }
        // When no row matches, the cursor goes back to the measurement it was on.
        if (!achou)
            m.localizar(QStringLiteral("numero"), lembrado);
    }
    // Needed because the moves above happened with signals blocked.
    atualizarRodape();
    if (!achou)
        return;
    // On this chart only, the last item is replaced by a bold cross in CorAtual on the row that
    // was found. The other charts keep their marks.
    p.grafico->removerUltimo();
    p.grafico->marcar(valorGrafico(m.valor(cQuantidade)), valorGrafico(m.valor(cCota)),
                      Marca::XNegrito, CorAtual);
    p.grafico->atualizar();
}

// pilha is indexed from 1, and slot topo holds the ranges shown before that zoom. Arming puts the
// mouse in zoom mode; the drag ends in ZoomFeito.
void TGraficos::ZoomIn(int grafico) {
    Painel& p = paineis_[static_cast<size_t>(grafico)];
    if (p.topo >= maximoZoom)
        return;
    ++p.topo;
    const auto x = p.grafico->faixa(Eixo::X);
    const auto y = p.grafico->faixa(Eixo::Y);
    p.pilha[static_cast<size_t>(p.topo)] = {x.minimo, y.minimo, x.maximo, y.maximo};
    p.grafico->definirModoMouse(PainelGrafico::ModoMouse::Zoom);
    // At maximoZoom saved levels, no further zoom can be armed.
    if (p.topo >= maximoZoom)
        p.zoomIn->setEnabled(false);
    p.voltarZoom->setEnabled(true);
}

// Called when the chart reports a finished drag. The saved level remains, so "Voltar zoom" can
// restore it.
void TGraficos::ZoomFeito(int grafico) {
    Painel& p = paineis_[static_cast<size_t>(grafico)];
    p.voltarZoom->setEnabled(true);
    p.grafico->definirModoMouse(PainelGrafico::ModoMouse::Normal);
}

// Restores the ranges saved at the top level and pops it, so undoing a zoom always returns to the
// view shown just before it.
void TGraficos::VoltarZoom(int grafico) {
    Painel& p = paineis_[static_cast<size_t>(grafico)];
    if (p.topo <= 0)
        return;
    const NivelZoom& n = p.pilha[static_cast<size_t>(p.topo)];
    p.grafico->definirFaixa(Eixo::X, n.xMin, n.xMax);
    p.grafico->definirFaixa(Eixo::Y, n.yMin, n.yMax);
    --p.topo;
    p.zoomIn->setEnabled(true);
    p.voltarZoom->setEnabled(p.topo > 0);
    // A zoom armed and not dragged is given up with the view it saved.
    p.grafico->definirModoMouse(PainelGrafico::ModoMouse::Normal);
    p.grafico->atualizar();
}

// Only this method changes layout_, which SalvarFigura uses to know which single chart to save.
void TGraficos::DefinirLayout(Layout layout) {
    layout_ = layout;
    Panel1->setVisible(layout == Layout::Geral || layout == Layout::SoCotaVazao);
    Panel2->setVisible(layout == Layout::Geral || layout == Layout::SoCotaArea);
    Panel3->setVisible(layout == Layout::Geral || layout == Layout::SoCotaVelocidade);
    mniGeral->setChecked(layout == Layout::Geral);
    mniCotaVazao->setChecked(layout == Layout::SoCotaVazao);
    mniCotaArea->setChecked(layout == Layout::SoCotaArea);
    mniCotaVelocidade->setChecked(layout == Layout::SoCotaVelocidade);
    // Saving needs exactly one chart, so it is disabled in the three-chart layout.
    mniSalvarFigura->setEnabled(layout != Layout::Geral);
}

// Applies to the same axis of all three charts. A chart with saved zoom levels keeps its current
// range.
void TGraficos::DefinirEixo(bool vertical, bool logaritmico) {
    const Eixo e = vertical ? Eixo::Y : Eixo::X;
    const bool comMedicoes = !contexto_.dm.qu_medida1.vazio();
    for (int i = 0; i < 3; ++i) {
        Painel& p = paineis_[static_cast<size_t>(i)];
        p.grafico->definirLogaritmico(e, logaritmico);
        // Back on a decimal axis that was not zoomed, the whole data shows again (the
        // logarithmic axis had to leave out values at or below zero).
        if (!logaritmico && comMedicoes && p.topo == 0) {
            const FaixaEixo f = vertical ? faixaAmpliada(Extremos.cota.minimo, Extremos.cota.maximo)
                                         : faixaHorizontal(i);
            p.grafico->definirFaixa(e, f.minimo, f.maximo);
        }
        p.grafico->atualizar();
    }
    (vertical ? mniYDecimal : mniXDecimal)->setChecked(!logaritmico);
    (vertical ? mniYLogaritmica : mniXLogaritmica)->setChecked(logaritmico);
}

// The format comes from the filter chosen, with bmp when neither png nor svg is named;
// arquivoFigura decides the final path.
void TGraficos::SalvarFigura() {
    int grafico = CotaVazao;
    QString titulo;
    switch (layout_) {
        case Layout::Geral:
            return;
        case Layout::SoCotaVazao:
            grafico = CotaVazao;
            titulo = QStringLiteral("Salvar gráfico Cota x Vazão");
            break;
        case Layout::SoCotaArea:
            grafico = CotaArea;
            titulo = QStringLiteral("Salvar gráfico Cota x Área");
            break;
        case Layout::SoCotaVelocidade:
            grafico = CotaVelocidade;
            titulo = QStringLiteral("Salvar gráfico Cota x Velocidade");
            break;
    }
    const auto escolhido = contexto_.interacao.salvarArquivoComFiltro(
        titulo, QStringLiteral("Arquivo BMP (*.bmp);;Arquivo PNG (*.png);;Arquivo SVG (*.svg)"),
        QStringLiteral("bmp"));
    if (!escolhido)
        return;
    QString formato = QStringLiteral("bmp");
    if (escolhido->filtro.contains(QStringLiteral("*.png")))
        formato = QStringLiteral("png");
    else if (escolhido->filtro.contains(QStringLiteral("*.svg")))
        formato = QStringLiteral("svg");
    const FiguraEscolhida figura = arquivoFigura(escolhido->caminho, formato);
    Grafico(grafico)->salvar(figura.caminho);
    contexto_.interacao.mensagem(mensagemArquivoGravado(figura.caminho), QString());
}

// Changes only the colour of later marks. The open set and its legend entry keep their colour, and
// no set is added.
void TGraficos::EscolherCorAtual() {
    const auto cor = contexto_.interacao.escolherCor(CorAtual);
    if (cor)
        CorAtual = QColor(cor->rgb());
}

// Does nothing when there are no measurements or no colour is chosen.
void TGraficos::NovoConjunto() {
    if (contexto_.dm.qu_medida1.vazio())
        return;
    const auto cor = contexto_.interacao.escolherCor(CorAtual);
    if (!cor)
        return;
    // Removes the disc, so the current measurement gets a cross in the new colour drawn over the
    // old one, and then a new disc.
    for (Painel& p : paineis_)
        p.grafico->removerUltimo();
    CorAtual = QColor(cor->rgb());
    marcarAtual();
    const QString n = QString::number(numeroAtual());
    adicionarConjunto({ConjuntoPontos::Medicao, n, n, corWindows(CorAtual)});
}

// The colouring dialog stays open; each click of its colour button reaches ColorirSelecao.
void TGraficos::ColorirPontos() {
    contexto_.interacao.executar(*ColorirPontosDialogo);
}

void TGraficos::ColorirSelecao(const SelecaoPontos& selecao, std::uint32_t cor) {
    // An invalid date stops here, before anything is added or drawn.
    const ConjuntoPontos conjunto = conjuntoDaSelecao(selecao, cor);
    auto q = contexto_.dm.novaConsulta();
    prepararSelecao(*q, selecao, estacao_);
    q->abrir();
    // The set is added before the query is checked, so a selection that finds no points still
    // shows in the legend and is passed to GerarLumeno.
    adicionarConjunto(conjunto);
    if (q->vazio()) {
        contexto_.interacao.mensagem(QStringLiteral("Seleção não retornou nenhum ponto"),
                                     QStringLiteral("Atenção"));
        return;
    }
    const QColor corQ = corQt(cor);
    const int cCota = q->indiceCampo(QStringLiteral("cota"));
    for (Painel& p : paineis_) {
        // The mark of the current measurement stays the last item, so that the next step
        // removes it and not a coloured cross.
        std::optional<PainelGrafico::Item> marca;
        // The last item is the current measurement's disc. It is lifted off and drawn again after
        // the coloured crosses, with its first point, shape and colour.
        if (p.grafico->totalItens() > 0) {
            marca = p.grafico->item(p.grafico->totalItens() - 1);
            p.grafico->removerUltimo();
        }
        const int coluna = q->indiceCampo(p.campo);
        for (q->primeiro(); !q->eof(); q->proximo())
            p.grafico->marcar(valorGrafico(q->valor(coluna)), valorGrafico(q->valor(cCota)),
                              Marca::XPequeno, corQ);
        if (marca)
            p.grafico->marcar(marca->pontos.constFirst().x(), marca->pontos.constFirst().y(),
                              marca->marca, marca->cor);
        p.grafico->atualizar();
    }
}

// Inicializar drops all sets and redraws every measurement, with the current colour back to blue.
void TGraficos::Descolorir() {
    if (contexto_.interacao.pergunta(QStringLiteral("Confirma ação?"),
                                     QStringLiteral("Descolorir")))
        Inicializar();
}

// Legend texts and sets are passed in the same order, which adicionarConjunto keeps one-to-one.
void TGraficos::GerarLumeno() {
    if (Conjuntos.empty()) {
        contexto_.interacao.mensagem(
            QStringLiteral("Deve-se definir ao menos um conjunto de pontos"),
            QStringLiteral("Atenção"));
        return;
    }
    QStringList legendas;
    for (const QAction* item : mniLegenda->actions())
        legendas << item->text();
    PontosLumeno->Preencher(legendas, Conjuntos, CotaMinMedicoes);
    Consulta& medidas = contexto_.dm.qu_medida1;
    const QVariant atual = medidas.valor(QStringLiteral("numero"));
    contexto_.interacao.executar(*PontosLumeno);
    // The curve-adjustment window, if it was opened, closed the measurements; back on the
    // measurement that the charts mark.
    prepararMedidas();
    // When the remembered measurement is no longer read (for example, the criteria now exclude
    // it), the cursor falls back to the first row. The charts are not redrawn here.
    medidas.abrir();
    if (!medidas.localizar(QStringLiteral("numero"), atual))
        medidas.primeiro();
}

}  // namespace lumeno
