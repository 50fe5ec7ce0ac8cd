/*
 * Builds a discharge series as a grid of cells in a long or monthly layout and writes it to CSV or
 * a spreadsheet. A cell is empty, a text or a number with its decimals. TextoCsvSerie renders the
 * grid as text. gravarPlanilha converts each cell for ExportarTabela, rounding each number through
 * the same text, so both formats show the same values. ExportarSerie picks the format from the
 * extension before building anything, then dispatches to one writer.
 */
#include "series/ExportacaoSerie.h"

#include "app/ErroLumeno.h"
#include "app/Formato.h"
#include "curves/TabelaCotaVazao.h"

#include <QDir>
#include <QSaveFile>

#include <optional>

namespace lumeno {

namespace {

// Row limit of an .xls sheet.
constexpr int linhasBiff5 = 16384;
constexpr int casasCota = 2;
constexpr int casasVazao = 3;

// The formatar pattern for a number of decimals: 3 gives "0.000", 0 or fewer gives "0".
QString padrao(int casas) {
    return casas > 0 ? QStringLiteral("0.") + QString(casas, QLatin1Char('0'))
                     : QStringLiteral("0");
}

QString textoNumero(const NumeroSerie& n) {
    return formatar(n.valor, padrao(n.casas));
}

// NaN becomes an empty cell, so a missing stage or discharge leaves its field empty.
CelulaSerie numero(double v, int casas) {
    if (std::isnan(v))
        return std::monostate();
    return NumeroSerie{v, casas};
}

CelulaSerie inteiro(int v) {
    return NumeroSerie{double(v), 0};
}

// An empty text also becomes an empty cell.
CelulaSerie texto(const QString& t) {
    if (t.isEmpty())
        return std::monostate();
    return t;
}

// Quotes a field only when it holds ";", a quote, CR or LF, doubling inner quotes: a"b becomes
// "a""b".
QString campoCsv(const QString& t) {
    if (!t.contains(QLatin1Char(';')) && !t.contains(QLatin1Char('"')) &&
        !t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('\r')))
        return t;
    QString r = t;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// A negative status gives an empty cell.
CelulaSerie status(int s) {
    return s < 0 ? CelulaSerie() : inteiro(s);
}

void gravarCsv(const GradeSerie& grade, const QString& arquivo) {
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed write
    // therefore leaves an existing file as it was; both failures throw with the native path and
    // Qt's error text.
    QSaveFile f(arquivo);
    const QString nome = QDir::toNativeSeparators(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw ErroLumeno(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nome, f.errorString()));
    f.write(TextoCsvSerie(grade).toUtf8());
    if (!f.commit())
        throw ErroLumeno(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nome, f.errorString()));
}

void gravarPlanilha(const GradeSerie& grade, const QString& arquivo, FormatoTabela formato) {
    // grade.size() includes the header row, so the limit counts it too.
    if (formato == FormatoTabela::Xls && grade.size() > size_t(linhasBiff5))
        throw ErroLumeno(QStringLiteral("A série tem %1 linhas e uma planilha .xls comporta %2. "
                                        "Exporte-a como .xlsx ou CSV, ou escolha um período "
                                        "menor.")
                             .arg(grade.size())
                             .arg(linhasBiff5),
                         QStringLiteral("Atenção"));
    // The cells as the rating table's exports write them, numbers rounded as in the CSV.
    GradeExportacao celulas;
    celulas.reserve(grade.size());
    for (const auto& linha : grade) {
        std::vector<CelulaExportacao>& nova = celulas.emplace_back();
        nova.reserve(linha.size());
        for (const CelulaSerie& c : linha)
            if (const auto* t = std::get_if<QString>(&c))
                nova.emplace_back(std::in_place_type<QString>, *t);
            else if (const auto* n = std::get_if<NumeroSerie>(&c))
                nova.emplace_back(textoNumero(*n).toDouble());
            else
                nova.emplace_back();
    }
    ExportarTabela(celulas, arquivo, formato, false);
}

}  // namespace

// A header row, then one row of five cells per day in the series' order.
GradeSerie GradeSerieLonga(const SerieVazoes& serie) {
    GradeSerie grade;
    grade.reserve(serie.dias.size() + 1);
    grade.push_back({QStringLiteral("data"), QStringLiteral("cota"), QStringLiteral("vazao"),
                     QStringLiteral("ajuste"), QStringLiteral("marca")});
    for (const DiaSerie& d : serie.dias) {
        std::vector<CelulaSerie>& linha = grade.emplace_back();
        linha.reserve(5);
        linha.emplace_back(dataTexto(d.data()));
        linha.push_back(numero(d.cota, casasCota));
        linha.push_back(numero(d.vazao, casasVazao));
        linha.push_back(texto(serie.nomeAjuste(d)));
        linha.push_back(texto(textoMarcas(d.marcas)));
    }
    return grade;
}

