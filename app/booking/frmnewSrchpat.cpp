/*
 * Turns the fields of a search screen into a DepartmentCriteria, hands it to
 * SearchDepartmentBookings and shows the returned lines in a ten-column grid. Form_Load has to run
 * once before use, after frmedit is set; openShared and exec both see to that, and it ends with a
 * first search. A chosen row goes through lineAction, which either opens result entry or hides the
 * screen with xlabno set. The hidden column 8 carries the lab number from the search to
 * lineAction, and approvalColumn_ carries the meaning of the last column from SetupGridColumns to
 * defaultWidths.
 */
#include "frmnewSrchpat.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "BookingServices.h"
#include "PanelRate.h"
#include "RegisterServices.h"
#include "SearchScreenParts.h"
#include "app/core/AppState.h"
#include "app/core/ApprovalScheme.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/ScreenMemory.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/masters/LookupOrPick.h"
#include "controls/datepicker/zvDate.h"
#include "platform/base/NumberText.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace booking {

namespace {

// QPointer turns null by itself when the window is deleted, so after a close the next openShared
// finds null and builds a new window.
QPointer<frmnewSrchpat>& shared() {
    static QPointer<frmnewSrchpat> w;
    return w;
}

// Indexed by grid column, in step with the cells array in Command1_Click. Column 8 has no caption
// because it holds the lab number at width 0 after a search; column 1, captioned Lab No, holds
// dno.
const char* const kHeadings[10] = {"Date",     "Lab No",   "Patient Name", "Amount", "Age",
                                   "Refer By", "TestName", "Address",      "",       "Mobile No"};
// Indexed by column, so the 2800 at index 2 belongs to Patient Name. SetupGridColumns reads from
// index 1 on and leaves column 0 at the width it has.
constexpr double kLoadWidths[7] = {0, 1200, 2800, 400, 2800, 2000, 2000};
constexpr double kF5Widths[9] = {1200, 1200, 2800, 400, 2800, 2000, 2000, 1200, 1200};

// The palette alone would not show on a child widget, which lets its parent's background through;
// setAutoFillBackground makes Qt fill it with the Window colour.
void paint(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

frmnewSrchpat* frmnewSrchpat::instance() {
    return shared();
}

frmnewSrchpat* frmnewSrchpat::openShared() {
    frmnewSrchpat* w = shared();
    if (!w) {
        w = new frmnewSrchpat;
        // A close deletes the window, while the hide() in lineAction keeps it, with its fields and
        // lines, for the next call here.
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Stored before Form_Load, so that instance() already finds the window while the first
        // search runs.
        shared() = w;
        w->Form_Load();
        ShowRegisterScreen(w);
        return w;
    }
    // With a parent, lineAction may have hidden the holding frame as well as the screen, so both
    // are shown again. Without one the window is its own top.
    QWidget* top = w->parentWidget() ? w->parentWidget() : w;
    w->show();
    top->show();
    top->raise();
    w->activateWindow();
    return w;
}

frmnewSrchpat::frmnewSrchpat(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmnewSrchpat"));
    setWindowTitle(QStringLiteral("Search "));
    setWindowFlags(Qt::Window);
    paint(this, QColor(232, 234, 240));
    auto* outer = new QVBoxLayout(this);
    Frame1 = new QGroupBox(QStringLiteral("Search Parameter"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    paint(Frame1, QColor(205, 214, 237));
    auto* boxes = new QGridLayout(Frame1);
    int row = 0, column = 0;
    // Puts a caption and its control side by side and moves down a row; after six rows it starts
    // again at the top, two columns to the right. The seventh control lands at row 0, columns 2
    // and 3, and the twelve calls fill columns 0 to 3, which leaves column 4 for the actions. The
    // order of the calls is therefore the order on screen.
    auto labelled = [&](const char* labelName, const char* text, QWidget* control) {
        auto* l = new QLabel(QString::fromLatin1(text), Frame1);
        l->setObjectName(QLatin1String(labelName));
        boxes->addWidget(l, row, column);
        boxes->addWidget(control, row, column + 1);
        if (++row == 6) {
            row = 0;
            column += 2;
        }
    };
    pname = searchparts::lineEdit(Frame1, "pname");
    labelled("Label4", "1. Patient's Name", pname);
    page = searchparts::combo(Frame1, "page", searchparts::ageItems());
    labelled("Label5", "2. Age", page);
    psex = searchparts::combo(Frame1, "psex", searchparts::sexItems());
    labelled("Label3", "3. Sex", psex);
    rname = searchparts::lineEdit(Frame1, "rname");
    labelled("Label1", "4. Refered by", rname);
    testname = searchparts::lineEdit(Frame1, "testname");
    labelled("Label9", "5. Test ", testname);
    Text1 = searchparts::lineEdit(Frame1, "Text1");
    labelled("Label7", "6. Sno", Text1);
    cmbCollect = searchparts::combo(Frame1, "cmbCollect", {});
    labelled("Label10", "7.Collection Center", cmbCollect);
    txtdept = searchparts::lineEdit(Frame1, "txtdept");
    labelled("Label11", "8.Select Department", txtdept);
    txtmobileno = searchparts::lineEdit(Frame1, "txtmobileno");
    labelled("Label6", "9.Mobile No", txtmobileno);
    tpanel = searchparts::lineEdit(Frame1, "tpanel");
    labelled("Label12", "10. Panel", tpanel);
    cmdbPattype = searchparts::combo(Frame1, "cmdbPattype", {});
    labelled("Label14", "11.Patient Type", cmdbPattype);

    // Radio buttons exclude each other among the children of one parent. The date options get a
    // parent of their own, so that choosing a date does not clear optper or optedt, which sit in
    // Frame2.
    auto* dates = new QWidget(Frame1);
    auto* dateBox = new QGridLayout(dates);
    dateBox->setContentsMargins(0, 0, 0, 0);
    opttoday = searchparts::option(dates, "opttoday", "Today");
    week = searchparts::option(dates, "week", "Within a week");
    month = searchparts::option(dates, "month", "Within a month");
    alldates = searchparts::option(dates, "alldates", "Don't Remember");
    specificdis = searchparts::option(dates, "specificdis", "Specify Date Range");
    dateBox->addWidget(opttoday, 0, 0);
    dateBox->addWidget(week, 0, 1);
    dateBox->addWidget(month, 0, 2);
    dateBox->addWidget(alldates, 1, 0);
    dateBox->addWidget(specificdis, 1, 1);
    zvDate1 = searchparts::datePicker(dates, "zvDate1");
    zvDate2 = searchparts::datePicker(dates, "zvDate2");
    dateBox->addWidget(zvDate1, 2, 0);
    dateBox->addWidget(zvDate2, 2, 1);
    labelled("Label2", "12. Date", dates);
    for (QRadioButton* b : {opttoday, week, month, alldates, specificdis})
        paint(b, QColor(205, 214, 237));

    auto* Frame2 = new QGroupBox(Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* actions = new QVBoxLayout(Frame2);
    optper = searchparts::option(Frame2, "optper", "Perform Tests (F3)");
    optedt = searchparts::option(Frame2, "optedt", "Edit Details (F2)");
    for (QRadioButton* b : {optper, optedt}) {
        paint(b, QColor(205, 214, 237));
        actions->addWidget(b);
    }
    boxes->addWidget(Frame2, 0, 4, 2, 1);
    Command1 = searchparts::pictureButton(Frame1, "Command1", "Refresh");
    backbut = searchparts::pictureButton(Frame1, "backbut", "Back");
    boxes->addWidget(Command1, 2, 4);
    boxes->addWidget(backbut, 3, 4);
    result = new QLabel(QStringLiteral("Total  Match ="), Frame1);
    result->setObjectName(QStringLiteral("result"));
    boxes->addWidget(result, 4, 4);
    outer->addWidget(Frame1);

    Display = new ui::Grid(this);
    Display->setObjectName(QStringLiteral("Display"));
    Display->setProperty("Tag", QStringLiteral("GRSEARCHPAT"));
    Display->setFixedCols(0);
    Display->setFixedRows(1);
    outer->addWidget(Display, 1);
    auto* Label13 = new QLabel(QStringLiteral("F5 : For Default Width"), this);
    Label13->setObjectName(QStringLiteral("Label13"));
    outer->addWidget(Label13);

    auto* keys = ui::FocusKeyLayer::install(this);
    // Handles keys pressed without a modifier. The function keys are counted from F1: F1 + 1 is
    // F2, F1 + 2 is F3 and F1 + 4 is F5. A handled key is set to 0 through the reference before
    // its action runs.
    keys->setKeyDown([this](int& key, int shift) {
        if (shift != 0) return;
        QWidget* focus = ui::FocusKeyLayer::of(this)->activeControl();
        // Return acts on the line only while the grid has the focus; elsewhere the key stays
        // unchanged for the Enter-as-Tab setting below.
        if (key == ui::vbKey::Return && focus == Display) {
            key = 0;
            lineAction();
        } else if (key == ui::vbKey::Escape) {
            key = 0;
            // close() leads to closeEvent, where the grid layout is saved.
            close();
        } else if (key == ui::vbKey::F1 + 1) {
            key = 0;
            // Checking optedt clears optper, and lineAction decides by optper, so the option has
            // to be set before the call.
            optedt->setChecked(true);
            lineAction();
        } else if (key == ui::vbKey::F1 + 2) {
            key = 0;
            // In the test box F3 is the box's own: the list of test names only.
            if (focus == testname) {
                pickTestName();
            } else {
                optper->setChecked(true);
                lineAction();
            }
        } else if (key == ui::vbKey::F1 + 4) {
            key = 0;
            defaultWidths();
        }
    });
    keys->setEnterAsTab(true);
    // The answer is true whatever the pick returned: the pick may replace the text but does not
    // turn the field down.
    keys->setValidator(txtdept, [this](bool) {
        pickDepartment();
        return true;
    });
    keys->setValidator(tpanel, [this](bool) {
        pickPanel();
        return true;
    });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, &frmnewSrchpat::Command1_Click);
    ui::connectGuarded(backbut, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(Display, &QTableWidget::cellDoubleClicked, this,
                       [this](int, int) { lineAction(); });
    // clicked comes from the user and not from setChecked, so Form_Load has to hide the two
    // pickers itself after it checks opttoday.
    ui::connectGuarded(specificdis, &QRadioButton::clicked, this, [this] {
        zvDate1->show();
        zvDate2->show();
    });
    for (QRadioButton* b : {week, month})
        ui::connectGuarded(b, &QRadioButton::clicked, this, [this] {
            zvDate1->hide();
            zvDate2->hide();
        });
    for (QPushButton* b : {Command1, backbut}) b->installEventFilter(this);
    Defaultcolor();
}

// The flag is set before the work, so a second call, such as exec() after an explicit Form_Load,
// neither repeats the search nor resets the fields. frmedit is read here once; setting it later
// does not change the option.
void frmnewSrchpat::Form_Load() {
    if (loaded_) return;
    loaded_ = true;
    searchparts::applyRegionalFont(pname);
    (frmedit ? optedt : optper)->setChecked(true);
    // The default widths go in first, so that the layout loaded next can replace them.
    SetupGridColumns(true);
    core::LoadGridLayout(this);
    cmdbPattype->clear();
    cmdbPattype->addItems({QStringLiteral("All"), QStringLiteral("Cash"), QStringLiteral("Credit"),
                           QStringLiteral("Free")});
    cmdbPattype->setCurrentIndex(0);
    cmbCollect->clear();
    // All comes before the codes from the table and is selected below, so an empty collcentre
    // still leaves a valid choice.
    cmbCollect->addItem(QStringLiteral("All"));
    db::Recordset rs =
        core::SharedConnection().query(QStringLiteral("select code from collcentre"));
    for (; !rs.eof(); rs.moveNext()) cmbCollect->addItem(core::ToStr(rs.value(0)));
    cmbCollect->setCurrentIndex(0);
    txtdept->setText(QStringLiteral("LAB"));
    opttoday->setChecked(true);
    zvDate1->hide();
    zvDate2->hide();
    // Both ends of the range start on the server's current day, without the time, and not on the
    // workstation's.
    const base::DateTime today = core::ServerNow().datePart();
    zvDate1->setValue(today);
    zvDate2->setValue(today);
    // Comes last because criteria() reads the defaults set above: department LAB, today, and All
    // in both lists.
    ui::guarded(this, [this] { Command1_Click(); });
}

int frmnewSrchpat::exec() {
    Form_Load();
    return QDialog::exec();
}

void frmnewSrchpat::Defaultcolor() {
    for (QPushButton* b : {Command1, backbut}) searchparts::setButtonColour(b, false);
}

bool frmnewSrchpat::eventFilter(QObject* watched, QEvent* event) {
    searchparts::followFocusColours(watched, event, {Command1, backbut});
    return QDialog::eventFilter(watched, event);
}

// Copies the fields as they stand, without trimming. The member now is not set here;
// Command1_Click fills it in before it searches.
DepartmentCriteria frmnewSrchpat::criteria() const {
    DepartmentCriteria c;
    c.department = txtdept->text();
    c.name = pname->text();
    c.ageBand = page->currentText();
    c.sex = psex->currentText();
    c.referrer = rname->text();
    c.test = testname->text();
    c.mobile = txtmobileno->text();
    c.panel = tpanel->text();
    c.collectionCentre = cmbCollect->currentText();
    c.payMode = cmdbPattype->currentText();
    // Tested in this order, with Today as the answer when none of the four others is checked. The
    // from and to dates are filled in whatever the choice, also while the pickers are hidden.
    c.dates = alldates->isChecked()      ? SearchDates::DontRemember
              : week->isChecked()        ? SearchDates::Week
              : month->isChecked()       ? SearchDates::Month
              : specificdis->isChecked() ? SearchDates::Range
                                         : SearchDates::Today;
    c.from = zvDate1->value();
    c.to = zvDate2->value();
    return c;
}

void frmnewSrchpat::Command1_Click() {
    DepartmentCriteria c = criteria();
    c.now = core::ServerNow();
    const std::vector<DepartmentLine> lines = SearchDepartmentBookings(c);
    // Drawing stays off until cells, captions and widths are all in place, so the grid is not
    // repainted cell by cell.
    Display->setRedraw(false);
    Display->clearCells();
    Display->setRows(2);
    Display->setCols(10);
    // Besides the lines there is a row for the captions and a blank one at the end: three lines
    // give 5 rows, with data in rows 1 to 3. No match gives 2 rows, so a row remains under the
    // captions.
    Display->setRows(int(lines.size()) + 2);
    int r = 1;
    const core::ApprovalScheme scheme = core::ReadApprovalScheme();
    // This must stay the same test as in SetupGridColumns, or column 9 would show mobile numbers
    // under Approved By.
    const bool approval = scheme.required || scheme.completeReport;
    for (const DepartmentLine& l : lines) {
        // The position in this array is the grid column, so it has to follow kHeadings. lineAction
        // reads dno back from column 1 and labno from column 8; moving either means changing it
        // too.
        const QString cells[10] = {core::ToDate(l.date).toText(),
                                   l.dno,
                                   l.patname,
                                   base::numberText(l.amount),
                                   l.age,
                                   l.consname,
                                   l.testnames,
                                   l.addr1,
                                   l.labno,
                                   approval ? l.approvedBy : l.mobile};
        for (int col = 0; col < 10; ++col) Display->setTextMatrix(r, col, cells[col]);
        ++r;
    }
    // Width 0 hides the lab number but leaves its text in the grid for lineAction.
    Display->setColWidth(8, 0);
    searchparts::widenToValues(*Display, 1);
    result->setText(QStringLiteral("Total Match = ") + QString::number(lines.size()));
    // Writes the captions again and refreshes approvalColumn_; false skips the load widths, so a
    // search does not put them back over the remembered ones.
    SetupGridColumns(false);
    // The amount's 400 twips and the remembered widths may be narrower than what the
    // column holds: the amounts and the captions show whole.
    core::WidenColumnsToTexts(Display);
    Display->setRedraw(true);
}

// The approval settings are read anew on each call, so a change in them shows with the next
// search. approvalColumn_ keeps the answer for defaultWidths.
void frmnewSrchpat::SetupGridColumns(bool withWidths) {
    Display->setCols(10);
    const core::ApprovalScheme scheme = core::ReadApprovalScheme();
    approvalColumn_ = scheme.required || scheme.completeReport;
    for (int col = 0; col < 10; ++col)
        Display->setTextMatrix(0, col, QString::fromLatin1(kHeadings[col]));
    // Overwrites the Mobile No caption from the loop, so it has to come after it.
    if (approvalColumn_) Display->setTextMatrix(0, 9, QStringLiteral("Approved By"));
    if (!withWidths) return;
    for (int col = 1; col <= 6; ++col) Display->setColWidth(col, kLoadWidths[col]);
    if (approvalColumn_) Display->setColWidth(9, 2800);
}

// The fixed widths come first and are then widened to the values, since the reverse order would
// cut long values off again. Column 9 gets its fixed width only when it shows the approver.
void frmnewSrchpat::defaultWidths() {
    for (int col = 0; col < 9; ++col) Display->setColWidth(col, kF5Widths[col]);
    searchparts::widenToValues(*Display, 1);
    if (approvalColumn_) Display->setColWidth(9, 2800);
}

void frmnewSrchpat::lineAction() {
    const int row = Display->row();
    // Set before the branch because both ways need it: one passes it to result entry, the other
    // leaves it for the opener.
    xlabno = Display->textMatrix(row, 8);
    if (optper->isChecked()) {
        // The blank last row has no lab number, so performing tests on it does nothing.
        if (xlabno.trimmed().isEmpty()) return;
        // The service may not be set, so it is tested before the call and the user gets a message
        // instead.
        if (!bookingServices().openPerformTest) {
            ui::msgBox(QStringLiteral("Not available in this version"));
            return;
        }
        bookingServices().openPerformTest(xlabno, Display->textMatrix(row, 1));
        return;
    }
    hide();
    // Inside the main window the frame that holds the screen goes too: an empty
    // frame must not stay behind (the next Search shows both again).
    if (auto* holder = qobject_cast<QMdiSubWindow*>(parentWidget())) holder->hide();
    // A modal opener goes on and reads xlabno.
    if (isModal()) done(QDialog::Accepted);
}

// Called by the validator of the department field. A blank field stays blank and starts no lookup;
// otherwise the answer of LookupOrPick replaces the text.
void frmnewSrchpat::pickDepartment() {
    if (txtdept->text().trimmed().isEmpty()) return;
    masters::PickRequest r;
    r.code = txtdept->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("dept");
    r.listQuery = QStringLiteral("select * from dept");
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("code`name");
    r.callingForm = this;
    txtdept->setText(masters::LookupOrPick(r));
}

// Unlike pickDepartment this has no test for blank: PickPanel gets the text as it stands, and its
// answer replaces it.
void frmnewSrchpat::pickPanel() {
    tpanel->setText(PickPanel(this, tpanel->text()));
}

// The typed text is not put into the request as a code, so this offers the list of names and
// overwrites the box with what comes back.
void frmnewSrchpat::pickTestName() {
    masters::PickRequest r;
    r.keyColumn = QStringLiteral("NAME");
    r.table = QStringLiteral("Testlib");
    r.listQuery = QStringLiteral("Select Name from Testlib");
    r.orderColumn = QStringLiteral("Name");
    r.orderableColumns = QStringLiteral("Name");
    r.callingForm = this;
    r.callingControl = testname;
    testname->setText(searchparts::pickFromList(r));
}

// The layout saved here is the one LoadGridLayout looks for the next time the screen is loaded.
void frmnewSrchpat::closeEvent(QCloseEvent* event) {
    ui::guarded(this, [this] { core::SaveGridLayout(this); });
    QDialog::closeEvent(event);
}

}  // namespace booking
