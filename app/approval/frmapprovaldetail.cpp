/*
 * Shows the approval requests of one lab number, one grid row each, and saves those the current
 * user ticks. The caller sets labno and then calls exec(), which loads the requests before the
 * dialog appears. The grid is the working state: a load writes each request's code, status and
 * requirement into its row, fg1_Click changes the tick and date, and cmdsave_Click reads them
 * back. The page in `seen` goes along with the save, which can be refused; a save that completes
 * is followed by a fresh load.
 */
#include "frmapprovaldetail.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <utility>
#include <vector>

#include "ApprovalControls.h"
#include "ApprovalRecords.h"
#include "app/booking/BookingRegister.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "app/core/Statements.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace approval {

frmapprovaldetail::frmapprovaldetail(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmapprovaldetail"));
    setWindowTitle(QStringLiteral("Approval Detail"));
    resize(ui::twipsToPixels(kListWindowWidth), ui::twipsToPixels(kListWindowHeight));
    Picture1 = panel(this, "Picture1", 120, 120, 11880, 1080);
    Label1 = caption(Picture1, "Label1", QStringLiteral("Lab No"), 120, 120, 1500);
    lbllabno = caption(Picture1, "lbllabno", QString(), 1680, 120, 2400);
    Label2 = caption(Picture1, "Label2", QStringLiteral("Registation No"), 6000, 120, 1800);
    lblpatno = caption(Picture1, "lblpatno", QString(), 7860, 120, 3800);
    Label6 = caption(Picture1, "Label6", QStringLiteral("Patient Name"), 120, 600, 1500);
    lblpatname = caption(Picture1, "lblpatname", QString(), 1680, 600, 4200);
    Label5 = caption(Picture1, "Label5", QStringLiteral("Booking Date"), 6000, 600, 1800);
    lbllabdate = caption(Picture1, "lbllabdate", QString(), 7860, 600, 3800);
    Picture2 = place<QFrame>(this, "Picture2", 120, 1320, 11880, 6300);
    Label3 = caption(Picture2, "Label3", QStringLiteral("Department"), 0, 0, 11880, 300);
    Label3->setStyleSheet(QStringLiteral("color: white; background: rgb(0, 0, 128);"));
    Label3->setAlignment(Qt::AlignCenter);
    fg1 = place<ui::Grid>(Picture2, "fg1", 0, 300, 11880, 6000);
    Picture3 = place<QFrame>(this, "Picture3", 120, 7740, 11880, 720);
    cmdsave = button(Picture3, "cmdsave", QStringLiteral("Save"), 8280, 120, 1600, 480);
    cmdcancel = button(Picture3, "cmdcancel", QStringLiteral("Exit"), 10080, 120, 1600, 480);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    // Only Exit closes the window: Esc does nothing.
    keys->setKeyDown([](int& key, int) {
        if (key == ui::vbKey::Escape) key = 0;
    });
    ui::connectGuarded(fg1, &QTableWidget::cellClicked, this, [this] { fg1_Click(); });
    ui::connectGuarded(cmdsave, &QPushButton::clicked, this, &frmapprovaldetail::cmdsave_Click);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    LayoutApprovalGrid();
}

// A load that fails ends here with Rejected, so the window does not open on half-filled data.
int frmapprovaldetail::exec() {
    if (!ui::guarded(this, [this] { LoadLabRequests(); })) return QDialog::Rejected;
    return QDialog::exec();
}

// Resets the grid to its header and one empty row. The entries below must keep the order of the
// Column enum, since the other methods address cells by it. The three columns of width 0 (head
// code, previous status, approval required) carry values that fg1_Click tests before it allows a
// tick.
void frmapprovaldetail::LayoutApprovalGrid() {
    fg1->clearCells();
    fg1->setFixedCols(0);
    fg1->setFixedRows(1);
    fg1->setCols(7);
    fg1->setRows(2);
    // Wide enough for the words of a head that needs nobody and for a fresh
    // tick's date and time, so neither is cut short.
    const std::pair<const char*, double> columns[] = {
        {"Test Library Head Code", 0}, {"Test Library Head Name", 3500},
        {"Approval User", 3500},       {"Approval Date", 2400},
        {"Approvals", 1200},           {"Previous Status", 0},
        {"Approval Required", 0}};
    for (int c = 0; c < 7; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(columns[c].first));
        fg1->setColWidth(c, columns[c].second);
    }
    fg1->setColAlignment(Date, Qt::AlignLeft | Qt::AlignVCenter);
}

