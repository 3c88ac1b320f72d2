/*
 * Searches OPD bills by patient, consultant, date and bill details and lets the user pick one from
 * a grid. exec runs Form_Load once; cmdshow_Click then gathers the fields with criteria, has
 * OpdBillSearchStatement build the SQL and its values, runs it and fills the grid, which updtgrid
 * tidies up. selectedPcode and cmdcancel_Click end the dialog and leave the outcome in selpcode
 * and quit. The grid keeps headings in row 0, an empty row 1 that sorts on a double click, and
 * records from row 2 on.
 */
#include "frmSrchOPDPatient.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "HospitalLink.h"
#include "app/booking/SearchScreenParts.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/ScreenMemory.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "controls/datepicker/zvDate.h"
#include "platform/base/NumberText.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace shell {

// Builds the statement without touching the database or the form, so the same criteria give the
// same SQL. Text typed by the user goes into the values and not into the SQL itself. An empty
// field adds no condition.
booking::BoundStatement OpdBillSearchStatement(const OpdBillCriteria& c) {
    booking::BoundStatement s;
    QString where;
    // Appends a condition together with its values. The placeholders are matched by position, so
    // the values must be added in the order in which their question marks appear in the text.
    // Conditions without a value are appended to where directly.
    auto add = [&](const QString& condition, const db::Params& values) {
        where += condition;
        s.params.insert(s.params.end(), values.begin(), values.end());
    };
    auto starts = [](const QString& t) {
        return core::SqlLikePattern(t, core::LikeMatch::StartsWith);
    };
    auto contains = [](const QString& t) {
        return core::SqlLikePattern(t, core::LikeMatch::Contains);
    };
    auto like = [](const QString& column) { return core::SqlLike(column); };
    auto set = [](const QString& t) { return !t.trimmed().isEmpty(); };
    if (set(c.opdNo))
        add(QStringLiteral(" and ") + like(QStringLiteral("bills.patno")), {starts(c.opdNo)});
    if (set(c.consultant)) add(QStringLiteral(" and bills.consinch = ?"), {c.consultant});
    // The sex box is editable, so other text can arrive here; anything but M or F adds no
    // condition. Both cases are asked for: "f" gives the values "F" and "f".
    const QString sex = c.sex.trimmed().toUpper();
    if (sex == QLatin1String("M") || sex == QLatin1String("F"))
        add(QStringLiteral(" and (patient.sex = ? or patient.sex = ?)"), {sex, sex.toLower()});
    // Names are matched in two ways. For "ann", Oracle looks for names that start with ANN, with
    // the column put in upper case as well; elsewhere the text is looked for anywhere in the name,
    // as typed.
    auto person = [&](const QString& column, const QString& text) {
        if (!set(text)) return;
        if (core::IsOracle())
            add(QStringLiteral(" and ") +
                    like(QStringLiteral("upper(") + column + QLatin1Char(')')),
                {starts(text.toUpper())});
        else
            add(QStringLiteral(" and ") + like(column), {contains(text)});
    };
    person(QStringLiteral("patient.name"), c.name);
    // The code may be the patient's code or the number on the card, so the same pattern is bound
    // twice, once for each placeholder.
    if (set(c.code))
        add(QStringLiteral(" and (") + like(QStringLiteral("Patient.Code")) +
                QStringLiteral(" or ") + like(QStringLiteral("CC.CARDNO")) + QLatin1Char(')'),
            {starts(c.code), starts(c.code)});
    person(QStringLiteral("patient.gname"), c.guardian);
    // Indexed by the position in cmbage, so the two lists must stay in the same order. The bands
    // do not overlap: age 30 falls under item 2 and age 31 under item 3. Item 0 and an index
    // outside 1 to 4 add no condition.
    static const char* const ages[] = {
        "", " and patient.age<=14 ", " and patient.age>14 and patient.age<=30 ",
        " and patient.age>30 and patient.age<=50 ", " and patient.age>50 "};
    if (c.ageItem >= 1 && c.ageItem <= 4) where += QLatin1String(ages[c.ageItem]);
    if (set(c.address))
        add(QStringLiteral(" and (") + like(QStringLiteral("patient.addr1")) +
                QStringLiteral(" or ") + like(QStringLiteral("patient.addr2")) +
                QStringLiteral(" or ") + like(QStringLiteral("patient.CITY")) + QLatin1Char(')'),
            {contains(c.address), contains(c.address), contains(c.address)});
    if (set(c.phone))
        add(QStringLiteral(" and (") + like(QStringLiteral("patient.phone1")) +
                QStringLiteral(" or ") + like(QStringLiteral("patient.phone2")) +
                QStringLiteral(" or ") + like(QStringLiteral("patient.mobile")) + QLatin1Char(')'),
            {contains(c.phone), contains(c.phone), contains(c.phone)});
    // The end is exclusive and one day past the last date, so bills with a time on that day are
    // found. A range from the 1st to the 3rd asks for bdate >= the 1st and < the 4th.
    if (c.dates == booking::SearchDates::Range) {
        add(QStringLiteral(" and bills.bdate >= ? and bills.bdate < ?"),
            {c.from.datePart(), c.to.datePart().addDays(1)});
    } else if (c.dates != booking::SearchDates::DontRemember) {
        // To the end of today, by the clock of the shared database.
        add(QStringLiteral(" and bills.bdate >= ? and bills.bdate < ?"),
            {booking::SearchPeriodStart(c.dates, c.now), c.now.datePart().addDays(1)});
    }
    if (c.panel == 1)
        where += QStringLiteral(" and ") + core::SqlTrimLen(QStringLiteral("Bills.panel")) +
                 QStringLiteral(" = 0");
    else if (c.panel == 2)
        where += QStringLiteral(" and ") + core::SqlTrimLen(QStringLiteral("Bills.panel")) +
                 QStringLiteral(" > 0");
    if (c.billKind == 1) where += QStringLiteral(" and bills.typ = 'O'");
    if (c.billKind == 2) where += QStringLiteral(" and bills.typ = 'G'");
    if (set(c.pcode)) add(QStringLiteral(" and bills.pcode = ?"), {c.pcode});
    if (c.emergency) where += QStringLiteral(" and bills.emergencytypeopd = 1");
    // This condition asks for typ 'O' itself, so together with billKind 2, which asks for 'G', it
    // finds nothing. The match on CC.Cardno keeps only bills made out under the patient's current
    // card number.
    if (set(c.opdType))
        add(QStringLiteral(" and bills.typ = 'O' and bills.typeopd = ? and bills.PATNO = "
                           "CC.Cardno"),
            {c.opdType});
    // In SQL a comparison with null is not true, so without the null test bills whose discharge
    // was not filled in would drop out.
    if (c.onlyAdmitted)
        where += QStringLiteral(" and (bills.discharge is null or bills.discharge <> 'Y')");
    // The fixed conditions come first, which is why each added piece can begin with " and ". The
    // left joins keep bills that have no patient, consultant or card row. The 14 fields must stay
    // in the order of kGridColumns, since cmdshow_Click copies them to the grid by position.
    s.sql = QStringLiteral(
                "select Bills.Patno, Bills.Bdate, Patient.Name, Patient.gName, Patient.Age, "
                "Patient.sex, Patient.Addr1, Patient.addr2, Patient.city, Patient.phone1, "
                "Patient.phone2, Patient.mobile, Consmast.Name as Cons, Bills.Amt from ((Bills "
                "left outer join Patient on Bills.pcode = Patient.code) left outer join "
                "Consmast on Bills.consinch = Consmast.code) left outer join Current_Card CC on "
                "CC.Pcode = Patient.code where (bills.typ = 'O' or bills.typ = 'G') and "
                "(bills.entrytype is null or bills.entrytype = 0)") +
            where;
    // The sort text only chooses between fixed clauses and does not enter the SQL. Anything other
    // than "OPD No" or "Date" sorts by name, and Patno settles ties between equal dates or names.
    const QString sort = c.sortOn.trimmed();
    s.sql += sort == QLatin1String("OPD No") ? QStringLiteral(" order by Bills.Patno")
             : sort == QLatin1String("Date")
                 ? QStringLiteral(" order by Bills.Bdate, Bills.Patno")
                 : QStringLiteral(" order by Patient.Name, Bills.Patno");
    return s;
}

