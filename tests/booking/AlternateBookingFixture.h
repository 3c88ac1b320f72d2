/*
 * Runs the second booking screen inside a real main window on a fresh, seeded database, with
 * helpers that act through focus, keys and toolbar clicks. SetUp opens and seeds the database; a
 * test then adds its own rows and settings and calls open(), which creates the screen, follows its
 * reloads and makes the window active. The helpers find controls by object name in the screen
 * being followed, and those that send input let the event queue run afterwards, so a test can
 * check the result on the next line. The refuse helpers make the database itself reject writes to
 * a table.
 */
#pragma once
// The second booking screen as its caller shows it: created, put into the main
// window's frame as a child window, driven by keys and clicks on its controls by
// name, every message answered by the scripted prompter. A reload replaces the
// screen; the fixture follows it to the fresh one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <memory>

#include "BookingFixture.h"
#include "app/booking/frmnewAcceptTest.h"
#include "app/shell/MDIForm1.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "masters/PickListTesting.h"
#include "platform/ui/DeleteWindows.h"
#include "platform/ui/Grid.h"

namespace bookingtest {

inline void seedAlternateMasters(BookingDatabase& db) {
    db.exec("insert into consmast (code, name) values ('C01', 'Dr Mehta')");
    db.exec("insert into consmast (code, name) values ('C02', 'Dr Alvarez')");
    db.exec("insert into sampleby (code, name) values ('S01', 'Ravi Kumar')");
    db.exec("insert into panel (code, name) values ('P1', 'Corporate')");
    db.exec(
        "insert into concauth (code, name, concp, descr) values ('CA1', 'Director', 15, "
        "'Staff concession')");
    db.exec("insert into collcentre (code) values ('CC1')");
    // The prefixes already there are removed first, so the table holds just the five below.
    db.exec("delete from prefixmas");
    for (const char* p : {"MR.", "MRS.", "BABY", "DR.", "MASTER"})
        db.exec("insert into prefixmas (code) values (?)", {QString::fromLatin1(p)});
}

class AlternateScreen : public testing::Test {
public:
    // Override this to run a derived fixture's tests on another database; SetUp and refuse() both
    // go by it.
    virtual Backend backend() const { return Backend::LocalFile; }
    void SetUp() override {
        OPEN_BOOKING_DATABASE(db, backend());
        seedLibrary(db);
        seedAlternateMasters(db);
    }
    void TearDown() override {
        // The main window goes first and takes its child windows along; the sweep then deletes
        // booking screens left outside it. The database is still open at this point, as it is a
        // member and ends with the fixture.
        main.reset();
        ui::DeleteWindowsWhere(
            [](QWidget* w) { return qobject_cast<booking::frmnewAcceptTest*>(w) != nullptr; });
    }

    void follow(booking::frmnewAcceptTest* s) {
        screen = s;
        // The fresh screen is followed in the same way, so a chain of reloads keeps `screen` up to
        // date. The connection belongs to the old screen and ends with it.
        QObject::connect(s, &booking::frmnewAcceptTest::reloaded, s,
                         [this](booking::frmnewAcceptTest* fresh) { follow(fresh); });
    }
    void open() {
        // A test may open the screen several times, for instance after changing a setting; the
        // main window is made once and used again.
        if (!main) main = std::make_unique<shell::MDIForm1>();
        main->show();
        auto* s = new booking::frmnewAcceptTest;
        follow(s);
        main->addChild(s, true);
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        settle();
    }
    void settle() {
        // Handling one event can post others, so the queue is run several times. Deferred deletes
        // are sent separately, because processEvents() does not by itself run them here, and a
        // replaced screen would otherwise linger.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // After a dialog closes there may be no active window left, and then no widget has the
        // focus and keys would miss their field. An open modal window is left alone.
        if (main && !QApplication::activeWindow() && !QApplication::activeModalWidget()) {
            QApplication::setActiveWindow(main.get());
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
        }
    }

