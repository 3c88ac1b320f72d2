#include "LabTestUpdate.h"

#include <QSet>
#include <cmath>
#include <memory>
#include <optional>

#include "CompositeExpansion.h"
#include "DepartmentNumbers.h"
#include "LabNumberSeries.h"
#include "app/accounts/LabConsumables.h"
#include "app/accounts/PaymentRegister.h"
#include "app/accounts/VoucherCodes.h"
#include "app/accounts/VoucherPosting.h"
#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Lookups.h"
#include "app/core/QueryError.h"
#include "app/core/ReadsTogether.h"
#include "app/core/RowSave.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/TextUtilities.h"
#include "platform/base/NumberText.h"
#include "platform/db/DbError.h"

namespace booking {

namespace {

constexpr QChar separator = QLatin1Char('`');

double numberField(const QString& line, int n) {
    const QString text = core::Token(n, line, separator);
    const auto value = base::parseNumber(text.trimmed());
    if (!value)
        throw base::Error(base::err::TypeMismatch,
                          QStringLiteral("Type mismatch: [") + text +
                              QStringLiteral("] is not a number in the booked test line ") + line,
                          QStringLiteral("LabTestUpdate"));
    return *value;
}

bool labmHas(db::Connection& conn, const QString& labNo) {
    db::Recordset rs =
        conn.query(QStringLiteral("select count(*) from labm where labno = ?"), {labNo});
    return !rs.eof() && core::ToDbl(rs.value(0)) > 0;
}

base::Error labNoInUse(const QString& labNo) {
    return base::Error(saveerr::LabNoInUse,
                       QStringLiteral("This Labno Number ") + labNo +
                           QStringLiteral(" is already used by another booking"),
                       QStringLiteral("LabTestUpdate"));
}

// Reserves the row of an edit's booking that is missing (another workstation
// deleted it) by inserting the lab number alone; false when the row is there.
bool reserve(db::Connection& conn, const QString& labNo) {
    if (labmHas(conn, labNo)) return false;
    try {
        conn.execute(QStringLiteral("insert into labm (labno) values (?)"), {labNo});
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::DuplicateKey) return false;
        throw;
    }
    return true;
}

base::DateTime toMinute(const base::DateTime& d) {
    return base::DateTime::fromParts(d.year(), d.month(), d.day(), d.hour(), d.minute());
}

// The booking's two vouchers, the bill (LR) and its payment at booking (LP): each
// keeps the code its rows hold, or gets a new one drawn for it.
// A code for a voucher the booking's rows do not hold yet (the date 1 January 1900
// meaning today).
std::unique_ptr<accounts::VoucherCodeDraw> codeDraw(const QString& tc) {
    base::DateTime today = base::DateTime::fromParts(1900, 1, 1);
    return std::make_unique<accounts::VoucherCodeDraw>(tc, today);
}

// The pay mode the booking is stored with: a free panel makes a free booking.
QString payModeOf(const LabTestUpdateArgs& a) {
    return a.panel.trimmed() == QLatin1String("FREE") ? QStringLiteral("FREE") : a.payMode;
}

// Whether the caller may write a payment row after the call: a cash booking always,
// a credit booking when it took money or its receipt is registered
// (accounts::CounterPaymentRegistered). Its reads go with the engine's either way.
bool writesPayment(const LabTestUpdateArgs& a) {
    const QString mode = payModeOf(a).trimmed().toUpper();
    return a.payment && (mode == QLatin1String("CASH") || mode == QLatin1String("CREDIT"));
}

}  // namespace

// The booking's two vouchers, the bill (LR) and its payment at booking (LP): each
// keeps the code its rows hold, or gets a new one drawn for it. Neither the codes a
// booking's rows hold nor the largest codes of the series depend on what the save
// writes before its vouchers, so they are read with the reads before the booking's
// rows are written.
struct LabTestUpdateReads::Vouchers {
    struct Voucher {
        QString tc;
        // Its amount and receipt are the booking's when it is posted.
        bool bill = false;
        QString patientSide, otherAccount, otherSide;
        bool found = false;  // a row of the booking holds its code
        std::unique_ptr<accounts::VoucherCodeDraw> draw;
        QString vcode;
        bool drawn = false;
    };
    std::vector<Voucher> list;
    std::optional<core::CodePlaces> places;
    core::ReadsTogether* reads = nullptr;
    int codesRead = -1;

