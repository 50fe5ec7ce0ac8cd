/*
 * Tests the SQLite data layer end to end: how the database file is found, created, refused or
 * reopened, how locks held by another connection and interrupted writes are handled, how an older
 * schema is brought up to date, how statements are rewritten, how tables and shared queries
 * navigate and post, and how engine errors become Portuguese messages. Every test builds its own
 * BancoTeste, and several call desconectar() so that the next query reopens the file and runs
 * whatever the data module does on opening. The helpers stand in for things outside the program:
 * resumo fingerprints a file so a test can prove it was not touched, OutraConexao plays another
 * program holding its own connection, PastaSomenteLeitura makes the data folder unwritable, and
 * medicoesNovas builds rows for an import.
 */
#include "app/ErroLumeno.h"
#include "data/Dialeto.h"
#include "data/EsquemaBanco.h"
#include "support/BancoTeste.h"
#include "support/EscritaConcorrente.h"
#include "support/ExecutorTestes.h"

#include "import/GravacaoImportacao.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace lumeno;
using lumeno::teste::BancoTeste;
using lumeno::teste::EscritaConcorrente;

namespace {
// Returns the SHA-256 of the whole file, so comparing the value from before an operation with the
// one from after proves the file was not changed by a single byte.
QByteArray resumo(const QString& arquivo) {
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A second connection to a database file, as another program would hold it.
class OutraConexao {
public:
    // The connection is registered under the fixed name nome, so only one instance should be alive
    // at a time. The result of open() is not checked here; a failed open shows up as a failing
    // executar().
    explicit OutraConexao(const QString& arquivo) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", nome);
        db.setDatabaseName(arquivo);
        db.open();
    }
    // The inner scope destroys the QSqlDatabase handle before removeDatabase() runs, since Qt
    // warns about removing a connection that is still referenced. The rollback ends any BEGIN or
    // BEGIN EXCLUSIVE a test left open, so the lock goes away together with the object.
    ~OutraConexao() {
        {
            QSqlDatabase db = QSqlDatabase::database(nome, false);
            db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    }
    // Logs the statement and the driver's error on failure. Reading every row steps the statement
    // to its end, so a SELECT issued after BEGIN has really read the file and this connection
    // keeps its read lock until the transaction ends.
    bool executar(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(nome, false));
        const bool ok = q.exec(sql);
        if (!ok)
            qWarning() << sql << q.lastError().text();
        while (q.next()) {
        }
        return ok;
    }
    // The name differs from the data module's connection and from the ad hoc "alheio" connection,
    // so the two handles never collide.
    static inline const QString nome = QStringLiteral("outro programa");
};

// Makes a data folder and its database unwritable while it lives, even for root (through
// the immutable attribute when the permissions do not hold root back).
class PastaSomenteLeitura {
public:
    // Drops every write bit from the database file and from its folder. If the file is still
    // writable afterwards, as happens when the process runs as root, the immutable attribute is
    // set on both paths instead. imutavel_ records whether chattr returned 0, so the destructor
    // only undoes what was done.
    explicit PastaSomenteLeitura(const QString& pasta) : pasta_(pasta) {
        arquivos_ = {pasta + "/lumeno.db", pasta};
        for (const QString& a : arquivos_)
            QFile::setPermissions(a, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther |
                                         QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        if (QFileInfo(arquivos_[0]).isWritable()) {
            imutavel_ = QProcess::execute("chattr", {"+i", arquivos_[0], arquivos_[1]}) == 0;
        }
    }
    // The immutable attribute has to be cleared first, because an immutable file's permissions
    // cannot be changed. Owner write is then restored so the test folder can be removed
    // afterwards.
    ~PastaSomenteLeitura() {
        if (imutavel_)
            QProcess::execute("chattr", {"-i", arquivos_[0], arquivos_[1]});
        for (const QString& a : arquivos_)
            QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::ReadOther);
    }
    // True only when this process can write neither the file nor the folder; the test that uses it
    // skips when this is false.
    bool valida() const {
        return !QFileInfo(arquivos_[0]).isWritable() && !QFileInfo(pasta_).isWritable();
    }

private:
    QString pasta_;
    // Index 0 is the database file and index 1 is its folder; the chattr calls depend on that
    // order.
    QStringList arquivos_;
    bool imutavel_ = false;
};

// Builds total measurements numbered from 500, so they never clash with the numbers 1 to n the
// tests insert by hand. Example: total 3 gives numbers 500, 501 and 502, cotas 100, 101, 102 and
// flows 10, 11, 12, all on the same date.
std::vector<ResumoMedicao> medicoesNovas(int total) {
    std::vector<ResumoMedicao> r(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        r[static_cast<size_t>(i)].numero = 500 + i;
        r[static_cast<size_t>(i)].data = QDate(2010, 1, 1);
        r[static_cast<size_t>(i)].cota = 100 + i;
        r[static_cast<size_t>(i)].vazao = 10 + i;
    }
    return r;
}
}  // namespace

