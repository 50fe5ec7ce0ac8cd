/*
 * Starts a Qt application, then either acts as the memory-measuring child that bench_Serie.cpp
 * starts or runs every registered benchmark.
 */
#include "app/Formato.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// bench_Serie.cpp: the child process that measures the memory of a series.
int memoriaSerie(const QString& pasta, bool calcular);

int main(int argc, char** argv) {
    // An offscreen platform lets widgets be created without a display; a platform already set in
    // the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    lumeno::fixarLocale();
    QApplication app(argc, argv);
    // This is checked before benchmark::Initialize, which would leave --memoria-serie behind as an
    // unrecognized argument.
    if (argc == 4 && QByteArray(argv[1]) == "--memoria-serie")
        return memoriaSerie(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]) == "1");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
