/*
 * Tests the main window's first-run choice of a data folder, how that folder is shown and changed,
 * how thrown errors become messages inside and outside commands, and the shared dialogs: the
 * station selector, the curve screen opened from the menu, the number and date prompts, and Qt's
 * own translated texts. Each window test builds an Ambiente, whose TInicial sits over INI and
 * location files in a temporary folder. Every message box, folder chooser and dialog is answered
 * by an InteracaoRoteirizada. Expectations are queued on the script before the action that raises
 * them, in the order they must happen, and concluido with relatorio then checks that all of them
 * were used.
 */
#include "analysis/ui/TTelaMedicao.h"
#include "app/Configuracao.h"
#include "app/ErroLumeno.h"
#include "app/ui/AplicacaoLumeno.h"
#include "app/ui/Comando.h"
#include "app/ui/Figuras.h"
#include "app/ui/TAboutBox.h"
#include "app/ui/TInicial.h"
#include "app/ui/TSelecionarEstacao.h"
#include "app/ui/TfrmDigitarData.h"
#include "app/ui/TfrmDigitarNumero.h"
#include "components/EditorData.h"
#include "components/EditorNumero.h"
#include "support/BancoTeste.h"
#include "support/ExecutorTestes.h"
#include "support/ui/ColunasVisiveis.h"
#include "support/ui/InteracaoRoteirizada.h"

#include <QAction>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace lumeno;
using lumeno::teste::InteracaoRoteirizada;

namespace {

// A main window over temporary INI and location files.
struct Ambiente {
    // Declared first because every later member's initializer takes a path from it; members are
    // destroyed in reverse order, so the folder outlives every file and object built on it.
    QTemporaryDir dir;
    // Location records read by the data module and the window; tests add or edit entries here to
    // set up or inspect where the database lives.
    LocalizacoesBanco localizacoes{dir.filePath("localizacoes.ini")};
    Configuracao configuracao{dir.filePath("lumeno.INI")};
    // Answers each message, folder chooser and dialog the window raises, in the order the answers
    // were queued on it.
    InteracaoRoteirizada roteiro;
    // Built after localizacoes, which it takes in its constructor.
    TDM dm{localizacoes};
    // Created only by criarJanela, so a test can prepare files and queue answers first; as the
    // last member it is destroyed before the data module and files it works on.
    std::unique_ptr<TInicial> janela;

