// A harness for trying the accounting prompts and forms by hand: nothing in the
// program opens them, so this opens each as its tests do, in a real window, on a
// small database with the accounting side's tables, one after the other, and
// prints what a caller would read back. It runs only when asked (CORV_TRYOUT=1,
// with a real display: -platform xcb); otherwise it is skipped.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

#include "AccountingTables.h"
#include "app/accounts/FRMVFIT.h"
#include "app/accounts/billpageset.h"
#include "app/accounts/chkprintdet.h"
#include "app/accounts/frmBatchDet.h"
#include "app/accounts/frmchqprint.h"
#include "app/accounts/frmstax.h"
#include "app/core/Statements.h"
#include "platform/ui/Prompter.h"

namespace {

class AccountingScreensTryout : public testsupport::LabDatabaseTest {};

// Flushed at once, so that a line is seen while the next form is still open, even when the output
// goes to a pipe.
void tryoutSay(const QString& s) {
    std::printf("tryout: %s\n", qPrintable(s));
    std::fflush(stdout);
}

// The tables are filled first, then each chosen screen runs in its own block: its inputs are set,
// exec() holds the test until the form is closed, and the outcome is printed from the form's
// fields or from the table it works on. Nothing is asserted; the person at the screen judges the
// result.
TEST_P(AccountingScreensTryout, OpensEachInARealWindowWhenAsked) {
    // This comes before the setup, so a skipped run creates no tables.
    if (qEnvironmentVariable("CORV_TRYOUT") != QLatin1String("1"))
        GTEST_SKIP() << "set CORV_TRYOUT=1 to try the screens by hand";
    ui::setPrompter(nullptr);  // the real message boxes
    // This has to precede the inserts below, as it creates the client table they fill.
    testsupport::CreateAccountingTables(lab);
    testsupport::CreateDeclaredTables(
        {"HEADMAST", "QV_PATNO_BILLHEAD", "BankSetting", "pageset", "billpos"});
    for (const char* l :
         {"('SBI', 'State Bank', 'G1', 'BANK', 0)", "('HDFC', 'Hdfc Bank', 'G1', 'BANK', 0)",
          "('CASH', 'Cash', 'G1', 'ASSETS', 0)"})
        lab.conn->execute(QStringLiteral("insert into client values ") + l);
    lab.conn->execute("create table staxmast (code char(10), name varchar(30))");
    for (const char* r : {"('VAT5', 'Vat 5%')", "('VAT12', 'Vat 12%')", "('EXEMPT', 'Exempt')"})
        lab.conn->execute(QStringLiteral("insert into staxmast values ") + r);
    int n = 0;
    // A braced list is evaluated from left to right, so ++n is done before arg(n) reads it: the
    // first row is 1, H1, Room Charges.
    for (const char* h : {"Room Charges", "Doctor Visits", "Medicines"})
        lab.conn->execute("insert into HEADMAST (SRNO, CODE, Name) values (?, ?, ?)",
                          {++n, QString("H%1").arg(n), QString(h)});
    for (int i = 1; i <= 5; ++i)
        lab.conn->execute("insert into QV_PATNO_BILLHEAD (Patno, sno, Name) values ('IP1', ?, ?)",
                          {i, QString("Own heading %1").arg(i)});

    // Not set, it opens every screen; set to "batch", say, only that block runs. The names must
    // match the wanted() calls below exactly, including case, or nothing opens.
    const QString only = qEnvironmentVariable("CORV_TRYOUT_SCREEN");
    auto wanted = [&](const char* name) { return only.isEmpty() || only == QLatin1String(name); };
    if (wanted("frmstax")) {
        accounts::frmstax p;
        p.formcap = "Tax Category";
        p.tablename = "staxmast";
        p.CODEFLD = "code";
        p.chkfldqry = "select code, name from staxmast";
        // A code that staxmast holds, so the form starts from a value its query can find.
        p.prvvalue = "VAT5";
        p.exec();
        tryoutSay(QString("frmstax quit=%1 code=[%2]").arg(p.quit).arg(p.Text1->text()));
    }
    if (wanted("FRMVFIT")) {
        accounts::FRMVFIT p;
        p.formcap = "Tax Category";
        p.tablename = "staxmast";
        p.CODEFLD = "code";
        p.chkfldqry = "select code, name from staxmast";
        p.prvvalue = "VAT12";
        p.prvvfit = "N";
        p.exec();
        // The controls are read after exec() has returned, which works because p lives until the
        // end of the block.
        tryoutSay(QString("FRMVFIT quit=%1 code=[%2] vfit=[%3]")
                      .arg(p.quit)
                      .arg(p.Text1->text(), p.Combo1->currentText()));
    }
    if (wanted("times")) {
        accounts::chkprintdet f;
        // The same form class serves the "headings" block below; the flag set before exec() tells
        // it which job it has.
        f.isFromAddBillItem = true;
        f.ServCode = "XRAY";
        f.exec();
        tryoutSay("times " + f.fromdate.format("dd/MMM/yyyy hh:nn:ss") + " to " +
                  f.todate.format("dd/MMM/yyyy hh:nn:ss"));
    }
    if (wanted("cheque")) {
        accounts::frmchqprint f;
        f.exec();
        // The outcome is read from BankSetting rather than from the form, so this prints what is
        // really stored.
        db::Recordset rs = lab.conn->query(
            "select Bcode, codeValue, Name, frmleft, frmtop, frmfont, frmbold, ptop, pleft from "
            "BankSetting order by Bcode, codeValue");
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) cells << core::ToStr(rs.value(i));
            tryoutSay("cheque " + cells.join("|"));
        }
    }
    if (wanted("batch")) {
        // These tables are made here and not in the common setup, so they exist only when the
        // batch screen is wanted.
        lab.conn->execute(
            "create table medimast (code char(10), Name varchar(50), IsBatch float, mrp float, "
            "rate float, taxp float, saltcode char(10))");
        lab.conn->execute(
            "create table StoreBillTr (icode char(10), gcode char(10), codefld1 varchar(20), "
            "expdt date, mrp float, qty float, QtyPerPack float, tc char(2), RI char(1), cancel "
            "char(1), BILLNO char(10))");
        lab.conn->execute(
            "insert into medimast values ('PCM500', 'Paracetamol 500', 1, 9, 8, 5, '')");
        // Expiry dates are counted from the server's date, so the mix of expired and unexpired
        // batches stays the same whenever this is run.
        const QDate today = core::ServerNow().toQDateTime().date();
        int k = 0;
        // Makes batches BT1 to BT5, the last one expired two months ago. Price and quantity follow
        // k, so the printed choice can be recognised: BT3 has an mrp of 13 and a quantity of 15.
        // Only the month and year of d are used, the day being fixed at 10.
        for (int months : {1, 3, 4, 14, -2}) {
            const QDate d = today.addMonths(months);
            lab.conn->execute(
                "insert into StoreBillTr values ('PCM500', 'ST1', ?, ?, ?, ?, 10, 'PU', 'R', 'N', "
                "'P1')",
                {QString("BT%1").arg(++k), base::DateTime::fromParts(d.year(), d.month(), 10),
                 10.0 + k, 5.0 * k});
        }
        // Unlike the five rows above, this one has no expiry date, an mrp of 0 and SA instead of
        // PU as its tc.
        lab.conn->execute(
            "insert into StoreBillTr values ('PCM500', 'ST1', 'BT9', null, 0, 3, 10, 'SA', 'R', "
            "'N', 'S1')");
        accounts::frmBatchDet f;
        // Given in lower case although the tables hold PCM500, so the lookup has to cope with the
        // difference.
        f.icode = "pcm500";
        f.GCODE = "ST1";
        f.exec();
        tryoutSay(QString("batch [%1] qty %2 mrp %3 expiry %4")
                      .arg(f.batch.BatchNo)
                      .arg(f.batch.qty)
                      .arg(f.batch.MRP)
                      .arg(f.batch.Expiry.format("dd/MMM/yyyy")));
    }
    if (wanted("headings")) {
        auto* f = new accounts::chkprintdet;
        f->patno = "IP1";
        f->isfromBillHEadings = true;
        f->exec();
        // Carries out deletions posted with deleteLater() now, as the test body does not return to
        // an event loop between the screens. The form must not be used after this line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::Recordset rs = lab.conn->query(
            "select sno, Name from QV_PATNO_BILLHEAD where Patno = 'IP1' order by sno");
        for (; !rs.eof(); rs.moveNext())
            tryoutSay("heading " + core::ToStr(rs.value(0)) + " " + core::ToStr(rs.value(1)));
    }
    // The bill format of CORV_TRYOUT_FORMAT ("01" when not set), opened twice so
    // that what was saved is seen again.
    for (int round = 0; round < 2 && wanted("billpageset"); ++round) {
        const QString format = qEnvironmentVariable("CORV_TRYOUT_FORMAT", "01");
        // A new form in each round, so the second can show the first round's changes only if they
        // were stored.
        accounts::billpageset f;
        f.FormatCode = format;
        f.exec();
        for (const QString& r : lab.rowsOf(
                 "select code, pos, cwidth, ln from billpos where tc = ? order by pos", {format}))
            tryoutSay("billpos " + r);
        for (const QString& r :
             lab.rowsOf("select items, lmargin, maxpagewidth, note1, printstyle, reptype from "
                        "pageset where code = ?",
                        {format}))
            tryoutSay("pageset " + r);
    }
}

// One backend only, so each screen is opened for a single database and not again for another.
INSTANTIATE_TEST_SUITE_P(Databases, AccountingScreensTryout,
                         testing::Values(testsupport::LabBackend::LocalFile),
                         testsupport::labBackendName);

}  // namespace
