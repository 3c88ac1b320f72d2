#pragma once
// Typing values into General Tuning the way its users do: find the code, double
// click its value, type, leave the cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <utility>
#include <vector>

#include "app/core/settings/systune.h"
#include "support/WhenShown.h"

namespace testsupport {

// Double clicks the value of the row where it shows, as the window system delivers
// a double click (a click, then the second press as a double click, then its
// release), and gives the editor that opened, if one did.
inline QLineEdit* doubleClickValue(QTableView* grid, int row) {
    const QPoint at = grid->visualRect(grid->model()->index(row, 2)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    return editor;
}

// Types each value into its code's row of the open General Tuning window and
// checks the grid took it; the caller presses OK.
inline void typeInGeneralTuning(core::systune* t,
                                const std::vector<std::pair<QString, QString>>& values) {
    QTableView* grid = t->grid();
    for (const auto& [code, text] : values) {
        auto* find = child<QLineEdit>(t, "Text1");
        find->setFocus();
        find->selectAll();
        QTest::keyClicks(find, code);
        QTest::mouseClick(child<QPushButton>(t, "fnd"), Qt::LeftButton);
        const int row = t->currentRow();
        ASSERT_EQ(grid->model()->index(row, 0).data().toString().trimmed(), code);
        grid->scrollTo(grid->model()->index(row, 2));
        QLineEdit* editor = doubleClickValue(grid, row);
        ASSERT_NE(editor, nullptr) << code.toStdString();
        editor->selectAll();
        QTest::keyClicks(editor, text);
        // Leaving the cell hands the text over.
        QTest::mouseClick(find, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(grid->model()->index(row, 2).data().toString(), text) << code.toStdString();
    }
}

}  // namespace testsupport
