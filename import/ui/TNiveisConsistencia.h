// "Níveis de consistência": which consistency levels of a station to import, each with
// what the file holds at it (all ticked at first), or — for a logger's file, which says
// nothing about it — the level its readings are stored at. "Cancelar" imports nothing of
// the station.
#pragma once

#include "import/ImportacaoCotas.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace lumeno {

class TNiveisConsistencia : public QDialog {
    Q_OBJECT
public:
    explicit TNiveisConsistencia(QWidget* pai = nullptr);

    // The levels of a station in the file: `oque` names what is imported ("cotas",
    // "curvas oficiais").
    void preparar(const EstacaoHidro& estacao, const QString& oque,
                  const std::vector<NivelArquivo>& niveis);
    // One level for a file that does not give it: 1 (raw) or 2 (consolidated).
    void prepararUm(const QString& estacao, int nivel);

    // The levels ticked (or the one chosen) when confirmed; none otherwise.
    std::vector<int> escolhidos() const;

    // True when closed with "Ok".
    bool Confirmado = false;

    QLabel* lblEstacao;
    std::vector<QCheckBox*> chkNiveis;
    QRadioButton* rbBruto;
    QRadioButton* rbConsistido;
    QPushButton* bo_ok;
    QPushButton* bo_cancelar;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void limpar();

    QVBoxLayout* caixas_;
    std::vector<int> niveis_;
};

}  // namespace lumeno
