#pragma once
// Acting on a window a test opened, once that window can take keys.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace testsupport {

// Whether a shown window takes keys yet: keys and focus reach a field only once its
// window is the active one and, while a modal window runs, only that window. A
// loaded machine can show a window well before it activates it.
inline bool takesKeys(QWidget* w) {
    if (!w || !w->isVisible()) return false;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != w) return false;
    return w->isActiveWindow();
}

// Runs the action once on the first top-level window of that name, once it shows
// and takes keys. A window shown but not activated after a second is activated; one
// still not active after three more gets the action anyway. A window that never
// shows fails the test after timeoutMs, and the modal window open then is closed so
// that no test waits forever. The seconds are the clock's, not a count of the
// timer's ticks: on a loaded machine the ticks come late, and four seconds of
// ticks could outlast the ten in which the window guard closes an unanswered
// modal window.
inline void whenShown(const QString& name, std::function<void(QWidget*)> action,
                      int timeoutMs = 10000) {
    auto* timer = new QTimer;
    auto since = std::make_shared<QElapsedTimer>();
    auto shown = std::make_shared<QElapsedTimer>();
    auto activated = std::make_shared<bool>(false);
    since->start();
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, name, action, since, shown, activated, timeoutMs] {
                         for (QWidget* w : QApplication::topLevelWidgets()) {
                             if (w->objectName() != name || !w->isVisible()) continue;
                             if (!shown->isValid()) shown->start();
                             if (!*activated && shown->elapsed() >= 1000) {
                                 *activated = true;
                                 w->activateWindow();
                             }
                             if (!takesKeys(w) && shown->elapsed() < 4000) return;
                             timer->stop();
                             timer->deleteLater();
                             action(w);
                             return;
                         }
                         if (since->elapsed() > timeoutMs) {
                             timer->stop();
                             timer->deleteLater();
                             ADD_FAILURE() << name.toStdString() << " never showed";
                             if (QWidget* m = QApplication::activeModalWidget()) m->close();
                         }
                     });
    timer->start(5);
}

// Takes the row of an open pick list (its grid "DataGrid1") that has a cell
// holding the code; a list without it fails the test and is left with Esc.
inline void chooseInList(QWidget* list, const QString& code) {
    auto* grid = list->findChild<QTableView*>("DataGrid1");
    ASSERT_TRUE(grid);
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString().trimmed() == code) {
                grid->setCurrentIndex(m->index(r, c));
                QTest::keyClick(grid, Qt::Key_Return);
                return;
            }
    ADD_FAILURE() << "the list lacks " << code.toStdString();
    QTest::keyClick(grid, Qt::Key_Escape);
}

// Takes the code in a pick list if one opens within two seconds, and does nothing
// otherwise: on the offscreen platform the focus passes through an empty code box
// as its window opens, and the box's check may offer its list where a desktop
// leaves the focus in the box. Either way the box ends with the code.
inline void chooseInListIfOpened(const QString& code) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, code] {
        QWidget* m = QApplication::activeModalWidget();
        if (m && m->objectName() == QLatin1String("lISTfORM")) {
            chooseInList(m, code);
        } else if (++*tries < 100) {
            return;
        }
        timer->deleteLater();
        timer->stop();
    });
    timer->start(20);
}

// The child control of that object name; a missing one fails the test.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

}  // namespace testsupport
