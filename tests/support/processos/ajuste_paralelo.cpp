// A program for the tests: another copy of Lumeno adjusting a station of the same data
// folder. It loads the adjustment as the curve-adjustment window does (deleting its own
// mandatory rows and those of adjustments that are gone), stores a mandatory point of its
// curve 1, prints "pronto <session>" and waits: it ends as the program ends when its
// standard input closes, and it is killed otherwise.
//
//     ajuste_paralelo <localizacoes.ini> <IdEstacao> <cota> <vazao> <peso>
#include "app/ErroLumeno.h"
#include "curves/LinhasObrigatorias.h"
#include "data/Conexao.h"
#include "data/LocalizacoesBanco.h"
#include "data/SessaoBanco.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr,
                     "uso: ajuste_paralelo <localizacoes.ini> <id> <cota> <vazao> <peso>\n");
        return 2;
    }
    lumeno::LocalizacoesBanco localizacoes(QString::fromLocal8Bit(argv[1]));
    lumeno::Conexao conexao(localizacoes);
    try {
        lumeno::LinhasObrigatorias linhas(conexao);
        linhas.apagar();
        int contador = 9999;
        const lumeno::PontoObrigatorio ponto{QByteArray(argv[3]).toDouble(),
                                             QByteArray(argv[4]).toDouble(),
                                             QByteArray(argv[5]).toInt()};
        linhas.inserir(QByteArray(argv[2]).toInt(), 1, ponto, contador);
        std::printf("pronto %lld\n", static_cast<long long>(conexao.sessao().id()));
        std::fflush(stdout);
        for (std::string linha; std::getline(std::cin, linha);) {
        }
        linhas.apagar();
    } catch (const lumeno::ErroLumeno& e) {
        std::fprintf(stderr, "%s\n", e.mensagem().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
