/*
 * Reads the test results booked between two dates, classes them against normal ranges and shows
 * them in two grids. The buttons fill mg, either with counts per test or with a list of single
 * results. Double-clicking a row of mg takes its test code and fills mg2 with that test's counts
 * by age band, querying again with the dates then in the boxes. Each fill of mg must set
 * codeColumn_, because the double-click reads the code from that column.
 */
#include "frmtestform.h"

#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "LabNumberLoad.h"
#include "NormalRange.h"
#include "app/booking/TwipsControls.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace results {

namespace {

using booking::button;
using booking::caption;
using booking::place;

// The result rows of the bookings of the days (both whole), with the patient and
// the test's ranges, optionally of one test or one test type.
db::Recordset resultRows(const base::DateTime& from, const base::DateTime& to,
                         const QString& testCode, const QString& testType, bool ordered) {
    // The inner join drops results without a booking, while the left joins keep those whose test
    // or patient row is missing, with Null in its columns.
    QString sql = QStringLiteral(
                      "select labtest.tcode, labtest.tval, testlib.name as tname, labm.tdate, "
                      "patient.name as pname, testlib.testtype, patient.sex, patient.mons, "
                      "patient.days, patient.age") +
                  NormalRangeColumnList() +
                  QStringLiteral(
                      " from ((labtest inner join labm on labm.labno = labtest.labno)"
                      " left join testlib on labtest.tcode = testlib.code)"
                      " left join patient on labm.pcode = patient.code"
                      " where labm.tdate >= ? and labm.tdate < ?");
    const base::DateTime first(std::floor(from.serial()));
    // The end is exclusive and lies at the start of the following day, so bookings late on the
    // last day still count. With both dates at serial 45000.75 the span runs from 45000 up to, but
    // not including, 45001.
    const base::DateTime afterLast(std::floor(to.serial()) + 1);
    db::Params params{first, afterLast};
    // A null string means no filter, whereas an empty but non-null one would still filter.
    // Parameters are pushed in the order of their question marks, so each condition and its value
    // must be added together.
    if (!testCode.isNull()) {
        sql += QStringLiteral(" and labtest.tcode = ?");
        params.push_back(testCode);
    }
    // Filtering on a testlib column also removes the results that the left join kept without a
    // matching test.
    if (!testType.isNull()) {
        sql += QStringLiteral(" and testlib.testtype = ?");
        params.push_back(testType);
    }
    if (ordered) sql += QStringLiteral(" order by labtest.tcode");
    return core::SharedConnection().query(sql, params);
}

QString text(const db::Recordset& rs, const char* field) {
    return core::ToStr(rs.value(QLatin1String(field)));
}

// Works on the row the recordset stands on and does not move it; the caller advances.
ResultClass classOfRow(const db::Recordset& rs) {
    PatientAge age;
    age.years = core::ToDbl(rs.value(QStringLiteral("age")));
    age.months = core::ToDbl(rs.value(QStringLiteral("mons")));
    age.days = core::ToDbl(rs.value(QStringLiteral("days")));
    age.sex = text(rs, "sex");
    const testlib::BoundPair range = GetNormalRange(rs, age);
    return ClassOfResult(text(rs, "tval"), range.lower, range.upper);
}

}  // namespace

// The order of the checks decides the outcome. Bounds are compared as text first, so a word result
// equal to a bound is normal without any number being involved. With bounds 4 and 10, a result of
// 7 is normal and 11 abnormal.
ResultClass ClassOfResult(const QString& value, const QString& lower, const QString& upper) {
    const QString v = core::TrimUpper(value);
    if (v.isEmpty()) return ResultClass::Undefined;
    if (v == core::TrimUpper(lower) || v == core::TrimUpper(upper)) return ResultClass::Normal;
    const double lo = core::ToDbl(base::Value(lower)), hi = core::ToDbl(base::Value(upper));
    // With both bounds "0" a result of "5" is not counted, but "0" has already been returned as
    // normal by the text match above.
    if (lo == 0 && hi == 0) return ResultClass::NotCounted;
    const double n = core::ToDbl(base::Value(value));
    return lo <= n && n <= hi ? ResultClass::Normal : ResultClass::Abnormal;
}

