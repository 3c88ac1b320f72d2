/*
 * Lists the booked tests of a date range whose performed, printed or checked flag is still "N",
 * and shows how many there are. The option buttons only set typ; the query runs when Refresh calls
 * printpending, which gathers and sorts the rows into rows_ and hands over to fillGrid. From the
 * list of unperformed tests a double-click leads to result entry.
 */
#include "frmdiffrep.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "ReportPeriod.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/HoverColours.h"
#include "app/core/KeyHandling.h"
#include "app/core/Lookups.h"
#include "app/core/Statements.h"
#include "app/results/OpenPerformTest.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"

namespace reports {

// Builds the screen without running the query: the grid shows its headings alone until Refresh is
// pressed.
frmdiffrep::frmdiffrep(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmdiffrep"));
    setWindowTitle(QStringLiteral("Report for Undone Tests"));
    auto* grid = new QGridLayout(this);
    auto* heading = new QLabel(QStringLiteral("Report for Undone Tests"), this);
    heading->setObjectName(QStringLiteral("Label3"));
    grid->addWidget(heading, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Date Range"), this), 1, 0);
    zvDate1 = new zvDate(this);
    zvDate1->setObjectName(QStringLiteral("zvDate1"));
    zvDate2 = new zvDate(this);
    zvDate2->setObjectName(QStringLiteral("zvDate2"));
    for (zvDate* d : {zvDate1, zvDate2}) d->setValue(base::DateTime::now().datePart());
    grid->addWidget(zvDate1, 1, 1);
    grid->addWidget(zvDate2, 1, 2);

    Frame1 = new QGroupBox(QStringLiteral("Select"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QHBoxLayout(Frame1);
    Option1 = new QRadioButton(QStringLiteral("UnPerformed"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("UnPrinted"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3 = new QRadioButton(QStringLiteral("UnChecked"), Frame1);
    Option3->setObjectName(QStringLiteral("Option3"));
    for (QRadioButton* o : {Option1, Option2, Option3}) options->addWidget(o);
    // Has to agree with the initial "R" of typ. Checking a button in code does not emit clicked,
    // so the handlers below do not run for it.
    Option1->setChecked(true);
    grid->addWidget(Frame1, 2, 0, 1, 3);
    connect(Option1, &QRadioButton::clicked, this, [this] { typ = QStringLiteral("R"); });
    connect(Option2, &QRadioButton::clicked, this, [this] { typ = QStringLiteral("P"); });
    connect(Option3, &QRadioButton::clicked, this, [this] { typ = QStringLiteral("C"); });

    Command1 = new QPushButton(QStringLiteral("Refresh"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Refresh Report"));
    grid->addWidget(Command1, 2, 3);
    hover_ = new core::HoverColours(this, {Command1});

    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setMinimumSize(560, 300);
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->addWidget(fg1, 3, 0, 1, 4);
    auto* total = new QLabel(QStringLiteral("Total"), this);
    grid->addWidget(total, 4, 2, Qt::AlignRight);
    totaltest = new QLabel(QStringLiteral("0"), this);
    totaltest->setObjectName(QStringLiteral("totaltest"));
    grid->addWidget(totaltest, 4, 3);
    Mshflexgridload();
    // Cuts the grid down to the heading row, so that no empty line looks like a result.
    fg1->setRows(1);

    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { printpending(); });
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this, [this] { openResultEntry(); });
    auto* layer = ui::FocusKeyLayer::install(this);
    layer->setEnterAsTab(true);
    // Key macros come first: a key that one of them has used is not looked at again as Esc.
    layer->setKeyDown([this](int& key, int shift) {
        if (core::ExpandKeyMacro(this, key, shift)) {
            key = 0;
        } else if (key == ui::vbKey::Escape) {
            key = 0;
            close();
        }
    });
}

frmdiffrep::~frmdiffrep() = default;

void frmdiffrep::Defaultcolor() {
    hover_->Defaultcolor();
}

// Sets columns and headings but leaves the number of rows and the data rows alone, so fillGrid can
// call it after resizing. The captions stand in the order in which fillGrid writes its cells.
void frmdiffrep::Mshflexgridload() {
    fg1->setCols(4);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    static const char* captions[] = {"Date", "Lab No.", "Patient name", "Test Name"};
    static const int widths[] = {1200, 1800, 1500, 3710};
    for (int c = 0; c < 4; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
        fg1->setColWidth(c, widths[c]);
    }
}

// Reads the undone tests, finds a name for each patient and test, and sorts them. rows_ is
// replaced only at the end, so a query that fails leaves the former list on the screen.
void frmdiffrep::printpending() {
    // Only a flag that is exactly "N" is undone.
    const QString flag = typ == QLatin1String("P")   ? QStringLiteral("isprnt")
                         : typ == QLatin1String("C") ? QStringLiteral("ischk")
                                                     : QStringLiteral("isperf");
    const ReportPeriod p = DayPeriod(zvDate1->value(), zvDate2->value());
    // One row comes back per test: a booking with three undone tests gives three. The outer joins
    // keep a test whose patient or library entry is missing; its name is then null and is replaced
    // further down. The flag's name can be joined into the text because it is one of three
    // constants.
    const QString sql =
        QStringLiteral(
            "select L.labno, L.tdate, L.pcode, L.patno, T.tcode, P.name as pname, "
            "TL.name as tname from ((labm L inner join labtest T on T.labno = L.labno) "
            "left outer join patient P on P.code = L.pcode) left outer join testlib TL on "
            "TL.code = T.tcode where T.") +
        flag + QStringLiteral(" = 'N'") + p.condition(QStringLiteral("L.tdate")) +
        QStringLiteral(" order by L.tdate, L.labno");
    core::RememberQuery(sql, p.params());
    db::Recordset rs = core::SharedConnection().query(sql, p.params());
    // Null when there is no link to the hospital's database; the patient's code then stands in for
    // the name.
    db::Connection* hospital = core::app().hospitalConnection.get();
    // Keeps each name for this run, so a hospital patient with five undone tests costs one lookup
    // instead of five.
    QHash<QString, QString> hospitalNames;
    std::vector<Row> rows;
    for (; !rs.eof(); rs.moveNext()) {
        Row r;
        r.labno = core::ToStr(rs.value(QStringLiteral("labno")));
        // The time of day is dropped. Bookings of 09:15 and 17:40 on one day count as equal in the
        // sort below and are ordered by lab number, which the statement's own order by full date
        // and time would not give.
        r.day = core::ToDate(rs.value(QStringLiteral("tdate"))).datePart();
        const QString pcode = core::ToStr(rs.value(QStringLiteral("pcode")));
        if (!core::ToStr(rs.value(QStringLiteral("patno"))).trimmed().isEmpty()) {
            // A patient of the hospital's own system: named by the hospital link.
            if (!hospital) {
                r.pname = pcode;
            } else {
                auto it = hospitalNames.find(pcode);
                if (it == hospitalNames.end())
                    it = hospitalNames.insert(
                        pcode, core::LookupByCode(pcode, QStringLiteral("patient"), hospital));
                r.pname = *it;
            }
        } else {
            const base::Value& name = rs.value(QStringLiteral("pname"));
            // Only a null name falls back to the code; a name stored as empty text stays empty.
            r.pname = name.isNull() ? pcode : core::ToStr(name);
        }
        const base::Value& tname = rs.value(QStringLiteral("tname"));
        r.tname =
            tname.isNull() ? core::ToStr(rs.value(QStringLiteral("tcode"))) : core::ToStr(tname);
        rows.push_back(r);
    }
    // By day, then lab number; the tests of one booking in no particular order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // The lab number decides only within one day, and it is compared as text.
        if (a.day != b.day) return a.day < b.day;
        return a.labno < b.labno;
    });
    rows_ = std::move(rows);
    fillGrid();
}

// Shows rows_ as it stands. Without rows only the headings are left and the total reads 0.
void frmdiffrep::fillGrid() {
    fg1->setRedraw(false);
    fg1->setRows(int(rows_.size()) + 1);
    // Comes after setRows, since the heading cells need row 0 to exist.
    Mshflexgridload();
    int r = 1;
    for (const Row& row : rows_) {
        fg1->setTextMatrix(r, 0, row.day.format(QStringLiteral("dd/mm/yyyy")));
        fg1->setTextMatrix(r, 1, row.labno);
        fg1->setTextMatrix(r, 2, row.pname);
        fg1->setTextMatrix(r, 3, row.tname);
        ++r;
    }
    fg1->setRedraw(true);
    core::StripeGridRows(fg1, false);
    fg1->show();
    // The number of tests, not of bookings: two bookings with three undone tests each count as 6.
    totaltest->setText(QString::number(rows_.size()));
}

// Opens result entry for the booking in the current row. Row 0 holds the headings, and in an empty
// list rows() is 1, so no row passes the test.
void frmdiffrep::openResultEntry() {
    if (!Option1->isChecked()) return;
    const int r = fg1->row();
    if (r < 1 || r >= fg1->rows()) return;
    const QString labno = fg1->textMatrix(r, 1);
    if (labno.trimmed().isEmpty()) return;
    results::OpenPerformTest(labno, QString(), this);
}

}  // namespace reports
