// Every master of the main menu as its users work it: opened through the menu into
// the main window, with the field hooks the start-up registers, filled by typing
// with the focus moving from field to field, saved, found in the list, edited,
// saved again and deleted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "MasterFrameFixture.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/crypto/SecretBox.h"
#include "platform/ui/Grid.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"

namespace {

using masters::dbformgrid;
using masters::EditorKind;
using masters::txprops;
using testsupport::ScriptedPrompter;

// A field whose check looks its value up in another master.
struct Lookup {
    const char* column;
    const char* code;  // a code the other master holds
};

struct Walk {
    const char* menu;
    const char* table;
    bool deletable;  // the generic screen deletes only from masters it may
    std::vector<Lookup> lookups;
};

const Walk kWalks[] = {
    {"mnupanel", "Panel", true, {}},
    {"mnucollcentre", "COLLCENTRE", true, {}},
    {"MNUCAM", "CONCAUTH", true, {}},
    {"mnupro", "promast", true, {}},
    {"mnupatmast", "PATIENT", true, {{"panel", "P1"}}},
    {"Mnuconsmast", "CONSMAST", true, {}},
    {"mnusam", "SAMpleby", true, {}},
    {"mnuDeptSnoSett", "COLLCENTRESETT", false, {{"dcode", "D1"}, {"ccentre", "C1"}}},
    {"mnuitemmast", "LabItemmast", false, {{"grp", "IG1"}}},
    {"mnuitemgrp", "LabItemgrp", false, {}},
    {"mnumg", "LAB_Medicen_Group", true, {}},
    {"mnumed", "AntiBiotics", true, {{"groupmed", "MG1"}}},
    {"mnulabvendor", "labvendor", false, {}},
    {"mnusampletype", "VODUR_Sample_type", false, {}},
    {"mnusampletypemaster", "VODUR_Sample_type", false, {}},
    {"mnusourceofblood", "LAB_Blood_Source", false, {}},
};

class MasterWalk : public testsupport::MasterInFrame, public ::testing::WithParamInterface<Walk> {
protected:
    void SetUp() override {
        crypto::setKeyFilePath(folder.file("Corvantis.key"));
        crypto::createKeyFile();
        MasterInFrame::SetUp();
        // What the lookups find, and one row of each walked master that the list
        // shows before the new one.
        for (const char* sql : {
                 "insert into dept (code, Name) values ('D1', 'Haematology')",
                 "insert into COLLCENTRE (code, Name) values ('C1', 'North Wing')",
                 "insert into LabItemgrp (code, name) values ('IG1', 'Reagents')",
                 "insert into LAB_Medicen_Group (code, name) values ('MG1', 'Penicillins')",
                 "insert into Panel (code, Name) values ('P1', 'Alpha Insurance')",
                 "insert into CONSMAST (code, NAME) values ('A', 'Dr Anand')",
                 "insert into CONSMAST (code, NAME) values ('B', 'Dr Bose')",
             })
            conn->execute(QString::fromLatin1(sql));
    }
    void TearDown() override {
        MasterInFrame::TearDown();
        crypto::setKeyFilePath({});
    }

    static void press(dbformgrid* s, const char* button) {
        click(s, button);
        QTest::qWait(20);
    }
    static QWidget* typingTarget(const txprops& f) {
        if (auto* n = qobject_cast<zvTextBox*>(f.cont.data())) return n->textBox();
        return f.cont;
    }
    // Clicks into the field, types over what it holds and leaves it with Tab, so
    // that its checks run as they do for the user.
    void type(const txprops& f, const QString& value) {
        QWidget* target = typingTarget(f);
        // The desktop gives the main window back its activation once a list
        // window closes; the offscreen platform leaves that to the program.
        if (!QApplication::activeWindow()) {
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        }
        QTest::mouseClick(target, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), target) << f.csource.toStdString();
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(target, value);
        QTest::keyClick(target, Qt::Key_Tab);
        QTest::qWait(20);
    }
    static QString shown(const txprops& f) {
        if (auto* n = qobject_cast<zvTextBox*>(f.cont.data())) return n->text();
        if (auto* t = qobject_cast<QLineEdit*>(f.cont.data())) return t->text();
        return {};
    }
    static const Lookup* lookupOf(const Walk& w, const txprops& f) {
        for (const Lookup& l : w.lookups)
            if (f.csource.compare(QLatin1String(l.column), Qt::CaseInsensitive) == 0) return &l;
        return nullptr;
    }
    QString stored(const char* table, const QString& column) {
        db::Recordset rs =
            conn->query(QStringLiteral("select ") + column + QStringLiteral(" from ") +
                        QString::fromLatin1(table) + QStringLiteral(" where code = 'W1'"));
        return rs.eof() ? QStringLiteral("<no row>") : rs.value(0).toText().trimmed();
    }
};

