#pragma once
#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <functional>

#include "app/masters/LookupOrPick.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"

namespace reports {

// The named controls the cut screens are built of. Buttons are never the default
// button: Enter moves on, as on every entry screen.
inline QPushButton* CutButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
inline QLabel* CutLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}
// A percent or an amount: two decimals, never below 0.
inline zvTextBox* CutNumberBox(QWidget* parent, const char* name) {
    auto* b = new zvTextBox(parent);
    b->setObjectName(QLatin1String(name));
    b->setIsNumeric(true);
    b->setDecimalPlaces(2);
    b->setAllowNegative(false);
    b->setAlignment(1);  // right-aligned
    return b;
}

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

// The current cell white again: the mark of a search goes once the search moves on.
inline void UnmarkCurrent(ui::Grid* grid) {
    if (grid->row() >= grid->fixedRows())
        grid->setCellBackColor(grid->row(), grid->col(), QColor(255, 255, 255));
}

// The code typed into a cut screen's box when the master has it, else the one
// picked from the master's list by code and name ("" after Esc).
inline QString PickMasterCode(QWidget* form, const QString& typed, const QString& table,
                              const QString& listQuery, const QString& caption) {
    masters::PickRequest r;
    r.code = typed;
    r.keyColumn = QStringLiteral("Code");
    r.table = table;
    r.listQuery = listQuery;
    r.orderColumn = QStringLiteral("Name");
    r.orderableColumns = QStringLiteral("Code`Name");
    r.caption = caption;
    r.callingForm = form;
    return masters::LookupOrPick(r);
}

// A cut screen's master code box, looked up when the focus leaves it with a code
// typed: an empty box left alone opens no list, there is nothing to look up.
inline void LookUpWhenLeft(ui::FocusKeyLayer* keys, QLineEdit* box, QWidget* screen,
                           const std::function<void()>& lookUp) {
    keys->setValidator(box, [box, screen, lookUp](bool strict) {
        if (strict && box->isEnabled() && !box->text().trimmed().isEmpty())
            ui::guarded(screen, lookUp);
        return true;
    });
}

// The two order options of a cut list: the one chosen reloads the list in its order.
inline void ConnectListOrder(QRadioButton* byCode, QRadioButton* byName, QWidget* screen,
                             const std::function<void(bool byName)>& reload) {
    QObject::connect(byCode, &QRadioButton::toggled, screen, [screen, reload](bool on) {
        if (on) ui::guarded(screen, [&] { reload(false); });
    });
    QObject::connect(byName, &QRadioButton::toggled, screen, [screen, reload](bool on) {
        if (on) ui::guarded(screen, [&] { reload(true); });
    });
}

}  // namespace reports
