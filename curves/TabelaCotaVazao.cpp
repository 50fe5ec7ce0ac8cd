/*
 * Combines the fitted curves of an adjustment into one stage–discharge key and samples it into a
 * table for display and export. ChaveCotaVazao keeps the computable curves with a valid stage
 * range, finds the lowest and highest of them, and precomputes the gaps between ranges with any
 * crossing of the two bordering curves. avaliar then resolves a stage to one of four sources: a
 * curve whose range holds it, a gap rule, a chosen extrapolation, or an extreme curve.
 * MontarTabelaCotaVazao validates the range and step and evaluates each stage. The list and
 * decimetric grids reshape the result, and TextoCsv or ExportarTabela write a grid out.
 */
#include "curves/TabelaCotaVazao.h"

#include "app/ErroLumeno.h"
#include "app/Formato.h"
#include "app/GravacaoArquivo.h"
#include "components/EscritorPlanilha.h"
#include "curves/AjusteCurva.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lumeno {

namespace {

// Row limit of an .xls sheet. ExportarTabela refuses larger grids for that format.
constexpr int linhasBiff5 = 16384;
// Points at which a gap is sampled for a crossing of its two curves.
constexpr int amostrasLacuna = 512;

// NaN fails every comparison, so finiteness is checked explicitly. A curve whose CotaMin is above
// its CotaMax, as with the initial 10000 and −10000 extremes, is also rejected.
bool faixaValida(const CurvaTrecho& c) {
    return std::isfinite(c.CotaMin) && std::isfinite(c.CotaMax) && c.CotaMin <= c.CotaMax;
}

// The discharge of curve `c` at `cota`, never below zero.
double vazao(const CurvaDoAjuste& c, double cota) {
    // Negative discharges are clamped to 0, so gap interpolation and crossing search never see
    // values below zero.
    const double q = VazaoCurva(c.curva, cota);
    return q < 0 ? 0 : q;
}

// Whether `a` wins over `b` when both could serve: the higher number.
bool antes(const CurvaDoAjuste& a, const CurvaDoAjuste* b) {
    // A null b always loses, which lets the search loops start with no candidate. Ties on number
    // go to a, so among equal numbers the later curve in iteration wins.
    return !b || a.numero >= b->numero;
}

// Where f, with f(de) and f(ate) of opposite signs, changes sign (bisection to the last
// representable step).
template <class F>
double raiz(const F& f, double de, double ate, double fDe) {
    // Runs at most 200 halvings. It stops earlier once the midpoint equals an end, meaning the
    // interval can no longer shrink in double precision. fDe always holds the value at the lower
    // end, so the bracket keeps opposite signs.
    for (int i = 0; i < 200; ++i) {
        const double meio = de + (ate - de) / 2;
        if (meio <= de || meio >= ate)
            break;
        const double fMeio = f(meio);
        if (fMeio == 0)
            return meio;
        if ((fMeio < 0) == (fDe < 0)) {
            de = meio;
            fDe = fMeio;
        } else {
            ate = meio;
        }
    }
    // Returns the midpoint of the final bracket when no exact zero was met.
    return de + (ate - de) / 2;
}

QString numeroCsv(double v, bool virgula) {
    char texto[64];
    // Without a format, to_chars gives the shortest text that reads back to the same double, so
    // CSV numbers keep full precision; for example, 0.1 stays 0.1.
    const auto r = std::to_chars(texto, texto + sizeof texto, v);
    QString s = QString::fromLatin1(texto, static_cast<qsizetype>(r.ptr - texto));
    if (virgula)
        s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString numeroMostrado(const NumeroMostrado& n) {
    // A negative casas means no fixed decimals (numeroTexto). Otherwise formatar uses that many
    // decimals; for example, casas 3 gives the pattern ###0.000.
    if (n.casas < 0)
        return numeroTexto(n.valor);
    return formatar(n.valor, n.casas == 0 ? QStringLiteral("###0")
                                          : QStringLiteral("###0.") + QString(n.casas, '0'));
}

// Quotes a cell only when it holds the separator, a quote or a line break, and doubles any inner
// quotes. For example, a"b becomes "a""b".
QString textoCsv(const QString& t, QChar separador) {
    if (!t.contains(separador) && !t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char('\n')) &&
        !t.contains(QLatin1Char('\r')))
        return t;
    QString r = t;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// A row of texts. (Built cell by cell: an initializer list of variants is copied, which
// some compilers warn about.)
std::vector<CelulaExportacao> textos(std::initializer_list<QString> lista) {
    std::vector<CelulaExportacao> linha;
    linha.reserve(lista.size());
    for (const QString& t : lista)
        linha.emplace_back(std::in_place_type<QString>, t);
    return linha;
}

// Every grid starts with three labelled lines and one empty row. GradeLista and GradeDecimetrica
// reserve five rows beyond the data for these and the column titles.
void cabecalhoGrade(GradeExportacao& grade, const CabecalhoTabela& c) {
    grade.push_back(textos({QStringLiteral("Estação: ") + c.estacao}));
    grade.push_back(textos({QStringLiteral("Ajuste: ") + c.ajuste}));
    grade.push_back(
        textos({QStringLiteral("Extrapolação: ") +
                (c.extrapolacao.isEmpty() ? QStringLiteral("nenhuma") : c.extrapolacao)}));
    grade.emplace_back();
}

}  // namespace

QString textoSituacao(SituacaoCota situacao) {
    switch (situacao) {
        case SituacaoCota::Medida:
            return QStringLiteral("medida");
        case SituacaoCota::Interpolada:
            return QStringLiteral("interpolada");
        case SituacaoCota::Extrapolada:
            return QStringLiteral("extrapolada");
    }
    return QString();
}

// Adds the method name and the junction mark in parentheses, as in "extrapolada (Stevens,
// junção)".
QString textoSituacao(const CotaAvaliada& c) {
    QString t = textoSituacao(c.situacao);
    QStringList detalhes;
    if (c.metodo != 0)
        detalhes << nomeMetodoExtrapolacao(c.metodo);
    if (c.juncao)
        detalhes << QStringLiteral("junção");
    if (!detalhes.isEmpty())
        t += QStringLiteral(" (") + detalhes.join(QStringLiteral(", ")) + QLatin1Char(')');
    return t;
}

// A gap row shows both curves as lower–upper, for example 2–3.
QString textoCurva(const CotaAvaliada& c) {
    if (c.curvaAcima != 0)
        return QStringLiteral("%1–%2").arg(c.curva).arg(c.curvaAcima);
    return QString::number(c.curva);
}

QString nomeMetodoExtrapolacao(int metodo) {
    switch (metodo) {
        case MetodoExtrapolacao::Logaritmico:
            return QStringLiteral("Logarítmica");
        case MetodoExtrapolacao::Stevens:
            return QStringLiteral("Stevens");
        case MetodoExtrapolacao::Manning:
            return QStringLiteral("Manning");
        default:
            return QStringLiteral("método %1").arg(metodo);
    }
}

QString descricaoExtrapolacao(const RegistroExtrapolacao& e) {
    QString t = nomeMetodoExtrapolacao(e.metodo);
    if (e.metodo == MetodoExtrapolacao::Manning)
        t += QStringLiteral(" (K = %1)").arg(numeroTexto(e.K));
    return t + QStringLiteral(" até %1 cm").arg(numeroTexto(e.pontos.back().cota));
}

// Drops curves that cannot give a discharge or have no valid stage range, and clears the
// measurement rows of the curves it keeps. The lowest and highest curves are chosen by CotaMin and
// CotaMax, with ties going to the higher curve number. montarLacunas runs last because it needs
// the filtered curves.
ChaveCotaVazao::ChaveCotaVazao(std::vector<CurvaDoAjuste> curvas,
                               std::vector<RegistroExtrapolacao> extrapolacoes) {
    for (CurvaDoAjuste& c : curvas) {
        if (AlgoritmoCurva::calculavel(c.curva.Algoritmo) && faixaValida(c.curva)) {
            c.curva.Medicoes.clear();
            curvas_.push_back(std::move(c));
        }
    }
    // Extrapolations with metodo 0 are discarded. For each curve, the last one kept becomes the
    // chosen one, while the earlier ones stay in extrapolacoes_ for escolherExtrapolacao.
    for (RegistroExtrapolacao& e : extrapolacoes)
        if (e.metodo != 0) {
            // The last one made of each curve, until another is chosen.
            escolhas_[e.curva] = extrapolacoes_.size();
            extrapolacoes_.push_back(e);
        }
    for (size_t i = 1; i < curvas_.size(); ++i) {
        const CurvaDoAjuste& c = curvas_[i];
        const CurvaDoAjuste& baixa = maisBaixa();
        if (c.curva.CotaMin < baixa.curva.CotaMin ||
            (c.curva.CotaMin == baixa.curva.CotaMin && antes(c, &baixa)))
            maisBaixa_ = i;
        const CurvaDoAjuste& alta = maisAlta();
        if (c.curva.CotaMax > alta.curva.CotaMax ||
            (c.curva.CotaMax == alta.curva.CotaMax && antes(c, &alta)))
            maisAlta_ = i;
    }
    montarLacunas();
}

// Walks the curves by increasing CotaMin, tracking the highest CotaMax covered so far. A curve
// starting above that value leaves a gap from it up to the curve's CotaMin. For example, ranges
// 100–200, 150–180 and 250–300 keep coverage at 200 after the second curve and give one gap,
// 200–250. Overlapping or touching ranges leave no gap.
void ChaveCotaVazao::montarLacunas() {
    std::vector<size_t> ordem(curvas_.size());
    for (size_t i = 0; i < ordem.size(); ++i)
        ordem[i] = i;
    std::sort(ordem.begin(), ordem.end(), [this](size_t a, size_t b) {
        return curvas_[a].curva.CotaMin < curvas_[b].curva.CotaMin;
    });
    double coberta = ordem.empty() ? 0 : curvas_[ordem.front()].curva.CotaMax;
    for (size_t i = 1; i < ordem.size(); ++i) {
        const CurvaTrecho& c = curvas_[ordem[i]].curva;
        if (c.CotaMin > coberta) {
            Lacuna l;
            l.de = coberta;
            l.ate = c.CotaMin;
            const CurvaDoAjuste* abaixo = nullptr;
            const CurvaDoAjuste* acima = nullptr;
            // The bordering curves are the ones whose range ends exactly at the gap's lower edge
            // and starts exactly at its upper edge. The higher number wins ties.
            for (const CurvaDoAjuste& d : curvas_) {
                if (d.curva.CotaMax == l.de && antes(d, abaixo))
                    abaixo = &d;
                if (d.curva.CotaMin == l.ate && antes(d, acima))
                    acima = &d;
            }
            l.abaixo = static_cast<size_t>(abaixo - curvas_.data());
            l.acima = static_cast<size_t>(acima - curvas_.data());
            l.vazaoDe = vazao(*abaixo, l.de);
            l.vazaoAte = vazao(*acima, l.ate);

            // The crossings: changes of sign of (above − below) over the gap.
            const auto diferenca = [abaixo, acima](double h) {
                return vazao(*acima, h) - vazao(*abaixo, h);
            };
            // When there are several crossings, the one nearest the middle of the gap is kept.
            const double meio = (l.de + l.ate) / 2;
            double hAnterior = l.de, fAnterior = diferenca(l.de);
            const auto considerar = [&l, meio](double h) {
                if (!l.cruzamento || std::fabs(h - meio) < std::fabs(*l.cruzamento - meio))
                    l.cruzamento = h;
            };
            if (fAnterior == 0)
                considerar(l.de);
            // Samples the gap in 512 equal steps, with the last step set exactly on l.ate so
            // rounding cannot stop short. A sign change between two samples is refined by
            // bisection. Non-finite samples and a zero previous sample start no bisection; an
            // exact zero is taken directly.
            for (int k = 1; k <= amostrasLacuna; ++k) {
                const double h =
                    k == amostrasLacuna ? l.ate : l.de + (l.ate - l.de) * k / amostrasLacuna;
                const double f = diferenca(h);
                if (f == 0)
                    considerar(h);
                else if (std::isfinite(f) && std::isfinite(fAnterior) && fAnterior != 0 &&
                         (f < 0) != (fAnterior < 0))
                    considerar(raiz(diferenca, hAnterior, h, fAnterior));
                hAnterior = h;
                fAnterior = f;
            }
            lacunas_.push_back(l);
        }
        // Coverage only grows, so a curve nested inside an earlier range never lowers it.
        coberta = std::max(coberta, c.CotaMax);
    }
}

// Lists curves in increasing number, the map's order. Curves whose choice was set to none are
// included.
std::vector<int> ChaveCotaVazao::curvasExtrapoladas() const {
    std::vector<int> curvas;
    for (const auto& [curva, escolha] : escolhas_)
        curvas.push_back(curva);
    return curvas;
}

std::optional<size_t> ChaveCotaVazao::extrapolacaoEscolhida(int curva) const {
    const auto i = escolhas_.find(curva);
    return i == escolhas_.end() ? std::nullopt : i->second;
}

// Ignores unknown curves, and positions that are out of range or belong to another curve. nullopt
// is accepted and means no extrapolation for that curve.
void ChaveCotaVazao::escolherExtrapolacao(int curva, std::optional<size_t> posicao) {
    const auto i = escolhas_.find(curva);
    if (i == escolhas_.end() ||
        (posicao && (*posicao >= extrapolacoes_.size() || extrapolacoes_[*posicao].curva != curva)))
        return;
    i->second = posicao;
}

QString ChaveCotaVazao::descricaoEscolhas() const {
    QStringList partes;
    // The highest curve first: it is the one whose extrapolation usually serves.
    for (auto i = escolhas_.rbegin(); i != escolhas_.rend(); ++i)
        partes << QStringLiteral("curva %1: %2")
                      .arg(i->first)
                      .arg(i->second ? descricaoExtrapolacao(extrapolacoes_[*i->second])
                                     : QStringLiteral("nenhuma"));
    return partes.isEmpty() ? QStringLiteral("nenhuma") : partes.join(QStringLiteral("; "));
}

// Gives 0 for a key without curves; otherwise the lowest curve's CotaMin, since extrapolations
// only reach upward.
double ChaveCotaVazao::cotaMinima() const {
    return curvas_.empty() ? 0 : maisBaixa().curva.CotaMin;
}

// The top of the range extends to the last point of every chosen extrapolation, whichever curve it
// belongs to.
double ChaveCotaVazao::cotaMaxima() const {
    if (curvas_.empty())
        return 0;
    double maxima = maisAlta().curva.CotaMax;
    for (const auto& [curva, escolha] : escolhas_)
        if (escolha)
            maxima = std::max(maxima, extrapolacoes_[*escolha].pontos.back().cota);
    return maxima;
}

CotaAvaliada ChaveCotaVazao::avaliarLacuna(const Lacuna& l, double cota) const {
    const CurvaDoAjuste& abaixo = curvas_[l.abaixo];
    const CurvaDoAjuste& acima = curvas_[l.acima];
    if (l.cruzamento) {
        const CurvaDoAjuste& c = cota <= *l.cruzamento ? abaixo : acima;
        return {cota, vazao(c, cota), c.numero, SituacaoCota::Interpolada};
    }
    const double t = (cota - l.de) / (l.ate - l.de);
    const double q =
        l.vazaoDe > 0 && l.vazaoAte > 0
            ? std::exp(std::log(l.vazaoDe) + t * (std::log(l.vazaoAte) - std::log(l.vazaoDe)))
            : l.vazaoDe + t * (l.vazaoAte - l.vazaoDe);
    return {cota, q, abaixo.numero, SituacaoCota::Interpolada, acima.numero};
}

// Resolves a stage in this order of precedence: NaN returns NaN under the highest curve; then a
// curve containing the stage, taking the highest number; below all curves, the lowest curve's own
// formula; above all curves, a chosen extrapolation reaching the stage or else the highest curve's
// formula; otherwise the gap that holds the stage.
CotaAvaliada ChaveCotaVazao::avaliar(double cota) const {
    const CurvaDoAjuste& maisBaixa = this->maisBaixa();
    const CurvaDoAjuste& maisAlta = this->maisAlta();
    if (std::isnan(cota))
        return {cota, cota, maisAlta.numero, SituacaoCota::Extrapolada};
    const CurvaDoAjuste* dentro = nullptr;
    for (const CurvaDoAjuste& c : curvas_)
        if (c.curva.CotaMin <= cota && cota <= c.curva.CotaMax && antes(c, dentro))
            dentro = &c;
    if (dentro)
        return {cota, vazao(*dentro, cota), dentro->numero, SituacaoCota::Medida};

    if (cota < maisBaixa.curva.CotaMin)
        return {cota, vazao(maisBaixa, cota), maisBaixa.numero, SituacaoCota::Extrapolada};

    if (cota > maisAlta.curva.CotaMax) {
        const RegistroExtrapolacao* escolhida = nullptr;
        for (const auto& [curva, escolha] : escolhas_) {
            if (!escolha)
                continue;
            const RegistroExtrapolacao& e = extrapolacoes_[*escolha];
            // (escolhas_ runs in increasing curve number: the last that reaches wins.)
            if (e.pontos.front().cota <= cota && cota <= e.pontos.back().cota)
                escolhida = &e;
        }
        if (escolhida)
            return {cota,
                    std::max(0.0, VazaoAoLongo(*escolhida, cota)),
                    escolhida->curva,
                    SituacaoCota::Extrapolada,
                    0,
                    escolhida->metodo};
        return {cota, vazao(maisAlta, cota), maisAlta.numero, SituacaoCota::Extrapolada};
    }

    // Gap bounds are exclusive. Each edge is some curve's CotaMin or CotaMax, so a stage on an
    // edge was already caught by the range test.
    for (const Lacuna& l : lacunas_)
        if (l.de < cota && cota < l.ate)
            return avaliarLacuna(l, cota);
    // Not reached: a stage inside the curves' span is in a range or in a gap.
    return {cota, vazao(maisAlta, cota), maisAlta.numero, SituacaoCota::Interpolada};
}

// Validates before evaluating. It requires a key with curves, finite inputs, a step of at least
// one millionth, an end not below the start, both ends within ±maximaCotaTabela, and a stage count
// within maximoCotasTabela. Each failure throws ErroLumeno with a message.
std::vector<CotaAvaliada> MontarTabelaCotaVazao(const ChaveCotaVazao& chave, double de, double ate,
                                                double passo) {
    const QString atencao = QStringLiteral("Atenção");
    if (chave.vazia())
        throw ErroLumeno(QStringLiteral("O ajuste não tem curvas traçadas para montar a tabela."),
                         atencao);
    if (!std::isfinite(de) || !std::isfinite(ate) || !std::isfinite(passo))
        throw ErroLumeno(QStringLiteral("As cotas e o passo da tabela devem ser números."),
                         atencao);
    if (!(passo > 0))
        throw ErroLumeno(QStringLiteral("O passo da tabela deve ser maior que zero."), atencao);
    if (passo < 1e-6)
        throw ErroLumeno(QStringLiteral("O passo da tabela deve ser de pelo menos 0.000001 cm: "
                                        "as cotas são guardadas com seis casas decimais."),
                         atencao);
    if (ate < de)
        throw ErroLumeno(QStringLiteral("A cota final da tabela deve ser igual ou maior que a "
                                        "cota inicial."),
                         atencao);
    if (std::fabs(de) > maximaCotaTabela || std::fabs(ate) > maximaCotaTabela)
        throw ErroLumeno(QStringLiteral("As cotas da tabela devem estar entre %1 e %2 cm.")
                             .arg(numeroTexto(-maximaCotaTabela), numeroTexto(maximaCotaTabela)),
                         atencao);
    // The 1e-6 tolerance keeps a range that is an exact multiple of the step from losing its last
    // stage to rounding. For example, 0 to 0.3 by 0.1 computes 2.9999999999999996 yet still gives
    // 3 intervals and 4 stages.
    const double intervalos = std::floor((ate - de) / passo + 1e-6);
    if (intervalos + 1 > maximoCotasTabela)
        throw ErroLumeno(QStringLiteral("A tabela teria %1 cotas; o máximo é %2. Aumente o passo "
                                        "ou reduza a faixa de cotas.")
                             .arg(intervalos + 1, 0, 'f', 0)
                             .arg(maximoCotasTabela),
                         atencao);
    const int n = static_cast<int>(intervalos) + 1;
    std::vector<CotaAvaliada> tabela;
    tabela.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Each stage is computed from de and i rather than by repeated addition, then rounded to
        // six decimals. This stops errors from accumulating and turns 0.30000000000000004 into
        // 0.3.
        const double cota = std::round((de + i * passo) * 1e6) / 1e6;
        CotaAvaliada c = chave.avaliar(cota);
        if (!tabela.empty()) {
            const CotaAvaliada& anterior = tabela.back();
            // Marks the first row of a new extrapolation segment: either row was extrapolated by a
            // method, and the method or curve differs from the previous row's. A change of curve
            // without extrapolation is not marked.
            c.juncao = (c.metodo != 0 || anterior.metodo != 0) &&
                       (c.metodo != anterior.metodo || c.curva != anterior.curva);
        }
        tabela.push_back(c);
    }
    return tabela;
}

