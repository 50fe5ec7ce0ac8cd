/*
 * Turns a station's stage record into a daily discharge series and summarises it. CotasDiarias
 * reduces readings and stored means to one stage a day. AjusteParaSerie keeps the usable curves of
 * a saved rating and sorts them lower first. CalcularSerie lays out every calendar day, fills in
 * the stages, picks a rating for each day and lets avaliar pick the segment or extrapolation.
 * SerieDaEstacao loads and checks ratings and stages before calling it, and the summaries and the
 * duration curve then read the finished series.
 */
#include "series/SerieVazoes.h"

#include "curves/AjusteCurva.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace lumeno {

namespace {

// Only Estimado and Duvidoso become flags; Real, Branco, ReguaSeca, none or any other status give
// no flag.
unsigned marcasDoStatus(qint8 status) {
    if (status == StatusCota::Estimado)
        return MarcaDia::Estimado;
    if (status == StatusCota::Duvidoso)
        return MarcaDia::Duvidoso;
    return 0;
}

// Caps the number of days a series may hold (73 200), which bounds the size of serie.dias in
// CalcularSerie.
constexpr int maximoDias = 200 * 366;

// An invalid end is open, so only two valid dates are compared; equal dates pass and give a
// one-day series.
void verificarPeriodo(const QDate& de, const QDate& ate) {
    if (de.isValid() && ate.isValid() && ate < de)
        throw ErroLumeno(QStringLiteral("O fim do período da série deve ser igual ou posterior ao "
                                        "início."),
                         QStringLiteral("Atenção"));
}

// What avaliar hands back for a day: the discharge, the curve's number (0 for an extrapolation),
// and flags to OR into the day.
struct Escolha {
    double vazao;
    int segmento;
    unsigned marcas;
};

// Requires a.segmentos to be non-empty, since s.front() is dereferenced; CalcularSerie drops
// ratings without segments first. It also relies on the order from AjusteParaSerie: with segments
// [0, 100] and [100, 300], a stage of 100 takes the first.
Escolha avaliar(const AjusteSerie& a, double h) {
    const std::vector<SegmentoSerie>& s = a.segmentos;
    const SegmentoSerie* escolhido = nullptr;
    unsigned marcas = 0;
    // Segments are sorted lower first: the first that holds the stage is the lower one.
    for (const SegmentoSerie& seg : s)
        if (seg.curva.CotaMin <= h && h <= seg.curva.CotaMax) {
            escolhido = &seg;
            break;
        }
    if (!escolhido) {
        // After the sort the front segment has the lowest CotaMin, so it is the lowest one.
        const SegmentoSerie* maisBaixo = &s.front();
        const SegmentoSerie* maisAlto = &s.front();
        // The top one: the highest CotaMax, and of those the one that starts higher.
        for (const SegmentoSerie& seg : s)
            if (seg.curva.CotaMax >= maisAlto->curva.CotaMax)
                maisAlto = &seg;
        if (h < maisBaixo->curva.CotaMin) {
            escolhido = maisBaixo;
        } else if (h > maisAlto->curva.CotaMax) {
            // Among the extrapolations whose points span the stage, the one with the greatest
            // curva wins; the >= lets a later one win on a tie.
            const RegistroExtrapolacao* extrapolacao = nullptr;
            for (const RegistroExtrapolacao& e : a.extrapolacoes)
                if (e.pontos.front().cota <= h && h <= e.pontos.back().cota &&
                    (!extrapolacao || e.curva >= extrapolacao->curva))
                    extrapolacao = &e;
            // Returns early, so an extrapolated day gets only Extrapolada and not ForaDaFaixa. Its
            // discharge is clamped at 0.
            if (extrapolacao)
                return {std::max(0.0, VazaoAoLongo(*extrapolacao, h)), 0, MarcaDia::Extrapolada};
            escolhido = maisAlto;
        } else {
            // In a gap: the segment whose range is nearer, the lower on a tie.
            double menor = std::numeric_limits<double>::infinity();
            // Every segment here lies wholly above or wholly below the stage, so the distance is
            // to its nearer end. With [0, 100] and [150, 300] and a stage of 120, the distances
            // are 20 and 30 and the first is chosen. The strict < keeps the lower segment on a
            // tie.
            for (const SegmentoSerie& seg : s) {
                const double distancia =
                    h < seg.curva.CotaMin ? seg.curva.CotaMin - h : h - seg.curva.CotaMax;
                if (distancia < menor) {
                    menor = distancia;
                    escolhido = &seg;
                }
            }
        }
        // Reached by every stage outside all ranges that no extrapolation covered.
        marcas |= MarcaDia::ForaDaFaixa;
    }
    // A segment that holds the stage never passes this test, so only out-of-range stages are
    // affected. They get Extrapolada as well only when the rating knows its measurements, which
    // means a rating that is not official.
    if (escolhido->conheceMedicoes &&
        (h > escolhido->curva.CotaMax || h < escolhido->curva.CotaMin))
        marcas |= MarcaDia::Extrapolada;
    const double q = VazaoCurva(escolhido->curva, h);
    return {q < 0 ? 0 : q, escolhido->numero, marcas};
}

}  // namespace

