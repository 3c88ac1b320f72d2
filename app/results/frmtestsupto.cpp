/*
 * Narrows the bookings by department and dates, takes a first and a last lab number, and runs
 * result entry over the range between them. The first show fills the window through Form_Load();
 * after that the key layer's validators carry the work. The department combo is turned into a code
 * in tdept, and departmentCondition() turns that code into SQL shared by the pick list and the
 * walk behind Ok. The dates limit only the pick list: RangeLabNumbers() goes by the two lab
 * numbers and the department alone. The closing_ flag keeps the lab number checks quiet while the
 * window goes.
 */
#include "frmtestsupto.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include "FieldColours.h"
#include "OpenPerformTest.h"
#include "ResultServices.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Lookups.h"
#include "app/core/ScreenMemory.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/masters/LookupOrPick.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "zvDate.h"

namespace results {

namespace {
const QColor kButtonRest{192, 192, 192};
const QColor kButtonHot{249, 187, 119};

QLabel* uptoCaption(QWidget* parent, const char* name, const char* text, int left, int top,
                    int width = 1700) {
    auto* l = ui::placeInTwips<QLabel>(parent, name, left, top, width, 285);
    l->setText(QString::fromUtf8(text));
    return l;
}
}  // namespace

frmtestsupto::frmtestsupto(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmtestsupto"));
    setWindowTitle(QStringLiteral("Perform Test"));
    // The date boxes are as wide as the date control draws its day, month, year and button.
    // At least that size: a maximised window keeps the controls in its top-left corner
    // rather than in the middle of its height.
    setMinimumSize(ui::twipsToPixels(7440), ui::twipsToPixels(3960));
    Label1 = uptoCaption(this, "Label1", "Perform Test", 120, 120, 6360);
    // The font is changed on a copy, so it takes effect only through setFont() below.
    QFont big = Label1->font();
    big.setPointSizeF(14);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setAlignment(Qt::AlignCenter);
    // 14 points are already 280 twips, which the 285 twips of uptoCaption() would barely hold, so
    // the heading gets 420.
    Label1->resize(Label1->width(), ui::twipsToPixels(420));
    uptoCaption(this, "Label2", "Department Code", 120, 720);
    COMBDEPT = ui::placeInTwips<QComboBox>(this, "COMBDEPT", 1920, 690, 2400, 330);
    COMBDEPT->setEditable(true);
    // Without this an Enter in the editable combo would add the typed text to the list as a new
    // department.
    COMBDEPT->setInsertPolicy(QComboBox::NoInsert);
    // Lies exactly over COMBDEPT. Form_Load() shows it only when the combo is hidden, but its text
    // is the department code in use either way.
    tdept = ui::placeInTwips<QLineEdit>(this, "tdept", 1920, 690, 1200, 330);
    deptname = ui::placeInTwips<QLabel>(this, "deptname", 4440, 720, 2040, 285);
    uptoCaption(this, "Label3", "From Date", 120, 1200);
    zvDate1 = ui::placeInTwips<zvDate>(this, "zvDate1", 1920, 1170, 2250, 330);
    uptoCaption(this, "Label4", "To Date", 4260, 1200, 840);
    zvDate2 = ui::placeInTwips<zvDate>(this, "zvDate2", 5100, 1170, 2250, 330);
    uptoCaption(this, "Label5", "Lab No. From", 120, 1680);
    Text1 = ui::placeInTwips<QLineEdit>(this, "Text1", 1920, 1650, 1800, 330);
    p1 = ui::placeInTwips<QLabel>(this, "p1", 3840, 1680, 2640, 285);
    uptoCaption(this, "Label6", "Lab No. To", 120, 2160);
    Text2 = ui::placeInTwips<QLineEdit>(this, "Text2", 1920, 2130, 1800, 330);
    p2 = ui::placeInTwips<QLabel>(this, "p2", 3840, 2160, 2640, 285);
    Command1 = ui::placeInTwips<QPushButton>(this, "Command1", 1920, 2880, 1500, 450);
    Command1->setText(QStringLiteral("Ok"));
    Command3 = ui::placeInTwips<QPushButton>(this, "Command3", 3600, 2880, 1500, 450);
    Command3->setText(QStringLiteral("Search"));
    // The event filter is what colours the two buttons in eventFilter(); a button added later
    // needs both this and a place in Defaultcolor().
    for (QPushButton* b : {Command1, Command3}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    Defaultcolor();

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    // Escape goes through close(), so closeEvent() still saves the screen values and sets
    // closing_.
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            close();
        }
    });
    // The department checks ignore the flag and run each time, while the lab number checks below
    // need it to be true, because they can open a list.
    keys->setValidator(COMBDEPT, [this](bool) {
        COMBDEPT_Validate();
        return true;
    });
    keys->setValidator(tdept, [this](bool) {
        tdept_Validate();
        return true;
    });
    keys->setValidator(Text1, [this](bool strict) {
        if (strict && !closing_) labNo_Validate(Text1);
        return true;
    });
    keys->setValidator(Text2, [this](bool strict) {
        if (strict && !closing_) labNo_Validate(Text2);
        return true;
    });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, &frmtestsupto::Command1_Click);
    ui::connectGuarded(Command3, &QPushButton::clicked, this, &frmtestsupto::Command3_Click);
}

