#pragma once
#include <QStringList>

#include "ReportScreen.h"

class QCheckBox;
class QDateTimeEdit;

namespace reports {

// "Total Revenue Report": every booking of a period, one line per lab number, with
// what it was billed and what its accounts say was paid and is still open, grouped
// by booking day.
class frmtotcollect : public ReportScreen {
    Q_OBJECT
public:
    explicit frmtotcollect(QWidget* parent = nullptr);

    void GenReport(int outputKind);
    void cmdpanel_Click();
    const QStringList& chosenPanels() const { return panellist_; }
    // The rows of the last run, as they were handed to the report.
    const db::Recordset& rsrevenue() const { return rsrevenue_; }

    QDateTimeEdit *DTfromdate, *DTtodate;
    QCheckBox *chkreqtm, *chkpnl;
    QPushButton* cmdpanel;
    QLineEdit* tdept;
    QLabel *Label4, *deptname;
    zvTextBox *tlabno, *trectno, *tname, *zvtdate, *trefby, *ttests, *ttamt, *tconc, *tnamt, *tpaid,
        *Tbal, *thmcoll, *tpanel;

protected:
    void report(int outputKind) override { GenReport(outputKind); }

private:
    void showTimes(bool on);

    QStringList panellist_;
    db::Recordset rsrevenue_;
};

}  // namespace reports
