/*
 * Checks how the program's data module opens SQLite files made with older, newer or broken
 * schemas. Each test builds a file directly through a separate named Qt connection, in the
 * version-1 layout and sometimes with hand-made later tables. It then reaches the file through
 * BancoTeste's TDM and compares row dumps, schema versions, table lists and file hashes against
 * what was written. conteudo turns rows into text with type names, so a changed storage class
 * shows up as a mismatch. hash proves that a refused or reopened file was not written.
 */
#include "app/ErroLumeno.h"
#include "curves/AjustesSalvos.h"
#include "data/EsquemaBanco.h"
#include "data/TDM.h"
#include "support/BancoTeste.h"
#include "support/ExecutorTestes.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace lumeno;
using namespace lumeno::teste;

namespace {

// The schema as the program first created it (version 1).
const char* const esquemaVersao1[] = {
    "CREATE TABLE Estacao (IdEstacao INTEGER PRIMARY KEY AUTOINCREMENT, Rio REAL, "
    "Codigo INTEGER NOT NULL, Ordem REAL, Descricao VARCHAR(30))",
    "CREATE UNIQUE INDEX in_codigo ON Estacao (Codigo)",
    "CREATE TABLE Rio (IdRio REAL NOT NULL, Nome VARCHAR(30))",
    "CREATE UNIQUE INDEX tb_rioIndex1 ON Rio (IdRio)",
    "CREATE INDEX in_nome ON Rio (Nome COLLATE NOCASE)",
    "CREATE TABLE Medida (Estacao REAL, Numero REAL, Data DATE, Cota REAL, Vazao REAL, "
    "Area REAL, Velocidade REAL, Ponto_obrigatorio REAL, "
    "Id_medida INTEGER PRIMARY KEY AUTOINCREMENT)",
    "CREATE UNIQUE INDEX in_medida_numero ON Medida (Estacao, Numero)",
    "CREATE TABLE Ponto (Estacao REAL, X REAL, Y REAL, "
    "IdPonto INTEGER PRIMARY KEY AUTOINCREMENT, Perfil REAL)",
    "CREATE INDEX in_ponto_estacao ON Ponto (Estacao, Y)",
    "CREATE TABLE curva_default (Trecho REAL NOT NULL, Cor REAL, Algoritmo REAL, Parm REAL)",
    "CREATE UNIQUE INDEX tbCurvaDefaultIndex1 ON curva_default (Trecho)",
    "PRAGMA application_id = 1280658766",
};

// Runs statements on a database file outside the program's connection.
void criarArquivo(const QString& arquivo, const QStringList& comandos) {
    {
        // The connection name differs from the program's. The inner scope destroys this handle
        // before removeDatabase runs, because Qt warns when a connection is removed while a handle
        // to it is still alive.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "externo");
        db.setDatabaseName(arquivo);
        QVERIFY(db.open());
        for (const QString& sql : comandos) {
            QSqlQuery q(db);
            // The failure message carries both the statement and the driver's error text, so a
            // broken fixture points at its own SQL.
            QVERIFY2(q.exec(sql), qPrintable(sql + ": " + q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("externo");
}

QStringList versao1(int userVersion = 1) {
    QStringList c;
    for (const char* sql : esquemaVersao1)
        c << sql;
    c << QString("PRAGMA user_version = %1").arg(userVersion);
    return c;
}

// Hashes the whole file with SHA-256. A file that cannot be opened gives an empty array, which is
// why the refusal test checks that its first hash is non-empty.
QByteArray hash(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every row of the hydrometric tables, as text, in key order.
QStringList conteudo(TDM& dm) {
    // Each value is written as text, then "|", then its QVariant type name, and the fields of a
    // row are joined with ";". So a REAL Cota of 150 reads "150|double", and a NULL reads
    // "|QString" in this driver, as the upgrade test relies on.
    QStringList linhas;
    QSqlDatabase db = dm.conexao().banco();
    for (const char* sql :
         {"select * from estacao order by IdEstacao", "select * from rio order by IdRio",
          "select * from medida order by Id_medida", "select * from ponto order by IdPonto",
          "select * from curva_default order by Trecho"}) {
        QSqlQuery q(db);
        q.exec(sql);
        while (q.next()) {
            QStringList campos;
            // The column count is taken from the current record, so tables of different widths can
            // share the loop.
            for (int i = 0; i < q.record().count(); ++i)
                campos << q.value(i).toString() + "|" + q.value(i).typeName();
            linhas << campos.join(";");
        }
    }
    return linhas;
}

QStringList tabelas(TDM& dm) {
    // Goes through the program's own connection, so calling it can be the first access that opens
    // the file.
    return dm.conexao().banco().tables();
}

}  // namespace

class TesteEsquemaBanco : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bancoNovoNaVersaoAtual() {
        BancoTeste b;
        b.estacao(1);
        QSqlDatabase db = b.dm().conexao().banco();
        // The version is read through the program's connection, after b.estacao(1) has already
        // used the database.
        QCOMPARE(EsquemaBanco::versao(db), EsquemaBanco::versaoAtual);
        for (const char* t :
             {"AjusteSalvo", "CurvaSalva", "CondicaoCurvaSalva", "ValidadeCurvaSalva",
              "PontoObrigatorioSalvo", "ExtrapolacaoSalva", "PontoExtrapolacaoSalvo"})
            QVERIFY2(tabelas(b.dm()).contains(t), t);
    }

    // A database of the first version gets the saved ratings' tables in place and keeps every
    // station, river, measurement, point and default — but for an empty Ponto_obrigatorio,
    // which becomes 0 as for any real measurement; opening it again writes nothing.
    void bancoAnteriorAtualizado() {
        BancoTeste b;
        // The fixture file is written where BancoTeste's data folder expects it, before b.dm()
        // first touches it.
        const QString arquivo = b.pasta() + "/dados/lumeno.db";
        QStringList c = versao1();
        c << "insert into rio values (7, 'Rio Doce')"
          << "insert into estacao (Rio, Codigo, Ordem, Descricao) values (7, 58110002, 3, 'Ponte')"
          << "insert into estacao (Rio, Codigo, Ordem, Descricao) values (NULL, 1, NULL, NULL)"
          << "insert into medida (Estacao, Numero, Data, Cota, Vazao, Area, Velocidade, "
             "Ponto_obrigatorio) values (1, 1, '1998-03-05', 150, 12.345678901234567, 40.5, "
             "0.3, 0)"
          << "insert into medida (Estacao, Numero, Data, Cota, Vazao, Ponto_obrigatorio) "
             "values (1, 2, NULL, 230.5, 0.1, NULL)"
          << "insert into ponto (Estacao, X, Y, Perfil) values (1, 0, 800, 3)"
          << "insert into ponto (Estacao, X, Y, Perfil) values (1, 12.25, 95.5, NULL)"
          << "insert into curva_default values (1, 255, 1, 120)";
        // Eight rows are written: stations (dump rows 0–1), the river (2), measurements (3–4),
        // points (5–6) and the default (7). This fixes the indexes used below.
        criarArquivo(arquivo, c);

        // Read before any upgrade, through a plain connection.
        QStringList antes;
        {
            // The file is read through its own read-only connection, so reading the "before" state
            // cannot change the file ahead of the program's upgrade.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "leitura");
            db.setDatabaseName(arquivo);
            db.setConnectOptions("QSQLITE_OPEN_READONLY");
            QVERIFY(db.open());
            for (const char* sql :
                 {"select * from estacao order by IdEstacao", "select * from rio order by IdRio",
                  "select * from medida order by Id_medida", "select * from ponto order by IdPonto",
                  "select * from curva_default order by Trecho"}) {
                QSqlQuery q(db);
                q.exec(sql);
                while (q.next()) {
                    QStringList campos;
                    for (int i = 0; i < q.record().count(); ++i)
                        campos << q.value(i).toString() + "|" + q.value(i).typeName();
                    antes << campos.join(";");
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("leitura");
        QCOMPARE(antes.size(), 8);
        // Measurement 2 (row 4: Estacao, Numero, Data, Cota, Vazao, Area, Velocidade,
        // Ponto_obrigatorio, Id_medida) had no Ponto_obrigatorio.
        QStringList campos = antes[4].split(';');
        // Field 7 of measurement 2 is its NULL Ponto_obrigatorio. After the upgrade it is expected
        // as the real value 0.
        QCOMPARE(campos[7], QString("|QString"));
        campos[7] = "0|double";
        antes[4] = campos.join(';');
        // The measurements gain the owner of a mandatory-point row, empty for them.
        for (int i : {3, 4})
            antes[i] += ";|QString;|QString";

        // This is the program's first access to the file, so the comparison covers the upgrade
        // itself.
        QCOMPARE(conteudo(b.dm()), antes);
        {
            QSqlDatabase db = b.dm().conexao().banco();
            QCOMPARE(EsquemaBanco::versao(db), EsquemaBanco::versaoAtual);
        }
        QVERIFY(tabelas(b.dm()).contains("AjusteSalvo"));
        QVERIFY(tabelas(b.dm()).contains("PontoExtrapolacaoSalvo"));
        // The station list and the measurements read as before.
        b.dm().qu_estacao1.abrir();
        // Both stations are listed. Code 58110002 is station 1, which joins to river 7 "Rio Doce"
        // and owns both measurements, hence a total of 2.
        QCOMPARE(b.dm().qu_estacao1.totalRegistros(), 2);
        b.dm().qu_estacao1.localizar("Codigo", 58110002);
        QCOMPARE(b.dm().qu_estacao1.campo("nome").comoTexto(), QString("Rio Doce"));
        QCOMPARE(b.dm().qu_estacao1.campo("total_medida").comoInteiro(), 2);

        // Disconnecting lets the hash see the upgraded file as it sits on disk. The next conteudo
        // reopens it, and a matching second hash shows that opening an up-to-date file writes
        // nothing.
        b.dm().desconectar();
        const QByteArray atualizado = hash(arquivo);
        QCOMPARE(conteudo(b.dm()), antes);
        b.dm().desconectar();
        QCOMPARE(hash(arquivo), atualizado);
    }

    // A database with saved ratings (version 3) gets the stage record and the columns of
    // the official ratings in place; its ratings read as before, as ratings made here.
    void bancoComAjustesAtualizado() {
        BancoTeste b;
        const QString arquivo = b.pasta() + "/dados/lumeno.db";
        // The version-1 tables are labelled schema 3, and the saved-rating tables are added by
        // hand in that older form.
        QStringList c = versao1(3);
        c << "insert into estacao (Codigo, Descricao) values (58110002, 'Ponte')"
          << "CREATE TABLE AjusteSalvo (IdAjuste INTEGER PRIMARY KEY AUTOINCREMENT, "
             "Estacao INTEGER NOT NULL, Nome VARCHAR(60) NOT NULL, ValidoDe DATE, ValidoAte DATE, "
             "SalvoEm TIMESTAMP NOT NULL, Observacao TEXT)"
          << "CREATE TABLE CurvaSalva (Ajuste INTEGER NOT NULL, Numero INTEGER NOT NULL, "
             "Algoritmo INTEGER NOT NULL, Grau INTEGER, H0, K, M, R, A0, A1, A2, A3, A4, A5, A6, "
             "A7, A8, A9, Cor INTEGER, CotaMin, CotaMax, VazaoMin, VazaoMax, "
             "TotalMedicoes INTEGER, PRIMARY KEY (Ajuste, Numero))";
        // The condition and validity tables have the same layout, so one template builds both.
        for (const char* t : {"CondicaoCurvaSalva", "ValidadeCurvaSalva"})
            c << QString(
                     "CREATE TABLE %1 (Ajuste INTEGER NOT NULL, Curva INTEGER NOT NULL, "
                     "Ordem INTEGER NOT NULL, Texto TEXT, PRIMARY KEY (Ajuste, Curva, Ordem))")
                     .arg(t);
        c << "CREATE TABLE PontoObrigatorioSalvo (Ajuste INTEGER NOT NULL, Curva INTEGER NOT "
             "NULL, Ordem INTEGER NOT NULL, Cota, Vazao, Peso INTEGER, PRIMARY KEY (Ajuste, "
             "Curva, Ordem))"
          << "CREATE TABLE ExtrapolacaoSalva (Ajuste INTEGER NOT NULL, Numero INTEGER NOT NULL, "
             "Curva INTEGER NOT NULL, Metodo INTEGER NOT NULL, Cor INTEGER, KManning, PRIMARY "
             "KEY (Ajuste, Numero))"
          << "CREATE TABLE PontoExtrapolacaoSalvo (Ajuste INTEGER NOT NULL, Extrapolacao INTEGER "
             "NOT NULL, Ordem INTEGER NOT NULL, Cota, Vazao, Fator, Area, PRIMARY KEY (Ajuste, "
             "Extrapolacao, Ordem))"
          << "insert into AjusteSalvo values (1, 1, 'Antigo', '1995-01-01', NULL, "
             "'2020-01-01T10:00:00', '')"
          << "insert into CurvaSalva (Ajuste, Numero, Algoritmo, Grau, H0, K, M, CotaMin, "
             "CotaMax, TotalMedicoes) values (1, 1, 1, 0, -0.25, 12.5, 1.75, 80, 300, 12)";
        criarArquivo(arquivo, c);

        // The first reads through b run the upgrade, and both tables it adds start empty.
        QCOMPARE(b.escalar("select count(*) from CotaMes").toInt(), 0);
        QCOMPARE(b.escalar("select count(*) from PontoTabelaCurvaSalva").toInt(), 0);
        {
            QSqlDatabase db = b.dm().conexao().banco();
            QCOMPARE(EsquemaBanco::versao(db), EsquemaBanco::versaoAtual);
        }
        // The hand-written rating 1 is read back through AjustesSalvos. It must come out as a
        // non-official rating at level 0, with its single curve intact and no table points.
        const AjusteSalvo a = AjustesSalvos(b.dm().conexao()).ler(1);
        QCOMPARE(a.nome, QString("Antigo"));
        QVERIFY(!a.oficial);
        QCOMPARE(a.nivel, 0);
        QCOMPARE(a.curvas.size(), size_t(1));
        QCOMPARE(a.curvas[0].curva.K, 12.5);
        QVERIFY(a.curvas[0].curva.PontosTabela.empty());
    }

    // A database of a later version is refused, left byte for byte as it was, and the
    // connection stays closed (a later attempt gives the same answer).
    void bancoMaisNovoRecusado() {
        BancoTeste b;
        const QString arquivo = b.pasta() + "/dados/lumeno.db";
        // The file is labelled one schema above what this build knows.
        QStringList c = versao1(EsquemaBanco::versaoAtual + 1);
        c << "create table Futuro (x)"
          << "insert into estacao (Codigo, Descricao) values (5, 'Futura')";
        criarArquivo(arquivo, c);
        const QByteArray antes = hash(arquivo);
        QVERIFY(!antes.isEmpty());
        // The open is tried twice, so the refusal and the closed connection must hold on a retry
        // too, not just on the first attempt.
        for (int tentativa = 0; tentativa < 2; ++tentativa) {
            try {
                b.dm().tb_estacao.abrir();
                QFAIL("opened a database of a newer version");
            } catch (const ErroBanco& e) {
                // The message must name both schema numbers. With versaoAtual at N, it reads
                // "esquema N+1; esta versão conhece até o esquema N".
                QVERIFY2(e.mensagem().contains(
                             QString("versão mais nova do Lumeno (esquema %1; esta versão "
                                     "conhece até o esquema %2) e não foi alterado")
                                 .arg(EsquemaBanco::versaoAtual + 1)
                                 .arg(EsquemaBanco::versaoAtual)),
                         qPrintable(e.mensagem()));
            }
            QVERIFY(!b.dm().conexao().conectado());
        }
        // An unchanged hash and no leftover rollback journal show that the refusal wrote nothing
        // to the file.
        QCOMPARE(hash(arquivo), antes);
        QVERIFY(!QFile::exists(arquivo + "-journal"));
    }

    // An upgrade that fails half-way is undone whole: the version stays, the tables made
    // before the failure are gone and the rows are untouched.
    void atualizacaoQueFalhaDesfeita() {
        BancoTeste b;
        const QString arquivo = b.pasta() + "/dados/lumeno.db";
        QStringList c = versao1();
        // An index with the name of the last table the upgrade makes.
        c << "create index PontoExtrapolacaoSalvo on estacao (Ordem)"
          << "insert into estacao (Codigo, Descricao) values (9, 'Nove')";
        criarArquivo(arquivo, c);
        // The failed upgrade surfaces as ErroBanco and leaves the program's connection closed.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, b.dm().tb_estacao.abrir());
        QVERIFY(!b.dm().conexao().conectado());
        // The file is checked through an independent connection, so the result does not depend on
        // the program's state.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "verificacao");
        db.setDatabaseName(arquivo);
        QVERIFY(db.open());
        // Version 1, no CurvaSalva and the intact station row together show that the whole upgrade
        // was rolled back.
        QCOMPARE(EsquemaBanco::versao(db), 1);
        QVERIFY(!db.tables().contains("CurvaSalva"));
        QSqlQuery q(db);
        QVERIFY(q.exec("select Descricao from estacao where Codigo = 9") && q.next());
        QCOMPARE(q.value(0).toString(), QString("Nove"));
        // The query is finished, the database closed and the handle reset before removeDatabase,
        // so no handle still refers to the connection when it is removed.
        q.finish();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("verificacao");
    }
};

// The test class is declared in this source file with Q_OBJECT, so the moc output for this file is
// included after it.
LUMENO_TESTE(TesteEsquemaBanco)
#include "tst_EsquemaBanco.moc"
