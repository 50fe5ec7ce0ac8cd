/*
 * Builds the main window: its menus, a title backdrop and a status bar showing the data directory.
 * The constructor creates each shared dialog once, stores it in the Contexto and binds the
 * Contexto's opening callbacks to it. Every menu action is wrapped by comando with the shared
 * Interacao. Imports ask for a file and then run the COP, SEC and RSM readers here or hand the
 * file to the Hidro and quota importers; analyses first ask for a station through
 * SelecionarEstacao. On show, ConfigurarInicio reads or asks for the data directory and opens the
 * database, and this repeats on each show until Configurado is set.
 */
#include "app/ui/TInicial.h"

#include "analysis/ui/TGraficos.h"
#include "analysis/ui/TTelaMedicao.h"
#include "analysis/ui/TfrmDadosEstacao.h"
#include "app/Configuracao.h"
#include "app/ErroLumeno.h"
#include "app/ui/AbrirEstacaoExemplo.h"
#include "app/ui/Comando.h"
#include "app/ui/Figuras.h"
#include "app/ui/Interacao.h"
#include "app/ui/TAboutBox.h"
#include "app/ui/TSelecionarEstacao.h"
#include "app/ui/TfrmDigitarData.h"
#include "app/ui/TfrmDigitarNumero.h"
#include "components/EditorNumero.h"
#include "curves/ui/TAjusteFixo.h"
#include "curves/ui/TAjusteFixoGeral.h"
#include "curves/ui/TCriterioExclusao.h"
#include "curves/ui/TDigitarParametrosCurva.h"
#include "curves/ui/TDigitarPontoObrigatorio.h"
#include "curves/ui/TMostrarPontosExtrapolados.h"
#include "curves/ui/TfrmDadosDefaultCurva.h"
#include "curves/ui/TfrmDefaultCurvas.h"
#include "curves/ui/TfrmParmsCurva.h"
#include "data/LocalizacoesBanco.h"
#include "data/TDM.h"
#include "editing/ui/TControleEstacao.h"
#include "editing/ui/TDigitarCodigoEstacao.h"
#include "editing/ui/TDigitarEstacao.h"
#include "editing/ui/TDigitarMedicao.h"
#include "editing/ui/TDigitarPontoSecao.h"
#include "editing/ui/TDigitarSecao.h"
#include "editing/ui/TMedicoesEstacao.h"
#include "hydraulics/ui/TDadosCotaExtrapolacao.h"
#include "hydraulics/ui/TDigitarKManning.h"
#include "import/GravacaoImportacao.h"
#include "import/LeitorCop.h"
#include "import/LeitorRsm.h"
#include "import/LeitorSec.h"
#include "import/ui/ImportadorCotas.h"
#include "import/ui/ImportadorHidro.h"
#include "import/ui/TImportaDados.h"
#include "series/ui/TCotasEstacao.h"
#include "series/ui/TSerieVazoes.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace lumeno {

namespace {
// Passed with the data directory to recriarLocalizacao each time the directory is set.
const QString nomeLocalizacao = QStringLiteral("Lumeno");
const QString tituloPasta = QStringLiteral("Escolha o diretório de dados:");
}  // namespace

