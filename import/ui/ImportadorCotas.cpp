/*
 * Runs the menu commands for stage and official-curve imports. Each command reads its source
 * completely, then calls the core import with a DecisoesImportacao whose callbacks open the
 * dialogs, and finally reports the outcome through informar. The text import asks for the station
 * and a single consistency level itself before calling the core. NiveisConsistencia is one dialog
 * reused by every import and reset by preparar or prepararUm before each use.
 */
#include "import/ui/ImportadorCotas.h"

#include "app/ui/Contexto.h"
#include "app/ui/Interacao.h"
#include "data/TDM.h"
#include "import/ui/ImportadorHidro.h"
#include "import/ui/TImportaDados.h"
#include "import/ui/TMostrarEstacoesHidro.h"
#include "import/ui/TNiveisConsistencia.h"

namespace lumeno {

// The levels dialog is created here with pai as its Qt parent.
ImportadorCotas::ImportadorCotas(Contexto& contexto, ImportadorHidro& hidro,
                                 std::function<bool()> selecionarEstacao, QWidget* pai)
    : NiveisConsistencia(new TNiveisConsistencia(pai)),
      contexto_(contexto),
      hidro_(hidro),
      selecionarEstacao_(std::move(selecionarEstacao)) {}

// Every callback captures this, so the returned DecisoesImportacao must not be used after this
// object is gone.
DecisoesImportacao ImportadorCotas::decisoes(const QString& oque, const QString& arquivo,
                                             bool access) {
    Interacao& interacao = contexto_.interacao;
    DecisoesImportacao d;
    d.escolherEstacoes =
        [this, arquivo, access](
            const std::vector<EstacaoHidro>& todas) -> std::optional<std::vector<EstacaoHidro>> {
        // A download of one station needs no choice; an Access file always shows its list.
        if (todas.size() == 1 && !access)
            return todas;
        // The station list dialog belongs to hidro_ and is shared with its imports; it is refilled
        // and retitled with the file name on each call.
        TMostrarEstacoesHidro& lista = *hidro_.MostrarEstacoesHidro;
        lista.setWindowTitle(arquivo);
        lista.carregar(todas);
        contexto_.interacao.executar(lista);
        // Closing the list without confirming yields nullopt.
        if (!lista.Confirmado)
            return std::nullopt;
        return lista.marcadas();
    };
    d.estacaoLocal = [this](const EstacaoHidro& e) { return hidro_.estacaoLocal(e); };
    // Rebuilds the levels dialog with one checkbox per level found for station e; a cancelled
    // dialog yields an empty list.
    d.escolherNiveis = [this, oque](const EstacaoHidro& e, const std::vector<NivelArquivo>& n) {
        NiveisConsistencia->preparar(e, oque, n);
        contexto_.interacao.executar(*NiveisConsistencia);
        return NiveisConsistencia->escolhidos();
    };
    d.confirmarSubstituicao = [&interacao](const QString& pergunta) {
        return interacao.pergunta(pergunta, QStringLiteral("Atenção"));
    };
    d.progresso = [this](int p) { contexto_.ImportaDados->avancar(p); };
    return d;
}

void ImportadorCotas::informar(const ResultadoImportacao& r, bool curvas) {
    // Nothing is shown when no station was handled, unless the import was interrupted.
    if (r.estacoes.empty() && !r.interrompida)
        return;
    contexto_.interacao.mensagem(
        r.resumo(curvas), curvas ? QStringLiteral("Curvas oficiais") : QStringLiteral("Cotas"));
}

void ImportadorCotas::ImportaCotasHidro(const QString& FileName) {
    // The source is read through hidro_.executavelLeitor before any question is asked.
    const CotasHidro fonte = lerCotasHidro(FileName, hidro_.executavelLeitor);
    informar(
        importarCotasHidro(contexto_.dm.conexao(), fonte,
                           decisoes(QStringLiteral("cotas"), FileName, fonte.doArquivoAccess())),
        false);
}

void ImportadorCotas::ImportaCurvasHidro(const QString& FileName) {
    const CurvasHidro fonte = lerCurvasHidro(FileName, hidro_.executavelLeitor);
    informar(importarCurvasHidro(
                 contexto_.dm.conexao(), fonte,
                 decisoes(QStringLiteral("curvas oficiais"), FileName, fonte.doArquivoAccess())),
             true);
}

void ImportadorCotas::ImportaCotasTexto(const QString& FileName) {
    // The file is read and checked before the station picker opens, so a bad file is refused
    // without asking anything.
    const ArquivoCotasTexto arquivo = LeitorCotasTexto::ler(FileName);
    if (!selecionarEstacao_())
        return;
    // After the picker, qu_estacao1 stands on the chosen station, whose IdEstacao and Codigo
    // identify the target.
    const Consulta& estacoes = contexto_.dm.qu_estacao1;
    const int id = estacoes.campo(QStringLiteral("IdEstacao")).comoInteiro();
    const int codigo = estacoes.campo(QStringLiteral("Codigo")).comoInteiro();
    // Single-level mode, with level 1 preselected.
    NiveisConsistencia->prepararUm(QString::number(codigo) + QLatin1Char(' ') +
                                       estacoes.campo(QStringLiteral("Descricao")).comoTexto(),
                                   1);
    contexto_.interacao.executar(*NiveisConsistencia);
    const std::vector<int> nivel = NiveisConsistencia->escolhidos();
    // Empty only when the dialog was not confirmed; otherwise it holds exactly one level.
    if (nivel.empty())
        return;
    DecisoesImportacao d = decisoes(QStringLiteral("cotas"), FileName, false);
    informar(importarCotasTexto(contexto_.dm.conexao(), arquivo, id, codigo, nivel.front(), d),
             false);
}

}  // namespace lumeno
