/*
 * Collects cells in memory and, on fechar, writes them either as an xlsx workbook through
 * libxlsxwriter or as a one-sheet BIFF5 stream. That stream is built byte by byte and wrapped in
 * an OLE compound file through libgsf. Cells are keyed by row and column, so writing the same
 * place again replaces the earlier value. A non-finite number is kept as NaoNumero, counted by
 * valoresVazios and left out of both files. Both paths hand their bytes to GravacaoArquivo and
 * pass any failure to its falhar with a reason in Portuguese.
 */
#include "components/EscritorPlanilha.h"

#include "app/ErroLumeno.h"
#include "app/GravacaoArquivo.h"

#include <QFile>
#include <QtEndian>

#include <glib.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>

namespace lumeno {

namespace {

// Texts are cut to this many characters when stored and to this many bytes when written to BIFF5.
// A text record therefore stays at most 263 bytes: 8 bytes of row, column, format and length, then
// the text.
constexpr int maximoTexto = 255;

// Records of the BIFF5 stream.
class Fluxo {
public:
    void u8(int v) { dados_.append(static_cast<char>(v & 0xFF)); }
    void u16(int v) {
        u8(v);
        u8(v >> 8);
    }
    // The value is little-endian, low half first, matching u16, which writes its low byte first.
    void u32(quint32 v) {
        u16(static_cast<int>(v & 0xFFFF));
        u16(static_cast<int>(v >> 16));
    }
    void f64(double v) {
        char b[8];
        qToLittleEndian(v, b);
        dados_.append(b, 8);
    }
    void bytes(const QByteArray& b) { dados_.append(b); }

