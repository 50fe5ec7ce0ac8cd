// "Selecione o parâmetro K para o processo de Manning": Manning's K of the measurements
// against their stages on a chart that the caller fills, and the K to use. OK and the close
// button take the K typed; one that is not a number (a half-typed "-", ".", "1e") or is
// negative is told through the interaction and the dialog stays open.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace lumeno {

class EditorNumero;
class Interacao;
class PainelGrafico;

class TDigitarKManning : public QDialog {
    Q_OBJECT
public:
    explicit TDigitarKManning(Interacao& interacao, QWidget* pai = nullptr);

    // The K typed; 0 when the box is empty. Throws ErroConversao for a text that is not a
    // number.
    double K() const;

    void accept() override;
    void reject() override;

    // The note under the box about measurements that have no K (section factor 0); none
    // when `semK` is 0.
    void definirMedicoesSemK(int semK);

    EditorNumero* k;
    QPushButton* bo_ok;
    QLabel* lblSemK;
    PainelGrafico* Grafico;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Throws ErroLumeno for a K that cannot be used.
    void verificarK() const;

    Interacao& interacao_;
};

}  // namespace lumeno