// The database file and its location.
class TesteConexao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The file only appears when a table is first opened. The new database's Estacao table must be
    // empty and have exactly these columns in this order.
    void pastaNovaCriaBanco() {
        BancoTeste b;
        QVERIFY(!QFile::exists(b.pasta() + "/dados/lumeno.db"));
        b.dm().tb_estacao.abrir();
        QVERIFY(QFile::exists(b.pasta() + "/dados/lumeno.db"));
        QCOMPARE(b.dm().tb_estacao.totalRegistros(), 0);
        const QStringList campos = b.dm().tb_estacao.nomesCampos();
        QCOMPARE(campos, (QStringList{"IdEstacao", "Rio", "Codigo", "Ordem", "Descricao"}));
    }

    // Neither row is an SQLite database: one is plain text, the other is only the start of
    // SQLite's header text.
    void arquivoEstranhoRecusadoEIntacto_data() {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::newRow("texto") << QByteArray("isto não é um banco de dados\n");
        QTest::newRow("cabecalho truncado") << QByteArray("SQLite format");
    }
    // The file must be refused with the data module's own message and left as it was, and the
    // failed open must not leave a half-open connection behind.
    void arquivoEstranhoRecusadoEIntacto() {
        QFETCH(QByteArray, conteudo);
        BancoTeste b;
        const QString arquivo = b.pasta() + "/dados/lumeno.db";
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        const QByteArray antes = resumo(arquivo);
        try {
            b.dm().tb_estacao.abrir();
            QFAIL("opened a foreign file");
        } catch (const ErroBanco& e) {
            QVERIFY2(e.mensagem().contains("não é um banco de dados do Lumeno"),
                     qPrintable(e.mensagem()));
        }
        QCOMPARE(resumo(arquivo), antes);
        QVERIFY(!b.dm().conexao().conectado());
    }

    // Another program's SQLite database is not ours even though SQLite opens it.
    void outroBancoSqliteRecusado() {
        BancoTeste b;
        const QString arquivo = b.pasta() + "/dados/lumeno.db";
        {
            // Builds a real SQLite database that even has a table called estacao but lacks the
            // marks of a Lumeno file. The connection is closed and removed before the data module
            // opens the file, so no other handle holds it open.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "alheio");
            db.setDatabaseName(arquivo);
            QVERIFY(db.open());
            QSqlQuery(db).exec("create table estacao (x integer)");
            db.close();
        }
        QSqlDatabase::removeDatabase("alheio");
        const QByteArray antes = resumo(arquivo);
        // SQLite itself would open this file, so the refusal has to come from the data module's
        // own check, and that check must not write to the file.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, b.dm().tb_estacao.abrir());
        QCOMPARE(resumo(arquivo), antes);
    }

    void reabreBancoExistente() {
        BancoTeste b;
        b.estacao(10, "Ponte");
        // After disconnecting, escalar() has to reconnect and find the row that was committed
        // before.
        b.dm().desconectar();
        QVERIFY(!b.dm().conexao().conectado());
        QCOMPARE(b.escalar("select descricao from estacao where codigo = 10").toString(),
                 QString("Ponte"));
    }

    // Another program's SQLite database in WAL mode is refused without being opened by
    // SQLite: no file appears beside it.
    void bancoAlheioEmWalSemArquivosAoLado() {
        BancoTeste b;
        const QString arquivo = b.pasta() + "/dados/lumeno.db";
        {
            // Closing the last connection checkpoints the WAL and deletes the files beside the
            // database, as the assertion on the folder's listing just below confirms.
            OutraConexao outro(arquivo);
            // WAL mode is recorded in the file itself, so if SQLite opened this file it would
            // create -wal and -shm files next to it. Their absence later shows that the file was
            // refused before SQLite opened it.
            QVERIFY(outro.executar("PRAGMA journal_mode = WAL"));
            QVERIFY(outro.executar("create table medida (x integer)"));
            QVERIFY(outro.executar("insert into medida values (1)"));
        }
        const QStringList antes = QDir(b.pasta() + "/dados").entryList(QDir::Files);
        QCOMPARE(antes, QStringList{"lumeno.db"});
        const QByteArray conteudo = resumo(arquivo);
        try {
            b.dm().tb_estacao.abrir();
            QFAIL("opened a foreign database");
        } catch (const ErroBanco& e) {
            QVERIFY2(e.mensagem().contains("não é um banco de dados do Lumeno"),
                     qPrintable(e.mensagem()));
        }
        QCOMPARE(QDir(b.pasta() + "/dados").entryList(QDir::Files), antes);
        QCOMPARE(resumo(arquivo), conteudo);
    }

    // A lock held by another program is reported as such, never as a foreign file; once
    // the lock goes, the database opens.
    void bancoEmUsoNaoPareceAlheio() {
        BancoTeste b;
        b.estacao(10, "Ponte");
        b.dm().desconectar();
        // A short busy wait makes the locked open fail quickly rather than waiting out the default
        // time.
        b.dm().conexao().definirEsperaOcupado(50);
        {
            OutraConexao outro(b.pasta() + "/dados/lumeno.db");
            // An exclusive lock keeps even readers out, so opening the database cannot read the
            // header. This must be reported as a lock, not mistaken for a foreign file.
            QVERIFY(outro.executar("BEGIN EXCLUSIVE"));
            try {
                b.dm().tb_estacao.abrir();
                QFAIL("opened a locked database");
            } catch (const ErroBanco& e) {
                QVERIFY2(e.mensagem().startsWith("O banco de dados está em uso por outro programa"),
                         qPrintable(e.mensagem()));
            }
            QVERIFY(!b.dm().conexao().conectado());
        }
        // By now the other connection's destructor has rolled back and released the lock, so
        // reconnecting succeeds and finds the old row.
        QCOMPARE(b.escalar("select descricao from estacao where codigo = 10").toString(),
                 QString("Ponte"));
    }

    // An import killed in the middle leaves its journal behind; the next start rolls it
    // back and finds the data of before.
    void importacaoInterrompidaDesfeitaAoAbrir() {
        BancoTeste b;
        const int id = b.estacao(99990001, "Ponte");
        // Measurements numbered 1 to 5, so the sum of numero checked later is 1+2+3+4+5 = 15.
        for (int i = 1; i <= 5; ++i)
            b.medida(id, i, 100 + i, 10 + i);
        // Closes this process's connection so the child program can take the write lock.
        b.dm().desconectar();

        QProcess filho;
        // The child program gets the database file, the station id and a count of rows to import,
        // and writes "meio" to its output while its import is still in progress.
        filho.start(LUMENO_IMPORTACAO_INTERROMPIDA,
                    {b.localizacoes().arquivo(), QString::number(id), "4000"});
        QVERIFY2(filho.waitForStarted(10000), qPrintable(filho.errorString()));
        QByteArray saida;
        // Collects output until the marker appears or 30 seconds pass with nothing new, so a child
        // that hangs fails the test instead of blocking it.
        while (!saida.contains("meio") && filho.waitForReadyRead(30000))
            saida += filho.readAllStandardOutput();
        QVERIFY2(saida.contains("meio"), filho.readAllStandardError().constData());
        // A rollback journal beside the file shows a write transaction is open, and SIGKILL gives
        // the child no chance to remove it.
        const QString diario = b.pasta() + "/dados/lumeno.db-journal";
        QVERIFY(QFile::exists(diario));
        filho.kill();  // SIGKILL
        QVERIFY(filho.waitForFinished(10000));
        QVERIFY(QFile::exists(diario));

        // The query reopens the database, which finds the leftover journal and rolls it back:
        // still 5 rows, the numbers still add up to 15, and the journal is gone.
        QCOMPARE(
            b.escalar("select count(*) from medida where estacao = " + QString::number(id)).toInt(),
            5);
        QCOMPARE(b.escalar("select sum(numero) from medida").toInt(), 15);
        QVERIFY(!QFile::exists(diario));
    }

    // A commit refused because another program reads the database: nothing of the import
    // is kept, the message says why, and the next change is really stored.
    void commitRecusadoNadaGravadoEConexaoUtil() {
        BancoTeste b;
        const int id = b.estacao(99990001, "Ponte");
        for (int i = 1; i <= 3; ++i)
            b.medida(id, i, 100 + i, 10 + i);
        Conexao& conexao = b.dm().conexao();
        // A short busy wait makes the refused commit happen quickly.
        conexao.definirEsperaOcupado(50);
        {
            OutraConexao leitor(b.pasta() + "/dados/lumeno.db");
            // The reader's BEGIN followed by a completed SELECT holds a shared lock, which blocks
            // the exclusive lock that any commit needs.
            QVERIFY(leitor.executar("BEGIN"));
            QVERIFY(leitor.executar("select count(*) from medida"));
            try {
                // Tries to import 40 rows numbered 500 to 539. The error must say both that
                // another program holds the database and that none of the import was kept.
                gravarMedicoes(conexao, id, medicoesNovas(40));
                QFAIL("the import was committed under a reader's lock");
            } catch (const ErroBanco& e) {
                QVERIFY2(e.mensagem().startsWith("O banco de dados está em uso por outro programa"),
                         qPrintable(e.mensagem()));
                QVERIFY2(e.mensagem().contains("Nada desta operação foi gravado"),
                         qPrintable(e.mensagem()));
            }
            // After the failure the connection must not be left inside a transaction, or the next
            // change would be swallowed by a transaction that never commits.
            QVERIFY(!conexao.emTransacao());
            QCOMPARE(b.escalar("select count(*) from medida").toInt(), 3);
        }
        // Adding measurement 4 after the reader has gone, then disconnecting and reading again,
        // proves the connection still works and that the change reached the file: 4 rows with a
        // highest number of 4.
        b.medida(id, 4, 104, 14);
        b.dm().desconectar();
        QCOMPARE(b.escalar("select count(*) from medida").toInt(), 4);
        QCOMPARE(b.escalar("select max(numero) from medida").toInt(), 4);
    }

    // Rows without a value of Ponto_obrigatorio are real measurements: they get 0 when the
    // database opens, and a new row gets 0 when nothing is said.
    void pontoObrigatorioVazioViraZero() {
        BancoTeste b;
        const int id = b.estacao(1);
        // An explicit null in ponto_obrigatorio is kept as null while the connection stays open.
        b.executar(QStringLiteral("insert into medida (estacao, numero, cota, vazao, "
                                  "ponto_obrigatorio) values (%1, 1, 100, 10, null)")
                       .arg(id));
        // Omitting the column gives the default 0, which is why only one row counts as 0 at this
        // point.
        b.executar(QStringLiteral("insert into medida (estacao, numero, cota, vazao) values "
                                  "(%1, 2, 110, 12)")
                       .arg(id));
        QCOMPARE(b.escalar("select count(*) from medida where ponto_obrigatorio = 0").toInt(), 1);
        // Reopening the database turns the null into 0, so both rows now count.
        b.dm().desconectar();
        QCOMPARE(b.escalar("select count(*) from medida where ponto_obrigatorio = 0").toInt(), 2);
    }

    // A database of the first schema (no default for Ponto_obrigatorio) is brought up to
    // date when it opens, keeping its rows, their keys and the key counter.
    void esquemaAntigoAtualizado() {
        BancoTeste b;
        const QString arquivo = b.pasta() + "/dados/lumeno.db";
        {
            OutraConexao antigo(arquivo);
            for (const char* sql :
                 {"CREATE TABLE Estacao (IdEstacao INTEGER PRIMARY KEY AUTOINCREMENT, Rio REAL, "
                  "Codigo INTEGER NOT NULL, Ordem REAL, Descricao VARCHAR(30))",
                  "CREATE UNIQUE INDEX in_codigo ON Estacao (Codigo)",
                  "CREATE TABLE Rio (IdRio REAL NOT NULL, Nome VARCHAR(30))",
                  "CREATE TABLE Medida (Estacao REAL, Numero REAL, Data DATE, Cota REAL, "
                  "Vazao REAL, Area REAL, Velocidade REAL, Ponto_obrigatorio REAL, "
                  "Id_medida INTEGER PRIMARY KEY AUTOINCREMENT)",
                  "CREATE UNIQUE INDEX in_medida_numero ON Medida (Estacao, Numero)",
                  "CREATE TABLE Ponto (Estacao REAL, X REAL, Y REAL, "
                  "IdPonto INTEGER PRIMARY KEY AUTOINCREMENT, Perfil REAL)",
                  "CREATE TABLE curva_default (Trecho REAL NOT NULL, Cor REAL, Algoritmo REAL, "
                  "Parm REAL)",
                  "INSERT INTO Estacao (Codigo, Descricao) VALUES (7, 'Velha')",
                  "INSERT INTO Medida (Estacao, Numero, Data, Cota, Vazao) VALUES "
                  "(1, 1, '2001-02-03', 100, 10)",
                  "INSERT INTO Medida (Estacao, Numero, Cota, Vazao, Ponto_obrigatorio) VALUES "
                  "(1, 2, 120, 14, 0)",
                  "INSERT INTO Medida (Estacao, Numero, Cota, Vazao) VALUES (1, 3, 130, 15)",
                  "DELETE FROM Medida WHERE Numero = 3", "PRAGMA application_id = 1280658766",
                  "PRAGMA user_version = 1"})
                QVERIFY(antigo.executar(sql));
        }
        // The first query opens the database, which updates the file to the current schema
        // version.
        QCOMPARE(b.escalar("PRAGMA user_version").toInt(), EsquemaBanco::versaoAtual);
        // Both old rows read 0: measurement 1 had null, measurement 2 was stored as 0.
        QCOMPARE(b.escalar("select count(*) from medida where ponto_obrigatorio = 0").toInt(), 2);
        QCOMPARE(b.escalar("select data from medida where numero = 1").toString(),
                 QString("2001-02-03"));
        // Existing keys survive the update; measurement 2 keeps key 2.
        QCOMPARE(b.escalar("select id_medida from medida where numero = 2").toInt(), 2);
        b.executar("insert into medida (estacao, numero, cota, vazao) values (1, 4, 140, 16)");
        QCOMPARE(b.escalar("select ponto_obrigatorio from medida where numero = 4").toInt(), 0);
        // The new row gets key 4, not 3, which shows the AUTOINCREMENT counter was carried over,
        // and it gets 0 from the new default.
        QCOMPARE(b.escalar("select id_medida from medida where numero = 4").toInt(), 4);
        // The unique index on (Estacao, Numero) still holds after the update.
        QVERIFY_THROWS_EXCEPTION(
            ErroViolacaoChave,
            b.executar("insert into medida (estacao, numero, cota, vazao) values (1, 4, 1, 1)"));
    }

    // A transaction that reads before it writes waits for another program's write as long
    // as a plain statement does, instead of failing at once, and sees what it committed.
    void transacaoEsperaEscritaDeOutroPrograma() {
        BancoTeste b;
        const int id = b.estacao(1);
        // Another process holds a write lock and commits this insert after 400; travado() confirms
        // the lock is held before the clock starts.
        EscritaConcorrente outro(b.pasta() + "/dados/lumeno.db",
                                 QString("insert into medida (estacao, numero, cota, vazao, "
                                         "ponto_obrigatorio) values (%1, 99, 1, 1, 0)")
                                     .arg(id),
                                 400);
        QVERIFY(outro.travado());
        QElapsedTimer relogio;
        relogio.start();
        {
            Transacao t(b.dm().conexao());
            // The read inside the transaction already sees one row, the one the other program
            // committed, before this transaction's own insert.
            QCOMPARE(b.escalar("select count(*) from medida").toInt(), 1);
            b.medida(id, 1, 100, 10);
            t.confirmar();
        }
        // At least 300 milliseconds show the transaction waited for the other program's lock
        // instead of failing straight away with a busy error.
        QVERIFY2(relogio.elapsed() >= 300, qPrintable(QString::number(relogio.elapsed())));
        QVERIFY(outro.confirmado());
        QCOMPARE(b.escalar("select count(*) from medida").toInt(), 2);
    }

    void localizacaoAusente() {
        BancoTeste b;
        // With the "lumeno" location removed the data module has no file to open, so opening any
        // dataset throws.
        b.localizacoes().remover("lumeno");
        QVERIFY_THROWS_EXCEPTION(ErroBanco, b.dm().qu_estacao1.abrir());
    }

    // A Transacao destroyed without confirmar() rolls back: the row is visible inside the
    // transaction and gone after it. Only confirmar() keeps the insert.
    void transacaoDesfeita() {
        BancoTeste b;
        const int id = b.estacao(1);
        {
            Transacao t(b.dm().conexao());
            b.medida(id, 1, 100, 10);
            QCOMPARE(b.escalar("select count(*) from medida").toInt(), 1);
        }
        QCOMPARE(b.escalar("select count(*) from medida").toInt(), 0);
        {
            Transacao t(b.dm().conexao());
            b.medida(id, 1, 100, 10);
            t.confirmar();
        }
        QCOMPARE(b.escalar("select count(*) from medida").toInt(), 1);
    }
};

