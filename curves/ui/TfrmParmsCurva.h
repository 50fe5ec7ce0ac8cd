// "Critérios para ajuste automático": the measurements of a new curve (period, stages,
// discharges), its mandatory points, colour and algorithm, chosen on a tree of links.
// A new curve starts from the defaults stored for its number.
#pragma once

#include <QDialog>

#include "curves/CriteriosAjuste.h"

#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QPushButton;

namespace lumeno {

struct Contexto;
class ArvoreFormatada;
class NoFormatado;
class TDigitarPontoObrigatorio;

// What the criteria tree holds, walked in display order: the condition lines (each
// criterion in parentheses, joined by the line " and "), the descriptions, the colour and
// the mandatory points.
struct CriteriosDaCurva {
    QStringList condicoes;
    QStringList descricoes;
    std::uint32_t cor = 0;
    std::vector<PontoObrigatorio> pontos;
};

class TfrmParmsCurva : public QDialog {
    Q_OBJECT
public:
    TfrmParmsCurva(Contexto& contexto, TDigitarPontoObrigatorio& pontoObrigatorio,
                   QWidget* pai = nullptr);

    // Sets what the tree is built from at the next showing: the station, the number of
    // the curve to come, the station's lowest measured stage (cm) and, for a station with
    // a cross-section, its lowest point (cm), where every power-law search starts.
    void preparar(const QString& codigo, const QString& descricao, int proximaCurva,
                  double cotaMinMedicoes, std::optional<double> fundoSecao = std::nullopt);
    // The next showing keeps the criteria as they were left (to change a selection that
    // could not make a curve) instead of starting a new tree; it counts as not confirmed
    // until "Ok".
    void manterCriterios();
    // The period of the next showing starts at `data` ("a partir de"), as if typed; the
    // showing after it starts blank again.
    void predefinirInicio(const QDate& data);

    bool Confirmado = false;
    bool CorEscolhida = false;
    bool AlgoritmoEscolhido = false;
    int Algoritmo = 0;
    int Parametro = 0;

    ArvoreFormatada* trvCurva;
    QPushButton* bo_ok;
    QPushButton* bo_cancela;
    QAction* mniMostrarSecao;

    // Link clicks and value choices of the tree.
    void linkClicado(NoFormatado* no, const QString& href);
    void algoritmoEscolhido(NoFormatado* no, const QString& novo);
    // The tree built as on showing.
    void montarArvore();
    CriteriosDaCurva criterios() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void escolherData(NoFormatado* no, bool inicio, const QString& link);
    void definirData(NoFormatado* no, bool inicio, const QString& link, const QDate& data);
    void escolherValor(NoFormatado* no, bool cota, bool inicio, const QString& link);
    void escolherPonto(NoFormatado* no);
    void escolherCor(NoFormatado* no);
    void definirLinhaCor(NoFormatado* no, std::uint32_t cor);
    // The dialog widens (within the screen) until every line of the tree shows whole.
    void mostrarLinhasInteiras();
    // The algorithm line's text for a power law starting from `parametro` (cm).
    QString textoPotencial(const QString& prefixo, int parametro) const;

    Contexto& contexto_;
    TDigitarPontoObrigatorio& pontoObrigatorio_;
    QString codigo_, descricao_;
    int proximaCurva_ = 1;
    double cotaMinMedicoes_ = 0;
    std::optional<double> fundoSecao_;
    QDate inicioPredefinido_;
    bool manterCriterios_ = false;
};

}  // namespace lumeno
