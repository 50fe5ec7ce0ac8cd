/*
 * Carries out user interaction with Qt widgets: message boxes with Portuguese button labels,
 * folder, file and colour pickers, and modal dialogs kept whole on screen. Every box and picker is
 * parented to janelaAtiva(). When a PastasRecentes store is set, the open and save pickers start
 * in the folder remembered for their dialog type and record the file chosen. Each file dialog is
 * enlarged and has its columns resized by dimensionar before it runs.
 */
#include "app/ui/InteracaoWidgets.h"

#include "components/JanelaNaTela.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

namespace lumeno {

namespace {

// "xlsx" of "Pasta de trabalho (*.xlsx)"; empty when the filter names no single extension.
QString extensaoDoFiltro(const QString& filtro) {
    const qsizetype inicio = filtro.indexOf(QStringLiteral("(*."));
    const qsizetype fim = filtro.indexOf(QLatin1Char(')'), inicio);
    // The ')' result is used only when "(*." was found.
    if (inicio < 0 || fim < 0)
        return QString();
    // Example: "Pasta de trabalho (*.xlsx)" gives "xlsx". "Arquivos HidroWeb (*.zip *.csv)" gives
    // "zip *.csv", which has a space and is refused, as "(*.*)" is for its '*'.
    const QString extensao = filtro.mid(inicio + 3, fim - inicio - 3);
    return extensao.contains(QLatin1Char('*')) || extensao.contains(QLatin1Char(' ')) ? QString()
                                                                                      : extensao;
}

// Qt's own file dialog opens too small, its size, type and date columns cut at fixed
// widths: it opens larger (within the screen), those columns as wide as their titles and
// values, the name taking the rest.
void dimensionar(QFileDialog& dialogo) {
    // The dialog starts at 860×500 and is cut to the screen's free area. It is then grown back to
    // the size hint, so it is never smaller than its contents need.
    QSize tamanho(860, 500);
    if (const QScreen* tela = dialogo.screen())
        tamanho = tamanho.boundedTo(tela->availableSize());
    dialogo.resize(tamanho.expandedTo(dialogo.sizeHint()));
    // The detail view is found by its object name; when there is no such child, only the size
    // changes.
    if (auto* detalhes = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* cabecalho = detalhes->header();
        cabecalho->setStretchLastSection(false);
        // Column 0, the name, takes the spare width; every other column fits its title and values.
        cabecalho->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < cabecalho->count(); ++c)
            cabecalho->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
}

}  // namespace

// A modal dialog that is open comes first, so a box raised from it stays above it. With no active
// window at all, the parent set by definirPai is used, and that is null until it is set.
QWidget* InteracaoWidgets::janelaAtiva() const {
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return pai_;
}

void InteracaoWidgets::mensagem(const QString& texto, const QString& titulo) {
    QMessageBox caixa(QMessageBox::NoIcon, titulo, texto, QMessageBox::Ok, janelaAtiva());
    // The icon follows the title's prefix: "Erro…" is critical, "Atenção…" is a warning, and any
    // other title gets no icon.
    if (titulo.startsWith(QStringLiteral("Erro")))
        caixa.setIcon(QMessageBox::Critical);
    else if (titulo.startsWith(QStringLiteral("Atenção")))
        caixa.setIcon(QMessageBox::Warning);
    caixa.exec();
}

bool InteracaoWidgets::pergunta(const QString& texto, const QString& titulo) {
    QMessageBox caixa(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No,
                      janelaAtiva());
    // Only the labels change; the result is still compared with the standard Yes code, so closing
    // the box counts as "Não".
    caixa.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    caixa.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    return caixa.exec() == QMessageBox::Yes;
}

Interacao::Resposta InteracaoWidgets::perguntaSimNaoCancelar(const QString& texto,
                                                             const QString& titulo) {
    QMessageBox caixa(QMessageBox::Question, titulo, texto,
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, janelaAtiva());
    caixa.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    caixa.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    caixa.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    // Escape and the close button give Cancel; any code other than Yes or No also maps to
    // Cancelar.
    caixa.setEscapeButton(QMessageBox::Cancel);
    switch (caixa.exec()) {
        case QMessageBox::Yes:
            return Resposta::Sim;
        case QMessageBox::No:
            return Resposta::Nao;
        default:
            return Resposta::Cancelar;
    }
}

std::optional<QString> InteracaoWidgets::escolherPasta(const QString& titulo, const QString& raiz) {
    // The browser only opens on (and accepts) a folder that exists: a missing one is made
    // while the browser shows, and removed again unless it is chosen or no longer empty.
    const bool provisoria = !raiz.isEmpty() && !QFileInfo::exists(raiz) &&
                            QFileInfo(raiz).dir().exists() && QDir().mkdir(raiz);
    QFileDialog dialogo(janelaAtiva(), titulo, raiz);
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOption(QFileDialog::ShowDirsOnly);
    dimensionar(dialogo);
    // Accepting with nothing selected counts as cancelling.
    const QString pasta = dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty()
                              ? dialogo.selectedFiles().constFirst()
                              : QString();
    // Example: raiz "/d/Lumeno" is missing while "/d" exists, so it is made. If the user then
    // picks "/d/Outra" or cancels, it is removed. rmdir fails on a non-empty folder, so one that
    // was filled meanwhile stays.
    if (provisoria && (pasta.isEmpty() ||
                       QFileInfo(pasta).canonicalFilePath() != QFileInfo(raiz).canonicalFilePath()))
        QDir().rmdir(raiz);
    if (pasta.isEmpty())
        return std::nullopt;
    return pasta;
}

std::optional<QString> InteracaoWidgets::abrirArquivo(const QString& titulo, const QString& filtro,
                                                      const QString& pastaInicial) {
    const auto tipo = PastasRecentes::tipoDoDialogo(false, filtro);
    // An explicit pastaInicial wins. Otherwise the remembered folder for this filter's dialog type
    // is used, or Qt's default when no store is set.
    const QString inicio = pastaInicial.isEmpty() && pastas_ ? pastas_->pasta(tipo) : pastaInicial;
    QFileDialog dialogo(janelaAtiva(), titulo, inicio, filtro);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dimensionar(dialogo);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    const QString arquivo = dialogo.selectedFiles().constFirst();
    // Only a chosen file is remembered, so a cancelled dialog keeps the previous folder.
    if (pastas_)
        pastas_->lembrar(tipo, arquivo);
    return arquivo;
}

std::optional<QString> InteracaoWidgets::salvarArquivo(const QString& titulo, const QString& filtro,
                                                       const QString& extensaoPadrao) {
    // The save dialog runs the same way; the filter the user picked is dropped.
    const auto escolhido = salvarArquivoComFiltro(titulo, filtro, extensaoPadrao);
    if (!escolhido)
        return std::nullopt;
    return escolhido->caminho;
}

std::optional<Interacao::ArquivoEscolhido> InteracaoWidgets::salvarArquivoComFiltro(
    const QString& titulo, const QString& filtro, const QString& extensaoPadrao) {
    const auto tipo = PastasRecentes::tipoDoDialogo(true, filtro);
    // Save dialogs always start in the remembered folder for their type; no start folder can be
    // passed in.
    QFileDialog dialogo(janelaAtiva(), titulo, pastas_ ? pastas_->pasta(tipo) : QString(), filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // Qt adds this suffix only to a name typed without one. It starts as extensaoPadrao and is
    // replaced each time a filter with a single extension is chosen.
    dialogo.setDefaultSuffix(extensaoPadrao);
    dimensionar(dialogo);
    // A name typed without an extension takes the one of the file type chosen.
    QObject::connect(&dialogo, &QFileDialog::filterSelected, &dialogo,
                     [&dialogo](const QString& escolhido) {
                         const QString extensao = extensaoDoFiltro(escolhido);
                         // A filter that names several extensions leaves the previous suffix in
                         // place.
                         if (!extensao.isEmpty())
                             dialogo.setDefaultSuffix(extensao);
                     });
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    const QString arquivo = dialogo.selectedFiles().constFirst();
    if (pastas_)
        pastas_->lembrar(tipo, arquivo);
    // The chosen name filter is returned as well, so the caller can tell which file type was
    // picked.
    return ArquivoEscolhido{arquivo, dialogo.selectedNameFilter()};
}

std::optional<QColor> InteracaoWidgets::escolherCor(const QColor& inicial) {
    // A cancelled colour dialog returns an invalid colour, which becomes none.
    const QColor cor = QColorDialog::getColor(inicial, janelaAtiva());
    if (!cor.isValid())
        return std::nullopt;
    return cor;
}

int InteracaoWidgets::executar(QDialog& dialogo) {
    // Whole on the screen it opens on, however large it was made.
    ajustarATela(&dialogo);
    return dialogo.exec();
}

}  // namespace lumeno
