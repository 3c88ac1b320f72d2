/*
 * Builds the result entry window and lays out the fields of one lab number page by page.
 * Form_Load() needs labno and DNO set beforehand; it reads the records into capscoll, lets
 * lockFields() mark what the user may change, and only then has LoadNextPage() place the first
 * page. LoadNextPage() moves forward from lastfld until the page's rows are used up, while
 * ReloadPage() places again the fields whose pgno is the current page. Keys and buttons lead to
 * the same command methods, and focus changes are queued to settleFocus().
 */
#include "performtest.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "PrintedResults.h"
#include "ResultServices.h"
#include "app/core/AppState.h"
#include "app/core/ApprovalScheme.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

namespace results {

namespace {

QFont screenFont(double points, bool underline = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(true);
    f.setUnderline(underline);
    return f;
}

QPushButton* command(QWidget* parent, const char* name, const char* caption, int left, int top,
                     int width) {
    auto* b = ui::placeInTwips<QPushButton>(parent, name, left, top, width, 495);
    // In a caption "&&" shows one ampersand and a single "&" marks the shortcut letter: "Save &&
    // &Next" reads "Save & Next" and answers to Alt+N.
    b->setText(QString::fromUtf8(caption));
    // Buttons in a QDialog are auto-default, so Enter in a field could press one; here Enter has
    // to move on like Tab.
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, int left, int top, int width,
              int height, double points = 9.75) {
    auto* l = ui::placeInTwips<QLabel>(parent, name, left, top, width, height);
    l->setText(QString::fromUtf8(caption));
    l->setFont(screenFont(points));
    return l;
}

}  // namespace

performtest::performtest(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("performtest"));
    setWindowTitle(QStringLiteral("Perform Tests"));
    // A row under the keys' labels for why boxes are read-only.
    setFixedSize(ui::twipsToPixels(11880), ui::twipsToPixels(8760));
    setFont(screenFont(9.75));

    Label2 = label(this, "Label2", "TEST NAME", 360, 0, 2415, 330, 12);
    Label3 = label(this, "Label3", "RESULT", 3480, 0, 2055, 330, 12);
    Label4 = label(this, "Label4", "NORMAL RANGE", 7920, 0, 2175, 330, 12);
    lblcontinue = label(this, "lblcontinue", "Continued to Next Page ....", 8040, 7800, 3255, 285);
    lblcontinue->hide();
    lblreadonly = label(this, "lblreadonly", "", 120, 8340, 11640, 360);
    lblreadonly->setWordWrap(true);
    lblreadonly->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    lblreadonly->hide();

    // The commands, in the tab order they follow the fields in.
    Command1 = command(this, "Command1", "Save && &Next", 120, 7080, 1395);
    Command2 = command(this, "Command2", "Save && &Back", 1560, 7080, 1395);
    Command3 = command(this, "Command3", "Save && &Print", 3000, 7080, 1395);
    Command5 = command(this, "Command5", "Save && Pre&view", 4440, 7080, 1575);
    Command7 = command(this, "Command7", "&Sel Printing", 6060, 7080, 1335);
    Command6 = command(this, "Command6", "Sel Previe&w", 7440, 7080, 1335);
    // The longest caption takes some of Exit's width, so that it does not touch its edges.
    Command8 = command(this, "Command8", "&Additional Information", 8820, 7080, 2295);
    Command4 = command(this, "Command4", "E&xit", 11160, 7080, 660);
    label(this, "Label5", "F5: Calculator", 120, 7680, 1575, 255);
    label(this, "Label6", "F7: Print", 1800, 7680, 1095, 255);
    label(this, "Label8", "F8: Preview", 3000, 7680, 1335, 255);
    // Kept as a member, unlike the other key captions, because Form_Load() hides it when the
    // approval scheme is not required.
    Label7 = label(this, "Label7", "F9:Approval Detail", 4440, 7680, 2055, 255);

    fg1 = ui::placeInTwips<ui::Grid>(this, "fg1", 10110, 480, 1710, 4215);
    fg1->setFixedCols(0);
    fg1->setCols(1);
    fg1->setRows(1);
    fg1->setTextMatrix(0, 0, QStringLiteral("Previous_Values"));
    fg1->setToolTip(
        QStringLiteral("The last values saved for this test on any patient's "
                       "report, newest first; not this patient's history. A double "
                       "click puts one in the box."));
    fg1->setColWidth(0, 1650);
    // Takes the focus by mouse only, which keeps the grid out of the tab order of the entry
    // fields.
    fg1->setFocusPolicy(Qt::ClickFocus);
    fg1->hide();

