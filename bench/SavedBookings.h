#pragma once
// A laboratory's bookings filled in bulk as the booking save writes them, for the
// report benches: every column the save writes, with the values it writes (empty
// texts where it writes them, department numbers left to the settings that ask
// for them), each booking's rows next to each other as a save leaves them, and the
// masters the report screens read. Booking n (from 1):
//   - consultant C(n mod 200) of 200, "Dr C..."; a panel of 20 on every third;
//   - five test rows: T1 ... T5 at 200, or on every tenth (n mod 10 = 5) T1 and T2
//     and the profile PF1 at 600, whose three member rows carry its rate;
//   - billed 1000 (900 after a concession of 10 % on every fifth), 400 paid at
//     booking: its "LR" and "LP" vouchers and its payment register row;
//   - a later payment of 100 on every tenth (n mod 10 = 0), as the payment save
//     posts it: its "PP" vouchers and register row;
//   - cancelled on one in a hundred (n mod 100 = 50) as the cancellation leaves it,
//     the next day: its vouchers at nought, and a register row of its own giving
//     back each receipt (the 400, and the later 100).
// 300 tests in 12 departments (T1 ... T5 in D01 ... D05), 10 PROs linking the
// consultants, each PRO 20 of them.
// tests/reports compares bookings of each shape with the same bookings saved
// through the program, column by column.
#include <QStringList>

#include "BulkBookings.h"
#include "app/core/InTransaction.h"

