// Memory of the rating table over a wide range in long steps ("Cota final" 100,000,000 cm,
// "Passo" 10,000 cm: 10,001 stages over a million decimetres): what the table and its
// classic layout hold, and what the dialog holds while open and after it is closed. The
// counters are heap bytes in use (glibc's mallinfo2, every arena and the mapped blocks),
// measured around the work; time is incidental.
#include "TelaBench.h"
#include "analysis/ui/TTabelaCotaVazao.h"
#include "components/EditorNumero.h"
#include "curves/TabelaCotaVazao.h"

#include <QRadioButton>

#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace lumeno;

namespace {

double bytesEmUso() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

CurvaDoAjuste curva(int numero, double k, double h0, double m, double de, double ate) {
    CurvaDoAjuste c;
    c.numero = numero;
    c.curva.Algoritmo = AlgoritmoCurva::Potencial;
    c.curva.K = k;
    c.curva.H0 = h0;
    c.curva.M = m;
    c.curva.CotaMin = de;
    c.curva.CotaMax = ate;
    return c;
}

// Two segments with a gap between them and an extrapolation of the upper one.
ChaveCotaVazao chave() {
    RegistroExtrapolacao e = NovaExtrapolacao(MetodoExtrapolacao::Logaritmico, 613, 780, 0);
    for (auto& p : e.pontos)
        p.vazao = 12.5 * std::pow(p.cota / 100 - 0.8, 1.7);
    e.curva = 2;
    return ChaveCotaVazao({curva(1, 10, 0.5, 2, 60, 226), curva(2, 12.5, 0.8, 1.7, 264, 613)}, {e});
}

constexpr double cotaFinal = 1e8, passo = 1e4;

// The table, its classic layout and the grid a file of that layout is written from.
void BM_MemoriaTabelaFaixaLonga(benchmark::State& state) {
    const ChaveCotaVazao c = chave();
    double retidos = 0;
    size_t cotas = 0, decimetros = 0;
    for (auto _ : state) {
        const double antes = bytesEmUso();
        const auto tabela = MontarTabelaCotaVazao(c, 0, cotaFinal, passo);
        const auto linhas = TabelaDecimetrica(tabela);
        const auto grade = GradeDecimetrica({"1 Grande", "Bench", ""}, tabela, linhas);
        retidos = bytesEmUso() - antes;
        cotas = tabela.size();
        decimetros = linhas.size();
    }
    state.counters["cotas"] = static_cast<double>(cotas);
    state.counters["linhas_decimetros"] = static_cast<double>(decimetros);
    state.counters["bytes"] = retidos;
    state.counters["bytes_por_cota"] = retidos / static_cast<double>(cotas);
}
BENCHMARK(BM_MemoriaTabelaFaixaLonga)->Unit(benchmark::kMillisecond);

// The dialog with that table in the classic layout, then closed.
void BM_MemoriaDialogoTabela(benchmark::State& state) {
    TelaBench janela({{100, 1}, {200, 5}});
    double aberto = 0, fechado = 0;
    for (auto _ : state) {
        const double antes = bytesEmUso();
        {
            TTabelaCotaVazao d(*janela.ctx);
            d.preparar("1 Grande", {{QStringLiteral("Bench"), [] { return chave(); }}});
            d.show();
            d.edtCotaInicial->definirValor(0);
            d.edtCotaFinal->definirValor(cotaFinal);
            d.edtPasso->definirValor(passo);
            d.Calcular();
            d.rbDecimetros->setChecked(true);
            if (d.Tabela().size() != 10001)
                state.SkipWithError("not 10,001 stages");
            aberto = bytesEmUso() - antes;
            d.done(0);
            fechado = bytesEmUso() - antes;
        }
    }
    state.counters["bytes_aberto"] = aberto;
    state.counters["bytes_apos_fechar"] = fechado;
}
BENCHMARK(BM_MemoriaDialogoTabela)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
