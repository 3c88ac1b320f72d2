#pragma once
#include <QDialog>
#include <memory>

#include "platform/report/Preview.h"
#include "platform/report/ReportEngine.h"

namespace receipts {

// "Receipt Viewer": a receipt over four fixed sample rows, the quantity of each in
// Courier New and red when it is 2, and the static footer; nothing is read or
// written.
class frmreceiptviewnew : public QDialog {
    Q_OBJECT

public:
    explicit frmreceiptviewnew(QWidget* parent = nullptr);

    report::ReportViewer* CRViewer1 = nullptr;
    report::Report& sampleReport() { return *report_; }

private:
    std::unique_ptr<report::Report> report_;
};

}  // namespace receipts
