/*
 * Holds a SQLite write lock from a second connection on a thread of its own. The constructor
 * starts the thread, and travado and confirmado each block on a promise that the thread fulfils.
 * The destructor joins the thread. Each getter calls get on its future, so each may be called only
 * once.
 */
#include "EscritaConcorrente.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>
#include <chrono>

namespace lumeno::teste {

EscritaConcorrente::EscritaConcorrente(const QString& arquivo, const QString& sql, int duracaoMs) {
    // The process-wide counter gives each instance a distinct connection name, so instances never
    // share one.
    static std::atomic<int> contador{0};
    const QString nome = QStringLiteral("escrita concorrente %1").arg(++contador);
    escritor_ = std::thread([this, arquivo, sql, duracaoMs, nome] {
        bool confirmou = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            db.setDatabaseName(arquivo);
            QSqlQuery q(db);
            const bool travou =
                db.open() && q.exec(QStringLiteral("BEGIN IMMEDIATE")) && q.exec(sql);
            // Set whether or not the lock was taken, so a caller waiting in travado never blocks
            // forever.
            travado_.set_value(travou);
            if (travou) {
                std::this_thread::sleep_for(std::chrono::milliseconds(duracaoMs));
                confirmou = q.exec(QStringLiteral("COMMIT"));
            }
            q.finish();
            db.close();
        }
        // Runs only after the QSqlDatabase and QSqlQuery handles have left their scope, as
        // removeDatabase requires.
        QSqlDatabase::removeDatabase(nome);
        confirmado_.set_value(confirmou);
    });
}

EscritaConcorrente::~EscritaConcorrente() {
    escritor_.join();
}

bool EscritaConcorrente::travado() {
    return travadoFuturo_.get();
}

bool EscritaConcorrente::confirmado() {
    return confirmadoFuturo_.get();
}

}  // namespace lumeno::teste
