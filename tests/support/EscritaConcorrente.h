// Another program writing to a database file: a connection of its own, on a thread of its
// own, that takes the write lock (BEGIN IMMEDIATE), writes a row of `sql` and keeps the
// lock for `duracaoMs` before it commits.
#pragma once

#include <QString>

#include <future>
#include <thread>

namespace lumeno::teste {

class EscritaConcorrente {
public:
    EscritaConcorrente(const QString& arquivo, const QString& sql, int duracaoMs);
    // Waits for the commit.
    ~EscritaConcorrente();

    // Waits until the lock is held; false when the other connection could not take it.
    bool travado();
    // Waits for the commit; true when it committed.
    bool confirmado();

private:
    std::promise<bool> travado_;
    std::future<bool> travadoFuturo_ = travado_.get_future();
    std::promise<bool> confirmado_;
    std::future<bool> confirmadoFuturo_ = confirmado_.get_future();
    std::thread escritor_;
};

}  // namespace lumeno::teste