// Takes a single flag; a combination of flags gives an empty string.
QString textoMarca(unsigned marca) {
    switch (marca) {
        case MarcaDia::SemCota:
            return QStringLiteral("sem cota");
        case MarcaDia::SemCurva:
            return QStringLiteral("sem curva");
        case MarcaDia::ForaDaFaixa:
            return QStringLiteral("fora da faixa");
        case MarcaDia::Extrapolada:
            return QStringLiteral("extrapolada");
        case MarcaDia::Estimado:
            return QStringLiteral("estimado");
        case MarcaDia::Duvidoso:
            return QStringLiteral("duvidoso");
        default:
            return QString();
    }
}

QString textoMarcas(unsigned marcas) {
    QStringList textos;
    for (unsigned m : MarcaDia::todas)
        if (marcas & m)
            textos << textoMarca(m);
    return textos.join(QStringLiteral(", "));
}

// Merges two lists that are both in day order (substituir requires this) in one pass. For example,
// readings of 88 and 81 on day 10, plus means of 90 on day 10 and 70 on day 11, give day 10 at
// 84.5 from 2 readings and day 11 at 70 from 0.
std::vector<CotaDia> CotasDiarias(const CotasNivel& cotas) {
    std::vector<CotaDia> dias;
    // Only a capacity hint that assumes about two readings a day; the vector grows if there are
    // more.
    dias.reserve(size_t(cotas.medias.size()) + cotas.leituras.size() / 2 + 1);
    const auto& l = cotas.leituras;
    const auto& m = cotas.medias;
    size_t i = 0, j = 0;
    while (i < l.size() || j < m.size()) {
        CotaDia d;
        // When a reading and a mean fall on the same day, the readings branch runs.
        if (i < l.size() && (j >= m.size() || l[i].dia <= m[j].dia)) {
            d.dia = l[i].dia;
            double soma = 0;
            int n = 0;
            // Starts below every weight, so the first reading's status is taken even at weight 0.
            // The strict > below keeps the earliest reading among equal weights.
            int melhor = -1;
            for (; i < l.size() && l[i].dia == d.dia; ++i) {
                soma += l[i].cota;
                ++n;
                d.marcas |= marcasDoStatus(l[i].status);
                if (pesoStatusCota(l[i].status) > melhor) {
                    melhor = pesoStatusCota(l[i].status);
                    d.status = l[i].status;
                }
            }
            // The loop above ran at least once, because l[i].dia equals d.dia on entry, so n is at
            // least 1.
            d.cota = soma / n;
            d.leituras = n;
            // The stored mean of a day that has readings is not used.
            while (j < m.size() && m[j].dia <= d.dia)
                ++j;
        } else {
            d.dia = m[j].dia;
            d.cota = m[j].cota;
            d.status = m[j].status;
            d.marcas = marcasDoStatus(m[j].status);
            ++j;
        }
        dias.push_back(d);
    }
    return dias;
}

