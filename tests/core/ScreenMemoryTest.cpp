/*
 * Checks that the values entered on a screen and the column widths of its grid go to the tagmemo
 * table and come back on a later opening. Each test saves from one screen object, lets it be
 * destroyed and loads into a new one, so what returns has to come from the table. Values are kept
 * under the form's object name joined to the control's, and widths under the grid's Tag and column
 * number. The fixture makes tagmemo on the local file before each test.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "CoreFixture.h"
#include "app/core/ScreenMemory.h"
#include "app/core/TableDeclarations.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"

using namespace core;
using coretest::CoreTest;

namespace {

// A report screen with the usual entry controls, two of them in a frame.
struct ReportScreen : QWidget {
    // The name is the first part of each value's key, so two screens given the same name share
    // their remembered values.
    explicit ReportScreen(const QString& name = "frmDailyReport") {
        setObjectName(name);
        auto* frame = new QGroupBox(this);
        auto* layout = new QVBoxLayout(frame);
        code = new QLineEdit(frame);
        code->setObjectName("txtCode");
        layout->addWidget(code);
        for (int i = 1; i <= 2; ++i) {
            // Both boxes have the same object name and differ only in their Index property.
            // Without it they would share one key, and "first" and "second" could not both come
            // back.
            auto* e = new QLineEdit(this);
            e->setObjectName("txtRange");
            e->setProperty("Index", i);
            range[i - 1] = e;
        }
        combo = new QComboBox(this);
        combo->setObjectName("cmbDept");
        combo->addItems({"HAEM", "BIO", "MICRO"});
        check = new QCheckBox(frame);
        check->setObjectName("chkPaid");
        from = new QDateTimeEdit(this);
        from->setObjectName("dtFrom");
        grid = new QTableView(this);
        grid->setObjectName("Grid1");
        grid->setProperty("Tag", "dailygrid");
        model.setColumnCount(4);
        grid->setModel(&model);
    }
    QLineEdit* code;
    QLineEdit* range[2];
    QComboBox* combo;
    QCheckBox* check;
    QDateTimeEdit* from;
    QTableView* grid;
    // The view does not own its model. The controls are deleted by their Qt parents, while this
    // member goes with the screen itself.
    QStandardItemModel model;
};

}  // namespace

class ScreenMemory : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The connection has to be open before EnsureTable, which makes the table on it. The 30
        // characters of tagname are the limit that the keys must fit.
        useLocal();
        EnsureTable({"tagname,tagname varchar(30)  null  ", "tagtype,tagtype char(1)  null   ",
                     "tagval,tagval varchar(30)  null   "},
                    "tagmemo");
    }
};

TEST_F(ScreenMemory, ValuesComeBackAtTheNextOpening) {
    const QDateTime when(QDate(2024, 3, 9), QTime(10, 15, 0));
    {
        ReportScreen s;
        // The apostrophe would end an SQL text literal early if the value were put into the
        // statement as it is.
        s.code->setText("O'Neil");
        s.range[0]->setText("first");
        s.range[1]->setText("second");
        s.combo->setCurrentIndex(2);
        s.check->setChecked(true);
        s.from->setDateTime(when);
        SaveScreenValues(&s);
        SaveScreenValues(&s);  // saved twice: one row per control
    }
    EXPECT_EQ(local->query("select * from tagmemo where tagname = 'frmDailyReport_txtCode'")
                  .recordCount(),
              1);
    // The kind is stored beside the value: D for a date, T for a text box.
    EXPECT_EQ(
        ToStr(local->query("select tagtype from tagmemo where tagname = 'frmDailyReport_dtFrom'")
                  .value(0)),
        "D");
    ReportScreen s;
    LoadScreenValues(&s);
    EXPECT_EQ(s.code->text(), "O'Neil");
    EXPECT_EQ(s.range[0]->text(), "first");
    EXPECT_EQ(s.range[1]->text(), "second");
    EXPECT_EQ(s.combo->currentText(), "MICRO");
    EXPECT_FALSE(s.check->isChecked()) << "check boxes only with the flag";
    EXPECT_EQ(s.from->dateTime(), when);
    // The box was saved all along; the flag matters only for loading, so a second load from the
    // same rows now ticks it.
    LoadScreenValues(&s, QString(), true);
    EXPECT_TRUE(s.check->isChecked());

    // Another form with the same control names shares nothing.
    ReportScreen other("frmOther");
    LoadScreenValues(&other);
    EXPECT_EQ(other.code->text(), "");
}

// The program's numeric boxes and date pickers, as the report screens place them:
// each remembers its own value, under its own key and kind.
TEST_F(ScreenMemory, NumericBoxesAndDatePickersEachKeepTheirOwnValue) {
    struct Form : QWidget {
        zvTextBox* days[2];
        zvDate* dates[2];
        Form() {
            setObjectName("frmWorkload");
            const char* names[] = {"txtDays", "txtHours"};
            for (int i = 0; i < 2; ++i) {
                days[i] = new zvTextBox(this);
                days[i]->setObjectName(names[i]);
                days[i]->setIsNumeric(true);
                dates[i] = new zvDate(this);
                dates[i]->setObjectName(i == 0 ? "dtFrom" : "dtTo");
            }
        }
    };
    {
        Form f;
        f.days[0]->setText("7");
        f.days[1]->setText("12");
        f.dates[0]->setValue(base::DateTime::fromParts(2024, 3, 1));
        f.dates[1]->setValue(base::DateTime::fromParts(2024, 3, 31));
        SaveScreenValues(&f);
    }
    // The whole sorted list is compared, so a missing row, a wrong kind or an extra row for some
    // inner part of a control would all fail.
    db::Recordset rs = local->query("select tagname, tagtype from tagmemo order by tagname");
    QStringList keys;
    for (; !rs.eof(); rs.moveNext()) keys << ToStr(rs.value(0)) + "/" + ToStr(rs.value(1));
    EXPECT_EQ(keys, (QStringList{"frmWorkload_dtFrom/D", "frmWorkload_dtTo/D",
                                 "frmWorkload_txtDays/T", "frmWorkload_txtHours/T"}));
    Form f;
    LoadScreenValues(&f);
    EXPECT_EQ(f.days[0]->text(), "7");
    EXPECT_EQ(f.days[1]->text(), "12");
    EXPECT_EQ(f.dates[0]->value(), base::DateTime::fromParts(2024, 3, 1));
    EXPECT_EQ(f.dates[1]->value(), base::DateTime::fromParts(2024, 3, 31));
}

TEST_F(ScreenMemory, APrefixRestoresOnlyItsControlsAndBlanksAreNotLoaded) {
    {
        ReportScreen s;
        s.code->setText("C1");
        s.range[0]->setText("");
        s.combo->setCurrentIndex(1);
        SaveScreenValues(&s);
    }
    ReportScreen s;
    // Set before loading, so that restoring the saved blank would show as a lost "designed".
    s.range[0]->setText("designed");
    // The prefix is compared without regard to letter case: "TXT" picks txtCode. The combo box was
    // saved as BIO but is outside the prefix, so it stays at its first entry, HAEM.
    LoadScreenValues(&s, "TXT");
    EXPECT_EQ(s.code->text(), "C1");
    EXPECT_EQ(s.range[0]->text(), "designed");
    EXPECT_EQ(s.combo->currentText(), "HAEM");
}

TEST_F(ScreenMemory, LongKeysAreKeptApartAndAFailedSaveKeepsTheOldValue) {
    // This tagmemo refuses one value, as a server refuses a value too long for it.
    local->execute("drop table tagmemo");
    local->execute(
        "create table tagmemo (tagname varchar(30), tagtype char(1), tagval varchar(30) check "
        "(tagval <> 'refused'))");
    // This name has 29 characters, so with the underscore it fills all 30. Simply cutting the
    // joined key at 30 would give both controls the same key, and one would overwrite the other.
    const QString longName = "frmOutstandingBalanceRegister";
    const QString k1 = ScreenValueKey(longName, "txtConsultantCode");
    const QString k2 = ScreenValueKey(longName, "txtConsultantName");
    EXPECT_LE(k1.size(), 30);
    EXPECT_NE(k1, k2);
    EXPECT_EQ(ScreenValueKey("frm", "txt", 2), "frm_txt_2");
    {
        ReportScreen s(longName);
        s.code->setText("kept");
        SaveScreenValues(&s);
    }
    // A save that cannot insert leaves the remembered value in place.
    {
        ReportScreen s(longName);
        // The check on tagval makes the insert fail. If the old row were removed first and not
        // brought back, nothing would be left to load below.
        s.code->setText("refused");
        SaveScreenValues(&s);
    }
    ReportScreen s(longName);
    LoadScreenValues(&s);
    EXPECT_EQ(s.code->text(), "kept");
}

TEST_F(ScreenMemory, GridWidthsAreSavedOncePerColumnAndRestoredForColumnsStillThere) {
    {
        ReportScreen s;
        s.model.setColumnCount(6);
        // The widths run 40, 50, 60, 70, 80, 90. Only column 0 is changed before the second save,
        // which must replace the six rows and not add six more.
        for (int c = 0; c < 6; ++c) s.grid->setColumnWidth(c, 40 + c * 10);
        SaveGridLayout(&s);
        s.grid->setColumnWidth(0, 90);
        SaveGridLayout(&s);
    }
    EXPECT_EQ(local->query("select * from tagmemo where tagname like 'dailygrid`%'").recordCount(),
              6);
    // Widths are not stored in pixels: the 90 set last is kept as 90 × 15 = 1350, and loading
    // turns it back into 90.
    EXPECT_EQ(
        ToStr(local->query("select tagval from tagmemo where tagname = 'dailygrid`0'").value(0)),
        "1350");
    ReportScreen s;  // four columns now
    // The rows saved for columns 4 and 5 have no column here and must be passed over. Column 3
    // gets its 40 + 3 × 10 = 70 back.
    LoadGridLayout(&s);
    EXPECT_EQ(s.grid->columnWidth(0), 90);
    EXPECT_EQ(s.grid->columnWidth(3), 70);
}
