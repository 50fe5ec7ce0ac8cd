// The mandatory-point rows of one adjustment: while a curve-adjustment window works, each
// mandatory point of its curve N is stored as `peso` rows of Medida with Ponto_obrigatorio
// = N, so that the curve's condition selects them beside its measurements (CriteriosAjuste.h).
//
// Owner: the rows carry the adjustment that made them — the session of this program on the
//   database (Sessao, data/SessaoBanco.h) and the window within the program (Janela) —, so
//   that a second window, or a second program on the same data, neither sees, deletes nor
//   saves them. A row's owner is gone when its session is (the program ended or was
//   killed); rows without an owner (left by an older version) count as gone too.
// Numbers: above every number of the station and above the window's counter (9999 after a
//   load, so the first rows get 10000, 10001, …), taken under the write lock: two windows
//   never take the same number, nor one of a real measurement.
// Reads (`filtro`): an adjustment sees the real measurements (Ponto_obrigatorio = 0) and its
//   own mandatory rows, never another owner's.
#pragma once

#include "curves/CriteriosAjuste.h"

#include <QString>

#include <map>
#include <vector>

namespace lumeno {

class Conexao;

class LinhasObrigatorias {
public:
    // The rows of a new window of this program on `conexao`'s database.
    explicit LinhasObrigatorias(Conexao& conexao);

    int janela() const { return janela_; }

    // Stores the point of curve `curva` as `peso` rows of the station, numbered from
    // max(contador, the station's highest number) + 1 (`contador` is advanced), in one
    // transaction (the caller's, when one is open). Throws ErroBanco (nothing stored) when
    // the session cannot be registered or the rows cannot be stored.
    void inserir(int estacao, int curva, const PontoObrigatorio& ponto, int& contador);

    // The points of the station's curves, from this adjustment's rows grouped by stage and
    // discharge (the count is the weight), by curve number.
    std::map<int, std::vector<PontoObrigatorio>> ler(int estacao);
    std::vector<PontoObrigatorio> ler(int estacao, int curva);

    // Deletes this adjustment's rows (every station) and the rows of owners that are gone;
    // another live adjustment's rows stay. Writes nothing when there is nothing to delete
    // (a read-only database opens as before). Returns the rows deleted.
    int apagar();
    // Deletes this adjustment's rows of curve `curva` of the station (a curve taken back
    // before it was fitted); returns how many.
    int apagarCurva(int estacao, int curva);
    // Deletes the rows of owners that are gone, and only those (returns how many).
    static int apagarAbandonadas(Conexao& conexao);

    // The predicate on Medida that keeps what this adjustment may see: the real
    // measurements and its own mandatory rows.
    QString filtro() const;

private:
    // The rows of owners that are gone, and those of window `janela` of this session
    // (none when 0).
    static int apagar(Conexao& conexao, int janela);

    Conexao& conexao_;
    int janela_;
};

}  // namespace lumeno
