/*
 * Checks a rating-curve segment against its measurements and turns the outcome into report and
 * spreadsheet rows. ValidarCurva evaluates the curve at each usable measured stage, keeps the log
 * and percentage deviations, and derives into one ValidacaoCurva the standard error Se, the 95 %
 * band data of a power curve, the three tests and the outlier flags. ErroPadraoRelacaoMedia,
 * FaixaConfianca and DescreverValidacao read only that result, so it must come from ValidarCurva
 * on the same curve; AtipicasPorMedicao and PlanilhaValidacao call ValidarCurva afresh for each
 * curve they are given.
 */
#include "validation/ValidacaoCurva.h"

#include "app/Formato.h"
#include "curves/AjusteCurva.h"
#include "curves/TracadoCurva.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lumeno {

namespace {

// Deviations smaller than this (in ln Q) are rounding, not measurement: they count as 0.
constexpr double desvioNulo = 1e-12;

// Measurement numbers of the rows flagged at least `nivel`, for the texts.
QString numerosAtipicos(const ValidacaoCurva& v, Atipica nivel) {
    // Numbers appear in the order of v.medicoes, which follows the curve's measurement rows.
    QStringList numeros;
    for (const MedicaoValidada& m : v.medicoes)
        if (m.atipica >= nivel)
            numeros << numeroTexto(m.numero);
    return numeros.join(QStringLiteral(", "));
}

QString insuficiente(const ValidacaoCurva& v) {
    // Message for figures whose shortfall lies in the measurements themselves rather than in zero
    // deviations left out.
    return QStringLiteral("%1 medições; são necessárias ao menos %2").arg(v.N()).arg(minimoAmostra);
}

}  // namespace

QString textoAtipica(Atipica a) {
    switch (a) {
        case Atipica::Aviso:
            return QStringLiteral("> 2 Se");
        case Atipica::Marcada:
            return QStringLiteral("> 3 Se");
        case Atipica::Nao:
            break;
    }
    // Atipica::Nao, and any unlisted value, give an empty text.
    return QString();
}

QString numeroValidacao(double valor, int casas) {
    // Infinite values become a symbol since the number pattern cannot show them; the pattern is
    // "0." plus casas zeros, so casas = 3 gives "0.000".
    if (std::isinf(valor))
        return valor > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");
    return formatar(valor, QStringLiteral("0.") + QString(casas, QLatin1Char('0')));
}

int ValidacaoCurva::testesFeitos() const {
    int n = 0;
    // Only the sign, run and bias tests count; the outlier rows never enter these totals.
    for (const ResultadoTeste* t : {&sinais, &sequencias, &vies})
        n += t->veredito != Veredito::AmostraInsuficiente;
    return n;
}

int ValidacaoCurva::testesAprovados() const {
    int n = 0;
    for (const ResultadoTeste* t : {&sinais, &sequencias, &vies})
        n += t->veredito == Veredito::Passa;
    return n;
}

