#pragma once
#include "CutStatementScreen.h"

namespace reports {

// "Performed by Cut": the performed-by cut statement of the chosen consultants,
// each test's cut the consultant's percent for its department, never below 0.
class frmconscutperform : public CutStatementScreen {
    Q_OBJECT
public:
    explicit frmconscutperform(QWidget* parent = nullptr);

    void printreport(int outputKind);

protected:
    void report(int outputKind) override { printreport(outputKind); }
};

}  // namespace reports