    template <class T = QWidget>
    T* c(const char* name) const {
        // A missing screen or control is recorded as a failure with its name and gives null, which
        // callers that use the result directly do not check.
        T* w = screen ? screen->findChild<T*>(QLatin1String(name)) : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QAction* button(const char* key) const {
        auto* a = screen->findChild<QAction*>(QLatin1String(key));
        EXPECT_NE(a, nullptr) << key;
        return a;
    }
    void click(const char* key) {
        QToolBar* bar = c<QToolBar>("TB1");
        // Clicks the button on the toolbar instead of triggering the action, so a disabled command
        // does not react, as for the user.
        QWidget* w = bar->widgetForAction(button(key));
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    }
    // Reads whichever kind of control bears the name; a control of another kind gives an empty
    // text.
    std::string text(const char* name) const {
        QWidget* w = c(name);
        QString t;
        if (auto* l = qobject_cast<QLabel*>(w))
            t = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            t = e->text();
        else if (auto* n = qobject_cast<zvTextBox*>(w))
            t = n->text();
        else if (auto* b = qobject_cast<QComboBox*>(w))
            t = b->currentText();
        else if (auto* x = qobject_cast<QPlainTextEdit*>(w))
            t = x->toPlainText();
        return t.toStdString();
    }
    // Sets the value in code, without focus or keys, so what a field does on being left does not
    // run; use enter() for that.
    void setText(const char* name, const QString& value) {
        QWidget* w = c(name);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(value);
        else if (auto* n = qobject_cast<zvTextBox*>(w))
            n->setText(value);
        else if (auto* b = qobject_cast<QComboBox*>(w))
            b->setCurrentText(value);
        else if (auto* x = qobject_cast<QPlainTextEdit*>(w))
            x->setPlainText(value);
    }
    ui::Grid* grid(const char* name = "fg1") const { return c<ui::Grid>(name); }
    std::string cell(int row, int col, const char* name = "fg1") const {
        return grid(name)->textMatrix(row, col).toStdString();
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
    void focusOn(const char* name) {
        QWidget* w = c(name);
        // The numeric box is a wrapper, so the focus has to go to the text box inside it.
        if (auto* n = qobject_cast<zvTextBox*>(w))
            n->textBox()->setFocus();
        else
            w->setFocus();
        settle();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Keys go to the focused widget, and to the screen itself when nothing has the focus, so
        // function keys still arrive.
        QWidget* to = focus() ? focus() : static_cast<QWidget*>(screen.data());
        QTest::keyClick(to, key, mods);
        settle();
    }
    void tab() { press(Qt::Key_Tab); }
    // Typed into a field as the user does, then the field is left by Tab.
    void enter(const char* name, const QString& value) {
        focusOn(name);
        QWidget* w = focus();
        // A line edit's old text is selected so that typing replaces it; in other widgets the keys
        // act where the cursor stands.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        QTest::keyClicks(w, value);
        tab();
    }
    // A code typed into the grid's first free row, then Enter.
    void book(const QString& code) {
        auto* g = grid();
        // Row 0 holds the headings. The search stops at the last row even if that is filled, so
        // the row stays within the grid.
        int row = 1;
        while (row < g->rows() - 1 && !g->textMatrix(row, 0).trimmed().isEmpty()) ++row;
        g->setFocus();
        settle();
        g->setCurrent(row, 0);
        // The first letter goes to the grid and opens its cell editor, which then has the focus
        // and takes the rest: for "CBC" the grid gets C and the editor BC.
        QTest::keyClicks(g, code.left(1));
        settle();
        QTest::keyClicks(focus(), code.mid(1));
        press(Qt::Key_Return);
    }

    // Every insert into the table fails in the database itself with "refused". The
    // trigger is made by the database's own tool: the program's layer runs one
    // statement at a time, and MariaDB's driver cannot prepare a trigger.
    void refuseInserts(const QString& table) { refuse(table, QStringLiteral("insert")); }
    // The database refuses every statement of that kind (insert, delete) on the table.
    void refuse(const QString& table, const QString& statement) {
        const bool maria = backend() == Backend::MariaDb;
        QString sql;
        QStringList args;
        QString tool;
        if (!maria) {
            // With labm and insert this makes a trigger refuse_inserts on labm. The name is built
            // from the statement alone, so one database can hold one such trigger for inserts and
            // one for deletes.
            sql = QStringLiteral(
                      "create trigger refuse_%2s before %2 on %1 begin select "
                      "raise(abort, 'refused'); end;")
                      .arg(table, statement);
            tool = QStringLiteral("sqlite3");
            args = {db.conn->localFilePath(), sql};
        } else {
            // The delimiter line is for the client, which then sends the text up to // as one
            // statement.
            sql = QStringLiteral(
                      "delimiter //\ncreate trigger refuse_%2s before %2 on %1 "
                      "for each row signal sqlstate '45000' set message_text = "
                      "'refused'//\n")
                      .arg(table, statement);
            tool = QStringLiteral("mariadb");
            args = {QStringLiteral("--no-defaults"),
                    QStringLiteral("--socket=") + qEnvironmentVariable("CORV_MARIADB_SOCKET"),
                    QStringLiteral("-uroot"), db.maria->name()};
        }
        QProcess p;
        p.start(tool, args);
        if (maria) {
            p.write(sql.toUtf8());
            // The client reads its script from standard input and ends when that closes; left
            // open, it would wait until the time limit below.
            p.closeWriteChannel();
        }
        ASSERT_TRUE(p.waitForFinished(20000)) << tool.toStdString() << " did not finish";
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // Declared first and so destroyed last, after the windows and the prompter.
    BookingDatabase db;
    testsupport::ScriptedPrompter prompts;
    std::unique_ptr<shell::MDIForm1> main;
    // Becomes null when the screen is deleted, so a test can tell a closed screen from a live one.
    QPointer<booking::frmnewAcceptTest> screen;
};

}  // namespace bookingtest
