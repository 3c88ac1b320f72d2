#include "LabTestUpdate.h"

#include <QSet>

#include "CompositeExpansion.h"
#include "DepartmentNumbers.h"
#include "LabNumberSeries.h"
#include "app/accounts/LabConsumables.h"
#include "app/accounts/VoucherCodes.h"
#include "app/accounts/VoucherPosting.h"
#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/RowSave.h"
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

// Reserves the booking row by inserting the lab number alone. In an add the
// insert is the test: the row's key refuses a number another booking holds.
bool reserve(db::Connection& conn, const QString& labNo, bool mustBeNew) {
    if (!mustBeNew && labmHas(conn, labNo)) return false;
    try {
        conn.execute(QStringLiteral("insert into labm (labno) values (?)"), {labNo});
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::DuplicateKey) {
            if (mustBeNew) throw labNoInUse(labNo);
            return false;
        }
        throw;
    }
    return true;
}

base::DateTime toMinute(const base::DateTime& d) {
    return base::DateTime::fromParts(d.year(), d.month(), d.day(), d.hour(), d.minute());
}

// The booking's voucher of the type, or a code drawn for it (drawn set): a drawn
// code is one no voucher row holds.
QString voucherCodeOf(db::Connection& conn, const QString& labNo, const QString& tc,
                      Notices& notices, bool& drawn) {
    db::Recordset rs = conn.query(
        QStringLiteral("select vcode from accounts where refno = ? and tc = ?"), {labNo, tc});
    const QString found = rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
    drawn = found.isEmpty();
    if (!found.isEmpty()) return found;
    base::DateTime today = base::DateTime::fromParts(1900, 1, 1);
    return accounts::NextVoucherCode(tc, today, &conn, false, &notices);
}

void postPair(db::Connection& conn, LabTestUpdateArgs& a, const QString& tc, double amount,
              const QString& patientSide, const QString& otherAccount, const QString& otherSide,
              const QString& receipt) {
    bool drawn = false;
    const QString vcode = voucherCodeOf(conn, a.labNo, tc, a.notices, drawn);
    accounts::VoucherRows rows(2);
    for (accounts::voucher& v : rows) {
        v.tc = tc;
        v.vcode = vcode;
        v.refno = a.labNo;
        v.vdate = a.bookingDate.format(QStringLiteral("dd/MMM/yyyy HH:nn:ss"));
        v.amt = amount;
        v.rectno = receipt;
    }
    rows[0].acode = QStringLiteral("PCA");
    rows[0].drcr = patientSide;
    rows[1].acode = otherAccount;
    rows[1].drcr = otherSide;
    // Both callers of the engine roll their transaction back on any failure.
    try {
        accounts::PostLabVouchers(rows, QString(), QString(), QStringLiteral("labm"), &conn, drawn,
                                  true);
    } catch (const base::Error& e) {
        // The posting's own message, shown by the save once it has rolled back.
        throw base::Error(saveerr::VouchersRefused, e.description(),
                          QStringLiteral("LabTestUpdate"));
    }
}

}  // namespace

QString BookedTestLine(const QString& code, double rate, const QString& department,
                       const QString& group, double discPerc, double discAmt, double taxPerc,
                       double taxAmt) {
    const QString sep(separator);
    return code + sep + base::numberText(rate) + sep + department + sep + group + sep +
           base::numberText(discPerc) + sep + base::numberText(discAmt) + sep +
           base::numberText(taxPerc) + sep + base::numberText(taxAmt);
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

    if (a.labNo.trimmed().isEmpty()) {
        a.labNo = NewSeriesLabNo(a.bookingDate, a.department, &conn, &a.notices);
        if (a.labNo.isEmpty())
            throw base::Error(saveerr::NoLabNo,
                              QStringLiteral("No new lab number can be generated; the booking is "
                                             "not saved"),
                              QStringLiteral("LabTestUpdate"));
    }
    const QString& labNo = a.labNo;
    a.created = reserve(conn, labNo, a.mustBeNew);

    // The booked items, expanded into their tests in booking order.
    std::vector<clstestbook> expanded;
    QStringList bookedCodes, testCodes, testNames;
    int counter = 0;
    QStringList lineCodes;
    for (const QString& line : a.lines) lineCodes << core::Token(1, line, separator);
    // The items' members and names, each read for all the items at once.
    const auto members = ReadMemberRows(lineCodes, conn);
    const auto names = ReadTestNames(lineCodes, conn);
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
    {
        db::Recordset rs =
            conn.query(QStringLiteral("select tcode, bcode from labtest where labno = ?"), {labNo});
        for (; !rs.eof(); rs.moveNext()) {
            existingCodes << core::ToStr(rs.value(0));
            existingKeys.insert(rowKey(core::ToStr(rs.value(0)), core::ToStr(rs.value(1))));
        }
    }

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
        db::Recordset rs =
            conn.query(QStringLiteral("select isuploaded from labm where labno = ?"), {labNo});
        if (rs.eof() || core::ToDbl(rs.value(0)) != 0)
            core::AddColumnValue(m, QStringLiteral("ismodified"), 1);
    }
    core::AddColumnValue(m, QStringLiteral("PatAge"), a.ageYears);
    core::AddColumnValue(m, QStringLiteral("PatMons"), a.ageMonths);
    core::AddColumnValue(m, QStringLiteral("Patdays"), a.ageDays);
    core::AddColumnValue(m, QStringLiteral("PatSex"), a.sex);
    core::SaveRecord(QStringLiteral("LABM"), QStringLiteral("U"), m,
                     QStringLiteral("labno = ") + conn.quote(labNo), &conn);

    // The test rows.
    std::vector<accounts::qvlabbbook> issues;
    QSet<QString> seenTests;
    const base::DateTime issueDate = core::ToDate(a.issueDate);
    // New test rows are written together, in their order, before anything else
    // is written to the booking's test rows.
    std::vector<core::ColumnValues> newRows;
    auto writeNewRows = [&] {
        core::SaveRecords(QStringLiteral("LABTEST"), newRows, &conn);
        newRows.clear();
    };
    for (const clstestbook& rec : expanded) {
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
        core::AddColumnValue(t, QStringLiteral("dcode"), rec.DEPCODE);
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
            newRows.push_back(t);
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
    conn.execute(QStringLiteral("delete from labtest where labno = ? and (bcode is null or bcode "
                                "not in ") +
                     core::SqlInList(bookedCodes) + QLatin1Char(')'),
                 {labNo});

    if (a.issueConsumables) accounts::issueLabConsumables(issues, false, labNo, &conn);
    SetDepartmentNumbers(labNo, a.collCentre, a.bookingDate, a.notices, &conn);

    db::Recordset rows =
        conn.query(QStringLiteral("select count(*) from labtest where labno = ?"), {labNo});
    if (rows.eof() || core::ToDbl(rows.value(0)) <= 0)
        throw base::Error(saveerr::NoTestsBooked, QStringLiteral("Lab Test Booking not done"),
                          QStringLiteral("LabTestUpdate"));

    if (a.postVouchers) {
        postPair(conn, a, QStringLiteral("LR"), a.netAmount, QStringLiteral("D"),
                 QStringLiteral("SALE"), QStringLiteral("C"), QString());
        postPair(conn, a, QStringLiteral("LP"), a.amountPaid, QStringLiteral("C"),
                 QStringLiteral("CASH"), QStringLiteral("D"), a.receiptNo);
    }
    return labNo;
}

}  // namespace booking
