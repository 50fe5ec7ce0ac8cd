// An Access fixture enlarged for the benchmarks: a table's data pages copied onto new pages
// at the end of the file, each copy's rows changed by the caller, the pages marked in the
// table's usage map (an inline bitmap) and the table's row count raised. Only for the
// network's fixtures, whose layout the caller states; nothing is written when the file is
// not laid out as stated.
#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <functional>

class QTemporaryDir;

namespace lumeno {

struct TabelaAmpliada {
    QString arquivo;     // the fixture
    qint64 tamanho = 0;  // its size in bytes
    int tdef = 0;        // the table's definition page
    qint32 linhas = 0;   // the rows it declares
    int paginaMapa = 0;  // the page of its usage map (row 0)
    int inicioMapa = 0;  // the first page the map covers
    int primeira = 0;    // its data pages
    int ultima = 0;
    int copias = 0;
    // Changes a row of copy `copia` (1 …): `linha` points after its 2-byte column count,
    // at the fixed columns.
    std::function<void(char* linha, int copia)> alterar;
};

// The enlarged file written in `dir` as `nome`; empty when it cannot be made.
QString ampliarTabela(const TabelaAmpliada& t, const QTemporaryDir& dir, const QString& nome);

// The reference of the Access imports: mdb-export (mdbtools) dumping the whole table
// `tabela` of `arquivo`, timed by `state`, with the rows it wrote as a counter.
void medirMdbExport(benchmark::State& state, const QString& arquivo, const QString& tabela);

}  // namespace lumeno
