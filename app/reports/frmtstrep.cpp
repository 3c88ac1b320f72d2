#include "frmtstrep.h"

#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/HoverColours.h"
#include "app/core/SqlDialect.h"
#include "app/core/TextUtilities.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/RowsModel.h"

namespace reports {

frmtstrep::frmtstrep(QWidget* parent)
    : ReportScreen(QStringLiteral("frmtstrep"), QStringLiteral("Patient Test Report"),
                   QStringLiteral("F5: Adjust Widths"), parent) {
    zvDate1->setObjectName(QStringLiteral("fromdte"));
    zvDate2->setObjectName(QStringLiteral("todte"));
    Frame1->setTitle(QStringLiteral("Field Length"));
    setEscapeCloses(false);
    cmdok = addButton(QStringLiteral("cmdok"), QStringLiteral("Refresh Report"));
    cmdok->setToolTip(QStringLiteral("Refresh Report"));
    hover_ = new core::HoverColours(this, {cmdok});
    model_ = new ui::RowsModel({"Date", "Test Name", "Amount", "Patient Name", "Lab No.",
                                "Recipt No.", "Patient No.", "Referal Consultant Name"},
                               this);
    MSHFlexGrid1 = ui::RowsView(this, model_, {990, 3700, 900, 1900, 1500, 1500, 1500, 2500});
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setMinimumSize(700, 220);
    addFilter(QString(), MSHFlexGrid1);
    // One empty row before any fill, as after each.
    model_->setRows(1, [](int, int) { return QString(); });
    zvTextBox1 = addWidthBox(QStringLiteral("zvTextBox1"), QStringLiteral("Patient Name"), {});
    zvTextBox2 = addWidthBox(QStringLiteral("zvTextBox2"), QStringLiteral("Test Name"), {});
    zvTextBox3 = addWidthBox(QStringLiteral("zvTextBox3"), QStringLiteral("Amount"), {});
    zvTextBox4 = addWidthBox(QStringLiteral("zvTextBox4"), QStringLiteral("Lab No."), {});
    zvTextBox5 = addWidthBox(QStringLiteral("zvTextBox5"), QStringLiteral("Recipt No."), {});
    zvTextBox6 = addWidthBox(QStringLiteral("zvTextBox6"), QStringLiteral("Patient No."), {});
    zvTextBox7 =
        addWidthBox(QStringLiteral("zvTextBox7"), QStringLiteral("Referal Consultant"), {});
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    finishLoad();
}

void frmtstrep::Defaultcolor() {
    hover_->Defaultcolor();
}

// Codes and lab numbers are matched, grouped and ordered as the database does:
// without trailing blanks or regard to case (core::TrimUpper).
void frmtstrep::cmdok_Click() {
    const ReportPeriod p = period();
    // Five reads: the test rows of the period, the library, the bookings of those
    // rows, each once, then their patients' and their consultants' names. A row
    // whose test the library lacks is left out; the rows of a booked profile,
    // group or package, each carrying the item's rate, are one line at that rate.
    db::Recordset tests = openReport(
        QStringLiteral("select T.labno, T.tcode, T.bcode, T.rate from labtest T where 1=1") +
            p.condition(QStringLiteral("T.tdate")),
        p.params());
    QHash<QString, QString> library;  // code -> name
    {
        db::Recordset rs = openReport(QStringLiteral("select code, name from testlib"), {});
        for (; !rs.eof(); rs.moveNext())
            library.insert(core::TrimUpper(core::ToStr(rs.value(0))), core::ToStr(rs.value(1)));
    }
    lines_.clear();
    bookings_.clear();
    // A booking's lines are chained from its first (Booking::firstLine, Line::next):
    // a period's thousands of bookings need no list of their own each.
    QHash<QString, int> bookingOf;
    const int testRows = tests.recordCount();
    bookingOf.reserve(testRows / 4);
    lines_.reserve(size_t(std::max(0, testRows)));
    // A period's rows spell few codes: each spelling is looked up in the library once,
    // by its bytes, and the rows' texts are read in place, not made into texts each.
    QHash<QByteArray, bool> tested;  // tested code -> the library holds it
    struct Item {
        QString code, test;  // the booked code as the lines are ordered, and its name
    };
    QHash<QByteArray, int> booked;  // booked code -> its Item
    std::vector<Item> items;
    int last = -1;
    QByteArray lastLabNo;
    QByteArray converted[3];  // cells not kept as UTF-8
    for (int r = 0; r < testRows; ++r) {
        const QByteArray tcode = peekUtf8(tests, r, 1, converted[1]);
        auto inLibrary = tested.constFind(tcode);
        if (inLibrary == tested.cend())
            inLibrary = tested.insert(QByteArray(tcode.constData(), tcode.size()),
                                      library.contains(core::TrimUpper(QString::fromUtf8(tcode))));
        if (!*inLibrary) continue;
        const QByteArray labNo = peekUtf8(tests, r, 0, converted[0]);
        // A booking's rows mostly come one after the other.
        if (last < 0 || labNo != lastLabNo) {
            const QString text = QString::fromUtf8(labNo);
            const QString k = core::TrimUpper(text);
            auto found = bookingOf.constFind(k);
            if (found == bookingOf.cend()) {
                found = bookingOf.insert(k, int(bookings_.size()));
                bookings_.push_back({});
                bookings_.back().labNo = text;
            }
            last = *found;
            lastLabNo = labNo;
        }
        const QByteArray bcode = peekUtf8(tests, r, 2, converted[2]);
        auto itemAt = booked.constFind(bcode);
        if (itemAt == booked.cend()) {
            const QString code = QString::fromUtf8(bcode);
            Item item;
            item.code = core::TrimUpper(code);
            // A name its master lacks shows as its code.
            const auto name = library.constFind(item.code);
            item.test = name == library.cend() || name->isNull() ? code : *name;
            itemAt = booked.insert(QByteArray(bcode.constData(), bcode.size()), int(items.size()));
            items.push_back(std::move(item));
        }
        const Item& item = items[size_t(*itemAt)];
        const db::Recordset::Peek rate = tests.peek(r, 3);
        const double amount = core::ToDbl(rate.isUtf8() ? tests.cell(r, 3) : rate.value());
        Booking& booking = bookings_[size_t(last)];
        int same = booking.firstLine;
        while (same >= 0 && lines_[size_t(same)].code != item.code)
            same = lines_[size_t(same)].next;
        if (same >= 0) {
            lines_[size_t(same)].amt = std::max(lines_[size_t(same)].amt, amount);
            continue;
        }
        Line l;
        l.test = item.test;
        l.code = item.code;
        l.amt = amount;
        l.booking = last;
        l.next = booking.firstLine;
        booking.firstLine = int(lines_.size());
        lines_.push_back(std::move(l));
    }
    tests.close();
    // The bookings: those of the period by their own date first (a booking's test
    // rows carry its date), then by lab number, 500 a statement, any whose test
    // rows alone lie in the period.
    const QString bookingsSql = QStringLiteral(
        "select labm.labno, labm.tdate, labm.rctno, labm.patno, labm.pcode, labm.refcon from labm "
        "where ");
    auto readBookings = [&](db::Recordset rs) {
        for (int r = 0; r < rs.recordCount(); ++r) {
            const int at = bookingOf.value(core::TrimUpper(peekText(rs, r, 0)), -1);
            if (at < 0 || bookings_[size_t(at)].read) continue;
            Booking& b = bookings_[size_t(at)];
            b.read = true;
            b.dat = core::ToDate(rs.cell(r, 1));
            b.rct = peekText(rs, r, 2);
            b.patn = peekText(rs, r, 3);
            // The patient's code for now; the name once every booking is read.
            b.pat = peekText(rs, r, 4);
            // The consultant's code for now; its name once every booking is read.
            b.refr = peekText(rs, r, 5);
        }
    };
    // Bounded by their lab numbers too, the period's bookings are read on a server
    // in the table's own order instead of each looked up from the date index (the
    // server weighs both ranges by their values; the local file's planner does not,
    // and a range of lab numbers holding much of the history would cost it a walk).
    // The bounds are the lowest and highest lab number of the test rows read: a
    // booking a bound leaves out is read by its lab number below.
    if (!bookings_.empty()) {
        QString period = QStringLiteral("1=1") + p.condition(QStringLiteral("labm.tdate"));
        db::Params params = p.params();
        if (!core::SharedConnection().isLocalFile()) {
            auto key = bookingOf.cbegin();
            QString low = key.key(), high = key.key();
            for (++key; key != bookingOf.cend(); ++key) {
                if (key.key() < low) low = key.key();
                if (high < key.key()) high = key.key();
            }
            period += QStringLiteral(" and labm.labno >= ? and labm.labno <= ?");
            params.push_back(low);
            params.push_back(high);
        }
        readBookings(openReport(bookingsSql + period, params));
    }
    QStringList labNos;
    for (const Booking& b : bookings_)
        if (!b.read) labNos << b.labNo;
    for (qsizetype from = 0; from < labNos.size(); from += 500)
        readBookings(openReport(
            bookingsSql + QStringLiteral("labm.labno in ") + core::SqlInList(labNos.mid(from, 500)),
            {}));
    // The patients' names by their codes' key; a code the table lacks, or a patient
    // without a name, shows as the code.
    std::vector<Booking*> withPatient;
    std::vector<std::string> patientKeys;
    for (Booking& b : bookings_)
        if (b.read && !b.pat.isNull()) {
            withPatient.push_back(&b);
            patientKeys.push_back(codeKey(b.pat));
        }
    const DistinctKeys patientCodes = distinctKeys(patientKeys);
    const PatientNames names = patientNames(patientCodes.sorted);
    for (size_t i = 0; i < withPatient.size(); ++i) {
        const int at = patientCodes.placeOf[i];
        if (names.named[size_t(at)])
            withPatient[i]->pat = QString::fromStdString(names.utf8[size_t(at)]);
    }
    // A period's bookings name few consultants: each name is read once, and a code
    // its master lacks, or names without a name, shows as itself.
    QHash<QString, QString> consultants;  // code -> name
    for (const Booking& b : bookings_)
        if (b.read) consultants.insert(core::TrimUpper(b.refr), b.refr);
    const QStringList codes = consultants.values();
    for (qsizetype from = 0; from < codes.size(); from += 500) {
        db::Recordset rs =
            openReport(QStringLiteral("select code, name from consmast where code in ") +
                           core::SqlInList(codes.mid(from, 500)),
                       {});
        for (; !rs.eof(); rs.moveNext())
            if (!rs.value(1).isNull())
                consultants.insert(core::TrimUpper(core::ToStr(rs.value(0))),
                                   core::ToStr(rs.value(1)));
    }
    for (Booking& b : bookings_)
        if (b.read) b.refr = consultants.value(core::TrimUpper(b.refr));
    // By lab number, then booked code; test rows without their booking are left out.
    // Each booking's few lines are put in order among themselves, the bookings by
    // lab number.
    std::vector<int> byLabNo;
    std::vector<QString> keys(bookings_.size());
    for (size_t b = 0; b < bookings_.size(); ++b) {
        if (!bookings_[b].read) continue;
        byLabNo.push_back(int(b));
        keys[b] = core::TrimUpper(bookings_[b].labNo);
    }
    // The bookings mostly come in lab number order already.
    const auto byKey = [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; };
    if (!std::is_sorted(byLabNo.begin(), byLabNo.end(), byKey))
        std::sort(byLabNo.begin(), byLabNo.end(), byKey);
    std::vector<Line> ordered;
    ordered.reserve(lines_.size());
    std::vector<int> own;
    for (const int b : byLabNo) {
        own.clear();
        for (int l = bookings_[size_t(b)].firstLine; l >= 0; l = lines_[size_t(l)].next)
            own.push_back(l);
        std::sort(own.begin(), own.end(),
                  [this](int x, int y) { return lines_[size_t(x)].code < lines_[size_t(y)].code; });
        for (const int l : own) ordered.push_back(std::move(lines_[size_t(l)]));
    }
    lines_ = std::move(ordered);
    // The lines, then an empty row; the texts are made as rows come into view, the
    // first 400 rows striped.
    model_->setRows(int(lines_.size()) + 1, [this](int row, int col) {
        if (row >= int(lines_.size())) return QString();
        const Line& l = lines_[size_t(row)];
        const Booking& b = bookings_[size_t(l.booking)];
        switch (col) {
            case 0:
                return b.dat.format(QStringLiteral("dd/mm/yyyy"));
            case 1:
                return l.test;
            case 2:
                return QString::number(l.amt, 'g', 15);
            case 3:
                return b.pat;
            case 4:
                return b.labNo;
            case 5:
                return b.rct;
            case 6:
                return b.patn;
            default:
                return b.refr;
        }
    });
    model_->setStripes(QColor(240, 240, 240), 400);
    // Dates and lab numbers whole at the screen's font.
    ui::widenColumnsToValues(MSHFlexGrid1);
    MSHFlexGrid1->show();
}

void frmtstrep::report(int outputKind) {
    // The rows of this screen's last fill, in memory: two workstations never print
    // each other's lines, and nothing is read back from the grid's texts.
    std::vector<db::Field> fields{{QStringLiteral("pat"), db::ado::VarWChar, 50, {}},
                                  {QStringLiteral("test"), db::ado::VarWChar, 100, {}},
                                  {QStringLiteral("amt"), db::ado::Double, 8, {}},
                                  {QStringLiteral("refr"), db::ado::VarWChar, 50, {}},
                                  {QStringLiteral("dat"), db::ado::Date, 8, {}},
                                  {QStringLiteral("labn"), db::ado::VarWChar, 20, {}},
                                  {QStringLiteral("rct"), db::ado::VarWChar, 20, {}},
                                  {QStringLiteral("patn"), db::ado::VarWChar, 20, {}}};
    db::Recordset::Builder b(fields.size());
    for (const Line& l : lines_) {
        const Booking& booking = bookings_[size_t(l.booking)];
        b.add(booking.pat);
        b.add(l.test);
        b.add(l.amt);
        b.add(booking.refr);
        b.add(booking.dat);
        b.add(booking.labNo);
        b.add(booking.rct);
        b.add(booking.patn);
    }
    db::Recordset rs = b.finish(fields, QStringLiteral("patienttests"));
    printing::ReportColumns cols;
    printing::ColumnOptions o;
    o.showzero = true;
    printing::AddReportColumn(cols, QStringLiteral("Date"), QStringLiteral("dat"),
                              base::Value(11.0), o);
    printing::AddReportColumn(cols, QStringLiteral("Test"), QStringLiteral("test"),
                              widthOf(zvTextBox2), o);
    printing::ColumnOptions money = o;
    money.totals = true;
    money.showdecimal = true;  // amounts print with their paise
    printing::AddReportColumn(cols, QStringLiteral("Rate"), QStringLiteral("amt"),
                              widthOf(zvTextBox3), money);
    printing::AddReportColumn(cols, QStringLiteral("Patient"), QStringLiteral("pat"),
                              widthOf(zvTextBox1), o);
    printing::AddReportColumn(cols, QStringLiteral("LabNo."), QStringLiteral("labn"),
                              widthOf(zvTextBox4), o);
    printing::AddReportColumn(cols, QStringLiteral("Recipt"), QStringLiteral("rct"),
                              widthOf(zvTextBox5), o);
    printing::AddReportColumn(cols, QStringLiteral("PatNo."), QStringLiteral("patn"),
                              widthOf(zvTextBox6), o);
    printing::AddReportColumn(cols, QStringLiteral("Ref. Cons."), QStringLiteral("refr"),
                              widthOf(zvTextBox7), o);
    if (rs.recordCount() > 0) rs.moveFirst();
    run(outputKind, cols, standardJob(rs, QStringLiteral("Patient Test Report")));
}

}  // namespace reports