namespace {

struct GridColumn {
    const char* heading;  // "" the field name
    double width;
};
// One entry for each field of the search statement, in the same order. The columns of width 0 hold
// the further address and phone parts, which updtgrid folds into the column before them.
const GridColumn kGridColumns[14] = {{"OPD No", 1300},        {"Date", 1200},       {"Name", 2400},
                                     {"Guardian Name", 1800}, {"Age", 500},         {"Sex", 500},
                                     {"Address", 4300},       {"addr2", 0},         {"city", 0},
                                     {"Phone", 2500},         {"phone2", 0},        {"mobile", 0},
                                     {"Consultant", 2500},    {"Bill Amount", 1500}};

QColor currentCellColour() {
    return QColor(192, 255, 255);
}

}  // namespace

// Builds the widgets, sets the starting choices and connects the keys and signals. What depends on
// the public fields, such as showCancel and pcode, waits for Form_Load, because the caller sets
// those fields only after construction.
frmSrchOPDPatient::frmSrchOPDPatient(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSrchOPDPatient"));
    setWindowTitle(QStringLiteral("Search for Existing OPD Patient"));
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(232, 234, 240));
    setPalette(back);
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    Label3 = new QLabel(QStringLiteral("Search for OPD Patient"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    outer->addWidget(Label3);
    auto* Frame1 = new QGroupBox(QStringLiteral("Search Parameters"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* boxes = new QGridLayout(Frame1);
    int row = 0, col = 0;
    // Puts a label and its field side by side and moves down; after five rows it starts again at
    // the top, two columns to the right. The sixth field, the telephone number, thus lands in row
    // 0, columns 2 and 3. The order of the calls decides the layout.
    auto labelled = [&](const char* text, QWidget* w) {
        boxes->addWidget(new QLabel(QString::fromLatin1(text), Frame1), row, col);
        boxes->addWidget(w, row, col + 1);
        if (++row == 5) {
            row = 0;
            col += 2;
        }
    };
    namespace parts = booking::searchparts;
    txtcode = parts::lineEdit(Frame1, "txtcode");
    labelled("OPD No", txtcode);
    txtpcode = parts::lineEdit(Frame1, "txtpcode");
    labelled("Code Like", txtpcode);
    txtname = parts::lineEdit(Frame1, "txtname");
    labelled("Name Like", txtname);
    txtGaurdainName = parts::lineEdit(Frame1, "txtGaurdainName");
    labelled("Guardain Name", txtGaurdainName);
    taddr1 = parts::lineEdit(Frame1, "taddr1");
    labelled("Address Like", taddr1);
    tphone = parts::lineEdit(Frame1, "tphone");
    labelled("Telephone No", tphone);
    txtxcons = parts::lineEdit(Frame1, "txtxcons");
    labelled("Consultant", txtxcons);
    cmbsex = parts::combo(Frame1, "cmbsex", {QString(), QStringLiteral("M"), QStringLiteral("F")});
    cmbsex->setEditable(true);
    labelled("Sex", cmbsex);
    cmbage = parts::combo(
        Frame1, "cmbage",
        {QStringLiteral("Don't Remeber"), QStringLiteral("Below 14 yrs"),
         QStringLiteral("15-30 yrs"), QStringLiteral("31-50 yrs"), QStringLiteral("51 and above")});
    labelled("Age", cmbage);
    sortcombo =
        parts::combo(Frame1, "sortcombo",
                     {QStringLiteral("OPD No"), QStringLiteral("Date"), QStringLiteral("Name")});
    labelled("Sort On :", sortcombo);
    // Makes a framed row of option buttons and stores each button through the address of its
    // member. Each group has a box of its own because Qt makes option buttons exclusive among
    // those with the same parent; in one shared box, choosing a panel would clear the date choice.
    auto group =
        [&](const char* name, const char* caption,
            std::initializer_list<std::pair<QRadioButton**, std::pair<const char*, const char*>>>
                options) {
            auto* g = new QGroupBox(QString::fromLatin1(caption), Frame1);
            g->setObjectName(QLatin1String(name));
            auto* l = new QHBoxLayout(g);
            for (const auto& [slot, names] : options) {
                *slot = parts::option(g, names.first, names.second);
                QPalette p = (*slot)->palette();
                p.setColor(QPalette::Window, QColor(205, 214, 237));
                (*slot)->setPalette(p);
                (*slot)->setAutoFillBackground(true);
                l->addWidget(*slot);
            }
            return g;
        };
    boxes->addWidget(group("framePAnel", "Panel or Regular",
                           {{&optpanelany, {"optpanelany", "Any"}},
                            {&optregular, {"optregular", "Regular"}},
                            {&optPanel, {"optPanel", "Panel"}}}),
                     5, 0, 1, 2);
    boxes->addWidget(group("Frame3", "Frame3",
                           {{&optAny, {"optAny", "Any"}},
                            {&optCardPAtient, {"optCardPAtient", "OPD Card"}},
                            {&optOPD, {"optOPD", "General"}}}),
                     5, 2, 1, 2);
    auto* Frame2 = group("Frame2", "Remember Previous Visit Date",
                         {{&optalldates, {"optalldates", "Don't Remember"}},
                          {&optToday, {"optToday", "To&day"}},
                          {&optweek, {"optweek", "Within a week"}},
                          {&optmonth, {"optmonth", "Within a month"}},
                          {&optyear, {"optyear", "Within a year"}},
                          {&optspecificdis, {"optspecificdis", "Specify Date Range"}}});
    tdatefrom = parts::datePicker(Frame2, "tdatefrom");
    tdateto = parts::datePicker(Frame2, "tdateto");
    Frame2->layout()->addWidget(tdatefrom);
    Frame2->layout()->addWidget(tdateto);
    // The date boxes stay hidden until "Specify Date Range" is clicked.
    tdatefrom->hide();
    tdateto->hide();
    boxes->addWidget(Frame2, 6, 0, 1, 6);
    // These three choices add no condition, so an untouched form searches without regard to panel,
    // bill kind or date.
    optpanelany->setChecked(true);
    optAny->setChecked(true);
    optalldates->setChecked(true);
    cmdshow = new QPushButton(QStringLiteral("F2: &Show"), Frame1);
    cmdshow->setObjectName(QStringLiteral("cmdshow"));
    cmdcancel = new QPushButton(QStringLiteral("Esc: &Cancel"), Frame1);
    cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
    for (QPushButton* b : {cmdshow, cmdcancel}) b->setAutoDefault(false);
    cmdcancel->hide();
    boxes->addWidget(cmdshow, 0, 6);
    boxes->addWidget(cmdcancel, 1, 6);
    outer->addWidget(Frame1);

    frameserach = new QGroupBox(QStringLiteral("Searching"), this);
    frameserach->setObjectName(QStringLiteral("frameserach"));
    QPalette searching = frameserach->palette();
    searching.setColor(QPalette::Window, QColor(192, 192, 255));
    frameserach->setPalette(searching);
    frameserach->setAutoFillBackground(true);
    (new QVBoxLayout(frameserach))
        ->addWidget(new QLabel(QStringLiteral("Please Wait Searching........"), frameserach));
    frameserach->hide();
    outer->addWidget(frameserach);

    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setProperty("Tag", QStringLiteral("GRSEARCHPAT"));
    fg1->setFixedCols(0);
    fg1->setWordWrap(true);
    outer->addWidget(fg1, 1);
    auto* bottom = new QHBoxLayout;
    auto* Label1 = new QLabel(
        QStringLiteral("Double-Click or Press Enter on the Patient to be Selected"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label12 = new QLabel(QStringLiteral("<a href=\"save\">Save Layout</a>"), this);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label13 = new QLabel(QStringLiteral("<a href=\"reset\">Reset Layout</a>"), this);
    Label13->setObjectName(QStringLiteral("Label13"));
    bottom->addWidget(Label1, 1);
    bottom->addWidget(Label12);
    bottom->addWidget(Label13);
    outer->addLayout(bottom);
    loadgrid();

    auto* keys = ui::FocusKeyLayer::install(this);
    // Handles keys pressed without Shift, Ctrl or Alt. Setting key to 0 marks it as used. Return
    // picks the record only when the grid has the focus; in the other fields it is left for the
    // Enter-as-Tab setting below.
    keys->setKeyDown([this](int& key, int shift) {
        if (shift != 0) return;
        QWidget* focus = ui::FocusKeyLayer::of(this)->activeControl();
        if (key == ui::vbKey::Return && focus == fg1) {
            key = 0;
            selectedPcode();
        } else if (key == ui::vbKey::F1 + 1) {
            key = 0;
            cmdshow_Click();
        } else if (key == ui::vbKey::Escape) {
            key = 0;
            // Escape cancels only while the Cancel button is on show, that is, when the caller
            // asked for it with showCancel.
            if (cmdcancel->isVisible()) cmdcancel_Click();
        }
    });
    keys->setEnterAsTab(true);
    // The validator returns true whatever was picked, so the user is not held in the consultant
    // field.
    keys->setValidator(txtxcons, [this](bool) {
        pickConsultant();
        return true;
    });
    ui::connectGuarded(cmdshow, &QPushButton::clicked, this, &frmSrchOPDPatient::cmdshow_Click);
    ui::connectGuarded(cmdcancel, &QPushButton::clicked, this, &frmSrchOPDPatient::cmdcancel_Click);
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this,
                       [this](int r, int c) { fg1_DblClick(r, c); });
    ui::connectGuarded(optspecificdis, &QRadioButton::clicked, this, [this] {
        tdatefrom->show();
        tdateto->show();
    });
    ui::connectGuarded(Label12, &QLabel::linkActivated, this, [this] { saveLayout(); });
    ui::connectGuarded(Label13, &QLabel::linkActivated, this, [this] { resetLayout(); });
    // Moves the highlight along with the current cell. An invalid QColor takes the colour off the
    // cell that was left. Either position can be -1 when there is no current cell, and the new
    // cell is coloured only while the grid has the focus.
    connect(fg1, &QTableWidget::currentCellChanged, this, [this](int r, int c, int pr, int pc) {
        if (pr >= 0 && pc >= 0) fg1->setCellBackColor(pr, pc, QColor());
        if (r >= 0 && c >= 0 && fg1->hasFocus()) fg1->setCellBackColor(r, c, currentCellColour());
    });
    fg1->installEventFilter(this);
}

// Takes the highlight off when the grid loses the focus and puts it back when the focus returns,
// which currentCellChanged does not report. The event is passed on, so the grid still handles it.
bool frmSrchOPDPatient::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fg1 && fg1->row() >= 0) {
        if (event->type() == QEvent::FocusIn)
            fg1->setCellBackColor(fg1->row(), fg1->col(), currentCellColour());
        else if (event->type() == QEvent::FocusOut)
            fg1->setCellBackColor(fg1->row(), fg1->col(), QColor());
    }
    return QDialog::eventFilter(watched, event);
}

int frmSrchOPDPatient::exec() {
    Form_Load();
    return QDialog::exec();
}

// Runs before the first showing only. Later calls keep what the user entered, and the patient code
// is not appended to the heading twice. The caller must therefore set showCancel, pcode and
// defaultfocusonname before the first exec.
void frmSrchOPDPatient::Form_Load() {
    if (loaded_) return;
    loaded_ = true;
    sortcombo->setCurrentText(QStringLiteral("Name"));
    cmbage->setCurrentIndex(0);
    cmdcancel->setVisible(showCancel);
    if (!pcode.trimmed().isEmpty())
        Label3->setText(Label3->text() + QStringLiteral(" For Patient Code ") + pcode);
    // The timer of 0 ms fires once the event loop of exec is running, by which time the dialog is
    // open and can take the focus.
    if (defaultfocusonname) QTimer::singleShot(0, this, [this] { ui::focusNextField(txtcode); });
}

// Sets the headings and the standard column widths. It is used when the form is built, after each
// search and by resetLayout. updtgrid reads the records after calling it, so it must leave the
// rows from 2 on as they are.
void frmSrchOPDPatient::loadgrid() {
    fg1->setWordWrap(true);
    fg1->setCols(14);
    if (fg1->rows() < 1) fg1->setRows(1);
    for (int c = 0; c < 14; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(kGridColumns[c].heading));
        fg1->setColWidth(c, kGridColumns[c].width);
    }
}

// Turns the form into plain values. The option groups become numbers, with 0 for "Any": panel 1 is
// Regular and 2 is Panel, billKind 1 is OPD Card and 2 is General. The field now is not set here;
// cmdshow_Click fills it in.
OpdBillCriteria frmSrchOPDPatient::criteria() const {
    OpdBillCriteria c;
    c.opdNo = txtcode->text();
    c.code = txtpcode->text();
    c.name = txtname->text();
    c.guardian = txtGaurdainName->text();
    c.address = taddr1->text();
    c.phone = tphone->text();
    c.consultant = txtxcons->text();
    c.sex = cmbsex->currentText();
    c.ageItem = cmbage->currentIndex();
    c.sortOn = sortcombo->currentText();
    c.panel = optregular->isChecked() ? 1 : optPanel->isChecked() ? 2 : 0;
    c.billKind = optCardPAtient->isChecked() ? 1 : optOPD->isChecked() ? 2 : 0;
    c.dates = optToday->isChecked()         ? booking::SearchDates::Today
              : optweek->isChecked()        ? booking::SearchDates::Week
              : optmonth->isChecked()       ? booking::SearchDates::Month
              : optyear->isChecked()        ? booking::SearchDates::Year
              : optspecificdis->isChecked() ? booking::SearchDates::Range
                                            : booking::SearchDates::DontRemember;
    // Both dates are copied whatever the date choice, but the statement uses them only for a
    // range.
    c.from = tdatefrom->value();
    c.to = tdateto->value();
    c.pcode = pcode;
    c.opdType = opdType;
    c.emergency = ISEMERGENCY;
    c.onlyAdmitted = showOnlyAddmitted;
    return c;
}

void frmSrchOPDPatient::cmdshow_Click() {
    OpdBillCriteria c = criteria();
    // The time comes from the shared connection even when tmpConn runs the search.
    c.now = core::ServerNow(&core::SharedConnection());
    const booking::BoundStatement s = OpdBillSearchStatement(c);
    db::Connection& conn = tmpConn ? *tmpConn : core::SharedConnection();
    frameserach->show();
    // The query blocks the event loop, so the waiting message has to be painted at once or it
    // would not appear in time.
    frameserach->repaint();
    core::RememberQuery(s.sql, s.params);
    db::Recordset rs;
    // The waiting message is taken down on failure too, and the error is then passed on unchanged.
    try {
        rs = conn.query(s.sql, s.params);
    } catch (...) {
        frameserach->hide();
        throw;
    }
    frameserach->hide();
    // With no match the grid is left alone, so the records of the previous search stay on show.
    if (rs.recordCount() == 0) {
        ui::msgBox(QStringLiteral("No Data found"));
        return;
    }
    fg1->setRedraw(false);
    fg1->clearCells();
    // The two extra rows are the headings and the empty sorting row: 3 records make 5 rows, with
    // the records in rows 2 to 4.
    fg1->setRows(rs.recordCount() + 2);
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < 14; ++c) {
            // The amount in column 13 is written as number text. A null date in column 1 becomes
            // an empty cell, which updtgrid then skips.
            const base::Value& v = rs.cell(r, c);
            fg1->setTextMatrix(r + 2, c,
                               c == 13  ? base::numberText(core::ToDbl(v))
                               : c == 1 ? (v.isNull() ? QString() : core::ToDate(v).toText())
                                        : core::ToStr(v));
        }
    // Row 1 stays empty: a double click there sorts the rows.
    updtgrid();
    if (fg1->rows() > 2) {
        fg1->setCurrent(2, 1);
        fg1->setFocus();
        fg1->setCellBackColor(2, 1, currentCellColour());
    }
    fg1->setRedraw(true);
    // The saved layout is loaded last, because updtgrid calls loadgrid, which puts the standard
    // widths back.
    core::LoadGridLayout(this);
}

