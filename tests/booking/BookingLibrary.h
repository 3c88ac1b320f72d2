#pragma once
// A laboratory database with a small test library, for the booking tests.
#include "app/booking/LabTestUpdate.h"
#include "support/LabDatabase.h"

namespace bookingtest {

using testsupport::LabBackend;

class BookingTest : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        addLibrary();
    }
    // A fresh database of the same kind, with the library (after a trigger that
    // made a step fail).
    void reopen() {
        lab.close();
        ASSERT_TRUE(lab.open(GetParam()));
        addLibrary();
    }
    void addLibrary() {
        // Haematology: CBC and ESR; biochemistry: GLU, profile LFT of ALT and AST.
        lab.addHead("HH", "HAEM");
        lab.addHead("BH", "BIO");
        lab.addTest("CBC", "HH", "HAEM", 150);
        lab.addTest("ESR", "HH", "HAEM", 50);
        lab.addTest("GLU", "BH", "BIO", 80);
        lab.addTest("ALT", "BH", "BIO", 90);
        lab.addTest("AST", "BH", "BIO", 90);
        lab.addComposite("LFT", "BIO", {"ALT", "AST"});
    }

    static base::DateTime day(int hour = 10, int minute = 30) {
        return base::DateTime::fromParts(2023, 12, 15, hour, minute);
    }

    // The engine's arguments of a cash booking of the codes, as the screen passes them.
    booking::LabTestUpdateArgs booking(const QStringList& codes, const QString& labNo = {}) {
        booking::LabTestUpdateArgs a;
        a.labNo = labNo;
        for (const QString& c : codes) {
            const double rate = lab.number("select rate from testlib where code = ?", {c});
            const QString dept = lab.text("select dcode from testlib where code = ?", {c});
            a.lines << booking::BookedTestLine(c, rate, dept, {}, 0, 0, 0, 0);
            a.rateTotal += rate;
        }
        a.patientCode = "P0000001";
        a.patientName = "Asha Rao";
        a.bookingDate = day();
        a.issueDate = day().datePart();
        a.receiptNo = "R-00000001";
        a.netAmount = a.rateTotal;
        a.amountPaid = a.rateTotal;
        a.payMode = "CASH";
        a.sex = "F";
        a.ageYears = 34;
        return a;
    }

    int testRows(const QString& labNo) {
        return int(lab.number("select count(*) from labtest where labno = ?", {labNo}));
    }
    QString labm(const QString& column, const QString& labNo) {
        return lab.text(QStringLiteral("select %1 from labm where labno = ?").arg(column), {labNo});
    }
};

}  // namespace bookingtest