// Compares each non-NaN discharge with the previous non-NaN one; NaN rows are skipped without
// breaking the chain. It records where the first drop happened and counts every drop. For example,
// 5, 7, 6, 8, 4 gives position 2, anterior 1 and total 2.
std::optional<DecrescimoTabela> PrimeiroDecrescimo(const std::vector<CotaAvaliada>& tabela) {
    std::optional<DecrescimoTabela> r;
    std::optional<size_t> anterior;
    for (size_t i = 0; i < tabela.size(); ++i) {
        if (std::isnan(tabela[i].vazao))
            continue;
        if (anterior && tabela[i].vazao < tabela[*anterior].vazao) {
            if (!r)
                r = DecrescimoTabela{i, *anterior, 0};
            ++r->total;
        }
        anterior = i;
    }
    return r;
}

QString AvisoNaoMonotonica(const std::vector<CotaAvaliada>& tabela) {
    const auto d = PrimeiroDecrescimo(tabela);
    if (!d)
        return QString();
    const CotaAvaliada& a = tabela[d->anterior];
    const CotaAvaliada& b = tabela[d->posicao];
    QString t = QStringLiteral(
                    "A tabela não é monotônica: a vazão diminui de %1 m³/s em %2 cm "
                    "para %3 m³/s em %4 cm")
                    .arg(textoVazaoTabela(a.vazao), numeroTexto(a.cota), textoVazaoTabela(b.vazao),
                         numeroTexto(b.cota));
    // The total includes the first drop, so a total of 2 means one more drop beyond the one
    // described.
    if (d->total == 2)
        t += QStringLiteral(" e em mais uma cota");
    else if (d->total > 2)
        t += QStringLiteral(" e em mais %1 cotas").arg(d->total - 1);
    return t + QLatin1Char('.');
}

