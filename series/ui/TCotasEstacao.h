// "Cotas da estação": a station's stage record at one consistency level — the days with a
// stage, each with its readings, the day's stage (the unrounded mean of the readings, or
// the stored daily mean), the stored mean and the status — and the stage hydrograph of
// every reading. A double click on a day shows its month on the chart.
#pragma once

#include "series/RegistroCotas.h"
#include "series/SerieVazoes.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace lumeno {

struct Contexto;
class ModeloCotasDias;
class PainelHidrograma;

class TCotasEstacao : public QDialog {
    Q_OBJECT
public:
    explicit TCotasEstacao(Contexto& contexto, QWidget* pai = nullptr);
    ~TCotasEstacao() override;

    // Shows the station's record (modal); a station without stages gets a message instead.
    void Abrir(int idEstacao);
    // Reads and shows the level chosen in cboNivel.
    void cboNivelChange();
    // The month of row `linha` of the list on the chart.
    void MostrarDia(int linha);

    QLabel* lblEstacao;
    QComboBox* cboNivel;
    QLabel* lblResumo;
    QTableView* grdDias;
    PainelHidrograma* Hidrograma;
    QPushButton* bo_fechar;

    const CotasNivel& Cotas() const { return cotas_; }
    const std::vector<CotaDia>& Dias() const { return dias_; }

private:
    Contexto& contexto_;
    int estacao_ = 0;
    CotasNivel cotas_;
    std::vector<CotaDia> dias_;
    ModeloCotasDias* modelo_;
};

}  // namespace lumeno
