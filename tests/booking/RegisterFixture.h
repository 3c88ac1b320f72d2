/*
 * Prepares a database for the register searches and fills it by direct inserts on lab.conn,
 * without going through the booking save. Setup runs first and leaves the server's time in now,
 * from which a test can work out the dates it passes in. Booking, test and patient rows are tied
 * only by the labno and patient code the caller repeats.
 */
#pragma once
// Bookings for the register searches: written as rows, with their patients and
// test rows, dated relative to the clock the searches count from.
#include "BookingLibrary.h"
#include "app/core/Statements.h"

namespace bookingtest {

class RegisterTest : public BookingTest {
protected:
    void SetUp() override {
        BookingTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone; without this
        // check the steps below would still run.
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"tagmemo", "Lab_Approval_SelectedUsers",
                                           "Lab_Approval_Selection_Details", "USERPERM",
                                           "collcentre", "panel"});
        now = core::ServerNow();
    }

    // The last two fields may be left out: {"CBC", "Y", "N", "5"} gets dept HAEM and an empty dno.
    struct Test {
        const char* code;
        const char* performed;  // IsPerf
        const char* printed;    // IsPrnt
        const char* result;     // tval
        const char* dept = "HAEM";
        const char* dno = "";
    };
    // A booking of the patient (none: no patient row) with its test rows.
    void addBooking(const QString& labno, const base::DateTime& when, const QString& patient,
                    const std::vector<Test>& tests, const QString& approvedBy = {},
                    const QString& bookedName = {}) {
        // An approvedBy left out is a null QString and is stored as NULL, while "" is stored as an
        // empty string. An empty bookedName becomes "Booked " plus the labno.
        lab.conn->execute(
            "insert into labm (labno, tdate, pcode, patname, amt, consname, testnames, "
            "approvedby, collcent, cashval, panel) values (?, ?, ?, ?, ?, ?, ?, ?, 'CC1', "
            "'Cash', '')",
            {labno, when, patient,
             bookedName.isEmpty() ? QStringLiteral("Booked ") + labno : bookedName, 250,
             QStringLiteral("Dr Mehta"), QStringLiteral("Complete Blood Count, Sugar"),
             approvedBy.isNull() ? base::Value::null() : base::Value(approvedBy)});
        // Restarts for each booking, so two tests get booksno 1 and 2.
        int sno = 0;
        for (const Test& t : tests)
            lab.conn->execute(
                "insert into labtest (labno, tcode, bcode, booksno, isperf, isprnt, tval, tdate, "
                "dcode, dno, pcode) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {labno, QString::fromLatin1(t.code), QString::fromLatin1(t.code), ++sno,
                 QString::fromLatin1(t.performed), QString::fromLatin1(t.printed),
                 QString::fromLatin1(t.result), when, QString::fromLatin1(t.dept),
                 QString::fromLatin1(t.dno), patient});
    }
    // Patients added with the defaults share one mobile and address.
    void addPatient(const QString& code, const QString& name, int age, const QString& sex,
                    const QString& mobile = QStringLiteral("9800000000"),
                    const QString& addr = QStringLiteral("MG Road")) {
        lab.conn->execute(
            "insert into patient (code, name, age, sex, mobile, addr1) values (?, ?, ?, ?, ?, ?)",
            {code, name, age, sex, mobile, addr});
    }

    base::DateTime now;
};

}  // namespace bookingtest