    iMAGRFRAME = ui::placeInTwips<QFrame>(this, "iMAGRFRAME", 1200, 480, 8760, 6480);
    iMAGRFRAME->setFrameShape(QFrame::Box);
    // The picture covers the page's fields while it is shown.
    iMAGRFRAME->setAutoFillBackground(true);
    iMAGRFRAME->setToolTip(QStringLiteral("Image"));
    // A child of the frame, like the Back button below, so hiding the frame takes both away.
    Pictureimage = ui::placeInTwips<QLabel>(iMAGRFRAME, "Pictureimage", 120, 120, 8520, 5640);
    Pictureimage->setAlignment(Qt::AlignCenter);
    Pictureimage->setScaledContents(false);
    cmdimageback = command(iMAGRFRAME, "cmdimageback", "Back", 7560, 5880, 1080);
    iMAGRFRAME->hide();

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        switch (key) {
            case ui::vbKey::Escape:
                key = 0;
                Esc_Key();
                break;
            // Function keys are numbered in a row, so F1 + 4 is F5; in the same way + 6 is F7, + 7
            // is F8 and + 8 is F9.
            case ui::vbKey::F1 + 4:
                key = 0;
                F5_Key();
                break;
            case ui::vbKey::F1 + 6:
                key = 0;
                // The key calls the command directly, past the button, so the button's enabled
                // state has to be asked here. F8 does the same below.
                if (Command3->isEnabled()) Command3_Click();
                break;
            case ui::vbKey::F1 + 7:
                key = 0;
                if (Command5->isEnabled()) Command5_Click();
                break;
            case ui::vbKey::F1 + 8:
                key = 0;
                F9_Key();
                break;
            default:
                break;
        }
    });

    ui::connectGuarded(Command1, &QPushButton::clicked, this, &performtest::Command1_Click);
    ui::connectGuarded(Command2, &QPushButton::clicked, this, &performtest::Command2_Click);
    ui::connectGuarded(Command3, &QPushButton::clicked, this, &performtest::Command3_Click);
    ui::connectGuarded(Command4, &QPushButton::clicked, this, &performtest::Command4_Click);
    ui::connectGuarded(Command5, &QPushButton::clicked, this, &performtest::Command5_Click);
    // The flag is SELPRINT()'s prev: true for the preview button, false for the printing one.
    ui::connectGuarded(Command6, &QPushButton::clicked, this, [this] { SELPRINT(true); });
    ui::connectGuarded(Command7, &QPushButton::clicked, this, [this] { SELPRINT(false); });
    ui::connectGuarded(Command8, &QPushButton::clicked, this, &performtest::Command8_Click);
    ui::connectGuarded(cmdimageback, &QPushButton::clicked, this, [this] { iMAGRFRAME->hide(); });
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this, [this] { fg1_DblClick(); });
    // The signal belongs to the whole application, so it also fires for focus moves in other
    // windows. The work is queued to run after the current event, and Qt drops the queued call if
    // this window is destroyed first.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { ui::guarded(this, [this] { settleFocus(); }); }, Qt::QueuedConnection);
    });
}

// The focus moves while the page's controls go; nothing may follow it then.
performtest::~performtest() {
    // Qt would cut this connection by itself only in the QObject destructor, after this class's
    // own members are gone.
    disconnect(qApp, nullptr, this, nullptr);
}

void performtest::Form_Load() {
    isAllowSaveData = true;
    Label7->setVisible(core::ReadApprovalScheme().required);
    pageno = 1;
    headrows = 0;
    tabno = -1;
    capscoll.clear();

    LabNumberResults loaded = LoadLabNumberResults(labno, DNO);
    shown_ = loaded.shown;
    // The records move over and are owned by capscoll from here on; loaded.fields is not to be
    // read afterwards.
    capscoll = std::move(loaded.fields);
    patient = loaded.patient;
    info = loaded.info;
    isprint = loaded.isprint;
    // Has to stand between the load and the first page: it needs the records, and the layout and
    // the captions depend on what it decides.
    lockFields();
    exitform = false;

    // The first row starts at 480 twips, below the column headings, which end at 330.
    nexttop = 480;
    txtcnt = edtcnt = cbocnt = timecnt = 0;
    LoadNextPage();
    if (!isAllowSaveData) relabelCommands();
    // Printing and the approval screens come alive once their screens exist.
    const bool reports =
        bool(resultServices().openLabReport) || bool(resultServices().printTextLabReport);
    // One of the two report services is enough to keep all four buttons. Disabling them turns F7
    // and F8 off as well, since those keys ask the buttons' state.
    for (QPushButton* b : {Command3, Command5, Command6, Command7})
        if (!reports) {
            b->setEnabled(false);
            b->setToolTip(QString::fromLatin1(kNotAvailable));
        }
}