// The statements' dialect on SQLite.
class TesteDialeto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a statement with its expected rewrite. A quoted month/day/year literal
    // becomes year-month-day, with one-digit month and day padded to two, while a quoted text such
    // as 'a/b' is not a date and stays. A max or min without an alias gets AS "MAX OF x" or "MIN
    // OF x" built from the text inside the parentheses, trimmed, so min( cota ) becomes "MIN OF
    // cota". Statements that already have an alias, and aggregates inside a subselect, are left as
    // they are.
    void textoAdaptado_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("data") << "select * from medida where data >= '03/25/1990' and x = 'a/b'"
                              << "select * from medida where data >= '1990-03-25' and x = 'a/b'";
        QTest::newRow("data curta") << "where data <= '3/5/2004'"
                                    << "where data <= '2004-03-05'";
        QTest::newRow("agregados")
            << "select max(cota),min( cota ),max(y) from t"
            << "select max(cota) AS \"MAX OF cota\",min( cota ) AS \"MIN OF cota\","
               "max(y) AS \"MAX OF y\" from t";
        QTest::newRow("com alias") << "select count(*) as total from medida"
                                   << "select count(*) as total from medida";
        QTest::newRow("subselect intacto") << "select a from t where b in (select max(c) from u)"
                                           << "select a from t where b in (select max(c) from u)";
    }
    void textoAdaptado() {
        QFETCH(QString, sql);
        QFETCH(QString, esperado);
        QCOMPARE(dialeto::adaptar(sql), esperado);
    }

    // Looks fields up under the generated aggregate names in several letter cases, which shows the
    // lookup ignores case. Cotas 150 and 300 give a max of 300 and a min of 150; flows 10 and 160
    // give 160 and 10.
    void nomesDosAgregados() {
        BancoTeste b;
        const int id = b.estacao(1);
        const int vazia = b.estacao(2);
        b.medida(id, 1, 150, 10);
        b.medida(id, 2, 300, 160);
        b.ponto(id, 0, 120);
        auto q = b.dm().novaConsulta();
        q->SQL << "select max(cota),min(cota),max(vazao),min(vazao)"
               << "from medida where (estacao=:est) ";
        q->definirParametro("est", id);
        q->abrir();
        QCOMPARE(q->campo("max of cota").comoReal(), 300.0);
        QCOMPARE(q->campo("MIN OF COTA").comoReal(), 150.0);
        QCOMPARE(q->campo("max of vazao").comoReal(), 160.0);
        QCOMPARE(q->campo("min of vazao").comoReal(), 10.0);
        q->fechar();
        // A station with no measurements still yields one row, as any aggregate without GROUP BY
        // does, with every field null.
        q->definirParametro("est", vazia);
        q->abrir();
        QCOMPARE(q->totalRegistros(), 1);
        QVERIFY(q->campo("max of cota").nulo());
        QVERIFY(q->campo("min of vazao").nulo());

        auto y = b.dm().novaConsulta();
        y->SQL << "select max(y) from ponto where estacao = :est";
        y->definirParametro("est", id);
        y->abrir();
        QCOMPARE(y->campo("MAX OF y").comoReal(), 120.0);
    }

    // Once rewritten, the month/day/year literal compares correctly with the stored dates. Of the
    // four rows only numbers 2 and 3 fall on or after it: number 1 is one day earlier and number 4
    // earlier still. comoTexto shows the date day first.
    void literalMesDiaAno() {
        BancoTeste b;
        const int id = b.estacao(1);
        b.medida(id, 1, 100, 1, QDate(1990, 3, 24));
        b.medida(id, 2, 100, 1, QDate(1990, 3, 25));
        b.medida(id, 3, 100, 1, QDate(1991, 1, 2));
        b.medida(id, 4, 100, 1, QDate(1989, 12, 31));
        auto q = b.dm().novaConsulta();
        q->SQL << "select numero, data from medida where data >= '03/25/1990' and "
                  "ponto_obrigatorio = 0"
               << "order by numero";
        q->abrir();
        QCOMPARE(q->totalRegistros(), 2);
        QCOMPARE(q->campo("numero").comoInteiro(), 2);
        QCOMPARE(q->campo("data").comoData(), QDate(1990, 3, 25));
        QCOMPARE(q->campo("data").comoTexto(), QString("25/03/1990"));
        q->proximo();
        QCOMPARE(q->campo("numero").comoInteiro(), 3);
    }

    // A named parameter that was never given a value makes abrir() throw instead of running the
    // query with a null.
    void parametroSemValor() {
        BancoTeste b;
        auto q = b.dm().novaConsulta();
        q->SQL << "select * from medida where estacao = :est";
        QVERIFY_THROWS_EXCEPTION(ErroBanco, q->abrir());
    }

    // Adding a station with an existing code breaks the unique index on Codigo. The exception's
    // message starts with "Key violation" in some letter case.
    void violacaoChaveEmComando() {
        BancoTeste b;
        b.estacao(7);
        try {
            b.estacao(7);
            QFAIL("duplicate accepted");
        } catch (const ErroViolacaoChave& e) {
            QCOMPARE(e.mensagem().left(13).toUpper(), QString("KEY VIOLATION"));
        }
    }
};

