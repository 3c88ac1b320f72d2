#pragma once
// Helpers of the pick-list tests: a patient table in a fresh local database as
// the shared connection, and a driver that acts on a modal window once it shows.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "AppState.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"

namespace picktest {

using testsupport::whenShown;

// While it lives, any window of that name that shows fails the test and is
// closed at once.
class NoWindow {
public:
    explicit NoWindow(const QString& name) {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [name] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == name && w->isVisible()) {
                    ADD_FAILURE() << name.toStdString() << " showed";
                    w->close();
                }
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};

using testsupport::child;

struct Patient {
    const char* code;
    const char* name;
    double rate;
};

// The patients of most tests: not in code order, so that orders show.
inline const std::vector<Patient>& patients() {
    static const std::vector<Patient> p = {
        {"P005", "Emma Stone", 300}, {"P001", "Blake Rowe", 150}, {"P003", "Amit Shah", 120},
        {"P002", "Blair Hunt", 450}, {"P004", "Carl Binns", 75},
    };
    return p;
}

inline void createPatients(db::Connection& c, const std::vector<Patient>& rows = patients()) {
    c.execute(
        "create table patient (code varchar(20), name varchar(40), rate float, passwd varchar(3))");
    for (const Patient& p : rows)
        c.execute("insert into patient (code, name, rate) values (?, ?, ?)",
                  {p.code, p.name, p.rate});
}

// A local database with the patients, installed as the shared connection.
class LocalPatients : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        previous = core::app().sharedConnection;
        core::app().sharedConnection = conn;
        createPatients(*conn);
    }
    void TearDown() override { core::app().sharedConnection = previous; }

    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
    db::ConnectionPtr previous;
};

}  // namespace picktest