    // Creates the folder, with any missing parents, inside the temporary folder and returns its
    // full path; novaPasta("dados") gives dir/dados.
    QString novaPasta(const QString& nome) {
        const QString p = dir.filePath(nome);
        QDir().mkpath(p);
        return p;
    }
    void criarJanela() {
        janela = std::make_unique<TInicial>(roteiro, dm, localizacoes, configuracao);
    }
    // Exclusion criteria held by the window's context; ajustarCurvasPeloMenu fills them before
    // opening the curve screen.
    CriteriosExclusao& criterios() { return janela->contexto().criterios; }
    // Reads a file of the temporary folder as UTF-8 text, used to compare the location file before
    // and after an action.
    QString conteudo(const QString& arquivo) {
        QFile f(dir.filePath(arquivo));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
};

// HOME points at another folder while it lives.
struct CasaTrocada {
    // Keeps the old HOME before replacing it, so the destructor can put it back.
    explicit CasaTrocada(const QString& casa) : antes_(qgetenv("HOME")) {
        qputenv("HOME", casa.toLocal8Bit());
    }
    // Runs on any return from the test, including an early one from a failed QVERIFY, so HOME is
    // always restored.
    ~CasaTrocada() { qputenv("HOME", antes_); }
    QByteArray antes_;
};

// The message shown, under the title "Erro", when no usable data folder is configured at start-up.
const QString msgConfigurar =
    QStringLiteral("É necessário configurar a localização do banco de dados da aplicação!");

}  // namespace

// Start-up configuration of the data folder, its display in the status bar, its change from the
// menu, the About box, and the boundary that turns thrown errors into messages.
class TesteConfiguracao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Three INI states that all count as not configured: no file, a CONFIG section without PATH,
    // and PATH set to ERROR.
    void semConfiguracaoPerguntaPasta_data() {
        QTest::addColumn<QString>("ini");
        QTest::newRow("sem arquivo") << QString();
        QTest::newRow("sem chave") << QString("[CONFIG]\nOUTRA=1\n");
        QTest::newRow("ERROR") << QString("[CONFIG]\nPATH=ERROR\n");
    }
    void semConfiguracaoPerguntaPasta() {
        QFETCH(QString, ini);
        Ambiente a;
        // The "sem arquivo" row writes nothing, so the INI does not exist when the window starts.
        if (!ini.isEmpty()) {
            QFile f(a.configuracao.arquivoIni());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini.toUtf8());
        }
        const QString dados = a.novaPasta("dados");
        // The error message is answered first and the folder chooser second, with dados as the
        // chosen folder.
        a.roteiro.esperaMensagemComTitulo(msgConfigurar, "Erro").esperaPasta(dados);
        a.criarJanela();
        a.janela->show();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
        QCOMPARE(a.roteiro.ultimoTitulo, QString("Escolha o diretório de dados:"));
        // Without a configured folder the chooser starts at ~/Lumeno under the current home.
        QCOMPARE(a.roteiro.ultimaRaiz, QDir::homePath() + "/Lumeno");
        // The chosen folder is stored in the INI, replacing whatever the row had written.
        QCOMPARE(a.configuracao.lerPasta("ERROR"), dados);
        // Looked up as LUMENO here and as Lumeno below; both find the entry the window wrote, with
        // driver STANDARD.
        QCOMPARE(a.localizacoes.caminho("LUMENO"), dados);
        QCOMPARE(a.localizacoes.driver("Lumeno"), QString("STANDARD"));
        QCOMPARE(a.janela->pnlDiretorio->text(), dados);
        // Configurado is set and the window stays visible, unlike the cancel case.
        QVERIFY(a.janela->Configurado);
        // Choosing a folder also creates its database file.
        QVERIFY(QFile::exists(dados + "/lumeno.db"));
        QVERIFY(a.janela->isVisible());
    }

    // A first start offers ~/Lumeno; "OK" alone makes the folder and its database.
    void pastaSugeridaCriadaAoEscolher() {
        // A separate temporary home, so ~/Lumeno can be created and checked without touching the
        // real one.
        QTemporaryDir casa;
        const QString sugerida = casa.path() + "/Lumeno";
        // Declared before Ambiente, so the environment is destroyed while HOME still points at
        // casa.
        CasaTrocada troca(casa.path());
        // pastaSugerida follows HOME, here casa/Lumeno.
        QCOMPARE(Configuracao::pastaSugerida(), sugerida);
        Ambiente a;
        // The suggested folder is returned unchanged, as if OK were pressed without browsing; it
        // does not exist beforehand and must be created.
        a.roteiro.esperaMensagemComTitulo(msgConfigurar, "Erro").esperaPasta(sugerida);
        a.criarJanela();
        a.janela->show();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
        QCOMPARE(a.roteiro.ultimaRaiz, sugerida);
        QCOMPARE(a.configuracao.lerPasta("ERROR"), sugerida);
        QCOMPARE(a.janela->pnlDiretorio->text(), sugerida);
        QVERIFY(QFile::exists(sugerida + "/lumeno.db"));
        // The new database has the station table, and it holds no rows.
        a.dm.qu_estacao1.abrir();
        QCOMPARE(a.dm.qu_estacao1.totalRegistros(), 0);
    }

    void cancelarEncerraSemMudar() {
        QTemporaryDir casa;
        CasaTrocada troca(casa.path());
        Ambiente a;
        // An existing location with an old path, which cancelling must leave as it is.
        a.localizacoes.adicionar("Lumeno", "STANDARD", {{"PATH", "/antigo"}});
        const QString antes = a.conteudo("localizacoes.ini");
        // std::nullopt answers the folder chooser as if it were cancelled.
        a.roteiro.esperaMensagem(msgConfigurar).esperaPasta(std::nullopt);
        a.criarJanela();
        a.janela->show();
        // Cancelling closes the window; QTRY_VERIFY keeps processing events until it is hidden, so
        // the close may come later through the event loop.
        QTRY_VERIFY(!a.janela->isVisible());
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
        // Neither the location file nor the INI is written, and the suggested folder is not
        // created.
        QCOMPARE(a.conteudo("localizacoes.ini"), antes);
        QVERIFY(!QFile::exists(a.configuracao.arquivoIni()));
        QVERIFY(!a.janela->Configurado);
        QVERIFY(!QFileInfo::exists(casa.path() + "/Lumeno"));
    }

    void pastaConfiguradaNaBarraDeStatus() {
        Ambiente a;
        const QString dados = a.novaPasta("dados");
        a.configuracao.gravarPasta(dados);
        // A differently cased entry with another driver and path; starting with a stored folder
        // rewrites it to that folder with driver STANDARD.
        a.localizacoes.adicionar("lumeno", "OUTRO", {{"PATH", "/velho"}});
        a.criarJanela();
        a.janela->show();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
        QCOMPARE(a.janela->pnlDiretorio->text(), dados);
        QCOMPARE(a.localizacoes.caminho("Lumeno"), dados);
        QCOMPARE(a.localizacoes.driver("Lumeno"), QString("STANDARD"));
        // Shown again (as after a modal window): nothing is asked or rebuilt.
        a.localizacoes.modificarParametros("Lumeno", {{"PATH", "/marcado"}});
        a.janela->hide();
        a.janela->show();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
        QCOMPARE(a.localizacoes.caminho("Lumeno"), QString("/marcado"));
    }

    void localizacaoDeDadosTrocaPasta() {
        Ambiente a;
        const QString primeira = a.novaPasta("um");
        const QString segunda = a.novaPasta("dois");
        a.configuracao.gravarPasta(primeira);
        a.criarJanela();
        a.janela->show();
        // Station 77 is added to the first folder's database, so after the switch the empty table
        // proves another database is open.
        lumeno::teste::BancoTeste::inserirEstacaoEm(a.dm, 77);
        a.dm.qu_estacao1.abrir();
        QCOMPARE(a.dm.qu_estacao1.totalRegistros(), 1);

        // The first trigger is cancelled: the status bar keeps the first folder.
        a.roteiro.esperaPasta(std::nullopt);
        a.janela->mniLocalizacaoDados->trigger();
        QCOMPARE(a.janela->pnlDiretorio->text(), primeira);

        a.roteiro.esperaPasta(segunda);
        a.janela->mniLocalizacaoDados->trigger();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
        // When the folder is changed from the menu, the chooser is given no starting root.
        QVERIFY(a.roteiro.ultimaRaiz.isEmpty());
        QCOMPARE(a.janela->pnlDiretorio->text(), segunda);
        // The new folder is stored in the INI and in the location entry.
        QCOMPARE(a.configuracao.lerPasta(QString()), segunda);
        QCOMPARE(a.localizacoes.caminho("Lumeno"), segunda);
        // The switch closes the open station query; reopened, it reads the second folder's empty
        // database, and the connection now points there.
        QVERIFY(!a.dm.qu_estacao1.ativo());
        a.dm.qu_estacao1.abrir();
        QCOMPARE(a.dm.qu_estacao1.totalRegistros(), 0);
        QCOMPARE(a.dm.conexao().pasta(), segunda);
    }

    void pastaComArquivoEstranho() {
        Ambiente a;
        const QString dados = a.novaPasta("dados");
        // A lumeno.db that is not a database of the program.
        QFile f(dados + "/lumeno.db");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("planilha antiga");
        f.close();
        a.configuracao.gravarPasta(dados);
        // The expected message is queued after the window exists and before show, so the file is
        // checked when the window is shown, not when it is built.
        a.criarJanela();
        // The refusal is shown by the default handler; the window stays up.
        a.roteiro.esperaMensagemComTitulo(
            QString("O arquivo \"%1\" não é um banco de dados do Lumeno e não foi alterado. "
                    "Escolha outro diretório de dados.")
                .arg(QDir::toNativeSeparators(dados + "/lumeno.db")),
            AplicacaoLumeno::titulo);
        a.janela->show();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
        // The refusal does not close the window, and Configurado stays true although the file was
        // rejected.
        QVERIFY(a.janela->isVisible());
        QVERIFY(a.janela->Configurado);
        QFile g(dados + "/lumeno.db");
        g.open(QIODevice::ReadOnly);
        // The file keeps its bytes and no other file is created in the folder.
        QCOMPARE(g.readAll(), QByteArray("planilha antiga"));
        QCOMPARE(QDir(dados).entryList(QDir::Files), QStringList{"lumeno.db"});
    }

    void sobre() {
        Ambiente a;
        a.configuracao.gravarPasta(a.novaPasta("d"));
        a.criarJanela();
        a.janela->show();
        bool viu = false;
        // The handler runs when a TAboutBox is shown; accepting closes it so that trigger returns.
        a.roteiro.esperaDialogo<TAboutBox>([&](TAboutBox& d) {
            viu = d.windowTitle() == "Sobre";
            d.accept();
        });
        a.janela->mniSobre->trigger();
        // viu is set only inside the handler, so true means the About box opened with the title
        // "Sobre".
        QVERIFY(viu);
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
    }

    // An error that escapes a command all the same is a fault: counted, reported, and
    // still shown so that the program goes on.
    void erroForaDeComando() {
        // An object whose event handler always throws, so the error starts outside any command
        // wrapper.
        struct Lancador : QObject {
            bool event(QEvent*) override {
                throw ErroLumeno("Já existe estação com este código!", "Erro!");
            }
        };
        InteracaoRoteirizada roteiro;
        // The test's application is an AplicacaoLumeno; its messages go to this script until it is
        // detached below.
        auto* app = static_cast<AplicacaoLumeno*>(qApp);
        app->definirInteracao(&roteiro);
        // Read first, since earlier tests may already have counted errors.
        const int antes = app->errosForaDeComando();
        Lancador lancador;
        QEvent evento(QEvent::User);
        roteiro.esperaMensagemComTitulo("Já existe estação com este código!", "Erro!");
        // The escaped error is also logged as a critical message matching this pattern.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("erro escapou de um comando"));
        // The exception thrown in event is caught by the application during dispatch, shown
        // through the script and counted once.
        QCoreApplication::sendEvent(&lancador, &evento);
        QVERIFY2(roteiro.concluido(), roteiro.relatorio());
        QCOMPARE(app->errosForaDeComando(), antes + 1);
        // Resets the counter and detaches the script, a local about to be destroyed, so later
        // tests neither see this count nor reach a dead script.
        app->zerarErrosForaDeComando();
        app->definirInteracao(nullptr);
    }

    // A command connected through `comando` shows its error itself, whatever arguments
    // the signal carries, and the next command runs normally.
    void fronteiraDeComando() {
        // A script of its own, used without any window.
        InteracaoRoteirizada roteiro;
        QAction acao("a");
        int vezes = 0;
        // comando accepts a handler with no parameters for triggered, which carries a bool, and
        // one taking int for currentIndexChanged.
        QObject::connect(&acao, &QAction::triggered, comando(roteiro, [&] {
            ++vezes;
            throw ErroLumeno("Falhou", "Erro");
        }));
        QComboBox lista;
        lista.addItems({"um", "dois"});
        int recebido = -1;
        // After addItems the box is at index 0, so setting index 1 emits with i = 1, which throws.
        QObject::connect(&lista, &QComboBox::currentIndexChanged, comando(roteiro, [&](int i) {
            recebido = i;
            if (i == 1)
                throw ErroConversao("'x' não é um número inteiro válido");
        }));
        // ErroLumeno carries its own title; the ErroConversao has none here, so its message is
        // shown under the application title.
        roteiro.esperaMensagemComTitulo("Falhou", "Erro")
            .esperaMensagemComTitulo("'x' não é um número inteiro válido", AplicacaoLumeno::titulo);
        acao.trigger();
        lista.setCurrentIndex(1);
        QCOMPARE(vezes, 1);
        QCOMPARE(recebido, 1);
        // executarComando returns true when the body finishes without throwing; vezes reaching 2
        // shows it ran after the two failures.
        QVERIFY(executarComando(roteiro, [&] { ++vezes; }));
        QCOMPARE(vezes, 2);
        QVERIFY2(roteiro.concluido(), roteiro.relatorio());
    }
};

