// The in-patient bill form in both its uses, as a caller opens it: a service's
// times, and a patient's bill headings edited with keys and saved.
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "AccountingTables.h"
#include "app/accounts/chkprintdet.h"
#include "app/core/Statements.h"
#include "platform/ui/Grid.h"
#include "support/WhenShown.h"

using testsupport::LabBackend;

namespace {

class chkprintdetTest : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (!lab.conn) return;
        testsupport::CreateDeclaredTables({"HEADMAST", "QV_PATNO_BILLHEAD"});
        int srno = 0;
        for (const char* h : {"Room Charges", "Doctor Visits", "Medicines"})
            lab.conn->execute("insert into HEADMAST (SRNO, CODE, Name) values (?, ?, ?)",
                              {++srno, QString("H%1").arg(srno), QString(h)});
    }
    void addHeading(const char* patno, double sno, const char* name) {
        lab.conn->execute("insert into QV_PATNO_BILLHEAD (Patno, sno, Name) values (?, ?, ?)",
                          {QString(patno), sno, QString(name)});
    }
    QString headings(const char* patno) {
        db::Recordset rs = lab.conn->query(
            "select sno, Name from QV_PATNO_BILLHEAD where Patno = ? order by sno, Name",
            {QString(patno)});
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << core::ToStr(rs.value(0)) + " " + core::ToStr(rs.value(1));
        return out.join(", ");
    }
    // The first key starts the cell editor over the grid; the rest go to it.
    static void typeInCell(accounts::chkprintdet* f, const QString& text) {
        QTest::keyClick(f->fg1, text.at(0).toLatin1());
        QTest::keyClicks(f->txthead, text.mid(1));
        QTest::keyClick(f->txthead, Qt::Key_Return);
    }
    static QString gridText(ui::Grid* g) {
        QStringList rows;
        for (int r = 1; r < g->rows(); ++r) rows << g->textMatrix(r, 0) + "|" + g->textMatrix(r, 1);
        return rows.join(", ");
    }
    // Opens the headings of a patient, runs the action on the form, and returns
    // whether the form was unloaded at the end.
    bool withHeadings(const char* patno, const std::function<void(accounts::chkprintdet*)>& act) {
        QPointer<accounts::chkprintdet> f = new accounts::chkprintdet;
        f->patno = patno;
        f->isfromBillHEadings = true;
        testsupport::whenShown("chkprintdet", [&](QWidget*) {
            act(f);
            if (f && f->isVisible()) f->close();
        });
        f->exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool unloaded = f.isNull();
        delete f.data();
        return unloaded;
    }
};

}  // namespace

TEST_P(chkprintdetTest, ServiceTimesComeBackToTheMinute) {
    accounts::chkprintdet f;
    f.isFromAddBillItem = true;
    f.isfromBillHEadings = true;
    f.ServCode = "XRAY";
    QString label, format;
    bool headings = true;
    base::DateTime shown;
    testsupport::whenShown("chkprintdet", [&](QWidget*) {
        label = f.Label4->text();
        format = f.dtfrom->displayFormat() + " " + f.dtto->displayFormat();
        headings = f.framebillhead->isVisible();
        shown = base::DateTime::fromQDateTime(f.dtfrom->dateTime());
        f.dtfrom->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 15, 40)));
        f.dtto->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 0, 59)));
        QTest::mouseClick(f.btnOk, Qt::LeftButton);
    });
    const base::DateTime before = core::ServerNow();
    f.exec();
    EXPECT_EQ(label, "Timing Detail For  XRAY");
    EXPECT_EQ(format, "dd/MM/yyyy H:mm dd/MM/yyyy H:mm");
    EXPECT_FALSE(headings) << "the timings win over the headings";
    EXPECT_LE(std::abs(shown.serial() - before.serial()) * 86400, 60);
    EXPECT_EQ(f.fromdate, base::DateTime::fromParts(2024, 3, 5, 10, 15));
    EXPECT_EQ(f.todate, base::DateTime::fromParts(2024, 3, 5, 9, 0)) << "not compared";
    EXPECT_FALSE(f.isVisible());

    accounts::chkprintdet neither;
    neither.Form_Load();
    EXPECT_TRUE(neither.framebillhead->isHidden());
    EXPECT_TRUE(neither.FrameTimings->isHidden());
}

TEST_P(chkprintdetTest, LoadsAPatientsHeadingsInSerialOrder) {
    QString none, stored;
    int rows = 0;
    EXPECT_FALSE(withHeadings("IP1", [&](accounts::chkprintdet* f) {
        none = gridText(f->fg1);
        rows = f->fg1->rows();
    }));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(none, "|");
    addHeading("IP2", 2, "Medicines");
    addHeading("IP2", 1, "Room");
    addHeading("IP9", 1, "Someone else's");
    withHeadings("IP2", [&](accounts::chkprintdet* f) { stored = gridText(f->fg1); });
    EXPECT_EQ(stored, "1|Room, 2|Medicines, |");
}

