#include "FRMDEPBKRP.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/TextUtilities.h"
#include "app/core/frmDetailError.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/Error.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace reports {

namespace {

struct RevenueRow {
    QString labno, pcode, cons, tests;
    double amt = 0, paid = 0, conc = 0, bal = 0;
    base::DateTime bdate;
    std::map<QString, double> departments;  // column name, rates
};

// One booked item of a booking: its department, whether the report is of it, and
// its rate, concession and tax as its test rows hold them.
struct BookedItem {
    QString dept;
    bool chosen = true;
    double rate = 0, concession = 0, tax = 0;
};

// The part of a booking's amounts that falls to the items the report is of.
struct BookingShare {
    double rate = 0, concession = 0, paid = 0, balance = 0;
};

// Of every item, the booking's own figures, so that the lines add up to the
// revenue report's. Of some, their rates; their own concessions where the items'
// add up to the booking's (else the booking's concession in the proportion of
// their rates); and of what was paid and is owed, the part their net amounts are
// of the booking's. A cancelled booking's rates and concession are nought; what
// its account still holds is shared by the items' amounts as they were.
BookingShare ShareOfItems(const std::vector<BookedItem>& items, double bookingRate,
                          double bookingConcession, const LabMoney& money, bool cancelled) {
    if (std::all_of(items.begin(), items.end(), [](const BookedItem& i) { return i.chosen; }))
        return {bookingRate, bookingConcession, money.paid, money.balance};
    double rates = 0, concessions = 0;
    for (const BookedItem& i : items) {
        rates += i.rate;
        concessions += i.concession;
    }
    const bool ownConcessions = std::abs(concessions - bookingConcession) < 0.005;
    auto concessionOf = [&](const BookedItem& i) {
        if (ownConcessions) return i.concession;
        return rates != 0 ? bookingConcession * i.rate / rates : 0.0;
    };
    BookingShare out;
    double nets = 0, chosenNet = 0;
    for (const BookedItem& i : items) {
        const double net = i.rate - concessionOf(i) + i.tax;
        nets += net;
        if (!i.chosen) continue;
        chosenNet += net;
        if (cancelled) continue;
        out.rate += i.rate;
        out.concession += concessionOf(i);
    }
    const double part = nets != 0 ? chosenNet / nets : 0;
    out.paid = money.paid * part;
    out.balance = money.balance * part;
    return out;
}

}  // namespace