// Tables and the post errors of the data module.
class TesteTabelas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Stations are inserted as codes 30, 10, 20 but the table's default index walks them by
    // Codigo. numeroRegistro is 1-based, so code 20 is record 2. Moving past the last row sets
    // eof() and leaves the cursor on code 30.
    void navegacaoPorIndice() {
        BancoTeste b;
        b.estacao(30, "C");
        b.estacao(10, "A");
        b.estacao(20, "B");
        Tabela& t = b.dm().tb_estacao;
        t.abrir();
        QVERIFY(t.bof());
        QCOMPARE(t.campo("Codigo").comoInteiro(), 10);
        t.proximo();
        QCOMPARE(t.campo("codigo").comoInteiro(), 20);
        QCOMPARE(t.numeroRegistro(), 2);
        t.proximo();
        t.proximo();
        QVERIFY(t.eof());
        QCOMPARE(t.campo("Codigo").comoInteiro(), 30);
        t.anterior();
        QCOMPARE(t.campo("Codigo").comoInteiro(), 20);
        // An empty index name walks the rows by insertion order, so IdEstacao 2 is the second
        // station inserted, "A". A localizar() that finds nothing leaves the cursor where it was.
        t.definirIndice("");
        t.primeiro();
        QCOMPARE(t.campo("Codigo").comoInteiro(), 30);  // first inserted
        QVERIFY(t.localizar("IdEstacao", 2));
        QCOMPARE(t.campo("Descricao").comoTexto(), QString("A"));
        QVERIFY(!t.localizar("IdEstacao", 99));
        QCOMPARE(t.campo("Descricao").comoTexto(), QString("A"));
        t.definirIndice("in_codigo");
        QVERIFY(t.localizarChave({20}));
        QCOMPARE(t.campo("Descricao").comoTexto(), QString("B"));
        QCOMPARE(t.totalRegistros(), 3);
    }

    // Descricao holds at most 30 characters, so a 40-character value is cut to 30 when posted.
    // IdEstacao is filled from the table's counter. cancelar() restores the value that was posted.
    void edicao() {
        BancoTeste b;
        Tabela& t = b.dm().tb_estacao;
        t.abrir();
        QVERIFY(t.vazio());
        t.anexar();
        t.definirValor("Codigo", 5);
        t.definirValor("Descricao", QString(40, 'x'));
        t.postar();
        QCOMPARE(t.estado(), ConjuntoDados::Estado::Navegando);
        QCOMPARE(t.campo("Descricao").comoTexto().size(), 30);
        QVERIFY(t.campo("IdEstacao").comoInteiro() > 0);
        t.editar();
        t.definirValor("Descricao", "Novo");
        t.cancelar();
        QCOMPARE(t.campo("Descricao").comoTexto(), QString(30, 'x'));
        t.editar();
        t.definirValor("Descricao", "Novo");
        t.postar();
        QCOMPARE(b.escalar("select descricao from estacao").toString(), QString("Novo"));
        t.anexar();
        t.definirValor("Descricao", "sem código");
        // Codigo is NOT NULL, so posting without it throws, and the table stays in insert mode so
        // the row can still be corrected or cancelled.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, t.postar());
        QCOMPARE(t.estado(), ConjuntoDados::Estado::Inserindo);
        t.cancelar();
        t.excluir();
        QVERIFY(t.vazio());
    }

    // A duplicate code gives the Portuguese message and title. Unlike a missing Codigo, this
    // failure takes the table back to browsing, and no row is added.
    void estacaoComCodigoRepetido() {
        BancoTeste b;
        b.estacao(5, "Primeira");
        Tabela& t = b.dm().tb_estacao;
        t.abrir();
        t.anexar();
        t.definirValor("Codigo", 5);
        try {
            t.postar();
            QFAIL("duplicate posted");
        } catch (const ErroViolacaoChave& e) {
            QCOMPARE(e.mensagem(), QString("Já existe estação com este código!"));
            QCOMPARE(e.titulo(), QString("Erro!"));
        }
        QCOMPARE(t.estado(), ConjuntoDados::Estado::Navegando);
        QCOMPARE(t.totalRegistros(), 1);
    }

    // Uniqueness is per station and number: number 12 is refused for station a but accepted for
    // station c, and its date reads back unchanged.
    void medidaComNumeroRepetido() {
        BancoTeste b;
        const int a = b.estacao(1);
        const int c = b.estacao(2);
        b.medida(a, 12, 100, 1);
        Tabela& t = b.dm().tb_medida;
        t.abrir();
        t.anexar();
        t.definirValor("Estacao", a);
        t.definirValor("Numero", 12);
        try {
            t.postar();
            QFAIL("duplicate posted");
        } catch (const ErroViolacaoChave& e) {
            QCOMPARE(e.mensagem(), QString("Já existe medida com esta numeração!"));
        }
        t.anexar();
        t.definirValor("Estacao", c);
        t.definirValor("Numero", 12);
        t.definirValor("Data", QDate(1998, 3, 5));
        t.postar();
        QCOMPARE(t.campo("Data").comoData(), QDate(1998, 3, 5));
        QCOMPARE(b.escalar("select count(*) from medida where numero = 12").toInt(), 2);
    }

    // Duplicate IdRio is reported with its own message, and a duplicate Trecho in curva_default is
    // also a key violation. tb_estacao was never opened, so these errors leave it inactive.
    void rioECurvaDefaultComChaveRepetida() {
        BancoTeste b;
        b.rio(3, "Rio Doce");
        Tabela& rio = b.dm().tb_rio;
        rio.abrir();
        rio.anexar();
        rio.definirValor("IdRio", 3);
        rio.definirValor("Nome", "outro");
        try {
            rio.postar();
            QFAIL("duplicate river");
        } catch (const ErroViolacaoChave& e) {
            QCOMPARE(e.mensagem(), QString("Já existe rio com este código!"));
        }
        Tabela& d = b.dm().tbCurvaDefault;
        d.abrir();
        d.anexar();
        d.definirValor("Trecho", 1);
        d.postar();
        d.anexar();
        d.definirValor("Trecho", 1);
        QVERIFY_THROWS_EXCEPTION(ErroViolacaoChave, d.postar());
        QCOMPARE(b.dm().tb_estacao.estado(), ConjuntoDados::Estado::Inativo);
    }

    // descricao_algoritmo is built from algoritmo and parm: algoritmo 1 with parm 120 reads as the
    // power curve with h0=120, and algoritmo 2 with parm 3 as a polynomial of degree 3. The rows
    // come in Trecho order.
    void descricaoAlgoritmo() {
        BancoTeste b;
        b.executar(
            "insert into curva_default (trecho, cor, algoritmo, parm) values (1, 255, 1, 120)");
        b.executar("insert into curva_default (trecho, cor, algoritmo, parm) values (2, 0, 2, 3)");
        Tabela& d = b.dm().tbCurvaDefault;
        d.abrir();
        QCOMPARE(d.campo("descricao_algoritmo").comoTexto(), QString("Potencial (Ostrel), h0=120"));
        d.proximo();
        QCOMPARE(d.campo("descricao_algoritmo").comoTexto(), QString("Polinomial, grau 3"));
    }
};

