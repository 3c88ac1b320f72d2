#pragma once
// The booking screen on a laboratory's database, driven as the front desk drives
// it: keys and clicks on the controls by their names, every message answered by
// the scripted prompter, the pick lists answered once they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "BookingFixture.h"
#include "app/booking/BookingServices.h"
#include "app/booking/frmAcceptTest.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "masters/PickListTesting.h"
#include "platform/ui/Grid.h"
#include "support/QtPrint.h"

namespace bookingtest {

// The masters the header fields pick from, and two patients: one with an
// address and no date of birth, one with a date of birth and an unpaid booking.
inline void seedMasters(BookingDatabase& db) {
    db.exec("insert into consmast (code, name) values ('C01', 'Dr Mehta')");
    db.exec("insert into consmast (code, name) values ('C02', 'Dr Alvarez')");
    db.exec("insert into sampleby (code, name) values ('S01', 'Ravi Kumar')");
    db.exec("insert into panel (code, name) values ('P1', 'Corporate')");
    db.exec("insert into panel (code, name) values ('P2', 'Army')");
    db.exec("insert into panelrate (panel, tcode, rate) values ('P1', 'CBC', 150)");
    db.exec(
        "insert into concauth (code, name, concp, descr) values ('CA1', 'Director', 10, "
        "'Staff concession')");
    db.exec("delete from prefixmas");
    for (const char* p : {"MR.", "MRS.", "BABY", "DR."})
        db.exec("insert into prefixmas (code) values (?)", {QString::fromLatin1(p)});
    db.exec(
        "insert into patient (code, pre, name, sex, age, mons, days, addr1, addr2, phone1, "
        "mobile, gname, loginid, nation) values ('P0000100', 'MRS.', 'Asha Rao', 'F', 41, 2, "
        "3, '12 Hill Road', 'Pune', '020-555', '98220', 'Vikram Rao', 'asha@example.org', "
        "'INDIAN')");
    db.exec(
        "insert into patient (code, pre, name, sex, age, dob) values ('P0000101', 'MR.', "
        "'Tom Baker', 'm', 60, ?)",
        {base::DateTime::fromParts(1964, 5, 20)});
    db.exec("insert into labm (labno, pcode, bal, tdate) values ('LB-0000005', 'P0000101', 250, ?)",
            {base::DateTime::fromParts(2024, 1, 2, 10, 0)});
    db.exec("insert into labm (labno, pcode, bal, tdate) values ('LB-0000006', 'P0000101', 100, ?)",
            {base::DateTime::fromParts(2024, 1, 3, 10, 0)});
}

// A dialog that just showed, made the active window, as a desktop makes it.
inline void activate(QWidget* w) {
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

class ScreenTest : public testing::Test {
public:
    virtual Backend backend() const { return Backend::LocalFile; }
    void SetUp() override {
        // The screen's services as a program that registered none has them, whatever
        // a test before this one registered; a test that wants the shell's sets them.
        savedServices_ = booking::bookingServices();
        booking::bookingServices() = booking::BookingServices{};
        OPEN_BOOKING_DATABASE(db, backend());
        seedLibrary(db);
        seedMasters(db);
    }
    void TearDown() override {
        if (screen) delete screen.data();
        booking::frmAcceptTest::reopenlabno().clear();
        booking::bookingServices() = savedServices_;
    }

    void open(const QString& department = {}) {
        screen = new booking::frmAcceptTest;
        screen->setDcodeforSelection(department);
        screen->show();
        QApplication::setActiveWindow(screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        settle();
    }
    // Lets the posted work run; a modal window that closed leaves no window active
    // on the offscreen platform, where a desktop gives the screen its focus back.
    void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        if (screen && screen->isVisible() && !QApplication::activeWindow() &&
            !QApplication::activeModalWidget()) {
            QApplication::setActiveWindow(screen);
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
        }
    }

    template <class T = QWidget>
    T* c(const char* name) const {
        T* w = screen->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The text a control shows (std::string, so that a failure prints it).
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
    ui::Grid* grid() const { return c<ui::Grid>("fg1"); }
    std::string cell(int row, int col) const { return grid()->textMatrix(row, col).toStdString(); }

    QWidget* focus() const { return QApplication::focusWidget(); }
    void focusOn(const char* name) {
        QWidget* w = c(name);
        if (auto* n = qobject_cast<zvTextBox*>(w))
            n->textBox()->setFocus();
        else
            w->setFocus();
        settle();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(focus() ? focus() : screen.data(), key, mods);
        settle();
    }
    void tab() { press(Qt::Key_Tab); }
    // Types into a field as the user does: focus, text, then the field is left by Tab.
    void enter(const char* name, const QString& value) {
        focusOn(name);
        QWidget* w = focus();
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        QTest::keyClicks(w, value);
        tab();
    }
    void click(const char* name) {
        QTest::mouseClick(c<QPushButton>(name), Qt::LeftButton);
        settle();
    }
    // A test typed into the code cell of the grid's first free row, then Enter.
    void book(const QString& code) {
        auto* g = grid();
        int row = 1;
        while (row < g->rows() - 1 && !g->textMatrix(row, 0).trimmed().isEmpty()) ++row;
        g->setFocus();
        settle();
        g->setCurrent(row, 0);
        QTest::keyClicks(g, code.left(1));
        settle();
        QTest::keyClicks(focus(), code.mid(1));
        press(Qt::Key_Return);
    }
    // Types a number into a cell of the grid, then Enter.
    void editCell(int row, int col, const QString& value) {
        auto* g = grid();
        g->setFocus();
        settle();
        g->setCurrent(row, col);
        QTest::keyClicks(g, value.left(1));
        settle();
        QTest::keyClicks(focus(), value.mid(1));
        press(Qt::Key_Return);
    }
    void choosePayType(const QString& type) {
        focusOn("pmode");
        c<QComboBox>("pmode")->setCurrentText(type);
        tab();
    }
    // Add, then the patient code typed (or kept) and accepted.
    void startBooking(const QString& patient = {}) {
        click("CMDADD");
        if (!patient.isEmpty()) {
            auto* id = c<QLineEdit>("TxtPatientID");
            id->setText(patient);
        }
        focusOn("TxtPatientID");
        tab();
    }

    BookingDatabase db;
    testsupport::ScriptedPrompter prompts;
    QPointer<booking::frmAcceptTest> screen;

private:
    booking::BookingServices savedServices_;
};

}  // namespace bookingtest