int AgeBandOf(const base::Value& age) {
    // Tested before the conversion, so that a missing age cannot be taken for a number and land in
    // a band.
    if (age.isNull() || age.isEmpty()) return 0;
    const double a = core::ToDbl(age);
    if (a < 0) return 0;
    // Each test relies on the ones before it having failed, so the limits must stay ascending: 5
    // gives band 1, 5.5 band 2 and 60.5 band 5.
    if (a <= 5) return 1;
    if (a <= 18) return 2;
    if (a <= 40) return 3;
    if (a <= 60) return 4;
    return 5;
}

frmtestform::frmtestform(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmtestform"));
    setWindowTitle(QStringLiteral("List of Patients"));
    resize(ui::twipsToPixels(11400), ui::twipsToPixels(8400));
    Label1 = caption(this, "Label1", QStringLiteral("Corvantis"), 240, 120);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.5);
    Label1->setFont(title);
    Label1->adjustSize();
    Label2 = caption(this, "Label2", QStringLiteral("From Date"), 240, 720);
    zvDate1 = new zvDate(this);
    zvDate1->setObjectName(QStringLiteral("zvDate1"));
    zvDate1->move(ui::twipsToPixels(1300), ui::twipsToPixels(660));
    Label3 = caption(this, "Label3", QStringLiteral("To Date"), 3800, 720);
    zvDate2 = new zvDate(this);
    zvDate2->setObjectName(QStringLiteral("zvDate2"));
    zvDate2->move(ui::twipsToPixels(4700), ui::twipsToPixels(660));
    Command3 = button(this, "Command3", QStringLiteral("&Report"), 7300, 640, 1200, 420);
    Command2 = button(this, "Command2", QStringLiteral("&Normal Patients"), 240, 1200, 2000, 420);
    Command1 =
        button(this, "Command1", QStringLiteral("&Abnormal Patients"), 2400, 1200, 2000, 420);
    mg = place<ui::Grid>(this, "mg", 240, 1800, 6600, 6300);
    mg2 = place<ui::Grid>(this, "mg2", 7000, 1800, 4200, 3000);
    mg->setFixedCols(0);
    mg2->setFixedCols(0);
    ui::connectGuarded(Command3, &QPushButton::clicked, this, &frmtestform::ShowTestCounts);
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] { ListResultsInRange(1); });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { ListResultsInRange(2); });
    // The handler takes no cell position from the signal and asks the grid for its current row
    // instead.
    ui::connectGuarded(mg, &QTableWidget::cellDoubleClicked, this, &frmtestform::mg_DblClick);
}

void frmtestform::ShowTestCounts() {
    mg->clearCells();
    mg->setCols(5);
    mg->setRows(2);
    // The code column is hidden by zero width, yet its text stays readable for the double-click.
    mg->setColWidth(4, 0);
    const char* heads[] = {"TEST NAME", "NORMAL", "ABNORMAL", "UNDEFINED", "Test Code"};
    for (int c = 0; c < 5; ++c) mg->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
    codeColumn_ = 4;
    db::Recordset rs = resultRows(zvDate1->value(), zvDate2->value(), QString(), QString(), true);
    int row = 0;
    // Each outer pass handles one run of rows with the same code, which is why the query must be
    // ordered by code. The inner loop moves the same recordset and consumes at least the row that
    // supplied the code, so the outer loop always gets on.
    while (!rs.eof()) {
        const QString code = text(rs, "tcode"), name = text(rs, "tname");
        int counts[3] = {0, 0, 0};
        for (; !rs.eof() && core::TrimUpper(text(rs, "tcode")) == core::TrimUpper(code);
             rs.moveNext()) {
            const ResultClass c = classOfRow(rs);
            // The enum values serve as indexes: Normal 0, Abnormal 1, Undefined 2. NotCounted is 3
            // and would write past the array. A test with only such results still gets a row, with
            // three zeros.
            if (c != ResultClass::NotCounted) ++counts[int(c)];
        }
        ++row;
        // The grid starts with the heading and one data row, so the first test needs no growth;
        // the second reaches row 2 and makes it three rows.
        if (row == mg->rows()) mg->setRows(row + 1);
        mg->setTextMatrix(row, 0, name);
        for (int c = 0; c < 3; ++c) mg->setTextMatrix(row, c + 1, QString::number(counts[c]));
        mg->setTextMatrix(row, 4, code);
    }
}

