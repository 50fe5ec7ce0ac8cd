/*
 * Turns a network CSV download of discharge measurements or cross-section profiles into TabelaMdb
 * tables named and laid out like the network's Access tables. ler gets the CSV text from
 * csvhidroweb::ler and passes it to lerCsv. lerCsv locates the header, normalizes the column names
 * and walks the data rows, using csvhidroweb::Linha to convert each field. Measurements yield
 * station and ResumoDescarga tables; profiles yield station, profile and vertical tables tied by a
 * sequential RegistroID. decodificarVerticais checks each profile's cumulative verticals list and
 * keeps only its complete last step.
 */
#include "import/LeitorHidroWeb.h"

#include "import/CsvHidroWeb.h"

#include <QTimeZone>

#include <cmath>

namespace lumeno {

namespace {

// Names the kind of download in refusal messages.
QString nomeConteudo(ConteudoHidroWeb conteudo) {
    return conteudo == ConteudoHidroWeb::Medicoes
               ? QStringLiteral("resumo de descarga (ResumoDescarga)")
               : QStringLiteral("perfil transversal (PerfilTransversal)");
}

// The columns that identify each kind of download.
QStringList colunasExigidas(ConteudoHidroWeb conteudo) {
    // The same list is passed to csvhidroweb::ler and temColunas to recognize the file, and is
    // used to normalize the header's letter case.
    if (conteudo == ConteudoHidroWeb::Medicoes)
        return {QStringLiteral("EstacaoCodigo"), QStringLiteral("NivelConsistencia"),
                QStringLiteral("Data"),          QStringLiteral("Hora"),
                QStringLiteral("NumMedicao"),    QStringLiteral("Cota"),
                QStringLiteral("Vazao"),         QStringLiteral("AreaMolhada"),
                QStringLiteral("VelMedia")};
    return {QStringLiteral("EstacaoCodigo"),
            QStringLiteral("NivelConsistencia"),
            QStringLiteral("Data"),
            QStringLiteral("Hora"),
            QStringLiteral("NumLevantamento"),
            QStringLiteral("NumVerticais"),
            QStringLiteral("Verticais")};
}

// An empty table with the given name and columns; rows are later pushed in that column order.
TabelaMdb tabela(const char* nome, const QStringList& colunas) {
    TabelaMdb t;
    t.nome = QString::fromLatin1(nome);
    t.colunas = colunas;
    return t;
}

}  // namespace

std::vector<TabelaMdb> LeitorHidroWeb::ler(const QString& caminho, ConteudoHidroWeb conteudo) {
    // The required columns and the content name travel with the path to csvhidroweb::ler, whose
    // result is the CSV text that lerCsv parses.
    return lerCsv(csvhidroweb::ler(caminho, colunasExigidas(conteudo), nomeConteudo(conteudo)),
                  caminho, conteudo);
}

std::vector<TabelaMdb> LeitorHidroWeb::lerCsv(const QByteArray& csv, const QString& arquivo,
                                              ConteudoHidroWeb conteudo) {
    const QStringList linhas = csvhidroweb::linhas(csv);
    const int inicio = csvhidroweb::linhaCabecalho(linhas);
    // The file is refused when no header line is found or a required column is missing.
    if (inicio < 0 || !csvhidroweb::temColunas(csv, colunasExigidas(conteudo)))
        throw ErroImportacao(mensagemArquivo(
            arquivo, QStringLiteral("não é um arquivo CSV de %1 do HidroWeb (falta a linha de "
                                    "cabeçalho com as colunas %2); nada foi importado.")
                         .arg(nomeConteudo(conteudo),
                              colunasExigidas(conteudo).join(QStringLiteral(", ")))));
    QStringList cabecalho;
    for (const QString& c : linhas[inicio].split(QLatin1Char(';')))
        cabecalho << c.trimmed();
    // Names as the network's tables write them, whatever the case in the header.
    for (QString& c : cabecalho)
        for (const QString& exigida : colunasExigidas(conteudo))
            if (c.compare(exigida, Qt::CaseInsensitive) == 0)
                c = exigida;
    // In a measurements file this is −1 and unused; for profiles it is the index where the
    // verticals list begins.
    const int colunaVerticais = static_cast<int>(cabecalho.indexOf(QStringLiteral("Verticais")));

    TabelaMdb estacoes = tabela(
        "Estacao", {QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("RioCodigo")});
    QList<qint64> codigos;
    TabelaMdb resumo = tabela(
        "ResumoDescarga",
        {QStringLiteral("Importado"), QStringLiteral("Temporario"), QStringLiteral("Removido"),
         QStringLiteral("ImportadoRepetido"), QStringLiteral("EstacaoCodigo"),
         QStringLiteral("NivelConsistencia"), QStringLiteral("Data"), QStringLiteral("Hora"),
         QStringLiteral("NumMedicao"), QStringLiteral("Cota"), QStringLiteral("Vazao"),
         QStringLiteral("AreaMolhada"), QStringLiteral("VelMedia")});
    TabelaMdb perfis =
        tabela("PerfilTransversal",
               {QStringLiteral("RegistroID"), QStringLiteral("Removido"),
                QStringLiteral("EstacaoCodigo"), QStringLiteral("NivelConsistencia"),
                QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("NumLevantamento")});
    TabelaMdb verticais =
        tabela("PerfilTransversalVert", {QStringLiteral("RegistroID"), QStringLiteral("Distancia"),
                                         QStringLiteral("Cota"), QStringLiteral("Removido")});

    // One shared zero fills the flag columns (Importado, Temporario, Removido, ImportadoRepetido)
    // of every row built here.
    const QVariant zero = qint64(0);
    for (int i = inicio + 1; i < linhas.size(); ++i) {
        if (linhas[i].trimmed().isEmpty())
            continue;
        const QStringList campos = linhas[i].split(QLatin1Char(';'));
        // i + 1 makes the line number 1-based for messages.
        const csvhidroweb::Linha linha(arquivo, i + 1, campos, cabecalho);
        // A measurements row must reach the VelMedia column. A profile row must hold every field
        // before Verticais, because everything from Verticais on is rejoined below; with Verticais
        // at index 6, at least 6 fields are needed.
        const int exigidos =
            conteudo == ConteudoHidroWeb::Medicoes
                ? static_cast<int>(cabecalho.indexOf(QStringLiteral("VelMedia"))) + 1
                : colunaVerticais;
        if (campos.size() < exigidos)
            linha.falhar(QStringLiteral("a linha tem só %1 campos.").arg(campos.size()));
        const QVariant codigo = linha.inteiro(QStringLiteral("EstacaoCodigo"));
        if (codigo.isNull())
            linha.falhar(QStringLiteral("falta o código da estação."));
        // Distinct station codes are kept in order of first appearance; each later becomes one
        // Estacao row with no name and no river.
        if (!codigos.contains(codigo.toLongLong()))
            codigos << codigo.toLongLong();
        const QVariant nivel = linha.inteiro(QStringLiteral("NivelConsistencia"));
        const QVariant data = linha.data(QStringLiteral("Data"));
        const QVariant hora = linha.hora(QStringLiteral("Hora"));
        if (conteudo == ConteudoHidroWeb::Medicoes) {
            // Values follow the ResumoDescarga column order: the four flags, then the CSV fields.
            resumo.linhas.push_back({zero, zero, zero, zero, codigo, nivel, data, hora,
                                     linha.inteiro(QStringLiteral("NumMedicao")),
                                     linha.simples(QStringLiteral("Cota")),
                                     linha.simples(QStringLiteral("Vazao")),
                                     linha.simples(QStringLiteral("AreaMolhada")),
                                     linha.simples(QStringLiteral("VelMedia"))});
            continue;
        }
        // RegistroID numbers profiles 1, 2, 3 and so on in row order. The same value, stored as a
        // double, tags each of that profile's verticals so the two tables can be joined.
        const qint64 registro = static_cast<qint64>(perfis.linhas.size()) + 1;
        perfis.linhas.push_back({double(registro), zero, codigo, nivel, data, hora,
                                 linha.inteiro(QStringLiteral("NumLevantamento"))});
        std::vector<VerticalHidro> lista;
        try {
            // The verticals list itself uses ';' between distance and stage, so splitting the line
            // broke it apart. Rejoining every field from Verticais on rebuilds it, and anything
            // after Verticais is taken as part of the list.
            lista = decodificarVerticais(
                QStringList(campos.mid(colunaVerticais)).join(QLatin1Char(';')));
        } catch (const ErroImportacao& e) {
            // A decoding error goes to linha.falhar with a sentence added saying nothing was
            // imported.
            linha.falhar(e.mensagem() + QStringLiteral(" Nada foi importado."));
        }
        const QVariant declaradas = linha.inteiro(QStringLiteral("NumVerticais"));
        // When NumVerticais is filled in, it must equal the size of the complete last step; a
        // blank NumVerticais skips the check.
        if (!declaradas.isNull() && declaradas.toLongLong() != static_cast<qint64>(lista.size()))
            linha.falhar(QStringLiteral("NumVerticais diz %1 verticais, mas a lista completa tem "
                                        "%2. Nada foi importado.")
                             .arg(declaradas.toLongLong())
                             .arg(lista.size()));
        for (const VerticalHidro& v : lista)
            verticais.linhas.push_back({double(registro), v.distancia, v.cota, zero});
    }
    for (qint64 c : codigos)
        estacoes.linhas.push_back({c, QVariant(), QVariant()});
    // The station table always comes first, followed by resumo, or by perfis and then verticais.
    if (conteudo == ConteudoHidroWeb::Medicoes)
        return {estacoes, resumo};
    return {estacoes, perfis, verticais};
}

// The field holds groups separated by '|', each a "distance;stage" pair. The groups form steps 1,
// 2, …, n, where step k repeats the first k verticals of the final list.
std::vector<VerticalHidro> LeitorHidroWeb::decodificarVerticais(const QString& campo) {
    std::vector<VerticalHidro> pares;
    for (const QString& grupo : campo.split(QLatin1Char('|'))) {
        QStringList partes = grupo.trimmed().split(QLatin1Char(';'));
        // Trailing empty parts are removed, so "12,5;3,1;" still counts as a pair, and a group
        // left empty (as from "||") is skipped.
        while (!partes.isEmpty() && partes.last().trimmed().isEmpty())
            partes.removeLast();
        if (partes.isEmpty())
            continue;
        bool okX = false, okY = false;
        // Any group without exactly two parts leaves okX and okY false and throws below.
        const double x = partes.size() == 2 ? csvhidroweb::numero(partes[0].trimmed(), &okX) : 0;
        const double y = partes.size() == 2 ? csvhidroweb::numero(partes[1].trimmed(), &okY) : 0;
        // Magnitudes above 3.0e38 are refused because each value is narrowed to float, whose range
        // ends near 3.4e38.
        if (!okX || !okY || std::fabs(x) > 3.0e38 || std::fabs(y) > 3.0e38)
            throw ErroImportacao(
                QStringLiteral("a vertical \"%1\" não é um par distância;cota.").arg(grupo));
        pares.push_back({decimalCurto(static_cast<float>(x)), decimalCurto(static_cast<float>(y))});
    }
    // 1 + 2 + … + n pairs.
    const auto total = static_cast<qint64>(pares.size());
    // Solves n(n+1)/2 = total. Total 6 gives sqrt(49) = 7 and (7 − 1)/2 = 3. Total 5 gives
    // sqrt(41) ≈ 6.40, then 2.70, rounded to 3, and 3·4/2 = 6 ≠ 5 throws. An empty list gives n =
    // 0, passes, and returns no verticals.
    const auto n = static_cast<qint64>(std::llround((std::sqrt(8.0 * double(total) + 1) - 1) / 2));
    if (n * (n + 1) / 2 != total)
        throw ErroImportacao(
            QStringLiteral("a lista de verticais (%1 pares) não cresce uma vertical a cada passo.")
                .arg(total));
    // The last step starts at total − n; with n = 3 the steps occupy pairs 0, 1–2 and 3–5.
    const qint64 inicioUltimo = total - n;
    for (qint64 passo = 1; passo < n; ++passo) {
        // Step passo starts at passo(passo − 1)/2. Each of its pairs must equal the pair at the
        // same position in the last step, compared exactly since both went through the same
        // conversion.
        const qint64 inicio = passo * (passo - 1) / 2;
        for (qint64 j = 0; j < passo; ++j) {
            const VerticalHidro& a = pares[static_cast<size_t>(inicio + j)];
            const VerticalHidro& b = pares[static_cast<size_t>(inicioUltimo + j)];
            if (a.distancia != b.distancia || a.cota != b.cota)
                throw ErroImportacao(
                    QStringLiteral("o passo %1 da lista de verticais não repete o início da lista "
                                   "completa (vertical %2).")
                        .arg(passo)
                        .arg(j + 1));
        }
    }
    // Only the last, complete step is returned.
    return std::vector<VerticalHidro>(pares.begin() + inicioUltimo, pares.end());
}

}  // namespace lumeno
