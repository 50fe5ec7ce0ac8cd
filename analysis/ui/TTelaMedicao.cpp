/*
 * The dialog fits stage–discharge curves to one station's measurements. It draws them on a chart,
 * steps through them with a legend of their values and deviation, and fits curves from criteria
 * dialogs, pending definitions or the manual dialogs. It shares state through the context's data
 * module queries (qu_estacao1, qu_medida1, qu_ponto1), through Trechos (indexed from 1 to
 * TotalCurvas) and through obrigatorias_, whose filter is added to every measurement query built
 * here. Abrir or AbrirComCurvas sets the reload flags and runs the dialog, and the non-spontaneous
 * show runs FormShow, which discards the fit, reloads and redraws. A curve goes CriarCurva, then
 * AjustarCriada, then TracarERegistrar; done runs fechar, and reject asks ajustesSalvos_ first.
 */
#include "analysis/ui/TTelaMedicao.h"

#include "analysis/DadosEstacao.h"
#include "analysis/EscalaGrafico.h"
#include "analysis/LegendaCurva.h"
#include "analysis/ui/ComandosAjustesSalvos.h"
#include "analysis/ui/ComandosDiagnosticoH0.h"
#include "analysis/ui/ComandosExtrapolacao.h"
#include "analysis/ui/ComandosValidacao.h"
#include "analysis/ui/RotulosMedicao.h"
#include "analysis/ui/TfrmDadosEstacao.h"
#include "app/ErroLumeno.h"
#include "app/Formato.h"
#include "app/JanelasLembradas.h"
#include "app/ui/Comando.h"
#include "app/ui/Contexto.h"
#include "app/ui/Figuras.h"
#include "app/ui/Interacao.h"
#include "app/ui/TfrmDigitarNumero.h"
#include "components/ArvoreFormatada.h"
#include "components/JanelaNaTela.h"
#include "components/PainelGrafico.h"
#include "curves/AjusteCurva.h"
#include "curves/AvisoAjuste.h"
#include "curves/CriacaoCurva.h"
#include "curves/CriteriosAjuste.h"
#include "curves/CriteriosExclusao.h"
#include "curves/LinhasObrigatorias.h"
#include "curves/RelacaoVazoes.h"
#include "curves/TracadoCurva.h"
#include "curves/ui/TAjusteFixo.h"
#include "curves/ui/TAjusteFixoGeral.h"
#include "curves/ui/TCriterioExclusao.h"
#include "curves/ui/TMostrarPontosExtrapolados.h"
#include "curves/ui/TfrmParmsCurva.h"
#include "data/TDM.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <unordered_map>

