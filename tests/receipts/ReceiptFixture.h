// The text receipts' fixture: bookings saved through the booking save, a
// Dosformat row, the settings the receipts read, the text printer writing to a
// work file, and golden files to compare its bytes with.
#pragma once
#include <gtest/gtest.h>

#include <QFile>

#include "app/core/Formatting.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/fileName.h"
#include "app/printing/printclass.h"
#include "booking/SaveFixture.h"
#include "labreport/ReportSettingsInMemory.h"

namespace receiptstest {

using testsupport::LabBackend;

// Leaves each test four saved bookings, LB-0000001 to LB-0000004, whose amounts, ages and pay
// modes the golden files and the derived suites count on. Changing a value here changes bytes
// expected elsewhere.
class ReceiptFixture : public bookingtest::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function only, so it is
        // tested here before lab.conn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        printing::InitPrinterControlCodes();
        testsupport::CreateDeclaredTables({"Dosformat"});
        // Two footer lines carry {USERNAME}, one at the end and one in mid-line, and some lines
        // are empty. Tests change pglen or delete the row.
        lab.conn->execute(
            "insert into dosformat (rcthd1, rcthd2, rcthd3, rcthd4, rcthd5, rctft1, rctft2, "
            "rctft3, rctft4, rctft5, lmargin, tmargin, pglen) values ('CITY LABORATORY', "
            "'12 Market Road', '', 'Phone 020-555', '', '', 'Received by {USERNAME}', '', "
            "'Thank you', 'Page {USERNAME} end', 0.75, 0.5, 11)");
        for (const auto& [code, value] : {std::pair{"sycurrsymb", "Rs."},
                                          {"sycurrcent", "Paise"},
                                          {"sycurrcomm", "Y"},
                                          {"lbdlabno", "Y"},
                                          {"Reqrepdate", "N"},
                                          {"lbrcprnstyl", "D"},
                                          {"sypg12inch", "N"}})
            lab.setSetting(code, value);
        core::SetMillionCommaStyle(false);
        labreporttest::SetReportSetting("lbasregno", "Lab No.");
        labreporttest::SetReportSetting("ispriMobil", "Y");
        labreporttest::SetReportSetting("mobileas", "Mobile");
        lab.conn->execute("insert into dept (code, name) values ('HAEM', 'Haematology')");
        // A user name holding template text: printed as it stands.
        core::app().currentUserName = "asha{1}`b`";
        // Answers at once instead of opening the print window, and sends the text to the file that
        // printed() reads. The asker outlives the test, so TearDown puts it back.
        printing::textPrintOptionsAsker() = [] {
            printing::TextPrintOptions o;
            o.filname = QStringLiteral("receipt.txt");
            return std::optional(o);
        };
        // Runs last, once settings, department and user name are in place. A failed save returns
        // only from that call, so derived SetUps look at HasFatalFailure again.
        saveFixtureBookings();
    }
    void TearDown() override {
        printing::textPrintOptionsAsker() = &printing::fileName::ask;
        core::ReportSettingsCache().reset();
        SaveTest::TearDown();
    }

    void saveFixtureBookings() {
        // Cash with concession and home collection, a name prefix, age 1.5 and sex m.
        auto first = entry({"CBC", "GLU"}, "LB-0000001");
        first.tamtPAID = "150";
        ASSERT_TRUE(save(first));
        // The amounts agree with each other: 230 less 23 plus 50 is 257, and 150 paid leaves a
        // balance of 107.
        lab.conn->execute(
            "update labm set ramt = 230, conca = 23, hcollamt = 50, amt = 257, paid = 150, "
            "concdescr = 'Staff concession', dcode = 'HAEM' where labno = 'LB-0000001'");
        lab.conn->execute("update patient set age = 3, sex = 'm' where code = 'P0000001'");
        // Cheque, no prefix, age 0.4; the same test twice at one rate, and once at another.
        auto second = entry({"CBC", "ESR"}, "LB-0000002");
        second.TxtPatientID = "P0000002";
        second.precombo = "";
        second.Text3 = "Ravi Kumar";
        second.cmbpaymode = "BANK";
        second.TCHQNO = "445566";
        second.TBANK = "State Bank";
        second.TDATE = "05/01/2024";
        ASSERT_TRUE(save(second));
        // MariaDB's whole-number column turns 0.4 into 0 while the local file keeps it. Both round
        // to nothing, so one golden file serves both databases.
        lab.conn->execute(
            "update patient set pre = '', age = 0.4, sex = 'm', mobile = '' where code = "
            "'P0000002'");
        // Written straight to labtest after the save, so labm keeps the amounts it was saved with.
        lab.conn->execute(
            "insert into labtest (labno, pcode, tcode, bcode, rate, dcode, booksno) values "
            "('LB-0000002', 'P0000002', 'CBC', 'CBC', 99.5, 'HAEM', 3)");
        // Credit card.
        auto third = entry({"GLU"}, "LB-0000003");
        third.TxtPatientID = "P0000003";
        third.cmbpaymode = "CREDIT CARD";
        third.TCHQNO = "AUTH77";
        third.TBANK = "City Bank";
        ASSERT_TRUE(save(third));
        // No payment row.
        auto fourth = entry({"ESR"}, "LB-0000004");
        fourth.TxtPatientID = "P0000004";
        ASSERT_TRUE(save(fourth));
        // labm keeps its row, so receiptOf still finds this booking's number.
        lab.conn->execute("delete from payment where labno = 'LB-0000004'");
    }
    QString receiptOf(const QString& labNo) {
        return lab.text("select rctno from labm where labno = ?", {labNo});
    }
    // ASSERT macros need a void function, so a missing file is reported with EXPECT and gives
    // empty bytes.
    QByteArray printed() {
        QFile f(lab.folder.file("receipt.txt"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // The golden file of that name; CORV_WRITE_GOLDEN=1 writes it from what was made.
    void expectGolden(const char* name, const QByteArray& made) {
        const QString golden = QStringLiteral(CORV_RECEIPT_GOLDEN "/") + QLatin1String(name);
        // Leaving this block closes the file before it is read back. In this mode the comparison
        // cannot tell the databases apart, as each run overwrites the same file.
        if (qEnvironmentVariable("CORV_WRITE_GOLDEN") == QLatin1String("1")) {
            QFile out(golden);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(made);
        }
        QFile in(golden);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(made, in.readAll()) << name;
    }
};

}  // namespace receiptstest
