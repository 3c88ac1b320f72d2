#pragma once
#include "ReportScreen.h"

namespace reports {

// "PRO Report": the bookings referred by the consultants linked to one PRO,
// optionally of one panel, one group per consultant with the sum of the amount.
class frmproreport : public ReportScreen {
    Q_OBJECT
public:
    explicit frmproreport(QWidget* parent = nullptr);

    QLineEdit *ProCode, *tpanel;
    QLabel *proname, *PanelName;
    zvTextBox *txtlabno, *txtdate, *txtname, *txtamt, *txtpanel;

protected:
    void report(int outputKind) override;
};

}  // namespace reports