TEST_P(MasterWalk, AddFindEditAndDeleteThroughTheMainMenu) {
    const Walk& w = GetParam();
    const QString table = QString::fromLatin1(w.table);
    ScriptedPrompter prompts;
    dbformgrid* s = open(w.menu);
    ASSERT_TRUE(s) << w.menu;
    const double before = count(QStringLiteral("select count(*) from ") + table);

    press(s, "New");
    ASSERT_TRUE(s->inEntry());
    // Every field typed as the user would; the first lookup field is given a
    // code its master lacks first, so that its list opens and the code is chosen.
    QHash<QString, QString> typed;
    bool missingTried = false;
    for (const txprops& f : s->contcol) {
        if (!f.cont || !f.cont->isVisible() || !f.cont->isEnabled()) continue;
        QString value;
        if (f.Key) {
            value = QStringLiteral("W1");
        } else if (const Lookup* l = lookupOf(w, f)) {
            value = QString::fromLatin1(l->code);
            if (!missingTried) {
                missingTried = true;
                QTimer::singleShot(0, [value] {
                    for (int i = 0; i < 200; ++i) {
                        if (QWidget* list = QApplication::activeModalWidget();
                            list && list->objectName() == "lISTfORM") {
                            testsupport::chooseInList(list, value);
                            return;
                        }
                        QTest::qWait(10);
                    }
                    ADD_FAILURE() << "no list opened for a code its master lacks";
                });
                type(f, QStringLiteral("QQ9"));
                EXPECT_EQ(shown(f).trimmed(), value) << f.csource.toStdString();
                typed.insert(f.csource, value);
                continue;
            }
        } else if (f.kind == EditorKind::NumberBox) {
            value = QString::number(f.sno + 2);
        } else if (f.kind == EditorKind::TextBox && !f.masked) {
            value = (QStringLiteral("Walk ") + f.csource)
                        .left(std::max(1, qobject_cast<QLineEdit*>(f.cont.data())->maxLength()));
        } else {
            continue;
        }
        type(f, value);
        EXPECT_EQ(shown(f).trimmed(), value) << f.csource.toStdString();
        typed.insert(f.csource, value);
    }
    EXPECT_EQ(missingTried, !w.lookups.empty());

    // The PRO's consultants are typed into its lines; each code's name comes in.
    ui::Grid* lines = s->hasGrid ? s->detailGrid() : nullptr;
    if (lines) {
        for (const char* code : {"A", "b"}) {
            const int row = lines->rows() - 1;
            lines->setFocus();
            lines->setCurrent(row, 0);
            QTest::keyClick(lines, code[0]);
            ASSERT_TRUE(s->txtedit()->isVisible());
            QTest::keyClick(s->txtedit(), Qt::Key_Return);
            QTest::qWait(20);
        }
        EXPECT_EQ(lines->textMatrix(1, 1), "Dr Anand");
        EXPECT_EQ(lines->textMatrix(2, 1), "Dr Bose");
    }

    press(s, "OK");
    ASSERT_FALSE(s->inEntry()) << s->statusText().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from ") + table), before + 1);
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        const QString value = stored(w.table, it.key());
        bool number = false;
        const double n = it.value().toDouble(&number);
        if (number)
            EXPECT_EQ(value.toDouble(), n) << it.key().toStdString();
        else
            EXPECT_EQ(value, it.value()) << it.key().toStdString();
    }
    if (lines) {
        EXPECT_EQ(count("select count(*) from protr where code = 'W1' and cons in ('A', 'B')"), 2);
    }

    // The list finds the new row by the order it shows, and the screen shows it.
    QString listed;
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < 200; ++i) {
            if (QWidget* list = QApplication::activeModalWidget();
                list && list->objectName() == "lISTfORM") {
                auto* grid = list->findChild<QTableView*>("DataGrid1");
                grid->setCurrentIndex(grid->model()->index(0, 0));
                QTest::keyClicks(grid, "W");
                listed = grid->currentIndex().siblingAtColumn(0).data().toString().trimmed();
                QTest::keyClick(grid, Qt::Key_Return);
                return;
            }
            QTest::qWait(10);
        }
        ADD_FAILURE() << "the list did not open";
    });
    press(s, "List");
    EXPECT_EQ(s->currentKey().trimmed(), "W1") << listed.toStdString();

    // Edit: the name (or, without one, the first plain text field) is changed.
    press(s, "Edit");
    const txprops* edited = nullptr;
    for (const txprops& f : s->contcol) {
        if (f.Key || f.kind != EditorKind::TextBox || lookupOf(w, f) || !f.cont ||
            !f.cont->isVisible())
            continue;
        if (!edited || f.csource.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
            edited = &f;
        if (f.csource.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0) break;
    }
    ASSERT_TRUE(edited);
    const QString change = QStringLiteral("Edited").left(
        std::max(1, qobject_cast<QLineEdit*>(edited->cont.data())->maxLength()));
    type(*edited, change);
    press(s, "OK");
    ASSERT_FALSE(s->inEntry()) << s->statusText().toStdString();
    EXPECT_EQ(stored(w.table, edited->csource), change);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ") + table), before + 1);

    prompts.expectMessage("Are you sure you want to delete this record", ui::Yes);
    if (!w.deletable)
        prompts.expectMessage(
            "Sorry this entry cannot be deleted from here, Please contact vendor. ");
    press(s, "Delete");
    EXPECT_EQ(count(QStringLiteral("select count(*) from ") + table + " where code = 'W1'"),
              w.deletable ? 0 : 1);
    if (lines) {
        EXPECT_EQ(count("select count(*) from protr where code = 'W1'"), 0);
    }
    ASSERT_TRUE(frame) << "the program is alive";
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1);
    s->close();
}

INSTANTIATE_TEST_SUITE_P(MainMenu, MasterWalk, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<Walk>& i) {
                             return std::string(i.param.menu);
                         });

}  // namespace