TInicial::TInicial(Interacao& interacao, TDM& dm, LocalizacoesBanco& localizacoes,
                   Configuracao& configuracao, QWidget* pai)
    : QMainWindow(pai),
      contexto_(interacao, dm, criterios_),
      localizacoes_(localizacoes),
      configuracao_(configuracao) {
    setWindowTitle(QStringLiteral("Lumeno para Windows"));
    // Tool tips show even while this window is not the active one.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    criarMenu();
    setCentralWidget(criarFundo());
    // The label has a fixed width of 400 and ConfigurarInicio fills it with the data directory's
    // path.
    pnlDiretorio = new QLabel(this);
    pnlDiretorio->setFixedWidth(400);
    statusBar()->addWidget(pnlDiretorio);
    // This is the normal size; main shows the window maximised.
    resize(900, 600);

    // Dialogs that take another one are built after it: MedicoesEstacao after DigitarMedicao,
    // frmDadosEstacao after TelaMedicao, and importadorCotas_ after importadorHidro_.
    contexto_.SelecionarEstacao = new TSelecionarEstacao(interacao, dm, this);
    contexto_.frmDigitarNumero = new TfrmDigitarNumero(interacao, this);
    contexto_.frmDigitarData = new TfrmDigitarData(interacao, this);
    contexto_.AboutBox = new TAboutBox(this);
    contexto_.DigitarEstacao = new TDigitarEstacao(contexto_, this);
    contexto_.DigitarCodigoEstacao = new TDigitarCodigoEstacao(contexto_, this);
    contexto_.ControleEstacao = new TControleEstacao(contexto_, this);
    contexto_.DigitarMedicao = new TDigitarMedicao(contexto_, this);
    contexto_.MedicoesEstacao = new TMedicoesEstacao(contexto_, *contexto_.DigitarMedicao, this);
    contexto_.MostrarPontosExtrapolados = new TMostrarPontosExtrapolados(contexto_, this);
    // The summary is a member of this window; it is put in the Contexto before the two windows
    // that also take it directly are built.
    contexto_.dadosEstacao = &dadosEstacao_;
    contexto_.TelaMedicao = new TTelaMedicao(contexto_, dadosEstacao_, this);
    // Built without a parent, so it is a top-level window of its own, shown beside the
    // curve-adjustment window.
    contexto_.frmDadosEstacao =
        new TfrmDadosEstacao(contexto_, dadosEstacao_, *contexto_.TelaMedicao);
    contexto_.DadosCotaExtrapolacao = new TDadosCotaExtrapolacao(contexto_, this);
    contexto_.DigitarKManning = new TDigitarKManning(interacao, this);
    contexto_.ImportaDados = new TImportaDados(this);
    // The importers are owned by unique_ptr members. ImportadorCotas borrows the Hidro importer
    // and asks for a station through this window's SelecionarEstacao.
    importadorHidro_ = std::make_unique<ImportadorHidro>(contexto_, this);
    importadorCotas_ = std::make_unique<ImportadorCotas>(
        contexto_, *importadorHidro_, [this] { return SelecionarEstacao(); }, this);
    CotasEstacao = new TCotasEstacao(contexto_, this);
    SerieVazoes = new TSerieVazoes(contexto_, this);
    // Helper dialogs that only one other dialog uses stay out of the Contexto; as children of this
    // window they live as long as it does.
    auto* pontoObrigatorio = new TDigitarPontoObrigatorio(interacao, this);
    contexto_.frmParmsCurva = new TfrmParmsCurva(contexto_, *pontoObrigatorio, this);
    contexto_.CriterioExclusao = new TCriterioExclusao(interacao, criterios_, this);
    contexto_.AjusteFixo = new TAjusteFixo(contexto_, this);
    auto* parametrosCurva = new TDigitarParametrosCurva(interacao, this);
    contexto_.AjusteFixoGeral = new TAjusteFixoGeral(contexto_, *parametrosCurva, this);
    auto* pontoSecao = new TDigitarPontoSecao(contexto_, this);
    auto* digitarSecao = new TDigitarSecao(contexto_, *pontoSecao, this);
    auto* mostrarSecao = new TMostrarSecao(contexto_, this);
    // The callbacks hold these dialogs by pointer; all of them are children of this window, which
    // also holds the Contexto.
    contexto_.abrirSecao = [this, digitarSecao] { contexto_.interacao.executar(*digitarSecao); };
    contexto_.mostrarSecao = [mostrarSecao](QWidget* solicitante) {
        mostrarSecao->Mostrar(solicitante);
    };
    contexto_.fecharVistaSecao = [mostrarSecao] { mostrarSecao->hide(); };
    // Opens the curve-adjustment window for the given station id, the same path as the "Ajustar
    // curvas" menu item.
    contexto_.abrirAjusteCurvas = [this](int idEstacao) {
        contexto_.TelaMedicao->Abrir(idEstacao);
    };
    auto* graficos = new TGraficos(contexto_, this);
    // TGraficos opens with no station argument, working on the station already chosen.
    contexto_.abrirAnaliseDados = [graficos] { graficos->Abrir(); };
    auto* dadosDefault = new TfrmDadosDefaultCurva(contexto_, this);
    auto* defaultCurvas = new TfrmDefaultCurvas(contexto_, *dadosDefault, this);
    contexto_.abrirDefaultCurvas = [this, defaultCurvas] {
        contexto_.interacao.executar(*defaultCurvas);
    };
    // The measurements dialog is retitled on each opening and then run modal.
    contexto_.abrirMedicoes = [this](const QString& titulo) {
        contexto_.MedicoesEstacao->setWindowTitle(titulo);
        contexto_.interacao.executar(*contexto_.MedicoesEstacao);
    };
}

