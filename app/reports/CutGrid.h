#pragma once
#include <QApplication>
#include <QColor>
#include <QString>

#include "platform/ui/Grid.h"

namespace reports {

// The mark of a search hit or a consultant with cuts.
inline QColor CutMark() {
    return QColor(255, 255, 0);
}

// The hourglass while a cut screen reads or writes; back to normal however the
// work ends.
class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// The first row, from `start` down to the last and then from `first` up to the
// one before `start`, whose cell in the column begins (trimmed, without regard
// to case) with the text; -1 when none does.
inline int FindRowStarting(const ui::Grid* grid, int col, const QString& text, int first,
                           int start) {
    const QString wanted = text.trimmed().toUpper();
    if (wanted.isEmpty()) return -1;
    auto hit = [&](int r) {
        return grid->textMatrix(r, col).trimmed().toUpper().startsWith(wanted);
    };
    for (int r = std::max(start, first); r < grid->rows(); ++r)
        if (hit(r)) return r;
    for (int r = first; r < start && r < grid->rows(); ++r)
        if (hit(r)) return r;
    return -1;
}

// Makes the row current and its cell yellow, scrolled to the top.
inline void MarkFound(ui::Grid* grid, int row, int col) {
    grid->setCurrent(row, col);
    grid->setCellBackColor(row, col, CutMark());
    grid->setTopRow(row);
}

}  // namespace reports