// The shared queries of the data module.
class TesteConsultas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Stations are listed by Codigo: 10, 20, 30. Each row counts its measurements and section
    // points and takes perfil from the points, null when there are none. River 99 does not exist,
    // so that station is still listed but with a null name. The name column is labelled "Rio".
    // localizar() moves to the station with data, which is record 2.
    void listaDeEstacoes() {
        BancoTeste b;
        b.rio(1, "Paraná");
        const int comTudo = b.estacao(20, "Com dados", 1);
        b.estacao(10, "Vazia", 1);
        b.estacao(30, "Rio inexistente", 99);
        b.medida(comTudo, 1, 100, 1);
        b.medida(comTudo, 2, 110, 2);
        b.ponto(comTudo, 0, 150, 7);
        b.ponto(comTudo, 5, 140, 7);
        b.ponto(comTudo, 9, 155, 7);
        Consulta& q = b.dm().qu_estacao1;
        q.abrir();
        QCOMPARE(q.totalRegistros(), 3);
        QCOMPARE(q.campo("Codigo").comoInteiro(), 10);
        QCOMPARE(q.campo("total_medida").comoInteiro(), 0);
        QCOMPARE(q.campo("total_secao").comoInteiro(), 0);
        QVERIFY(q.campo("perfil").nulo());
        QCOMPARE(q.campo("nome").comoTexto(), QString("Paraná"));
        QCOMPARE(q.rotulo("nome"), QString("Rio"));
        q.proximo();
        QCOMPARE(q.campo("Codigo").comoInteiro(), 20);
        QCOMPARE(q.campo("total_medida").comoInteiro(), 2);
        QCOMPARE(q.campo("total_secao").comoInteiro(), 3);
        QCOMPARE(q.campo("perfil").comoInteiro(), 7);
        q.proximo();
        QCOMPARE(q.campo("Codigo").comoInteiro(), 30);
        QVERIFY(q.campo("nome").nulo());
        QVERIFY(q.localizar("IdEstacao", comTudo));
        QCOMPARE(q.numeroRegistro(), 2);
    }

    // Only the given station's measurements appear, ordered by number even though 3 was inserted
    // before 1, each joined with the station's Descricao. Each field has its own display format:
    // cota 120.4 shows as "120" while flow 5.25 shows as "5.25". After ultimo() the query reports
    // eof.
    void medidasDaEstacao() {
        BancoTeste b;
        const int id = b.estacao(1, "Ponte");
        const int outra = b.estacao(2);
        b.medida(id, 3, 120.4, 5.25);
        b.medida(id, 1, 100, 1);
        b.medida(outra, 2, 100, 1);
        Consulta& q = b.dm().qu_medida1;
        q.definirParametro("est", id);
        q.abrir();
        QCOMPARE(q.totalRegistros(), 2);
        QCOMPARE(q.campo("numero").comoInteiro(), 1);
        QCOMPARE(q.campo("descricao").comoTexto(), QString("Ponte"));
        q.ultimo();
        QCOMPARE(q.campo("Cota").textoExibicao(), QString("120"));
        QCOMPARE(q.campo("Vazao").textoExibicao(), QString("5.25"));
        QVERIFY(q.eof());
    }

    // A silent walk tells the bound windows once, where it ended, not at every row.
    void percursoSilencioso() {
        BancoTeste b;
        const int id = b.estacao(1);
        for (int n = 1; n <= 5; ++n)
            b.medida(id, n, 100 + n, n);
        Consulta& q = b.dm().qu_medida1;
        q.definirParametro("est", id);
        q.abrir();
        int avisos = 0;
        int numeroAvisado = 0;
        // Counts registroMudou signals and records the record number each one reports.
        QObject::connect(&q, &ConjuntoDados::registroMudou, [&] {
            ++avisos;
            numeroAvisado = q.numeroRegistro();
        });
        {
            // While the PercursoSilencioso lives, moving the cursor sends no signal. Its
            // destruction sends exactly one, reporting record 5 where the walk stopped, and
            // ordinary navigation signals again after that.
            PercursoSilencioso percurso(q);
            for (q.primeiro(); !q.eof(); q.proximo()) {
            }
            QCOMPARE(avisos, 0);
        }
        QCOMPARE(avisos, 1);
        QCOMPARE(numeroAvisado, 5);
        q.primeiro();
        QCOMPARE(avisos, 2);
    }

    void pontosERios() {
        BancoTeste b;
        const int id = b.estacao(1);
        b.ponto(id, 1.5, 120);
        b.rio(2, "Tietê");
        b.rio(1, "Amazonas");
        Consulta& p = b.dm().qu_ponto1;
        p.definirParametro("est", id);
        p.abrir();
        // X is shown with two decimals, so 1.5 displays as "1.50".
        QCOMPARE(p.campo("X").textoExibicao(), QString("1.50"));
        Consulta& r = b.dm().qu_rio1;
        r.abrir();
        // qu_rio1 lists rivers by name, so Amazonas comes first although it was added second, and
        // its IdRio is 1.
        QCOMPARE(r.campo("nome").comoTexto(), QString("Amazonas"));
        QCOMPARE(r.campo("IdRio").comoInteiro(), 1);
    }
};