// Keeps only integer stages (within 1e-6) and groups them by decimetre. Each row holds the table
// positions of the stages at its 0–9 cm offsets, or −1. Negative stages go to the decimetre below:
// −3 cm falls in row −10 at offset 7, and 123 cm in row 120 at offset 3.
std::vector<LinhaDecimetro> TabelaDecimetrica(const std::vector<CotaAvaliada>& tabela) {
    std::vector<LinhaDecimetro> linhas;
    for (size_t i = 0; i < tabela.size(); ++i) {
        const double cota = tabela[i].cota;
        const double inteira = std::round(cota);
        // Stages beyond 1e15 in magnitude are skipped before the conversion to long long.
        if (std::fabs(cota - inteira) > 1e-6 || std::fabs(inteira) > 1e15)
            continue;
        const auto cm = static_cast<long long>(inteira);
        const long long dm = (cm >= 0 ? cm / 10 : -((-cm + 9) / 10)) * 10;
        // Stages come in increasing order; a lower one only with a negative step.
        if (!linhas.empty() && dm < linhas.back().cota)
            continue;
        if (linhas.empty() || linhas.back().cota < dm)
            linhas.push_back({dm, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}});
        linhas.back().posicoes[static_cast<size_t>(cm - dm)] = static_cast<int>(i);
    }
    return linhas;
}