void frmtestform::ShowAgeBandCounts(const QString& testCode) {
    mg2->clearCells();
    mg2->setCols(4);
    mg2->setRows(6);
    // The cells themselves are the counters, raised one by one below, so they have to start at
    // "0".
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 3; ++c) mg2->setTextMatrix(r, c, QStringLiteral("0"));
    mg->setColWidth(0, 1000);
    mg2->setColWidth(0, 1500);
    db::Recordset rs = resultRows(zvDate1->value(), zvDate2->value(), testCode, QString(), true);
    for (; !rs.eof(); rs.moveNext()) {
        if (core::TrimUpper(text(rs, "tcode")) != core::TrimUpper(testCode)) continue;
        const int band = AgeBandOf(rs.value(QStringLiteral("age")));
        // Results without a usable age are left out here, so the bands can add up to less than the
        // counts in mg.
        if (band == 0) continue;
        const ResultClass c = classOfRow(rs);
        if (c == ResultClass::NotCounted) continue;
        // Column 0 holds the band names, hence the shift by one. An abnormal result at age 30 adds
        // to row 3, column 2.
        const int col = int(c) + 1;
        mg2->setTextMatrix(
            band, col,
            QString::number(int(core::ToDbl(base::Value(mg2->textMatrix(band, col)))) + 1));
    }
    // These headings must keep the order of the ResultClass values, since the column is computed
    // from them.
    const char* heads[] = {"Normal", "Abnormal", "Undefined"};
    for (int c = 0; c < 3; ++c) mg2->setTextMatrix(0, c + 1, QString::fromLatin1(heads[c]));
    const char* bands[] = {"0-5", "5-18", "18-40", "40-60", "60 and above"};
    for (int r = 0; r < 5; ++r) mg2->setTextMatrix(r + 1, 0, QString::fromLatin1(bands[r]));
}

void frmtestform::mg_DblClick() {
    const int row = mg->row();
    // Row 0 holds the headings and has no test code to break down.
    if (row < 1) return;
    ShowAgeBandCounts(mg->textMatrix(row, codeColumn_));
}

void frmtestform::ListResultsInRange(int which) {
    // The normal list: results of tests of the type "Normal" inside the test's
    // own bounds. The abnormal list: every result the report counts abnormal,
    // against the patient's range.
    db::Recordset rs = resultRows(zvDate1->value(), zvDate2->value(), QString(),
                                  which == 1 ? QStringLiteral("Normal") : QString(), false);
    mg->clearCells();
    mg->setCols(6);
    mg->setRows(2);
    const char* heads[] = {"Test Code", "Test Name",      "Test Value",
                           "Test Date", "Test Condition", "Patient Name"};
    for (int c = 0; c < 6; ++c) {
        mg->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        // Setting every width also brings back column 4, which ShowTestCounts shrinks to zero.
        mg->setColWidth(c, 1500);
    }
    // In this layout the code is in the first column, so a double-click on a listed result opens
    // the age bands of its test.
    codeColumn_ = 0;
    int row = 0;
    for (; !rs.eof(); rs.moveNext()) {
        bool listed = false;
        // The normal list compares plain numbers with lbound and ubound, both limits included, and
        // does not go through classOfRow; the patient's age and sex play no part in it.
        if (which == 1) {
            const double v = core::ToDbl(rs.value(QStringLiteral("tval")));
            listed = core::ToDbl(rs.value(QStringLiteral("lbound"))) <= v &&
                     v <= core::ToDbl(rs.value(QStringLiteral("ubound")));
        } else {
            listed = classOfRow(rs) == ResultClass::Abnormal;
        }
        if (!listed) continue;
        ++row;
        if (row == mg->rows()) mg->setRows(row + 1);
        mg->setTextMatrix(row, 0, text(rs, "tcode"));
        mg->setTextMatrix(row, 1, text(rs, "tname"));
        mg->setTextMatrix(row, 2, text(rs, "tval"));
        mg->setTextMatrix(
            row, 3,
            core::ToDate(rs.value(QStringLiteral("tdate"))).format(QStringLiteral("dd/MM/yyyy")));
        mg->setTextMatrix(row, 4, text(rs, "testtype"));
        mg->setTextMatrix(row, 5, text(rs, "pname"));
    }
    // row has counted the lines written, one per listed result, and is 0 when nothing matched.
    ui::msgBox((which == 1 ? QStringLiteral("NO. of normal patients=")
                           : QStringLiteral("NO. of abnormal patients=")) +
                   QString::number(row),
               ui::OkOnly);
}

}  // namespace results