    // The read of the codes the booking's vouchers hold, in one read where their
    // transaction codes tell the rows apart; with `largest` the read of their
    // series' largest codes too (a new booking holds none).
    Vouchers(const LabTestUpdateArgs& a, core::ReadsTogether& r, bool largest, db::Connection& conn)
        : reads(&r) {
        list.resize(2);
        list[0].tc = QStringLiteral("LR");
        list[0].bill = true;
        list[0].patientSide = QStringLiteral("D");
        list[0].otherAccount = QStringLiteral("SALE");
        list[0].otherSide = QStringLiteral("C");
        list[1].tc = QStringLiteral("LP");
        list[1].patientSide = QStringLiteral("C");
        list[1].otherAccount = QStringLiteral("CASH");
        list[1].otherSide = QStringLiteral("D");
        QStringList tcs;
        for (const Voucher& v : list) tcs << v.tc;
        places = core::CodePlaces::of(tcs);
        db::Params p{a.labNo};
        const db::Params tcValues = places->values();
        p.insert(p.end(), tcValues.begin(), tcValues.end());
        codesRead = r.add(QStringLiteral("tc, vcode"), "tt",
                          QStringLiteral(" from accounts where refno = ? and tc in (") +
                              places->marks() + QLatin1Char(')'),
                          p);
        if (largest)
            for (Voucher& v : list) {
                v.draw = codeDraw(v.tc);
                v.draw->addLargestRead(r, conn);
            }
    }

    // Each voucher's code from the rows read: the first row it holds.
    void takeCodes(db::Connection& conn, const QString& labNo) {
        bool apart = true;
        for (db::Recordset& rs = reads->rows(codesRead); !rs.eof(); rs.moveNext()) {
            const int at = places->placeOf(rs.value(0));
            apart = apart && at >= 0;
            if (at >= 0 && !list[size_t(at)].found) {
                list[size_t(at)].found = true;
                list[size_t(at)].vcode = core::ToStr(rs.value(1)).trimmed();
            }
        }
        // A row only the database's comparison tells apart: each voucher's read alone.
        for (Voucher& v : list) {
            if (apart) break;
            db::Recordset rs =
                conn.query(QStringLiteral("select vcode from accounts where refno = ? and tc = ?"),
                           {labNo, v.tc});
            v.vcode = rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
        }
        for (Voucher& v : list) v.drawn = v.vcode.isEmpty();
    }

    // The draws of the codes still to draw whose series' largest code is read.
    std::vector<accounts::VoucherCodeDraw*> readyDraws() const {
        std::vector<accounts::VoucherCodeDraw*> draws;
        for (const Voucher& v : list)
            if (v.drawn && v.draw) draws.push_back(v.draw.get());
        return draws;
    }
    // Adds the largest reads of the codes to draw that have none yet; false when
    // there were none to add.
    bool addMissingLargest(core::ReadsTogether& r, db::Connection& conn) {
        bool added = false;
        for (Voucher& v : list)
            if (v.drawn && !v.draw) {
                v.draw = codeDraw(v.tc);
                v.draw->addLargestRead(r, conn);
                added = true;
            }
        return added;
    }

    accounts::VoucherRows rowsOf(const LabTestUpdateArgs& a, const Voucher& v) const {
        accounts::VoucherRows rows(2);
        for (accounts::voucher& r : rows) {
            r.tc = v.tc;
            r.vcode = v.vcode;
            r.refno = a.labNo;
            r.vdate = a.bookingDate.format(QStringLiteral("dd/MMM/yyyy HH:nn:ss"));
            r.amt = v.bill ? a.netAmount : a.amountPaid;
            r.rectno = v.bill ? QString() : a.receiptNo;
        }
        rows[0].acode = QStringLiteral("PCA");
        rows[0].drcr = v.patientSide;
        rows[1].acode = v.otherAccount;
        rows[1].drcr = v.otherSide;
        return rows;
    }

