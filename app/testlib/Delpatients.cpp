/*
 * Lists the bookings of one test in a grid and, on request, takes the test out of all of them. The
 * opener sets tcode before showing the window, because the title and the query are built from it
 * at that moment. Deleting passes a rights check and one or two questions before the removal runs.
 * The outcome is left in retval for the opener to read once the window has closed.
 */
#include "Delpatients.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "LibraryChanges.h"
#include "LibraryScreens.h"
#include "TestLibServices.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

Delpatients& Delpatients::shared() {
    // QPointer turns null when the dialog is destroyed, so the next call builds a new one instead
    // of returning a dangling reference.
    static QPointer<Delpatients> instance;
    if (!instance) instance = new Delpatients;
    return *instance;
}

Delpatients::Delpatients(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Delpatients"));
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    Command1 = NewButton(this, "Command1", QStringLiteral("&Delete All"));
    Command2 = NewButton(this, "Command2", QStringLiteral("E&xit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fg1, 1);
    layout->addLayout(buttons);
    resize(ui::twipsToPixels(6600), ui::twipsToPixels(5500));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void Delpatients::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window is reused, so a "D" left by an earlier showing must be cleared before the next
    // opener reads it.
    retval = QStringLiteral("Q");
    setWindowTitle(QStringLiteral("All Patients who have Booked ") + tcode);
    try {
        fillfg1();
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Delpatients"));
    }
}

void Delpatients::done(int result) {
    // accept() and reject() both end here; a "D" set by the deletion is kept, and only a blank
    // value is replaced.
    if (retval.trimmed().isEmpty()) retval = QStringLiteral("Q");
    QDialog::done(result);
}

void Delpatients::Mshflexgridload() {
    fg1->setTextMatrix(0, 0, QStringLiteral("Lab No."));
    fg1->setTextMatrix(0, 1, QStringLiteral("Date"));
    fg1->setTextMatrix(0, 2, QStringLiteral("Name"));
    fg1->setColWidth(0, 1500);
    fg1->setColWidth(1, 1500);
    fg1->setColWidth(2, 2500);
}

void Delpatients::fillfg1() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select t.labno, m.patname, m.tdate from labtest t inner join labm m on "
                       "m.labno = t.labno where t.tcode = ? order by t.labno"),
        {tcode});
    fg1->setFixedCols(0);
    fg1->setFixedRows(1);
    fg1->setCols(3);
    // The caption row is fixed and needs a row below it: no bookings still give 2 rows, and 5
    // bookings give 6.
    fg1->setRows(qMax(2, rs.recordCount() + 1));
    fg1->clearData();
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        fg1->setTextMatrix(r, 0, core::ToStr(rs.value(0)));
        // The query returns the name before the date, but the grid shows the date first, so fields
        // 1 and 2 change places here.
        fg1->setTextMatrix(r, 1, core::ToStr(rs.value(2)));
        fg1->setTextMatrix(r, 2, core::ToStr(rs.value(1)));
    }
    Mshflexgridload();
}

bool Delpatients::Command1_Click() {
    try {
        // Booked tests are the booking desk's: taking them out needs its delete right.
        if (!LibraryActionAllowed(kAcceptTestArea, kDelete)) {
            ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Delete Booked Tests"));
            return false;
        }
        if (ui::msgBox(QStringLiteral("ARE YOU SURE YOU WANT TO DELETE ") + tcode.trimmed() +
                           QStringLiteral(" FROM ALL THESE PATIENTS"),
                       ui::YesNo + ui::DefaultButton2) != ui::Yes)
            return false;
        // Asked again when a report was approved after the question: its approval is
        // not withdrawn unasked.
        for (;;) {
            // Both figures are read anew on each pass, so the warning describes the bookings as
            // they stand now.
            const double withResults = BookedRowsWithResults(tcode);
            const QStringList approved = ApprovedBookingsOfTest(tcode);
            QStringList lost;
            if (withResults > 0)
                lost << QStringLiteral(
                            "%1 of these tests have results entered or printed, which will be "
                            "lost.")
                            .arg(PlainNumber(withResults));
            if (!approved.isEmpty())
                lost << QStringLiteral(
                            "%1 of these bookings have an approved report: their approval is "
                            "withdrawn, and they must be approved again.")
                            .arg(approved.size());
            // When neither results nor approvals are at stake, this second question is skipped.
            // Any answer but Yes leaves with retval still "Q".
            if (!lost.isEmpty() &&
                ui::msgBox(
                    lost.join(QLatin1Char(' ')) + QStringLiteral(" Delete them all the same?"),
                    ui::YesNo + ui::Exclamation + ui::DefaultButton2) != ui::Yes)
                return false;
            // The removal receives the very list of approvals the user was asked about; when it
            // returns false, the loop goes round and asks again.
            if (RemoveTestFromBookings(tcode, approved)) break;
        }
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Delpatients"));
        return false;
    }
    // Set before accept(), so that the opener finds the result as soon as the window closes.
    retval = QStringLiteral("D");
    accept();
    return true;
}

}  // namespace testlib
