/*
 * Drives the stage and official-curve imports from source to database. lerCotasHidro and
 * lerCurvasHidro pick the reader by the file's first bytes. importarCotasHidro and
 * importarCurvasHidro refuse an empty source, then give porEstacao two lambdas: one summarises a
 * station's levels, the other stores them. porEstacao walks the chosen stations, resolves each
 * local IdEstacao, narrows the levels through DecisoesImportacao and records an ImportacaoEstacao.
 * The storing step counts the existing rows, asks before replacing any, then replaces.
 * ResultadoImportacao::resumo turns the records into the text shown to the user.
 */
#include "import/ImportacaoCotas.h"

#include "app/Formato.h"
#include "data/Conexao.h"
#include "import/LeitorMdbProcesso.h"

#include <QFile>

#include <algorithm>

namespace lumeno {

namespace {

// Joins the levels with a comma for the summary, so {1, 2} gives "1, 2".
QString textoNiveis(const std::vector<int>& niveis) {
    QStringList t;
    for (int n : niveis)
        t << QString::number(n);
    return t.join(QStringLiteral(", "));
}

// Without a chooser, the file's levels are returned in file order. With one, its answer is
// filtered: levels the file lacks are dropped, repeats are dropped, and the rest are sorted. For
// example, file levels {1, 2} and the answer {2, 3, 2, 1} give {1, 2}.
std::vector<int> niveisEscolhidos(const EstacaoHidro& e, const std::vector<NivelArquivo>& niveis,
                                  const DecisoesImportacao& d) {
    std::vector<int> todos;
    for (const NivelArquivo& n : niveis)
        todos.push_back(n.nivel);
    if (!d.escolherNiveis)
        return todos;
    std::vector<int> r;
    for (int n : d.escolherNiveis(e, niveis))
        if (std::find(todos.begin(), todos.end(), n) != todos.end() &&
            std::find(r.begin(), r.end(), n) == r.end())
            r.push_back(n);
    std::sort(r.begin(), r.end());
    return r;
}

// An unset callback counts as yes.
bool confirmar(const DecisoesImportacao& d, const QString& pergunta) {
    return !d.confirmarSubstituicao || d.confirmarSubstituicao(pergunta);
}

QString periodo(const QDate& de, const QDate& ate) {
    return QStringLiteral("de %1 a %2").arg(dataTexto(de), dataTexto(ate));
}

// The frame of the network imports: the stations chosen, each found or created, its
// levels chosen among `niveis(e)`, then `gravar(e, r)` with r's station and levels set.
template <class Estacao, class Niveis, class Gravar>
ResultadoImportacao porEstacao(Conexao& conexao, const std::vector<Estacao>& estacoes,
                               const DecisoesImportacao& d, Niveis niveis, Gravar gravar) {
    // Stations are offered in the source's order.
    std::vector<EstacaoHidro> todas;
    for (const Estacao& e : estacoes)
        todas.push_back(e.estacao);
    std::vector<EstacaoHidro> escolhidas = todas;
    // A declined choice (nullopt) and an empty choice both leave nothing to import.
    if (d.escolherEstacoes) {
        auto escolha = d.escolherEstacoes(todas);
        escolhidas = escolha ? std::move(*escolha) : std::vector<EstacaoHidro>();
    }
    ResultadoImportacao resultado;
    for (const EstacaoHidro& escolhida : escolhidas) {
        // Each chosen station is matched back to the source by code. A code the source lacks is
        // skipped, and a repeated code matches its first entry.
        const auto it = std::find_if(estacoes.begin(), estacoes.end(), [&](const Estacao& e) {
            return e.estacao.codigo == escolhida.codigo;
        });
        if (it == estacoes.end())
            continue;
        // The caller's estacaoLocal takes precedence over the lookup by code. With no id the loop
        // stops, and the records already pushed stay in the result.
        const auto id = d.estacaoLocal ? d.estacaoLocal(it->estacao)
                                       : estacaoPorCodigo(conexao, escolhida.codigo);
        if (!id) {
            resultado.interrompida = true;
            break;
        }
        ImportacaoEstacao r;
        r.codigo = escolhida.codigo;
        r.idEstacao = *id;
        r.niveis = niveisEscolhidos(it->estacao, niveis(*it), d);
        // A station left with no levels is still recorded as SemNiveis, and gravar is not called
        // for it.
        if (r.niveis.empty())
            r.situacao = ImportacaoEstacao::Situacao::SemNiveis;
        else
            gravar(*it, r);
        resultado.estacoes.push_back(r);
    }
    return resultado;
}

// Stores the stages of one station: the question, then the replacing store.
void gravarCotas(Conexao& conexao, ImportacaoEstacao& r, const std::vector<CotasNivel>& niveis,
                 const DecisoesImportacao& d) {
    // r.niveis is rebuilt from the levels actually passed, in their order. novos sums their days,
    // so levels with 300 and 65 days ask about 365.
    RegistroCotas registro(conexao);
    int novos = 0;
    r.niveis.clear();
    for (const CotasNivel& c : niveis) {
        novos += c.dias();
        r.niveis.push_back(c.nivel);
    }
    // Only the days of these levels are counted, so a station's other levels do not trigger the
    // question.
    const int existentes = registro.contarDias(r.idEstacao, r.niveis);
    if (existentes > 0 && !confirmar(d, perguntaSubstituicaoCotas(r.codigo, existentes, novos))) {
        r.situacao = ImportacaoEstacao::Situacao::Mantida;
        return;
    }
    // The quantity comes from what substituir returns. The readings are counted from the input
    // vectors.
    r.quantidade = registro.substituir(r.idEstacao, niveis, d.progresso);
    for (const CotasNivel& c : niveis)
        r.leituras += static_cast<int>(c.leituras.size());
}

}  // namespace

QString perguntaSubstituicaoCotas(int codigo, int existentes, int novas) {
    return perguntaSubstituicaoDe(codigo, existentes, novas, QStringLiteral("dia de cotas"),
                                  QStringLiteral("dias de cotas"), false);
}

QString perguntaSubstituicaoOficiais(int codigo, int existentes, int novas) {
    return perguntaSubstituicaoDe(codigo, existentes, novas, QStringLiteral("ajuste oficial"),
                                  QStringLiteral("ajustes oficiais"), false);
}

// Only Gravada counts; Mantida and SemNiveis stations do not.
int ResultadoImportacao::gravadas() const {
    return static_cast<int>(std::count_if(estacoes.begin(), estacoes.end(), [](const auto& e) {
        return e.situacao == ImportacaoEstacao::Situacao::Gravada;
    }));
}

// `curvas` only picks the wording, curves or stages. Each station yields one paragraph, and
// paragraphs are separated by a blank line.
QString ResultadoImportacao::resumo(bool curvas) const {
    QStringList paragrafos;
    for (const ImportacaoEstacao& e : estacoes) {
        QString t = QStringLiteral("Estação %1: ").arg(e.codigo);
        switch (e.situacao) {
            case ImportacaoEstacao::Situacao::Mantida:
                t += curvas ? QStringLiteral("os ajustes oficiais que já tinha foram mantidos.")
                            : QStringLiteral("as cotas que já tinha foram mantidas.");
                break;
            case ImportacaoEstacao::Situacao::SemNiveis:
                t += QStringLiteral("nenhum nível de consistência escolhido; nada foi importado.");
                break;
            case ImportacaoEstacao::Situacao::Gravada:
                if (curvas)
                    t += QStringLiteral("%1 %2 (nível %3).")
                             .arg(e.quantidade)
                             .arg(e.quantidade == 1 ? QStringLiteral("ajuste oficial gravado")
                                                    : QStringLiteral("ajustes oficiais gravados"))
                             .arg(textoNiveis(e.niveis));
                else
                    t += QStringLiteral("%1 %2, %3 leituras (nível %4).")
                             .arg(e.quantidade)
                             .arg(e.quantidade == 1 ? QStringLiteral("dia de cotas gravado")
                                                    : QStringLiteral("dias de cotas gravados"))
                             .arg(e.leituras)
                             .arg(textoNiveis(e.niveis));
                break;
        }
        // The station's warning goes on its own line inside that station's paragraph.
        if (!e.aviso.isEmpty())
            t += QLatin1Char('\n') + e.aviso;
        paragrafos << t;
    }
    // The interruption note comes last, after the stations that were processed.
    if (interrompida)
        paragrafos << QStringLiteral(
            "A importação foi interrompida: a estação seguinte não foi "
            "criada.");
    return paragrafos.join(QStringLiteral("\n\n"));
}

// An unreadable file is judged by a case-insensitive .mdb extension. Otherwise, the text from byte
// 4 on must start with the Jet or ACE signature. A file shorter than that signature reads as not
// Access.
bool arquivoAccess(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return arquivo.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive);
    const QByteArray inicio = f.read(32);
    return inicio.mid(4).startsWith("Standard Jet DB") ||
           inicio.mid(4).startsWith("Standard ACE DB");
}