namespace lumeno {

using Eixo = PainelGrafico::Eixo;
using Marca = PainelGrafico::Marca;

namespace {
// Yellow marks the current measurement as a bold X. Every draw of that mark is the last chart item
// added, because MarcarAtual, GerarCurvas, CriarNovoEixo and Seleodeparmetros1Click remove it with
// removerUltimo.
const QColor amarelo(255, 255, 0);
// Cyan marks the measurements flagged as mandatory rows when the section's points are drawn.
const QColor ciano(0, 255, 255);
// Caption of the warning messages raised while fitting.
const QString atencao = QStringLiteral("Atenção");
}  // namespace

// The extrapolation commands and the mandatory-row store are built in the initialiser list because
// the menu's handlers and FormShow reach them. The validation, saved-adjustment and h0-diagnosis
// commands are built after criarMenu, and the menu reaches them only when an action is triggered.
TTelaMedicao::TTelaMedicao(Contexto& contexto, DadosEstacao& dados, QWidget* pai)
    : QDialog(pai),
      contexto_(contexto),
      dados_(dados),
      extrapolacao_(std::make_unique<ComandosExtrapolacao>(contexto, *this)),
      obrigatorias_(std::make_unique<LinhasObrigatorias>(contexto.dm.conexao())) {
    // A plain dialog gets no maximise button, so the flags ask for one along with the system menu
    // and the close button.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // Zero margins and spacing let the chart fill the window between the menu bar and the legend
    // strip.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MenuMedicao = new QMenuBar(this);
    layout->setMenuBar(MenuMedicao);

    // The chart takes all the stretch (factor 1). The legend strip below it keeps a fixed height.
    Grafico = new PainelGrafico(this);
    Grafico->definirMargens(40, 20, 20, 35);
    Grafico->definirTitulo(Eixo::X, QStringLiteral("Vazão (m³/s)"));
    Grafico->definirTitulo(Eixo::Y, QStringLiteral("Cota (cm)"));
    Grafico->definirCorGrade(QColor(128, 0, 0));
    layout->addWidget(Grafico, 1);

    pnlLegenda = new QWidget(this);
    pnlLegenda->setFixedHeight(39);
    criarLegenda(pnlLegenda);
    layout->addWidget(pnlLegenda);

    // The equations panel is a child of the chart, so it floats over the drawing at (60, 30)
    // rather than taking layout space. Auto-filled background keeps the curves from showing
    // through it.
    pnlParametros = new QGroupBox(Grafico);
    pnlParametros->resize(289, 177);
    pnlParametros->move(60, 30);
    pnlParametros->setAutoFillBackground(true);
    // Mouse tracking is needed so that moves without a pressed button reach eventFilter, which
    // changes the cursor near the panel's edges.
    pnlParametros->setMouseTracking(true);
    auto* caixa = new QVBoxLayout(pnlParametros);
    caixa->setContentsMargins(4, 4, 4, 4);
    trvLegenda = new ArvoreFormatada(pnlParametros);
    trvLegenda->setFont(QFont(QStringLiteral("Arial"), 8));
    trvLegenda->definirAlturaLinha(16);
    trvLegenda->setRootIsDecorated(false);
    caixa->addWidget(trvLegenda);
    // The panel's mouse events go to eventFilter below, which drags and resizes it. The panel
    // stays hidden until the equations are asked for.
    pnlParametros->installEventFilter(this);
    pnlParametros->hide();

    criarMenu();
    validacao_ = std::make_unique<ComandosValidacao>(contexto_, *this);
    ajustesSalvos_ = std::make_unique<ComandosAjustesSalvos>(contexto, *this);
    diagnosticoH0_ = std::make_unique<ComandosDiagnosticoH0>(contexto, *this);

    // The chart's signals are wrapped by comando with the context's interaction, like every
    // handler of this window.
    connect(Grafico, &PainelGrafico::zoomFeito, this,
            comando(contexto_.interacao, [this] { ZoomFeito(); }));
    // The pointer is recorded only in Normal mode, so the drags of a zoom or a pan don't overwrite
    // the last position picked.
    connect(Grafico, &PainelGrafico::mouseMoveu, this,
            comando(contexto_.interacao, [this](QPointF p) {
                if (Grafico->modoMouse() == PainelGrafico::ModoMouse::Normal)
                    PosicaoMouse = p;
            }));
    connect(Grafico, &PainelGrafico::clicado, this,
            comando(contexto_.interacao, [this](const QPointF& p) { SelecionarNoGrafico(p); }));
    // The legend follows both the record and the state of qu_medida1. Moving the cursor from the
    // buttons, a chart click or the fitting code, or reopening the query, refreshes the labels and
    // the navigation buttons.
    connect(&contexto_.dm.qu_medida1, &ConjuntoDados::registroMudou, this,
            comando(contexto_.interacao, [this] { atualizarLegenda(); }));
    connect(&contexto_.dm.qu_medida1, &ConjuntoDados::estadoMudou, this,
            comando(contexto_.interacao, [this] { atualizarLegenda(); }));
    resize(898, 554);
}

TTelaMedicao::~TTelaMedicao() = default;

// Builds the legend strip as caption/value pairs on two rows, with the four navigation buttons.
// Column 8 takes the stretch so everything stays packed to the left.
void TTelaMedicao::criarLegenda(QWidget* pai) {
    auto* grade = new QGridLayout(pai);
    grade->setContentsMargins(6, 1, 6, 1);
    grade->setVerticalSpacing(0);
    // All value labels are made alike through RotulosMedicao::novoValor, and atualizarLegenda
    // later fills them through a RotulosMedicao.
    auto valor = [pai] { return RotulosMedicao::novoValor(pai, 70); };
    lbCota = valor();
    lbVazao = valor();
    lbNumero = valor();
    lbData = valor();
    lbArea = valor();
    lbVelocidade = valor();
    lbPercentual = valor();
    // Each entry places its caption at (linha, coluna) and its value one column to the right. For
    // example, "Desvio %" at (0, 6) puts lbPercentual at (0, 7).
    const struct {
        const char* rotulo;
        QLabel* valor;
        int linha, coluna;
    } campos[] = {{"Cota", lbCota, 0, 0},          {"Vazão", lbVazao, 1, 0},
                  {"Número", lbNumero, 0, 2},      {"Data", lbData, 1, 2},
                  {"Área", lbArea, 0, 4},          {"Velocidade", lbVelocidade, 1, 4},
                  {"Desvio %", lbPercentual, 0, 6}};
    for (const auto& c : campos) {
        grade->addWidget(new QLabel(QString::fromUtf8(c.rotulo), pai), c.linha, c.coluna);
        grade->addWidget(c.valor, c.linha, c.coluna + 1);
    }
    auto* navegacao = new QHBoxLayout;
    navegacao->setSpacing(1);
    // Makes one arrow button bound to a member function pointer. The pointer is captured by value,
    // so each button calls its own navigation method.
    auto botao = [&](Qt::ArrowType seta, const QString& dica, void (TTelaMedicao::*acao)()) {
        auto* b = new QToolButton(pai);
        b->setArrowType(seta);
        b->setToolTip(dica);
        b->setFixedSize(22, 16);
        navegacao->addWidget(b);
        connect(b, &QToolButton::clicked, this,
                comando(contexto_.interacao, [this, acao] { (this->*acao)(); }));
        return b;
    };
    boPrimeiro = botao(Qt::UpArrow, QStringLiteral("Primeira medição"), &TTelaMedicao::Primeiro);
    boAnterior = botao(Qt::LeftArrow, QStringLiteral("Medição anterior"), &TTelaMedicao::Anterior);
    boProximo = botao(Qt::RightArrow, QStringLiteral("Próxima medição"), &TTelaMedicao::Proximo);
    boUltimo = botao(Qt::DownArrow, QStringLiteral("Última medição"), &TTelaMedicao::Ultimo);
    // The buttons take row 1, columns 6–7, right under "Desvio %".
    grade->addLayout(navegacao, 1, 6, 1, 2);
    grade->setColumnStretch(8, 1);
}

// Builds the menu bar and keeps each action in a member, so FormShow and TracarERegistrar can
// enable and check them.
void TTelaMedicao::criarMenu() {
    mnuLumeno = MenuMedicao->addMenu(QStringLiteral("&Lumeno"));
    QMenu* automatico = mnuLumeno->addMenu(QStringLiteral("&Ajuste automático"));
    mniSelecaoCriterios = automatico->addAction(QStringLiteral("Seleção de critérios"));
    mnuAjusteManual = mnuLumeno->addMenu(QStringLiteral("Ajuste &manual"));
    om_AjusteH0 = mnuAjusteManual->addAction(QStringLiteral("Fixando h0"));
    om_AjustaTodos = mnuAjusteManual->addAction(QStringLiteral("Fixando os três parâmetros"));
    om_ExcluirPontos =
        mnuLumeno->addAction(QStringLiteral("&Excluir pontos (somente dos cálculos)"));
    om_DadosEstacao = mnuLumeno->addAction(QStringLiteral("Mostrar &dados da estação"));
    mnuLumeno->addSeparator();
    om_InicializarAjuste = mnuLumeno->addAction(QStringLiteral("&Inicializar ajuste"));
    mnuLumeno->addSeparator();
    om_CopiarFigura = mnuLumeno->addAction(QStringLiteral("Copiar figura"));
    mnuLumeno->addSeparator();
    om_RelacaoVazoes = mnuLumeno->addAction(QStringLiteral("&Relação de vazões e desvios"));

    mnuExtrapolacao = MenuMedicao->addMenu(QStringLiteral("&Extrapolação"));
    om_ExtrapLogaritmica = mnuExtrapolacao->addAction(QStringLiteral("&Logarítmica"));
    om_ExtrapStevens = mnuExtrapolacao->addAction(QStringLiteral("&Stevens"));
    om_ExtrapManning = mnuExtrapolacao->addAction(QStringLiteral("&Manning"));

    mnuSecao = MenuMedicao->addMenu(QStringLiteral("&Seção"));
    om_MostrarSecao = mnuSecao->addAction(QStringLiteral("&Mostrar"));
    om_EditarSecao = mnuSecao->addAction(QStringLiteral("&Editar"));

    QMenu* opcoes = MenuMedicao->addMenu(QStringLiteral("&Opções"));
    QMenu* grades = opcoes->addMenu(QStringLiteral("&Grades"));
    om_GradeSolida = grades->addAction(QStringLiteral("Linhas &sólidas"));
    om_GradeTracejada = grades->addAction(QStringLiteral("Linhas &tracejadas"));
    om_GradePontos = grades->addAction(QStringLiteral("&Pontos"));
    om_GradeSem = grades->addAction(QStringLiteral("&Sem linhas"));
    // The four grid actions are checkable, and definirGrade checks only the one chosen, so they
    // act as a radio group.
    for (QAction* a : {om_GradeSolida, om_GradeTracejada, om_GradePontos, om_GradeSem}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this,
                comando(contexto_.interacao, [this, a] { definirGrade(a); }));
    }
    QMenu* zoom = opcoes->addMenu(QStringLiteral("&Zoom"));
    om_ZoomIn = zoom->addAction(QStringLiteral("Zoom &In"));
    om_ZoomOut = zoom->addAction(QStringLiteral("Zoom &Out"));
    QMenu* eixos = opcoes->addMenu(QStringLiteral("&Eixos"));
    QMenu* cota = eixos->addMenu(QStringLiteral("Cota"));
    om_CotaDecimal = cota->addAction(QStringLiteral("&Decimal"));
    om_CotaLogaritmico = cota->addAction(QStringLiteral("&Logarítmico"));
    QMenu* vazao = eixos->addMenu(QStringLiteral("Vazão"));
    om_VazaoDecimal = vazao->addAction(QStringLiteral("&Decimal"));
    om_VazaoLogaritmico = vazao->addAction(QStringLiteral("&Logarítmico"));
    // The scale actions are checkable in pairs. definirEixo keeps the decimal and logarithmic
    // items of one axis exclusive.
    for (QAction* a : {om_CotaDecimal, om_CotaLogaritmico, om_VazaoDecimal, om_VazaoLogaritmico})
        a->setCheckable(true);
    connect(om_CotaDecimal, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { definirEixo(true, false); }));
    connect(om_CotaLogaritmico, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { definirEixo(true, true); }));
    connect(om_VazaoDecimal, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { definirEixo(false, false); }));
    connect(om_VazaoLogaritmico, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { definirEixo(false, true); }));
    QMenu* auxiliares = eixos->addMenu(QStringLiteral("Traçar auxiliares"));
    // Every auxiliary-axis entry is made hidden in advance. TracarPontosSecao shows the first, and
    // CriarNovoEixo reveals the next one as each axis is added.
    for (auto& a : om_Eixos) {
        a = auxiliares->addAction(QString());
        a->setVisible(false);
    }
    auxiliares->addSeparator();
    om_CriarNovoEixo = auxiliares->addAction(QStringLiteral("Criar novo eixo"));
    QMenu* grafico = opcoes->addMenu(QStringLiteral("Gráfico"));
    om_Pan = grafico->addAction(QStringLiteral("Pan"));
    om_Pan->setCheckable(true);
    QMenu* legenda = opcoes->addMenu(QStringLiteral("Legenda"));
    om_MostrarEquacoes = legenda->addAction(QStringLiteral("&Mostrar equações de curvas"));
    om_MostrarEquacoes->setCheckable(true);
    QMenu* padroes = opcoes->addMenu(QStringLiteral("Padrões"));
    om_DefaultCurvas =
        padroes->addAction(QStringLiteral("Default de cores e algoritmos para curvas"));

    // The chart's pop-up menu.
    pop_ZoomIn = new QAction(QStringLiteral("Zoom &In"), this);
    // F3 works anywhere in the window because the action is also added to the dialog with a window
    // shortcut context, not only to the chart.
    pop_VoltarZoom = new QAction(QStringLiteral("&Voltar zoom"), this);
    pop_VoltarZoom->setShortcut(Qt::Key_F3);
    pop_VoltarZoom->setShortcutContext(Qt::WindowShortcut);
    addAction(pop_VoltarZoom);
    // A right click on the chart shows the actions added to it as its pop-up menu.
    Grafico->setContextMenuPolicy(Qt::ActionsContextMenu);
    Grafico->addActions({pop_ZoomIn, pop_VoltarZoom});

    // The menu and pop-up zoom items share handlers. "Voltar zoom" and "Zoom Out" both pop one
    // level through ZoomOut.
    connect(om_ZoomIn, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { ZoomIn(); }));
    connect(pop_ZoomIn, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { ZoomIn(); }));
    connect(om_ZoomOut, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { ZoomOut(); }));
    connect(pop_VoltarZoom, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { ZoomOut(); }));
    connect(om_Pan, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { AlternarPan(); }));
    connect(om_CriarNovoEixo, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { CriarNovoEixo(); }));
    connect(om_InicializarAjuste, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { InicializarAjuste(); }));
    connect(om_CopiarFigura, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { CopiarFigura(); }));
    connect(om_RelacaoVazoes, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { RelacaoVazoes(); }));
    connect(om_MostrarEquacoes, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { AlternarEquacoes(); }));
    // The context's callbacks may be unset, and each is tested before it is called.
    connect(om_DefaultCurvas, &QAction::triggered, this, comando(contexto_.interacao, [this] {
                if (contexto_.abrirDefaultCurvas)
                    contexto_.abrirDefaultCurvas();
            }));
    connect(om_MostrarSecao, &QAction::triggered, this, comando(contexto_.interacao, [this] {
                if (contexto_.mostrarSecao)
                    contexto_.mostrarSecao(this);
            }));
    connect(om_EditarSecao, &QAction::triggered, this, comando(contexto_.interacao, [this] {
                if (contexto_.abrirSecao)
                    contexto_.abrirSecao();
            }));

    connect(mniSelecaoCriterios, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { Seleodeparmetros1Click(); }));
    connect(om_ExcluirPontos, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { om_ExcluirPontosClick(); }));
    connect(om_AjusteH0, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { om_AjusteH0Click(); }));
    connect(om_AjustaTodos, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { om_AjustaTodosClick(); }));

    // The three extrapolation kinds are handled by extrapolacao_, which was built with this
    // window.
    Interacao& interacao = contexto_.interacao;
    connect(om_ExtrapLogaritmica, &QAction::triggered, this,
            comando(interacao, [this] { extrapolacao_->om_ExtrapLogClick(); }));
    connect(om_ExtrapStevens, &QAction::triggered, this,
            comando(interacao, [this] { extrapolacao_->om_ExtrapStevensClick(); }));
    connect(om_ExtrapManning, &QAction::triggered, this,
            comando(interacao, [this] { extrapolacao_->om_ExtrapManningClick(); }));
    connect(om_DadosEstacao, &QAction::triggered, this, comando(interacao, [this] {
                if (contexto_.frmDadosEstacao)
                    contexto_.frmDadosEstacao->Mostrar();
            }));
}

