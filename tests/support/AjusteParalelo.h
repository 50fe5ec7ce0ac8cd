// Another copy of the program adjusting a station of the same data folder, in a process of
// its own (tests/support/processos/ajuste_paralelo.cpp): it loads an adjustment and stores a
// mandatory point of its curve 1, then waits to be ended or killed.
#pragma once

#include <QProcess>
#include <QString>

namespace lumeno::teste {

class AjusteParalelo {
public:
    // `programa`: the path of ajuste_paralelo; `localizacoes`: the location list whose
    // "Lumeno" names the data folder.
    AjusteParalelo(const QString& programa, const QString& localizacoes, int estacao, double cota,
                   double vazao, int peso);
    // Kills the process if it still runs.
    ~AjusteParalelo();

    // Waits until the point is stored; false (with `erro()`) when the program failed.
    bool pronto();
    // The session the program registered.
    qint64 sessao() const { return sessao_; }
    QString erro() const { return erro_; }

    // Ends it as the program ends (its window closing); true when it ended well.
    bool encerrar();
    // Kills it (SIGKILL): nothing of it runs any more, its lock is released by the system.
    void matar();

private:
    QProcess processo_;
    qint64 sessao_ = 0;
    QString erro_;
};

}  // namespace lumeno::teste
