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

    // On the server, a bookings' table of this many rows or more (by the server's
    // estimate) has the period read by lab number ranges; a shorter one the server
    // reads whole in no more time.
    static qint64 boundedFrom;

protected:
    void report(int outputKind) override;
};

}  // namespace reports
