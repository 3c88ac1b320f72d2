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

namespace {

// A record another desk holds in an open transaction past the sessions' bound (two
// seconds here): the edit, the addition and the deletion are refused in the words
// of a save that waited, with nothing stored; once the other desk lets go, OK again
// stores it.
class MasterWaits : public MasterDesks {
protected:
    void SetUp() override {
        db::setLockWaitSeconds(2);
        MasterDesks::SetUp();
    }
    void TearDown() override {
        if (other && other->transactionLevel() > 0) other->rollback();
        MasterDesks::TearDown();
        db::setLockWaitSeconds(60);
    }
    static constexpr const char* kWaited =
        "Another workstation or a backup held what this needed for longer than 2 seconds, so it "
        "could not be saved. Nothing was saved; it is safe to save again.";
};

TEST_P(MasterWaits, ARecordHeldPastTheBoundIsRefusedWithTheWaitsWords) {
    // The edit: the other desk holds D1's row.
    other->beginTransaction();
    other->execute("select code from CONSMAST where code = 'D1' for update");
    editD1();
    box("MPNo")->setText("MP-2");
    prompts.expectMessage(kWaited);
    click("OK");
    EXPECT_TRUE(screen->inEntry()) << "what was typed stays";
    EXPECT_EQ(d1(), QStringList{"MP-1|one@old.test|Dr One"});
    other->rollback();
    click("OK");
    EXPECT_EQ(screen->statusText(), "Record Updated");
    EXPECT_EQ(d1(), QStringList{"MP-2|one@old.test|Dr One"});

    // The addition: the other desk is adding the same code.
    other->beginTransaction();
    other->execute("insert into CONSMAST (code, Name) values ('D2', 'Dr Two')");
    click("New");
    ASSERT_TRUE(screen->inEntry());
    box("code")->setText("D2");
    box("Name")->setText("Dr Second");
    prompts.expectMessage(kWaited);
    click("OK");
    EXPECT_TRUE(screen->inEntry());
    other->rollback();
    click("OK");
    EXPECT_EQ(screen->statusText(), "Record Added");
    EXPECT_EQ(lab.rowsOf("select Name from CONSMAST where code = 'D2'"), QStringList{"Dr Second"});

    // The deletion: the other desk holds D2's row.
    other->beginTransaction();
    other->execute("select code from CONSMAST where code = 'D2' for update");
    ASSERT_TRUE(screen->moveToCode("D2"));
    screen->ShowRecord();
    prompts.expectMessage("Are you sure you want to delete this record", ui::Yes)
        .expectMessage(kWaited);
    click("Delete");
    EXPECT_EQ(lab.number("select count(*) from CONSMAST where code = 'D2'"), 1);
    other->rollback();
}

INSTANTIATE_TEST_SUITE_P(Databases, MasterWaits, testing::Values(LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
