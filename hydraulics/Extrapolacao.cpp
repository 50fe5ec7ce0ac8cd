/*
 * Computes the 30-point extrapolations of a rating curve. NovaExtrapolacao fills the stages,
 * CalcularValoresDiversos fills the section factors and areas of the record and of each
 * measurement, and then ExtrapolarLogaritmica, ExtrapolarStevens (after RegressaoStevens) or
 * ExtrapolarManning writes the discharges. Stevens and Manning read registro.fatores, so
 * CalcularValoresDiversos must run on the same record first; the logarithmic method needs only the
 * stages. Each Extrapolar function ends in verificarVazoes, which throws on a discharge that is
 * not finite. LerMargens stands apart: it queries the station's section points for the heights of
 * the banks.
 */
#include "hydraulics/Extrapolacao.h"

#include "app/ErroLumeno.h"
#include "curves/AjusteCurva.h"
#include "data/Consulta.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <unordered_map>

namespace lumeno {

namespace {

// Title shared by every refusal this file raises.
const QString atencao = QStringLiteral("Atenção!");

// Walks the points in order of stage, so the message names the lowest stage whose discharge is NaN
// or infinite.
void verificarVazoes(const RegistroExtrapolacao& registro) {
    for (const PontoExtrapolado& p : registro.pontos)
        if (!std::isfinite(p.vazao))
            throw ErroLumeno(QStringLiteral("Não é possível extrapolar: a vazão calculada na cota "
                                            "%1 cm não é um número finito.")
                                 .arg(p.cota),
                             atencao);
}

}  // namespace

double VazaoAoLongo(const RegistroExtrapolacao& registro, double cota) {
    const auto& p = registro.pontos;
    size_t k = 0;
    // Advances past every point at or below the stage, so with repeated stages k lands on the last
    // of them.
    while (k + 1 < p.size() && p[k + 1].cota <= cota)
        ++k;
    // Returning here for an exact stage or the last point avoids dividing by zero between two
    // equal stages. Example: stages 100 and 110 with discharges 5 and 7 give 5 + 2·5/10 = 6 at
    // stage 105.
    if (p[k].cota == cota || k + 1 == p.size())
        return p[k].vazao;
    return p[k].vazao +
           (p[k + 1].vazao - p[k].vazao) * (cota - p[k].cota) / (p[k + 1].cota - p[k].cota);
}

std::array<double, pontosExtrapolacao> CotasExtrapoladas(double cotaTopo, double cotaAlvo) {
    std::array<double, pontosExtrapolacao> h{};
    const long double topo = cotaTopo;
    // The step is computed in long double so that the truncation below errs as little as possible.
    // Example: top 100 and target 390 give a step of 10, so the stages run 100, 110, … 390.
    const long double passo = (static_cast<long double>(cotaAlvo) - topo) / 29;
    for (int k = 1; k <= pontosExtrapolacao; ++k) {
        const long double cota = topo + passo * (k - 1);
        h[static_cast<size_t>(k - 1)] = static_cast<double>(std::trunc(cota));
    }
    return h;
}

double Potencia0666(double r) {
    // The negated test also sends NaN to 0.
    if (!(r > 0))
        return 0;
    return std::exp2(0.666 * std::log2(r));
}

RegistroExtrapolacao NovaExtrapolacao(int metodo, double cotaTopo, double cotaAlvo,
                                      std::uint32_t cor) {
    RegistroExtrapolacao r;
    r.metodo = metodo;
    r.cor = cor;
    const auto cotas = CotasExtrapoladas(cotaTopo, cotaAlvo);
    for (size_t k = 0; k < cotas.size(); ++k)
        r.pontos[k].cota = cotas[k];
    return r;
}

void CalcularValoresDiversos(SecaoTransversal& secao,
                             const std::vector<MedicaoExtrapolacao>& medicoes,
                             RegistroExtrapolacao& registro, std::vector<double>& fatoresMedicoes,
                             int tarefas) {
    // Stages are whole centimetres and repeat across a station's measurements: the
    // section is computed once per distinct stage.
    std::unordered_map<double, std::size_t> indiceDaCota;
    // Example: measurements at 120, 150 and 120 cm give two distinct stages; both measurements at
    // 120 point to index 0.
    indiceDaCota.reserve(medicoes.size());
    std::vector<double> cotas;
    std::vector<std::size_t> indiceDaMedicao(medicoes.size());
    for (std::size_t i = 0; i < medicoes.size(); ++i) {
        const auto [it, nova] = indiceDaCota.try_emplace(medicoes[i].cota, cotas.size());
        if (nova)
            cotas.push_back(medicoes[i].cota);
        indiceDaMedicao[i] = it->second;
    }

    // An explicit count of tasks is taken as given; otherwise one block per core, at least 1 when
    // the core count is unknown.
    std::size_t blocos =
        tarefas > 0 ? std::size_t(tarefas) : std::max(1u, std::thread::hardware_concurrency());
    // With automatic tasks, fewer than 200,000 stage-by-point evaluations stay on one thread.
    if (tarefas <= 0 && cotas.size() * std::size_t(secao.totalPontos()) < 200000)
        blocos = 1;
    // No more blocks than stages, and at least one even with no measurements, so limite never
    // divides by zero.
    blocos = std::max<std::size_t>(1, std::min(blocos, cotas.size()));
    std::vector<GeometriaSecao> geometrias(cotas.size());
    // CARGEO takes the section by non-const reference, so each thread needs a section of its own;
    // the stage is divided by 100 from centimetres to metres.
    auto calcular = [&cotas, &geometrias](SecaoTransversal& s, std::size_t de, std::size_t ate) {
        for (std::size_t k = de; k < ate; ++k)
            geometrias[k] = s.CARGEO(cotas[k] / 100);
    };
    {
        // Even split of the stage indices. Example: 10 stages in 3 blocks give the ranges [0,3),
        // [3,6), [6,10).
        auto limite = [&](std::size_t b) { return cotas.size() * b / blocos; };
        // Declared before the threads so that they are destroyed after them: the jthreads join
        // first, while their copies still exist.
        std::vector<SecaoTransversal> copias(blocos - 1, secao);
        std::vector<std::jthread> auxiliares;
        auxiliares.reserve(blocos - 1);
        for (std::size_t b = 1; b < blocos; ++b)
            auxiliares.emplace_back([&, b] { calcular(copias[b - 1], limite(b), limite(b + 1)); });
        // The calling thread takes the first block on the original section; the closing brace
        // joins the helpers before geometrias is read.
        calcular(secao, 0, limite(1));
    }

    fatoresMedicoes.resize(medicoes.size());
    for (std::size_t i = 0; i < medicoes.size(); ++i) {
        const MedicaoExtrapolacao& m = medicoes[i];
        const GeometriaSecao& g = geometrias[indiceDaMedicao[i]];
        // Only the area may come from the measurement; the hydraulic radius is always the
        // section's.
        const double area = m.area > 0 ? m.area : g.A;
        fatoresMedicoes[i] = FatorSecao(area, g.R);
    }
    for (size_t k = 0; k < registro.pontos.size(); ++k) {
        // The record's stages are computed serially on the original section, after every helper
        // has joined.
        const GeometriaSecao gk = secao.CARGEO(registro.pontos[k].cota / 100);
        registro.areas[k] = gk.A;
        registro.fatores[k] = FatorSecao(gk.A, gk.R);
    }
}

void ExtrapolarLogaritmica(const CurvaTrecho& curva, RegistroExtrapolacao& registro) {
    // Checked before any point is written, so a refused curve leaves the record untouched.
    if (curva.Algoritmo != AlgoritmoCurva::Potencial)
        throw ErroLumeno(QStringLiteral("Algoritmo não permite extrapolação logarítmica"),
                         QStringLiteral("Erro"));
    for (PontoExtrapolado& p : registro.pontos)
        p.vazao = VazaoCurva(curva, p.cota);
    registro.fatores.fill(0);
    registro.areas.fill(0);
    verificarVazoes(registro);
}

RetaStevens RegressaoStevens(const std::vector<MedicaoExtrapolacao>& medicoes,
                             const std::vector<double>& fatoresMedicoes) {
    // Surplus entries in the longer vector are ignored.
    const size_t n = std::min(medicoes.size(), fatoresMedicoes.size());
    double somaQF = 0, somaQ2 = 0, somaQ = 0, somaF = 0;
    // The same sums of magnitudes: what the rounding of the sums is measured against.
    double somaQFAbs = 0, somaQAbs = 0, somaFAbs = 0;
    for (size_t i = 0; i < n; ++i) {
        const double q = medicoes[i].vazao;
        const double f = fatoresMedicoes[i];
        somaQF += q * f;
        somaQ2 += q * q;
        somaQ += q;
        somaF += f;
        somaQFAbs += std::fabs(q * f);
        somaQAbs += std::fabs(q);
        somaFAbs += std::fabs(f);
    }
    const double dn = static_cast<double>(n);
    // In that example the denominator is 2·5 − 3² = 1.
    const double denominador = dn * somaQ2 - somaQ * somaQ;
    // Equal discharges leave a rounding residue instead of an exact zero.
    if (n == 0 || nuloNoArredondamento(denominador, dn * somaQ2 + somaQAbs * somaQAbs, n))
        throw ErroLumeno(
            QStringLiteral("Não é possível extrapolar por Stevens: todas as medições têm a mesma "
                           "vazão, e a reta entre vazão e fator de seção fica indeterminada."),
            atencao);
    // So do equal section factors (measurements at one stage, or without measured areas)
    // in the slope's numerator.
    const double numerador = dn * somaQF - somaQ * somaF;
    RetaStevens reta;
    reta.b = numerador / denominador;
    // Example continued: b = (2·13 − 3·8)/1 = 2 and a = (5·8 − 3·13)/1 = 1, the line F = 1 + 2Q
    // through (1, 3) and (2, 5).
    reta.a = (somaQ2 * somaF - somaQ * somaQF) / denominador;
    if (nuloNoArredondamento(numerador, dn * somaQFAbs + somaQAbs * somaFAbs, n) ||
        !std::isfinite(reta.b) || !std::isfinite(reta.a))
        throw ErroLumeno(
            QStringLiteral("Não é possível extrapolar por Stevens: o fator de seção das medições "
                           "não varia com a vazão (inclinação nula). Verifique a seção "
                           "transversal e as áreas das medições."),
            atencao);
    return reta;
}

void ExtrapolarStevens(const RetaStevens& reta, RegistroExtrapolacao& registro) {
    for (size_t k = 0; k < registro.pontos.size(); ++k)
        registro.pontos[k].vazao = (registro.fatores[k] - reta.a) / reta.b;
    verificarVazoes(registro);
}

std::vector<std::optional<double>> KMedicoes(const std::vector<MedicaoExtrapolacao>& medicoes,
                                             const std::vector<double>& fatoresMedicoes) {
    const size_t n = std::min(medicoes.size(), fatoresMedicoes.size());
    std::vector<std::optional<double>> k(n);
    for (size_t i = 0; i < n; ++i)
        if (fatoresMedicoes[i] > 0)
            k[i] = medicoes[i].vazao / fatoresMedicoes[i];
    return k;
}

void ExtrapolarManning(double K, RegistroExtrapolacao& registro) {
    registro.K = K;
    for (size_t k = 0; k < registro.pontos.size(); ++k)
        registro.pontos[k].vazao = K * registro.fatores[k];
    verificarVazoes(registro);
}

MargensSecao LerMargens(Conexao& conexao, int estacao) {
    MargensSecao m;
    Consulta menorCota(conexao);
    // Among several points at the lowest Y, descending X makes the first row the one farthest
    // along.
    menorCota.SQL << QStringLiteral("select x from ponto")
                  << QStringLiteral(
                         "where estacao=:est and y=(select min(y) from ponto where "
                         "estacao=:est)")
                  << QStringLiteral("order by x desc");
    menorCota.definirParametro(QStringLiteral("est"), estacao);
    menorCota.abrir();
    // The bank queries below depend on this X, so this query must run first.
    m.meio = menorCota.campo(QStringLiteral("x")).comoReal();

    Consulta esquerda(conexao);
    esquerda.SQL << QStringLiteral("select max(y) from ponto")
                 << QStringLiteral("where x<:Meio and estacao=:est;");
    Consulta direita(conexao);
    direita.SQL << QStringLiteral("select max(y) from ponto")
                << QStringLiteral("where x>:Meio and estacao=:est;");
    for (Consulta* q : {&esquerda, &direita}) {
        q->definirParametro(QStringLiteral("Meio"), m.meio);
        q->definirParametro(QStringLiteral("est"), estacao);
        q->abrir();
    }
    m.esquerda = esquerda.campo(QStringLiteral("MAX OF y")).comoReal();
    m.direita = direita.campo(QStringLiteral("MAX OF y")).comoReal();
    return m;
}

}  // namespace lumeno