// The header has 16 names plus Vazao01…Vazao31 and their 31 status columns: 78 columns. Every
// month row fills exactly that many.
GradeSerie GradeSerieMensal(const SerieVazoes& serie, int codigoEstacao) {
    GradeSerie grade;
    std::vector<CelulaSerie> cabecalho;
    for (const char* nome :
         {"EstacaoCodigo", "NivelConsistencia", "Data", "Hora", "MediaDiaria",
          "MetodoObtencaoVazoes", "Maxima", "Minima", "Media", "DiaMaxima", "DiaMinima",
          "MaximaStatus", "MinimaStatus", "MediaStatus", "MediaAnual", "MediaAnualStatus"})
        cabecalho.emplace_back(QString::fromLatin1(nome));
    for (int d = 1; d <= 31; ++d)
        cabecalho.emplace_back(QStringLiteral("Vazao%1").arg(d, 2, 10, QLatin1Char('0')));
    for (int d = 1; d <= 31; ++d)
        cabecalho.emplace_back(QStringLiteral("Vazao%1Status").arg(d, 2, 10, QLatin1Char('0')));
    grade.push_back(std::move(cabecalho));

    const std::vector<ResumoPeriodo> meses = ResumoMensal(serie);
    // A cursor over serie.dias shared by all months. It assumes the days are in the same order as
    // ResumoMensal's months, each month's days contiguous.
    size_t dia = 0;
    for (const ResumoPeriodo& m : meses) {
        const QDate inicio(m.ano, m.mes, 1);
        // Slots indexed by day of month. Days without a discharge, and days the month lacks, stay
        // empty.
        std::vector<CelulaSerie> vazoes(31), situacoes(31);
        int statusMes = StatusCota::Vazio;
        int statusMaxima = StatusCota::Vazio, statusMinima = StatusCota::Vazio;
        // Stops at the first day of another month, leaving the cursor there for the next summary.
        for (; dia < serie.dias.size(); ++dia) {
            const DiaSerie& d = serie.dias[dia];
            const QDate data = d.data();
            if (data.year() != m.ano || data.month() != m.mes)
                break;
            if (!d.temVazao())
                continue;
            const size_t i = size_t(data.day() - 1);
            vazoes[i] = numero(d.vazao, casasVazao);
            situacoes[i] = status(d.status);
            // Keeps the month's status with the highest weight. Example: Real (2) and Estimado (4)
            // give Estimado.
            if (pesoStatusCota(d.status) > pesoStatusCota(statusMes))
                statusMes = d.status;
            // The statuses of the maximum and minimum come from the days the summary names for
            // them.
            if (data == m.diaMaxima)
                statusMaxima = d.status;
            if (data == m.diaMinima)
                statusMinima = d.status;
        }
        std::vector<CelulaSerie>& linha = grade.emplace_back();
        linha.reserve(16 + 62);
        linha.push_back(inteiro(codigoEstacao));
        linha.push_back(inteiro(serie.nivel));
        linha.emplace_back(dataTexto(inicio));
        linha.emplace_back();  // Hora
        linha.push_back(inteiro(1));
        linha.emplace_back();  // MetodoObtencaoVazoes
        // Only a complete month gets its summary; otherwise eight empty cells keep the later
        // columns aligned.
        if (m.completo) {
            linha.push_back(numero(m.maxima, casasVazao));
            linha.push_back(numero(m.minima, casasVazao));
            linha.push_back(numero(m.media, casasVazao));
            linha.push_back(inteiro(m.diaMaxima.day()));
            linha.push_back(inteiro(m.diaMinima.day()));
            linha.push_back(status(statusMaxima));
            linha.push_back(status(statusMinima));
            linha.push_back(status(statusMes));
        } else {
            linha.resize(linha.size() + 8);
        }
        linha.resize(linha.size() + 2);  // MediaAnual, MediaAnualStatus
        // 6 + 8 + 2 leading cells plus the 62 daily ones make the header's 78.
        linha.insert(linha.end(), vazoes.begin(), vazoes.end());
        linha.insert(linha.end(), situacoes.begin(), situacoes.end());
    }
    return grade;
}

// An empty cell writes nothing between its separators. Every row ends in CR LF, the last too.
QString TextoCsvSerie(const GradeSerie& grade) {
    QString t;
    t.reserve(qsizetype(grade.size()) * 48);
    for (const auto& linha : grade) {
        for (size_t i = 0; i < linha.size(); ++i) {
            if (i > 0)
                t += QLatin1Char(';');
            if (const auto* s = std::get_if<QString>(&linha[i]))
                t += campoCsv(*s);
            else if (const auto* n = std::get_if<NumeroSerie>(&linha[i]))
                t += textoNumero(*n);
        }
        t += QStringLiteral("\r\n");
    }
    return t;
}

void ExportarSerie(const SerieVazoes& serie, int codigoEstacao, LayoutSerie layout,
                   const QString& arquivo) {
    // The extension is checked first, so an unsupported name fails before the grid is built.
    const auto formato = formatoPorExtensao(arquivo);
    if (!formato)
        throw ErroLumeno(QStringLiteral("O arquivo %1 deve terminar em .csv, .xls ou .xlsx.")
                             .arg(QDir::toNativeSeparators(arquivo)),
                         QStringLiteral("Atenção"));
    const GradeSerie grade = layout == LayoutSerie::Longo ? GradeSerieLonga(serie)
                                                          : GradeSerieMensal(serie, codigoEstacao);
    if (*formato == FormatoTabela::Csv)
        gravarCsv(grade, arquivo);
    else
        gravarPlanilha(grade, arquivo, *formato);
}

}  // namespace lumeno