// Positions tb_estacao on the station after clearing its index and reopening it. It then clears
// the criteria, asks FormShow to rebuild the measurement query without exclusions, and runs the
// dialog with no pending curves to generate.
void TTelaMedicao::Abrir(int idEstacao) {
    Tabela& estacao = contexto_.dm.tb_estacao;
    estacao.fechar();
    estacao.definirIndice(QString());
    estacao.abrir();
    estacao.localizar(QStringLiteral("IdEstacao"), idEstacao);
    contexto_.criterios.LimpaCriterios();
    ReiniciarConsulta = true;
    GerarAoMostrar = false;
    contexto_.interacao.executar(*this);
}

// A station has a section when qu_ponto1 has rows. FormShow reopens that query for the station
// before this is used, and the answer gates the Manning and Stevens extrapolations and is passed
// to the fitting.
bool TTelaMedicao::PossuiSecao() const {
    return !contexto_.dm.qu_ponto1.vazio();
}

void TTelaMedicao::FormatQuery(Consulta& consulta) {
    contexto_.criterios.FormatQuery(consulta);
}

// Resets the measurement SQL to the base text and inserts the mandatory-row filter before its last
// line. With base lines [select, where, order by] (size 3) the insert lands at index 2, between
// where and order by. The exclusion criteria are then added only when asked.
void TTelaMedicao::RestaurarConsulta(bool exclusoes) {
    Consulta& medidas = contexto_.dm.qu_medida1;
    medidas.SQL = TDM::textoBaseMedida1();
    // Before the ordering line, which stays last.
    medidas.SQL.insert(medidas.SQL.size() - 1, QStringLiteral("and ") + obrigatorias_->filtro());
    if (exclusoes)
        FormatQuery(medidas);
}

void TTelaMedicao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The window loads when it is opened. The show event of a restore (after the window
    // was minimised) is a spontaneous one and must not discard the adjustment.
    if (e->spontaneous())
        return;
    carregarAoMostrar(contexto_.interacao, *this, [this] { FormShow(); });
}

