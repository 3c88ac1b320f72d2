// The chosen booking: its collection mark, its tests with the samples that come
// later, and its pre-samples.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <functional>

#include "FrmGetNarration.h"
#include "app/core/AppState.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "frmlabelprint.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace labels {

namespace {

QFont symbolFont(const char* family, double size = 10) {
    QFont f{QString::fromLatin1(family)};
    f.setPointSizeF(size);
    return f;
}

// The character in the cell is also its state: ischeckbox() compares it with kUnticked to decide
// which way to switch. The mark cells need the Wingdings font, or these would show as plain
// letters.
const QString kTicked = QString(QChar(0xFE));   // "þ" in Wingdings: a ticked box
const QString kUnticked = QStringLiteral("q");  // an empty box

// The casts join flags of two different Qt enums into one value. The font starts from the cell's
// own, so only weight and size change.
void headingCell(ui::Grid* g, int col) {
    // Word wrap on, as the heading row is two lines high.
    g->setCellAlignment(0, col, Qt::Alignment(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
    QFont f = g->cellFont(0, col);
    f.setBold(true);
    f.setPointSize(9);
    g->setCellFont(0, col, f);
}

}  // namespace

// The heading, a row outside the list and the blank last row are ignored, and the booking shown
// before stays. The members are set before the loads below, as groupgridLoad() is given
// patientCode and the loads read the lab number from txtlabno.
void frmlabelprint::selectBooking(int row) {
    if (row < 1 || row >= Display->rows() || Display->textMatrix(row, colLabno).trimmed().isEmpty())
        return;
    payMode.clear();
    currentRow = row;
    txtlabno->setText(Display->textMatrix(row, colLabno));
    txtname->setText(Display->textMatrix(row, colName));
    txtage->setText(Display->textMatrix(row, colAge));
    txtsex->setText(Display->textMatrix(row, colSex));
    patientCode = Display->textMatrix(row, colCode);
    // The booking's own date, not the list's text (day first on the local file).
    bookingDate = size_t(row) < rowDates_.size() ? rowDates_[size_t(row)] : base::DateTime();
    patientType = Display->textMatrix(row, colType);
    payMode = Display->textMatrix(row, colCash);
    loading = true;
    // The destructor lowers the flag when the function ends, also when one of the loads throws.
    // Otherwise loading would stay true and chksampleClicked() would ignore each later tick.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{loading};
    // Has to come before showCollectionState(), which shows the label again for a collected
    // booking.
    lbluser->hide();
    lbluser->clear();
    showCollectionState(txtlabno->text().trimmed());
    frmPatient->setEnabled(true);
    testgridLoad();
    preSampleLoad(txtlabno->text().trimmed());
    groupgridLoad(patientCode);
}

// Starts from unticked and enabled, so nothing is carried over from the booking before. A
// collected one is then ticked and locked, which leaves F7 as the way to take the mark off. The
// blocker keeps these changes from being signalled as if the user had made them.
void frmlabelprint::showCollectionState(const QString& labno) {
    const CollectionState s = ReadCollectionState(labno);
    const QSignalBlocker block(CHKSAMPLE);
    CHKSAMPLE->setChecked(false);
    CHKSAMPLE->setEnabled(true);
    if (s.shownCollected()) {
        CHKSAMPLE->setChecked(true);
        CHKSAMPLE->setEnabled(false);
        lbluser->setText(s.collectBy + QLatin1Char(' ') + CollectionTimeText(s.collectDate));
        lbluser->show();
    }
}

namespace {

QString alreadyMarked(const base::DateTime& when) {
    return QStringLiteral("Sample collection for this has already been marked at ") +
           CollectionTimeText(when) + QStringLiteral("\nSo it cannot be remarked");
}

// A write of the booking's marks: false, the user told why, when the booking was
// deleted or cancelled at another desk since it was listed.
bool written(const std::function<void()>& write) {
    // The answer says only that the write was not refused, not that it changed anything; callers
    // keep the result of the write in a flag of their own. Only BookingRefused is caught here,
    // other exceptions pass on to the caller.
    try {
        write();
        return true;
    } catch (const core::BookingRefused& e) {
        ui::msgBox(e.description(), ui::Exclamation);
        return false;
    }
}

}  // namespace

// Runs after the box has changed, so isChecked() is the new state. Only ticking is handled.
void frmlabelprint::chksampleClicked() {
    if (loading || !CHKSAMPLE->isChecked()) return;
    const QString labno = txtlabno->text().trimmed();
    const QString user = core::app().currentUserName;
    // One server time serves both the stored mark and the text beside the box, so the two agree.
    const base::DateTime now = core::ServerNow();
    // Ticking the box marks as F7 does, iscollected included, without the question.
    bool marked = false;
    if (!written([&] { marked = MarkSampleCollected(labno, user, now); })) {
        const QSignalBlocker block(CHKSAMPLE);
        CHKSAMPLE->setChecked(false);
        return;
    }
    if (!marked) {
        ui::msgBox(alreadyMarked(ReadCollectionState(labno).collectDate));
        return;
    }
    lbluser->setText(user + QLatin1Char(' ') + CollectionTimeText(now));
    lbluser->show();
    CHKSAMPLE->setEnabled(false);
}

// The box decides the direction: ticked means unmark, unticked means mark. The stored state is
// read afresh and compared first, as the box may be out of date. After the question the write
// reports once more whether it took effect, and the screen changes only if it did.
void frmlabelprint::markWithF7() {
    const QString labno = txtlabno->text().trimmed();
    if (labno.isEmpty()) return;
    const CollectionState s = ReadCollectionState(labno);
    if (CHKSAMPLE->isChecked()) {
        if (!s.markedForMarking()) {
            ui::msgBox(QStringLiteral("Sample collection not marked."));
            return;
        }
        if (ui::msgBox(QStringLiteral("Are you sure you want to Un-Mark the Sample Collection for "
                                      "Labno ") +
                           txtlabno->text() + QStringLiteral(" with Name ") + txtname->text(),
                       ui::YesNo) != ui::Yes)
            return;
        bool unmarked = false;
        if (!written([&] { unmarked = UnmarkSampleCollected(labno); })) return;
        if (!unmarked) {
            ui::msgBox(QStringLiteral("Sample collection not marked."));
            return;
        }
        lbluser->hide();
        lbluser->clear();
        const QSignalBlocker block(CHKSAMPLE);
        CHKSAMPLE->setEnabled(true);
        CHKSAMPLE->setChecked(false);
        return;
    }
    if (s.markedForMarking()) {
        ui::msgBox(alreadyMarked(s.collectDate));
        return;
    }
    // Taken before the question, so the time the user confirms is the time that is stored.
    const base::DateTime now = core::ServerNow();
    if (ui::msgBox(
            QStringLiteral("Are you sure you want to mark the Sample Collection for Labno ") +
                txtlabno->text() + QStringLiteral(" with Name ") + txtname->text() +
                QStringLiteral(" on date ") + CollectionTimeText(now),
            ui::YesNo) != ui::Yes)
        return;
    const QString user = core::app().currentUserName;
    bool marked = false;
    if (!written([&] { marked = MarkSampleCollected(labno, user, now); })) return;
    if (!marked) {
        // Another workstation marked it between the question and the answer.
        ui::msgBox(alreadyMarked(ReadCollectionState(labno).collectDate));
        return;
    }
    lbluser->setText(user + QLatin1Char(' ') + CollectionTimeText(now));
    lbluser->show();
    const QSignalBlocker block(CHKSAMPLE);
    CHKSAMPLE->setEnabled(false);
    CHKSAMPLE->setChecked(true);
}

// The head name, code and narration columns have no width but are needed: headFilter() compares
// the first, ischeckbox() saves under the second and lblnarration shows the third.
void frmlabelprint::testgridLayout() {
    fgtest->setCols(5);
    fgtest->setRows(2);
    fgtest->setFixedRows(1);
    fgtest->setFixedCols(0);
    const char* headings[] = {"Head Name", "Test Code", "Test Name", "Pend ing(*)", "Narration"};
    const double widths[] = {0, 0, 3000, 700, 0};
    for (int c = 0; c < 5; ++c) {
        fgtest->setTextMatrix(0, c, QLatin1String(headings[c]));
        fgtest->setColWidth(c, widths[c]);
    }
    fgtest->setRowHeight(0, 500);
    fgtest->setWordWrap(true);
    for (int c : {kTestHead, kTestName, kTestMark}) headingCell(fgtest, c);
}

void frmlabelprint::testnamegridLayout() {
    fgtestname->setCols(1);
    fgtestname->setRows(2);
    fgtestname->setFixedRows(1);
    fgtestname->setFixedCols(0);
    fgtestname->setTextMatrix(0, 0, QStringLiteral("Head Name"));
    fgtestname->setColWidth(0, 3000);
    fgtestname->setRowHeight(0, 250);
    fgtestname->setWordWrap(true);
    headingCell(fgtestname, 0);
}

// Each test adds a row, so one blank row stays at the end: two tests give 4 rows, with row 3
// blank. headsSeen_ has to be emptied together with the head grid, because its size decides where
// the next name goes.
void frmlabelprint::testgridLoad() {
    fgtest->clearCells();
    testgridLayout();
    lblnarration->clear();
    fgtestname->clearCells();
    testnamegridLayout();
    headsSeen_.clear();
    const std::vector<BookingTestRow> rows = LoadBookingTests(txtlabno->text().trimmed());
    int r = 1;
    for (const BookingTestRow& t : rows) {
        fgtest->setRows(fgtest->rows() + 1);
        fgtest->setTextMatrix(r, kTestHead, t.headName);
        ADDhEADnAMEINgRID(t.headName);
        fgtest->setTextMatrix(r, kTestCode, t.tcode);
        fgtest->setTextMatrix(r, kTestName, t.name);
        fgtest->setCellAlignment(r, kTestName, Qt::AlignLeft | Qt::AlignVCenter);
        fgtest->setTextMatrix(r, kTestNarration, t.narration);
        fgtest->setCellFont(r, kTestMark, symbolFont("Wingdings"));
        fgtest->setCellAlignment(r, kTestMark, Qt::AlignCenter);
        fgtest->setTextMatrix(r, kTestMark, t.status == 1 ? kTicked : kUnticked);
        ++r;
    }
    fgtestname->setCurrent(1, 0);
    // Called directly because setting a cell that is already current gives no change signal, and
    // the filter would then not be applied to the new tests.
    headFilter();
}

// The first name uses the blank row left by the layout, later ones add a row. For "Blood", "blood
// " and "Urine", the first goes to row 1, the second has the same key and is skipped, and the
// third makes a third row and goes to row 2. No blank row is left at the end.
void frmlabelprint::ADDhEADnAMEINgRID(const QString& name) {
    const QString key = name.trimmed().toUpper();
    // Each name once; a test without a head keeps an entry of its own even when it
    // comes first, so the filter can show it.
    if (headsSeen_.contains(key)) return;
    headsSeen_.insert(key);
    const int last = fgtestname->rows() - 1;
    if (headsSeen_.size() > 1) fgtestname->setRows(fgtestname->rows() + 1);
    fgtestname->setTextMatrix(headsSeen_.size() > 1 ? last + 1 : last, 0, name);
}

// Rows of other heads are hidden by height 0, not removed, so row numbers stay valid and
// gettestcodes() still returns their codes. Every row gets its height back first, as an earlier
// choice may have hidden it.
void frmlabelprint::headFilter() {
    const int r = fgtestname->row();
    if (r < 1) return;
    const QString chosen = fgtestname->textMatrix(r, 0).trimmed().toUpper();
    for (int i = 1; i < fgtest->rows(); ++i) {
        fgtest->setRowHeight(i, 250);
        if (fgtest->textMatrix(i, kTestHead).trimmed().toUpper() != chosen)
            fgtest->setRowHeight(i, 0);
    }
}

void frmlabelprint::ischeckbox(int row) {
    if (row < 1 || row >= fgtest->rows() - 1) return;  // the empty last row is no test
    const QString labno = txtlabno->text().trimmed();
    const QString tcode = fgtest->textMatrix(row, kTestCode).trimmed();
    const QString user = core::app().currentUserName;
    fgtest->setCellFont(row, kTestMark, symbolFont("Wingdings"));
    fgtest->setCellAlignment(row, kTestMark, Qt::AlignCenter);
    if (fgtest->textMatrix(row, kTestMark).trimmed() == kUnticked) {
        fgtest->setTextMatrix(row, kTestMark, kTicked);
        const QString shown = fgtest->textMatrix(row, kTestNarration);
        // The remarks are stored as they come back, blank ones too. The old text is kept in case
        // the write is refused.
        const QString remarks = AskNarration(QStringLiteral("Remarks for Labno ") + labno, shown);
        fgtest->setTextMatrix(row, kTestNarration, remarks);
        if (!written([&] { SaveSampleLater(labno, tcode, remarks, 1, user); })) {
            // Nothing was stored: the row shows what it showed.
            fgtest->setTextMatrix(row, kTestMark, kUnticked);
            fgtest->setTextMatrix(row, kTestNarration, shown);
        }
    } else {
        // Taking the tick off also clears the remarks. The write comes first here, so a refusal
        // needs nothing put back.
        if (!written([&] { SaveSampleLater(labno, tcode, QString(), 0, user); })) return;
        fgtest->setTextMatrix(row, kTestMark, kUnticked);
        fgtest->setTextMatrix(row, kTestNarration, QString());
    }
}

// The blank last row is included, so two tests give three entries, the last one empty.
QStringList frmlabelprint::gettestcodes() const {
    QStringList codes;
    for (int r = 1; r < fgtest->rows(); ++r) codes << fgtest->textMatrix(r, kTestCode).trimmed();
    return codes;
}

// The lab number is kept in a hidden column of each row, and preSampleClicked() saves under that
// number and not under the one in the patient panel. A blank row stays below the last sample.
void frmlabelprint::preSampleLoad(const QString& labno) {
    preSampleLayout();
    int r = 1;
    for (const PreSampleRow& p : LoadPreSamples(labno)) {
        fgPreSample->setTextMatrix(r, kPreCode, p.code);
        fgPreSample->setTextMatrix(r, kPreName, p.name);
        fgPreSample->setTextMatrix(r, kPreLabno, labno);
        if (p.collected) {
            fgPreSample->setCellFont(r, kPreTick, symbolFont("Wingdings"));
            fgPreSample->setTextMatrix(r, kPreTick, QString(QChar(252)));
            fgPreSample->setTextMatrix(r, kPreCollected, QStringLiteral("1"));
        } else {
            fgPreSample->setTextMatrix(r, kPreTick, QString());
            fgPreSample->setTextMatrix(r, kPreCollected, QStringLiteral("0"));
        }
        fgPreSample->setRows(fgPreSample->rows() + 1);
        ++r;
    }
}

void frmlabelprint::preSampleLayout() {
    fgPreSample->clearCells();
    fgPreSample->setRows(2);
    fgPreSample->setCols(5);
    fgPreSample->setFixedRows(1);
    fgPreSample->setFixedCols(0);
    const char* headings[] = {"CODE", "NAME", "Sample Cpllected", "Lab No", "IsSampleCollected"};
    // The tick column is wide enough for its heading on two lines.
    const double widths[] = {0, 2000, 1000, 0, 0};
    for (int c = 0; c < 5; ++c) {
        fgPreSample->setTextMatrix(0, c, QLatin1String(headings[c]));
        fgPreSample->setColWidth(c, widths[c]);
    }
    fgPreSample->setRowHeight(0, 500);
    headingCell(fgPreSample, kPreTick);
}

// Works one way only: a row whose tick cell holds anything is left alone, so a collected sample
// cannot be unticked here. The blank last row has no name and is skipped by the same test.
void frmlabelprint::preSampleClicked(int row, int col) {
    if (col != kPreTick || row < 1 || fgPreSample->textMatrix(row, kPreName).trimmed().isEmpty() ||
        !fgPreSample->textMatrix(row, kPreTick).trimmed().isEmpty())
        return;
    if (!written([&] {
            SavePreSampleCollected(fgPreSample->textMatrix(row, kPreLabno).trimmed(),
                                   fgPreSample->textMatrix(row, kPreCode).trimmed(),
                                   core::app().currentUserName);
        }))
        return;
    // Shown once it is stored.
    fgPreSample->setCellFont(row, kPreTick, symbolFont("Wingdings"));
    fgPreSample->setTextMatrix(row, kPreTick, QString(QChar(252)));
    fgPreSample->setTextMatrix(row, kPreCollected, QStringLiteral("1"));
}

}  // namespace labels