// The reader process lives only for the doAccess call. Any other file goes to the CSV/zip reader.
CotasHidro lerCotasHidro(const QString& arquivo, const QString& executavelLeitor) {
    if (arquivoAccess(arquivo)) {
        LeitorMdbProcesso leitor(arquivo, executavelLeitor);
        return CotasHidro::doAccess(leitor);
    }
    return CotasHidro::doHidroWeb(arquivo);
}

CurvasHidro lerCurvasHidro(const QString& arquivo, const QString& executavelLeitor) {
    if (arquivoAccess(arquivo)) {
        LeitorMdbProcesso leitor(arquivo, executavelLeitor);
        return CurvasHidro::doAccess(leitor);
    }
    return CurvasHidro::doHidroWeb(arquivo);
}

ResultadoImportacao importarCotasHidro(Conexao& conexao, const CotasHidro& fonte,
                                       const DecisoesImportacao& d) {
    // The check comes before porEstacao, so no callback is invoked for an empty source.
    if (fonte.estacoes().empty())
        throw ErroImportacao(mensagemArquivo(
            fonte.arquivo(), QStringLiteral("não tem cotas de nenhuma estação; nada foi "
                                            "importado.")));
    return porEstacao(
        conexao, fonte.estacoes(), d,
        [](const EstacaoCotasHidro& e) {
            std::vector<NivelArquivo> niveis;
            for (const CotasNivel& c : e.niveis)
                niveis.push_back({c.nivel, c.dias(),
                                  QStringLiteral("%1 dias, %2")
                                      .arg(c.dias())
                                      .arg(periodo(c.inicio(), c.fim()))});
            return niveis;
        },
        [&](const EstacaoCotasHidro& e, ImportacaoEstacao& r) {
            // Keeps only the chosen levels' stages. gravarCotas then resets r.niveis to exactly
            // these.
            std::vector<CotasNivel> cotas;
            for (const CotasNivel& c : e.niveis)
                if (std::find(r.niveis.begin(), r.niveis.end(), c.nivel) != r.niveis.end())
                    cotas.push_back(c);
            gravarCotas(conexao, r, cotas, d);
        });
}