TEST_P(chkprintdetTest, HeadingsAreTypedIntoTheGridAndSavedWhole) {
    addHeading("IP3", 4, "Old heading");
    QString typed, afterF6;
    const bool unloaded = withHeadings("IP3", [&](accounts::chkprintdet* f) {
        ui::Grid* g = f->fg1;
        g->setFocus();
        g->setCurrent(2, 0);
        QTest::keyClick(g, '7');
        ASSERT_TRUE(f->txthead->isVisible());
        QTest::keyClick(f->txthead, Qt::Key_Return);
        EXPECT_EQ(g->row() * 10 + g->col(), 21) << "a serial moves on to its heading";
        typeInCell(f, "Nursing");
        EXPECT_EQ(g->row() * 10 + g->col(), 30) << "a heading moves on to the next serial";
        g->setCurrent(3, 1);
        typeInCell(f, "Diet");
        g->setCurrent(4, 1);
        typeInCell(f, "Blank row");
        typed = gridText(g);
        g->setCurrent(5, 0);
        QTest::keyClick(g, Qt::Key_F6);
        g->setCurrent(4, 0);
        QTest::keyClick(g, Qt::Key_F6);
        afterF6 = gridText(g);
        g->setCurrent(2, 0);
        g->setTextMatrix(2, 0, "");  // a key typed on a cell adds to its text
        typeInCell(f, "4");
        QTest::mouseClick(f->cmdsave, Qt::LeftButton);
    });
    EXPECT_EQ(typed, "4|Old heading, 7|Nursing, |Diet, |Blank row, |");
    EXPECT_EQ(afterF6, "4|Old heading, 7|Nursing, |Diet, |, |");
    EXPECT_TRUE(unloaded) << "Save unloads the form";
    EXPECT_EQ(headings("IP3"), "0 Diet, 4 Nursing, 4 Old heading")
        << "a blank serial is 0, a shared one stays, a blank heading is left out";
}

TEST_P(chkprintdetTest, TheMasterHeadingsGoOverTheFirstRows) {
    for (int i = 1; i <= 5; ++i) addHeading("IP4", i, qPrintable(QString("Own %1").arg(i)));
    QString shown;
    int rows = 0;
    withHeadings("IP4", [&](accounts::chkprintdet* f) {
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        shown = gridText(f->fg1);
        rows = f->fg1->rows();
        QTest::mouseClick(f->cmdsave, Qt::LeftButton);
    });
    EXPECT_EQ(shown, "1|Room Charges, 2|Doctor Visits, 3|Medicines, 4|Own 4, 5|Own 5, |");
    EXPECT_EQ(rows, 7) << "a second press adds no rows";
    EXPECT_EQ(headings("IP4"), "1 Room Charges, 2 Doctor Visits, 3 Medicines, 4 Own 4, 5 Own 5");

    // An empty grid removes every heading; Cancel stores nothing.
    withHeadings("IP4", [&](accounts::chkprintdet* f) {
        for (int r = 1; r < f->fg1->rows(); ++r)
            for (int c = 0; c < 2; ++c) f->fg1->setTextMatrix(r, c, "");
        QTest::mouseClick(f->cmdsave, Qt::LeftButton);
    });
    EXPECT_EQ(headings("IP4"), "");
    addHeading("IP4", 1, "Kept");
    EXPECT_TRUE(withHeadings("IP4", [&](accounts::chkprintdet* f) {
        f->fg1->setTextMatrix(1, 1, "Changed");
        QTest::mouseClick(f->cmdcancel, Qt::LeftButton);
    }));
    EXPECT_EQ(headings("IP4"), "1 Kept");
}

TEST_P(chkprintdetTest, AFailedSaveKeepsThePatientsHeadings) {
    addHeading("IP5", 1, "First");
    addHeading("IP5", 2, "Second");
    lab.failOn("QV_PATNO_BILLHEAD", "insert", "new.Name = 'Refused'");
    prompts.allowAnyMessage();
    const bool unloaded = withHeadings("IP5", [&](accounts::chkprintdet* f) {
        f->fg1->setTextMatrix(1, 1, "Changed");
        f->fg1->setTextMatrix(2, 1, "Refused");
        QTest::mouseClick(f->cmdsave, Qt::LeftButton);
    });
    EXPECT_FALSE(unloaded) << "the form stays with what was typed";
    EXPECT_EQ(headings("IP5"), "1 First, 2 Second");
    EXPECT_FALSE(prompts.messages().isEmpty()) << "the failure is said";
}

INSTANTIATE_TEST_SUITE_P(Databases, chkprintdetTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
