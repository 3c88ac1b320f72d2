// Texts far longer than their columns, typed into the booking screen: each box
// stops at what its columns keep, and saving again finds the masters it made.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "app/booking/BookingGrid.h"
#include "masters/PickListTesting.h"

namespace {

using namespace bookingtest;

class LongTexts : public ScreenTest, public testing::WithParamInterface<Backend> {
public:
    Backend backend() const override { return GetParam(); }

protected:
    // Typed key by key, as the user (or a paste) would give it.
    void typeInto(QWidget* box, const QString& text) {
        box->setFocus();
        QTest::keyClicks(box, text);
        settle();
    }
    void typeInto(const char* name, const QString& text) {
        focusOn(name);
        typeInto(focus(), text);
        tab();
    }
    int rows(const char* table) {
        return db.value(QStringLiteral("select count(*) from ") + table).toInt();
    }

    // A 2,000-character text that begins with its own mark.
    static QString longText(const QString& mark) {
        QString t = mark;
        while (t.size() < 2000) t += QStringLiteral("abcdefghij");
        return t.left(2000);
    }
};

TEST_P(LongTexts, EachBoxStopsAtItsColumnAndSavingAgainDuplicatesNoMaster) {
    db.setting("syasnation", "Y");
    db.setting("LBMDTEST", "Y");
    open();
    startBooking("NEW30");
    typeInto("Text3", longText("meera "));
    typeInto("txtemail", longText("meera@"));
    typeInto("txtNationality", longText("Nation "));
    // The address, in the patient dialog of F12.
    picktest::whenShown("frmlabPatient", [&](QWidget* d) {
        typeInto(d->findChild<QLineEdit*>("txtaddr1"), longText("4 Lake View "));
        EXPECT_EQ(d->findChild<QLineEdit*>("txtaddr1")->text().size(), 35);
        QTest::mouseClick(d->findChild<QPushButton*>("cmdok"), Qt::LeftButton);
    });
    focusOn("Text3");
    press(Qt::Key_F12);
    // The remark: the clinical details of Ctrl+F3, a memo that keeps it whole.
    focusOn("Text3");
    press(Qt::Key_F3, Qt::ControlModifier);
    auto* remark = c<QPlainTextEdit>("txtinvetdet");
    ASSERT_TRUE(remark->isVisible());
    typeInto(remark, longText("fasting "));
    EXPECT_EQ(remark->toPlainText().size(), 2000);
    click("cmdinvsave");

    // Name in labm.patname (50), e-mail in PATIENT.LoginID (50), nationality (50).
    EXPECT_EQ(text("Text3").size(), 50u);
    EXPECT_EQ(text("txtemail").size(), 50u);
    EXPECT_EQ(text("txtNationality").size(), 50u);
    book("CBC");
    click("cmdsave");
    ASSERT_EQ(text("txtlabno"), "LB-0000007");
    EXPECT_EQ(db.value("select loginid from patient where code = 'NEW30'"),
              longText("meera@").left(50));
    EXPECT_EQ(db.value("select code from labemail"), longText("meera@").left(50));
    EXPECT_EQ(db.value("select nation from patient where code = 'NEW30'"),
              longText("Nation ").left(50));
    EXPECT_EQ(db.value("select addr1 from patient where code = 'NEW30'"),
              longText("4 Lake View ").left(35));
    EXPECT_EQ(db.value("select investigation from labm where labno = 'LB-0000007'").size(), 2000);

    // The edit of the booking saves again, over the masters it made.
    click("cmdedit");
    book("GLU");
    click("cmdsave");
    EXPECT_EQ(db.value("select count(*) from labtest where labno = 'LB-0000007'"), "2");
    // And another patient's booking with the same e-mail and nationality.
    click("CMDADD");
    c<QLineEdit>("TxtPatientID")->setText("NEW31");
    focusOn("TxtPatientID");
    tab();
    typeInto("Text3", "ravi kumar");
    typeInto("txtemail", longText("meera@"));
    typeInto("txtNationality", longText("Nation "));
    book("ESR");
    click("cmdsave");
    EXPECT_EQ(text("txtlabno"), "LB-0000008");
    EXPECT_EQ(rows("labm"), 4);  // two seeded, two saved
    EXPECT_EQ(rows("labemail"), 1);
    EXPECT_EQ(rows("nationmast"), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, LongTexts,
                         testing::Values(Backend::LocalFile, Backend::MariaDb), backendName);

}  // namespace