// Merges consecutive filled offsets that have the same situation text into ranges. A single range
// gives its text alone; several give text such as "0–4 medida; 5–9 extrapolada". Empty offsets are
// skipped, so equal texts separated only by empty offsets still merge.
QString SituacaoDecimetro(const LinhaDecimetro& linha, const std::vector<CotaAvaliada>& tabela) {
    struct Trecho {
        int de, ate;
        QString texto;
    };
    std::vector<Trecho> trechos;
    for (int cm = 0; cm < 10; ++cm) {
        const int p = linha.posicoes[static_cast<size_t>(cm)];
        if (p < 0)
            continue;
        const QString texto = textoSituacao(tabela[static_cast<size_t>(p)]);
        if (!trechos.empty() && trechos.back().texto == texto)
            trechos.back().ate = cm;
        else
            trechos.push_back({cm, cm, texto});
    }
    if (trechos.size() == 1)
        return trechos.front().texto;
    QStringList partes;
    for (const Trecho& t : trechos)
        partes << (t.de == t.ate ? QString::number(t.de)
                                 : QStringLiteral("%1–%2").arg(t.de).arg(t.ate)) +
                      QLatin1Char(' ') + t.texto;
    return partes.join(QStringLiteral("; "));
}

// NaN or infinite discharges print as an empty string.
QString textoVazaoTabela(double vazao) {
    return std::isfinite(vazao) ? formatar(vazao, QStringLiteral("###0.000")) : QString();
}