void performtest::lockFields() {
    // The right to change results at all, and to change those of a report that has
    // left: a field the user may not change is shown read-only, and the page says why.
    const bool mayModify = ChkEditRights(false);
    // The right to change printed results counts only on top of the general one, and is not even
    // asked for without it.
    const bool mayChangePrinted = mayModify && ChkEditRights(true);
    bool anyOpen = false, anyLocked = false;
    base::DateTime lockedDay;
    for (const TestcapsPtr& f : capscoll) {
        // Without the general right every field is locked. With it, only fields already printed
        // are, and only when the second right is missing.
        f->locked = !mayModify || (f->printed && !mayChangePrinted);
        anyOpen = anyOpen || !f->locked;
        anyLocked = anyLocked || f->locked;
        // Keeps the latest print day among the locked fields: prints of the 3rd and the 5th put
        // the 5th into the message.
        if (f->locked && f->printed && lockedDay < f->printedOn) lockedDay = f->printedOn;
    }
    // One open field is enough to allow saving. A lab number without fields would leave anyOpen
    // false, so it is let through separately for a user who may modify.
    isAllowSaveData = mayModify && (anyOpen || capscoll.empty());
    // With the general right present only printed fields can be locked, so the second text fits
    // whenever the label is shown. The text is set even when nothing is locked; the label is then
    // hidden.
    lblreadonly->setText(!mayModify ? QString::fromLatin1(kNoModifyRightText)
                                    : PrintedLockedText(lockedDay));
    lblreadonly->setVisible(anyLocked);
}

// Changes the captions only. The buttons keep their methods, and savedata() counts as successful
// when saving is not allowed, so moving between pages still works.
void performtest::relabelCommands() {
    Command1->setText(QStringLiteral("&Next"));
    Command2->setText(QStringLiteral("&Back"));
    Command5->setText(QStringLiteral("&Preview"));
    Command3->setText(QStringLiteral("&Print"));
}

void performtest::LoadNextPage() {
    lblcontinue->hide();
    ++pagestart;
    int count = 0;
    for (;;) {
        // Counts rows, not fields. If the first field brings a head caption, it uses rows 1 and 2,
        // the 14th field lands on row 15, and the next pass stops at 16: fourteen fields and one
        // caption.
        ++count;
        const std::int16_t heads = headrows;
        if (count > 15) {
            // Needed because the page can fill up exactly at the last field: with 15 fields and no
            // captions the 16th pass ends here, 15 < 15 is false, and no continuation is
            // announced.
            lblcontinue->setVisible(lastfld < std::int16_t(capscoll.size()));
            break;
        }
        // lastfld is the number of the last field placed, so the next is lastfld + 1. With no
        // fields at all, 1 > 0 ends the first pass and the page stays empty.
        if (lastfld + 1 > int(capscoll.size())) {
            lblcontinue->hide();
            break;
        }
        loaddatai(lastfld + 1);
        // Moved on only after the field is placed, so an error in loaddatai() leaves it at the
        // last one that was.
        ++lastfld;
        // A changed headrows means loaddatai() put a head caption above the field, which takes a
        // row of its own.
        if (headrows != heads) ++count;
    }
    // Before the window first shows the control is not visible yet; the focus
    // set now is where the window opens.
    if (firstctl && !firstctl->isHidden() && firstctl->isEnabled()) firstctl->setFocus();
}

// Goes by the page number held in each record instead of counting rows again, so pageno must
// already be the wanted page. lastfld ends on that page's last field, from which LoadNextPage()
// carries on.
void performtest::ReloadPage() {
    ++pagestart;
    lblcontinue->show();
    for (int i = 1; i <= int(capscoll.size()); ++i)
        if (capscoll[size_t(i - 1)]->pgno == pageno) {
            loaddatai(i);
            lastfld = std::int16_t(i);
        }
    if (firstctl && !firstctl->isHidden() && firstctl->isEnabled()) firstctl->setFocus();
}

// Field numbers start at 1, so 0 and anything above the size give nullptr. The record stays owned
// by capscoll: do not keep the pointer across Form_Load(), which clears the collection.
TESTCAPS* performtest::field(int number) const {
    if (number < 1 || number > int(capscoll.size())) return nullptr;
    return capscoll[size_t(number - 1)].get();
}

}  // namespace results
