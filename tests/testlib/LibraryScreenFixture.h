#pragma once
// The test library screen on a small catalogue: department D1 (tabular) with
// the heads H1 "Biochemistry" and H2 "Serology"; under H1 the main test GLU with
// its sub tests GLUF and GLUP, the main test UREA, and CREA, whose profile flag
// was never written; under H2 the main test WID.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "LibraryFixture.h"
#include "app/booking/frmselgrptest.h"
#include "app/shell/ShellWindows.h"
#include "app/testlib/TestLibServices.h"
#include "app/testlib/frmtestlibrary.h"
#include "platform/ui/Grid.h"

namespace libtest {

class LibraryScreenTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        shell::RegisterShellWindows();
        lib->dept(QStringLiteral("D1"), QStringLiteral("Biochemistry"));
        lib->head(QStringLiteral("H1"), QStringLiteral("Biochemistry"), QStringLiteral("D1"), 1);
        lib->head(QStringLiteral("H2"), QStringLiteral("Serology"), QStringLiteral("D1"), 2);
        lib->test(QStringLiteral("GLU"), QStringLiteral("Glucose"), QStringLiteral("H1"),
                  QStringLiteral("D1"), 1, 150);
        lib->subTest(QStringLiteral("GLUF"), QStringLiteral("Glucose Fasting"),
                     QStringLiteral("GLU"), QStringLiteral("H1"), QStringLiteral("D1"), 2);
        lib->subTest(QStringLiteral("GLUP"), QStringLiteral("Glucose PP"), QStringLiteral("GLU"),
                     QStringLiteral("H1"), QStringLiteral("D1"), 3);
        lib->test(QStringLiteral("UREA"), QStringLiteral("Urea"), QStringLiteral("H1"),
                  QStringLiteral("D1"), 4, 200);
        lib->test(QStringLiteral("CREA"), QStringLiteral("Creatinine"), QStringLiteral("H1"),
                  QStringLiteral("D1"), 5, 250);
        conn->execute(QStringLiteral("update testlib set ispf = null where code = 'CREA'"));
        lib->test(QStringLiteral("WID"), QStringLiteral("Widal"), QStringLiteral("H2"),
                  QStringLiteral("D1"), 1, 300);
    }
    void TearDown() override {
        screen.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        testlib::testLibServices() = {};
        LibraryTest::TearDown();
    }

    // The screen in test mode for D1 (or a composite mode), shown and active.
    testlib::frmtestlibrary* open(const char* mode = "") {
        screen = std::make_unique<testlib::frmtestlibrary>();
        screen->dcode = QStringLiteral("D1");
        const QString m = QLatin1String(mode);
        screen->isprofile = m == QLatin1String("profile");
        screen->isgrp = m == QLatin1String("group");
        screen->ispkg = m == QLatin1String("package");
        if (!m.isEmpty()) screen->dcode.clear();
        screen->resize(1100, 700);
        screen->show();
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return screen.get();
    }

    // The codes of the right list's rows, joined by blanks.
    QString rightCodes() const {
        QStringList codes;
        for (int r = 1; r < screen->fg2->rows(); ++r)
            if (!screen->fg2->textMatrix(r, 1).isEmpty()) codes << screen->fg2->textMatrix(r, 1);
        return codes.join(QLatin1Char(' '));
    }
    QString leftCodes() const {
        QStringList codes;
        for (int r = 1; r < screen->fg1->rows(); ++r)
            if (!screen->fg1->textMatrix(r, 0).isEmpty()) codes << screen->fg1->textMatrix(r, 0);
        return codes.join(QLatin1Char(' '));
    }
    int rightRowOf(const QString& code) const {
        for (int r = 1; r < screen->fg2->rows(); ++r)
            if (screen->fg2->textMatrix(r, 1) == code) return r;
        return -1;
    }
    // A click on a row of a list, as the user makes it.
    void clickRow(ui::Grid* grid, int row, int col = 1) {
        const QRect cell = grid->visualRect(grid->model()->index(row, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void clickTest(const QString& code) { clickRow(screen->fg2, rightRowOf(code)); }
    void press(QWidget* on, Qt::Key key) {
        on->setFocus();
        QTest::keyClick(on, key);
    }

    std::unique_ptr<testlib::frmtestlibrary> screen;
};

// A click on a cell of any grid, as the user makes it.
inline void clickCell(ui::Grid* grid, int row, int col) {
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Chooses tests in the department test picker, head by head of its first
// department, then leaves it with F9 (or Esc when `escape`).
inline void pickInDepartmentPicker(const QStringList& codes, bool escape = false) {
    whenShown(QStringLiteral("frmselgrptest"), [codes, escape](QWidget* w) {
        auto* picker = static_cast<booking::frmselgrptest*>(w);
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        ui::Grid* heads = picker->headGrid();
        ui::Grid* tests = picker->testsGrid();
        for (const QString& code : codes) {
            bool chosen = false;
            for (int h = 1; h < heads->rows() && !chosen; ++h) {
                if (heads->textMatrix(h, 0).isEmpty()) continue;
                clickCell(heads, h, 1);
                for (int t = 1; t < tests->rows() && !chosen; ++t)
                    if (tests->textMatrix(t, 0).trimmed() == code) {
                        clickCell(tests, t, 1);
                        chosen = true;
                    }
            }
            EXPECT_TRUE(chosen) << code.toStdString();
        }
        tests->setFocus();
        QTest::keyClick(tests, escape ? Qt::Key_Escape : Qt::Key_F9);
    });
}

}  // namespace libtest
