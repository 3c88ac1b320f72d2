#pragma once
#include "ReportScreen.h"

namespace reports {

// "Panel Wise Report": the bookings made under a panel, or under every panel,
// one group per panel with the sum of the amount.
class frmpanelrep : public ReportScreen {
    Q_OBJECT
public:
    explicit frmpanelrep(QWidget* parent = nullptr);

    QLineEdit* tpanel;
    zvTextBox *tlabno, *txtdate, *tname, *ttests;

protected:
    void report(int outputKind) override;
};

}  // namespace reports
