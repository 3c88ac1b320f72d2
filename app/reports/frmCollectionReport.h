#pragma once
#include <QStringList>

#include "ReportScreen.h"

class QRadioButton;

namespace reports {

// "Total Collection Report": the receipts of a period, one line per payment
// register row, grouped by receipt day; optionally only the receipts of bookings
// with a test of chosen departments.
class frmCollectionReport : public ReportScreen {
    Q_OBJECT
public:
    explicit frmCollectionReport(QWidget* parent = nullptr);

    void GenCollReport(int outputKind);
    void CmdDept_Click();
    const QStringList& chosenDepartments() const { return deptcoll_; }
    // The choice "Select Department" makes, for a caller without the list.
    void chooseDepartments(const QStringList& codes) { deptcoll_ = codes; }

    QRadioButton *optall, *OptSel;
    QPushButton *CmdDept, *CmdGridView;
    zvTextBox *zvLabno, *zvRectNo, *zvPName, *zvRAmt, *zvRDate, *zvPayMode, *zvUSername;

protected:
    void report(int outputKind) override { GenCollReport(outputKind); }

private:
    static void putPatientNames(db::Recordset& rs);
    QStringList deptcoll_;
};

}  // namespace reports