// What the engine says, told to the user in Portuguese: the file, what happened, and that
// nothing was stored.
class TesteMensagensBanco : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives SQLite's message text, its numeric result code as text, and the full
    // Portuguese message expected for the path /d/lumeno.db. The malformed image and the
    // not-a-database cases share one message. A missing table is named in the message, and any
    // other error quotes the engine's own text in parentheses.
    void textos_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("esperado");
        const QString banco =
            "O banco de dados \"" + QDir::toNativeSeparators("/d/lumeno.db") + "\"";
        QTest::newRow("somente leitura")
            << "attempt to write a readonly database"
            << "8"
            << banco +
                   " está somente para leitura (o arquivo ou a sua pasta não pode ser "
                   "gravado): nada foi gravado.";
        QTest::newRow("danificado")
            << "database disk image is malformed"
            << "11"
            << banco +
                   " está danificado e não pôde ser lido: nada foi gravado. Restaure uma "
                   "cópia de segurança do arquivo.";
        QTest::newRow("não é banco") << "file is not a database"
                                     << "26"
                                     << banco +
                                            " está danificado e não pôde ser lido: nada foi "
                                            "gravado. Restaure uma cópia de segurança do "
                                            "arquivo.";
        QTest::newRow("cheio") << "database or disk is full"
                               << "13"
                               << banco +
                                      " não pôde crescer, pois o disco está cheio (ou o "
                                      "arquivo chegou ao tamanho máximo): nada foi gravado.";
        QTest::newRow("disco") << "disk I/O error"
                               << "266"
                               << banco +
                                      " não pôde ser lido ou gravado (erro de entrada e "
                                      "saída do disco): nada foi gravado.";
        QTest::newRow("tabela ausente") << "no such table: AjusteSalvo"
                                        << "1"
                                        << banco +
                                               " não tem a tabela AjusteSalvo: nada foi "
                                               "gravado.";
        QTest::newRow("outro") << "near \"x\": syntax error"
                               << "1"
                               << banco +
                                      " recusou a operação (near \"x\": syntax error): nada "
                                      "foi gravado.";
    }
    void textos() {
        QFETCH(QString, texto);
        QFETCH(QString, codigo);
        QFETCH(QString, esperado);
        // Builds an error the way the SQLite driver reports one, with the native code as a string.
        // With no path and a different ending, the message refers to the Lumeno database in
        // general instead of to a file.
        const QSqlError erro(QString(), texto, QSqlError::StatementError, codigo);
        QCOMPARE(dialeto::textoErro(erro, "/d/lumeno.db"), esperado);
        QVERIFY(dialeto::textoErro(erro, QString(), "nada foi importado")
                    .startsWith("O banco de dados do Lumeno "));
    }

    // A damaged file is told as such, naming it, when the database opens.
    void bancoDanificado() {
        BancoTeste b;
        const int id = b.estacao(1);
        {
            // 3000 rows in one transaction make the file span many pages, so the overwrite below
            // lands on pages in use.
            Transacao t(b.dm().conexao());
            for (int n = 1; n <= 3000; ++n)
                b.medida(id, n, 100 + n % 300, n);
            t.confirmar();
        }
        b.dm().desconectar();
        const QString arquivo = b.pasta() + "/dados/lumeno.db";
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Overwrites 40 blocks of 4096 bytes with filler, starting after the first three
            // blocks, so the file header survives but the data behind it does not.
            f.seek(3 * 4096);
            f.write(QByteArray(40 * 4096, '\x5A'));
        }
        // Whichever of the open or the query hits the damage first, the message must name the file
        // in native separators and say it is damaged.
        try {
            b.dm().qu_estacao1.abrir();
            b.escalar("select sum(vazao) from medida");
            QFAIL("a damaged database was read");
        } catch (const ErroBanco& e) {
            QVERIFY2(e.mensagem().contains("\"" + QDir::toNativeSeparators(arquivo) +
                                           "\" está danificado"),
                     qPrintable(e.mensagem()));
        }
    }

    // A full disk during an import: the message says so and that nothing was imported,
    // and nothing was.
    void discoCheioNaImportacao() {
        BancoTeste b;
        const int id = b.estacao(99990001);
        b.medida(id, 1, 100, 10);
        QSqlDatabase db = b.dm().conexao().banco();
        // Caps the file at its current size plus three pages, so a 20000-row import runs out of
        // room partway through.
        const int paginas = dialeto::escalar(db, "PRAGMA page_count").toInt();
        dialeto::executar(db, QString("PRAGMA max_page_count = %1").arg(paginas + 3));
        try {
            gravarMedicoes(b.dm().conexao(), id, medicoesNovas(20000));
            QFAIL("the import went beyond the database's size");
        } catch (const ErroBanco& e) {
            // The message must be in Portuguese, without the engine's English word, say nothing
            // was imported and give the record where the import stopped. Afterwards only the row
            // from before the import remains.
            QVERIFY2(e.mensagem().contains("o disco está cheio"), qPrintable(e.mensagem()));
            QVERIFY2(e.mensagem().contains(": nada foi importado (registro "),
                     qPrintable(e.mensagem()));
            QVERIFY2(!e.mensagem().contains("full"), qPrintable(e.mensagem()));
        }
        QCOMPARE(b.escalar("select count(*) from medida").toInt(), 1);
    }

    // A file of an older schema that cannot be written (so it could not be brought up to
    // date) says why a table is missing.
    void esquemaAntigoSomenteLeitura() {
        BancoTeste b;
        const QString pasta = b.pasta() + "/dados";
        {
            OutraConexao antigo(pasta + "/lumeno.db");
            // Rebuilds a schema-2 file that already has the default on Ponto_obrigatorio but no
            // AjusteSalvo table.
            for (const char* sql :
                 {"CREATE TABLE Estacao (IdEstacao INTEGER PRIMARY KEY AUTOINCREMENT, Rio REAL, "
                  "Codigo INTEGER NOT NULL, Ordem REAL, Descricao VARCHAR(30))",
                  "CREATE TABLE Rio (IdRio REAL NOT NULL, Nome VARCHAR(30))",
                  "CREATE TABLE Medida (Estacao REAL, Numero REAL, Data DATE, Cota REAL, "
                  "Vazao REAL, Area REAL, Velocidade REAL, Ponto_obrigatorio REAL DEFAULT 0, "
                  "Id_medida INTEGER PRIMARY KEY AUTOINCREMENT)",
                  "CREATE TABLE Ponto (Estacao REAL, X REAL, Y REAL, "
                  "IdPonto INTEGER PRIMARY KEY AUTOINCREMENT, Perfil REAL)",
                  "CREATE TABLE curva_default (Trecho REAL NOT NULL, Cor REAL, Algoritmo REAL, "
                  "Parm REAL)",
                  "INSERT INTO Estacao (Codigo, Descricao) VALUES (7, 'Velha')",
                  "PRAGMA application_id = 1280658766", "PRAGMA user_version = 2"})
                QVERIFY(antigo.executar(sql));
        }
        // Skips where neither permissions nor the immutable attribute can keep this process from
        // writing, because the update would then just succeed.
        PastaSomenteLeitura travada(pasta);
        if (!travada.valida())
            QSKIP("the data folder cannot be made read-only here");
        // The old file is still readable and reports schema 2, since opening could not write the
        // update.
        QCOMPARE(b.escalar("select descricao from estacao").toString(), QString("Velha"));
        QCOMPARE(b.dm().conexao().versaoEsquema(), 2);
        // Reading the missing table must explain why it is missing: the file comes from an older
        // schema and could not be updated because it cannot be written.
        try {
            b.escalar("select * from AjusteSalvo");
            QFAIL("read a table the file does not have");
        } catch (const ErroBanco& e) {
            QVERIFY2(e.mensagem().contains("não tem a tabela AjusteSalvo"),
                     qPrintable(e.mensagem()));
            QVERIFY2(e.mensagem().contains(
                         QStringLiteral("versão anterior do Lumeno (esquema 2) e não pôde ser "
                                        "atualizado para o esquema %1, pois não pode ser gravado")
                             .arg(EsquemaBanco::versaoAtual)),
                     qPrintable(e.mensagem()));
        }
    }
};

LUMENO_TESTE(TesteConexao)
LUMENO_TESTE(TesteDialeto)
LUMENO_TESTE(TesteTabelas)
LUMENO_TESTE(TesteConsultas)
LUMENO_TESTE(TesteMensagensBanco)
#include "tst_Banco.moc"
