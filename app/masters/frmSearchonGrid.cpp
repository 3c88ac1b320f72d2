/*
 * Searches one column of a grid for a typed text and moves the grid's cursor to the cell found.
 * ShowGridSearch hands the window its cells and owner before showing it, because load reads them
 * once, on the first show, to fill the column box. The buttons and the F3 and F4 keys lead to
 * searchforValue, which takes the column from getsrchcol, tests cells with cellMatches and passes
 * a hit to SETTOPROWCOLUMN. Find Next goes on from the grid's own current row, so a row the user
 * clicks in between moves the search too.
 */
#include "frmSearchonGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "Conversions.h"
#include "detail/ErrorText.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace masters {

frmSearchonGrid::frmSearchonGrid(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSearchonGrid"));
    setWindowTitle(QStringLiteral("Search Data"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Arial")));
    setFixedSize(ui::twipsToPixels(5400), ui::twipsToPixels(1900));
    frame_ = ui::placeInTwips<QGroupBox>(this, "Frame1", 120, 60, 5160, 1000);
    frame_->setTitle(QStringLiteral("Search For"));
    cmbcolumns_ = ui::placeInTwips<QComboBox>(frame_, "cmbcolumns", 120, 360, 2295, 315);
    txtfind_ = ui::placeInTwips<QLineEdit>(frame_, "txtfind", 2520, 360, 2520, 315);
    auto* find = ui::placeInTwips<QPushButton>(this, "cmdFind", 120, 1200, 1575, 420);
    find->setText(QStringLiteral("Fi&nd(F4)"));
    auto* next = ui::placeInTwips<QPushButton>(this, "cmdFindNext", 1800, 1200, 1695, 420);
    next->setText(QStringLiteral("Find Next(F3)"));
    auto* cancel = ui::placeInTwips<QPushButton>(this, "cmdCancel", 3600, 1200, 1575, 420);
    cancel->setText(QStringLiteral("Cancel(Esc)"));
    for (QPushButton* b : {find, next, cancel}) b->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, [this] { searchforValue(true); });
    connect(next, &QPushButton::clicked, this, [this] { searchforValue(false); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    installEventFilter(this);
    // A key goes first to the widget with the focus, so each child needs the filter for F3, F4 and
    // Esc to work everywhere in the window; widgets added after this loop would not get it.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void frmSearchonGrid::showEvent(QShowEvent* event) {
    load();
    QDialog::showEvent(event);
}

void frmSearchonGrid::load() {
    if (loaded_) return;
    loaded_ = true;
    if (QScreen* s = screen()) move(s->availableGeometry().topLeft());
    if (parentForm) {
        QPalette p = palette();
        p.setColor(QPalette::Window, parentForm->palette().color(QPalette::Window));
        setPalette(p);
        frame_->setPalette(p);
        parentForm->installEventFilter(this);
        connect(parentForm, &QObject::destroyed, this, &QWidget::close);
    }
    columns_.clear();
    cmbcolumns_->clear();
    if (!fg || fg->gone()) return;
    for (int c = 0; c < fg->cols(); ++c) {
        const QString caption = fg->textMatrix(captionRowno, c).trimmed();
        if (fg->colWidth(c) > 0 && !caption.isEmpty()) {
            // Both lists grow together, so a box position is an index into columns_. With column 0
            // hidden, 1 captioned Name, 2 blank and 3 captioned City, City is position 1 and its
            // sno is 3.
            columns_.push_back({caption, c});
            cmbcolumns_->addItem(caption);
        }
    }
    cmbcolumns_->setCurrentIndex(-1);
}

int frmSearchonGrid::getsrchcol(int listPosition) const {
    return listPosition >= 0 && listPosition < int(columns_.size())
               ? columns_[size_t(listPosition)].sno
               : -1;
}

bool frmSearchonGrid::cellMatches(const QString& cell, const QString& text) {
    if (cell.contains(text, Qt::CaseInsensitive)) return true;
    // Catches equal numbers written differently: 12.50 finds a cell holding 12.5, which does not
    // contain that text. Zero is kept out, so 0.00 does not find a cell holding 0.
    const double a = core::ToDbl(cell), b = core::ToDbl(text);
    return a != 0 && b != 0 && a == b;
}

void frmSearchonGrid::searchforValue(bool fromStart) {
    if (!fg || fg->gone()) {
        close();
        return;
    }
    const int col = getsrchcol(cmbcolumns_->currentIndex());
    if (col < 0) return;
    try {
        const int rows = fg->rows();
        int start = 1;
        // With 10 rows and the cursor on row 4, the first loop tests 5 to 9 and the second 1 to 4,
        // so the current row comes last. From row 9 the search starts again at 1.
        if (!fromStart) start = fg->row() >= rows - 1 ? 1 : fg->row() + 1;
        const QString text = txtfind_->text();
        int found = -1;
        for (int r = start; r < rows && found < 0; ++r)
            if (cellMatches(fg->textMatrix(r, col), text)) found = r;
        for (int r = 1; r < start && found < 0; ++r)
            if (cellMatches(fg->textMatrix(r, col), text)) found = r;
        if (found < 0) {
            ui::msgBox(
                QStringLiteral("Sorry! The Entered Value Does not exist. Please Change and Retry"),
                ui::Information);
            return;
        }
        fg->setCurrent(found, col);
        SETTOPROWCOLUMN(found, col);
    } catch (const std::exception& e) {
        ui::msgBox(detail::DescriptionOf(e), ui::OkOnly);
    }
}

void frmSearchonGrid::unshade() {
    // The grid may have been destroyed or have lost rows or columns since the shading; then there
    // is no cell to give its colour back to.
    if (shadedGrid_ && !shadedGrid_->gone() && shadedRow_ >= 0 &&
        shadedRow_ < shadedGrid_->rows() && shadedCol_ < shadedGrid_->cols())
        shadedGrid_->setCellBackColor(shadedRow_, shadedCol_, shadedWas_);
    shadedRow_ = shadedCol_ = -1;
}

void frmSearchonGrid::SETTOPROWCOLUMN(int row, int col) {
    fg->showCell(row, col);
    // One cell is shaded at a time: the cell of the last find.
    unshade();
    shadedGrid_ = fg;
    shadedRow_ = row;
    shadedCol_ = col;
    // Read after unshade: when the same cell is found twice running, its own colour is back by
    // now. Read earlier, the grey would be saved as the colour to restore.
    shadedWas_ = fg->cellBackColor(row, col);
    fg->setCellBackColor(row, col, QColor(200, 200, 200));
}

bool frmSearchonGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentForm && event->type() == QEvent::Close) {
        close();
        return false;
    }
    if (event->type() != QEvent::KeyPress || watched == parentForm)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_F3:
            searchforValue(false);
            return true;
        case Qt::Key_F4:
            searchforValue(true);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (qobject_cast<QPushButton*>(watched)) return false;
            focusNextChild();
            return true;
        default:
            return false;
    }
}

frmSearchonGrid* ShowGridSearch(ui::Grid* grid, QWidget* owner, bool modal) {
    return ShowGridSearch(std::make_shared<SearchedCellsOf<ui::Grid>>(grid), owner, modal);
}

frmSearchonGrid* ShowGridSearch(std::shared_ptr<SearchedCells> cells, QWidget* owner, bool modal) {
    auto* w = new frmSearchonGrid(owner);
    w->fg = std::move(cells);
    w->parentForm = owner;
    if (modal)
        w->exec();
    else
        w->show();
    // exec deletes the window on return because of WA_DeleteOnClose, so a modal call has no
    // pointer to give.
    return modal ? nullptr : w;
}

}  // namespace masters