TInicial::~TInicial() = default;

void TInicial::criarMenu() {
    QMenu* arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    QMenu* importar = arquivo->addMenu(QStringLiteral("&Importar dados"));
    QMenu* resumo = importar->addMenu(QStringLiteral("&Resumo de medições"));
    DNAEEsec1 = resumo->addAction(QStringLiteral("DNAEE (*.rsm)"));
    Hidrologiacop1 = resumo->addAction(QStringLiteral("Texto (*.cop)"));
    Hidromdb1 = resumo->addAction(QStringLiteral("Hidro (*.mdb)"));
    HidroWeb1 = resumo->addAction(QStringLiteral("HidroWeb (*.zip, *.csv)"));
    QMenu* secao = importar->addMenu(QStringLiteral("&Seção Transversal"));
    Hidrologiasec1 = secao->addAction(QStringLiteral("&Texto (*.sec)"));
    Hidromdb2 = secao->addAction(QStringLiteral("Hidro (*.mdb)"));
    HidroWeb2 = secao->addAction(QStringLiteral("HidroWeb (*.zip, *.csv)"));
    QMenu* cotas = importar->addMenu(QStringLiteral("&Cotas"));
    CotasHidro1 = cotas->addAction(QStringLiteral("Hidro (*.mdb)"));
    CotasHidroWeb1 = cotas->addAction(QStringLiteral("HidroWeb (*.zip, *.csv)"));
    CotasTexto1 = cotas->addAction(QStringLiteral("Texto de linígrafo (*.txt, *.csv)"));
    QMenu* curvas = importar->addMenu(QStringLiteral("C&urvas oficiais"));
    CurvasHidro1 = curvas->addAction(QStringLiteral("Hidro (*.mdb)"));
    CurvasHidroWeb1 = curvas->addAction(QStringLiteral("HidroWeb (*.zip, *.csv)"));
    importar->addSeparator();
    TabeladeriosHidro1 = importar->addAction(QStringLiteral("Tabela de rios (Hidro)"));
    QMenu* editar = arquivo->addMenu(QStringLiteral("&Editar"));
    mniCriarEstacao = editar->addAction(QStringLiteral("&Criar estação"));
    mniResumoMedicoes = editar->addAction(QStringLiteral("&Resumo de medições"));
    mniSecaoTransversal = editar->addAction(QStringLiteral("&Seção transversal"));
    editar->addSeparator();
    mniLocalizacaoDados = editar->addAction(QStringLiteral("Localização de dados"));
    arquivo->addSeparator();
    mniFechar = arquivo->addAction(QStringLiteral("&Fechar"));

    QMenu* analisar = menuBar()->addMenu(QStringLiteral("A&nalisar dados"));
    mniAvaliarTrechos = analisar->addAction(QStringLiteral("Avaliar trechos"));
    mniAjustarCurvas = analisar->addAction(QStringLiteral("A&justar curvas"));
    analisar->addSeparator();
    mniCotasEstacao = analisar->addAction(QStringLiteral("&Cotas da estação..."));
    mniSerieVazoes = analisar->addAction(QStringLiteral("&Série de vazões..."));

    QMenu* banco = menuBar()->addMenu(QStringLiteral("&Banco de estações"));
    mniMedicoesSecoes = banco->addAction(QStringLiteral("&Medições e Seções"));

    QMenu* ajuda = menuBar()->addMenu(QStringLiteral("&?"));
    mniEstacaoExemplo = ajuda->addAction(QStringLiteral("Abrir estação de exemplo"));
    ajuda->addSeparator();
    mniSobre = ajuda->addAction(QStringLiteral("&Sobre . . ."));

    // Every action's triggered signal goes through comando with the same Interacao, so the
    // handlers below need not handle the interaction themselves.
    Interacao& interacao = contexto_.interacao;
    connect(Hidrologiacop1, &QAction::triggered, this,
            comando(interacao, [this] { Hidrologiacop1Click(); }));
    connect(Hidrologiasec1, &QAction::triggered, this,
            comando(interacao, [this] { Hidrologiasec1Click(); }));
    connect(DNAEEsec1, &QAction::triggered, this, comando(interacao, [this] { DNAEEsec1Click(); }));
    connect(Hidromdb1, &QAction::triggered, this, comando(interacao, [this] { Hidromdb1Click(); }));
    connect(Hidromdb2, &QAction::triggered, this, comando(interacao, [this] { Hidromdb2Click(); }));
    connect(TabeladeriosHidro1, &QAction::triggered, this,
            comando(interacao, [this] { TabeladeriosHidro1Click(); }));
    connect(HidroWeb1, &QAction::triggered, this, comando(interacao, [this] { HidroWeb1Click(); }));
    connect(HidroWeb2, &QAction::triggered, this, comando(interacao, [this] { HidroWeb2Click(); }));
    connect(CotasHidro1, &QAction::triggered, this,
            comando(interacao, [this] { CotasHidro1Click(); }));
    connect(CotasHidroWeb1, &QAction::triggered, this,
            comando(interacao, [this] { CotasHidroWeb1Click(); }));
    connect(CotasTexto1, &QAction::triggered, this,
            comando(interacao, [this] { CotasTexto1Click(); }));
    connect(CurvasHidro1, &QAction::triggered, this,
            comando(interacao, [this] { CurvasHidro1Click(); }));
    connect(CurvasHidroWeb1, &QAction::triggered, this,
            comando(interacao, [this] { CurvasHidroWeb1Click(); }));
    connect(mniCotasEstacao, &QAction::triggered, this,
            comando(interacao, [this] { CotasEstacaoClick(); }));
    connect(mniSerieVazoes, &QAction::triggered, this,
            comando(interacao, [this] { SerieVazoesClick(); }));

    connect(mniCriarEstacao, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { CriarEstacaoClick(); }));
    connect(mniResumoMedicoes, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { contexto_.MedicoesEstacao->AbrirPeloMenu(); }));
    connect(mniAjustarCurvas, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { AjustarCurvasClick(); }));
    connect(mniAvaliarTrechos, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { AvaliarTrechosClick(); }));
    connect(mniSecaoTransversal, &QAction::triggered, this, comando(contexto_.interacao, [this] {
                // The section editor opens only when a station was chosen in the selection dialog.
                if (SelecionarEstacao())
                    contexto_.abrirSecao();
            }));
    connect(mniMedicoesSecoes, &QAction::triggered, this, comando(contexto_.interacao, [this] {
                // The station control dialog opens with no station selection first.
                contexto_.interacao.executar(*contexto_.ControleEstacao);
            }));
    connect(mniLocalizacaoDados, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { LocalizacaoDadosClick(); }));
    connect(mniFechar, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { close(); }));
    connect(mniEstacaoExemplo, &QAction::triggered, this,
            comando(contexto_.interacao, [this] { abrirEstacaoExemplo(contexto_); }));
    connect(mniSobre, &QAction::triggered, this, comando(contexto_.interacao, [this] {
                contexto_.interacao.executar(*contexto_.AboutBox);
            }));
}