// Curves that cannot be drawn or computed, or whose range is not finite or is reversed, are
// dropped. Extrapolations are kept only when metodo is non-zero and their points are in
// non-decreasing cota.
AjusteSerie AjusteParaSerie(const AjusteSalvo& ajuste) {
    AjusteSerie a;
    a.id = ajuste.id;
    a.nome = ajuste.nome;
    a.validoDe = ajuste.validoDe;
    a.validoAte = ajuste.validoAte;
    a.oficial = ajuste.oficial;
    for (const CurvaSalva& c : ajuste.curvas) {
        const CurvaTrecho& t = c.curva;
        if (!curvaTracavel(ajuste, c) || !AlgoritmoCurva::calculavel(t.Algoritmo) ||
            !std::isfinite(t.CotaMin) || !std::isfinite(t.CotaMax) || t.CotaMin > t.CotaMax)
            continue;
        SegmentoSerie s;
        s.numero = c.numero;
        copiarParametros(t, s.curva);
        // Official ratings carry no measurement range, so avaliar's second Extrapolada check never
        // fires for them.
        s.conheceMedicoes = !ajuste.oficial;
        a.segmentos.push_back(std::move(s));
    }
    // This ordering (CotaMin, then CotaMax, then number) is the lower-first order that avaliar's
    // first match and its tie rules depend on.
    std::stable_sort(a.segmentos.begin(), a.segmentos.end(),
                     [](const SegmentoSerie& x, const SegmentoSerie& y) {
                         return std::tie(x.curva.CotaMin, x.curva.CotaMax, x.numero) <
                                std::tie(y.curva.CotaMin, y.curva.CotaMax, y.numero);
                     });
    for (const RegistroExtrapolacao& e : ajuste.extrapolacoes)
        if (e.metodo != 0 &&
            std::is_sorted(e.pontos.begin(), e.pontos.end(),
                           [](const PontoExtrapolado& x, const PontoExtrapolado& y) {
                               return x.cota < y.cota;
                           }))
            a.extrapolacoes.push_back(e);
    return a;
}