ValidacaoCurva ValidarCurva(const CurvaTrecho& curva) {
    ValidacaoCurva v;
    v.algoritmo = curva.Algoritmo;
    const bool potencial = curva.Algoritmo == AlgoritmoCurva::Potencial;
    const bool polinomial = curva.Algoritmo == AlgoritmoCurva::Polinomial ||
                            curva.Algoritmo == AlgoritmoCurva::PolinomialMetros;
    const bool tabela = curva.Algoritmo == AlgoritmoCurva::Tabela;
    // A polynomial of degree g has g + 1 coefficients (at least 1); the other curves count as two.
    // Se divides by N minus this, so e.g. N = 7 on a power curve gives 5 degrees of freedom.
    v.parametros = polinomial ? std::max(curva.Grau + 1, 1) : 2;
    v.h0 = potencial ? curva.H0 : 0;

    for (const LinhaMedida& linha : curva.Medicoes) {
        // Rows flagged as obligatory points are counted apart and never tested.
        if (linha.pontoObrigatorio >= 1) {
            ++v.obrigatorias;
            continue;
        }
        double qc = 0;
        // qc stays 0 when the curve is not evaluated here: a power curve with K ≤ 0 or the
        // stage/100 at or below H0, a polynomial with negative degree, or any other algorithm;
        // such rows then fall into deixadas.
        if (potencial && curva.K > 0 && linha.cota / 100 > curva.H0)
            qc = VazaoCurva(curva, linha.cota);
        else if ((polinomial && curva.Grau >= 0) || tabela)
            qc = VazaoCurva(curva, linha.cota);
        // The negated comparisons also catch NaN discharges.
        if (!(linha.vazao > 0) || !(qc > 0) || !std::isfinite(qc) || !std::isfinite(linha.vazao)) {
            ++v.deixadas;
            continue;
        }
        MedicaoValidada m;
        m.numero = linha.numero;
        m.data = linha.data;
        m.cota = linha.cota;
        m.vazao = linha.vazao;
        m.vazaoCalculada = qc;
        // The log deviation is positive when the measurement lies above the curve; desvioRelativo
        // takes the curve's discharge as base, percentual the measured one, with the opposite
        // sign.
        m.desvioLog = std::log(linha.vazao) - std::log(qc);
        m.desvioRelativo = (linha.vazao - qc) / qc * 100;
        m.percentual = (qc - linha.vazao) / linha.vazao * 100;
        // A measurement on the curve but for the rounding of the arithmetic has no sign.
        if (std::fabs(m.desvioLog) < desvioNulo)
            m.desvioLog = m.desvioRelativo = m.percentual = 0;
        v.medicoes.push_back(m);
    }

    const int N = v.N();
    // Se needs at least one degree of freedom; otherwise possuiErroPadrao stays false and the band
    // and outlier steps are skipped.
    if (N > v.parametros) {
        double quadrados = 0;
        for (const MedicaoValidada& m : v.medicoes)
            quadrados += m.desvioLog * m.desvioLog;
        v.Se = std::sqrt(quadrados / (N - v.parametros));
        v.possuiErroPadrao = true;
    }

    // On a power curve every kept row has stage/100 above h0 (its qc would be 0 otherwise), so
    // each logarithm here is finite.
    if (potencial && v.possuiErroPadrao) {
        double soma = 0;
        for (const MedicaoValidada& m : v.medicoes)
            soma += std::log(m.cota / 100 - v.h0);
        v.mediaLn = soma / N;
        double quadrados = 0;
        for (const MedicaoValidada& m : v.medicoes) {
            const double x = std::log(m.cota / 100 - v.h0) - v.mediaLn;
            quadrados += x * x;
        }
        v.somaQuadradosLn = quadrados;
        // Rows at one stage leave only the rounding of the mean in the sum: no band.
        const bool cotasDistintas =
            std::any_of(v.medicoes.begin(), v.medicoes.end(),
                        [&](const MedicaoValidada& m) { return m.cota != v.medicoes[0].cota; });
        if (cotasDistintas && quadrados > 0) {
            // Reaching here on a power curve requires N > 2, so N − 2 is at least 1.
            v.tFaixa = TCritico95(N - 2);
            v.possuiFaixa = true;
        }
    }

    // percentuais receives desvioRelativo, the deviation relative to the curve's discharge.
    std::vector<double> desvios, percentuais;
    desvios.reserve(static_cast<size_t>(N));
    percentuais.reserve(static_cast<size_t>(N));
    for (const MedicaoValidada& m : v.medicoes) {
        desvios.push_back(m.desvioLog);
        percentuais.push_back(m.desvioRelativo);
    }
    v.sinais = TesteSinais(desvios);
    v.vies = TesteVies(percentuais);

    // The run test needs the deviations by stage; stable_sort keeps rows at equal stages in input
    // order, so the sequence and S are reproducible.
    std::vector<size_t> ordem(static_cast<size_t>(N));
    std::iota(ordem.begin(), ordem.end(), size_t{0});
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](size_t a, size_t b) { return v.medicoes[a].cota < v.medicoes[b].cota; });
    std::vector<double> porCota;
    porCota.reserve(ordem.size());
    for (size_t i : ordem)
        porCota.push_back(v.medicoes[i].desvioLog);
    v.sequencias = TesteSequencias(porCota);

    // Outliers need a full sample and Se; with Se = 0 no deviation exceeds the thresholds. E.g. Se
    // = 0.05 marks |d| > 0.15 and warns for 0.10 < |d| ≤ 0.15; atipicas2 counts both levels,
    // atipicas3 only the marked ones.
    if (N >= minimoAmostra && v.possuiErroPadrao) {
        v.atipicasAvaliadas = true;
        for (MedicaoValidada& m : v.medicoes) {
            const double d = std::fabs(m.desvioLog);
            if (d > 3 * v.Se)
                m.atipica = Atipica::Marcada;
            else if (d > 2 * v.Se)
                m.atipica = Atipica::Aviso;
            v.atipicas2 += m.atipica != Atipica::Nao;
            v.atipicas3 += m.atipica == Atipica::Marcada;
        }
    }
    return v;
}