    // Posts them, the bill first, once their codes are known: the vouchers of a
    // new booking together.
    void post(db::Connection& conn, const LabTestUpdateArgs& a) const {
        // The caller's transaction ends on any failure, with this one's message.
        const auto refused = [](const base::Error& e) {
            // The database's own words stay the database's, for the log alone.
            if (core::IsDatabaseFailure(e))
                throw core::QueryError(saveerr::VouchersRefused, e.description(), QString(),
                                       QString(), &e);
            throw base::Error(saveerr::VouchersRefused, e.description(),
                              QStringLiteral("LabTestUpdate"));
        };
        bool allDrawn = true;
        for (const Voucher& v : list) allDrawn = allDrawn && v.drawn;
        // Both callers of the engine roll their transaction back on any failure.
        try {
            if (allDrawn) {
                std::vector<accounts::VoucherRows> all;
                for (const Voucher& v : list) all.push_back(rowsOf(a, v));
                // A new booking's vouchers go with the caller's next inserts.
                accounts::PostNewLabVouchers(all, QStringLiteral("labm"), &conn, a.heldInserts,
                                             refused);
            } else {
                for (const Voucher& v : list)
                    accounts::PostLabVouchers(rowsOf(a, v), QString(), QString(),
                                              QStringLiteral("labm"), &conn, v.drawn, true);
            }
        } catch (const base::Error& e) {
            // The posting's own message, shown by the save once it has rolled back.
            refused(e);
        }
    }
};

LabTestUpdateReads::~LabTestUpdateReads() = default;

namespace {}  // namespace

QString BookedTestLine(const QString& code, double rate, const QString& department,
                       const QString& group, double discPerc, double discAmt, double taxPerc,
                       double taxAmt) {
    // Written into one text made once, without a text for each part joined.
    QString line;
    line.reserve(code.size() + department.size() + group.size() + 48);
    line += code;
    line += separator;
    line += base::numberText(rate);
    line += separator;
    line += department;
    line += separator;
    line += group;
    for (const double n : {discPerc, discAmt, taxPerc, taxAmt}) {
        line += separator;
        line += base::numberText(n);
    }
    return line;
}

namespace {

QStringList lineCodesOf(const QStringList& lines) {
    QStringList codes;
    for (const QString& line : lines) codes << core::Token(1, line, separator);
    return codes;
}

}  // namespace

LabTestUpdateReads::LabTestUpdateReads(const LabTestUpdateArgs& a, core::ReadsTogether& reads,
                                       db::Connection& conn)
    : labNo_(a.labNo),
      lines_(a.lines),
      codes_(lineCodesOf(a.lines)),
      reads_(&reads),
      items_(codes_, reads) {
    existing_ = reads.add(QStringLiteral("tcode, bcode"), "tt",
                          QStringLiteral(" from labtest where labno = ?"), {labNo_});
    // An add stores a new row: only an edit reads the flag the booking holds.
    if (!a.created && !a.mustBeNew)
        uploaded_ = reads.add(QStringLiteral("isuploaded"), "n",
                              QStringLiteral(" from labm where labno = ?"), {labNo_});
    if (a.issueConsumables) consumables_.emplace(labNo_, reads);
    departmentNumbers_ = core::AddSettingRead(QStringLiteral("lbdno"), reads, conn);
    if (a.postVouchers)
        vouchers_ = std::make_unique<Vouchers>(a, reads, a.created || a.mustBeNew, conn);
    if (writesPayment(a) && a.payment->serial == 0)
        payment_ = accounts::AddPaymentRecordReads(labNo_, reads, true, false);
    // While the program's copy of the setting says so, a new booking's heads and
    // draws go with these reads, made for rows that are the booked codes themselves
    // (a test that is its own only member); the setting read above decides whether
    // they are used, and rows of other codes (a profile's members) read theirs again.
    if ((a.created || a.mustBeNew) &&
        core::ToBool(core::GetSetting(QStringLiteral("lbdno"), QStringLiteral("N")))) {
        QStringList departments;
        for (const QString& line : a.lines) departments << core::Token(3, line, separator);
        numbers_ = std::make_unique<NumbersAtInsertReads>(codes_, departments, a.collCentre,
                                                          a.bookingDate, reads, conn);
    }
}