// Works on the texts already in the grid: it shortens the dates and folds the three address and
// three phone fields into one cell each.
void frmSrchOPDPatient::updtgrid() {
    loadgrid();
    fg1->setRedraw(false);
    for (int r = 2; r < fg1->rows(); ++r) {
        const QString date = fg1->textMatrix(r, 1);
        if (!date.isEmpty())
            fg1->setTextMatrix(r, 1,
                               core::ToDate(base::Value(date)).format(QStringLiteral("dd/MMM/yy")));
        // Joins a column and the two after it, one per line, leaving out blank followers, and
        // returns the number of lines. "12 Hill Rd", "" and "Leeds" become two lines, so the
        // result is 2. The first column counts as a line even when it is empty.
        auto joined = [&](int first, bool trimFirst) {
            QStringList lines{trimFirst ? fg1->textMatrix(r, first).trimmed()
                                        : fg1->textMatrix(r, first)};
            for (int c = first + 1; c <= first + 2; ++c)
                if (!fg1->textMatrix(r, c).trimmed().isEmpty())
                    lines << fg1->textMatrix(r, c).trimmed();
            fg1->setTextMatrix(r, first, lines.join(QLatin1Char('\n')));
            return int(lines.size());
        };
        // The row grows to fit the longer of address (columns 6 to 8) and phone (9 to 11): 2 and 3
        // lines give three times the height.
        const int lines = std::max(joined(6, true), joined(9, false));
        if (lines > 1) fg1->setRowHeight(r, fg1->rowHeight(r) * lines);
    }
    fg1->setRedraw(true);
}