std::optional<double> ErroPadraoRelacaoMedia(const ValidacaoCurva& v, double cota) {
    // No value without a band, or where stage/100 is at or below h0 and the logarithm is
    // undefined.
    if (!v.possuiFaixa || !(cota / 100 > v.h0))
        return std::nullopt;
    const double x = std::log(cota / 100 - v.h0) - v.mediaLn;
    // Se·√(1/N + x²/Σx²) at ln(h − h0), smallest, Se/√N, at the mean of the logarithms and growing
    // towards either end.
    return v.Se * std::sqrt(1.0 / v.N() + x * x / v.somaQuadradosLn);
}

std::vector<PontoFaixa> FaixaConfianca(const CurvaTrecho& curva, const ValidacaoCurva& v) {
    std::vector<PontoFaixa> faixa;
    if (!v.possuiFaixa)
        return faixa;
    for (const PontoCurva& p : pontosCurva(curva)) {
        const auto smr = ErroPadraoRelacaoMedia(v, p.cota);
        // Curve points outside the band's domain or without a positive finite discharge are left
        // out, so the band can be shorter than the curve.
        if (!smr || !(p.vazao > 0) || !std::isfinite(p.vazao))
            continue;
        // Deviations are in ln Q, so the band is multiplicative: e.g. t·s = 0.1 gives about
        // Q/1.105 below and Q·1.105 above.
        const double fator = std::exp(v.tFaixa * *smr);
        faixa.push_back({p.cota, p.vazao, p.vazao / fator, p.vazao * fator});
    }
    return faixa;
}

