#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "MessagingTestTools.h"
#include "app/core/Counters.h"
#include "app/messaging/FrmsendSmsSettings.h"
#include "app/messaging/ResultsSms.h"
#include "app/messaging/frmsendsms.h"
#include "booking/SaveFixture.h"
#include "platform/ui/Grid.h"
#include "zvDate.h"

using namespace testsupport;
using namespace messagingtest;
using booking::BookingEntry;
using messaging::frmsendsms;

namespace {

const QString kTicked = QString(QChar(0xFE));

TEST(ResultsSmsText, TheProviderTextIsFilledAndEscaped) {
    struct Case {
        const char* provider;
        const char* mobile;
        const char* name;
        const char* result;
        const char* sms;
    };
    const Case cases[] = {
        {"to={MOBILE}&msg={SMS}", "9876543210", "test patient",
         "Date :05/Mar/2020 is HB   12.5, ESR   10",
         "to=9876543210&amp;msg=Dear TEST PATIENT Your Result for test on Date :05/Mar/2020 is "
         "HB   12.5, ESR   10"},
        {"{SMS}|{SMS}|{MOBILE}{MOBILE}|{sms}{mobile}", "98", "a", "r",
         "Dear A Your Result for test on r|Dear A Your Result for test on r|9898|{sms}{mobile}"},
        {"{SMS}", "1", " O'Neil \"Jr\" ", "HB   <5 & >2",
         "Dear O&apos;NEIL &quot;JR&quot; Your Result for test on HB   &lt;5 &amp; &gt;2"},
        {"", "1", "a", "r", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messaging::ComposeSmsText(c.provider, c.mobile, c.name, c.result), c.sms)
            << c.provider;
    EXPECT_EQ(messaging::SmsStatus("9876543210"), "Y");
    EXPECT_EQ(messaging::SmsStatus("  9876543210  "), "Y");
    EXPECT_EQ(messaging::SmsStatus("+919876543210"), "N");
    EXPECT_EQ(messaging::SmsStatus("98765"), "Y");
}

// The screen as Utilities > "Send SMS" shows it, on bookings saved as the booking
// screen saves them.
class ResultsSms : public bookingtest::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CreateDeclaredTables({QStringLiteral("SMS_Setting"), QStringLiteral("smstab")});
        core::EnsureDefaultCounters();
    }
    QString book(const QStringList& codes, const QString& name, const QString& mobile) {
        BookingEntry e = entry(codes, QStringLiteral("LB-000000%1").arg(++booked));
        // A patient of its own for each booking.
        e.TxtPatientID = QStringLiteral("P000000%1").arg(booked);
        e.Text3 = name;
        e.txtmobileno = mobile;
        EXPECT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        return e.txtlabno;
    }
    void result(const QString& labno, const QString& tcode, const QString& value) {
        lab.conn->execute(
            QStringLiteral("update labtest set tval = ? where labno = ? and tcode = ?"),
            {value, labno, tcode});
    }
    void show(frmsendsms& w) {
        w.findChild<zvDate*>("frmdte")->setValue(day().datePart());
        w.findChild<zvDate*>("todte")->setValue(day().datePart());
        QTest::mouseClick(child<QPushButton>(&w, "cmdok"), Qt::LeftButton);
    }
    void clickCell(ui::Grid* g, int row, int col) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualItemRect(g->item(row, col)).center());
    }
    int booked = 0;
};

