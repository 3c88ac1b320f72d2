/*
 * Lists approval requests across lab numbers and lets the current user tick or untick his own,
 * then saves the differences together. LoadPendingRequests fills the grid and also remembers the
 * lab numbers in labs_ and their result pages in seen_, which go along with the save. Clicks and
 * keys both change a row through toggle(), which touches the grid alone. cmdsave_Click compares
 * each tick with the status loaded into the hidden column, sends what differs, and then either
 * reloads the list or takes the ticks over as the new starting point.
 */
#include "frmpendingRequest.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <utility>
#include <vector>

#include "ApprovalControls.h"
#include "ApprovalRecords.h"
#include "app/booking/SearchScreenParts.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "app/core/Statements.h"
#include "app/masters/frmSearchonGrid.h"
#include "app/results/OpenPerformTest.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace approval {

frmpendingRequest::frmpendingRequest(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmpendingRequest"));
    setWindowTitle(QStringLiteral("Pending Request"));
    resize(ui::twipsToPixels(kListWindowWidth), ui::twipsToPixels(kListWindowHeight));
    Picture2 = panel(this, "Picture2", 120, 120, 11880, 900);
    optpending = place<QRadioButton>(Picture2, "optpending", 120, 120, 2100, 300);
    optpending->setText(QStringLiteral("Pending Request"));
    optall = place<QRadioButton>(Picture2, "optall", 120, 480, 2100, 300);
    optall->setText(QStringLiteral("All Request"));
    // Checked before the toggled signals are connected, so ShowDateRange does not run for it and
    // the date frame is hidden explicitly below.
    optpending->setChecked(true);
    // The date boxes level with their captions, the buttons at the right end.
    dateRange = place<QFrame>(Picture2, "dateRange", 2250, 120, 6950, 660);
    Label1 = caption(dateRange, "Label1", QStringLiteral("Approval Date From"), 0, 180, 1800);
    fromdate = booking::searchparts::datePicker(dateRange, "fromdate");
    fromdate->move(ui::twipsToPixels(1830), ui::twipsToPixels(120));
    Label2 = caption(dateRange, "Label2", QStringLiteral("To"), 4230, 180, 300);
    todate = booking::searchparts::datePicker(dateRange, "todate");
    todate->move(ui::twipsToPixels(4560), ui::twipsToPixels(120));
    dateRange->hide();
    cmdrefresh =
        button(Picture2, "cmdrefresh", QStringLiteral("Refresh(F5)"), 9230, 180, 1350, 480);
    cmdsave = button(Picture2, "cmdsave", QStringLiteral("Save"), 10620, 180, 1200, 480);
    Picture1 = place<QFrame>(this, "Picture1", 120, 1140, 11880, 7320);
    fg1 = place<ui::Grid>(Picture1, "fg1", 0, 0, 11880, 7320);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& k, int) {
        // F1 + 4 is F5, which loads the list again; F1 + 2 is F3, which opens the grid search. The
        // key is set to 0 first so that it is not handled further.
        if (k == ui::vbKey::F1 + 4) {
            k = 0;
            ui::guarded(this, [this] { LoadPendingRequests(); });
        } else if (k == ui::vbKey::F1 + 2) {
            k = 0;
            masters::ShowGridSearch(fg1, this, false);
        }
    });
    // Space and Enter tick as a click does, but never open result entry.
    fg1->installEventFilter(this);
    ui::connectGuarded(fg1, &QTableWidget::cellClicked, this, [this] { fg1_Click(); });
    ui::connectGuarded(cmdsave, &QPushButton::clicked, this, &frmpendingRequest::cmdsave_Click);
    ui::connectGuarded(cmdrefresh, &QPushButton::clicked, this,
                       &frmpendingRequest::LoadPendingRequests);
    // A change of choice toggles both buttons, so ShowDateRange runs twice. That does no harm,
    // because it merely reads the state of optall.
    connect(optpending, &QRadioButton::toggled, this, [this] { ShowDateRange(); });
    connect(optall, &QRadioButton::toggled, this, [this] { ShowDateRange(); });
    // Laid out before the first load so that the header is there even if that load fails; the load
    // lays the grid out again only after its query has succeeded.
    LayoutRequestGrid();
    ui::guarded(this, [this] { LoadPendingRequests(); });
}

// Only shows or hides the dates. The list itself changes with the next refresh.
void frmpendingRequest::ShowDateRange() {
    dateRange->setVisible(optall->isChecked());
}