namespace benchsupport {

constexpr int kConsultants = 200, kPanels = 20, kPros = 10, kDepartments = 12, kLibraryTests = 300;

inline QString consultantCode(int i) {
    return QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
}
inline QString departmentCode(int d) {
    return QStringLiteral("D%1").arg(d, 2, 10, QLatin1Char('0'));
}
// The department of library test Tn.
inline int testDepartment(int n) {
    return n <= 5 ? n : n % kDepartments + 1;
}
constexpr int kProfileDepartment = 10;

// The test library, departments, consultants, panels and PROs of the bookings. The
// tables must exist; the five tests of a plain BulkBookings are replaced.
inline void AddReportMasters(db::Connection& c) {
    core::InTransaction(c, [&] {
        c.execute(
            QStringLiteral("delete from testlib where code in ('T1', 'T2', 'T3', 'T4', "
                           "'T5', 'PF1')"));
        c.execute(QStringLiteral("delete from testlibhead where code = 'H'"));
        db::Statement dept =
            c.prepare(QStringLiteral("insert into dept (code, name) values (?, ?)"));
        db::Statement head = c.prepare(
            QStringLiteral("insert into testlibhead (code, name, dcode) values (?, ?, ?)"));
        for (int d = 1; d <= kDepartments; ++d) {
            dept.execute({departmentCode(d), QStringLiteral("Dept ") + departmentCode(d)});
            head.execute({QStringLiteral("H%1").arg(d, 2, 10, QLatin1Char('0')),
                          QStringLiteral("Head %1").arg(d), departmentCode(d)});
        }
        db::Statement test = c.prepare(QStringLiteral(
            "insert into testlib (code, name, lcode, dcode, ismain, rate, ispf, isgrp, ispkg) "
            "values (?, ?, ?, ?, 'Y', ?, ?, 'N', 'N')"));
        db::Statement member =
            c.prepare(QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, ?)"));
        auto headOf = [](int d) { return QStringLiteral("H%1").arg(d, 2, 10, QLatin1Char('0')); };
        for (int n = 1; n <= kLibraryTests; ++n) {
            const QString code = QStringLiteral("T%1").arg(n);
            const int d = testDepartment(n);
            test.execute({code, QStringLiteral("Test %1").arg(n), headOf(d), departmentCode(d),
                          n <= 5 ? 200 : 100, QStringLiteral("N")});
            member.execute({code, code, 1});
        }
        test.execute({QStringLiteral("PF1"), QStringLiteral("Profile 1"),
                      headOf(kProfileDepartment), departmentCode(kProfileDepartment), 600,
                      QStringLiteral("Y")});
        for (int m = 1; m <= 3; ++m)
            member.execute({QStringLiteral("PF1"), QStringLiteral("T%1").arg(m + 5), m});
        db::Statement cons =
            c.prepare(QStringLiteral("insert into consmast (code, name) values (?, ?)"));
        for (int i = 0; i < kConsultants; ++i)
            cons.execute({consultantCode(i), QStringLiteral("Dr ") + consultantCode(i)});
        db::Statement panel =
            c.prepare(QStringLiteral("insert into panel (code, name) values (?, ?)"));
        for (int p = 1; p <= kPanels; ++p)
            panel.execute({QStringLiteral("P%1").arg(p, 2, 10, QLatin1Char('0')),
                           QStringLiteral("Panel %1").arg(p)});
        db::Statement pro =
            c.prepare(QStringLiteral("insert into promast (code, name) values (?, ?)"));
        db::Statement link =
            c.prepare(QStringLiteral("insert into protr (code, cons) values (?, ?)"));
        for (int p = 1; p <= kPros; ++p)
            pro.execute({QStringLiteral("PRO%1").arg(p, 2, 10, QLatin1Char('0')),
                         QStringLiteral("PRO %1").arg(p)});
        for (int i = 0; i < kConsultants; ++i)
            link.execute({QStringLiteral("PRO%1").arg(i % kPros + 1, 2, 10, QLatin1Char('0')),
                          consultantCode(i)});
    });
}

struct SavedFill {
    int count = 0;
    int perDay = kBookingsPerDay;
    int first = 1;                           // the number of the first booking
    QString user = QStringLiteral("bench");  // who saved them
};

// Fills the bookings first ... first + count - 1, the last of them today.
inline void FillSavedBookings(db::Connection& conn, const SavedFill& f) {
    const bool server = conn.dialect() == db::Dialect::MySql;
    const int last = f.first + f.count - 1;
    const QString first = BulkBookings::firstDay(f.count, f.perDay).toIso().left(10);
    conn.beginTransaction();
    QString from;
    if (server) {
        from = QStringLiteral("seq_%1_to_%2 s").arg(f.first).arg(last);
    } else {
        conn.execute(QStringLiteral("create temporary table bulk_seq (seq integer primary key)"));
        conn.execute(QStringLiteral("create temporary table bulk_slot (seq integer primary key)"));
        db::Statement s = conn.prepare(QStringLiteral("insert into bulk_seq values (?)"));
        for (int i = f.first; i <= last; ++i) s.execute({i});
        db::Statement t = conn.prepare(QStringLiteral("insert into bulk_slot values (?)"));
        for (int i = 1; i <= 6; ++i) t.execute({i});
        from = QStringLiteral("bulk_seq s");
    }
    // The rows of each booking's slots 1 ... n: its test rows, vouchers, receipts.
    auto perBooking = [&](int n) {
        return from + (server ? QStringLiteral(" cross join seq_1_to_%1 t").arg(n)
                              : QStringLiteral(" cross join bulk_slot t"));
    };
    auto mod = [&](const QString& a, int n) {
        return QStringLiteral("(") + a +
               (server ? QStringLiteral(" mod ") : QStringLiteral(" % ")) + QString::number(n) +
               QStringLiteral(")");
    };
    auto concat = [&](const QStringList& parts) {
        return server
                   ? QStringLiteral("concat(") + parts.join(QStringLiteral(", ")) +
                         QStringLiteral(")")
                   : QStringLiteral("(") + parts.join(QStringLiteral(" || ")) + QStringLiteral(")");
    };
    auto padded = [&](const QString& n, int width) {
        return server ? QStringLiteral("lpad(%1, %2, '0')").arg(n).arg(width)
                      : QStringLiteral("printf('%0") + QString::number(width) +
                            QStringLiteral("d', ") + n + QStringLiteral(")");
    };
    auto num = [&](const char* prefix, int width) {
        return concat({QStringLiteral("'") + QLatin1String(prefix) + QStringLiteral("'"),
                       padded(QStringLiteral("s.seq"), width)});
    };
    const QString index = QStringLiteral("(s.seq - %1)").arg(f.first);
    const QString dayNo = server ? QStringLiteral("floor(%1 / %2)").arg(index).arg(f.perDay)
                                 : QStringLiteral("(%1 / %2)").arg(index).arg(f.perDay);
    const QString minute = QStringLiteral("(420 + %1 * 2)").arg(mod(index, f.perDay));
    const QString day =
        server ? QStringLiteral("(timestamp('%1') + interval %2 day)").arg(first, dayNo)
               : QStringLiteral("datetime('%1', '+' || %2 || ' days')").arg(first, dayNo);
    const QString when =
        server ? QStringLiteral("(timestamp('%1') + interval %2 day + interval %3 minute)")
                     .arg(first, dayNo, minute)
               : QStringLiteral("datetime('%1', '+' || %2 || ' days', '+' || %3 || ' minutes')")
                     .arg(first, dayNo, minute);
    // A cancellation is stamped the next day, at the booking's time.
    const QString cancelStamp = server ? QStringLiteral("(%1 + interval 1 day)").arg(when)
                                       : QStringLiteral("datetime(%1, '+1 days')").arg(when);
    const QString labno = num("LB-", 7), pcode = num("P", 7), rct = num("R-", 8),
                  prct = num("P-", 8), refund = num("Q-", 8), laterRefund = num("S-", 8),
                  name = concat({QStringLiteral("'Patient '"), QStringLiteral("s.seq")});
    const QString cons =
        concat({QStringLiteral("'C'"), padded(mod(QStringLiteral("s.seq"), 200), 3)});
    const QString panel =
        QStringLiteral("case when %1 = 0 then %2 else '' end")
            .arg(
                mod(QStringLiteral("s.seq"), 3),
                concat({QStringLiteral("'P'"),
                        padded(mod(QStringLiteral("s.seq / 3"), 20) + QStringLiteral(" + 1"), 2)}));
    // Integer division on both: seq / 3 is a decimal on MariaDB.
    const QString panelExpr =
        server ? QString(panel).replace(QStringLiteral("s.seq / 3"), QStringLiteral("s.seq div 3"))
               : panel;
    const QString conc = mod(QStringLiteral("s.seq"), 5) + QStringLiteral(" = 0");
    const QString profile = mod(QStringLiteral("s.seq"), 10) + QStringLiteral(" = 5");
    const QString later = mod(QStringLiteral("s.seq"), 10) + QStringLiteral(" = 0");
    const QString cancelled = mod(QStringLiteral("s.seq"), 100) + QStringLiteral(" = 50");
    const QString net = QStringLiteral("case when %1 then 900 else 1000 end").arg(conc);
    auto unlessCancelled = [&](const QString& v) {
        return QStringLiteral("case when %1 then 0 else %2 end").arg(cancelled, v);
    };
    const db::Params user{f.user};
    const base::Value zeroDate{base::DateTime::zero()};

    conn.execute(
        QStringLiteral("insert into patient (code, pre, name, sex, age, mons, days, panel, addr1, "
                       "addr2, addr3, phone1, mobile, gname, nation, nameregion, loginid, "
                       "isuploaded, ismodified) select ") +
        pcode + QStringLiteral(", '', ") + name + QStringLiteral(", 'M', 40, 0, 0, ") + panelExpr +
        QStringLiteral(", '', '', '', '', '', '', '', '', '', 0, 0 from ") + from +
        QStringLiteral(" order by s.seq"));
    conn.execute(
        QStringLiteral(
            "insert into labm (labno, pcode, tdate, refcon, samcon, concauth, ramt, amt, conca, "
            "concp, paid, rctno, patno, mrdtype, mrdno, dcode, panel, cashval, consname, patname, "
            "testcodes, testnames, roomno, concdescr, pd, refcon1, refcon2, homecoll, hcollamt, "
            "consname1, consname2, collcent, isend, isuploaded, panelid, diagnosis, treatdoc, "
            "mscheme, mplan, moptionn, mmainmember, mmemberno, mauthorisation, depno, "
            "investigation, ismodified, patage, patmons, patdays, patsex, cancellab, canceldate, "
            "canceluser, cancelreason, originalamt, orgamt, orgconca, orgpaid) select ") +
            labno + QStringLiteral(", ") + pcode + QStringLiteral(", ") + when +
            QStringLiteral(", ") + cons + QStringLiteral(", '', '', ") +
            unlessCancelled(QStringLiteral("1000")) + QStringLiteral(", ") + unlessCancelled(net) +
            QStringLiteral(", ") +
            unlessCancelled(QStringLiteral("case when %1 then 100 else 0 end").arg(conc)) +
            QStringLiteral(", case when %1 then 10 else 0 end, ").arg(conc) +
            unlessCancelled(QStringLiteral("400")) + QStringLiteral(", ") + rct +
            QStringLiteral(", '', '', '', '', ") + panelExpr + QStringLiteral(", 'CASH', ") +
            concat({QStringLiteral("'Dr '"), cons}) + QStringLiteral(", ") + name +
            QStringLiteral(", case when %1 then 'T1,T2,PF1' else 'T1,T2,T3,T4,T5' end, case when "
                           "%1 then 'Test 1,Test 2,Profile 1' else 'Test 1,Test 2,Test 3,Test "
                           "4,Test 5' end, '', '', 'D', '', '', 'N', 0, '', '', '', 'N', 0, '', "
                           "'', '', '', '', '', '', '', '', '', '', 0, 40, 0, 0, 'M', ")
                .arg(profile) +
            QStringLiteral("case when %1 then 1 end, case when %1 then %2 end, case when %1 then "
                           "? end, case when %1 then 'duplicate' end, case when %1 then 1000 end, "
                           "case when %1 then %3 end, case when %1 then %4 end, case when %1 then "
                           "%5 end from ")
                .arg(cancelled, cancelStamp, net,
                     QStringLiteral("case when %1 then 100 else 0 end").arg(conc),
                     QStringLiteral("case when %1 then 500 else 400 end").arg(later)) +
            from + QStringLiteral(" order by s.seq"),
        user);

    // Test rows: slots 1 and 2 are T1 and T2; 3 to 5 are T3 to T5, or the profile's
    // members T6 to T8 under PF1 at its rate.
    const QString slot = QStringLiteral("t.seq");
    const QString plainCode = concat({QStringLiteral("'T'"), slot});
    const QString member = QStringLiteral("%1 and %2 > 2").arg(profile, slot);
    const QString deptOfPlain = concat({QStringLiteral("'D0'"), slot});
    conn.execute(
        QStringLiteral("insert into labtest (labno, pcode, bcode, tcode, rate, tdate, comments, "
                       "isperf, ischk, isprnt, isdlv, dcode, booksno, consp, consa, taxperc, "
                       "taxamt, isuploaded, ismodified, hideinduplicate) select ") +
        labno + QStringLiteral(", ") + pcode +
        QStringLiteral(", case when %1 then 'PF1' else %2 end").arg(member, plainCode) +
        QStringLiteral(", case when %1 then %2 else %3 end")
            .arg(member, concat({QStringLiteral("'T'"), QStringLiteral("(t.seq + 3)")}),
                 plainCode) +
        QStringLiteral(", case when %1 then 600 else 200 end, ").arg(member) + when +
        QStringLiteral(", '', 'N', 'N', 'N', 'N', case when %1 then '%2' else %3 end, 2 * %4, "
                       "0, 0, 0, 0, 0, 0, 0 from ")
            .arg(member, departmentCode(kProfileDepartment), deptOfPlain, slot) +
        perBooking(5) + (server ? QString() : QStringLiteral(" where t.seq <= 5")) +
        QStringLiteral(" order by s.seq, t.seq"));

    // Vouchers: the bill pair, the booking's payment pair, and the later payment's.
    const QString tc = QStringLiteral(
        "case when t.seq <= 2 then 'LR' when t.seq <= 4 then 'LP' "
        "else 'PP' end");
    const QString vcode = concat({tc, padded(QStringLiteral("s.seq"), 6)});
    const QString drcr = QStringLiteral("case when t.seq in (1, 4, 6) then 'D' else 'C' end");
    const QString acode = QStringLiteral(
        "case when t.seq in (1, 3, 5) then 'PCA' when t.seq = 2 then 'SALE' else 'CASH' end");
    const QString amount = QStringLiteral(
                               "case when t.seq <= 2 then %1 when t.seq <= 4 then %2 "
                               "else %3 end")
                               .arg(unlessCancelled(net), unlessCancelled(QStringLiteral("400")),
                                    unlessCancelled(QStringLiteral("100")));
    const QString receipt = QStringLiteral(
                                "case when t.seq <= 2 then '' when t.seq <= 4 then %1 "
                                "else %2 end")
                                .arg(rct, prct);
    conn.execute(
        QStringLiteral("insert into accounts (billno, acode, amt, vdate, chqdt, narr, vcode, drcr, "
                       "tc, active, chqno, bank, rectno, username, refno) select '', ") +
            acode + QStringLiteral(", ") + amount +
            // The payment screen dates a later payment by its day.
            QStringLiteral(", case when t.seq <= 4 then %1 else %2 end, ").arg(when, day) + day +
            QStringLiteral(", '', ") + vcode + QStringLiteral(", ") + drcr + QStringLiteral(", ") +
            tc + QStringLiteral(", 'Y', '', '', ") + receipt + QStringLiteral(", ?, ") + labno +
            QStringLiteral(" from ") + perBooking(6) + QStringLiteral(" where t.seq <= 4 or ") +
            later + QStringLiteral(" order by s.seq, t.seq"),
        user);
    conn.execute(
        QStringLiteral("insert into payment (rectno, labno, sno, paymode, chqno, bankname, pcode, "
                       "username, cancel, amt, drcr, narr, chqdt, bdate, isuploaded) select "
                       "case when t.seq = 1 then ") +
            rct + QStringLiteral(" else ") + prct + QStringLiteral(" end, ") + labno +
            QStringLiteral(", t.seq, 'C', '', '', ") + pcode +
            QStringLiteral(", ?, 'N', case when t.seq = 1 then 400 else 100 end, 'C', ") +
            concat({QStringLiteral("'Payment for '"), name, QStringLiteral("'('"), labno,
                    QStringLiteral("')'")}) +
            QStringLiteral(", case when t.seq = 1 then ? else %1 end, ").arg(day) + day +
            QStringLiteral(", 0 from ") + perBooking(2) +
            QStringLiteral(" where t.seq = 1 or (t.seq = 2 and ") + later +
            QStringLiteral(") order by s.seq, t.seq"),
        {f.user, zeroDate});
    // The cancellation gives back every receipt, the booking's and the later one:
    // a register row of its own for each, dated the cancellation.
    conn.execute(
        QStringLiteral("insert into payment (rectno, labno, sno, paymode, chqno, bankname, pcode, "
                       "username, cancel, amt, drcr, narr, chqdt, bdate, isuploaded) select "
                       "case when t.seq = 1 then ") +
            refund + QStringLiteral(" else ") + laterRefund + QStringLiteral(" end, ") + labno +
            QStringLiteral(", case when %1 then 2 else 1 end + t.seq, 'C', '', '', ").arg(later) +
            pcode + QStringLiteral(", ?, 'N', case when t.seq = 1 then -400 else -100 end, 'D', ") +
            concat({QStringLiteral("'Refund of receipt '"),
                    QStringLiteral("case when t.seq = 1 then %1 else %2 end").arg(rct, prct),
                    QStringLiteral("' on cancellation of '"), labno}) +
            QStringLiteral(", ?, ") + cancelStamp + QStringLiteral(", 0 from ") + perBooking(2) +
            QStringLiteral(" where ") + cancelled +
            QStringLiteral(" and t.seq <= 2 and (t.seq = 1 or ") + later +
            QStringLiteral(") order by s.seq, t.seq"),
        {f.user, zeroDate});
    if (!server) {
        conn.execute(QStringLiteral("drop table bulk_seq"));
        conn.execute(QStringLiteral("drop table bulk_slot"));
    }
    conn.commit();
    // The server plans by its statistics; the local file keeps none, as the program
    // never gathers them.
    if (server)
        conn.query(
            QStringLiteral("analyze table labm, labtest, patient, accounts, payment, "
                           "testlib, consmast, panel, protr"));
}

}  // namespace benchsupport