QWidget* TInicial::criarFundo() {
    auto* fundo = new QWidget(this);
    auto* layout = new QVBoxLayout(fundo);
    layout->addStretch();

    auto* titulo = new QLabel(QStringLiteral("Lumeno"), fundo);
    QFont fonte(QStringLiteral("Times New Roman"));
    fonte.setPixelSize(80);
    fonte.setBold(true);
    titulo->setFont(fonte);
    titulo->setStyleSheet(QStringLiteral("color: navy"));
    titulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(titulo);
    auto* subtitulo = new QLabel(QStringLiteral("Ajuste e extrapolação de Lumeno"), fundo);
    QFont fonteSub(QStringLiteral("Times New Roman"));
    fonteSub.setPixelSize(22);
    fonteSub.setItalic(true);
    subtitulo->setFont(fonteSub);
    subtitulo->setStyleSheet(QStringLiteral("color: navy"));
    subtitulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(subtitulo);

    auto* creditos = new QWidget(fundo);
    auto* linha = new QHBoxLayout(creditos);
    // Stretches on both sides centre the icon and caption as one group.
    linha->addStretch();
    auto* figura = new QLabel(creditos);
    figura->setPixmap(figuraEstacao(2).pixmap(32, 32));
    linha->addWidget(figura);
    linha->addWidget(
        new QLabel(QStringLiteral("Curvas-chave de estações fluviométricas"), creditos));
    linha->addStretch();
    layout->addSpacing(24);
    layout->addWidget(creditos);
    layout->addStretch();
    return fundo;
}

