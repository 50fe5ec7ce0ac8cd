/*
 * `ampliarTabela` reads the whole fixture into memory and checks its size, the definition page,
 * the usage-map row and the declared row count against the stated layout. For each copy it appends
 * a duplicate of every data page from `primeira` to `ultima`, lets `alterar` rewrite each live
 * row, and sets that page's bit in the map. It then stores the raised row count and writes the
 * file. Any mismatch returns an empty string before anything is written. `medirMdbExport` times
 * mdb-export dumping a table.
 */
#include "MdbAmpliado.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

namespace lumeno {

QString ampliarTabela(const TabelaAmpliada& t, const QTemporaryDir& dir, const QString& nome) {
    // Pages are 4096 bytes, and the inline map holds 64 bytes of bits, so it covers at most 512
    // pages from `inicioMapa`.
    constexpr int pagina = 4096, bitsMapa = 64 * 8;
    QFile f(t.arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = f.readAll();
    auto u8 = [&](qsizetype o) { return static_cast<quint8>(bytes[o]); };
    auto i16 = [&](qsizetype o) { return qFromLittleEndian<quint16>(bytes.constData() + o); };
    auto i32 = [&](qsizetype o) { return qFromLittleEndian<qint32>(bytes.constData() + o); };
    const qsizetype inicioPaginaMapa = qsizetype(t.paginaMapa) * pagina;
    // The map row's offset comes from the map page's first row slot at byte 14, low 13 bits: page
    // 5 with slot 0x0F00 gives 20480 + 3840 = 24320.
    const qsizetype mapa = inicioPaginaMapa + (i16(inicioPaginaMapa + 14) & 0x1FFF);
    const qsizetype definicao = qsizetype(t.tdef) * pagina;
    // Definition page type 0x02 with the row count at +16; map row type 0 (inline) with its start
    // page at +1.
    if (bytes.size() != t.tamanho || u8(definicao) != 0x02 || i32(definicao + 16) != t.linhas ||
        u8(mapa) != 0 || i32(mapa + 1) != t.inicioMapa)
        return QString();
    qint32 total = t.linhas;
    for (int copia = 1; copia <= t.copias; ++copia) {
        for (int origem = t.primeira; origem <= t.ultima; ++origem) {
            QByteArray p = bytes.mid(qsizetype(origem) * pagina, pagina);
            // Each source page must be a data page (0x01) whose owner at +4 is this table's
            // definition page.
            if (static_cast<quint8>(p[0]) != 0x01 ||
                qFromLittleEndian<qint32>(p.constData() + 4) != t.tdef)
                return QString();
            // The row count is at +12, and from +14 come 2-byte row offsets whose low 13 bits
            // locate the row.
            const int linhas = qFromLittleEndian<quint16>(p.constData() + 12);
            for (int l = 0; l < linhas; ++l) {
                const int posicao = qFromLittleEndian<quint16>(p.constData() + 14 + 2 * l);
                if (posicao & 0xC000)
                    continue;  // a deleted row
                t.alterar(p.data() + (posicao & 0x1FFF) + 2, copia);
                ++total;
            }
            // The appended page's number is the page count before appending, taken relative to
            // `inicioMapa`: 100 pages from 0 give bit 100, which is byte `mapa` + 5 + 12, mask 1
            // << 4.
            const qsizetype bit = bytes.size() / pagina - t.inicioMapa;
            if (bit >= bitsMapa)
                return QString();
            bytes += p;
            bytes[mapa + 5 + bit / 8] =
                static_cast<char>(u8(mapa + 5 + bit / 8) | (1 << (bit % 8)));
        }
    }
    // The declared rows plus every live row copied, written back at the same +16.
    qToLittleEndian<qint32>(total, bytes.data() + definicao + 16);
    QFile saida(dir.filePath(nome));
    if (!saida.open(QIODevice::WriteOnly) || saida.write(bytes) != bytes.size())
        return QString();
    return saida.fileName();
}

void medirMdbExport(benchmark::State& state, const QString& arquivo, const QString& tabela) {
    qint64 linhas = 0;
    // Each iteration starts a fresh process and waits for it with no timeout.
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("mdb-export"), {arquivo, tabela});
        p.waitForFinished(-1);
        const QByteArray saida = p.readAllStandardOutput();
        if (p.exitCode() != 0 || saida.isEmpty()) {
            state.SkipWithError("mdb-export falhou (pacote mdbtools)");
            return;
        }
        // One line per row, minus the header line mdb-export writes first.
        linhas = saida.count('\n') - 1;
    }
    // Holds the last iteration's row count.
    state.counters["linhas"] = static_cast<double>(linhas);
}

}  // namespace lumeno