    // Starts a record; its length is filled by fim().
    void inicio(int id) {
        u16(id);
        inicio_ = dados_.size();
        u16(0);
    }
    // Only one record can be open at a time, since inicio_ holds one position. The length leaves
    // out the 4-byte header: for bof, four u16 fields give 8. Only the low 16 bits are kept, so a
    // record must stay under 65,536 bytes.
    void fim() {
        const int tamanho = static_cast<int>(dados_.size() - inicio_ - 2);
        dados_[inicio_] = static_cast<char>(tamanho & 0xFF);
        dados_[inicio_ + 1] = static_cast<char>(tamanho >> 8);
    }
    qsizetype tamanho() const { return dados_.size(); }
    // Overwrites four bytes already written, little-endian, with a value known only later.
    void corrigirU32(qsizetype posicao, quint32 v) {
        for (int i = 0; i < 4; ++i)
            dados_[posicao + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    const QByteArray& dados() const { return dados_; }

private:
    QByteArray dados_;
    qsizetype inicio_ = 0;
};

// Called with 0x0005 for the workbook globals and with 0x0010 for the sheet.
void bof(Fluxo& f, int tipo) {
    f.inicio(0x0809);
    f.u16(0x0500);
    f.u16(tipo);
    f.u16(0x096C);
    f.u16(0x07C9);
    f.fim();
}

void eof(Fluxo& f) {
    f.inicio(0x000A);
    f.fim();
}

// Why libxlsxwriter could not write a workbook. `erro` is errno as the library left it:
// for a failed write it tells the cause (a full disk, …).
QString motivoXlsx(lxw_error codigo, int erro) {
    // A system error that explains a failed write takes precedence over the library's own code; a
    // close that fails on a full disk reports ENOSPC through motivoErroSistema, whatever code the
    // library returned.
    switch (erro) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
        case EIO:
        case EACCES:
        case EROFS:
            return motivoErroSistema(erro);
        default:
            break;
    }
    switch (codigo) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return QStringLiteral("memória insuficiente");
        case LXW_ERROR_CREATING_XLSX_FILE:
            return QStringLiteral("o arquivo não pôde ser criado");
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
            return QStringLiteral(
                "falha no arquivo temporário da pasta de trabalho (a pasta "
                "temporária do sistema está cheia ou protegida?)");
        default:
            return QStringLiteral(
                       "falha ao compactar a pasta de trabalho (erro %1 da biblioteca "
                       "xlsx)")
                .arg(static_cast<int>(codigo));
    }
}

}  // namespace

// Characters below 0x80 and from 0xA0 to 0xFF keep their code as the byte. A character found in
// the table at index i becomes byte 0x80 + i, and anything else becomes '?'. There is one byte per
// character, so the byte count equals the character count.
QByteArray textoCp1252(const QString& texto) {
    // Code page 1252 at 0x80–0x9F (0 where the code page has no character).
    static const char16_t faixa80[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r.append(static_cast<char>(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (faixa80[i] == u && u != 0)
                b = static_cast<char>(0x80 + i);
        r.append(b);
    }
    return r;
}

EscritorPlanilha::EscritorPlanilha(QString arquivo, QString nomePlanilha)
    : arquivo_(std::move(arquivo)), nomePlanilha_(std::move(nomePlanilha)) {}

void EscritorPlanilha::escreverTexto(int coluna, int linha, const QString& texto) {
    celulas_[{linha, coluna}] = texto.left(maximoTexto);
}

void EscritorPlanilha::escreverNumero(int coluna, int linha, double valor) {
    // NaN and infinities cannot be stored as numbers, so they become the empty placeholder.
    if (std::isfinite(valor))
        celulas_[{linha, coluna}] = valor;
    else
        celulas_[{linha, coluna}] = NaoNumero{};
}

int EscritorPlanilha::valoresVazios() const {
    return static_cast<int>(std::count_if(celulas_.begin(), celulas_.end(), [](const auto& c) {
        return std::holds_alternative<NaoNumero>(c.second);
    }));
}

void EscritorPlanilha::fechar() {
    // Only a name ending in .xlsx, in any letter case, gives xlsx; dados.xls, dados.csv or a name
    // with no extension all get BIFF5.
    if (arquivo_.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        gravarXlsx();
    else
        gravarBiff5();
}

QByteArray EscritorPlanilha::fluxoBiff5() const {
    Fluxo f;
    // Workbook globals.
    bof(f, 0x0005);
    f.inicio(0x0042);
    f.u16(0x04E4);
    f.fim();
    for (int i = 0; i < 5; ++i) {
        f.inicio(0x0031);
        f.u16(200);
        f.u16(0);
        f.u16(0x7FFF);
        f.u16(400);
        f.u16(0);
        f.u8(0);
        f.u8(0);
        f.u8(0);
        f.u8(0);
        const QByteArray nome("Arial");
        f.u8(static_cast<int>(nome.size()));
        f.bytes(nome);
        f.fim();
    }
    // The cell records below point at format 15, the last of these sixteen and the only one
    // written with the other flag values.
    for (int i = 0; i < 16; ++i) {
        const bool estilo = i < 15;
        f.inicio(0x00E0);
        f.u16(0);
        f.u16(0);
        f.u16(estilo ? 0xFFF5 : 0x0001);
        f.u8(0x20);
        f.u8(estilo ? 0xF4 : 0x00);
        f.u32(0x000020C0);
        f.u32(0);
        f.fim();
    }
    f.inicio(0x0293);
    f.u16(0x8000);
    f.u8(0);
    f.u8(0xFF);
    f.fim();
    // The name is stored after a one-byte length and is cut to 31 bytes.
    const QByteArray nomePlanilha = textoCp1252(nomePlanilha_).left(31);
    f.inicio(0x0085);
    // These four bytes are reserved for the stream offset of the sheet and are patched once the
    // globals are complete.
    const qsizetype posicaoDeslocamento = f.tamanho();
    f.u32(0);
    f.u8(0);
    f.u8(0);
    f.u8(static_cast<int>(nomePlanilha.size()));
    f.bytes(nomePlanilha);
    f.fim();
    eof(f);

    // The sheet.
    f.corrigirU32(posicaoDeslocamento, static_cast<quint32>(f.tamanho()));
    // The offset patched just before this line is the stream size at this point, which is where
    // this record starts.
    bof(f, 0x0010);
    // The bounds cover only cells that will be written. With cells at row 2 column 1 and row 5
    // column 3, the record gets rows 2 to 6 and columns 1 to 4, each upper bound one past the
    // last.
    int primeiraLinha = INT_MAX, ultimaLinha = -1, primeiraColuna = INT_MAX, ultimaColuna = -1;
    for (const auto& [posicao, valor] : celulas_) {
        if (std::holds_alternative<NaoNumero>(valor))
            continue;
        primeiraLinha = std::min(primeiraLinha, posicao.first);
        ultimaLinha = std::max(ultimaLinha, posicao.first);
        primeiraColuna = std::min(primeiraColuna, posicao.second);
        ultimaColuna = std::max(ultimaColuna, posicao.second);
    }
    // With no written cell, the range becomes 0 to 0 on both axes.
    if (ultimaLinha < 0)
        primeiraLinha = primeiraColuna = 0;
    f.inicio(0x0200);
    f.u16(primeiraLinha);
    f.u16(ultimaLinha + 1);
    f.u16(primeiraColuna);
    f.u16(ultimaColuna + 1);
    f.u16(0);
    f.fim();
    for (const auto& [posicao, valor] : celulas_) {
        if (const QString* texto = std::get_if<QString>(&valor)) {
            const QByteArray bytes = textoCp1252(*texto).left(maximoTexto);
            f.inicio(0x0204);
            f.u16(posicao.first);
            f.u16(posicao.second);
            f.u16(15);
            f.u16(static_cast<int>(bytes.size()));
            f.bytes(bytes);
            f.fim();
        } else if (const double* numero = std::get_if<double>(&valor)) {
            f.inicio(0x0203);
            f.u16(posicao.first);
            f.u16(posicao.second);
            f.u16(15);
            f.f64(*numero);
            f.fim();
        }
    }
    f.inicio(0x023E);
    f.u16(0x06B6);
    f.u16(0);
    f.u16(0);
    f.u32(0);
    f.fim();
    eof(f);
    return f.dados();
}

void EscritorPlanilha::gravarBiff5() {
    // Every cell is checked, placeholders too, before GravacaoArquivo is created. A cell beyond
    // row 16383 or column 255 therefore throws ErroLumeno before any file work starts.
    for (const auto& [posicao, valor] : celulas_)
        if (posicao.first < 0 || posicao.first > 16383 || posicao.second < 0 ||
            posicao.second > 255)
            throw ErroLumeno(
                QStringLiteral("Célula fora dos limites da planilha (coluna %1, linha %2).")
                    .arg(posicao.second)
                    .arg(posicao.first));
    const QByteArray fluxo = fluxoBiff5();

    // The compound file is laid out in memory and written whole.
    gsf_init();
    GsfOutput* memoria = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(memoria);
    GsfOutput* livro = gsf_outfile_new_child(ole, "Book", FALSE);
    // Each object is still closed after an earlier failure, because the close is evaluated before
    // && ok; ok only records whether every step succeeded.
    bool ok = livro && gsf_output_write(livro, static_cast<size_t>(fluxo.size()),
                                        reinterpret_cast<const guint8*>(fluxo.constData()));
    if (livro) {
        ok = gsf_output_close(livro) && ok;
        g_object_unref(livro);
    }
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
    // Closing the compound file may already have closed the memory output, so it is closed here
    // only while still open.
    if (!gsf_output_is_closed(memoria))
        ok = gsf_output_close(memoria) && ok;
    QByteArray arquivo;
    // The bytes are copied out before the memory output is released.
    if (ok)
        arquivo = QByteArray(
            reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memoria))),
            static_cast<qsizetype>(gsf_output_size(memoria)));
    g_object_unref(memoria);
    GravacaoArquivo gravacao(arquivo_);
    if (!ok)
        gravacao.falhar(QStringLiteral("falha ao montar a pasta de trabalho"));
    gravacao.escrever(arquivo);
    gravacao.concluir();
}

void EscritorPlanilha::gravarXlsx() {
    GravacaoArquivo gravacao(arquivo_);
    // The workbook is written to the path that GravacaoArquivo gives as new; concluir comes only
    // after a close without error.
    lxw_workbook* livro = workbook_new(QFile::encodeName(gravacao.caminhoNovo()).constData());
    if (!livro)
        gravacao.falhar(motivoXlsx(LXW_ERROR_CREATING_XLSX_FILE, errno));
    lxw_worksheet* planilha = workbook_add_worksheet(livro, nomePlanilha_.toUtf8().constData());
    for (const auto& [posicao, valor] : celulas_) {
        const auto linha = static_cast<lxw_row_t>(posicao.first);
        const auto coluna = static_cast<lxw_col_t>(posicao.second);
        if (const QString* texto = std::get_if<QString>(&valor))
            worksheet_write_string(planilha, linha, coluna, texto->toUtf8().constData(), nullptr);
        else if (const double* numero = std::get_if<double>(&valor))
            worksheet_write_number(planilha, linha, coluna, *numero, nullptr);
    }
    // errno is cleared so that, when motivoXlsx reads it, its value after workbook_close comes
    // only from that call.
    errno = 0;
    const lxw_error erro = workbook_close(livro);
    if (erro != LXW_NO_ERROR)
        gravacao.falhar(motivoXlsx(erro, errno));
    gravacao.concluir();
}

}  // namespace lumeno
