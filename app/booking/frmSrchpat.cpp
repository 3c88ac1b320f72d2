/*
 * Runs the patient search window: the criteria typed at the top become one query of the booking
 * register, and the rows found fill a grid coloured by report state. Command1_Click drives it all:
 * criteria() gathers the boxes, SearchBookingRegister reads, and fill writes the grid. Form_Load,
 * the button and the minute timer all go through it. Keys pressed on the grid act on the current
 * row's lab number: they open its report, approve it or withdraw the approval, then change that
 * one row in place without a new search. The window is held by a guarded pointer that empties
 * itself when the window closes.
 */
#include "frmSrchpat.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "BookingServices.h"
#include "RegisterServices.h"
#include "SearchScreenParts.h"
#include "app/core/AppState.h"
#include "app/core/ApprovalScheme.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/LostCommit.h"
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
#include "platform/ui/Twips.h"

namespace booking {

namespace {

// A QPointer turns null by itself when its widget is deleted. As the form deletes itself on close,
// a later openShared sees null here and builds a new window instead of using a dead one.
QPointer<frmSrchpat>& shared() {
    static QPointer<frmSrchpat> w;
    return w;
}

// Shown by the grid's keys when the current row has no lab number, as on the blank row that fill
// leaves below the last booking.
constexpr const char* kPressOnRecord =
    "Please Press the Desired key on any Record to Perform any Action.";

struct Column {
    const char* heading;
    double width;  // twips; 0: kept
};
// The position in this table is the grid's column number, and other methods rely on it:
// currentLabNo reads column 1, the approval question takes the patient from column 2, and the
// approver goes in column 9. The cells array in fill has to keep the same order.
constexpr Column kColumns[10] = {{"Date", 0},        {"Lab No", 1200}, {"Patient Name", 2800},
                                 {"Amount", 1000},   {"Age", 600},     {"Refer By", 2000},
                                 {"TestName", 3800}, {"Address", 0},   {"Mobile No", 0},
                                 {"Approved By", 0}};

}  // namespace

// Null while no search window is open, and also while the first one is still in its constructor,
// because openShared stores the pointer afterwards.
frmSrchpat* frmSrchpat::instance() {
    return shared();
}

// Brings the open window to the front with its criteria and rows untouched, or creates one when
// there is none.
frmSrchpat* frmSrchpat::openShared() {
    if (frmSrchpat* w = shared()) {
        // When the form sits inside a parent widget, that parent is what has to be shown and
        // raised; raising the form alone would only reorder it within the parent.
        QWidget* top = w->parentWidget() ? w->parentWidget() : w;
        top->show();
        top->raise();
        w->activateWindow();
        return w;
    }
    auto* w = new frmSrchpat;
    // Stored before the window is shown, so code that runs during the showing already finds it
    // through instance().
    shared() = w;
    ShowRegisterScreen(w);
    return w;
}

// Builds the controls, then the key handling, and only then calls Form_Load, which sets the
// starting choices and runs the first search. That order matters because Form_Load reads and
// writes nearly all of the controls made here.
frmSrchpat::frmSrchpat(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSrchpat"));
    setWindowTitle(QStringLiteral("Search "));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* outer = new QVBoxLayout(this);

    Frame1 = new QGroupBox(QStringLiteral("Search Parameter"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* criteriaRow = new QHBoxLayout(Frame1);
    auto* boxes = new QGridLayout;
    criteriaRow->addLayout(boxes, 3);
    int row = 0;
    // Puts a label and its control on the next line of the criteria grid. The row counter is
    // captured by reference, so the order of the calls is the order on screen: the name is row 0
    // and the dates, the seventh call, are row 6.
    auto labelled = [&](const char* labelName, const char* text, QWidget* control) {
        auto* l = new QLabel(QString::fromLatin1(text), Frame1);
        l->setObjectName(QLatin1String(labelName));
        boxes->addWidget(l, row, 0);
        boxes->addWidget(control, row, 1);
        ++row;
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
    txtmobileno = searchparts::lineEdit(Frame1, "txtmobileno");
    labelled("Label6", "6. Mobile No", txtmobileno);

    // The date options get a parent widget of their own. Qt makes radio buttons exclusive among
    // those sharing a parent, so choosing a date option does not clear the view option in Frame3,
    // and the other way round.
    auto* dates = new QWidget(Frame1);
    auto* dateBox = new QGridLayout(dates);
    dateBox->setContentsMargins(0, 0, 0, 0);
    alldates = searchparts::option(dates, "alldates", "Don't Remember");
    month = searchparts::option(dates, "month", "Within a month");
    OptWithinA = searchparts::option(dates, "OptWithinA", "Within a week");
    OptSpecifyDate = searchparts::option(dates, "OptSpecifyDate", "Specify Date Range");
    OptToday = searchparts::option(dates, "OptToday", "Today");
    dateBox->addWidget(alldates, 0, 0);
    dateBox->addWidget(month, 0, 1);
    dateBox->addWidget(OptWithinA, 0, 2);
    dateBox->addWidget(OptSpecifyDate, 1, 0);
    dateBox->addWidget(OptToday, 1, 1);
    zvDate1 = searchparts::datePicker(dates, "zvDate1");
    zvDate2 = searchparts::datePicker(dates, "zvDate2");
    dateBox->addWidget(zvDate1, 2, 0);
    dateBox->addWidget(zvDate2, 2, 1);
    labelled("Label2", "7. Date", dates);

    auto* right = new QVBoxLayout;
    criteriaRow->addLayout(right, 2);
    auto* Frame3 = new QGroupBox(QStringLiteral("8. View Options"), Frame1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* views = new QVBoxLayout(Frame3);
    OptUnPerforPartial = searchparts::option(Frame3, "OptUnPerforPartial", "UnPerformed(Partial)");
    OptApproved = searchparts::option(Frame3, "OptApproved", "Approved");
    OptUnApproved = searchparts::option(Frame3, "OptUnApproved", "UnApproved");
    OptAll = searchparts::option(Frame3, "OptAll", "All");
    OptUnPerformed = searchparts::option(Frame3, "OptUnPerformed", "UnPerformed");
    for (QRadioButton* b : {OptUnPerforPartial, OptApproved, OptUnApproved, OptAll, OptUnPerformed})
        views->addWidget(b);
    right->addWidget(Frame3);

    // The information panels and the pictures that open them.
    Frame4 = new QWidget(Frame1);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* pictures = new QHBoxLayout(Frame4);
    const char* pictureNames[3] = {"Image4", "Image6", "Image7"};
    const char* closeNames[3] = {"Image5", "Image8", "Image9"};
    const char* panelNames[3] = {"frmnewfacility", "frmPerform", "frmPerformPartial"};
    const char* panelTitles[3] = {"New Approval Facility Information",
                                  "UnPerformed Entries Information",
                                  "UnPerformed Entries Information"};
    const QStringList panelTexts[3] = {
        {QStringLiteral("This is a new facility provided for Complete Report approval by Single "
                        "User. "),
         QStringLiteral("To authorize users for this facility goto Masters -> Security Settings "
                        "-> Approval based on Complete Report.")},
        {QStringLiteral(
            "This Option is used for showing entries whose all tests are UnPerformed.")},
        {QStringLiteral(
            "This Option is used for showing entries whose anyone of the tests are UnPerformed.")}};
    // One pass makes a picture, its hidden panel and the panel's closing picture. The three share
    // index i, which also selects the entry in panels_ and panelCounters_.
    for (int i = 0; i < 3; ++i) {
        auto* picture = searchparts::infoPicture(Frame4, pictureNames[i]);
        pictures->addWidget(picture);
        // The parent is the form and the panel joins no layout, so it floats over the other
        // controls where togglePanel puts it and takes no room while hidden.
        auto* panel = new QGroupBox(QString::fromLatin1(panelTitles[i]), this);
        panel->setObjectName(QLatin1String(panelNames[i]));
        auto* panelBox = new QVBoxLayout(panel);
        for (const QString& t : panelTexts[i]) {
            auto* l = new QLabel(t, panel);
            l->setWordWrap(true);
            panelBox->addWidget(l);
        }
        auto* close = searchparts::infoPicture(panel, closeNames[i]);
        panelBox->addWidget(close, 0, Qt::AlignRight);
        // Without a filled background the controls underneath would show through the floating
        // panel.
        panel->setAutoFillBackground(true);
        panel->setMinimumWidth(300);
        panel->hide();
        panels_[size_t(i)] = panel;
        ui::connectGuarded(picture, &QToolButton::clicked, this, [this, i] { togglePanel(i); });
        // The panel can only be clicked while it is open, when its counter is 2; counting down to
        // 1 lets the next click on the picture open it again.
        ui::connectGuarded(close, &QToolButton::clicked, this, [this, i] {
            panels_[size_t(i)]->hide();
            --panelCounters_[size_t(i)];
        });
    }
    pictures->addStretch();
    right->addWidget(Frame4);

    auto* sortRow = new QHBoxLayout;
    auto* Label8 = new QLabel(QStringLiteral("Sort On :"), Frame1);
    Label8->setObjectName(QStringLiteral("Label8"));
    // criteria() hands over the chosen text itself, not its position, so rewording an item, even
    // its trailing space, changes what the search receives.
    sortcombo = searchparts::combo(
        Frame1, "sortcombo",
        {QStringLiteral("Date"), QStringLiteral("Lab No."), QStringLiteral("Patient Name "),
         QStringLiteral("Age"), QStringLiteral("Refer By"), QStringLiteral("Address")});
    // Here the position counts: criteria() treats index 1 as ascending, so these two items cannot
    // be swapped without changing that test.
    sorttype = searchparts::combo(Frame1, "sorttype",
                                  {QStringLiteral("Descending"), QStringLiteral("Ascending")});
    sortRow->addWidget(Label8);
    sortRow->addWidget(sortcombo);
    sortRow->addWidget(sorttype);
    right->addLayout(sortRow);
    chkautorefresh = new QCheckBox(QStringLiteral("Require Auto Refresh"), Frame1);
    chkautorefresh->setObjectName(QStringLiteral("chkautorefresh"));
    right->addWidget(chkautorefresh);
    auto* buttons = new QHBoxLayout;
    Command1 = searchparts::pictureButton(Frame1, "Command1", "Refresh");
    backbut = searchparts::pictureButton(Frame1, "backbut", "Back");
    buttons->addWidget(Command1);
    buttons->addWidget(backbut);
    right->addLayout(buttons);
    result = new QLabel(QStringLiteral("Total  Match ="), Frame1);
    result->setObjectName(QStringLiteral("result"));
    right->addWidget(result);
    outer->addWidget(Frame1);

    Display = new ui::Grid(this);
    Display->setObjectName(QStringLiteral("Display"));
    Display->setProperty("Tag", QStringLiteral("GRSEARCHPAT"));
    Display->setFixedCols(0);
    Display->setFixedRows(1);
    // The search never sets the Date column's width, so it starts wide enough for
    // a booking's date with its time; a width the user gives it is remembered.
    Display->setCols(10);
    // The grid's widths are in twips while the font measures in pixels, hence the conversion; 16
    // pixels are added as margin. It is done before Form_Load so that a saved layout can replace
    // it.
    Display->setColWidth(0, ui::pixelsToTwips(Display->fontMetrics().horizontalAdvance(
                                                  QStringLiteral("88/88/8888 88:88:88")) +
                                              16));
    outer->addWidget(Display, 1);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* legend = new QHBoxLayout(Frame2);
    auto* scheme = new QLabel(QStringLiteral("Color Scheme : "), Frame2);
    scheme->setObjectName(QStringLiteral("lblColorScheme"));
    legend->addWidget(scheme);
    const struct {
        const char* picture;
        const char* state;
        const char* text;
    } legendItems[] = {{"picPartial", "PartialPerformed", "For Partially Performed Entries"},
                       {"picPerformed", "Performed", "For Performed Entries"},
                       {"picApproved", "Approved", "For Approved Entries"},
                       {"picPrinted", "Printed", "For Printed Entries"}};
    // The legend takes its colours from the same RegisterStateColour that PaintStatusRow uses, so
    // a colour changed there changes in both places.
    for (const auto& item : legendItems) {
        legend->addWidget(
            searchparts::colourPicture(Frame2, item.picture, RegisterStateColour(item.state)));
        auto* l = new QLabel(QString::fromLatin1(item.text), Frame2);
        legend->addWidget(l);
    }
    legend->addStretch();
    outer->addWidget(Frame2);
    lblF5For = new QLabel(
        QStringLiteral("F5 : For Default Width  F8 : To UnApprove Report  F9 : To Approve Report  "
                       "F11 : To Preview Report    F12 : To Print Report  ** Double Click on any "
                       "record to view its Details"),
        this);
    lblF5For->setObjectName(QStringLiteral("lblF5For"));
    // Wraps on a small monitor rather than running past the window's edge.
    lblF5For->setWordWrap(true);
    outer->addWidget(lblF5For);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // In milliseconds, so one tick a minute.
    Timer1->setInterval(60000);
    ui::connectGuarded(Timer1, &QTimer::timeout, this, &frmSrchpat::Timer1_Timer);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    // Handles the form's own keys, and only when no modifier is held. F-keys are counted from F1,
    // so F1 + 4 is F5 and F1 + 7 is F8. F3 works only in the test box, and the report and approval
    // keys only while the grid is the active control.
    keys->setKeyDown([this](int& key, int shift) {
        if (shift != 0) return;
        if (key == ui::vbKey::Escape) {
            key = 0;
            close();
        } else if (key == ui::vbKey::F1 + 4) {
            key = 0;
            SetupGridColumns(true);
        } else if (key == ui::vbKey::F1 + 2 &&
                   ui::FocusKeyLayer::of(this)->activeControl() == testname) {
            key = 0;
            pickTestName();
        } else if (ui::FocusKeyLayer::of(this)->activeControl() == Display &&
                   (key == ui::vbKey::F1 + 7 || key == ui::vbKey::F1 + 8 ||
                    key == ui::vbKey::F1 + 10 || key == ui::vbKey::F1 + 11)) {
            // key is a reference and is cleared before the action runs, so the code is copied
            // first for Display_KeyDown to tell the four keys apart.
            const int k = key;
            key = 0;
            Display_KeyDown(k);
        }
    });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, &frmSrchpat::Command1_Click);
    ui::connectGuarded(backbut, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(Display, &QTableWidget::cellDoubleClicked, this,
                       [this](int, int) { Display_DblClick(); });
    ui::connectGuarded(OptSpecifyDate, &QRadioButton::clicked, this, [this] {
        zvDate1->show();
        zvDate2->show();
    });
    ui::connectGuarded(month, &QRadioButton::clicked, this, [this] {
        zvDate1->hide();
        zvDate2->hide();
    });
    for (QPushButton* b : {Command1, backbut}) b->installEventFilter(this);
    setMouseTracking(true);
    Defaultcolor();
    Form_Load();
    // The timer runs for as long as the window is open; the check box is looked at on each tick,
    // so it can be switched on or off without touching the timer.
    Timer1->start();
}

frmSrchpat::~frmSrchpat() = default;

// Sets the starting state: all views, today's bookings, newest choices first in both sort boxes,
// and date pickers hidden but already holding the server's date. The column setup comes before the
// search because fill reads approvalColumn_, which SetupGridColumns sets.
void frmSrchpat::Form_Load() {
    OptAll->setChecked(true);
    OptToday->setChecked(true);
    zvDate1->hide();
    zvDate2->hide();
    const base::DateTime today = core::ServerNow().datePart();
    zvDate1->setValue(today);
    zvDate2->setValue(today);
    // 1 means closed and 2 means open; togglePanel and the closing pictures move between these two
    // values.
    panelCounters_ = {1, 1, 1};
    searchparts::applyRegionalFont(pname);
    sortcombo->setCurrentIndex(0);
    sorttype->setCurrentIndex(0);
    SetupGridColumns(true);
    core::LoadGridLayout(this);
    // This runs inside the constructor, where an escaping exception would destroy the window being
    // built, so the first search goes through the guard.
    ui::guarded(this, [this] { Command1_Click(); });
}

void frmSrchpat::Defaultcolor() {
    for (QPushButton* b : {Command1, backbut}) searchparts::setButtonColour(b, false);
}

// Only watches the two buttons to recolour them; the event is still passed on, so clicks and focus
// work as usual.
bool frmSrchpat::eventFilter(QObject* watched, QEvent* event) {
    searchparts::followFocusColours(watched, event, {Command1, backbut});
    return QWidget::eventFilter(watched, event);
}

// Copies the boxes as they stand, without checking them. The now member is left for the caller to
// set, since it needs the server's clock.
RegisterCriteria frmSrchpat::criteria() const {
    RegisterCriteria c;
    c.name = pname->text();
    c.ageBand = page->currentText();
    c.sex = psex->currentText();
    c.referrer = rname->text();
    c.test = testname->text();
    c.mobile = txtmobileno->text();
    // The last branch serves both for Today and for no option being checked.
    c.dates = alldates->isChecked()         ? SearchDates::DontRemember
              : month->isChecked()          ? SearchDates::Month
              : OptWithinA->isChecked()     ? SearchDates::Week
              : OptSpecifyDate->isChecked() ? SearchDates::Range
                                            : SearchDates::Today;
    // Both dates are passed whatever the date option is, even while the pickers are hidden;
    // c.dates tells which kind of period was chosen.
    c.from = zvDate1->value();
    c.to = zvDate2->value();
    c.view = OptApproved->isChecked()          ? RegisterView::Approved
             : OptUnApproved->isChecked()      ? RegisterView::UnApproved
             : OptUnPerformed->isChecked()     ? RegisterView::UnPerformed
             : OptUnPerforPartial->isChecked() ? RegisterView::UnPerformedPartial
                                               : RegisterView::All;
    c.sortOn = sortcombo->currentText();
    // Anything but index 1 counts as descending, including a combo with nothing selected (-1).
    c.descending = sorttype->currentIndex() != 1;
    return c;
}

void frmSrchpat::Command1_Click() {
    RegisterCriteria c = criteria();
    // Taken anew for each search, so a window left open past midnight does not go on using the day
    // it was opened.
    c.now = core::ServerNow();
    // Read first: a failing search keeps the grid as it was.
    const std::vector<RegisterRow> rows = SearchBookingRegister(c);
    result->setText(QStringLiteral("Total Match = ") + QString::number(rows.size()));
    fill(rows);
}

// Replaces the whole grid. Row 0 holds the headings, so the first booking goes to row 1. Redrawing
// is off until the cells, colours and widths are all in place.
void frmSrchpat::fill(const std::vector<RegisterRow>& rows) {
    Display->setRedraw(false);
    Display->clearCells();
    Display->setRows(2);
    Display->setCols(10);
    // One row for the headings and one blank row at the end. Three bookings give 5 rows: headings
    // 0, bookings 1 to 3, blank 4. With no bookings there are 2, so a row without a lab number
    // still exists to be current.
    Display->setRows(int(rows.size()) + 2);
    int r = 1;
    for (const RegisterRow& row : rows) {
        PaintStatusRow(r, RegisterRowState(row));
        const QString cells[9] = {core::ToDate(row.date).toText(),
                                  row.labno,
                                  row.patname,
                                  base::numberText(row.amount),
                                  row.age,
                                  row.consname,
                                  row.testnames,
                                  row.addr1,
                                  row.mobile};
        for (int col = 0; col < 9; ++col) Display->setTextMatrix(r, col, cells[col]);
        if (approvalColumn_) Display->setTextMatrix(r, 9, row.approvedBy);
        ++r;
    }
    SetupGridColumns(false);
    Display->setRedraw(true);
}

// Writes the headings and sets the widths after every search and on F5. Columns 1 to 6 go back to
// the table's widths each time; columns 0, 7 and 8 are not given a width here. The flag only
// affects the approver's column: 1200 twips when true, 1400 when false.
void frmSrchpat::SetupGridColumns(bool defaultWidths) {
    Display->setCols(10);
    const core::ApprovalScheme scheme = core::ReadApprovalScheme();
    // Either tuning is enough to show the approver, whereas the approval keys need both (see
    // approvalTuningsOn). The scheme is read again at each call, so a change made elsewhere shows
    // at the next refresh.
    approvalColumn_ = scheme.completeReport || scheme.required;
    for (int col = 0; col < 9; ++col)
        Display->setTextMatrix(0, col, QString::fromLatin1(kColumns[col].heading));
    Display->setTextMatrix(0, 9, approvalColumn_ ? QStringLiteral("Approved By") : QString());
    for (int col = 1; col <= 6; ++col) Display->setColWidth(col, kColumns[col].width);
    searchparts::widenToValues(*Display, 1);
    if (!approvalColumn_)
        Display->setColWidth(9, 0);
    else
        Display->setColWidth(9, defaultWidths ? 1200 : 1400);
}

void frmSrchpat::PaintStatusRow(int row, const QString& state) {
    const QColor colour = RegisterStateColour(state);
    // A state without a colour of its own leaves the row's background alone.
    if (!colour.isValid()) return;
    for (int col = 0; col < 10; ++col) Display->setCellBackColor(row, col, colour);
}

// The key to every action on a row. It is empty on the blank last row, and callers must test for
// that before using it.
QString frmSrchpat::currentLabNo() const {
    return Display->textMatrix(Display->row(), 1).trimmed();
}

void frmSrchpat::Display_DblClick() {
    const QString labno = currentLabNo();
    if (labno.isEmpty()) {
        ui::msgBox(QStringLiteral("Please Double Click on any Record to see its Details."));
        return;
    }
    // The services are hooks that the program fills in; one left unset gives a message here
    // instead of a call to nothing.
    if (!bookingServices().openPerformTest) {
        ui::msgBox(QStringLiteral("Not available in this version"));
        return;
    }
    bookingServices().openPerformTest(labno, QString());
}

// Receives only the four keys let through by the form's key handler. F11 and F12 share one path,
// since both need a lab number and the same service.
void frmSrchpat::Display_KeyDown(int key) {
    if (key == ui::vbKey::F1 + 10 || key == ui::vbKey::F1 + 11) {
        const QString labno = currentLabNo();
        if (labno.isEmpty()) {
            ui::msgBox(QString::fromLatin1(kPressOnRecord));
            return;
        }
        if (!registerServices().openLabReport) {
            ui::msgBox(QStringLiteral("Not available in this version"));
            return;
        }
        // The last argument is true for F11, the preview, and false for F12, the print.
        registerServices().openLabReport(labno, key == ui::vbKey::F1 + 10);
    } else if (key == ui::vbKey::F1 + 8) {
        approveKey();
    } else if (key == ui::vbKey::F1 + 7) {
        withdrawKey();
    }
}

namespace {

// As stored now: the manager may have changed the scheme at another workstation.
bool approvalTuningsOn() {
    // Both settings are needed: with only one of them on, the approver's column is shown but F8
    // and F9 answer with a message.
    const core::ApprovalScheme scheme = core::ReadApprovalScheme();
    return scheme.required && scheme.completeReport;
}

// Names are trimmed and put in capitals, and callers do the same to the current user, so a stored
// "admin " matches a user signed in as "Admin".
QStringList approvalUsers() {
    QStringList users;
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select ApprovalUser from Lab_Approval_SelectedUsers"));
    for (; !rs.eof(); rs.moveNext()) users << core::ToStr(rs.value(0)).trimmed().toUpper();
    return users;
}

// Read from the database and not from the grid, which may be old. Empty means either not approved
// or no booking with that number; the callers treat both as not approved.
QString approvedBy(const QString& labno) {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select ApprovedBy from labm where labno = ?"), {labno});
    return rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
}

// Says where approval users are chosen when none are; false then.
bool usersChosen(const QStringList& users, const QString& what) {
    if (!users.isEmpty()) return true;
    ui::msgBox(QStringLiteral("There are no user selected for ") + what +
               QStringLiteral(". Goto Masters->Security Settings->Approval Based on Complete "
                              "Report To add Users."));
    return false;
}

// The question before a report is approved or unapproved, with the booking's
// lab number and patient; true for Yes.
bool confirmApproval(const QString& verb, const QString& labno, const QString& patient) {
    return ui::msgBox(QStringLiteral("Are you sure you want to ") + verb +
                          QStringLiteral("? Labno : ") + labno +
                          QStringLiteral(" Patient Name : ") + patient,
                      ui::YesNo, verb + QStringLiteral(" Report")) == ui::Yes;
}

}  // namespace

// Goes through its conditions one by one, and nothing is stored until the user has said Yes. In
// order: the tunings, a lab number, at least some results, the list of users, this user's place in
// it, and no approval yet.
void frmSrchpat::approveKey() {
    if (!approvalTuningsOn()) {
        ui::msgBox(
            QStringLiteral("If you want to Approve the Record from here, you have to use "
                           "the Tuning 'Require Approval Based on Complete Report'."));
        return;
    }
    const int row = Display->row();
    const QString labno = currentLabNo();
    if (labno.isEmpty()) {
        ui::msgBox(QString::fromLatin1(kPressOnRecord));
        return;
    }
    if (!LabHasResults(labno)) {
        ui::msgBox(QStringLiteral("There are no tests perfomed in Lab No : ") + labno +
                   QStringLiteral(".\nPlease Perform before Approval."));
        return;
    }
    const QStringList users = approvalUsers();
    if (!usersChosen(users, QStringLiteral("Approval"))) return;
    const QString user = core::app().currentUserName;
    if (!users.contains(user.trimmed().toUpper())) {
        ui::msgBox(QStringLiteral(
            "You are not in the list of Approval Users. You cannot Approve this Report."));
        return;
    }
    if (!approvedBy(labno).isEmpty()) {
        ui::msgBox(QStringLiteral("This report is Already Approved."));
        return;
    }
    // Tests still without a result are put to this check; when it returns false the approval stops
    // here with no further message.
    if (!ApproveWithoutResults(BookedTestsWithoutResult(labno))) return;
    if (!confirmApproval(QStringLiteral("Approve"), labno, Display->textMatrix(row, 2).trimmed()))
        return;
    if (!registerServices().approve) {
        ui::msgBox(QStringLiteral("Not available in this version"));
        return;
    }
    // Read again under the door: another desk may have approved, cancelled or
    // deleted it since the register was shown.
    try {
        registerServices().approve(labno, user);
    } catch (const core::BookingRefused& refused) {
        ui::msgBox(refused.description());
        return;
    } catch (const base::Error& e) {
        // An error that ShownAsLostCommitOutcome does not take is thrown on to the guard around
        // the key. In each of these branches the method leaves before the grid is touched, so the
        // row never shows an approval that was not confirmed.
        if (!core::ShownAsLostCommitOutcome(e, QStringLiteral("frmSrchpat approve"))) throw;
        return;
    }
    ui::msgBox(QStringLiteral("Approval Saved"));
    // Only this row is changed. Under the UnApproved view it therefore stays in the list until the
    // next search.
    Display->setTextMatrix(row, 9, user);
    // Printed outranks Approved: a report that was already printed keeps the printed colour after
    // its approval.
    PaintStatusRow(row,
                   IsLabPrinted(labno) ? QStringLiteral("Printed") : QStringLiteral("Approved"));
}

// The counterpart of approveKey, with the same tunings and the same list of users. It needs no
// check for results, because it only takes back an approval that exists.
void frmSrchpat::withdrawKey() {
    if (!approvalTuningsOn()) {
        ui::msgBox(
            QStringLiteral("If you want to UnApprove the record from here, you have to use "
                           "the Tuning 'Require Approval Based on Complete Report'."));
        return;
    }
    const QStringList users = approvalUsers();
    if (!usersChosen(users, QStringLiteral("UnApproval"))) return;
    const int row = Display->row();
    const QString labno = currentLabNo();
    if (labno.isEmpty()) {
        ui::msgBox(QString::fromLatin1(kPressOnRecord));
        return;
    }
    if (!users.contains(core::app().currentUserName.trimmed().toUpper())) {
        ui::msgBox(QStringLiteral(
            "You are not in the list of Approval Users. You cannot UnApprove this Report."));
        return;
    }
    if (approvedBy(labno).isEmpty()) {
        ui::msgBox(QStringLiteral("This report is Already Unapproved."));
        return;
    }
    if (!confirmApproval(QStringLiteral("UnApprove"), labno, Display->textMatrix(row, 2).trimmed()))
        return;
    if (!registerServices().withdraw) {
        ui::msgBox(QStringLiteral("Not available in this version"));
        return;
    }
    // Read again under the door: another desk may have deleted or cancelled the
    // booking, or withdrawn its approval, since the register was shown.
    bool withdrawn = false;
    try {
        // False means that there was no approval left to withdraw by the time the service looked.
        // That is not an error: only the message differs, and the row is brought up to date either
        // way.
        withdrawn = registerServices().withdraw(labno);
    } catch (const core::BookingRefused& refused) {
        ui::msgBox(refused.description());
        return;
    } catch (const base::Error& e) {
        if (!core::ShownAsLostCommitOutcome(e, QStringLiteral("frmSrchpat withdraw"))) throw;
        return;
    }
    ui::msgBox(withdrawn ? QStringLiteral("UnApproval Saved")
                         : QStringLiteral("This report is Already Unapproved."));
    Display->setTextMatrix(row, 9, QString());
    // With the approval gone the colour falls back to what the booking still is, tested in this
    // order: printed, partly performed, performed. A printed report with some tests outstanding is
    // thus shown as printed.
    PaintStatusRow(row, IsLabPrinted(labno)           ? QStringLiteral("Printed")
                        : IsLabPartlyPerformed(labno) ? QStringLiteral("PartialPerformed")
                                                      : QStringLiteral("Performed"));
}

void frmSrchpat::Timer1_Timer() {
    if (chkautorefresh->isChecked()) Command1_Click();
}

// Fills the test box from the list of test names. The grid does not change until the next refresh.
void frmSrchpat::pickTestName() {
    masters::PickRequest r;
    r.keyColumn = QStringLiteral("Name");
    r.table = QStringLiteral("Testlib");
    r.listQuery = QStringLiteral("Select Name from Testlib");
    r.orderColumn = QStringLiteral("NAME");
    r.orderableColumns = QStringLiteral("NAME");
    r.callingForm = this;
    r.callingControl = testname;
    testname->setText(searchparts::pickFromList(r));
}

// The picture works as a switch: the counter goes from 1 to 2 on opening and back to 1 on closing.
void frmSrchpat::togglePanel(int i) {
    QGroupBox* panel = panels_[size_t(i)];
    if (panelCounters_[size_t(i)] == 1) {
        // The panel's top left corner goes to the middle of the picture strip, 60 pixels below its
        // top, converted to the form's coordinates because the form is the panel's parent. For a
        // strip 200 wide that is the point (100, 60) within the strip.
        const QPoint at = Frame4->mapTo(this, QPoint(Frame4->width() / 2, 60));
        panel->move(at);
        panel->adjustSize();
        panel->show();
        // The grid was created after the panels and so lies above them; without this the panel
        // would open behind it.
        panel->raise();
        panelCounters_[size_t(i)] = 2;
    } else {
        panel->hide();
        --panelCounters_[size_t(i)];
    }
}

void frmSrchpat::closeEvent(QCloseEvent* event) {
    // Saved while the grid still exists. The guard keeps a failed save from stopping the window
    // from closing.
    ui::guarded(this, [this] { core::SaveGridLayout(this); });
    // Closing deletes the form only later, from the event loop, so the timer is stopped now to
    // keep a last tick from starting a search.
    Timer1->stop();
    QWidget::closeEvent(event);
}

}  // namespace booking