void frmpendingRequest::LayoutRequestGrid() {
    fg1->clearCells();
    fg1->setFixedCols(0);
    fg1->setFixedRows(1);
    fg1->setCols(11);
    fg1->setRows(2);
    // Approval User and Approval Date are wide enough for a head that needs
    // nobody and for a fresh tick's date and time.
    const std::pair<const char*, double> columns[] = {
        {"Labno", 1500},         {"Patient Name", 2000},  {"Lab Date", 1500},
        {"Test Code", 0},        {"Test Name", 2000},     {"Approval User", 3300},
        {"Approval Date", 2200}, {"Approvals", 1000},     {"Previous Status", 0},
        {"Detail", 700},         {"Approval Required", 0}};
    // The entries must stay in the order of the column constants used by the other methods. Test
    // code, previous status and approval required have width 0: they are there for toggle() and
    // the save, not for the user.
    for (int c = 0; c < 11; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(columns[c].first));
        fg1->setColWidth(c, columns[c].second);
    }
}

void frmpendingRequest::LoadPendingRequests() {
    // Emptied before the query: if that throws, the old rows are still in the grid but labs_ is
    // empty, and cmdsave_Click then returns without saving them.
    labs_.clear();
    const std::vector<ListedRequest> rows =
        PendingRequests(optall->isChecked(), fromdate->value(), todate->value());
    LayoutRequestGrid();
    QFont box = fg1->font();
    box.setPointSizeF(box.pointSizeF() * 1.4);
    int row = 0;
    for (const ListedRequest& l : rows) {
        ++row;
        if (fg1->rows() == row) fg1->setRows(row + 1);
        const HeadRequest& r = l.request;
        // A lab number has a row for each of its requests but is kept once here, in the form
        // approvalKey gives it.
        if (!labs_.contains(approvalKey(l.labno))) labs_ << approvalKey(l.labno);
        fg1->setTextMatrix(row, Labno, l.labno);
        fg1->setTextMatrix(row, PatientName, l.patientName);
        fg1->setTextMatrix(
            row, LabDate, l.labDated ? l.labDate.format(QStringLiteral("dd/MMM/yyyy")) : QString());
        fg1->setTextMatrix(row, TestCode, r.head);
        fg1->setTextMatrix(row, TestName, r.headName);
        fg1->setTextMatrix(
            row, ApprovalUser,
            r.required ? r.user : QStringLiteral("Approval Not Reqired By Any User"));
        const bool approved = r.status == QLatin1String("Y");
        fg1->setTextMatrix(
            row, ApprovalDate,
            approved && r.dated ? r.date.format(QStringLiteral("dd/MMM/yyyy")) : QString());
        fg1->setCellAlignment(row, Approvals, Qt::AlignCenter);
        fg1->setCellFont(row, Approvals, box);
        fg1->setTextMatrix(row, Approvals, approved ? kTicked : kEmpty);
        fg1->setTextMatrix(row, PreviousStatus, r.status);
        fg1->setTextMatrix(row, Detail, QStringLiteral("........"));
        fg1->setTextMatrix(row, ApprovalRequired,
                           r.required ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Holds the result pages as they stand at this load; cmdsave_Click passes them on with the
    // changes.
    seen_ = core::ReadResultPages(labs_, core::SharedConnection());
}

// Flips the tick of one row if the request needs an approver and that is the current user. The
// previous status is not tested, so the user can also untick an approval already stored, which the
// save treats as a withdrawal.
void frmpendingRequest::toggle(int row) {
    if (row < 1 || fg1->textMatrix(row, Labno).trimmed().isEmpty()) return;
    if (core::ToDbl(base::Value(fg1->textMatrix(row, ApprovalRequired))) == 0) return;
    if (approvalKey(fg1->textMatrix(row, ApprovalUser)) != approvalKey(core::app().currentUserName))
        return;
    if (fg1->textMatrix(row, Approvals).trimmed() == kEmpty) {
        // The serial number is kept beside the text because the save rebuilds the date from it,
        // not from what is displayed.
        const base::DateTime now = core::ServerNow();
        fg1->setTextMatrix(row, Approvals, kTicked);
        fg1->setTextMatrix(row, ApprovalDate, now.toText());
        fg1->setCellData(row, ApprovalDate, now.serial());
    } else {
        fg1->setTextMatrix(row, Approvals, kEmpty);
        fg1->setTextMatrix(row, ApprovalDate, QString());
        fg1->setCellData(row, ApprovalDate, QVariant());
    }
}

void frmpendingRequest::fg1_Click() {
    const int row = fg1->row();
    if (row < 1 || fg1->textMatrix(row, Labno).trimmed().isEmpty()) return;
    if (fg1->col() == Approvals) return toggle(row);
    if (fg1->col() == Detail)
        results::OpenPerformTest(fg1->textMatrix(row, Labno).trimmed(), QString(), parentWidget());
}

void frmpendingRequest::cmdsave_Click() {
    // Only the rows whose tick differs from what the load found: another
    // approver's ticks and the user's untouched approvals keep what is stored.
    std::vector<RequestChange> changes;
    for (int row = 1; row < fg1->rows(); ++row) {
        if (fg1->textMatrix(row, Labno).trimmed().isEmpty()) continue;
        const bool ticked = fg1->textMatrix(row, Approvals).trimmed() == kTicked;
        const bool was = approvalKey(fg1->textMatrix(row, PreviousStatus)) == QLatin1String("Y");
        // With status "Y" and no tick, the change goes in with approved = false; with "N" and a
        // tick, it goes in as true. An approval unticked and ticked again equals what was loaded
        // and is left out.
        if (ticked == was) continue;
        RequestChange c;
        c.labno = fg1->textMatrix(row, Labno);
        c.head = fg1->textMatrix(row, TestCode);
        c.approved = ticked;
        // Only a tick has a time; toggle() removed the serial when the row was unticked.
        if (ticked) c.when = base::DateTime(fg1->cellData(row, ApprovalDate).toDouble());
        changes.push_back(c);
    }
    // No lab numbers means nothing was loaded to save, so the click ends without a message.
    if (labs_.isEmpty()) return;
    if (changes.empty()) {
        ui::msgBox(QString::fromLatin1(kNothingTicked));
        return;
    }
    int written = 0;
    std::vector<RequestRefusal> refused;
    try {
        // The save can succeed for some lab numbers and refuse others: `written` counts what went
        // in and `refused` collects the rest with their reasons. Both messages below can therefore
        // appear after one click.
        written =
            SaveRequestChanges(core::app().currentUserName, changes, nullptr, &seen_, &refused);
    } catch (const base::Error& e) {
        if (core::ShownAsLostCommitOutcome(e, QStringLiteral("frmpendingRequest.cmdsave"))) return;
        core::LogError(QStringLiteral("frmpendingRequest.cmdsave"), false, 1, &e);
        ui::msgBox(QStringLiteral("Error In saving Data"), ui::OkOnly + ui::Critical);
        return;
    }
    if (!refused.empty()) {
        QString text = QStringLiteral("The requests of these lab numbers were not saved:");
        for (const RequestRefusal& r : refused)
            text += QLatin1Char('\n') + r.labno.trimmed() + QStringLiteral(": ") + r.text;
        ui::msgBox(text, ui::OkOnly + ui::Exclamation);
    }
    if (written > 0)
        ui::msgBox(QStringLiteral("Approval is Save"));
    else if (refused.empty())
        ui::msgBox(QString::fromLatin1(kNoLongerPending));
    // The list again as stored, where what was ticked did not all go in.
    if (!refused.empty() || written == 0) {
        // The reload drops the remaining ticks and reads the result pages again, so the next Save
        // works with the current ones.
        LoadPendingRequests();
        return;
    }
    // What was saved is now the state the next Save compares with.
    for (int row = 1; row < fg1->rows(); ++row)
        if (!fg1->textMatrix(row, Labno).trimmed().isEmpty())
            fg1->setTextMatrix(row, PreviousStatus,
                               fg1->textMatrix(row, Approvals).trimmed() == kTicked
                                   ? QStringLiteral("Y")
                                   : QStringLiteral("N"));
}

// Sees the grid's key presses before the grid does. Returning true keeps Space and Enter from it
// in every column, though they tick only in the Approvals column. The call is guarded because an
// event filter is not reached through connectGuarded, and exceptions must not escape into Qt's
// event handling.
bool frmpendingRequest::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fg1 && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (fg1->col() == Approvals) ui::guarded(this, [this] { toggle(fg1->row()); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmpendingRequest::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    if (w <= ui::twipsToPixels(kListWindowWidth) || h <= ui::twipsToPixels(kListWindowHeight))
        return;
    const int m = ui::twipsToPixels(120);
    Picture2->setGeometry(m, m, w - 2 * m, Picture2->height());
    // Save is moved first, since Refresh takes its position from Save's new x.
    cmdsave->move(Picture2->width() - m - cmdsave->width(), cmdsave->y());
    cmdrefresh->move(cmdsave->x() - m - cmdrefresh->width(), cmdrefresh->y());
    // bottom() is y + height - 1. With m = 8, h = 700 and Picture2 60 high, top is 67 + 8 = 75 and
    // the grid's frame gets 700 - 8 - 75 = 617.
    const int top = Picture2->geometry().bottom() + m;
    Picture1->setGeometry(m, top, w - 2 * m, h - m - top);
    fg1->setGeometry(0, 0, Picture1->width(), Picture1->height());
}

}  // namespace approval