SerieVazoes CalcularSerie(const CotasNivel& cotas, std::vector<AjusteSerie> ajustes,
                          ModoAjustes modo, QDate de, QDate ate) {
    // Ratings without segments go before the mode is applied. In UmParaTodoPeriodo the first
    // rating that has curves is used, which may not be the first one listed.
    ajustes.erase(std::remove_if(ajustes.begin(), ajustes.end(),
                                 [](const AjusteSerie& a) { return a.segmentos.empty(); }),
                  ajustes.end());
    if (ajustes.empty())
        throw ErroLumeno(QStringLiteral("Nenhum dos ajustes escolhidos tem curvas para calcular "
                                        "vazões."),
                         QStringLiteral("Atenção"));
    if (modo == ModoAjustes::UmParaTodoPeriodo)
        ajustes.resize(1);
    // An open end is taken from the stage record, whose first and last days are invalid only when
    // it is empty.
    if (!de.isValid())
        de = cotas.inicio();
    if (!ate.isValid())
        ate = cotas.fim();
    if (!de.isValid() || !ate.isValid())
        throw ErroLumeno(QStringLiteral("A estação não tem cotas neste nível de consistência."),
                         QStringLiteral("Atenção"));
    verificarPeriodo(de, ate);
    // daysTo is one less than the number of days in the period, so at most maximoDias days are
    // allocated.
    if (de.daysTo(ate) >= maximoDias)
        throw ErroLumeno(QStringLiteral("O período da série passa de 200 anos; escolha um período "
                                        "menor."),
                         QStringLiteral("Atenção"));

    SerieVazoes serie;
    serie.nivel = cotas.nivel;
    serie.de = de;
    serie.ate = ate;
    const qint32 primeiro = qint32(de.toJulianDay());
    const qint32 ultimo = qint32(ate.toJulianDay());
    // Every day starts as SemCota with a NaN stage and NaN discharge, so days without a stage need
    // no further handling.
    serie.dias.resize(size_t(ultimo - primeiro + 1));
    for (qint32 d = primeiro; d <= ultimo; ++d) {
        DiaSerie& dia = serie.dias[size_t(d - primeiro)];
        dia.dia = d;
        dia.marcas = MarcaDia::SemCota;
    }
    // Stages outside the period are skipped. Assigning the flags (not ORing them) clears SemCota.
    for (const CotaDia& c : CotasDiarias(cotas)) {
        if (c.dia < primeiro || c.dia > ultimo)
            continue;
        DiaSerie& dia = serie.dias[size_t(c.dia - primeiro)];
        dia.cota = c.cota;
        dia.status = c.status;
        dia.marcas = c.marcas;
    }

    // Ratings in the order of choice: the later start first, then as listed.
    std::vector<size_t> ordem(ajustes.size());
    for (size_t i = 0; i < ordem.size(); ++i)
        ordem[i] = i;
    // A valid start sorts before an invalid one, and a later start sorts first; the stable sort
    // keeps list order among ties. For example, A from 2000, B open and C from 2010 give C, A, B.
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) {
        const QDate& x = ajustes[a].validoDe;
        const QDate& y = ajustes[b].validoDe;
        return x.isValid() && (!y.isValid() || x > y);
    });
    // Validity as day numbers, for the loop.
    struct Periodo {
        qint64 de, ate;
    };
    std::vector<Periodo> periodos;
    for (size_t i : ordem) {
        const AjusteSerie& a = ajustes[i];
        // Open ends become the extreme day numbers, so the loop compares without special cases.
        periodos.push_back({a.validoDe.isValid() ? a.validoDe.toJulianDay() : INT64_MIN,
                            a.validoAte.isValid() ? a.validoAte.toJulianDay() : INT64_MAX});
    }

    for (DiaSerie& dia : serie.dias) {
        if (dia.marcas & MarcaDia::SemCota)
            continue;
        int escolhido = -1;
        // Validity is ignored here; the list was already cut to one rating.
        if (modo == ModoAjustes::UmParaTodoPeriodo) {
            escolhido = 0;
        } else {
            // The first rating in the order of choice whose period covers the day is the one used.
            for (size_t k = 0; k < ordem.size(); ++k)
                if (dia.dia >= periodos[k].de && dia.dia <= periodos[k].ate) {
                    escolhido = int(ordem[k]);
                    break;
                }
        }
        // The day keeps its stage but has a NaN discharge and ajuste −1.
        if (escolhido < 0) {
            dia.marcas |= MarcaDia::SemCurva;
            continue;
        }
        const Escolha e = avaliar(ajustes[size_t(escolhido)], dia.cota);
        // This is an index into the filtered list that becomes serie.ajustes, and nomeAjuste reads
        // names through it.
        dia.ajuste = escolhido;
        dia.segmento = e.segmento;
        dia.vazao = e.vazao;
        dia.marcas |= e.marcas;
    }
    serie.ajustes = std::move(ajustes);
    return serie;
}

// Keeps the order in which listar returns the summaries.
std::vector<int> AjustesOficiais(Conexao& conexao, int estacao, int nivel) {
    std::vector<int> ids;
    for (const ResumoAjusteSalvo& r : AjustesSalvos(conexao).listar(estacao))
        if (r.oficial && r.nivel == nivel)
            ids.push_back(r.id);
    return ids;
}