std::vector<LinhaValidacao> DescreverValidacao(const ValidacaoCurva& v) {
    std::vector<LinhaValidacao> linhas;
    const int N = v.N();
    const QString naoPassa = textoVeredito(Veredito::NaoPassa);
    const QString passa = textoVeredito(Veredito::Passa);
    const QString amostraInsuficiente = textoVeredito(Veredito::AmostraInsuficiente);

    {
        // Each LinhaValidacao is filled as figure, description, result, value and count;
        // PlanilhaValidacao writes them back in a different column order.
        QStringList partes{QString::number(N)};
        if (v.deixadas > 0)
            partes << QStringLiteral(
                          "%1 deixada(s) de lado (vazão não positiva ou cota abaixo "
                          "de h0)")
                          .arg(v.deixadas);
        if (v.obrigatorias > 0)
            partes << QStringLiteral("%1 linha(s) de ponto obrigatório não entram")
                          .arg(v.obrigatorias);
        linhas.push_back({QStringLiteral("Medições usadas"), partes.join(QStringLiteral("; ")),
                          QString(), std::nullopt, N});
    }

    if (v.possuiErroPadrao)
        linhas.push_back({QStringLiteral("Erro padrão (Se)"),
                          QStringLiteral("%1 (%2 %); %3 graus de liberdade")
                              .arg(numeroValidacao(v.Se, 4), numeroValidacao(100 * v.Se))
                              .arg(N - v.parametros),
                          QString(), v.Se, N - v.parametros});
    else
        linhas.push_back({QStringLiteral("Erro padrão (Se)"),
                          QStringLiteral("%1 medições; são necessárias ao menos %2")
                              .arg(N)
                              .arg(v.parametros + 1),
                          amostraInsuficiente, std::nullopt, N});

    {
        LinhaValidacao l{QStringLiteral("Faixa de 95 % da relação média"), QString(), QString(),
                         std::nullopt, std::nullopt};
        if (v.algoritmo != AlgoritmoCurva::Potencial) {
            l.descricao = QStringLiteral("não se aplica a curvas polinomiais");
        } else if (!v.possuiFaixa) {
            l.descricao =
                QStringLiteral("%1 medições; são necessárias ao menos 3, em cotas distintas")
                    .arg(N);
            l.resultado = amostraInsuficiente;
        } else {
            // Narrowest at the mean of ln(h − h0), widest at one end of the stages.
            double cotaMin = v.medicoes.front().cota, cotaMax = cotaMin;
            for (const MedicaoValidada& m : v.medicoes) {
                cotaMin = std::min(cotaMin, m.cota);
                cotaMax = std::max(cotaMax, m.cota);
            }
            // At x = 0 the formula gives Se/√N; times 100 reads the ln half-width as a percentage.
            // possuiFaixa, with every kept row above h0, makes both optionals below hold a value.
            const double centro = 100 * v.tFaixa * v.Se / std::sqrt(static_cast<double>(N));
            const double extremo =
                100 * v.tFaixa *
                std::max(*ErroPadraoRelacaoMedia(v, cotaMin), *ErroPadraoRelacaoMedia(v, cotaMax));
            l.descricao = QStringLiteral("±%1 % no centro a ±%2 % nos extremos; t(%3) = %4")
                              .arg(numeroValidacao(centro), numeroValidacao(extremo))
                              .arg(N - 2)
                              .arg(numeroValidacao(v.tFaixa, 3));
            l.valor = v.tFaixa;
            l.contagem = N - 2;
        }
        linhas.push_back(l);
    }

    // Each test with its statistic and its count (P, S, or N for the bias test).
    auto teste = [&](const QString& figura, const ResultadoTeste& t, int contagem,
                     const QString& texto) {
        if (t.veredito != Veredito::AmostraInsuficiente)
            linhas.push_back({figura, texto, textoVeredito(t.veredito), t.estatistica, contagem});
        else if (t.n == N)
            linhas.push_back({figura, insuficiente(v), amostraInsuficiente, std::nullopt, t.n});
        else
            linhas.push_back({figura,
                              QStringLiteral("%1 desvios não nulos; são necessários ao menos %2")
                                  .arg(t.n)
                                  .arg(minimoAmostra),
                              amostraInsuficiente, std::nullopt, t.n});
    };
    teste(QStringLiteral("Teste de sinais"), v.sinais, v.sinais.contagem,
          QStringLiteral("%1 positivos de %2; z = %3 (limite %4)")
              .arg(v.sinais.contagem)
              .arg(v.sinais.n)
              .arg(numeroValidacao(v.sinais.estatistica), numeroValidacao(v.sinais.limite)));
    teste(QStringLiteral("Teste de sequências"), v.sequencias, v.sequencias.contagem,
          QStringLiteral("%1 mudanças de sinal em %2, por cota; z = %3 (limite %4, unilateral: "
                         "poucas mudanças)")
              .arg(v.sequencias.contagem)
              .arg(v.sequencias.n)
              .arg(numeroValidacao(v.sequencias.estatistica),
                   numeroValidacao(v.sequencias.limite, 3)));
    teste(QStringLiteral("Teste de viés"), v.vies, v.vies.n,
          QStringLiteral("média %1 % ± %2 %; t = %3 (limite %4)")
              .arg(numeroValidacao(v.vies.media), numeroValidacao(v.vies.erroPadrao),
                   numeroValidacao(v.vies.estatistica), numeroValidacao(v.vies.limite, 3)));

    for (const auto& [nivel, quantas, rotulo] :
         {std::tuple{Atipica::Aviso, v.atipicas2, QStringLiteral("Atípicas (> 2 Se)")},
          std::tuple{Atipica::Marcada, v.atipicas3, QStringLiteral("Atípicas (> 3 Se)")}}) {
        if (!v.atipicasAvaliadas) {
            linhas.push_back({rotulo, insuficiente(v), amostraInsuficiente, std::nullopt, N});
            continue;
        }
        // The 2 Se row lists every row above 2 Se, marked ones included.
        QString texto = quantas == 0 ? QStringLiteral("nenhuma")
                                     : QString::number(quantas) + QStringLiteral(": nº ") +
                                           numerosAtipicos(v, nivel);
        if (nivel == Atipica::Marcada && quantas > 0)
            texto += QStringLiteral(" (marcadas no gráfico)");
        QString resultado = passa;
        // Rows above 2 Se only draw attention; any row above 3 Se fails.
        if (quantas > 0)
            resultado = nivel == Atipica::Marcada ? naoPassa : QStringLiteral("atenção");
        linhas.push_back({rotulo, texto, resultado, std::nullopt, quantas});
    }

    // E.g. "2 de 3" when one test fails; a test short of values counts in neither figure.
    linhas.push_back({QStringLiteral("Testes aprovados"),
                      QStringLiteral("%1 de %2").arg(v.testesAprovados()).arg(v.testesFeitos()),
                      QString(), std::nullopt, v.testesAprovados()});
    return linhas;
}

