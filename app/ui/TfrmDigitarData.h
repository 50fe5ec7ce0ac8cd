// Date prompt ("Digite uma data"): a date box with a drop-down calendar. "&Ok" takes only
// a whole, possible date; another text is refused with its reason and the prompt stays.
#pragma once

#include "components/EditorData.h"

#include <QDialog>

class QPushButton;

namespace lumeno {

class Interacao;

class TfrmDigitarData : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDigitarData(Interacao& interacao, QWidget* pai = nullptr);

    bool Confirmado = false;
    EditorData* edtData;
    QPushButton* bo_ok;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void bo_okClick();
    Interacao& interacao_;
};

}  // namespace lumeno