void frmtestsupto::showEvent(QShowEvent* event) {
    // The same window can be shown again after a close; left at true, the flag would keep the lab
    // number checks off from then on.
    closing_ = false;
    if (!loaded_) {
        // Set before the load, so a load that fails is not run again at the next show. A window
        // hidden by Search and shown again keeps its entries for the same reason.
        loaded_ = true;
        ui::guarded(this, [this] { Form_Load(); });
    }
    QWidget::showEvent(event);
}

void frmtestsupto::Form_Load() {
    // Of the restored values only the department text survives: the dates and both lab numbers are
    // overwritten just below.
    core::LoadScreenValues(this);
    // Read once so that both boxes start on the same day. labNo_Validate() widens them to the
    // start and end of that day, which makes the default period the whole of today.
    const base::DateTime now = core::ServerNow();
    zvDate1->setValue(now);
    zvDate2->setValue(now);
    Text1->clear();
    Text2->clear();
    // Must be read before clear(), which also empties the edit text.
    const QString remembered = COMBDEPT->currentText();
    COMBDEPT->clear();
    db::Recordset rs = core::SharedConnection().query(QStringLiteral("select Name from dept"));
    for (; !rs.eof(); rs.moveNext()) COMBDEPT->addItem(core::ToStr(rs.value(0)));
    // Works as a choice because no code is found for it, as long as no dept row bears this name:
    // tdept then stays empty and departmentCondition() adds nothing.
    COMBDEPT->addItem(QStringLiteral("Select All"));
    // Filling an empty combo makes its first item current, so the remembered text, even an empty
    // one, has to be put back after the loop.
    COMBDEPT->setEditText(remembered);
    // Setting the text from code moves no focus and so runs no validator; the code and name are
    // brought in step by hand.
    COMBDEPT_Validate();
    // isVisibleTo() asks whether the combo itself was hidden, not whether it is on the screen at
    // this moment.
    tdept->setVisible(!COMBDEPT->isVisibleTo(this));
    if (!resultServices().openBookingSearch) {
        Command3->setEnabled(false);
        Command3->setToolTip(QString::fromLatin1(kNotAvailable));
    }
}

// Turns the exact department name into its code. A text that matches no row empties tdept and
// deptname, which means no department filter.
void frmtestsupto::COMBDEPT_Validate() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select code from dept where name = ?"), {COMBDEPT->currentText()});
    tdept->setText(rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed());
    deptname->setText(tdept->text().isEmpty()
                          ? QString()
                          : core::LookupByCode(tdept->text(), QStringLiteral("dept"), nullptr,
                                               nullptr, QStringLiteral("Name")));
}

void frmtestsupto::tdept_Validate() {
    // A blank code is left blank and stands for all departments; otherwise the answer of
    // LookupOrPick() replaces what was typed.
    if (!tdept->text().trimmed().isEmpty()) {
        masters::PickRequest r;
        r.code = tdept->text();
        r.keyColumn = QStringLiteral("code");
        r.table = QStringLiteral("dept");
        r.listQuery = QStringLiteral("Select code,Name from dept");
        r.orderColumn = QStringLiteral("Name");
        r.orderableColumns = QStringLiteral("Code`Name");
        r.callingForm = this;
        r.callingControl = tdept;
        tdept->setText(masters::LookupOrPick(r));
    }
    deptname->setText(tdept->text().trimmed().isEmpty()
                          ? QString()
                          : core::LookupByCode(tdept->text(), QStringLiteral("dept"), nullptr,
                                               nullptr, QStringLiteral("Name")));
}

// Gives a fragment that starts with " and ", so it can only follow an existing condition, in a
// query that names labm without an alias. The code is quoted into the text rather than bound,
// because the pick list takes its SQL as plain text.
QString frmtestsupto::departmentCondition() const {
    const QString dept = tdept->text().trimmed();
    if (dept.isEmpty()) return {};
    // Asked of each booking of the period or range through its test rows' index: an
    // IN list of the department's test rows would read every test row ever booked.
    return QStringLiteral(
               " and exists (select 1 from labtest where labtest.labno = labm.labno "
               "and labtest.Dcode = ") +
           db::Connection::quoteLiteral(dept) + QStringLiteral(")");
}

