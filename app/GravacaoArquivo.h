// Writing a file the user chose without ever leaving it half written. Every export of the
// program (spreadsheets, CSV, pictures) writes through here.
//
// The data go to a new file beside the target (same folder, so that the final rename stays
// on one file system), are flushed to the disk, and only then is the new file renamed over
// the target, in one step. Until then the target keeps its old bytes, or does not exist; a
// failure at any point removes the new file. A target that exists takes the new file with
// its own permissions; a link is followed and the file it points to is replaced.
//
// Errors are ErroLumeno with a Portuguese message that names the target and says what
// failed ("não há espaço livre no disco", …) and that the old file was kept.
#pragma once

#include <QByteArray>
#include <QString>

namespace lumeno {

class GravacaoArquivo {
public:
    // Creates the new file beside `destino`. Throws ErroLumeno when the folder does not
    // exist or cannot be written, when `destino` is a folder, or when it exists and is
    // protected against writing.
    explicit GravacaoArquivo(const QString& destino);
    // Removes the new file unless concluir() succeeded.
    ~GravacaoArquivo();
    GravacaoArquivo(const GravacaoArquivo&) = delete;
    GravacaoArquivo& operator=(const GravacaoArquivo&) = delete;

    // The file as the user named it.
    const QString& destino() const { return destino_; }
    // The new file, for a library that writes by name (it may open and truncate it).
    const QString& caminhoNovo() const { return novo_; }

    // Appends to the new file. Throws ErroLumeno (and removes the new file) on failure.
    void escrever(const QByteArray& dados);

    // Flushes the new file and puts it in the target's place. Throws ErroLumeno (and
    // removes the new file) on failure; the target is then as it was.
    void concluir();

    // Removes the new file and throws ErroLumeno saying that `destino` could not be
    // written because of `motivo` (a Portuguese phrase without a final full stop).
    [[noreturn]] void falhar(const QString& motivo);

private:
    void descartar();

    QString destino_;  // as given
    QString alvo_;     // the file replaced in the end (a link followed)
    QString novo_;
    int descritor_ = -1;
    bool existia_ = false;
    bool concluida_ = false;
};

// Writes `dados` to `destino` through a GravacaoArquivo.
void gravarArquivo(const QString& destino, const QByteArray& dados);

// What an operating-system error number means, in Portuguese ("não há espaço livre no
// disco"); a general phrase with the number for one not listed.
QString motivoErroSistema(int erro);

// The message that ends an export: "Arquivo gravado com sucesso!" and the file's name,
// then, when `valoresVazios` is positive, how many values that were not numbers (infinite
// or undefined) were left as empty cells.
QString mensagemArquivoGravado(const QString& arquivo, int valoresVazios = 0);

}  // namespace lumeno