TEST_P(ResultsSms, TheListingComposesMarksAndQueuesEachMarkedBooking) {
    lab.conn->execute(
        QStringLiteral("insert into SMS_Setting (code) values ('to={MOBILE}&msg={SMS}')"));
    const QString first = book({"CBC", "ESR"}, QStringLiteral("Ram <Kumar>"), "9876543210");
    const QString second = book({"GLU"}, QStringLiteral("No Phone"), QString());
    result(first, "CBC", QStringLiteral("12.5"));
    result(first, "ESR", QStringLiteral("{\\rtf1\\ansi {\\b 10} & up}"));
    frmsendsms w;
    w.resize(1100, 640);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    show(w);
    auto* fg = child<ui::Grid>(&w, "fg");
    ASSERT_EQ(fg->rows(), 4);  // heading, two bookings, one empty row
    int mine = fg->textMatrix(1, frmsendsms::kLabno) == first ? 1 : 2;
    int other = 3 - mine;
    const QString name = lab.text("select name from patient where mobile = '9876543210'");
    const QString resultText = "Date :15/Dec/2023 is CBC   12.5, ESR   10 & up";
    EXPECT_EQ(fg->textMatrix(mine, frmsendsms::kMark), "q");
    EXPECT_EQ(fg->textMatrix(mine, frmsendsms::kResult), resultText);
    const QString sms = "to=9876543210&amp;msg=Dear " +
                        messaging::SmsXmlEscaped(name.trimmed().toUpper()) +
                        " Your Result for test on " + messaging::SmsXmlEscaped(resultText);
    EXPECT_EQ(fg->textMatrix(mine, frmsendsms::kSms), sms);
    for (int c : {frmsendsms::kMark, frmsendsms::kResult, frmsendsms::kSms})
        EXPECT_TRUE(fg->textMatrix(other, c).isEmpty()) << c;

    // Ctrl+A marks every row that has a mobile number; the other never.
    QTest::keyClick(fg, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(w.isMarked(mine));
    EXPECT_FALSE(w.isMarked(other));
    clickCell(fg, other, frmsendsms::kLabno);
    EXPECT_FALSE(w.isMarked(other));
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text().left(5), "Dear ");
    clickCell(fg, mine, frmsendsms::kLabno);
    EXPECT_FALSE(w.isMarked(mine));
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(),
              "Dear " + name.trimmed().toUpper() + " Your Result for test on " + resultText);
    EXPECT_EQ(child<QLineEdit>(&w, "txtProvider")->text(), sms.trimmed());
    auto* fg1 = child<ui::Grid>(&w, "fg1");
    EXPECT_EQ(fg1->textMatrix(1, 1), "CBC");
    EXPECT_EQ(fg1->textMatrix(2, 1), "ESR");
    QTest::keyClick(fg, Qt::Key_Space);
    EXPECT_TRUE(w.isMarked(mine));

    // A click in the SMS text shows it and marks nothing.
    whenShown(QStringLiteral("frmsmsPreview"), [&](QWidget* p) {
        EXPECT_EQ(child<QTextEdit>(p, "txtProvider")->toPlainText(), sms);
        QTest::mouseClick(child<QPushButton>(p, "Command1"), Qt::LeftButton);
    });
    clickCell(fg, mine, frmsendsms::kSms);
    EXPECT_TRUE(w.isMarked(mine));

    QTest::mouseClick(child<QPushButton>(&w, "cmdsendsms"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&w, "cmdsendsms"), Qt::LeftButton);
    db::Recordset rows =
        lab.conn->query("select code, labno, mobile, sms, status from smstab order by code");
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(core::ToStr(rows.value(0)).trimmed(), "SMS0000001");
    EXPECT_EQ(core::ToStr(rows.value(1)).trimmed(), first);
    EXPECT_EQ(core::ToStr(rows.value(3)), sms);
    EXPECT_EQ(core::ToStr(rows.value(4)).trimmed(), "Y");
    rows.moveNext();
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(core::ToStr(rows.value(0)).trimmed(), "SMS0000002");
    rows.moveNext();
    EXPECT_TRUE(rows.eof());

    // The next listing shows the queue's date and status; unmarked, nothing is queued.
    show(w);
    mine = fg->textMatrix(1, frmsendsms::kLabno) == first ? 1 : 2;
    EXPECT_EQ(fg->textMatrix(mine, frmsendsms::kStatus), "Y");
    EXPECT_EQ(fg->textMatrix(mine, frmsendsms::kSent).size(), 11);
    QTest::mouseClick(child<QPushButton>(&w, "cmdsendsms"), Qt::LeftButton);
    EXPECT_EQ(lab.rows("smstab"), 2);
}