void frmtestsupto::labNo_Validate(QLineEdit* box) {
    // The period runs from the start of the first day to the end of the last, so a booking made at
    // 17:30 on the To date is still listed.
    const QString from = core::SqlDateTime(core::DayStart(zvDate1->value()));
    const QString to = core::SqlDateTimeSeconds(core::DayEnd(zvDate2->value()));
    const QString dept = departmentCondition();
    masters::PickRequest r;
    r.code = box->text();
    r.keyColumn = QStringLiteral("labno");
    r.table = QStringLiteral("labm");
    // Used twice: as the condition itself and as what PeriodLabNoRange() works from, so both speak
    // of the same period.
    const QString period = QStringLiteral("tdate>=") + from + QStringLiteral(" and tdate<= ") + to;
    r.listQuery = QStringLiteral(
                      "select Labno,Tdate,Pcode,Rctno,patname,consname,PATNO,TestNames "
                      "from labm where ") +
                  period + core::PeriodLabNoRange(period) + dept;
    r.orderColumn = QStringLiteral("labno");
    r.direction = QStringLiteral("Desc");
    r.orderableColumns = QStringLiteral("Labno`Tdate`Pcode`Rctno`patname`PATNO");
    // Repeats the period and department of the list query; a change to one has to be made in the
    // other, or the list and the check would disagree on which bookings count.
    r.extraCondition =
        QStringLiteral("tdate >= ") + from + QStringLiteral(" And tdate <= ") + to + dept;
    r.caption = QStringLiteral("Search form");
    r.callingForm = this;
    r.callingControl = box;
    box->setText(masters::LookupOrPick(r));
    auto patientOf = [](const QString& labno) {
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select patname from labm where labno = ?"), {labno});
        return rs.eof() ? QString() : core::ToStr(rs.value(0));
    };
    QLabel* patient = box == Text1 ? p1 : p2;
    // A number without a booking gives an empty text, which also clears the name left by an
    // earlier number.
    patient->setText(patientOf(box->text()));
    // With 105 in the first box and nothing in the second, the range becomes 105 to 105, so a
    // single lab number needs typing once. A last number already entered is kept.
    if (box == Text1 && Text2->text().trimmed().isEmpty()) {
        Text2->setText(Text1->text());
        p2->setText(p1->text());
        // The copy stands selected, so a number typed next replaces it.
        Text2->selectAll();
    }
}

QStringList frmtestsupto::RangeLabNumbers() const {
    QStringList list;
    // Both ends are included. A first number above the last matches no row, so the list is empty
    // and Ok opens nothing.
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select labno from labm where labno >= ? and labno <= ?") +
            departmentCondition() + QStringLiteral(" order by labno"),
        {Text1->text().trimmed(), Text2->text().trimmed()});
    for (; !rs.eof(); rs.moveNext()) list << core::ToStr(rs.value(0)).trimmed();
    return list;
}

void frmtestsupto::Command1_Click() {
    // Both ends are required; the focus goes to the first box even when only the second is empty.
    if (Text1->text().trimmed().isEmpty() || Text2->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral(" Please enter the tests"), ui::OkOnly);
        Text1->setFocus();
        return;
    }
    // The list is read in full before the first window opens, so bookings added during the walk
    // are not visited. With 101, 102 and 103, a false from 102 ends the walk and 103 is not
    // opened.
    for (const QString& labno : RangeLabNumbers())
        if (code == QLatin1String("P") && !OpenPerformTest(labno, QString(), this)) break;
}

void frmtestsupto::Command3_Click() {
    // Y is the default when the setting is absent.
    const bool departmentWise =
        core::ToBool(core::GetSetting(QStringLiteral("lbdno"), QStringLiteral("Y")));
    if (!resultServices().openBookingSearch) return;
    // Hidden rather than closed: closeEvent() does not run, so nothing is saved here and closing_
    // stays false.
    hide();
    // Inside the main window the frame that holds the screen goes too, not only its content.
    if (auto* holder = qobject_cast<QMdiSubWindow*>(parentWidget())) holder->hide();
    resultServices().openBookingSearch(departmentWise);
}

void frmtestsupto::Defaultcolor() {
    for (QPushButton* b : {Command1, Command3}) SetBackColour(b, kButtonRest);
}

bool frmtestsupto::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button && (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn)) {
        // Both buttons go back to rest first, so at most one is highlighted. The latest event
        // wins: moving the mouse off a button clears its colour even while it has the focus.
        Defaultcolor();
        SetBackColour(button, kButtonHot);
    } else if (button && (event->type() == QEvent::Leave || event->type() == QEvent::FocusOut)) {
        Defaultcolor();
    }
    return QWidget::eventFilter(watched, event);
}

void frmtestsupto::closeEvent(QCloseEvent* event) {
    // The focus leaves the lab number box as the window goes: its list must not open
    // then, or the window would be deleted under the list's own loop.
    closing_ = true;
    // Stores what LoadScreenValues() reads back in Form_Load(), which is how the department text
    // returns the next time.
    ui::guarded(this, [this] { core::SaveScreenValues(this); });
    QWidget::closeEvent(event);
}

}  // namespace results