// Discards the current fit and reloads the station: numbered steps reset the state, rebuild the
// query when asked, draw the section's points, generate pending curves and decide on the equations
// panel. InicializarAjuste, om_ExcluirPontosClick and DevolverCurvaCurta's discard answer call it
// directly too.
void TTelaMedicao::FormShow() {
    TDM& dm = contexto_.dm;
    Consulta& estacoes = dm.qu_estacao1;
    // estacao_ is the id bound as "est" on every query this window opens, and it is passed to
    // curve creation and the mandatory-row store.
    estacao_ = estacoes.campo(QStringLiteral("IdEstacao")).comoInteiro();
    const QString codigo = estacoes.campo(QStringLiteral("Codigo")).comoTexto();
    const QString descricao = estacoes.campo(QStringLiteral("Descricao")).comoTexto();

    // 1. Mandatory rows left by the previous adjustment (another window's stay).
    obrigatorias_->apagar();
    // 2.
    ContadorObrigatorios = 9999;
    // ContadorObrigatorios restarts just above and is handed to obrigatorias_->inserir for each
    // mandatory point. The panel's drag and resize state is cleared so a press interrupted by the
    // last closing doesn't carry over.
    arrastando_ = redimensionando_ = peloTopoOuEsquerda_ = false;
    om_MostrarEquacoes->setChecked(false);
    // 3.
    Consulta& medidas = dm.qu_medida1;
    // The query is closed before its SQL and parameter change. It is rebuilt only when a caller
    // set ReiniciarConsulta, and exclusions are kept only when ManterExclusoes is set, which only
    // AbrirComCurvas does. Both flags are cleared so a later reload leaves the SQL as it is.
    medidas.fechar();
    if (ReiniciarConsulta) {
        RestaurarConsulta(ManterExclusoes);
        ReiniciarConsulta = ManterExclusoes = false;
    }
    // 4.
    QString titulo =
        QStringLiteral("Ajustar curvas - estação: ") + codigo + QLatin1Char(' ') + descricao;
    {
        // The river's name is appended only when the station has one and it is found; tb_rio is
        // closed again right after.
        Tabela& rio = dm.tb_rio;
        rio.abrir();
        const Campo idRio = estacoes.campo(QStringLiteral("Rio"));
        if (!idRio.nulo() && rio.localizar(QStringLiteral("IdRio"), idRio.valor()))
            titulo += QStringLiteral("  (") + rio.campo(QStringLiteral("Nome")).comoTexto() +
                      QLatin1Char(')');
        rio.fechar();
    }
    setWindowTitle(titulo);
    // 5.
    mnuAjusteManual->setEnabled(false);
    om_RelacaoVazoes->setEnabled(false);
    // 10. The adjustment is discarded before anything is drawn: what the chart draws from
    // the curves at every refresh (the confidence band) must not show discarded ones.
    AjusteAtivo = false;
    // The -10000 start lets std::max in TracarERegistrar take the first curve's CotaMax as it is.
    CotaMaxCurvas = -10000;
    om_ExtrapLogaritmica->setEnabled(false);
    om_ExtrapStevens->setEnabled(false);
    om_ExtrapManning->setEnabled(false);
    // With no curves, Trechos from index 1 upward are unused; curves are numbered from 1 up to
    // TotalCurvas.
    TotalCurvas = 0;
    NumExtrapolacoes = 0;
    FatoresMedicoes.clear();
    KMedicoes.clear();
    TabelaDesvios.reiniciar();
    // 6.
    om_CotaDecimal->setChecked(true);
    om_CotaLogaritmico->setChecked(false);
    om_VazaoDecimal->setChecked(true);
    om_VazaoLogaritmico->setChecked(false);
    // Both axes go back to linear with grid step 0. TracarPontosSecao sets the grid step again
    // once the ranges are known.
    for (Eixo e : {Eixo::X, Eixo::Y}) {
        Grafico->definirLogaritmico(e, false);
        Grafico->definirCasasDecimais(e, 0);
        Grafico->definirPassoGrade(e, 0);
    }
    mnuLumeno->setEnabled(true);
    mnuSecao->setEnabled(true);
    definirGrade(om_GradeSem);
    // An empty zoom stack: zooming in is allowed and zooming out is not.
    TopoZoom = 0;
    om_ZoomIn->setEnabled(true);
    pop_ZoomIn->setEnabled(true);
    om_ZoomOut->setEnabled(false);
    pop_VoltarZoom->setEnabled(false);
    Grafico->definirModoMouse(PainelGrafico::ModoMouse::Normal);
    Grafico->limpar();
    Grafico->definirFundo(palette().color(QPalette::Window));
    // 7.
    dm.qu_ponto1.fechar();
    dm.qu_ponto1.definirParametro(QStringLiteral("est"), estacao_);
    dm.qu_ponto1.abrir();
    medidas.definirParametro(QStringLiteral("est"), estacao_);
    medidas.abrir();
    // 8.
    TracarPontosSecao();
    // 9.
    om_Pan->setChecked(false);
    Grafico->definirModoMouse(PainelGrafico::ModoMouse::Normal);
    // The first measurement becomes the current one and is marked last, as MarcarAtual expects.
    medidas.primeiro();
    if (!medidas.vazio())
        Grafico->marcar(medidas.campo(QStringLiteral("vazao")).comoReal(),
                        medidas.campo(QStringLiteral("cota")).comoReal(), Marca::XNegrito, amarelo);
    Grafico->atualizar();
    // 10. (the rest)
    ajustesSalvos_->AoCarregar();
    // No deviation is shown until a curve computes them into TabelaDesvios.
    lbPercentual->setText(TabelaDesvios::semDesvio);
    // 11.
    dados_.PreencherCarga(codigo, descricao, medidas, CotaMinMedicoes, CotaMaxMedicoes,
                          VazaoMinMedicoes, VazaoMaxMedicoes);
    if (contexto_.frmDadosEstacao)
        contexto_.frmDadosEstacao->Reiniciar();
    // 12.
    medidas.primeiro();
    // Only AbrirComCurvas sets GerarAoMostrar. It is cleared before generating so a reload started
    // from the generation doesn't run the definitions again.
    if (GerarAoMostrar) {
        GerarAoMostrar = false;
        GerarCurvas();
    }
    // 13. (A curve fitted above whose start value chose h0 has shown the panel.)
    pnlParametros->setVisible(om_MostrarEquacoes->isChecked());
    ReconstruirLegenda();
    // A one-time request to open with the equations shown: the check is set and the panel raised,
    // then the request is forgotten.
    if (MostrarEquacoesAoAbrir) {
        MostrarEquacoesAoAbrir = false;
        om_MostrarEquacoes->setChecked(true);
        AlternarEquacoes();
    }

    // A station without measurements has nothing to adjust.
    semMedicoes_ = medidas.vazio();
    // The message and close are deferred to after the show event has returned. The lambda checks
    // again because fechar clears semMedicoes_ and the window may already be hidden when the timer
    // fires.
    if (semMedicoes_)
        QTimer::singleShot(0, this, [this] {
            if (!semMedicoes_ || !isVisible())
                return;
            contexto_.interacao.mensagem(QStringLiteral("Não há medições para esta seção !"),
                                         QString());
            close();
        });
}

// Draws the measurements and sets the chart's ranges from their extremes, and does nothing for an
// empty query. The extremes query applies the same mandatory filter and criteria as qu_medida1, so
// the ranges match the points drawn.
void TTelaMedicao::TracarPontosSecao() {
    Consulta& medidas = contexto_.dm.qu_medida1;
    if (medidas.vazio())
        return;
    auto extremos = contexto_.dm.novaConsulta();
    extremos->SQL << QStringLiteral("select max(cota),min(cota),max(vazao),min(vazao)")
                  << QStringLiteral("from medida where (estacao=:est) ")
                  << QStringLiteral("and ") + obrigatorias_->filtro();
    FormatQuery(*extremos);
    extremos->definirParametro(QStringLiteral("est"), estacao_);
    extremos->abrir();
    VazaoMaxMedicoes = extremos->campo(QStringLiteral("max of vazao")).comoReal();
    CotaMaxMedicoes = extremos->campo(QStringLiteral("max of cota")).comoReal();
    VazaoMinMedicoes = extremos->campo(QStringLiteral("min of vazao")).comoReal();
    CotaMinMedicoes = extremos->campo(QStringLiteral("min of cota")).comoReal();

    medidas.primeiro();
    // Each axis range is the measured min and max widened by faixaComMargem.
    const FaixaEixo x = faixaComMargem(VazaoMinMedicoes, VazaoMaxMedicoes);
    const FaixaEixo y = faixaComMargem(CotaMinMedicoes, CotaMaxMedicoes);
    Grafico->definirFaixa(Eixo::X, x.minimo, x.maximo);
    Grafico->definirFaixa(Eixo::Y, y.minimo, y.maximo);

    // The auxiliary pair through the origin.
    Grafico->polilinha({{0, -10000}, {0, 10000}}, Qt::black, 1, Qt::DashDotDotLine);
    Grafico->polilinha({{-10000, 0}, {10000, 0}}, Qt::black, 1, Qt::DashDotDotLine);
    NumEixos = 1;
    om_Eixos[0]->setText(QStringLiteral("X = 0, Y = 0"));
    // Only the first auxiliary entry is visible at a reload; entries beyond NumEixos stay hidden.
    for (int i = 0; i < maximoEixos; ++i)
        om_Eixos[static_cast<size_t>(i)]->setVisible(i == 0);

    // Column positions are looked up once, and the loop reads values by index.
    const int cVazao = medidas.indiceCampo(QStringLiteral("vazao"));
    const int cCota = medidas.indiceCampo(QStringLiteral("cota"));
    const int cObrigatorio = medidas.indiceCampo(QStringLiteral("ponto_obrigatorio"));
    PercursoSilencioso percurso(medidas);
    for (; !medidas.eof(); medidas.proximo()) {
        // A ponto_obrigatorio of 1 or more gives a bold cyan X, and anything less (such as 0 or
        // null) gives a thin black X.
        const bool obrigatorio = Campo(medidas.valor(cObrigatorio)).comoReal() >= 1;
        Grafico->marcar(
            Campo(medidas.valor(cVazao)).comoReal(), Campo(medidas.valor(cCota)).comoReal(),
            obrigatorio ? Marca::XNegrito : Marca::XFina, obrigatorio ? ciano : QColor(Qt::black));
    }
    // A grid line at every second tick.
    for (Eixo e : {Eixo::X, Eixo::Y})
        Grafico->definirPassoGrade(e, 2 * Grafico->distanciaTicks(e));
}

// Replaces the current-measurement mark: the last chart item is removed as the old mark and a
// yellow X is drawn at the cursor's record. An empty query leaves only the removal.
void TTelaMedicao::MarcarAtual() {
    Grafico->removerUltimo();
    Consulta& medidas = contexto_.dm.qu_medida1;
    if (!medidas.vazio())
        Grafico->marcar(medidas.campo(QStringLiteral("vazao")).comoReal(),
                        medidas.campo(QStringLiteral("cota")).comoReal(), Marca::XNegrito, amarelo);
    Grafico->atualizar();
}

// The deviation shown is the one TabelaDesvios holds for the cursor's record number.
void TTelaMedicao::mostrarDesvioAtual() {
    lbPercentual->setText(TabelaDesvios.texto(contexto_.dm.qu_medida1.numeroRegistro()));
}