void frmapprovaldetail::LoadLabRequests() {
    // A page is read only when `seen` has no lab number, so one handed over by the caller stays
    // the one the save is compared with.
    if (seen.labno.isEmpty()) seen = core::ReadResultPage(labno, core::SharedConnection());
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select Patname, patno, TDATE from labm where labno = ?"), {labno});
    lbllabno->setText(rs.eof() ? QString() : labno);
    lblpatname->setText(rs.eof() ? QString() : core::ToStr(rs.value(0)));
    lblpatno->setText(rs.eof() ? QString() : core::ToStr(rs.value(1)));
    lbllabdate->setText(rs.eof() ? QString() : core::ToStr(rs.value(2)));
    LayoutApprovalGrid();
    QFont box = fg1->font();
    box.setPointSizeF(box.pointSizeF() * 1.4);
    int row = 0;
    for (const HeadRequest& r : LabRequests(labno)) {
        ++row;
        // The layout leaves rows 0 and 1, so the first request needs no new row; the second finds
        // rows() == 2 and grows the grid to 3. With no requests, row 1 stays blank, and click and
        // save skip it because its head code is empty.
        if (fg1->rows() == row) fg1->setRows(row + 1);
        fg1->setTextMatrix(row, HeadCode, r.head);
        fg1->setTextMatrix(row, HeadName, r.headName);
        fg1->setTextMatrix(
            row, User, r.required ? r.user : QStringLiteral("Approval Not Reqired By Any User"));
        fg1->setTextMatrix(row, Required, r.required ? QStringLiteral("1") : QStringLiteral("0"));
        fg1->setCellAlignment(row, Ticked, Qt::AlignCenter);
        fg1->setCellFont(row, Ticked, box);
        fg1->setTextMatrix(row, PreviousStatus, r.status);
        const bool approved = r.status == QLatin1String("Y");
        fg1->setTextMatrix(row, Ticked, approved ? kTicked : kEmpty);
        fg1->setTextMatrix(
            row, Date,
            approved && r.dated ? r.date.format(QStringLiteral("dd/MMM/yyyy")) : QString());
    }
}

void frmapprovaldetail::fg1_Click() {
    const int row = fg1->row();
    if (row < 1 || fg1->col() != Ticked) return;
    if (fg1->textMatrix(row, HeadCode).trimmed().isEmpty()) return;
    // Only the user's own pending requests: another's, one that needs nobody and
    // one already approved stay as they are.
    if (approvalKey(fg1->textMatrix(row, PreviousStatus)) != QLatin1String("N")) return;
    if (core::ToDbl(base::Value(fg1->textMatrix(row, Required))) == 0) return;
    if (approvalKey(fg1->textMatrix(row, User)) != approvalKey(core::app().currentUserName)) return;
    if (fg1->textMatrix(row, Ticked).trimmed() == kEmpty) {
        // The server's clock dates the approval, not the workstation's. The text is for display;
        // the serial number in the cell data is what cmdsave_Click turns back into a date.
        const base::DateTime now = core::ServerNow();
        fg1->setTextMatrix(row, Ticked, kTicked);
        fg1->setTextMatrix(row, Date, now.toText());
        fg1->setCellData(row, Date, now.serial());
    } else {
        fg1->setTextMatrix(row, Ticked, kEmpty);
        fg1->setTextMatrix(row, Date, QString());
        fg1->setCellData(row, Date, QVariant());
    }
}

