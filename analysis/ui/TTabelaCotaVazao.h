// "Tabela cota-vazão": the rating table of the current rating or of a saved one, from a
// lowest to a highest stage in a chosen step (1 cm by default), as a list (stage, discharge,
// curve, flag) or as the classic table of decimetres by centimetres (with each decimetre's
// flags), and its export to .xls, .xlsx or CSV. For each curve that has extrapolations the
// one used above the ranges is chosen (or none); a table whose discharge falls somewhere
// says so on screen and asks before it is exported. Closing the dialog lets go of the
// table and of the rating it was made of.
#pragma once

#include "curves/TabelaCotaVazao.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace lumeno {

struct Contexto;
class EditorNumero;
class ModeloTabelaCotaVazao;

class TTabelaCotaVazao : public QDialog {
    Q_OBJECT
public:
    explicit TTabelaCotaVazao(Contexto& contexto, QWidget* pai = nullptr);
    ~TTabelaCotaVazao() override;

    // A rating the table can be made of: its caption in the list and how to read it.
    struct Opcao {
        QString legenda;
        std::function<ChaveCotaVazao()> chave;
    };
    // The station (as the exported file names it) and the ratings offered at the next
    // showing; the first is chosen.
    void preparar(const QString& estacao, std::vector<Opcao> opcoes);

    QComboBox* cboAjuste;
    EditorNumero* edtCotaInicial;
    EditorNumero* edtCotaFinal;
    EditorNumero* edtPasso;
    QPushButton* bo_calcular;
    QWidget* pnlExtrapolacoes;  // a "Curva N" choice per curve with extrapolations
    QRadioButton* rbLista;
    QRadioButton* rbDecimetros;
    QTableView* grdTabela;
    QLabel* lblLegenda;
    QLabel* lblAviso;  // where the discharge falls (hidden when it never does)
    QCheckBox* chkCsvPortugues;
    QPushButton* bo_exportar;
    QPushButton* bo_fechar;

    // Choosing a rating: its stage range and a step of 1 cm, and the table.
    void cboAjusteChange(int indice);
    // The table of the stages typed.
    void Calcular();
    // Shows the list or the decimetre layout.
    void MudarDisposicao();
    // Writes the layout shown to a file the user chooses.
    void Exportar();

    // The extrapolation choice of curve `curva`; null when it has no extrapolation. Its
    // items: "Nenhuma (curva continuada)" and the curve's extrapolations, in the order made.
    QComboBox* cboExtrapolacao(int curva) const;
    // Uses the extrapolation of the item chosen in curve `curva`'s box, and recalculates.
    void cboExtrapolacaoChange(int curva);

    // The table shown (empty until calculated).
    const std::vector<CotaAvaliada>& Tabela() const { return tabela_; }
    // The rows of the classic layout (empty until calculated).
    const std::vector<LinhaDecimetro>& Decimetros() const { return decimetros_; }
    // Whether a rating is held (between a showing and the dialog's closing).
    bool TemAjuste() const { return chave_.has_value(); }

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    GradeExportacao grade() const;
    void montarEscolhasExtrapolacao();
    // Lets go of the rating, the table and the choices.
    void liberar();

    Contexto& contexto_;
    QString estacao_;
    std::vector<Opcao> opcoes_;
    std::optional<ChaveCotaVazao> chave_;
    std::vector<CotaAvaliada> tabela_;
    std::vector<LinhaDecimetro> decimetros_;
    std::vector<std::pair<int, QComboBox*>> extrapolacoes_;  // by curve
    double cotaFinalPadrao_ = 0;
    ModeloTabelaCotaVazao* modelo_;
};

}  // namespace lumeno