// Takes the value of column 0, the OPD number of the bill, into selpcode and closes with Accepted.
// An empty cell, as in the sorting row, leaves the dialog open.
void frmSrchOPDPatient::selectedPcode() {
    const QString code = fg1->textMatrix(fg1->row(), 0);
    if (code.trimmed().isEmpty()) return;
    quit = false;
    selpcode = code;
    hide();
    done(QDialog::Accepted);
}

void frmSrchOPDPatient::fg1_DblClick(int row, int col) {
    if (row == 1) {
        // The rows below the empty one, ascending by the clicked column.
        std::vector<QStringList> rows;
        for (int r = 2; r < fg1->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < fg1->cols(); ++c) cells << fg1->textMatrix(r, c);
            rows.push_back(cells);
        }
        // Compares the cells as text without regard to case. Rows with equal cells keep their
        // order, so sorting by one column and then another leaves the first as the order within
        // ties.
        std::stable_sort(rows.begin(), rows.end(),
                         [col](const QStringList& a, const QStringList& b) {
                             return QString::compare(a[col], b[col], Qt::CaseInsensitive) < 0;
                         });
        for (size_t i = 0; i < rows.size(); ++i)
            for (int c = 0; c < fg1->cols(); ++c) fg1->setTextMatrix(int(i) + 2, c, rows[i][c]);
        return;
    }
    selectedPcode();
}

// Sets quit so that the caller can tell a cancelled search from a chosen record.
void frmSrchOPDPatient::cmdcancel_Click() {
    quit = true;
    hide();
    done(QDialog::Rejected);
}

// Replaces what was typed with the code of the consultant picked, since the search compares
// bills.consinch with the whole value. If nobody is picked the box is emptied, and the search then
// covers all consultants. An empty box opens no picker.
void frmSrchOPDPatient::pickConsultant() {
    if (txtxcons->text().trimmed().isEmpty()) return;
    QString code = txtxcons->text();
    auto consultant = PickConsultant(code, false, nullptr);
    txtxcons->setText(consultant ? consultant->code : QString());
}

void frmSrchOPDPatient::saveLayout() {
    core::SaveGridLayout(this);
    ui::msgBox(QStringLiteral("Layout Saved"));
}

// Saving straight after loadgrid replaces the stored layout, so the next search loads the standard
// widths and not the old ones.
void frmSrchOPDPatient::resetLayout() {
    loadgrid();
    core::SaveGridLayout(this);
    ui::msgBox(QStringLiteral("Layout Reset"));
}

}  // namespace shell