// Record 1 of 5 disables "first" and "previous" and enables "next" and "last". A closed or empty
// query disables all four and shows no deviation.
void TTelaMedicao::atualizarLegenda() {
    Consulta& m = contexto_.dm.qu_medida1;
    const bool ativo = m.ativo() && !m.vazio();
    RotulosMedicao{lbNumero, lbData, lbCota, lbVazao, lbArea, lbVelocidade}.mostrar(m);
    // The deviation follows the measurement shown, wherever the cursor was moved from.
    const int n = m.numeroRegistro();
    lbPercentual->setText(ativo ? TabelaDesvios.texto(n) : TabelaDesvios::semDesvio);
    const int total = m.totalRegistros();
    boPrimeiro->setEnabled(ativo && n > 1);
    boAnterior->setEnabled(ativo && n > 1);
    boProximo->setEnabled(ativo && n < total);
    boUltimo->setEnabled(ativo && n < total);
}

void TTelaMedicao::Primeiro() {
    contexto_.dm.qu_medida1.primeiro();
    MarcarAtual();
    mostrarDesvioAtual();
}

void TTelaMedicao::Anterior() {
    contexto_.dm.qu_medida1.anterior();
    MarcarAtual();
    mostrarDesvioAtual();
}

void TTelaMedicao::Proximo() {
    contexto_.dm.qu_medida1.proximo();
    MarcarAtual();
    mostrarDesvioAtual();
}

void TTelaMedicao::Ultimo() {
    contexto_.dm.qu_medida1.ultimo();
    MarcarAtual();
    mostrarDesvioAtual();
}

// Moves the cursor to the measurement nearest a click. Coordinates are compared as fixo2 text cut
// to 10 characters, so a match holds at that format's precision. When the nearest item is no
// measurement (an axis or a curve point), the record remembered by "numero" is found again.
void TTelaMedicao::SelecionarNoGrafico(const QPointF& posicao) {
    if (Grafico->modoMouse() != PainelGrafico::ModoMouse::Normal)
        return;
    PosicaoMouse = posicao;
    const auto item = Grafico->itemMaisProximo(PosicaoMouse);
    if (!item)
        return;
    const QString x = fixo2(item->x()).left(10);
    const QString y = fixo2(item->y()).left(10);
    Consulta& m = contexto_.dm.qu_medida1;
    const QVariant lembrado = m.valor(QStringLiteral("numero"));
    PercursoSilencioso percurso(m);
    for (m.primeiro(); !m.eof(); m.proximo()) {
        if (fixo2(m.campo(QStringLiteral("vazao")).comoReal()).left(10) == x &&
            fixo2(m.campo(QStringLiteral("cota")).comoReal()).left(10) == y) {
            MarcarAtual();
            mostrarDesvioAtual();
            return;
        }
    }
    m.localizar(QStringLiteral("numero"), lembrado);
}

// Axes only grow, and only at the top. A point beyond a maximum moves it to limiteAmpliado's
// value, while minimums never change.
void TTelaMedicao::ampliarEixos(double vazao, double cota) {
    const auto x = Grafico->faixa(Eixo::X);
    if (vazao > x.maximo)
        Grafico->definirFaixa(Eixo::X, x.minimo, limiteAmpliado(x.maximo, vazao));
    const auto y = Grafico->faixa(Eixo::Y);
    if (cota > y.maximo)
        Grafico->definirFaixa(Eixo::Y, y.minimo, limiteAmpliado(y.maximo, cota));
}

// Marks a curve's measurements in its colour and computes their deviations. Thin X marks normal
// rows and diamonds mark mandatory ones. Nothing is drawn when the curve has no measurements.
void TTelaMedicao::TracarPontos(CurvaTrecho& curva) {
    if (curva.Medicoes.empty())
        return;
    const QColor cor = corQt(curva.Cor);
    Consulta& m = contexto_.dm.qu_medida1;
    // Maps each measurement number to its 1-based record position. try_emplace keeps the first
    // position when a number repeats, and lookups need exact double equality.
    std::unordered_map<double, int> posicoes;
    const int cNumero = m.indiceCampo(QStringLiteral("numero"));
    {
        PercursoSilencioso percurso(m);
        for (int i = 1; i <= m.totalRegistros(); ++i) {
            m.irPara(i);
            posicoes.try_emplace(Campo(m.valor(cNumero)).comoReal(), i);
        }
    }
    for (const LinhaMedida& linha : curva.Medicoes) {
        Grafico->marcar(linha.vazao, linha.cota,
                        linha.pontoObrigatorio < 1 ? Marca::XFina : Marca::Losango, cor);
        ampliarEixos(linha.vazao, linha.cota);
    }
    // The deviation table gets positions from the map, with 0 for a number not in the query. The
    // cursor moves to the position returned only when it is above 0.
    const int ultima = TabelaDesvios.calcular(curva, [&](double numero) {
        const auto it = posicoes.find(numero);
        return it == posicoes.end() ? 0 : it->second;
    });
    if (ultima > 0)
        m.irPara(ultima);
}

// Draws the curve's points as one solid polyline in its colour, and grows the axes to the last
// point. An empty point list draws nothing.
void TTelaMedicao::TracarCurva(CurvaTrecho& curva) {
    const auto pontos = pontosCurva(curva);
    if (pontos.empty())
        return;
    QVector<QPointF> linha;
    linha.reserve(static_cast<int>(pontos.size()));
    for (const PontoCurva& p : pontos)
        linha << QPointF(p.vazao, p.cota);
    Grafico->polilinha(linha, corQt(curva.Cor), 1, Qt::SolidLine);
    ampliarEixos(pontos.back().vazao, pontos.back().cota);
}

// A failed creation only warns. The fit runs anyway and reports an undefined stretch again. The
// return value is the curve's row count.
int TTelaMedicao::AjustarETracar(int numero, const QStringList& condicao,
                                 const QStringList& descricao, int algoritmo, int parametro,
                                 std::uint32_t cor) {
    if (!CriarCurva(numero, condicao, algoritmo, parametro, cor))
        contexto_.interacao.mensagem(QStringLiteral("Há trecho indefinido!"), atencao);
    return AjustarCriada(numero, descricao);
}

// Fills Trechos[numero] from the condition, restricted to the station, to the criteria added by
// FormatQuery and to the mandatory-row filter.
bool TTelaMedicao::CriarCurva(int numero, const QStringList& condicao, int algoritmo, int parametro,
                              std::uint32_t cor) {
    return CriarCurvaTrecho(
        Trechos[static_cast<size_t>(numero)], condicao, algoritmo, parametro, cor, estacao_,
        contexto_.dm.conexao(), [this](Consulta& q) { FormatQuery(q); }, obrigatorias_->filtro());
}

// Fits curve `numero` and warns of an undefined stretch or discarded rows. When the search left h0
// at its limit and there are two or more rows, the equations panel is shown. The validity notes
// from validadeAjuste are passed on for recording.
int TTelaMedicao::AjustarCriada(int numero, const QStringList& descricao) {
    CurvaTrecho& curva = Trechos[static_cast<size_t>(numero)];
    if (AjustarCurva(curva, PossuiSecao()) == ResultadoAjuste::TrechoIndefinido)
        contexto_.interacao.mensagem(
            QStringLiteral("Não é possível calcular parâmetros: trecho indefinido!"), atencao);
    if (curva.linhasDescartadas > 0)
        contexto_.interacao.mensagem(avisoDescartadas(curva.linhasDescartadas), atencao);
    // An h0 the start value chose is told in the equations panel, which comes into view.
    if (curva.Busca.noLimite() && curva.totalLinhas() >= 2) {
        om_MostrarEquacoes->setChecked(true);
        AlternarEquacoes();
    }
    return TracarERegistrar(numero, descricao, validadeAjuste(curva, PossuiSecao()));
}

// Draws a fitted curve and records its data. MontaDadosCurva records Trechos[TotalCurvas], so
// `numero` must be the newest curve, as it is in both callers.
int TTelaMedicao::TracarERegistrar(int numero, const QStringList& validade,
                                   const QStringList& notas) {
    CurvaTrecho& curva = Trechos[static_cast<size_t>(numero)];
    TracarPontos(curva);
    TracarCurva(curva);
    MontaDadosCurva(validade, notas);
    const int linhas = curva.totalLinhas();
    // Fewer than two rows leaves the menus and the active flag as they were. Otherwise the first
    // measurement is marked again after the curve's items, and the extrapolations are enabled
    // (Manning and Stevens only with a section).
    if (linhas >= 2) {
        CotaMaxCurvas = std::max(CotaMaxCurvas, curva.CotaMax);
        // The first measurement becomes the current one, marked as such, with the deviation
        // just computed.
        Consulta& m = contexto_.dm.qu_medida1;
        m.primeiro();
        if (!m.vazio())
            Grafico->marcar(m.campo(QStringLiteral("vazao")).comoReal(),
                            m.campo(QStringLiteral("cota")).comoReal(), Marca::XNegrito, amarelo);
        Grafico->atualizar();
        mostrarDesvioAtual();
        om_ExtrapLogaritmica->setEnabled(true);
        om_ExtrapManning->setEnabled(PossuiSecao());
        om_ExtrapStevens->setEnabled(PossuiSecao());
        mnuAjusteManual->setEnabled(true);
        om_RelacaoVazoes->setEnabled(true);
        AjusteAtivo = true;
    }
    return linhas;
}

