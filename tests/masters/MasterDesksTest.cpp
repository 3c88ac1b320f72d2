// One record of a generic master edited on two desks at once, on both databases:
// each desk's OK writes only the fields its user changed.
#include "MasterFixture.h"
#include "app/masters/MasterDefinitions.h"
#include "support/LabDatabase.h"

namespace {

using testsupport::LabBackend;

class MasterDesks : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        for (const char* sql : testsupport::kMasterTables)
            if (QByteArray(sql).contains("table CONSMAST"))
                lab.conn->execute(QString::fromUtf8(sql));
        lab.conn->execute(
            "insert into CONSMAST (code, Name, Mpno, email, isUploaded, isModified) values "
            "('D1', 'Dr One', 'MP-1', 'one@old.test', 1, 0)");
        masters::RegisterFieldHooks();
        other = lab.openDesk();
    }
    void TearDown() override {
        if (screen && screen->inEntry())
            testsupport::closeDroppingEntry(screen);
        else if (screen)
            screen->close();
        masters::HookRegistry::globalfn().clear();
        masters::HookRegistry::commfunc().clear();
        other.reset();
        LabDatabaseTest::TearDown();
    }
    // The consultant master open on D1, being edited.
    void editD1() {
        if (!screen) screen = masters::ShowConsultantMaster();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->moveToCode("D1"));
        screen->ShowRecord();
        click("Edit");
        ASSERT_TRUE(screen->inEntry());
    }
    QLineEdit* box(const char* column) {
        for (const auto& f : screen->contcol)
            if (f.csource.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return screen->textBox(f.sno);
        ADD_FAILURE() << column;
        return nullptr;
    }
    void click(const char* name) {
        QTest::mouseClick(screen->findChild<QPushButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    }
    // The other desk stores its own change of D1.
    void otherDeskStores(const char* column, const char* value) {
        other->execute(QStringLiteral("update CONSMAST set %1 = ? where code = 'D1'")
                           .arg(QLatin1String(column)),
                       {QString::fromUtf8(value)});
    }
    QStringList d1() {
        return lab.rowsOf("select Mpno, email, Name from CONSMAST where code = 'D1'");
    }

    testsupport::ScriptedPrompter prompts;
    QPointer<masters::dbformgrid> screen;
    db::ConnectionPtr other;
};

TEST_P(MasterDesks, AnEditKeepsTheFieldsAnotherDeskChangedMeanwhile) {
    editD1();
    box("MPNo")->setText("MP-2");
    otherDeskStores("email", "one@new.test");
    click("OK");
    EXPECT_EQ(screen->statusText(), "Record Updated");
    EXPECT_EQ(d1(), QStringList{"MP-2|one@new.test|Dr One"});
    EXPECT_EQ(lab.text("select isModified from CONSMAST where code = 'D1'"), "1");
    EXPECT_EQ(box("email")->text(), "one@new.test") << "shown again as stored";
}

TEST_P(MasterDesks, AFieldBothDesksChangedIsRefusedWithNothingStored) {
    editD1();
    box("MPNo")->setText("MP-2");
    box("email")->setText("one@mine.test");
    otherDeskStores("email", "one@new.test");
    prompts.expectMessage(
        "The record D1 was changed at another desk since it was shown here (\"E-Mail\"); "
        "nothing was saved. Open it again to see what it holds now.");
    click("OK");
    EXPECT_TRUE(screen->inEntry()) << "what was typed stays";
    EXPECT_EQ(box("email")->text(), "one@mine.test");
    EXPECT_EQ(d1(), QStringList{"MP-1|one@new.test|Dr One"});
    // Shown again, the edit goes over what is stored now.
    click("Cancel");
    editD1();
    EXPECT_EQ(box("email")->text(), "one@new.test");
    box("email")->setText("one@mine.test");
    click("OK");
    EXPECT_EQ(d1(), QStringList{"MP-1|one@mine.test|Dr One"});
}

TEST_P(MasterDesks, ARecordDeletedMeanwhileIsNotWrittenAgain) {
    editD1();
    box("MPNo")->setText("MP-2");
    other->execute("delete from CONSMAST where code = 'D1'");
    prompts.expectMessage(
        "The record D1 was not found; it may have been deleted elsewhere. Nothing was saved.");
    click("OK");
    EXPECT_EQ(lab.rows("CONSMAST"), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, MasterDesks,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