// Writes the stage without fixed decimals and the discharge with three. A gap row shows its two
// curves as text; other rows give the curve number as a number.
GradeExportacao GradeLista(const CabecalhoTabela& cabecalho,
                           const std::vector<CotaAvaliada>& tabela) {
    GradeExportacao grade;
    grade.reserve(tabela.size() + 5);
    cabecalhoGrade(grade, cabecalho);
    grade.push_back(textos({QStringLiteral("Cota (cm)"), QStringLiteral("Vazão (m³/s)"),
                            QStringLiteral("Curva"), QStringLiteral("Situação")}));
    for (const CotaAvaliada& c : tabela) {
        std::vector<CelulaExportacao>& linha = grade.emplace_back();
        linha.reserve(4);
        linha.emplace_back(NumeroMostrado{c.cota, -1});
        linha.emplace_back(NumeroMostrado{c.vazao, 3});
        if (c.curvaAcima != 0)
            linha.emplace_back(std::in_place_type<QString>, textoCurva(c));
        else
            linha.emplace_back(static_cast<double>(c.curva));
        linha.emplace_back(std::in_place_type<QString>, textoSituacao(c));
    }
    return grade;
}

// The title row puts the offsets 0–9 between the stage and situation columns. Missing positions
// become default cells, which TextoCsv writes as nothing, so every data row keeps twelve columns.
GradeExportacao GradeDecimetrica(const CabecalhoTabela& cabecalho,
                                 const std::vector<CotaAvaliada>& tabela,
                                 const std::vector<LinhaDecimetro>& linhas) {
    GradeExportacao grade;
    grade.reserve(linhas.size() + 5);
    cabecalhoGrade(grade, cabecalho);
    std::vector<CelulaExportacao>& titulos =
        grade.emplace_back(textos({QStringLiteral("Cota (cm)")}));
    for (int cm = 0; cm < 10; ++cm)
        titulos.emplace_back(static_cast<double>(cm));
    titulos.emplace_back(std::in_place_type<QString>, QStringLiteral("Situação"));
    for (const LinhaDecimetro& l : linhas) {
        std::vector<CelulaExportacao>& linha = grade.emplace_back();
        linha.reserve(12);
        linha.emplace_back(static_cast<double>(l.cota));
        for (int p : l.posicoes)
            if (p >= 0)
                linha.emplace_back(NumeroMostrado{tabela[static_cast<size_t>(p)].vazao, 3});
            else
                linha.emplace_back();
        linha.emplace_back(std::in_place_type<QString>, SituacaoDecimetro(l, tabela));
    }
    return grade;
}