SerieVazoes SerieDaEstacao(Conexao& conexao, int estacao, int nivel, const EscolhaAjustes& escolha,
                           const QDate& de, const QDate& ate) {
    if (escolha.ids.empty())
        throw ErroLumeno(QStringLiteral("Escolha ao menos um ajuste para calcular a série."),
                         QStringLiteral("Atenção"));
    verificarPeriodo(de, ate);
    AjustesSalvos salvos(conexao);
    std::vector<AjusteSerie> ajustes;
    for (int id : escolha.ids) {
        const AjusteSalvo a = salvos.ler(id);
        if (a.estacao != estacao)
            throw ErroLumeno(QStringLiteral("O ajuste \"%1\" é de outra estação.").arg(a.nome),
                             QStringLiteral("Atenção"));
        // Only official ratings are bound to a level; a rating fitted here passes at any level.
        if (a.oficial && a.nivel != nivel)
            throw ErroLumeno(QStringLiteral("O ajuste \"%1\" é uma curva oficial do nível de "
                                            "consistência %2; a série do nível %3 usa cotas e "
                                            "curvas do nível %3.")
                                 .arg(a.nome)
                                 .arg(a.nivel)
                                 .arg(nivel),
                             QStringLiteral("Atenção"));
        ajustes.push_back(AjusteParaSerie(a));
    }
    // The stages are trimmed to [de, ate], so an empty result means none in the period, and the
    // message then says so.
    const CotasNivel cotas = RegistroCotas(conexao).ler(estacao, nivel, de, ate);
    if (cotas.vazio())
        throw ErroLumeno(
            QStringLiteral("A estação não tem cotas do nível de consistência %1%2.")
                .arg(nivel)
                .arg(de.isValid() || ate.isValid() ? QStringLiteral(" no período escolhido")
                                                   : QString()),
            QStringLiteral("Atenção"));
    // The dates are passed as given; CalcularSerie fills open ends from the trimmed record.
    return CalcularSerie(cotas, std::move(ajustes), escolha.modo, de, ate);
}

// Each flag is counted on its own, so a day with two flags adds to both counts.
void ContagemMarcas::contar(const DiaSerie& d) {
    ++dias;
    comVazao += d.temVazao();
    semCota += (d.marcas & MarcaDia::SemCota) != 0;
    semCurva += (d.marcas & MarcaDia::SemCurva) != 0;
    foraDaFaixa += (d.marcas & MarcaDia::ForaDaFaixa) != 0;
    extrapolada += (d.marcas & MarcaDia::Extrapolada) != 0;
    estimado += (d.marcas & MarcaDia::Estimado) != 0;
    duvidoso += (d.marcas & MarcaDia::Duvidoso) != 0;
}

int ContagemMarcas::daMarca(unsigned marca) const {
    switch (marca) {
        case MarcaDia::SemCota:
            return semCota;
        case MarcaDia::SemCurva:
            return semCurva;
        case MarcaDia::ForaDaFaixa:
            return foraDaFaixa;
        case MarcaDia::Extrapolada:
            return extrapolada;
        case MarcaDia::Estimado:
            return estimado;
        case MarcaDia::Duvidoso:
            return duvidoso;
        default:
            return 0;
    }
}

QString ContagemMarcas::texto() const {
    QStringList partes;
    for (unsigned m : MarcaDia::todas)
        if (const int n = daMarca(m))
            partes << QStringLiteral("%1 %2").arg(n).arg(textoMarca(m));
    return partes.isEmpty() ? QStringLiteral("nenhum dia marcado")
                            : partes.join(QStringLiteral(", "));
}

int ResumoPeriodo::diasCalendario() const {
    // Any mes of 0 or less falls through to the year branch.
    if (mes > 0)
        return QDate(ano, mes, 1).daysInMonth();
    return QDate(ano, 1, 1).daysInYear();
}

