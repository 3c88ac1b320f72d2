/*
 * Checks the search for hospital bills on two levels: first the SQL built from a set of criteria,
 * run against a small set of bills, then the search window that wraps it. The fixture keeps two
 * local databases, the lab's own as the shared connection and a second one for the hospital. A
 * caller fills the window's public fields, calls exec() and then reads `selpcode` and `quit`.
 * Since exec() blocks, the clicks inside the window are handed to whenShown before it.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/shell/frmSrchOPDPatient.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"
#include "support/TypedSearchTexts.h"
#include "support/WhenShown.h"

using shell::frmSrchOPDPatient;
using shell::OpdBillCriteria;

namespace {

// A small stand-in for the hospital's database: its bills, patients, consultants
// and current cards, in a second local file.
class HospitalBills : public testing::Test {
protected:
    // The lab comes first because the hospital's file is created in the lab's folder. The tagmemo
    // table is needed for the column widths that the layout test saves.
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        testsupport::CreateDeclaredTables({"tagmemo"});
        hospital = lab.folder.openLocalDatabase(QStringLiteral("Hospital.mdb"));
        for (const char* ddl :
             {"create table Bills (Patno varchar(20), Bdate datetime, pcode varchar(10), consinch "
              "varchar(10), Amt float, typ char(1), entrytype integer, panel varchar(10), "
              "emergencytypeopd integer, typeopd varchar(10), discharge char(1))",
              "create table Patient (code varchar(10), Name varchar(60), gName varchar(60), Age "
              "integer, sex char(1), Addr1 varchar(40), addr2 varchar(40), city varchar(40), "
              "phone1 varchar(20), phone2 varchar(20), mobile varchar(20))",
              "create table Consmast (code varchar(10), Name varchar(60))",
              "create table Current_Card (Pcode varchar(10), CARDNO varchar(20))"})
            hospital->execute(QString::fromLatin1(ddl));
        // Midnight of today; the bills are placed around it in fractions of a day, so 9.0 / 24 is
        // 09:00. B002 lies 30 seconds before midnight: it is not a bill of today but is within the
        // week. B004, ten days back, is outside both.
        const base::DateTime today = base::DateTime::now().datePart();
        patient("H1", "Kavya Sharma", "Ramesh", 14, "F", "12 Lake Road", "Sector 4", "Pune");
        patient("H2", "Arun Mehta", "Sunil", 30, "m", "3 Hill St", "", "");
        patient("H3", "Leela Nair", "Mohan", 50, "F", "9 Beach Rd", "", "Kochi");
        patient("H4", "Om Prakash", "Ved", 15, "M", "1 Fort", "", "");
        patient("H5", "Zeba Khan", "Imran", 51, "F", "5 Mall Rd", "", "");
        hospital->execute("insert into Current_Card values ('H2', 'CARD77')");
        hospital->execute("insert into Consmast values ('C1', 'Dr Iyer')");
        bill("B001", today.addDays(9.0 / 24), "H1", "O", "C1");
        bill("B002", today.addDays(-1.0 / 86400 * 30), "H2", "G", "", "P1");
        bill("B003", today.addDays(10.0 / 24), "H3", "O", "", "", 1, "GEN");
        bill("B004", today.addDays(-10), "H4", "O", "", "", 0, "", "Y");
        // B005 with its type X and B006 with an entry type set must never be found. H5 has no
        // other bill, which is why the search for age 51 and above comes back empty.
        bill("B005", today, "H5", "X");
        bill("B006", today, "H1", "O", "", "", 0, "", "", 1);
        bill("B007", today.addDays(11.0 / 24), "H1", "G");
        // This bill's number equals the current card of H2, so a search by code can reach it by
        // its own number and reach B002 through the card.
        bill("CARD77", today.addDays(12.0 / 24), "H2", "O", "", "", 0, "GEN");
    }
    void TearDown() override {
        // Lets go of the second database before the lab, whose folder holds its file, is closed.
        hospital.reset();
        lab.close();
    }
    void patient(const char* code, const char* name, const char* guardian, int age, const char* sex,
                 const char* addr1, const char* addr2, const char* city) {
        hospital->execute(
            "insert into Patient values (?, ?, ?, ?, ?, ?, ?, ?, '020-111', '', "
            "'98100')",
            {QString(code), QString(name), QString(guardian), age, QString(sex), QString(addr1),
             QString(addr2), QString(city)});
    }
    void bill(const char* patno, const base::DateTime& when, const char* pcode, const char* typ,
              const char* cons = "", const char* panel = "", int emergency = 0,
              const char* typeopd = "", const char* discharge = "", int entrytype = 0) {
        // The arguments do not follow the table: `typ` comes before the consultant in the call but
        // after the amount in the row. An entry type of 0 is stored as null, which is how an
        // ordinary bill looks in this data.
        hospital->execute("insert into Bills values (?, ?, ?, ?, 100, ?, ?, ?, ?, ?, ?)",
                          {QString(patno), when, QString(pcode), QString(cons), QString(typ),
                           entrytype ? base::Value(entrytype) : base::Value::null(), QString(panel),
                           emergency, QString(typeopd), QString(discharge)});
    }
    QStringList found(const OpdBillCriteria& given) {
        // Works on a copy so that the current time can be filled in without changing the caller's
        // criteria; the limits of today and the week depend on it. The bill numbers come back in
        // the order of the query, so comparisons also check the sorting.
        OpdBillCriteria c = given;
        c.now = base::DateTime::now();
        const booking::BoundStatement s = shell::OpdBillSearchStatement(c);
        QStringList out;
        for (db::Recordset rs = hospital->query(s.sql, s.params); !rs.eof(); rs.moveNext())
            out << core::ToStr(rs.value(0)).trimmed();
        return out;
    }
    template <typename T>
    static T* c(QWidget* w, const char* name) {
        T* f = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(f) << name;
        return f;
    }

    testsupport::ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    db::ConnectionPtr hospital;
};

}  // namespace

TEST_F(HospitalBills, TheConditionsFindTheirBills) {
    // One condition set on otherwise default criteria, with the bills it must leave, in order.
    struct Case {
        const char* what;
        std::function<void(OpdBillCriteria&)> set;
        QStringList expected;
    };
    // The ages sit on the edges of the bands: 14 belongs to the first, 15 and 30 to the second, 50
    // to the third. B003 has the card type GEN as well, but it is an emergency bill, so the search
    // for GEN finds CARD77 alone. Sorted by name, both bills of H2 come before B004, whose
    // patient's name starts with a later letter.
    const std::vector<Case> cases{
        {"every OPD and general bill",
         [](OpdBillCriteria&) {},
         {"B001", "B002", "B003", "B004", "B007", "CARD77"}},
        {"14 is below 14", [](OpdBillCriteria& k) { k.ageItem = 1; }, {"B001", "B007"}},
        {"15 and 30 are 15-30",
         [](OpdBillCriteria& k) { k.ageItem = 2; },
         {"B002", "B004", "CARD77"}},
        {"50 is 31-50", [](OpdBillCriteria& k) { k.ageItem = 3; }, {"B003"}},
        {"51 and above", [](OpdBillCriteria& k) { k.ageItem = 4; }, {}},
        {"a sex typed in lower case",
         [](OpdBillCriteria& k) { k.sex = "m"; },
         {"B002", "B004", "CARD77"}},
        {"a code matching a current card",
         [](OpdBillCriteria& k) { k.code = "CARD7"; },
         {"B002", "CARD77"}},
        {"the patient's bills alone", [](OpdBillCriteria& k) { k.pcode = "H1"; }, {"B001", "B007"}},
        {"emergency", [](OpdBillCriteria& k) { k.emergency = true; }, {"B003"}},
        {"a card type", [](OpdBillCriteria& k) { k.opdType = "GEN"; }, {"CARD77"}},
        {"admitted",
         [](OpdBillCriteria& k) { k.onlyAdmitted = true; },
         {"B001", "B002", "B003", "B007", "CARD77"}},
        {"today from 0:00",
         [](OpdBillCriteria& k) { k.dates = booking::SearchDates::Today; },
         {"B001", "B003", "B007", "CARD77"}},
        {"within a week",
         [](OpdBillCriteria& k) { k.dates = booking::SearchDates::Week; },
         {"B001", "B002", "B003", "B007", "CARD77"}},
        {"panel", [](OpdBillCriteria& k) { k.panel = 2; }, {"B002"}},
        {"general", [](OpdBillCriteria& k) { k.billKind = 2; }, {"B002", "B007"}},
        {"an address line", [](OpdBillCriteria& k) { k.address = "Kochi"; }, {"B003"}},
        {"a name anywhere", [](OpdBillCriteria& k) { k.name = "mehta"; }, {"B002", "CARD77"}},
        {"the consultant", [](OpdBillCriteria& k) { k.consultant = "C1"; }, {"B001"}},
        {"by name",
         [](OpdBillCriteria& k) {
             k.sortOn = "Name";
             k.ageItem = 2;
         },
         {"B002", "CARD77", "B004"}},
    };
    for (const Case& k : cases) {
        OpdBillCriteria crit;
        // Set before the row's own change, so that the last row can replace it with a sort by
        // name.
        crit.sortOn = QStringLiteral("OPD No");
        k.set(crit);
        EXPECT_EQ(found(crit), k.expected) << k.what;
    }
}

// A name, a guardian, an address or a phone number is found as it was typed, its
// backslash, "%", "_" and quote standing for themselves.
TEST_F(HospitalBills, TypedTextsAreFoundAsTyped) {
    const QStringList& stored = testsupport::StoredSearchTexts();
    // A day far from the fixture's bills, the oldest of which is ten days back. With the range
    // below set to this single day, only the bills made here can turn up.
    const base::DateTime day = base::DateTime::now().datePart().addDays(-100);
    QStringList billOf;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QString code = QStringLiteral("T%1").arg(i + 1);
        // The same stored text goes into name, guardian, first address line and first phone, so
        // one list of expected bills serves all four fields. The first text belongs to patient T1
        // and bill QT1.
        hospital->execute("insert into Patient values (?, ?, ?, 40, 'M', ?, '', '', ?, '', '')",
                          {code, stored[i], stored[i], stored[i], stored[i]});
        billOf << "Q" + code;
        bill(billOf.back().toLatin1().constData(), day, code.toLatin1().constData(), "O");
    }
    // Pointers to members let one loop fill a different criterion each time while the others stay
    // empty.
    const std::pair<const char*, QString OpdBillCriteria::*> fields[] = {
        {"name", &OpdBillCriteria::name},
        {"guardian", &OpdBillCriteria::guardian},
        {"address", &OpdBillCriteria::address},
        {"phone", &OpdBillCriteria::phone}};
    for (const QString& typed : testsupport::TypedSearchTexts())
        for (const auto& [what, field] : fields) {
            OpdBillCriteria crit;
            crit.sortOn = QStringLiteral("OPD No");
            crit.dates = booking::SearchDates::Range;
            crit.from = crit.to = day;
            crit.*field = typed;
            QStringList expected;
            for (const QString& t : testsupport::FoundAsTyped(typed, testsupport::Found::Anywhere))
                expected << billOf[stored.indexOf(t)];
            EXPECT_EQ(found(crit), expected) << what << " " << typed.toStdString();
        }
}

TEST_F(HospitalBills, OnOracleNameAndGuardianMatchFromTheirStartWithoutCase) {
    // The type only steers how the statement is built; nothing is run on Oracle. It goes back to
    // ACCESS before the first check, so a failing check cannot leave it changed.
    core::app().databaseType = "ORACLE";
    OpdBillCriteria crit;
    crit.name = "kav";
    crit.guardian = "Ram";
    const booking::BoundStatement s = shell::OpdBillSearchStatement(crit);
    core::app().databaseType = "ACCESS";
    EXPECT_TRUE(
        s.sql.contains(" and upper(patient.name) like ? escape '\\' and "
                       "upper(patient.gname) like ? escape '\\'"))
        << s.sql.toStdString();
    ASSERT_EQ(s.params.size(), 2u);
    // The typed text is put in upper case and gets a "%" at its end only: "kav" becomes "KAV%",
    // which matches from the start of the name.
    EXPECT_EQ(s.params[0].toText(), "KAV%");
    EXPECT_EQ(s.params[1].toText(), "RAM%");
    // With no sort chosen the order is by name, and the bill number settles ties between bills of
    // one patient.
    EXPECT_TRUE(s.sql.endsWith(" order by Patient.Name, Bills.Patno"));
}

TEST_F(HospitalBills, TheOpenerPicksABillOfTheHandedConnection) {
    frmSrchOPDPatient w;
    w.tmpConn = hospital.get();
    w.pcode = "H1";
    w.showCancel = true;
    testsupport::whenShown("frmSrchOPDPatient", [&](QWidget* s) {
        EXPECT_EQ(s->windowTitle(), "Search for Existing OPD Patient");
        EXPECT_EQ(c<QLabel>(s, "Label3")->text(), "Search for OPD Patient For Patient Code H1");
        EXPECT_EQ(c<QComboBox>(s, "sortcombo")->currentText(), "Name");
        EXPECT_TRUE(c<QPushButton>(s, "cmdcancel")->isVisible());
        c<QPushButton>(s, "cmdshow")->click();
        auto* grid = c<ui::Grid>(s, "fg1");
        // Row 0 holds the headings, row 1 stays empty and the bills start at row 2. H1 has two
        // that count, B001 and B007, which makes four rows.
        ASSERT_EQ(grid->rows(), 4);
        EXPECT_EQ(grid->textMatrix(1, 0), "");
        EXPECT_EQ(grid->textMatrix(0, 6), "Address");
        // Parts of an address or a phone entry are put on lines of their own and empty parts are
        // left out: the second phone is blank, so the two numbers below follow each other
        // directly. Three address lines are also why the row must be more than 2.5 times as high
        // as an empty one.
        EXPECT_EQ(grid->textMatrix(2, 6), "12 Lake Road\nSector 4\nPune");
        EXPECT_EQ(grid->textMatrix(2, 9), "020-111\n98100");
        EXPECT_GT(grid->rowHeight(2), grid->rowHeight(1) * 2.5);
        EXPECT_EQ(grid->textMatrix(2, 1),
                  base::DateTime::now().format(QStringLiteral("dd/MMM/yy")));
        EXPECT_EQ(grid->colWidth(7), 0);
        // A double click on the empty row sorts by its column; nothing is chosen.
        emit grid->cellDoubleClicked(1, 0);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(grid->textMatrix(2, 0), "B001");
        // Nothing found keeps the grid.
        c<QLineEdit>(s, "txtname")->setText("Nobody");
        prompts.expectMessage("No Data found");
        c<QPushButton>(s, "cmdshow")->click();
        EXPECT_EQ(grid->rows(), 4);
        grid->setFocus();
        // Row 3 is B007. Return must take the current row, not the first bill found.
        grid->setCurrent(3, 2);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    w.exec();
    EXPECT_FALSE(w.quit);
    EXPECT_EQ(w.selpcode, "B007");
}

TEST_F(HospitalBills, EscCancelsOnlyWhileCancelShowsAndTheLayoutIsKept) {
    {
        frmSrchOPDPatient w;
        w.tmpConn = hospital.get();
        // Esc follows the Cancel button: with it shown, Esc leaves with `quit` set, and without it
        // the window has to stay open.
        w.showCancel = true;
        testsupport::whenShown("frmSrchOPDPatient", [&](QWidget* s) {
            QTest::keyClick(c<QLineEdit>(s, "txtcode"), Qt::Key_Escape);
        });
        w.exec();
        EXPECT_TRUE(w.quit);
        EXPECT_EQ(w.selpcode, "");
    }
    frmSrchOPDPatient w;
    w.tmpConn = hospital.get();
    testsupport::whenShown("frmSrchOPDPatient", [&](QWidget* s) {
        auto* box = c<QLineEdit>(s, "txtcode");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_TRUE(s->isVisible());
        auto* grid = c<ui::Grid>(s, "fg1");
        grid->setColWidth(2, 3000);
        prompts.expectMessage("Layout Saved");
        emit c<QLabel>(s, "Label12")->linkActivated("save");
        // Widths are kept one row per column, and the number after the backquote is the column.
        // Saving stores the 3000 set above; resetting writes the default of 2400 back to the
        // table, it does not delete the row.
        EXPECT_EQ(lab.number("select tagval from tagmemo where tagname = 'GRSEARCHPAT`2'"), 3000);
        prompts.expectMessage("Layout Reset");
        emit c<QLabel>(s, "Label13")->linkActivated("reset");
        EXPECT_EQ(lab.number("select tagval from tagmemo where tagname = 'GRSEARCHPAT`2'"), 2400);
        s->close();  // by its frame
    });
    w.exec();
    // Closing by the frame is not a cancel: `quit` stays false although no bill was chosen. A
    // caller has to look at `selpcode` as well.
    EXPECT_FALSE(w.quit);
    EXPECT_EQ(w.selpcode, "");
}

TEST_F(HospitalBills, WithoutAConnectionTheSharedOneIsSearched) {
    // The shared database already has a patient table, so it only gets the columns the search
    // needs in addition, while the three other tables are created in full.
    for (const char* ddl :
         {"create table Bills (Patno varchar(20), Bdate datetime, pcode varchar(10), consinch "
          "varchar(10), Amt float, typ char(1), entrytype integer, panel varchar(10), "
          "emergencytypeopd integer, typeopd varchar(10), discharge char(1))",
          "create table Consmast (code varchar(10), Name varchar(60))",
          "create table Current_Card (Pcode varchar(10), CARDNO varchar(20))",
          "alter table patient add city varchar(40)", "alter table patient add phone2 varchar(20)",
          "insert into patient (code, name, age, sex) values ('L1', 'Local Patient', 40, 'M')",
          "insert into Bills (Patno, Bdate, pcode, Amt, typ) values ('L-1', '2024-01-02', 'L1', "
          "50, 'O')"})
        lab.conn->execute(QString::fromLatin1(ddl));
    // `tmpConn` is deliberately left unset here, which sends the search to the shared connection.
    frmSrchOPDPatient w;
    testsupport::whenShown("frmSrchOPDPatient", [&](QWidget* s) {
        c<QPushButton>(s, "cmdshow")->click();
        auto* grid = c<ui::Grid>(s, "fg1");
        EXPECT_EQ(grid->textMatrix(2, 0), "L-1");
        EXPECT_EQ(grid->textMatrix(2, 13), "50");
        // A double click on a row that holds a bill chooses it and ends exec(), whichever column
        // was hit.
        emit grid->cellDoubleClicked(2, 3);
    });
    w.exec();
    EXPECT_EQ(w.selpcode, "L-1");
}