// Portuguese mode uses ";" as separator and a decimal comma; otherwise the separator is "," and
// the decimal a point. Rows end in CRLF. A non-finite number leaves its cell empty and is counted
// into *vazios when that pointer is given.
QString TextoCsv(const GradeExportacao& grade, bool portugues, int* vazios) {
    const QChar separador = portugues ? QLatin1Char(';') : QLatin1Char(',');
    int naoNumeros = 0;
    QString texto;
    texto.reserve(static_cast<qsizetype>(grade.size()) * 40);
    for (const auto& linha : grade) {
        for (size_t i = 0; i < linha.size(); ++i) {
            if (i > 0)
                texto += separador;
            const CelulaExportacao& celula = linha[i];
            if (const auto* t = std::get_if<QString>(&celula)) {
                texto += textoCsv(*t, separador);
                continue;
            }
            const double* v = std::get_if<double>(&celula);
            const auto* n = std::get_if<NumeroMostrado>(&celula);
            if (!v && !n)
                continue;
            if (!std::isfinite(v ? *v : n->valor)) {
                ++naoNumeros;
                continue;
            }
            // Plain doubles keep full precision through numeroCsv, while NumeroMostrado cells keep
            // their display rounding.
            QString numero = v ? numeroCsv(*v, false) : numeroMostrado(*n);
            if (portugues)
                numero.replace(QLatin1Char('.'), QLatin1Char(','));
            texto += numero;
        }
        texto += QStringLiteral("\r\n");
    }
    if (vazios)
        *vazios = naoNumeros;
    return texto;
}