// Skips porEstacao entirely: there is no choice of station or level. The file's readings become
// one level of one station, and its warning is carried into the record.
ResultadoImportacao importarCotasTexto(Conexao& conexao, const ArquivoCotasTexto& arquivo,
                                       int idEstacao, int codigo, int nivel,
                                       const DecisoesImportacao& d) {
    ImportacaoEstacao r;
    r.codigo = codigo;
    r.idEstacao = idEstacao;
    r.aviso = arquivo.aviso();
    CotasNivel c;
    c.nivel = nivel;
    c.leituras = arquivo.leituras;
    gravarCotas(conexao, r, {c}, d);
    ResultadoImportacao resultado;
    resultado.estacoes.push_back(r);
    return resultado;
}

ResultadoImportacao importarCurvasHidro(Conexao& conexao, const CurvasHidro& fonte,
                                        const DecisoesImportacao& d) {
    if (fonte.estacoes().empty())
        throw ErroImportacao(mensagemArquivo(
            fonte.arquivo(), QStringLiteral("não tem curvas de descarga de nenhuma estação; nada "
                                            "foi importado.")));
    // A single AjustesSalvos serves every station through the by-reference capture.
    AjustesSalvos salvos(conexao);
    return porEstacao(
        conexao, fonte.estacoes(), d,
        [](const EstacaoCurvasHidro& e) {
            std::vector<NivelArquivo> niveis;
            // For each level, counts its ratings and takes the earliest valid start and the latest
            // valid end. Invalid dates are ignored, so an open end does not widen the period. For
            // example, ratings of 1995–2008 and 2008–open give 1995 and 2008.
            for (int nivel : e.niveis()) {
                int n = 0;
                QDate de, ate;
                for (const AjusteSalvo& a : e.ajustes)
                    if (a.nivel == nivel) {
                        ++n;
                        if (a.validoDe.isValid() && (!de.isValid() || a.validoDe < de))
                            de = a.validoDe;
                        if (a.validoAte.isValid() && (!ate.isValid() || a.validoAte > ate))
                            ate = a.validoAte;
                    }
                niveis.push_back(
                    {nivel, n,
                     QStringLiteral("%1 %2, %3")
                         .arg(n)
                         .arg(n == 1 ? QStringLiteral("ajuste") : QStringLiteral("ajustes"),
                              textoValidade(de, ate))});
            }
            return niveis;
        },
        [&](const EstacaoCurvasHidro& e, ImportacaoEstacao& r) {
            // Existing ratings are counted over the same chosen levels that the filtered list
            // covers.
            std::vector<AjusteSalvo> ajustes;
            for (const AjusteSalvo& a : e.ajustes)
                if (std::find(r.niveis.begin(), r.niveis.end(), a.nivel) != r.niveis.end())
                    ajustes.push_back(a);
            const int existentes = salvos.contarOficiais(r.idEstacao, r.niveis);
            if (existentes > 0 &&
                !confirmar(d, perguntaSubstituicaoOficiais(r.codigo, existentes,
                                                           static_cast<int>(ajustes.size())))) {
                r.situacao = ImportacaoEstacao::Situacao::Mantida;
                return;
            }
            // Only 0 and 100 are reported, because substituirOficiais is called once and receives
            // no progress callback.
            if (d.progresso)
                d.progresso(0);
            r.quantidade = salvos.substituirOficiais(r.idEstacao, r.niveis, std::move(ajustes));
            if (d.progresso)
                d.progresso(100);
        });
}

}  // namespace lumeno