std::map<double, Atipica> AtipicasPorMedicao(const std::vector<const CurvaTrecho*>& curvas) {
    std::map<double, Atipica> atipicas;
    // A measurement number met in several curves keeps the flag from the last curve in the list
    // that used it.
    for (const CurvaTrecho* curva : curvas)
        for (const MedicaoValidada& m : ValidarCurva(*curva).medicoes)
            atipicas[m.numero] = m.atipica;
    return atipicas;
}

std::vector<QVariantList> PlanilhaValidacao(const std::vector<const CurvaTrecho*>& curvas) {
    std::vector<QVariantList> linhas;
    linhas.push_back({QStringLiteral("Validação das curvas")});
    // A t without spread is infinite: a word, as spreadsheets hold no such number.
    auto opcional = [](const auto& v) {
        // An empty optional becomes a null cell; integer counts pass through double.
        if (!v)
            return QVariant();
        const auto x = static_cast<double>(*v);
        return std::isfinite(x) ? QVariant(x) : QVariant(QStringLiteral("infinito"));
    };
    // Layout: one title row, then per curve a blank row, a heading, a column header and one row
    // per description line.
    for (size_t i = 0; i < curvas.size(); ++i) {
        const CurvaTrecho& c = *curvas[i];
        const QString nome = descricaoAlgoritmo(c);
        linhas.push_back({});
        linhas.push_back({QStringLiteral("Curva %1 - %2").arg(i + 1).arg(nome)});
        linhas.push_back({QStringLiteral("Figura"), QStringLiteral("Valor"),
                          QStringLiteral("Contagem"), QStringLiteral("Resultado"),
                          QStringLiteral("Detalhe")});
        // An empty result text is written as a null cell rather than an empty string.
        for (const LinhaValidacao& l : DescreverValidacao(ValidarCurva(c)))
            linhas.push_back({l.figura, opcional(l.valor), opcional(l.contagem),
                              l.resultado.isEmpty() ? QVariant() : QVariant(l.resultado),
                              l.descricao});
    }
    return linhas;
}

}  // namespace lumeno