// Matches the extension case-insensitively; any other extension gives no format.
std::optional<FormatoTabela> formatoPorExtensao(const QString& arquivo) {
    const QString nome = arquivo.toLower();
    if (nome.endsWith(QStringLiteral(".xlsx")))
        return FormatoTabela::Xlsx;
    if (nome.endsWith(QStringLiteral(".xls")))
        return FormatoTabela::Xls;
    if (nome.endsWith(QStringLiteral(".csv")))
        return FormatoTabela::Csv;
    return std::nullopt;
}

// CSV is encoded as UTF-8 and written with the shown bytes prepended, returning how many
// non-finite numbers were left empty. The other formats go through EscritorPlanilha. Before that,
// .xls grids are checked against the row limit and the file name must agree with the choice of
// xlsx.
int ExportarTabela(const GradeExportacao& grade, const QString& arquivo, FormatoTabela formato,
                   bool csvPortugues) {
    const QString nome = QDir::toNativeSeparators(arquivo);
    if (formato == FormatoTabela::Csv) {
        int vazios = 0;
        const QByteArray texto = TextoCsv(grade, csvPortugues, &vazios).toUtf8();
        gravarArquivo(arquivo, "\xEF\xBB\xBF" + texto);
        return vazios;
    }
    if (formato == FormatoTabela::Xls && grade.size() > static_cast<size_t>(linhasBiff5))
        throw ErroLumeno(QStringLiteral("A tabela tem %1 linhas e uma planilha .xls comporta %2. "
                                        "Exporte-a como .xlsx ou CSV, ou aumente o passo.")
                             .arg(grade.size())
                             .arg(linhasBiff5),
                         QStringLiteral("Atenção"));
    // The spreadsheet writer picks BIFF5 or xlsx by the name.
    if ((formato == FormatoTabela::Xlsx) != (formatoPorExtensao(arquivo) == FormatoTabela::Xlsx))
        throw ErroLumeno(
            QStringLiteral("O nome do arquivo %1 não corresponde ao formato escolhido.").arg(nome));
    // Grid rows and columns map to sheet rows and columns from zero. NumeroMostrado cells are
    // written with their full value, without display rounding.
    EscritorPlanilha planilha(arquivo);
    for (size_t r = 0; r < grade.size(); ++r)
        for (size_t c = 0; c < grade[r].size(); ++c) {
            const int linha = static_cast<int>(r), coluna = static_cast<int>(c);
            const CelulaExportacao& celula = grade[r][c];
            if (const auto* t = std::get_if<QString>(&celula))
                planilha.escreverTexto(coluna, linha, *t);
            else if (const auto* v = std::get_if<double>(&celula))
                planilha.escreverNumero(coluna, linha, *v);
            else if (const auto* n = std::get_if<NumeroMostrado>(&celula))
                planilha.escreverNumero(coluna, linha, n->valor);
        }
    planilha.fechar();
    return planilha.valoresVazios();
}

}  // namespace lumeno