// Each booking shows its latest queue row whatever order the rows were written in;
// a row without a date only where the booking has none with one.
TEST_P(ResultsSms, TheListingShowsEachBookingsLatestQueueRow) {
    struct Queued {
        int booking;
        int day, hour;  // day 0 for no date
        const char* status;
    };
    const Queued queue[] = {
        {1, 15, 10, "N"}, {1, 15, 12, "Y"}, {1, 15, 11, "F"},
        {2, 0, 0, "N"},   {3, 0, 0, "N"},   {3, 14, 9, "F"},
    };
    QStringList labnos;
    for (int i = 1; i <= 4; ++i)
        labnos << book({"CBC"}, QStringLiteral("Patient %1").arg(i), "9876543210");
    int code = 0;
    for (const Queued& q : queue)
        lab.conn->execute(
            QStringLiteral("insert into smstab (code, labno, mobile, sms, sentdate, status) "
                           "values (?, ?, '9876543210', 'Dear', ?, ?)"),
            {QStringLiteral("S%1").arg(++code), labnos[q.booking - 1],
             q.day ? base::Value(base::DateTime::fromParts(2023, 12, q.day, q.hour))
                   : base::Value(),
             QString::fromLatin1(q.status)});
    const std::vector<messaging::SmsListRow> rows = messaging::LoadSmsList(day(), day(), QString());
    ASSERT_EQ(rows.size(), 4u);
    const struct {
        const char* sentOn;
        const char* status;
    } expected[] = {{"15/Dec/2023", "Y"}, {nullptr, "N"}, {"14/Dec/2023", "F"}, {"", ""}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].labno, labnos[i]);
        EXPECT_EQ(rows[i].status, expected[i].status);
        if (expected[i].sentOn) {
            EXPECT_EQ(rows[i].sentOn, expected[i].sentOn);
        }
    }
}

TEST_P(ResultsSms, TheProviderDialogRecomposesTheMarkedRowsOnly) {
    const QString a = book({"CBC"}, QStringLiteral("Asha"), "9800000001");
    const QString b = book({"ESR"}, QStringLiteral("Bina"), "9800000002");
    frmsendsms w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    show(w);
    auto* fg = child<ui::Grid>(&w, "fg");
    EXPECT_TRUE(fg->textMatrix(1, frmsendsms::kSms).isEmpty());  // no provider text yet
    w.ischeckbox(1, true);
    whenShown(QStringLiteral("FrmsendSmsSettings"), [&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "SMS Settings");
        QTest::keyClicks(child<QLineEdit>(d, "txtProvider"), QStringLiteral("  m={MOBILE}  "));
        QTest::mouseClick(child<QPushButton>(d, "cmdok"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(&w, "Cmdsettings"), Qt::LeftButton);
    EXPECT_EQ(lab.text("select count(*) from SMS_Setting").toInt(), 1);
    EXPECT_EQ(lab.conn->query("select code from SMS_Setting").value(0).asText(), "m={MOBILE}");
    EXPECT_EQ(fg->textMatrix(1, frmsendsms::kSms),
              "  m=" + fg->textMatrix(1, frmsendsms::kMobile) + "  ");
    EXPECT_TRUE(fg->textMatrix(2, frmsendsms::kSms).isEmpty());

    // Closed by its frame: nothing stored, nothing recomposed.
    whenShown(QStringLiteral("FrmsendSmsSettings"), [&](QWidget* d) {
        child<QLineEdit>(d, "txtProvider")->setText(QStringLiteral("other {SMS}"));
        d->close();
    });
    QTest::mouseClick(child<QPushButton>(&w, "Cmdsettings"), Qt::LeftButton);
    EXPECT_EQ(lab.conn->query("select code from SMS_Setting").value(0).asText(), "m={MOBILE}");
    EXPECT_EQ(fg->textMatrix(1, frmsendsms::kSms).trimmed(),
              "m=" + fg->textMatrix(1, frmsendsms::kMobile));
    (void)a;
    (void)b;
}

// A queue row belongs to its booking: one deleted at another desk since the list
// showed it gets none, which the next booking of its number would show as its own.
TEST_P(ResultsSms, NoMessageIsQueuedForABookingDeletedMeanwhile) {
    const QString kept = book({"CBC"}, "Asha Rao", "9876543210");
    const QString gone = book({"CBC"}, "Ravi Rao", "9876543211");
    lab.conn->execute(QStringLiteral("delete from labm where labno = ?"), {gone});
    prompts.expectMessage(QStringLiteral("Lab no ") + gone +
                          QStringLiteral(" no longer exists: it was deleted at another desk. "
                                         "Nothing was stored."));
    EXPECT_FALSE(messaging::QueueSms(gone, QStringLiteral("9876543211"), QStringLiteral("Dear")));
    EXPECT_TRUE(messaging::QueueSms(kept, QStringLiteral("9876543210"), QStringLiteral("Dear")));
    EXPECT_EQ(lab.rowsOf(QStringLiteral("select labno from smstab")), QStringList{kept});
}

INSTANTIATE_TEST_SUITE_P(Databases, ResultsSms,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

}  // namespace
