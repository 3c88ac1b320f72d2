#pragma once
#include "CodePrompt.h"

class QComboBox;

namespace accounts {

// Asks for one code of the caller's table and whether it is valid for input tax:
// "Y" or "N" offered, any text typed taken as it stands.
class FRMVFIT : public CodePrompt {
    Q_OBJECT
public:
    explicit FRMVFIT(QWidget* parent = nullptr);

    QString prvvfit;

    QComboBox* Combo1 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    void Form_Load() override;
};

}  // namespace accounts