// Takes the next curve number when below maximoCurvas, and otherwise explains the limit and
// refuses. The caller uses TotalCurvas as the new number.
bool TTelaMedicao::ReservarCurva() {
    if (TotalCurvas >= maximoCurvas) {
        contexto_.interacao.mensagem(
            QStringLiteral(
                "O ajuste já tem %1 curvas, o máximo. Inicialize o ajuste para traçar outras.")
                .arg(maximoCurvas),
            atencao);
        return false;
    }
    ++TotalCurvas;
    return true;
}

// Fits the pending definitions as curves TotalCurvas+1, +2, and so on. At the limit, ReservarCurva
// only shows the message and the rest are skipped. The current mark is removed before each curve
// because TracarERegistrar marks it again after the curve's items.
void TTelaMedicao::GerarCurvas() {
    if (CurvasPendentes.empty())
        return;
    for (const DefinicaoCurva& d : CurvasPendentes) {
        if (TotalCurvas >= maximoCurvas) {
            ReservarCurva();  // reports the limit
            return;
        }
        Grafico->removerUltimo();
        ++TotalCurvas;
        AjustarETracar(TotalCurvas, {d.Condicao}, {d.Descricao}, d.Algoritmo, d.Parametro, d.Cor);
    }
}

// Opens with definitions to fit at the show. The query is rebuilt keeping the exclusion criteria
// already set.
void TTelaMedicao::AbrirComCurvas(std::vector<DefinicaoCurva> definicoes) {
    CurvasPendentes = std::move(definicoes);
    GerarAoMostrar = true;
    ReiniciarConsulta = true;
    ManterExclusoes = true;
    contexto_.interacao.executar(*this);
}

// Adds a curve's line under the first top-level node (the station header), or as a root when the
// tree is empty. Empty text adds nothing. The h0 diagnosis then annotates the node.
void TTelaMedicao::GeraLegenda(int numero) {
    const QString texto = GeraLegendaTexto(Trechos[static_cast<size_t>(numero)]);
    if (texto.isEmpty())
        return;
    NoFormatado* raiz = trvLegenda->topLevelItemCount() > 0
                            ? ArvoreFormatada::no(trvLegenda->topLevelItem(0))
                            : nullptr;
    NoFormatado* no =
        raiz ? trvLegenda->adicionarFilho(raiz, texto) : trvLegenda->adicionarRaiz(texto);
    diagnosticoH0_->AnotarLegenda(numero, no);
    trvLegenda->expandAll();
}

// Rebuilds the whole legend: the station header, one line per curve from 1 to TotalCurvas, then
// the saved adjustments' overlays.
void TTelaMedicao::ReconstruirLegenda() {
    trvLegenda->clear();
    const Consulta& estacoes = contexto_.dm.qu_estacao1;
    trvLegenda->adicionarRaiz(
        cabecalhoLegenda(estacoes.campo(QStringLiteral("Codigo")).comoTexto(),
                         estacoes.campo(QStringLiteral("Descricao")).comoTexto()));
    for (int i = 1; i <= TotalCurvas; ++i)
        GeraLegenda(i);
    ajustesSalvos_->LegendaSobreposicoes();
}

// Records the newest curve's data into dados_ with its validity notes and the mandatory filter,
// then refreshes the station data window when there is one.
void TTelaMedicao::MontaDadosCurva(const QStringList& validade, const QStringList& notas) {
    dados_.MontaDadosCurva(Trechos[static_cast<size_t>(TotalCurvas)], TotalCurvas, validade,
                           contexto_.dm.conexao(), notas, obrigatorias_->filtro());
    if (contexto_.frmDadosEstacao)
        contexto_.frmDadosEstacao->Atualizar();
}

// Pushes the current ranges at TopoZoom after raising it, so slot 0 is never used. The first zoom
// saves to [1] and the second to [2]. The chart enters Zoom mode for the next drag, and zooming in
// is disabled at maximoZoom so the stack can't overrun.
void TTelaMedicao::ZoomIn() {
    ++TopoZoom;
    const auto x = Grafico->faixa(Eixo::X);
    const auto y = Grafico->faixa(Eixo::Y);
    PilhaZoom[static_cast<size_t>(TopoZoom)] = {x.minimo, y.minimo, x.maximo, y.maximo};
    Grafico->definirModoMouse(PainelGrafico::ModoMouse::Zoom);
    if (TopoZoom >= maximoZoom) {
        om_ZoomIn->setEnabled(false);
        pop_ZoomIn->setEnabled(false);
    }
}

// After a zoom drag, "Zoom Out" becomes available and the mouse returns to Normal. In pan mode the
// signal changes nothing.
void TTelaMedicao::ZoomFeito() {
    if (om_Pan->isChecked())
        return;
    om_ZoomOut->setEnabled(true);
    pop_VoltarZoom->setEnabled(true);
    Grafico->definirModoMouse(PainelGrafico::ModoMouse::Normal);
}

// Restores the ranges saved by the last zoom-in and pops them. With TopoZoom 2, the ranges from
// before the second zoom return and TopoZoom becomes 1. At 0 nothing happens.
void TTelaMedicao::ZoomOut() {
    if (TopoZoom <= 0)
        return;
    const NivelZoom& n = PilhaZoom[static_cast<size_t>(TopoZoom)];
    Grafico->definirFaixa(Eixo::X, n.xMin, n.xMax);
    Grafico->definirFaixa(Eixo::Y, n.yMin, n.yMax);
    --TopoZoom;
    om_ZoomIn->setEnabled(true);
    pop_ZoomIn->setEnabled(true);
    if (TopoZoom == 0) {
        om_ZoomOut->setEnabled(false);
        pop_VoltarZoom->setEnabled(false);
    }
    if (!om_Pan->isChecked())
        Grafico->definirModoMouse(PainelGrafico::ModoMouse::Normal);
    Grafico->atualizar();
}

// Pan mode follows the checked state of the menu item.
void TTelaMedicao::AlternarPan() {
    Grafico->definirModoMouse(om_Pan->isChecked() ? PainelGrafico::ModoMouse::Pan
                                                  : PainelGrafico::ModoMouse::Normal);
}

// Checks only the item chosen and gives the chart its grid style.
void TTelaMedicao::definirGrade(QAction* item) {
    const std::pair<QAction*, PainelGrafico::Grade> grades[] = {
        {om_GradeSolida, PainelGrafico::Grade::Solida},
        {om_GradeTracejada, PainelGrafico::Grade::Pontilhada},
        {om_GradePontos, PainelGrafico::Grade::Pontos},
        {om_GradeSem, PainelGrafico::Grade::Nenhuma}};
    for (const auto& [acao, grade] : grades) {
        acao->setChecked(acao == item);
        if (acao == item)
            Grafico->definirGrade(grade);
    }
    Grafico->atualizar();
}

// Changes one axis's scale: the Y axis for stage, X for discharge. Logarithmic axes get -2 decimal
// places and linear ones 2, and the menu pair is kept exclusive.
void TTelaMedicao::definirEixo(bool cota, bool logaritmico) {
    const Eixo e = cota ? Eixo::Y : Eixo::X;
    Grafico->definirLogaritmico(e, logaritmico);
    Grafico->definirCasasDecimais(e, logaritmico ? -2 : 2);
    (cota ? om_CotaDecimal : om_VazaoDecimal)->setChecked(!logaritmico);
    (cota ? om_CotaLogaritmico : om_VazaoLogaritmico)->setChecked(logaritmico);
    Grafico->atualizar();
    update();
}

