#pragma once
#include "CodePrompt.h"

namespace accounts {

// Asks for one code of the caller's table (a tax category, say).
class frmstax : public CodePrompt {
    Q_OBJECT
public:
    explicit frmstax(QWidget* parent = nullptr);
};

}  // namespace accounts
