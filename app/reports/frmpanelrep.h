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
    // On the server, the period's bookings come from the date index alone where it
    // holds every column the report prints, whole; false reads them as on a server
    // without that index.
    static bool fromCoveringIndex;

protected:
    void report(int outputKind) override;
};

}  // namespace reports
