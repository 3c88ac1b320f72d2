/*
 * Opens the result entry window for one lab number after checking that the number is not cancelled
 * and that the user may view it. The return value steers a caller working through several lab
 * numbers: true goes on to the next, false stops.
 */
#include "OpenPerformTest.h"

#include "ResultSave.h"
#include "ResultServices.h"
#include "app/booking/LabNumbering.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "performtest.h"
#include "platform/base/Error.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace results {

bool OpenPerformTest(const QString& labno, const QString& departmentNo, QWidget* parent) {
    QString lab = labno;
    if (booking::IsLabCancelled(lab, QString())) {
        ui::msgBox(CancelledLabText(lab), ui::OkOnly);
        return true;
    }
    if (!ResultActionAllowed(kPerformTestArea, kViewOperation)) {
        ui::msgBox(QStringLiteral("Sorry You are not authorized to perform test"), ui::OkOnly);
        return false;
    }
    performtest window(parent);
    // The lab number and department must be set before Form_Load, which is called by hand below,
    // ahead of exec.
    window.labno = labno;
    window.DNO = departmentNo;
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select patname from labm where labno = ?"), {labno});
    // A lab number without a labm row gives a blank name in the title, not an error.
    const QString patient = rs.eof() ? QString() : core::ToStr(rs.value(0));
    window.setWindowTitle(QStringLiteral("Performing Tests Of ") + labno + QStringLiteral("( ") +
                          patient.toUpper() + QStringLiteral(" )"));
    // A lab number that cannot be read is reported, and no half-built window shows.
    try {
        // Only loading is guarded here; an error of the name query above reaches the caller.
        window.Form_Load();
    } catch (const std::exception& e) {
        ui::reportError(e, QStringLiteral("performtest.Form_Load"));
        return false;
    }
    window.exec();
    return !window.exitform;
}

}  // namespace results