void TInicial::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Configurado stays false after a cancelled or failed ConfigurarInicio, so the next time the
    // window is shown it asks again.
    if (!Configurado)
        executarComando(contexto_.interacao, [this] { ConfigurarInicio(); });
}

void TInicial::ConfigurarInicio() {
    // The default "ERROR" is used as a sentinel that tells an unset directory from any real path.
    QString pasta = configuracao_.lerPasta(QStringLiteral("ERROR"));
    if (pasta == QLatin1String("ERROR")) {
        contexto_.interacao.mensagem(
            QStringLiteral("É necessário configurar a localização do banco de dados da aplicação!"),
            QStringLiteral("Erro"));
        // The browser opens on a suggested folder, so that "OK" alone gives a database.
        const auto escolhida =
            contexto_.interacao.escolherPasta(tituloPasta, Configuracao::pastaSugerida());
        if (!escolhida) {
            // Without a data directory the program ends; nothing was changed.
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
        pasta = *escolhida;
        // The suggested folder is made when it is chosen.
        if (!QDir().mkpath(pasta))
            throw ErroLumeno(QStringLiteral("Não foi possível criar o diretório de dados %1.")
                                 .arg(QDir::toNativeSeparators(pasta)),
                             QStringLiteral("Erro"));
        // The folder is saved only after it exists; a failed mkpath throws first, so the
        // configuration stays unset and the next start asks again.
        configuracao_.gravarPasta(pasta);
    }
    // This is reached with either the stored folder or the one just chosen.
    recriarLocalizacao(localizacoes_, nomeLocalizacao, pasta);
    pnlDiretorio->setText(pasta);
    // Configurado is set before the connection below, so a database that fails to open is not
    // retried on the next show.
    Configurado = true;
    update();
    // The database is opened (or created, in a new directory) now, so that a directory
    // that cannot serve is reported at once.
    contexto_.dm.conexao().garantirConexao();
}

// The new folder is written and Configurado cleared, then the old connection is dropped before
// ConfigurarInicio reads the folder back and reconnects. A cancelled picker changes nothing.
void TInicial::LocalizacaoDadosClick() {
    const auto escolhida = contexto_.interacao.escolherPasta(tituloPasta, QString());
    if (!escolhida)
        return;
    configuracao_.gravarPasta(*escolhida);
    Configurado = false;
    contexto_.dm.desconectar();
    ConfigurarInicio();
}

void TInicial::CriarEstacaoClick() {
    Tabela& estacao = contexto_.dm.tb_estacao;
    estacao.abrir();
    contexto_.interacao.executar(*contexto_.DigitarCodigoEstacao);
    // A cancelled code dialog leaves the table without a new row.
    if (!contexto_.DigitarCodigoEstacao->Confirmado)
        return;
    estacao.anexar();
    // The new row takes the code typed; TDigitarEstacao then edits that row.
    estacao.definirValor(QStringLiteral("Codigo"),
                         contexto_.DigitarCodigoEstacao->edCodigo->valorInteiro());
    contexto_.interacao.executar(*contexto_.DigitarEstacao);
    // The appended row is cancelled once the station dialog closes, whether or not it was
    // confirmed.
    estacao.cancelar();
}

std::optional<int> TInicial::estacaoDaImportacao(int codigo, const QString& textoCodigo,
                                                 const QString& titulo, bool procurar) {
    // With procurar, an existing station with this code is returned at once, without any dialog.
    if (procurar)
        if (const auto id = estacaoPorCodigo(contexto_.dm.conexao(), codigo))
            return id;
    Tabela& estacao = contexto_.dm.tb_estacao;
    estacao.abrir();
    estacao.anexar();
    estacao.definirValor(QStringLiteral("Codigo"), codigo);
    // Example: code text "12345678" gives "Estação código 12345678", which is exactly 23
    // characters; a longer code text is cut there.
    estacao.definirValor(QStringLiteral("Descricao"),
                         (QStringLiteral("Estação código ") + textoCodigo).left(23));
    contexto_.DigitarEstacao->setWindowTitle(titulo);
    contexto_.interacao.executar(*contexto_.DigitarEstacao);
    estacao.cancelar();
    // A declined dialog gives none, and the import that asked stops.
    if (!contexto_.DigitarEstacao->Confirmado)
        return std::nullopt;
    // The id is read from the table's current record after cancelar.
    return estacao.campo(QStringLiteral("IdEstacao")).comoInteiro();
}

bool TInicial::confirmarSubstituicao(int idEstacao, int codigo, int novas, bool pontos) {
    Conexao& conexao = contexto_.dm.conexao();
    // With pontos, section points are counted; otherwise measurements are counted.
    const int existentes =
        pontos ? contarPontos(conexao, idEstacao) : contarMedicoes(conexao, idEstacao);
    // A station with no data has nothing to replace, so no question is asked.
    if (existentes == 0)
        return true;
    // Example: a station with 12 measurements and a file with 30. The question shows both counts,
    // and "Não" stops the import before anything is written.
    return contexto_.interacao.pergunta(pontos
                                            ? perguntaSubstituicaoPontos(codigo, existentes, novas)
                                            : perguntaSubstituicao(codigo, existentes, novas),
                                        QStringLiteral("Atenção"));
}

void TInicial::ImportaDadosCOP(const QString& FileName) {
    // The whole file is read and parsed before the database is touched; a parse failure leaves the
    // data unchanged.
    const ArquivoCop arquivo = LeitorCop::ler(lerArquivo(FileName));
    const QString codigo = QString::number(arquivo.codigo);
    const auto id =
        estacaoDaImportacao(arquivo.codigo, codigo, QStringLiteral("Inserir nova estação"), true);
    if (!id || !confirmarSubstituicao(*id, arquivo.codigo, int(arquivo.medicoes.size()), false))
        return;
    // The writer reports progress to the import window and returns the number of records written,
    // which the final message shows with the station code as its title.
    const int total = gravarMedicoes(contexto_.dm.conexao(), *id, arquivo.medicoes,
                                     [this](int p) { contexto_.ImportaDados->avancar(p); });
    contexto_.interacao.mensagem(
        QStringLiteral("Total de registros inseridos: ") + QString::number(total), codigo);
}

void TInicial::ImportaDadosSEC(const QString& FileName) {
    const ArquivoSec arquivo = LeitorSec::ler(lerArquivo(FileName));
    const QString codigo = QString::number(arquivo.codigo);
    // Code 0 is never looked up.
    const auto id = estacaoDaImportacao(
        arquivo.codigo, codigo, QStringLiteral("Inserir nova estação"), arquivo.codigo != 0);
    if (!id || !confirmarSubstituicao(*id, arquivo.codigo, int(arquivo.pontos.size()), true))
        return;
    const int total = gravarPontos(contexto_.dm.conexao(), *id, arquivo.pontos,
                                   [this](int p) { contexto_.ImportaDados->avancar(p); });
    contexto_.interacao.mensagem(
        QStringLiteral("Total de registros inseridos: ") + QString::number(total), codigo);
}

void TInicial::ImportaDadosRSM(const QString& FileName) {
    const ArquivoRsm arquivo = LeitorRsm::ler(lerArquivo(FileName));
    // The code's text as written in the file builds the description of a new station, and the
    // numeric code is used for the lookup.
    const auto id = estacaoDaImportacao(arquivo.codigo, arquivo.codigoTexto,
                                        QStringLiteral("Inserir resumo de medições"), true);
    if (!id || !confirmarSubstituicao(*id, arquivo.codigo, int(arquivo.medicoes.size()), false))
        return;
    // The write path and the final report are the same as for COP files.
    const int total = gravarMedicoes(contexto_.dm.conexao(), *id, arquivo.medicoes,
                                     [this](int p) { contexto_.ImportaDados->avancar(p); });
    contexto_.interacao.mensagem(
        QStringLiteral("Total de registros inseridos: ") + QString::number(total),
        QString::number(arquivo.codigo));
}

void TInicial::Hidrologiacop1Click() {
    const auto arquivo = contexto_.interacao.abrirArquivo(
        QStringLiteral("Importação de resumo de medições"),
        QStringLiteral("Arquivos texto de medições (*.cop)"), QString());
    if (!arquivo)
        return;
    // The ProgressoVisivel, made with the import window and a title, lives exactly as long as the
    // import call.
    ProgressoVisivel progresso(*contexto_.ImportaDados,
                               QStringLiteral("Resumo de medições (.COP)"));
    ImportaDadosCOP(*arquivo);
}

void TInicial::Hidrologiasec1Click() {
    const auto arquivo = contexto_.interacao.abrirArquivo(
        QStringLiteral("Importação de arquivo de seção"),
        QStringLiteral("Arquivos de seção em texto (*.sec)"), QString());
    if (!arquivo)
        return;
    ProgressoVisivel progresso(*contexto_.ImportaDados, QStringLiteral("Seção transversal (.SEC)"));
    ImportaDadosSEC(*arquivo);
}

void TInicial::DNAEEsec1Click() {
    const auto arquivo =
        contexto_.interacao.abrirArquivo(QStringLiteral("Importação de resumo de medições"),
                                         QStringLiteral("Arquivos DNAEE (*.rsm)"), QString());
    if (!arquivo)
        return;
    ProgressoVisivel progresso(*contexto_.ImportaDados,
                               QStringLiteral("Resumo de medições (.RSM)"));
    ImportaDadosRSM(*arquivo);
}

void TInicial::ImportaDadosMDB(const QString& FileName) {
    // Hidro and HidroWeb imports are handed whole to ImportadorHidro, which does its own station
    // lookup and writing.
    importadorHidro_->ImportaDadosMDB(FileName);
}

void TInicial::ImportaDadosSecaoMDB(const QString& FileName) {
    importadorHidro_->ImportaDadosSecaoMDB(FileName);
}

void TInicial::ImportaDadosRio(const QString& FileName) {
    importadorHidro_->ImportaDadosRio(FileName);
}

void TInicial::ImportaMedicoesHidroWeb(const QString& FileName) {
    importadorHidro_->ImportaMedicoesHidroWeb(FileName);
}

void TInicial::ImportaSecaoHidroWeb(const QString& FileName) {
    importadorHidro_->ImportaSecaoHidroWeb(FileName);
}

void TInicial::Hidromdb1Click() {
    const auto arquivo =
        contexto_.interacao.abrirArquivo(QStringLiteral("Importação de resumo de medições"),
                                         QStringLiteral("Arquivos Hidro (*.mdb)"), QString());
    if (!arquivo)
        return;
    ProgressoVisivel progresso(*contexto_.ImportaDados,
                               QStringLiteral("Resumo de medições (.MDB)"));
    ImportaDadosMDB(*arquivo);
}

void TInicial::Hidromdb2Click() {
    const auto arquivo = contexto_.interacao.abrirArquivo(
        QStringLiteral("Importação de arquivo de medições"),
        QStringLiteral("Arquivos de seção da Hidrologia (*.mdb)"), QString());
    if (!arquivo)
        return;
    ProgressoVisivel progresso(*contexto_.ImportaDados, QStringLiteral("Seção transversal (.MDB)"));
    ImportaDadosSecaoMDB(*arquivo);
}

void TInicial::TabeladeriosHidro1Click() {
    const auto arquivo =
        contexto_.interacao.abrirArquivo(QStringLiteral("Importação de tabela de rios"),
                                         QStringLiteral("Arquivos Hidro (*.mdb)"), QString());
    // Unlike the other imports, the river table runs without a ProgressoVisivel.
    if (arquivo)
        ImportaDadosRio(*arquivo);
}

void TInicial::HidroWeb1Click() {
    const auto arquivo = contexto_.interacao.abrirArquivo(
        QStringLiteral("Importação de resumo de medições"),
        QStringLiteral("Arquivos HidroWeb (*.zip *.csv)"), QString());
    if (!arquivo)
        return;
    ProgressoVisivel progresso(*contexto_.ImportaDados,
                               QStringLiteral("Resumo de medições (HidroWeb)"));
    ImportaMedicoesHidroWeb(*arquivo);
}

void TInicial::HidroWeb2Click() {
    const auto arquivo = contexto_.interacao.abrirArquivo(
        QStringLiteral("Importação de arquivo de seção"),
        QStringLiteral("Arquivos HidroWeb (*.zip *.csv)"), QString());
    if (!arquivo)
        return;
    ProgressoVisivel progresso(*contexto_.ImportaDados,
                               QStringLiteral("Seção transversal (HidroWeb)"));
    ImportaSecaoHidroWeb(*arquivo);
}

namespace {

// Asks for a file and runs `importar` on it with the progress window titled `progresso`.
template <class F>
void importarArquivo(Contexto& contexto, const QString& titulo, const QString& filtro,
                     const QString& progresso, F importar) {
    const auto arquivo = contexto.interacao.abrirArquivo(titulo, filtro, QString());
    if (!arquivo)
        return;
    // Made only after a file is chosen and kept until importar returns.
    ProgressoVisivel visivel(*contexto.ImportaDados, progresso);
    importar(*arquivo);
}

const QString filtroHidro = QStringLiteral("Arquivos Hidro (*.mdb)");
const QString filtroHidroWeb = QStringLiteral("Arquivos HidroWeb (*.zip *.csv)");

}  // namespace

void TInicial::CotasHidro1Click() {
    importarArquivo(contexto_, QStringLiteral("Importação de cotas"), filtroHidro,
                    QStringLiteral("Cotas (.MDB)"),
                    [this](const QString& f) { importadorCotas_->ImportaCotasHidro(f); });
}

void TInicial::CotasHidroWeb1Click() {
    importarArquivo(contexto_, QStringLiteral("Importação de cotas"), filtroHidroWeb,
                    QStringLiteral("Cotas (HidroWeb)"),
                    [this](const QString& f) { importadorCotas_->ImportaCotasHidro(f); });
}

void TInicial::CotasTexto1Click() {
    importarArquivo(contexto_, QStringLiteral("Importação de cotas de linígrafo"),
                    QStringLiteral("Arquivos de linígrafo (*.txt *.csv *.dat);;"
                                   "Todos os arquivos (*)"),
                    QStringLiteral("Cotas (texto)"),
                    [this](const QString& f) { importadorCotas_->ImportaCotasTexto(f); });
}

void TInicial::CurvasHidro1Click() {
    importarArquivo(contexto_, QStringLiteral("Importação de curvas oficiais"), filtroHidro,
                    QStringLiteral("Curvas oficiais (.MDB)"),
                    [this](const QString& f) { importadorCotas_->ImportaCurvasHidro(f); });
}

void TInicial::CurvasHidroWeb1Click() {
    importarArquivo(contexto_, QStringLiteral("Importação de curvas oficiais"), filtroHidroWeb,
                    QStringLiteral("Curvas oficiais (HidroWeb)"),
                    [this](const QString& f) { importadorCotas_->ImportaCurvasHidro(f); });
}

void TInicial::CotasEstacaoClick() {
    if (SelecionarEstacao())
        CotasEstacao->Abrir(
            contexto_.dm.qu_estacao1.campo(QStringLiteral("IdEstacao")).comoInteiro());
}

void TInicial::SerieVazoesClick() {
    if (SelecionarEstacao())
        SerieVazoes->Abrir(
            contexto_.dm.qu_estacao1.campo(QStringLiteral("IdEstacao")).comoInteiro());
}

void TInicial::AjustarCurvasClick() {
    if (!SelecionarEstacao())
        return;
    // The station is passed by id, so TelaMedicao does not depend on where qu_estacao1 stands
    // later.
    contexto_.TelaMedicao->Abrir(
        contexto_.dm.qu_estacao1.campo(QStringLiteral("IdEstacao")).comoInteiro());
}

void TInicial::AvaliarTrechosClick() {
    if (SelecionarEstacao())
        contexto_.abrirAnaliseDados();
}

bool TInicial::SelecionarEstacao() {
    Consulta& estacoes = contexto_.dm.qu_estacao1;
    // The query is closed and reopened, so the list includes stations added since the last
    // selection, for example by an import.
    estacoes.fechar();
    estacoes.abrir();
    contexto_.interacao.executar(*contexto_.SelecionarEstacao);
    // The answer is what the dialog recorded in Escolhida, not its exec result.
    return contexto_.SelecionarEstacao->Escolhida;
}

}  // namespace lumeno