QString NegativeNetText(double netAmount) {
    if (std::round(netAmount * 100) >= 0) return {};
    return QStringLiteral("The net amount of this booking is ") +
           core::FormatAmount(base::Value(netAmount)) +
           QStringLiteral(
               ": its concession is more than its bill. The booking is not saved; "
               "lower the concession.");
}

QString LabTestUpdate(LabTestUpdateArgs& a, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    a.created = false;
    if (a.panel.trimmed() == QLatin1String("FREE")) {
        a.panel.clear();
        a.payMode = QStringLiteral("FREE");
    }
    // Nothing to book is refused before anything is written.
    if (a.lines.isEmpty())
        throw base::Error(saveerr::NoTestsBooked, QStringLiteral("Lab Test Booking not done"),
                          QStringLiteral("LabTestUpdate"));
    // Nor a bill below nought, whoever hands it over.
    if (const QString negative = NegativeNetText(a.netAmount); !negative.isEmpty())
        throw base::Error(saveerr::NegativeNet, negative, QStringLiteral("LabTestUpdate"));

    // The caller's held inserts go before anything this call sends, unless they can go
    // with the booking's own rows.
    core::RowInserts ownInserts(conn);
    core::RowInserts& inserts = a.heldInserts ? *a.heldInserts : ownInserts;
    if (!a.mustBeNew || a.labNo.trimmed().isEmpty()) inserts.run();
    if (a.labNo.trimmed().isEmpty()) {
        a.labNo = NewSeriesLabNo(a.bookingDate, a.department, &conn, &a.notices);
        if (a.labNo.isEmpty())
            throw base::Error(saveerr::NoLabNo,
                              QStringLiteral("No new lab number can be generated; the booking is "
                                             "not saved"),
                              QStringLiteral("LabTestUpdate"));
    }
    const QString& labNo = a.labNo;
    // An add writes its booking row whole, once, where an edit's row is reserved
    // first when it is missing (and then written like any other): the key of LABM
    // refuses a number another booking holds either way.
    a.created = a.mustBeNew || reserve(conn, labNo);

    // The booked items, expanded into their tests in booking order.
    std::vector<clstestbook> expanded;
    QStringList bookedCodes, testCodes, testNames;
    int counter = 0;
    const QStringList lineCodes = lineCodesOf(a.lines);
    // What the engine reads before it writes the booking's rows, in one statement
    // on a server, unless the caller sent them already.
    core::ReadsTogether own;
    std::optional<LabTestUpdateReads> ownReads;
    LabTestUpdateReads* read = a.before;
    if (!read || read->labNo_ != labNo || read->lines_ != a.lines ||
        read->consumables_.has_value() != a.issueConsumables ||
        (!a.created && read->uploaded_ < 0) || (read->vouchers_ != nullptr) != a.postVouchers ||
        (read->payment_.serial >= 0) != (writesPayment(a) && a.payment->serial == 0)) {
        inserts.run();
        read = &ownReads.emplace(a, own, conn);
        own.run(conn);
    }
    core::ReadsTogether& before = *read->reads_;
    const ItemRowsRead& items = read->items_;
    const int existingRead = read->existing_;
    const int uploadedRead = read->uploaded_;
    std::optional<accounts::ConsumablesIssue>& consumables = read->consumables_;
    const int departmentNumbersRead = read->departmentNumbers_;
    const auto members = items.members(before);
    const auto names = items.names(before);
    if (!members || !names) inserts.run();
    for (int i = 0; i < a.lines.size(); ++i) {
        const QString& line = a.lines[i];
        BookedItem item;
        const QString code = lineCodes[i];
        item.bookedCode = code;
        item.rate = numberField(line, 2);
        item.department = core::Token(3, line, separator);
        item.groupCode = core::Token(4, line, separator);
        if (item.groupCode.trimmed().toUpper() == item.department.trimmed().toUpper())
            item.groupCode.clear();
        item.consp = numberField(line, 5);
        item.consa = numberField(line, 6);
        item.ttax = numberField(line, 7);
        item.ttaxamt = numberField(line, 8);
        ++counter;
        std::vector<clstestbook> repeatCheck;
        if (members)
            expandProfileTests(code, (*members)[size_t(i)], expanded, item, counter, repeatCheck,
                               &conn);
        else
            expandProfileTests(code, expanded, item, counter, repeatCheck, &conn);
        testCodes << code.trimmed();
        testNames << (names ? (*names)[i]
                            : core::LookupByCode(code, QStringLiteral("testlib"), &conn))
                         .trimmed();
        bookedCodes << code;
    }

    // The test rows the booking had: their codes, and their keys (test, booked code).
    QStringList existingCodes;
    QSet<QString> existingKeys;
    auto rowKey = [](const QString& tcode, const QString& bcode) {
        return tcode.trimmed().toUpper() + QLatin1Char('\n') + bcode.trimmed().toUpper();
    };
    for (db::Recordset& rs = before.rows(existingRead); !rs.eof(); rs.moveNext()) {
        existingCodes << core::ToStr(rs.value(0));
        existingKeys.insert(rowKey(core::ToStr(rs.value(0)), core::ToStr(rs.value(1))));
    }
    const bool hadRows = !existingCodes.isEmpty();
    // A new booking whose rows are all inserted, each once, sends its booking row and
    // its test rows together (with the caller's held ones): nothing read in between
    // reads them (the department-number draws read test rows, of which it has none).
    // Each of the booking's rows written once: no code twice under one booked item.
    const bool eachRowOnce = [&] {
        QSet<QString> keys;
        for (const clstestbook& rec : expanded) keys.insert(rowKey(rec.scode, rec.STCODE));
        return size_t(keys.size()) == expanded.size();
    }();
    const bool together = inserts.together() && a.mustBeNew && !hadRows && eachRowOnce;
    if (!together) inserts.run();

    // The booking row.
    core::ColumnValues m;
    core::AddColumnValue(m, QStringLiteral("pcode"), a.patientCode);
    core::AddColumnValue(m, QStringLiteral("tdate"),
                         a.withTime ? toMinute(a.bookingDate) : a.bookingDate.datePart());
    core::AddColumnValue(m, QStringLiteral("REFCON"), a.refCon);
    core::AddColumnValue(m, QStringLiteral("SAMCON"), a.samCon);
    core::AddColumnValue(m, QStringLiteral("concauth"), a.concAuth);
    core::AddColumnValue(m, QStringLiteral("RAMT"), a.rateTotal);
    core::AddColumnValue(m, QStringLiteral("amt"), a.netAmount);
    core::AddColumnValue(m, QStringLiteral("CONCA"), a.concAmount);
    core::AddColumnValue(m, QStringLiteral("concp"), a.concPerc);
    core::AddColumnValue(m, QStringLiteral("Paid"), a.amountPaid);
    core::AddColumnValue(m, QStringLiteral("RCTno"), a.receiptNo);
    core::AddColumnValue(m, QStringLiteral("PATNO"), a.regNo);
    core::AddColumnValue(m, QStringLiteral("mrdtype"), a.mrdType);
    core::AddColumnValue(m, QStringLiteral("mrdNO"), a.mrdNo);
    core::AddColumnValue(m, QStringLiteral("dcode"), a.department);
    core::AddColumnValue(m, QStringLiteral("panel"), a.panel);
    core::AddColumnValue(m, QStringLiteral("CASHVAL"), a.payMode);
    core::AddColumnValue(m, QStringLiteral("consname"), a.consName);
    core::AddColumnValue(m, QStringLiteral("patname"), a.patientName);
    core::AddColumnValue(m, QStringLiteral("TestCodes"), testCodes.join(QLatin1Char(',')));
    core::AddColumnValue(m, QStringLiteral("TestNames"), testNames.join(QLatin1Char(',')));
    core::AddColumnValue(m, QStringLiteral("Roomno"), a.roomNo);
    core::AddColumnValue(m, QStringLiteral("concdescr"), a.concDescr);
    core::AddColumnValue(m, QStringLiteral("PD"),
                         a.balanceDue > 0 ? QStringLiteral("D") : QStringLiteral("P"));
    core::AddColumnValue(m, QStringLiteral("refcon1"), a.refCon1);
    core::AddColumnValue(m, QStringLiteral("refcon2"), a.refCon2);
    core::AddColumnValue(m, QStringLiteral("homecoll"), a.homeColl);
    if (a.homeCollAmount > -1)
        core::AddColumnValue(m, QStringLiteral("hcollAMT"), a.homeCollAmount);
    core::AddColumnValue(m, QStringLiteral("consname1"), a.consName1);
    core::AddColumnValue(m, QStringLiteral("consname2"), a.consName2);
    core::AddColumnValue(m, QStringLiteral("collcent"), a.collCentre);
    core::AddColumnValue(m, QStringLiteral("isend"), a.isEnd);
    core::AddColumnValue(m, QStringLiteral("isuploaded"), 0);
    core::AddColumnValue(m, QStringLiteral("panelid"), a.panelId);
    core::AddColumnValue(m, QStringLiteral("diagnosis"), a.diagnosis);
    core::AddColumnValue(m, QStringLiteral("treatdoc"), a.treatdoc);
    core::AddColumnValue(m, QStringLiteral("mscheme"), a.mscheme);
    core::AddColumnValue(m, QStringLiteral("mplan"), a.mplan);
    core::AddColumnValue(m, QStringLiteral("moptionn"), a.moptionn);
    core::AddColumnValue(m, QStringLiteral("mmainmember"), a.mmainmember);
    core::AddColumnValue(m, QStringLiteral("mmemberno"), a.mmemberno);
    core::AddColumnValue(m, QStringLiteral("mauthorisation"), a.mauthorisation);
    core::AddColumnValue(m, QStringLiteral("depno"), a.depno);
    core::AddColumnValue(m, QStringLiteral("investigation"), core::ToStr(a.investigation));
    if (a.created) {
        core::AddColumnValue(m, QStringLiteral("ismodified"), 0);
    } else {
        db::Recordset& rs = before.rows(uploadedRead);
        if (rs.eof() || core::ToDbl(rs.value(0)) != 0)
            core::AddColumnValue(m, QStringLiteral("ismodified"), 1);
    }
    core::AddColumnValue(m, QStringLiteral("PatAge"), a.ageYears);
    core::AddColumnValue(m, QStringLiteral("PatMons"), a.ageMonths);
    core::AddColumnValue(m, QStringLiteral("Patdays"), a.ageDays);
    core::AddColumnValue(m, QStringLiteral("PatSex"), a.sex);
    // Another booking holds the number, or the row could not be written. The look
    // reads what is stored now, not the transaction's snapshot: a number another
    // workstation stored since this save looked it up is found only so.
    const auto bookingRowFailed = [&] {
        if (conn.transactionEnded()) return;
        if (!conn.queryForUpdate(QStringLiteral("labm"), QStringLiteral("labno"),
                                 QStringLiteral("labno = ?"), {labNo})
                 .eof())
            throw labNoInUse(labNo);
    };
    int bookingRowAt = -1;
    if (together) {
        core::AddColumnValue(m, QStringLiteral("labno"), labNo);
        bookingRowAt = inserts.insert(QStringLiteral("LABM"), m);
    } else if (a.mustBeNew) {
        core::AddColumnValue(m, QStringLiteral("labno"), labNo);
        try {
            core::SaveRecord(QStringLiteral("LABM"), QStringLiteral("I"), m, {}, &conn);
        } catch (const base::Error&) {
            bookingRowFailed();
            throw;
        }
    } else {
        core::SaveRecord(QStringLiteral("LABM"), QStringLiteral("U"), m,
                         QStringLiteral("labno = ") + conn.quote(labNo), &conn);
    }

    // The booking's rows are the ones this call writes when it had none: each holds a
    // booked code, unless the code was cut to the column's width when stored.
    bool wroteOnlyBooked = !hadRows;
    const int bcodeWidth =
        core::StoredTextLength(QStringLiteral("LABTEST"), QStringLiteral("bcode"), &conn);
    for (const QString& code : bookedCodes)
        wroteOnlyBooked = wroteOnlyBooked && (bcodeWidth <= 0 || code.size() <= bcodeWidth);

    // With department numbers, a booking whose rows are all written here as new ones,
    // each once, has its rows' departments and numbers known before they are written:
    // its rows are inserted with them, where other rows are given theirs afterwards.
    const QString lbdno = core::SettingReadValue(before, departmentNumbersRead,
                                                 QStringLiteral("lbdno"), QStringLiteral("N"));
    const bool numbersAtInsert = core::ToBool(QString(lbdno)) && wroteOnlyBooked && eachRowOnce;
    std::optional<NumbersAtInsert> atInsert;
    if (numbersAtInsert) {
        QStringList codes, lineDepartments;
        for (const clstestbook& rec : expanded) {
            codes << rec.scode;
            lineDepartments << rec.DEPCODE;
        }
        atInsert = DepartmentNumbersAtInsert(codes, lineDepartments, a.collCentre, a.bookingDate,
                                             a.notices, conn, read->numbers_.get());
    }

    // The test rows.
    std::vector<accounts::qvlabbbook> issues;
    QSet<QString> seenTests;
    const base::DateTime issueDate = core::ToDate(a.issueDate);
    // New test rows are written together, in their order, before anything else
    // is written to the booking's test rows.
    std::vector<core::ColumnValues> newRows;
    newRows.reserve(expanded.size());
    size_t inserted = 0;
    auto writeNewRows = [&] {
        if (together) {
            inserts.insertAll(QStringLiteral("LABTEST"), newRows);
            try {
                inserts.run();
            } catch (const base::Error&) {
                if (bookingRowAt >= 0 && inserts.failedAt() == bookingRowAt) bookingRowFailed();
                throw;
            }
        } else {
            core::SaveRecords(QStringLiteral("LABTEST"), newRows, &conn);
        }
        inserted += newRows.size();
        newRows.clear();
    };
    for (size_t row = 0; row < expanded.size(); ++row) {
        const clstestbook& rec = expanded[row];
        const qsizetype at = existingCodes.indexOf(rec.scode);
        if (at >= 0) existingCodes.removeAt(at);
        const QString testKey = rec.scode.trimmed().toUpper();
        const bool repeated = seenTests.contains(testKey);
        seenTests.insert(testKey);

        core::ColumnValues t;
        core::AddColumnValue(t, QStringLiteral("labno"), labNo);
        core::AddColumnValue(t, QStringLiteral("pcode"), a.patientCode);
        core::AddColumnValue(t, QStringLiteral("rate"), rec.rate);
        core::AddColumnValue(t, QStringLiteral("bcode"), rec.STCODE);
        if (atInsert) {
            const base::Value& department = atInsert->rowDepartments[row];
            core::AddColumnValue(t, QStringLiteral("dcode"), department);
            const auto number = atInsert->numbers.constFind(core::ToStr(department).trimmed());
            if (number != atInsert->numbers.constEnd())
                core::AddColumnValue(t, QStringLiteral("dno"), *number);
        } else {
            core::AddColumnValue(t, QStringLiteral("dcode"), rec.DEPCODE);
        }
        core::AddColumnValue(t, QStringLiteral("Consa"), rec.CONSA);
        core::AddColumnValue(t, QStringLiteral("Consp"), rec.consp);
        core::AddColumnValue(t, QStringLiteral("taxperc"), rec.ttax);
        core::AddColumnValue(t, QStringLiteral("taxamt"), rec.ttaxamt);
        core::AddColumnValue(t, QStringLiteral("hideinDuplicate"), repeated ? 1 : 0);
        if (!rec.GCODE.trimmed().isEmpty())
            core::AddColumnValue(t, QStringLiteral("GCODE"), rec.GCODE);
        core::AddColumnValue(t, QStringLiteral("tdate"), a.bookingDate);
        core::AddColumnValue(t, QStringLiteral("Booksno"), rec.booksno);
        core::AddColumnValue(t, QStringLiteral("isuploaded"), 0);
        const QString key = rowKey(rec.scode, rec.STCODE);
        if (!existingKeys.contains(key)) {
            // Checked, printed and delivered start as "N" and are the report's
            // own from then on: a re-save leaves them as they are.
            core::AddColumnValue(t, QStringLiteral("ISCHK"), QStringLiteral("N"));
            core::AddColumnValue(t, QStringLiteral("ISPRNT"), QStringLiteral("N"));
            core::AddColumnValue(t, QStringLiteral("ISDLV"), QStringLiteral("N"));
            core::AddColumnValue(t, QStringLiteral("ISPERF"), QStringLiteral("N"));
            core::AddColumnValue(t, QStringLiteral("tcode"), rec.scode);
            core::AddColumnValue(t, QStringLiteral("COMMENTS"), QString());
            core::AddColumnValue(t, QStringLiteral("ismodified"), 0);
            newRows.push_back(std::move(t));
            existingKeys.insert(key);
        } else {
            writeNewRows();
            core::AddColumnValue(t, QStringLiteral("ismodified"), 1);
            core::SaveRecord(QStringLiteral("LABTEST"), QStringLiteral("U"), t,
                             QStringLiteral("labno = ") + conn.quote(labNo) +
                                 QStringLiteral(" and tcode = ") + conn.quote(rec.scode) +
                                 QStringLiteral(" and bcode = ") + conn.quote(rec.STCODE),
                             &conn);
        }
        if (a.issueConsumables) {
            accounts::qvlabbbook issue;
            issue.labno = labNo;
            issue.labtestcode = rec.scode;
            issue.labdate = issueDate;
            issues.push_back(issue);
        }
    }

    writeNewRows();

    // Tests no longer booked, and rows of booked codes no longer booked.
    QSet<QString> expandedTests;
    for (const clstestbook& rec : expanded) expandedTests.insert(rec.scode.trimmed());
    for (const QString& code : existingCodes)
        if (!expandedTests.contains(code.trimmed()))
            conn.execute(QStringLiteral("delete from labtest where labno = ? and tcode = ?"),
                         {labNo, code});
    if (!wroteOnlyBooked)
        conn.execute(QStringLiteral("delete from labtest where labno = ? and (bcode is null or "
                                    "bcode not in ") +
                         core::SqlInList(bookedCodes) + QLatin1Char(')'),
                     {labNo});

    // What the engine reads once the booking's rows are written, in one statement on
    // a server: the consumables of its tests, how many test rows it holds, the codes
    // of its vouchers (a new booking's series' largest codes too) and what its
    // payment row needs.
    core::ReadsTogether after;
    if (consumables) consumables->addConsumablesRead(issues, after);
    // A booking that had no test rows holds the ones this call inserted and nothing
    // deleted: then it needs no count.
    const int rowsRead = !wroteOnlyBooked || inserted == 0
                             ? after.add(QStringLiteral("count(*)"), "n",
                                         QStringLiteral(" from labtest where labno = ?"), {labNo})
                             : -1;
    // The codes the booking's vouchers hold were read before: the look whether the
    // new codes are free goes with these reads, unless a series' largest code is
    // still to read (an edit whose voucher was never posted).
    LabTestUpdateReads::Vouchers* vouchers = read->vouchers_.get();
    std::optional<accounts::VoucherFreeRead> freeLook;
    bool codesToLook = false;
    if (vouchers) {
        vouchers->takeCodes(conn, labNo);
        codesToLook = vouchers->addMissingLargest(after, conn);
        if (!codesToLook) freeLook.emplace(vouchers->readyDraws(), after, conn);
    }
    accounts::PaymentRecordReads paymentReads;
    if (writesPayment(a) && a.payment->narration.trimmed().isEmpty())
        paymentReads = accounts::AddPaymentRecordReads(labNo, after, false, true);
    after.run(conn);

    if (consumables) consumables->issue(issues, false, conn);
    if (!atInsert)
        SetDepartmentNumbers(labNo, a.collCentre, a.bookingDate, a.notices, &conn, lbdno);

    if (rowsRead >= 0 &&
        (after.rows(rowsRead).eof() || core::ToDbl(after.rows(rowsRead).value(0)) <= 0))
        throw base::Error(saveerr::NoTestsBooked, QStringLiteral("Lab Test Booking not done"),
                          QStringLiteral("LabTestUpdate"));

    if (vouchers) {
        core::ReadsTogether looks;
        if (codesToLook) {
            freeLook.emplace(vouchers->readyDraws(), looks, conn);
            looks.run(conn);
        }
        const QStringList drawn = freeLook->codes(conn, &a.notices);
        for (qsizetype i = 0; auto& v : vouchers->list)
            if (v.drawn) v.vcode = drawn[i++];
        vouchers->post(conn, a);
    }
    if (writesPayment(a)) {
        accounts::TakePaymentRecordReads(before, read->payment_, *a.payment);
        accounts::TakePaymentRecordReads(after, paymentReads, *a.payment);
    }
    return labNo;
}

}  // namespace booking