namespace {

// Summaries of runs of days that share a key (year and month, or year).
template <class Chave>
std::vector<ResumoPeriodo> resumir(const SerieVazoes& serie, Chave chave) {
    // Relies on serie.dias being in day order: a change of key closes the current period and opens
    // the next. The mean is finalised on each change and once more after the loop.
    std::vector<ResumoPeriodo> r;
    double soma = 0;
    for (const DiaSerie& d : serie.dias) {
        const QDate data = d.data();
        const auto [ano, mes] = chave(data);
        if (r.empty() || r.back().ano != ano || r.back().mes != mes) {
            if (!r.empty() && r.back().marcas.comVazao > 0)
                r.back().media = soma / r.back().marcas.comVazao;
            soma = 0;
            r.push_back({});
            r.back().ano = ano;
            r.back().mes = mes;
        }
        ResumoPeriodo& p = r.back();
        p.marcas.contar(d);
        if (!d.temVazao())
            continue;
        soma += d.vazao;
        // The negated tests accept the first discharge against the NaN start. Because they are
        // strict, the first day of a tied maximum or minimum is kept.
        if (!(d.vazao <= p.maxima)) {
            p.maxima = d.vazao;
            p.diaMaxima = data;
        }
        if (!(d.vazao >= p.minima)) {
            p.minima = d.vazao;
            p.diaMinima = data;
        }
    }
    if (!r.empty() && r.back().marcas.comVazao > 0)
        r.back().media = soma / r.back().marcas.comVazao;
    // Only months and years (mes ≥ 0) compare against the calendar; ResumoTotal uses −1 and sets
    // its own flag.
    for (ResumoPeriodo& p : r)
        p.completo = p.mes >= 0 && p.marcas.comVazao == p.diasCalendario();
    return r;
}

}  // namespace

std::vector<ResumoPeriodo> ResumoMensal(const SerieVazoes& serie) {
    return resumir(serie, [](const QDate& d) { return std::pair{d.year(), d.month()}; });
}

std::vector<ResumoPeriodo> ResumoAnual(const SerieVazoes& serie) {
    return resumir(serie, [](const QDate& d) { return std::pair{d.year(), 0}; });
}

ResumoPeriodo ResumoTotal(const SerieVazoes& serie) {
    // A constant key gives a single period covering the whole series.
    auto r = resumir(serie, [](const QDate&) { return std::pair{0, -1}; });
    if (r.empty())
        return {};
    // The whole series is complete when each of its days has a discharge.
    r.front().completo = r.front().marcas.comVazao == r.front().marcas.dias;
    return r.front();
}

// Requires vazoes to be non-empty. For example, with n = 3 and p = 50, x = 0.5 × 4 − 1 = 1, so i =
// 1, f = 0 and the result is vazoes[1]. With p = 10, x = −0.6, so the result is the largest
// discharge.
double CurvaPermanencia::excedida(double p) const {
    const double n = double(vazoes.size());
    // Position of p among i/(n + 1), i = 1 … n, as a fractional index from 0.
    const double x = p / 100.0 * (n + 1) - 1;
    if (x <= 0)
        return vazoes.front();
    if (x >= n - 1)
        return vazoes.back();
    const auto i = static_cast<size_t>(x);
    const double f = x - double(i);
    return vazoes[i] + f * (vazoes[i + 1] - vazoes[i]);
}

// Only days with a discharge enter the curve, and only they are counted in its flags. The
// discharges are sorted largest first, the order that excedida and percentual assume.
CurvaPermanencia Permanencia(const SerieVazoes& serie) {
    CurvaPermanencia c;
    c.vazoes.reserve(serie.dias.size());
    for (const DiaSerie& d : serie.dias)
        if (d.temVazao()) {
            c.vazoes.push_back(d.vazao);
            c.marcas.contar(d);
        }
    std::sort(c.vazoes.begin(), c.vazoes.end(), std::greater<double>());
    return c;
}

}  // namespace lumeno
