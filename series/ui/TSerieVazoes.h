// "Série de vazões": a station's daily discharges from its stage record and its ratings.
// Chosen: the consistency level (of the stages and of the official curves alike), the
// period, and the ratings — those ticked, each within its period of validity (the level's
// official ratings ticked at first), or one rating for the whole period — and, to compare,
// another rating for the whole period (a rating fitted here beside the network's).
//
// Shown: the discharge hydrograph over the stage hydrograph on one time axis (flagged days
// marked: red crosses outside the curves' ranges or beyond their measurements, orange
// ones on estimated or doubtful stages; the comparison dashed); the flow-duration curve
// with the discharges exceeded 5, 50, 90 and 95 % of the time; the monthly and annual
// tables; the days. Everything flagged is counted in the summary line. "Exportar…" writes
// the series day by day or month by month in the network's layout (.csv, .xls, .xlsx).
// The work is the core's (series/SerieVazoes.h, series/ExportacaoSerie.h).
#pragma once

#include "series/SerieVazoes.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class QTableWidget;
class QTabWidget;

namespace lumeno {

struct Contexto;
class ModeloDiasSerie;
class PainelGrafico;
class PainelHidrograma;

class TSerieVazoes : public QDialog {
    Q_OBJECT
public:
    explicit TSerieVazoes(Contexto& contexto, QWidget* pai = nullptr);
    ~TSerieVazoes() override;

    // Shows the station's series (modal), computed at once with the level's official
    // ratings (or its first rating); a station without stages or without ratings gets a
    // message instead.
    void Abrir(int idEstacao);

    // The ratings and period of the level chosen.
    void cboNivelChange();
    // Computes and shows the series of what is chosen.
    void Calcular();
    // Writes the series to a file the user chooses.
    void Exportar();

    QLabel* lblEstacao;
    QComboBox* cboNivel;
    QDateEdit* edtDe;
    QDateEdit* edtAte;
    QRadioButton* rbPeriodos;
    QListWidget* lstAjustes;
    QRadioButton* rbUm;
    QComboBox* cboAjuste;
    QComboBox* cboComparar;
    QPushButton* bo_calcular;
    QLabel* lblResumo;
    QTabWidget* tabs;
    PainelHidrograma* Hidrograma;
    PainelGrafico* GraficoPermanencia;
    QLabel* lblPermanencia;
    QTableWidget* grdMensal;
    QTableWidget* grdAnual;
    QTableView* grdDias;
    QPushButton* bo_exportar;
    QPushButton* bo_fechar;

    const std::optional<SerieVazoes>& Serie() const { return serie_; }
    const std::optional<SerieVazoes>& Comparacao() const { return comparacao_; }

private:
    void mostrar();
    void mostrarPermanencia();
    void preencherTabela(QTableWidget* grade, const std::vector<ResumoPeriodo>& periodos,
                         bool anual);
    QString descrever(double x) const;

    Contexto& contexto_;
    int estacao_ = 0;
    int codigo_ = 0;
    std::vector<ResumoAjusteSalvo> ajustes_;
    std::optional<SerieVazoes> serie_;
    std::optional<SerieVazoes> comparacao_;
    ModeloDiasSerie* modeloDias_;
};

}  // namespace lumeno