// Adds an auxiliary pair of axes at a typed X and Y. Cancelling either prompt adds nothing. The
// current mark is removed first and drawn again after the two lines, so it stays the last item.
void TTelaMedicao::CriarNovoEixo() {
    Interacao& interacao = contexto_.interacao;
    if (NumEixos >= maximoEixos) {
        interacao.mensagem(QStringLiteral("Gráfico já possui o limite de eixos (8)"),
                           QStringLiteral("Atenção!"));
        return;
    }
    TfrmDigitarNumero& prompt = *contexto_.frmDigitarNumero;
    prompt.preparar(QStringLiteral("Eixo X (cm)"), 0, 0);
    interacao.executar(prompt);
    if (!prompt.Confirmado)
        return;
    const double x = prompt.valor();
    prompt.preparar(QStringLiteral("Eixo Y (cm)"), 0, 0);
    interacao.executar(prompt);
    if (!prompt.Confirmado)
        return;
    const double y = prompt.valor();
    Grafico->removerUltimo();
    Grafico->polilinha({{x, -10000}, {x, 10000}}, Qt::black, 1, Qt::DashDotDotLine);
    Grafico->polilinha({{-10000, y}, {10000, y}}, Qt::black, 1, Qt::DashDotDotLine);
    ++NumEixos;
    // The new entry is the NumEixos-th slot; with the origin pair as entry 0, the second axis uses
    // slot 1. Values are shown with no decimals.
    QAction* entrada = om_Eixos[static_cast<size_t>(NumEixos - 1)];
    entrada->setText(QStringLiteral("X = ") + formatar(x, QStringLiteral("0")) +
                     QStringLiteral(", Y = ") + formatar(y, QStringLiteral("0")));
    entrada->setVisible(true);
    Consulta& m = contexto_.dm.qu_medida1;
    if (!m.vazio())
        Grafico->marcar(m.campo(QStringLiteral("vazao")).comoReal(),
                        m.campo(QStringLiteral("cota")).comoReal(), Marca::XNegrito, amarelo);
    Grafico->atualizar();
}

// After confirmation, reloads with the query rebuilt without exclusions, which discards every
// curve.
void TTelaMedicao::InicializarAjuste() {
    if (!contexto_.interacao.pergunta(
            QStringLiteral("Ajuste atual será descartado. Confirma reinicializar ajuste?"),
            QString()))
        return;
    ReiniciarConsulta = true;
    FormShow();
}

// Copies the dialog's contents, from below the menu bar to the bottom, which includes the chart
// and the legend strip. Grafico's parent is this dialog.
void TTelaMedicao::CopiarFigura() {
    QWidget* area = Grafico->parentWidget();
    const QPixmap figura =
        area->grab(area->contentsRect().adjusted(0, MenuMedicao->height(), 0, 0));
    QApplication::clipboard()->setPixmap(figura);
    contexto_.interacao.mensagem(QStringLiteral("Figura copiada para área de tranferência"),
                                 QString());
}

// Shows measured discharges with calculated ones and deviations from TabelaDesvios. The validation
// commands may add to the six-column header and the rows before the dialog is filled.
void TTelaMedicao::RelacaoVazoes() {
    TMostrarPontosExtrapolados& dialogo = *contexto_.MostrarPontosExtrapolados;
    dialogo.setWindowTitle(QStringLiteral("Dados calculados"));
    dialogo.Codigo = contexto_.dm.qu_estacao1.campo(QStringLiteral("Codigo")).comoTexto();
    QStringList cabecalho{QString(),
                          QString(),
                          QStringLiteral("Vazão calc").leftJustified(11),
                          QStringLiteral("Desvio%").leftJustified(11),
                          QString(),
                          QString()};
    auto linhas = linhasRelacaoVazoes(contexto_.dm.qu_medida1, TabelaDesvios);
    validacao_->completarRelacao(cabecalho, linhas, dialogo);
    dialogo.preencher(cabecalho, linhas);
    contexto_.interacao.executar(dialogo);
}

// Runs the criteria dialog until a curve is fitted or the user gives up. Each pass takes the next
// curve number and inserts its mandatory points before the curve is created, so the filter
// includes them. A selection of two or more rows is fitted and added to the legend.
void TTelaMedicao::Seleodeparmetros1Click() {
    TfrmParmsCurva& dialogo = *contexto_.frmParmsCurva;
    const Consulta& estacoes = contexto_.dm.qu_estacao1;
    dialogo.preparar(estacoes.campo(QStringLiteral("Codigo")).comoTexto(),
                     estacoes.campo(QStringLiteral("Descricao")).comoTexto(), TotalCurvas + 1,
                     CotaMinMedicoes, FundoSecao(contexto_.dm.conexao(), estacao_));
    for (;;) {
        contexto_.interacao.executar(dialogo);
        if (!dialogo.Confirmado || !ReservarCurva())
            break;
        const int numero = TotalCurvas;
        const CriteriosDaCurva criterios = dialogo.criterios();
        for (const PontoObrigatorio& ponto : criterios.pontos)
            obrigatorias_->inserir(estacao_, numero, ponto, ContadorObrigatorios);
        const QString condicao = condicaoCurva(criterios.condicoes, estacao_, numero);
        CriarCurva(numero, {condicao}, dialogo.Algoritmo, dialogo.Parametro, criterios.cor);
        if (Trechos[static_cast<size_t>(numero)].totalLinhas() >= 2) {
            Grafico->removerUltimo();
            AjustarCriada(numero, criterios.descricoes);
            GeraLegenda(numero);
            break;
        }
        // A short selection is handed back; when the user chooses to discard the fit instead,
        // FormShow reloads everything. Otherwise the dialog reopens with its criteria kept.
        if (!DevolverCurvaCurta(numero)) {
            FormShow();
            break;
        }
        dialogo.manterCriterios();
    }
    // The cursor is reset on the chart once the loop ends.
    Grafico->unsetCursor();
}

// Handles a selection with fewer than two rows. With an active fit, "Sim" returns false, and the
// caller discards the fit. Otherwise the curve's mandatory rows and rows are released and its
// number is given back. One row reads "A seleção tem 1 medição"; zero reads "tem 0 medições".
bool TTelaMedicao::DevolverCurvaCurta(int numero) {
    CurvaTrecho& curva = Trechos[static_cast<size_t>(numero)];
    const int linhas = curva.totalLinhas();
    const QString selecao =
        (linhas == 1 ? QStringLiteral("A seleção tem 1 medição")
                     : QStringLiteral("A seleção tem %1 medições").arg(linhas)) +
        QStringLiteral("; uma curva precisa de pelo menos duas.");
    Interacao& interacao = contexto_.interacao;
    if (AjusteAtivo) {
        if (interacao.pergunta(selecao + QStringLiteral("\nDescartar o ajuste atual (Sim) ou "
                                                        "mantê-lo e mudar a seleção (Não)?"),
                               atencao))
            return false;
    } else {
        interacao.mensagem(selecao + QStringLiteral(" Mude a seleção."), atencao);
    }
    // Nothing of the curve was drawn or recorded: its rows go, and so do its mandatory
    // rows (which exclusion criteria may have kept out of its selection).
    obrigatorias_->apagarCurva(estacao_, numero);
    LiberarCurvaTrecho(curva);
    --TotalCurvas;
    return true;
}

// After confirmation when a fit is active, reloads without exclusions and runs the exclusion
// dialog. The query is then rebuilt with the chosen criteria and reopened, and the section's
// points are drawn again with the first one marked.
void TTelaMedicao::om_ExcluirPontosClick() {
    if (AjusteAtivo && !contexto_.interacao.pergunta(
                           QStringLiteral("Ajuste atual será descartado. Continua?"), QString()))
        return;
    ReiniciarConsulta = true;
    FormShow();
    contexto_.interacao.executar(*contexto_.CriterioExclusao);
    Consulta& medidas = contexto_.dm.qu_medida1;
    RestaurarConsulta(true);
    Grafico->limpar();
    Grafico->definirFundo(palette().color(QPalette::Window));
    medidas.reabrir();
    TracarPontosSecao();
    marcarPrimeira();
}

// Marks the first measurement as current, refreshes the chart and shows its deviation.
void TTelaMedicao::marcarPrimeira() {
    Consulta& medidas = contexto_.dm.qu_medida1;
    medidas.primeiro();
    if (!medidas.vazio())
        Grafico->marcar(medidas.campo(QStringLiteral("vazao")).comoReal(),
                        medidas.campo(QStringLiteral("cota")).comoReal(), Marca::XNegrito, amarelo);
    Grafico->atualizar();
    mostrarDesvioAtual();
}