void frmapprovaldetail::cmdsave_Click() {
    std::vector<std::pair<QString, base::DateTime>> ticks;
    for (int row = 1; row < fg1->rows(); ++row) {
        if (fg1->textMatrix(row, HeadCode).trimmed().isEmpty()) continue;
        // Rows loaded as approved show a tick too. Their previous status keeps them out here, so
        // just the new ticks are saved.
        if (approvalKey(fg1->textMatrix(row, PreviousStatus)) != QLatin1String("N")) continue;
        if (fg1->textMatrix(row, Ticked).trimmed() != kTicked) continue;
        ticks.emplace_back(fg1->textMatrix(row, HeadCode),
                           base::DateTime(fg1->cellData(row, Date).toDouble()));
    }
    QStringList heads;
    for (const auto& tick : ticks) heads << tick.first;
    // Ticked heads are first checked for booked tests without a result. If ApproveWithoutResults
    // returns false, the save ends before anything is written and the ticks stay. With no heads
    // the check is skipped, and the message below answers the empty selection.
    if (!heads.isEmpty() &&
        !booking::ApproveWithoutResults(booking::BookedTestsWithoutResult(labno, heads)))
        return;
    if (ticks.empty()) {
        ui::msgBox(QString::fromLatin1(kNothingTicked));
        return;
    }
    int approved = 0;
    // Handlers are tried in order: a refusal shows its own text and closes the window, while
    // another error leaves the window open with its ticks, so Save can be pressed again.
    try {
        approved = ApproveRequests(labno, core::app().currentUserName, ticks, nullptr, &seen);
    } catch (const core::BookingRefused& refused) {
        // Deleted, cancelled or its heads' results changed since they were shown:
        // the window closes, and result entry shows them as they are now.
        ui::msgBox(refused.description(), ui::OkOnly + ui::Exclamation);
        reject();
        return;
    } catch (const base::Error& e) {
        // A true result means the user has already been shown how the save ended, so no log entry
        // or second message follows.
        if (core::ShownAsLostCommitOutcome(e, QStringLiteral("frmapprovaldetail.cmdsave"))) return;
        core::LogError(QStringLiteral("frmapprovaldetail.cmdsave"), false, 1, &e);
        ui::msgBox(QStringLiteral("Error In saving Data"), ui::OkOnly + ui::Critical);
        return;
    }
    // A count of zero means that none of the ticked requests was still pending when the save ran.
    ui::msgBox(approved > 0 ? QStringLiteral("Approval is Save")
                            : QString::fromLatin1(kNoLongerPending));
    // What is stored now, as another Save would find it.
    LoadLabRequests();
}

// QDialog closes itself on Esc in its own keyPressEvent; accepting the event without passing it on
// prevents that.
void frmapprovaldetail::keyPressEvent(QKeyEvent* event) {
    // Only Exit closes the window, so ticks are never dropped by a stray Esc.
    if (event->key() == Qt::Key_Escape) return event->accept();
    QDialog::keyPressEvent(event);
}

void frmapprovaldetail::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    if (w <= ui::twipsToPixels(kListWindowWidth) || h <= ui::twipsToPixels(kListWindowHeight))
        return;
    const int m = ui::twipsToPixels(120);
    Picture1->setGeometry(m, m, w - 2 * m, Picture1->height());
    const int bottom = h - m - Picture3->height();
    Picture3->setGeometry(m, bottom, w - 2 * m, Picture3->height());
    // The buttons are placed from the right: Save takes its position from Exit's new x, so Exit
    // has to move first.
    cmdcancel->move(Picture3->width() - m - cmdcancel->width(), cmdcancel->y());
    cmdsave->move(cmdcancel->x() - m - cmdsave->width(), cmdsave->y());
    // QRect::bottom() is the last pixel row inside the rectangle, y + height - 1. With m = 8, h =
    // 600, Picture1 72 high and Picture3 48 high, bottom is 544, top is 79 + 8 = 87, and the grid
    // panel gets 544 - 8 - 87 = 449.
    const int top = Picture1->geometry().bottom() + m;
    Picture2->setGeometry(m, top, w - 2 * m, bottom - m - top);
    Label3->setGeometry(0, 0, Picture2->width(), Label3->height());
    fg1->setGeometry(0, Label3->height(), Picture2->width(), Picture2->height() - Label3->height());
}

}  // namespace approval