FRMDEPBKRP::FRMDEPBKRP(QWidget* parent)
    : ReportScreen(QStringLiteral("FRMDEPBKRP"), QStringLiteral("Department  Revenue Summary"),
                   QStringLiteral("F5: Adjust Widths Esc: To Exit"), parent) {
    auto* heading = new QLabel(QStringLiteral("Department Revenue Summary"), this);
    heading->setObjectName(QStringLiteral("Label3"));
    addFilter(QString(), heading);
    const DepartmentChoice dept = addDepartmentChoice([this] { CmdDept_Click(); });
    optall = dept.all;
    OptSel = dept.selected;
    CmdDept = dept.pick;
    Check1 = new QCheckBox(QStringLiteral("Details &Only"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    addFilter(QString(), Check1);
    // No default widths: only the four amounts print until widths are typed.
    tlabno11 = addWidthBox(QStringLiteral("tlabno11"), QStringLiteral("Lab No"), QString());
    tname = addWidthBox(QStringLiteral("tname"), QStringLiteral("Name"), QString());
    trefby11 = addWidthBox(QStringLiteral("trefby11"), QStringLiteral("Reff. by"), QString());
    ttests11 = addWidthBox(QStringLiteral("ttests11"), QStringLiteral("Tests"), QString());
    tamt = addWidthBox(QStringLiteral("tamt"), QStringLiteral("Amt"), QString());
    Tbal = addWidthBox(QStringLiteral("Tbal"), QStringLiteral("Balance"), QString());
    tdept = addWidthBox(QStringLiteral("tdept"), QStringLiteral("Dept"), QString());
    finishLoad();
}

void FRMDEPBKRP::CmdDept_Click() {
    chosen_ = PickSeveral(
        this, {QStringLiteral("dsfd"), QStringLiteral("code"), QStringLiteral("dept"),
               QStringLiteral("Select Code,Name From DEPT"), QStringLiteral("code"),
               QStringLiteral("Code`Name"), QStringLiteral("Select Department"), QString()});
}

QString FRMDEPBKRP::Getcodeforstr(const QString& code) const {
    for (const auto& [c, column] : map_)
        if (c == code) return column;
    return {};
}

QString FRMDEPBKRP::AddDepartmentColumn(const QString& code) {
    const QString column = nextColumn_;
    map_.emplace_back(code, column);
    nextColumn_ = core::NextCode(nextColumn_);
    return column;
}

void FRMDEPBKRP::report(int outputKind) {
    // Errors here are the screen's own: the description, then the details window.
    QString description;
    try {
        runReport(outputKind);
        return;
    } catch (const base::Error& e) {
        description = e.description();
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    }
    ui::msgBox(description);
    core::ShowErrorDetails(description, QString(), this);
}

void FRMDEPBKRP::runReport(int outputKind) {
    const bool selected = OptSel->isChecked();
    if (selected && chosen_.isEmpty()) {
        ui::msgBox(QStringLiteral("Please Select At Least One Department"), ui::OkOnly);
        return;
    }
    map_.clear();
    nextColumn_ = QStringLiteral("D00000");
    // The departments as the screen shows them now: a choice made under "Selected"
    // and kept while "All" is on binds nothing.
    QString deptSql = QStringLiteral("select code from dept");
    db::Params deptParams;
    if (selected) {
        deptSql += QStringLiteral(" where code in ");
        addBoundList(deptSql, deptParams, chosen_);
    }
    db::Recordset depts = openReport(deptSql + QStringLiteral(" order by code"), deptParams);
    for (; !depts.eof(); depts.moveNext()) AddDepartmentColumn(core::ToStr(depts.value(0)));

    const ReportPeriod p = period();
    // The bookings, their balances and paid amounts, and their test rows, each read
    // once and put together here: joined in the database, a booking's balance would
    // be worked out for each of its test rows. The bookings and their test rows come
    // in the order of labm(tdate, labno), a booking's rows together.
    const QString inOrder = QStringLiteral(" order by labm.tdate, labm.labno");
    db::Recordset bookings = openReport(
        QStringLiteral("select labm.labno, labm.pcode, labm.refcon, labm.testcodes, labm.ramt, "
                       "labm.conca, labm.tdate, labm.CancelLab from labm where 1=1") +
            p.condition(QStringLiteral("labm.tdate")) + inOrder,
        p.params());
    db::Recordset tests = openReport(
        QStringLiteral("select labm.labno, labtest.bcode, labtest.tcode, labtest.dcode, "
                       "labtest.rate, labtest.consa, labtest.taxamt from labtest inner join labm "
                       "on labm.labno = labtest.labno where 1=1") +
            p.condition(QStringLiteral("labm.tdate")) + inOrder,
        p.params());
    const LabMoneyByLab balances = ReadLabMoney(p);
    // Codes as the database compares and orders them: without trailing blanks or
    // regard to case.
    auto key = [](const QString& code) { return code.trimmed().toUpper(); };
    QHash<QString, QString> itemDepartment;  // the library's code -> its department
    {
        db::Recordset rs = openReport(QStringLiteral("select code, dcode from testlib"), {});
        for (; !rs.eof(); rs.moveNext())
            if (!rs.value(1).isNull())
                itemDepartment.insert(key(core::ToStr(rs.value(0))), core::ToStr(rs.value(1)));
    }
    QSet<QString> chosen;
    for (const QString& c : chosen_) chosen.insert(key(c));

    struct Booked {  // one test row of a booking
        QString bcode, bkey, tkey;
        int row;
    };
    struct Line {
        RevenueRow revenue;
        QString key;
        std::vector<std::pair<QString, double>> items;  // department, rate
    };
    std::vector<Line> lines;
    std::vector<Booked> booked;
    std::vector<BookedItem> items;
    for (; !bookings.eof(); bookings.moveNext()) {
        const QString labNo = core::ToStr(bookings.value(0));
        // This booking's test rows: those the test rows' walk is at, if its own.
        booked.clear();
        for (; !tests.eof() && core::ToStr(tests.value(0)) == labNo; tests.moveNext()) {
            const QString code = core::ToStr(tests.value(1));
            booked.push_back(
                {code, key(code), key(core::ToStr(tests.value(2))), tests.absolutePosition() - 1});
        }
        if (booked.empty()) continue;  // a booking without test rows
        std::sort(booked.begin(), booked.end(), [](const Booked& a, const Booked& b) {
            if (a.bkey != b.bkey) return a.bkey < b.bkey;
            return a.tkey < b.tkey;
        });
        // Each booked item counts once: a profile's member rows carry its whole
        // rate. Its department is the item's own; without a library row, that of
        // its last member in test-code order.
        items.clear();
        for (size_t t = 0; t < booked.size(); ++t) {
            if (t + 1 < booked.size() && booked[t + 1].bcode == booked[t].bcode) continue;
            const int row = booked[t].row;
            const auto item = itemDepartment.constFind(booked[t].bkey);
            const QString runDept =
                item == itemDepartment.cend() ? core::ToStr(tests.cell(row, 3)) : *item;
            BookedItem it;
            it.dept = runDept.trimmed().isEmpty() ? QStringLiteral("MISC") : runDept;
            it.chosen = !selected || chosen.contains(key(it.dept));
            it.rate = core::ToDbl(tests.cell(row, 4));
            it.concession = core::ToDbl(tests.cell(row, 5));
            it.tax = core::ToDbl(tests.cell(row, 6));
            items.push_back(std::move(it));
        }
        if (std::none_of(items.begin(), items.end(), [](const BookedItem& i) { return i.chosen; }))
            continue;
        const bool cancelled = core::ToDbl(bookings.value(7)) == 1;
        const LabMoney m = balances.value(LabKey(labNo));
        const BookingShare share = ShareOfItems(items, core::ToDbl(bookings.value(4)),
                                                core::ToDbl(bookings.value(5)), m, cancelled);
        Line line;
        RevenueRow& r = line.revenue;
        r.labno = labNo;
        r.pcode = core::ToStr(bookings.value(1));
        r.cons = core::ToStr(bookings.value(2));
        r.tests = core::ToStr(bookings.value(3));
        r.amt = RoundAmount(share.rate);
        r.conc = RoundAmount(share.concession);
        r.bdate = core::DayStart(core::ToDate(bookings.value(6)));
        r.bal = RoundAmount(share.balance);
        r.paid = RoundAmount(share.paid);
        // A cancelled booking earned nothing: its test rows keep their rates, its
        // columns stay empty, as its total does.
        if (!cancelled)
            for (const BookedItem& it : items)
                if (it.chosen) line.items.emplace_back(it.dept, it.rate);
        line.key = key(labNo);
        lines.push_back(std::move(line));
    }
    // By lab number; a department without a column gets one as the lines meet it.
    std::sort(lines.begin(), lines.end(),
              [](const Line& a, const Line& b) { return a.key < b.key; });
    for (Line& line : lines)
        for (const auto& [dept, rate] : line.items) {
            QString column = Getcodeforstr(dept);
            if (column.isEmpty()) column = AddDepartmentColumn(dept);
            line.revenue.departments[column] += rate;
        }

    std::vector<db::Field> fields{{QStringLiteral("Labno"), db::ado::VarWChar, 10, {}},
                                  {QStringLiteral("Pcode"), db::ado::VarWChar, 10, {}},
                                  {QStringLiteral("Cons"), db::ado::VarWChar, 10, {}},
                                  {QStringLiteral("TestCode"), db::ado::VarWChar, 255, {}},
                                  {QStringLiteral("Amt"), db::ado::Double, 8, {}},
                                  {QStringLiteral("Paid"), db::ado::Double, 8, {}},
                                  {QStringLiteral("Conc"), db::ado::Double, 8, {}},
                                  {QStringLiteral("Bal"), db::ado::Double, 8, {}},
                                  {QStringLiteral("bdate"), db::ado::Date, 8, {}}};
    for (const auto& entry : map_) fields.push_back({entry.second, db::ado::Double, 8, {}});
    db::Recordset::Builder b(fields.size());
    for (const Line& line : lines) {
        const RevenueRow& r = line.revenue;
        b.add(r.labno);
        b.add(r.pcode);
        b.add(r.cons);
        b.add(r.tests);
        b.add(r.amt);
        b.add(r.paid);
        b.add(r.conc);
        b.add(r.bal);
        b.add(r.bdate);
        for (const auto& entry : map_) {
            const auto it = r.departments.find(entry.second);
            b.add(it == r.departments.end() ? base::Value::null() : base::Value(it->second));
        }
    }
    db::Recordset revenue = b.finish(fields, QStringLiteral("revenue"));

    printing::ReportColumns cols;
    printing::ColumnOptions o;
    o.showzero = true;
    o.sumonly = Check1->isChecked();
    if (!Check1->isChecked()) o.group = QStringLiteral("BDATE");
    auto widest = [](const zvTextBox* box) {
        return base::Value(std::max(11.0, core::ToDbl(box->text())));
    };
    printing::AddReportColumn(cols, QStringLiteral("Lab No."), QStringLiteral("Labno"),
                              widthOf(tlabno11), o);
    printing::ColumnOptions named = o;
    named.masttabname = QStringLiteral("Patient");
    printing::AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("Pcode"), widthOf(tname),
                              named);
    named.masttabname = QStringLiteral("ConsMast");
    printing::AddReportColumn(cols, QStringLiteral("Ref By"), QStringLiteral("Cons"),
                              widthOf(trefby11), named);
    printing::AddReportColumn(cols, QStringLiteral("Tests"), QStringLiteral("TestCode"),
                              widthOf(ttests11), o);
    printing::ColumnOptions money = o;
    money.totals = true;
    money.showdecimal = true;  // amounts print with their paise
    printing::AddReportColumn(cols, QStringLiteral("Total Amt"), QStringLiteral("Amt"),
                              widest(tamt), money);
    printing::AddReportColumn(cols, QStringLiteral("Conc."), QStringLiteral("Conc"), widest(tamt),
                              money);
    printing::AddReportColumn(cols, QStringLiteral("Amt Paid"), QStringLiteral("Paid"),
                              widest(tamt), money);
    printing::AddReportColumn(cols, QStringLiteral("Balance"), QStringLiteral("Bal"), widest(Tbal),
                              money);
    // The departments print from the first use, at least as wide as the amounts.
    for (const auto& [code, column] : map_)
        printing::AddReportColumn(cols, code.trimmed().toUpper(), column, widest(tdept), money);
    const QString title = QStringLiteral("Dept. Revenue Summary from ") +
                          TitleDate(zvDate1->value()) + QStringLiteral(" To ") +
                          TitleDate(zvDate2->value());
    if (revenue.recordCount() > 0) revenue.moveFirst();
    run(outputKind, cols, standardJob(revenue, title));
}

}  // namespace reports