// Every curve's K and M are zeroed. Only power-law curves get them recomputed with their fixed h0,
// and the others keep zero.
void TTelaMedicao::CalcularAjusteFixo() {
    for (int i = 1; i <= TotalCurvas; ++i) {
        CurvaTrecho& curva = Trechos[static_cast<size_t>(i)];
        curva.K = 0;
        curva.M = 0;
        if (curva.Algoritmo == AlgoritmoCurva::Potencial)
            CalcularKMComH0Fixo(curva);
    }
}

// Redraws in order: the section's points, each curve's points and line, the saved overlays, and
// the current mark last.
void TTelaMedicao::RedesenharTudo() {
    Grafico->limpar();
    TracarPontosSecao();
    for (int i = 1; i <= TotalCurvas; ++i) {
        TracarPontos(Trechos[static_cast<size_t>(i)]);
        TracarCurva(Trechos[static_cast<size_t>(i)]);
    }
    ajustesSalvos_->TracarSobreposicoes();
    // The current measurement is marked last, as after every change of the chart.
    marcarPrimeira();
}

// Applies h0 values from the fixed-h0 dialog, whose rows are zero-based, so curve i reads row i-1.
// Only power-law curves for which the dialog yields a value change. The legend is rebuilt even
// when the dialog is cancelled.
void TTelaMedicao::om_AjusteH0Click() {
    TAjusteFixo& dialogo = *contexto_.AjusteFixo;
    dialogo.preencher(Trechos.data(), TotalCurvas);
    contexto_.interacao.executar(dialogo);
    if (dialogo.Confirmado) {
        for (int i = 1; i <= TotalCurvas; ++i) {
            double h0 = 0;
            if (Trechos[static_cast<size_t>(i)].Algoritmo == AlgoritmoCurva::Potencial &&
                dialogo.h0DaLinha(i - 1, h0))
                Trechos[static_cast<size_t>(i)].H0 = h0;
        }
        CalcularAjusteFixo();
        RedesenharTudo();
        // The chart has just been redrawn, and the zoom stack counter goes back to empty.
        TopoZoom = 0;
    }
    ReconstruirLegenda();
}

// The main menus stay disabled while the three-parameter dialog runs on this window, and are
// enabled again afterwards.
void TTelaMedicao::om_AjustaTodosClick() {
    for (QMenu* m : {mnuLumeno, mnuExtrapolacao, mnuSecao})
        m->setEnabled(false);
    TAjusteFixoGeral& dialogo = *contexto_.AjusteFixoGeral;
    dialogo.Tela = this;
    contexto_.interacao.executar(dialogo);
    for (QMenu* m : {mnuLumeno, mnuExtrapolacao, mnuSecao})
        m->setEnabled(true);
    ReconstruirLegenda();
}

// The panel follows the menu check and is raised above the chart's other children.
void TTelaMedicao::AlternarEquacoes() {
    pnlParametros->setVisible(om_MostrarEquacoes->isChecked());
    pnlParametros->raise();
}

// Drags and resizes the equations panel. Hovering within 4 pixels of an edge picks a resize
// cursor, a press starts a resize there (or a drag elsewhere), moves apply the pointer's global
// delta and a release ends it. On a 289×177 panel, y=175 (≥173) resizes from the bottom and x=2
// from the left.
bool TTelaMedicao::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != pnlParametros)
        return QDialog::eventFilter(objeto, evento);
    switch (evento->type()) {
        case QEvent::MouseMove: {
            const auto* e = static_cast<QMouseEvent*>(evento);
            const QPoint p = e->position().toPoint();
            const QPoint tela = e->globalPosition().toPoint();
            if (arrastando_) {
                // Global positions are used so the delta stays right while the panel moves under
                // the pointer.
                pnlParametros->move(pnlParametros->pos() + (tela - ultimoPonteiro_));
                ultimoPonteiro_ = tela;
            } else if (redimensionando_) {
                const QPoint d = tela - ultimoPonteiro_;
                ultimoPonteiro_ = tela;
                QRect g = pnlParametros->geometry();
                if (cursorPainel_ == Qt::SizeVerCursor) {
                    if (peloTopoOuEsquerda_)
                        g.setTop(g.top() + d.y());
                    else
                        g.setHeight(g.height() + d.y());
                } else {
                    if (peloTopoOuEsquerda_)
                        g.setLeft(g.left() + d.x());
                    else
                        g.setWidth(g.width() + d.x());
                }
                // A resize smaller than 41×31 is ignored, so the panel can't collapse.
                if (g.width() > 40 && g.height() > 30)
                    pnlParametros->setGeometry(g);
            } else {
                const int w = pnlParametros->width(), h = pnlParametros->height();
                peloTopoOuEsquerda_ = false;
                if (p.y() >= h - 4 || p.y() < 4) {
                    cursorPainel_ = Qt::SizeVerCursor;
                    peloTopoOuEsquerda_ = p.y() < 4;
                } else if (p.x() >= w - 4 || p.x() < 4) {
                    cursorPainel_ = Qt::SizeHorCursor;
                    peloTopoOuEsquerda_ = p.x() < 4;
                } else {
                    cursorPainel_ = Qt::ArrowCursor;
                }
                pnlParametros->setCursor(cursorPainel_);
            }
            return true;
        }
        case QEvent::MouseButtonPress: {
            const auto* e = static_cast<QMouseEvent*>(evento);
            ultimoPonteiro_ = e->globalPosition().toPoint();
            if (cursorPainel_ == Qt::ArrowCursor)
                arrastando_ = true;
            else
                redimensionando_ = true;
            return true;
        }
        case QEvent::MouseButtonRelease:
            arrastando_ = redimensionando_ = false;
            return true;
        default:
            return QDialog::eventFilter(objeto, evento);
    }
}

// Ends the fit: closes the measurements, the section view and the station data window, clears the
// criteria and releases every curve. It is reached through done.
void TTelaMedicao::fechar() {
    TDM& dm = contexto_.dm;
    dm.qu_medida1.fechar();
    if (contexto_.fecharVistaSecao)
        contexto_.fecharVistaSecao();
    if (contexto_.frmDadosEstacao)
        contexto_.frmDadosEstacao->hide();
    contexto_.criterios.LimpaCriterios();
    for (int i = 1; i <= TotalCurvas; ++i)
        LiberarCurvaTrecho(Trechos[static_cast<size_t>(i)]);
    semMedicoes_ = false;
    // The adjustment is over: its mandatory rows go (a failure is shown; the next load of
    // this window, or the end of the program, disposes of them).
    executarComando(contexto_.interacao, [this] { obrigatorias_->apagar(); });
}

// The geometry is saved before fechar and the base done, while the window is still visible,
// because guardarGeometria saves only then.
void TTelaMedicao::done(int resultado) {
    guardarGeometria();
    fechar();
    QDialog::done(resultado);
}

// The saved geometry is applied only on a change from hidden to shown, not on repeated shows.
void TTelaMedicao::setVisible(bool visivel) {
    if (visivel && !isVisible())
        restaurarGeometria();
    QDialog::setVisible(visivel);
}

// Restores the remembered size and maximised state. The frame margins are added before fitting on
// a screen and removed after, so the whole window, frame included, stays on screen.
void TTelaMedicao::restaurarGeometria() {
    if (!contexto_.janelas)
        return;
    const auto lembrada = contexto_.janelas->ler(nomeGeometria);
    if (!lembrada)
        return;
    // Whole on the screen that holds it, or on the program's screen when that one is gone
    // or smaller now.
    const QMargins moldura = margensMoldura(this);
    const QRect dentro = dentroDaTela(lembrada->normal.marginsAdded(moldura), this);
    setGeometry(dentro.marginsRemoved(moldura));
    setWindowState(lembrada->maximizada ? windowState() | Qt::WindowMaximized
                                        : windowState() & ~Qt::WindowMaximized);
}

// Saves the normal (unmaximised) geometry and whether the window is maximised, when a store
// exists.
void TTelaMedicao::guardarGeometria() {
    if (contexto_.janelas && isVisible())
        contexto_.janelas->gravar(nomeGeometria, {normalGeometry(), isMaximized()});
}

// Escape and the window's close button reach reject in QDialog. The window stays open when the
// saved adjustments refuse to close.
void TTelaMedicao::reject() {
    if (ajustesSalvos_->PodeFechar())
        QDialog::reject();
}

}  // namespace lumeno