// Qt's translations and the dialogs used by several screens: the station selector, the curve
// screen opened from the menu, and the number and date prompts.
class TesteDialogosComuns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt's own Portuguese texts are installed and loaded: the standard buttons and
    // choosers, and the names of the calendars' months, speak the program's language.
    void traducaoDoQt() {
        // qobject_cast gives null when the application is not an AplicacaoLumeno, which QVERIFY
        // then reports.
        auto* app = qobject_cast<AplicacaoLumeno*>(QCoreApplication::instance());
        QVERIFY(app);
        QVERIFY2(app->carregarTraducaoQt(),
                 "qtbase_pt_BR não encontrada: instale o pacote qt6-translations-l10n");
        QVERIFY(app->carregarTraducaoQt());  // a second call keeps the one loaded
        // A standard box with Yes, No and Cancel, whose button texts come from Qt's translation.
        QMessageBox caixa(QMessageBox::Question, QString(), QString(),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(caixa.button(QMessageBox::Yes)->text(), QString("&Sim"));
        QCOMPARE(caixa.button(QMessageBox::Cancel)->text(), QString("Cancelar"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Procurar em:"));
        QColorDialog cores;
        QStringList rotulos;
        // Collects the text of every label in a colour dialog; on failure all of them are printed.
        for (const QLabel* l : cores.findChildren<QLabel*>())
            rotulos << l->text();
        QVERIFY2(rotulos.contains("Cores &básicas"), qPrintable(rotulos.join(" | ")));
        InteracaoRoteirizada roteiro;
        // The date prompt's calendar must name month 3 in Portuguese.
        TfrmDigitarData data(roteiro);
        QCOMPARE(data.edtData->calendarWidget()->locale().monthName(3), QString("março"));
    }

    void seletorDeEstacao() {
        Ambiente a;
        const QString dados = a.novaPasta("dados");
        a.configuracao.gravarPasta(dados);
        a.criarJanela();
        a.janela->show();
        // Station 20 is inserted first, yet station 10 is the first row of the list in the dialogs
        // below.
        lumeno::teste::BancoTeste::inserirEstacaoEm(a.dm, 20, "Com seção");
        lumeno::teste::BancoTeste::inserirEstacaoEm(a.dm, 10, "Sem seção");
        auto pontos = a.dm.novaConsulta();
        // A point for station 20 only, so its row shows the picture for stations with section
        // points.
        pontos->SQL << "insert into ponto (estacao, x, y) select IdEstacao, 1, 2 from estacao "
                       "where codigo = 20";
        pontos->executar();

        // A click on the blank area takes the selection away: "   &Ok" is disabled until a
        // row is selected again, and Esc cancels.
        a.roteiro.esperaDialogo<TSelecionarEstacao>([](TSelecionarEstacao& d) {
            QCOMPARE(d.lstEstacao->topLevelItemCount(), 2);
            QCOMPARE(d.bo_ok->text(), QString("   &Ok"));
            QVERIFY(d.bo_ok->isEnabled());
            // A click 40 pixels below the last row lands on empty viewport, which clears the
            // selection.
            const QRect ultima = d.lstEstacao->visualItemRect(d.lstEstacao->topLevelItem(1));
            QTest::mouseClick(d.lstEstacao->viewport(), Qt::LeftButton, {},
                              QPoint(ultima.center().x(), ultima.bottom() + 40));
            QVERIFY(d.lstEstacao->selectedItems().isEmpty());
            QVERIFY(!d.bo_ok->isEnabled());
            // Return with nothing selected does not close the dialog.
            QTest::keyClick(d.lstEstacao, Qt::Key_Return);
            QVERIFY(d.isVisible());
            d.lstEstacao->setCurrentItem(d.lstEstacao->topLevelItem(1));
            QVERIFY(d.bo_ok->isEnabled());
            QTest::keyClick(d.lstEstacao, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
        });
        // Esc cancelled the dialog, so no station is chosen.
        QVERIFY(!a.janela->SelecionarEstacao());

        // The list opens with the first station selected: Return picks it, and so does a
        // double click on another row.
        a.roteiro.esperaDialogo<TSelecionarEstacao>([](TSelecionarEstacao& d) {
            QVERIFY(d.lstEstacao->topLevelItem(0)->isSelected());
            QCOMPARE(d.lstEstacao->currentItem(), d.lstEstacao->topLevelItem(0));
            // An empty result means no column's text is cut off.
            QCOMPARE(lumeno::teste::colunasCortadas(d.lstEstacao), QString());
            QTest::keyClick(d.lstEstacao, Qt::Key_Return);
            QVERIFY(!d.isVisible());
        });
        QVERIFY(a.janela->SelecionarEstacao());
        // The chosen row positions qu_estacao1 on that station, here code 10.
        QCOMPARE(a.dm.qu_estacao1.campo("codigo").comoInteiro(), 10);
        a.roteiro.esperaDialogo<TSelecionarEstacao>([](TSelecionarEstacao& d) {
            QVERIFY(d.lstEstacao->topLevelItem(0)->isSelected());
            QTreeWidgetItem* segunda = d.lstEstacao->topLevelItem(1);
            const QPoint centro = d.lstEstacao->visualItemRect(segunda).center();
            // The single click selects the second row; the double click on it then chooses it.
            QTest::mouseClick(d.lstEstacao->viewport(), Qt::LeftButton, {}, centro);
            QTest::mouseDClick(d.lstEstacao->viewport(), Qt::LeftButton, {}, centro);
            QVERIFY(!d.isVisible());
        });
        QVERIFY(a.janela->SelecionarEstacao());
        QCOMPARE(a.dm.qu_estacao1.campo("codigo").comoInteiro(), 20);

        // Pictures: 1 without section points, 2 with them; a chosen row positions the list.
        QImage semSecao, comSecao;
        a.roteiro.esperaDialogo<TSelecionarEstacao>([&](TSelecionarEstacao& d) {
            QTreeWidgetItem* primeira = d.lstEstacao->topLevelItem(0);
            QTreeWidgetItem* segunda = d.lstEstacao->topLevelItem(1);
            QCOMPARE(primeira->text(0), QString("10"));
            // Column 3 is headed #Med and column 5 is hidden.
            QCOMPARE(d.lstEstacao->headerItem()->text(3), QString("#Med"));
            QVERIFY(d.lstEstacao->isColumnHidden(5));
            // Icons are taken at 16×16, the same size figuraEstacaoImagem renders, so the images
            // compare exactly.
            semSecao = primeira->icon(0).pixmap(16, 16).toImage();
            comSecao = segunda->icon(0).pixmap(16, 16).toImage();
            d.lstEstacao->setCurrentItem(segunda);
            d.bo_ok->click();
        });
        QVERIFY(a.janela->SelecionarEstacao());
        QCOMPARE(semSecao, figuraEstacaoImagem(1));
        QCOMPARE(comSecao, figuraEstacaoImagem(2));
        QCOMPARE(a.dm.qu_estacao1.campo("codigo").comoInteiro(), 20);

        // Closing from the title bar: no station.
        a.roteiro.esperaDialogo<TSelecionarEstacao>([](TSelecionarEstacao& d) {
            // A row is current, yet closing from the title bar still chooses no station.
            d.lstEstacao->setCurrentItem(d.lstEstacao->topLevelItem(0));
            d.close();
        });
        QVERIFY(!a.janela->SelecionarEstacao());
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
    }

    void ajustarCurvasPeloMenu() {
        Ambiente a;
        a.configuracao.gravarPasta(a.novaPasta("dados"));
        a.criarJanela();
        a.janela->show();
        // inserirEstacaoEm returns the station's id, used as the measurement's station.
        const int id = lumeno::teste::BancoTeste::inserirEstacaoEm(a.dm, 58110002, "Ponte");
        auto m = a.dm.novaConsulta();
        m->SQL << QString(
                      "insert into medida (estacao, numero, cota, vazao, ponto_obrigatorio) values "
                      "(%1, 1, 150, 10, 0)")
                      .arg(id);
        m->executar();
        // A criterion set beforehand; by the time the curve screen is shown the criteria count is
        // 0.
        a.criterios().inserir(CriteriosExclusao::Cota, "1.00", "2.00");
        a.roteiro.esperaDialogo<TSelecionarEstacao>([](TSelecionarEstacao& d) {
            d.lstEstacao->setCurrentItem(d.lstEstacao->topLevelItem(0));
            d.bo_ok->click();
        });
        QString titulo;
        int criterios = -1;
        // Recorded while the curve screen is shown: its title names the station, tb_estacao is on
        // it, and the criteria have been cleared.
        a.roteiro.esperaDialogo<TTelaMedicao>([&](TTelaMedicao& t) {
            titulo = t.windowTitle();
            criterios = a.criterios().total();
            QCOMPARE(a.dm.tb_estacao.campo("Codigo").comoInteiro(), 58110002);
            t.close();
        });
        a.janela->mniAjustarCurvas->trigger();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
        QCOMPARE(titulo, QString("Ajustar curvas - estação: 58110002 Ponte"));
        QCOMPARE(criterios, 0);
        // No station chosen: nothing opens.
        a.roteiro.esperaDialogo<TSelecionarEstacao>([](TSelecionarEstacao& d) { d.close(); });
        a.janela->mniAjustarCurvas->trigger();
        QVERIFY2(a.roteiro.concluido(), a.roteiro.relatorio());
    }

    void promptDeNumero() {
        InteracaoRoteirizada roteiro;
        TfrmDigitarNumero d(roteiro);
        // preparar takes a caption, a count of decimals and an initial value; with 0 decimals, 12
        // shows as "12", and further on 0.125 with 2 decimals shows as "0.13".
        d.preparar("Eixo X (cm)", 0, 12);
        QCOMPARE(d.edtNumero->text(), QString("12"));
        roteiro.esperaDialogo<TfrmDigitarNumero>([&](TfrmDigitarNumero& f) {
            QVERIFY(!f.Confirmado);
            // Also accepts the case where the application has no focus widget at all.
            QVERIFY(f.edtNumero->hasFocus() || !QApplication::focusWidget());
            // A box without decimals takes whole numbers only; the dialog stays open.
            f.edtNumero->clear();
            // The typed comma is shown as a period, so "1234,5" becomes "1234.5", which a box with
            // 0 decimals refuses.
            QTest::keyClicks(f.edtNumero, "1234,5");
            QCOMPARE(f.edtNumero->text(), QString("1234.5"));
            // Queued inside the handler, just before the click that raises it.
            roteiro.esperaMensagemComTitulo("'1234.5' não é um número inteiro.", "Erro");
            f.bo_ok->click();
            QVERIFY(f.isVisible());
            QVERIFY(!f.Confirmado);
            f.edtNumero->setText("1234");
            f.bo_ok->click();
        });
        // Runs the dialog with the queued handler; Confirmado becomes true only after OK with a
        // valid number, and valor returns it.
        roteiro.executar(d);
        QVERIFY(d.Confirmado);
        QCOMPARE(d.valor(), 1234.0);
        d.preparar("Cota (cm)", 2, 0.125);
        QCOMPARE(d.edtNumero->text(), QString("0.13"));
        // Confirmado, true after the previous run, is false again after a run closed without OK.
        roteiro.esperaDialogo<TfrmDigitarNumero>([](TfrmDigitarNumero& f) { f.close(); });
        roteiro.executar(d);
        QVERIFY(!d.Confirmado);
        QVERIFY2(roteiro.concluido(), roteiro.relatorio());
    }

    // The prompt opens on its date selected, so that a whole date typed replaces it; an
    // impossible date is refused with its reason and the prompt stays open.
    void promptDeData() {
        InteracaoRoteirizada roteiro;
        TfrmDigitarData d(roteiro);
        // The date set before the run is the one shown selected.
        d.edtData->setDate(QDate(1995, 4, 27));
        roteiro.esperaDialogo<TfrmDigitarData>([&](TfrmDigitarData& f) {
            QCOMPARE(f.windowTitle(), QString("Digite uma data"));
            QCOMPARE(f.edtData->selectedText(), QString("27/04/1995"));
            // The whole date is selected, so the typed digits replace it.
            QTest::keyClicks(f.edtData, "31042004");
            roteiro.esperaMensagemComTitulo(
                "'31042004' não é uma data válida: abril de 2004 tem 30 dias.", "Erro");
            QTest::keyClick(f.edtData, Qt::Key_Return);
            QVERIFY(f.isVisible());
            QVERIFY(!f.Confirmado);
            // An empty box is refused with a message of its own.
            f.edtData->clear();
            roteiro.esperaMensagemComTitulo("Digite uma data (dd/mm/aaaa).", "Erro");
            f.bo_ok->click();
            QVERIFY(f.isVisible());
            QTest::keyClicks(f.edtData, "31122004");
            QTest::keyClick(f.edtData, Qt::Key_Return);
        });
        roteiro.executar(d);
        QVERIFY(d.Confirmado);
        QCOMPARE(d.edtData->date(), QDate(2004, 12, 31));
        QVERIFY2(roteiro.concluido(), roteiro.relatorio());
    }

private:
    // Renders the program's station picture n at the size the list icons are taken, so comparing
    // the QImages checks every pixel.
    static QImage figuraEstacaoImagem(int n) {
        return lumeno::figuraEstacao(n).pixmap(16, 16).toImage();
    }
};

LUMENO_TESTE(TesteConfiguracao)
LUMENO_TESTE(TesteDialogosComuns)
#include "tst_TInicial.moc"
