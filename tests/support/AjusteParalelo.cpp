/*
 * Runs the helper program in a child process. The constructor starts it with its five arguments as
 * text. pronto reads the first output line, "pronto <session>", and keeps the session. encerrar
 * closes its standard input so that it ends by itself. matar, which the destructor also runs,
 * kills whatever still runs.
 */
#include "AjusteParalelo.h"

namespace lumeno::teste {

AjusteParalelo::AjusteParalelo(const QString& programa, const QString& localizacoes, int estacao,
                               double cota, double vazao, int peso) {
    processo_.start(programa, {localizacoes, QString::number(estacao), QString::number(cota),
                               QString::number(vazao), QString::number(peso)});
}

AjusteParalelo::~AjusteParalelo() {
    matar();
}

bool AjusteParalelo::pronto() {
    if (!processo_.waitForStarted(10000)) {
        erro_ = processo_.errorString();
        return false;
    }
    QByteArray saida;
    while (!saida.contains('\n') && processo_.waitForReadyRead(30000))
        saida += processo_.readAllStandardOutput();
    if (!saida.startsWith("pronto ")) {
        processo_.waitForFinished(1000);
        erro_ = QString::fromLocal8Bit(saida + processo_.readAllStandardError());
        return false;
    }
    // Skips the seven bytes of "pronto " and parses the rest; text that does not parse gives 0,
    // which counts as a failure.
    sessao_ = saida.mid(7).trimmed().toLongLong();
    return sessao_ != 0;
}

bool AjusteParalelo::encerrar() {
    processo_.closeWriteChannel();
    return processo_.waitForFinished(30000) && processo_.exitStatus() == QProcess::NormalExit &&
           processo_.exitCode() == 0;
}

void AjusteParalelo::matar() {
    if (processo_.state() == QProcess::NotRunning)
        return;
    processo_.kill();
    processo_.waitForFinished(10000);
}

}  // namespace lumeno::teste
