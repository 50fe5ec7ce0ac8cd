// The imports of the discharge series, each one function over the database, callable with
// or without windows: a station's stage record from the network's Access file or CSV
// download, or from a logger's text file, and the network's official curves from either
// source. What must be asked of the user (which stations, the local station, which levels,
// whether to replace what the station has) comes through DecisoesImportacao: the window
// asks with its dialogs, a script answers with its options.
//
// Stages and curves replace, station by station, the station's rows of the levels the
// file brings for it (the stages of those levels; its official ratings of those levels —
// ratings fitted here stay), each station in one transaction, after the question
//   "A estação … já tem N dias de cotas, que serão substituídos pelos M do arquivo.
//    Continuar?"  (or "… N ajustes oficiais …")
// when it has any. A source that does not read throws before anything is asked or
// changed.
#pragma once

#include "import/CotasHidro.h"
#include "import/CurvasHidro.h"
#include "import/GravacaoImportacao.h"
#include "import/LeitorCotasTexto.h"

#include <functional>
#include <optional>
#include <vector>

namespace lumeno {

class Conexao;

// A level of a station in the file, and how much it holds there.
struct NivelArquivo {
    int nivel = 0;
    int quantidade = 0;  // days of stages, or official ratings
    QString descricao;   // "8123 dias, de 01/01/2000 a 31/03/2023" / "12 ajustes, 2000 a 2014"
};

struct DecisoesImportacao {
    // The stations to import among those of the file, in code order; none: nothing is
    // imported. Unset: all of them.
    std::function<std::optional<std::vector<EstacaoHidro>>(const std::vector<EstacaoHidro>&)>
        escolherEstacoes;
    // The local station (IdEstacao) of a station of the file, found by its code or created;
    // none ends the whole import (stations done before keep what was stored). Unset: found
    // by its code only.
    std::function<std::optional<int>(const EstacaoHidro&)> estacaoLocal;
    // The levels to import of those the station has in the file; none skips the station.
    // Unset: all of them.
    std::function<std::vector<int>(const EstacaoHidro&, const std::vector<NivelArquivo>&)>
        escolherNiveis;
    // Asked before rows the station has are replaced; false keeps them. Unset: yes.
    std::function<bool(const QString& pergunta)> confirmarSubstituicao;
    // The share of the station's rows stored so far, 0–100.
    ProgressoImportacao progresso;
};

struct ImportacaoEstacao {
    enum class Situacao {
        Gravada,   // its rows replaced by the file's
        Mantida,   // the user kept what it had
        SemNiveis  // no level chosen
    };
    int codigo = 0;
    int idEstacao = 0;
    Situacao situacao = Situacao::Gravada;
    std::vector<int> niveis;
    int quantidade = 0;  // days of stages, or official ratings, stored
    int leituras = 0;    // readings stored (stages)
    QString aviso;       // what was left out of the file, if anything
};

struct ResultadoImportacao {
    std::vector<ImportacaoEstacao> estacoes;
    // The creation of a station was declined: the stations after it were not imported.
    bool interrompida = false;

    // What was stored, for the user: one paragraph a station ("Estação 58110002: 8303 dias
    // de cotas gravados (nível 1: …)").
    QString resumo(bool curvas) const;
    int gravadas() const;
};

// The question asked before a station's stages or official ratings are replaced.
QString perguntaSubstituicaoCotas(int codigo, int existentes, int novas);
QString perguntaSubstituicaoOficiais(int codigo, int existentes, int novas);

// Whether the file is an Access database (by its first bytes) rather than a CSV or zip.
bool arquivoAccess(const QString& arquivo);

// Reads the stage record of the file: an Access file through the reader process
// `executavelLeitor`, otherwise a CSV download.
CotasHidro lerCotasHidro(const QString& arquivo, const QString& executavelLeitor);
CurvasHidro lerCurvasHidro(const QString& arquivo, const QString& executavelLeitor);

ResultadoImportacao importarCotasHidro(Conexao& conexao, const CotasHidro& fonte,
                                       const DecisoesImportacao& decisoes);
ResultadoImportacao importarCurvasHidro(Conexao& conexao, const CurvasHidro& fonte,
                                        const DecisoesImportacao& decisoes);
// The readings of a logger's file as the stages of station `idEstacao` (code `codigo`) at
// level `nivel` (only confirmarSubstituicao and progresso are asked).
ResultadoImportacao importarCotasTexto(Conexao& conexao, const ArquivoCotasTexto& arquivo,
                                       int idEstacao, int codigo, int nivel,
                                       const DecisoesImportacao& decisoes);

}  // namespace lumeno
