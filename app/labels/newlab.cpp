/*
 * Builds the label designer's window and turns mouse and key events into edits of the label,
 * keeping the controls on the canvas in step with the rows of the working copy. The item code ties
 * the two together: it sits in a property of the control and is passed to copy_ when an item is
 * added, selected, moved or deleted. Controls are measured in twips and rows in inches, hence the
 * factor 1440 between them. A press on the empty canvas sets the insertion point for the next text
 * or field item.
 */
#include "newlab.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/frmDetailError.h"
#include "labelsettingwizard1.h"
#include "newdata.h"
#include "newfield.h"
#include "newmini.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace labels {

namespace {

// loadimage sets this property through its own literal, so the two spellings must stay equal or
// the barcode can no longer be found by its code.
const char* kTagProperty = "itemTag";

QString tagOf(const QObject* item) {
    return item->property(kTagProperty).toString();
}

double twipsOf(int pixels) {
    return ui::pixelsToTwips(pixels);
}

}  // namespace

newlab::newlab(QWidget* parent) : QWidget(parent), copy_(nullptr) {
    setObjectName(QStringLiteral("newlab"));
    setWindowTitle(QStringLiteral("Labels"));
    buildWindow();
    // The working tables are made when the window opens, the sheet table first.
    ui::guarded(this, [this] {
        copy_.create();
        ttable1 = copy_.sheetTable;
        ttable = copy_.itemTable;
    });
}

// closeEvent sets closing_ before it drops the tables, so the drop here runs only for a window
// destroyed without an accepted close.
newlab::~newlab() {
    // A window that goes without closing leaves no working tables behind either.
    if (!closing_) ui::guarded(QStringLiteral("newlab"), [this] { copy_.drop(); });
}

void newlab::buildWindow() {
    auto button = [&](const char* name, const char* caption, int left, int top, int width) {
        auto* b = ui::placeInTwips<QPushButton>(this, name, left, top, width, 420);
        b->setText(QLatin1String(caption));
        b->setAutoDefault(false);
        return b;
    };
    newcomm = button("newcomm", "New ", 0, 0, 1100);
    opencomm = button("opencomm", "Open", 1100, 0, 1100);
    datacomm = button("datacomm", "Data", 2200, 0, 1100);
    settcomm = button("settcomm", "Settings", 3300, 0, 1200);
    textcomm = button("textcomm", "Text", 4500, 0, 1100);
    fieldcomm = button("fieldcomm", "Field", 5600, 0, 1100);
    cmdautolabel = button("cmdautolabel", "Create Auto Label 2*1", 6700, 0, 3000);
    algleftcomm = button("algleftcomm", "Align Left", 0, 480, 1400);
    altopcomm = button("altopcomm", "Align Top", 1400, 480, 1400);
    msizecomm = button("msizecomm", "Make Same Size", 2800, 480, 2000);
    delcomm = button("delcomm", "Delete", 4800, 480, 1100);
    savecomm = button("savecomm", "Save", 5900, 480, 1100);
    prncomm = button("prncomm", "Print", 7000, 480, 1100);
    prvcomm = button("prvcomm", "Preview", 8100, 480, 1300);
    exitcomm = button("exitcomm", "Exit", 8100, 480, 1100);
    // Preview starts at the same left position as Exit, so showing it would lay one button over
    // the other.
    prvcomm->hide();
    wizcomm = button("wizcomm", "&Wizard", 0, 1080, 1400);
    wizcomm->hide();

    // The list ends at 1080 + 1700 = 2780 twips, just above the ruler, which starts at 2880.
    fldgrid = ui::placeInTwips<ui::Grid>(this, "fldgrid", 1600, 1080, 3400, 1700);
    fldgrid->setCols(1);
    fldgrid->setRows(2);
    fldgrid->setFixedRows(0);
    fldgrid->setFixedCols(0);
    fldgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fldgrid->hide();

    Frame2 = new QWidget(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setAutoFillBackground(true);
    QPalette white = Frame2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Frame2->setPalette(white);
    Frame2->installEventFilter(this);
    Frame2->hide();

    // The templates, element 0 of each array: never shown.
    minilab.push_back(new QLabel(QStringLiteral("Click To Enter Text"), Frame2));
    fieldlab.push_back(new QLabel(QStringLiteral("Field Value"), Frame2));
    // Showing Frame2 later also shows its children unless they were hidden explicitly, so the
    // templates need a hide of their own.
    for (QLabel* t : {minilab[0], fieldlab[0]}) t->hide();
    minilab[0]->setObjectName(QStringLiteral("minilab"));
    fieldlab[0]->setObjectName(QStringLiteral("fieldlab"));
    // The captions in bold, at the largest size for which a new item's caption
    // shows whole in the item's template size.
    itemFont_ = Frame2->font();
    itemFont_.setBold(true);
    // Tries 8, 7.5 and so on down to 5.5 points; if none fits, 5.5 stays. At 15 twips to the pixel
    // the text caption must be narrower than 91 pixels, the field caption narrower than 52 and the
    // line at most 13 high.
    for (double points = 8; points > 5; points -= 0.5) {
        itemFont_.setPointSizeF(points);
        const QFontMetrics m(itemFont_);
        if (m.horizontalAdvance(QStringLiteral("Click To Enter Text")) <
                ui::twipsToPixels(kTextWidth) &&
            m.horizontalAdvance(QStringLiteral("Field Value")) < ui::twipsToPixels(kFieldWidth) &&
            m.height() <= ui::twipsToPixels(kItemHeight))
            break;
    }
    talbar = new QLabel(QStringLiteral("Bar Code"), Frame2);
    talbar->setObjectName(QStringLiteral("talbar"));
    talbar->setAutoFillBackground(true);
    QPalette yellow = talbar->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 192));
    talbar->setPalette(yellow);
    talbar->hide();

    ui::connectGuarded(newcomm, &QPushButton::clicked, this, [this] { newcomm_Click(); });
    ui::connectGuarded(opencomm, &QPushButton::clicked, this, [this] { opencomm_Click(); });
    ui::connectGuarded(datacomm, &QPushButton::clicked, this, [this] { datacomm_Click(); });
    ui::connectGuarded(settcomm, &QPushButton::clicked, this, [this] { settcomm_Click(); });
    ui::connectGuarded(textcomm, &QPushButton::clicked, this, [this] { textcomm_Click(); });
    ui::connectGuarded(fieldcomm, &QPushButton::clicked, this, [this] { fieldcomm_Click(); });
    ui::connectGuarded(cmdautolabel, &QPushButton::clicked, this, [this] { cmdautolabel_Click(); });
    ui::connectGuarded(algleftcomm, &QPushButton::clicked, this, [this] { algleftcomm_Click(); });
    ui::connectGuarded(altopcomm, &QPushButton::clicked, this, [this] { altopcomm_Click(); });
    ui::connectGuarded(msizecomm, &QPushButton::clicked, this, [this] { msizecomm_Click(); });
    ui::connectGuarded(delcomm, &QPushButton::clicked, this, [this] { delcomm_Click(); });
    ui::connectGuarded(savecomm, &QPushButton::clicked, this, [this] { savecomm_Click(); });
    ui::connectGuarded(prncomm, &QPushButton::clicked, this, [this] { prncomm_Click(); });
    ui::connectGuarded(prvcomm, &QPushButton::clicked, this, [this] { prvcomm_Click(); });
    connect(exitcomm, &QPushButton::clicked, this, &QWidget::close);
    ui::connectGuarded(wizcomm, &QPushButton::clicked, this, [this] { wizcomm_Click(); });
    // nexttop carries on from the last field placed from the list, so double clicks stack
    // downwards: after a field at 1000 twips the next lands at 1300.
    ui::connectGuarded(fldgrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        nexttop += 300;
        loadmylabel(nextleft, nexttop, fldgrid->textMatrix(row, 0));
    });
    layOut();
}

// Runs when the window is built and again from scaledraw. A label 5000 twips wide needs 5900, so
// the toolbars' 9800 wins; one of 10000 gives 10900.
void newlab::layOut() {
    // Room for both toolbars, and for the label with its right ruler below them.
    const int width = std::max(9800, int(mainlabwid) + 900);
    const int height = kCanvasTop + (Frame2->isVisible() ? int(mainlabht) : 0) + 600;
    // In the main window's frame the frame grows with the label, or the canvas
    // would be cut off below the toolbars (its title and borders measured first:
    // the minimum size below resizes this window at once).
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    const QSize frame = sub ? sub->size() - size() : QSize();
    setMinimumSize(ui::twipsToPixels(width), ui::twipsToPixels(height));
    // expandedTo takes the larger of each dimension, so the frame grows for a big label and does
    // not shrink back for a small one.
    if (sub) sub->resize(sub->size().expandedTo(minimumSize() + frame));
}

// Makes only the control of an item, named after the template and its index (fieldlab1 is the
// first), and makes it the current item through smcode. The caller still has to place it and, for
// a new item, add its row to the working copy.
QLabel* newlab::newItem(std::vector<QLabel*>& array, const QString& caption, const QString& code) {
    auto* item = new QLabel(caption, Frame2);
    item->setObjectName(array[0]->objectName() + QString::number(array.size()));
    item->setFont(itemFont_);
    item->setProperty(kTagProperty, code.trimmed());
    item->installEventFilter(this);
    array.push_back(item);
    item->show();
    smcode = code.trimmed();
    return item;
}

void newlab::place(QLabel* item, double topTwips, double leftTwips, double widthTwips,
                   double heightTwips) {
    item->setGeometry(ui::twipsToPixels(leftTwips), ui::twipsToPixels(topTwips),
                      ui::twipsToPixels(widthTwips), ui::twipsToPixels(heightTwips));
}

void newlab::setSelectedBorder(QLabel* item, bool selected) {
    item->setFrameShape(selected ? QFrame::Box : QFrame::NoFrame);
}

// The search starts behind the template, so element 0 does not count as an item. It relies on the
// template being there, since begin() + 1 on an empty array is undefined.
bool newlab::itemIsText(const QLabel* item) const {
    return std::find(minilab.begin() + 1, minilab.end(), item) != minilab.end();
}

bool newlab::itemIsField(const QLabel* item) const {
    return std::find(fieldlab.begin() + 1, fieldlab.end(), item) != fieldlab.end();
}

// Deleted items stay in the arrays as hidden controls and are left out here. isHidden looks at the
// control's own state, so items still count while the window itself is not on screen.
QList<QLabel*> newlab::itemControls() const {
    QList<QLabel*> out;
    for (auto* array : {&minilab, &fieldlab})
        for (std::size_t i = 1; i < array->size(); ++i)
            if (!(*array)[i]->isHidden()) out << (*array)[i];
    if (!talbar->isHidden()) out << talbar;
    return out;
}

QLabel* newlab::itemControl(const QString& code) const {
    for (QLabel* item : itemControls())
        if (tagOf(item) == code.trimmed()) return item;
    return nullptr;
}

void newlab::clearItemControls() {
    // An earlier label's items go with it: left on the canvas, a press on one
    // would add it to the new label.
    for (auto* array : {&minilab, &fieldlab}) {
        // Element 0 is kept because newItem takes its name prefix from it.
        for (std::size_t i = 1; i < array->size(); ++i) delete (*array)[i];
        array->resize(1);
    }
    labcount = 0;
    fldcount = 0;
    talbar->hide();
    talbar->setProperty(kTagProperty, QString());
    // The dragged control may be among those just deleted, and a stale pointer could match a later
    // item at the same address.
    dragged_ = nullptr;
}

QString newlab::newCode() {
    return copy_.newItemCode(mastcode, clock().toString(QStringLiteral("hhmmss")));
}

// newItem must run before addItem, since it sets the smcode under which the row is stored.
void newlab::fieldcomm_Click() {
    ++fldcount;
    QLabel* item = newItem(fieldlab, QStringLiteral("Field Value"), newCode());
    place(item, lcurrenty, lcurrentx, kFieldWidth, kItemHeight);
    // The row is in inches: 780 twips of width become about 0.54. Text and field items both get
    // kind L; opencomm_Click tells them apart by the stored caption.
    copy_.addItem(smcode, mastcode, QStringLiteral("L"), lcurrenty / 1440.0, lcurrentx / 1440.0,
                  kFieldWidth / 1440.0, kItemHeight / 1440.0);
}

void newlab::textcomm_Click() {
    ++labcount;
    QLabel* item = newItem(minilab, QStringLiteral("Click To Enter Text"), newCode());
    place(item, lcurrenty, lcurrentx, kTextWidth, kItemHeight);
    copy_.addItem(smcode, mastcode, QStringLiteral("L"), lcurrenty / 1440.0, lcurrentx / 1440.0,
                  kTextWidth / 1440.0, kItemHeight / 1440.0);
}

// Flips the item's selection in the working copy and shows the result as a border. The grip point
// inside the item is kept for dropItem. dragged_ is set last, so a toggle that throws starts no
// drag.
void newlab::pressItem(QLabel* item, QPoint inItemTwips) {
    smcode = tagOf(item);
    setSelectedBorder(item, copy_.toggleSelection(smcode, mastcode));
    dragx_ = inItemTwips.x();
    dragy_ = inItemTwips.y();
    dragged_ = item;
}

void newlab::dropItem(QLabel* item, QPoint canvasTwips) {
    dragged_ = nullptr;
    const QPoint px(ui::twipsToPixels(canvasTwips.x()), ui::twipsToPixels(canvasTwips.y()));
    // Only the empty canvas takes a drop: on an item (the dragged one too) or off
    // the canvas nothing moves.
    if (!Frame2->rect().contains(px) || Frame2->childAt(px)) return;
    // Subtracting the grip point gives the item's new corner: a drop at 1540 twips with the item
    // held 100 from its left edge gives 1440, stored as 1.0 inch.
    const double left = canvasTwips.x() - dragx_;
    const double top = canvasTwips.y() - dragy_;
    item->move(ui::twipsToPixels(left), ui::twipsToPixels(top));
    copy_.moveItem(tagOf(item), mastcode, top / 1440.0, left / 1440.0);
}

// The working copy does the aligning and returns the rows it changed; the controls then follow.
// Position and size are both applied, so one method serves all three kinds.
void newlab::alignItems(AlignKind kind) {
    const std::vector<AlignedItem> changed = copy_.align(kind, smcode, mastcode);
    for (const AlignedItem& a : changed)
        for (QLabel* item : itemControls())
            if (tagOf(item) == a.code.trimmed())
                place(item, a.top * 1440, a.left * 1440, a.width * 1440, a.height * 1440);
}

void newlab::algleftcomm_Click() {
    alignItems(AlignKind::Left);
}

void newlab::altopcomm_Click() {
    alignItems(AlignKind::Top);
}

void newlab::msizecomm_Click() {
    alignItems(AlignKind::Size);
}

void newlab::delcomm_Click() {
    // Row and control go together: an item shown as deleted is never saved.
    if (!copy_.deleteSelected(smcode, mastcode)) return;
    // The control is hidden, not destroyed, so the other items keep their index; clearItemControls
    // frees it later.
    for (QLabel* item : itemControls())
        if (tagOf(item) == smcode.trimmed()) item->hide();
}

// The label's size goes into the dialog in twips, while positions and sizes come back in inches.
void newlab::editItem(QLabel* item) {
    const QString code = tagOf(item);
    if (itemIsText(item)) {
        newmini dialog(this);
        dialog.code = code;
        dialog.MAINLABHT = mainlabht;
        dialog.MAINLABWID = mainlabwid;
        dialog.mcode = mastcode;
        dialog.mtype = QStringLiteral("L");
        dialog.ttable = ttable;
        // Closed other than by Exit, the dialog hands back nothing and the item
        // stays as it was.
        if (dialog.exec() != QDialog::Accepted) return;
        item->setText(dialog.mcap);
        // The code is taken from the dialog's answer because it may differ from the one passed in,
        // and pressing, aligning and deleting find the item by this tag.
        item->setProperty(kTagProperty, dialog.code.trimmed());
        place(item, dialog.mtop * 1440, dialog.mleft * 1440, dialog.mwidth * 1440,
              dialog.mheight * 1440);
    } else if (itemIsField(item)) {
        newfield dialog(this);
        dialog.code = code;
        dialog.MAINLABHT = mainlabht;
        dialog.MAINLABWID = mainlabwid;
        dialog.mcode = mastcode;
        dialog.ttable = ttable;
        dialog.fcap = item->text();
        if (dialog.exec() != QDialog::Accepted) return;
        item->setText(dialog.fcap);
        item->setProperty(kTagProperty, dialog.code.trimmed());
        place(item, dialog.ftop * 1440, dialog.fleft * 1440, dialog.fwidth * 1440,
              dialog.fheight * 1440);
        item->show();
    } else {
        return;
    }
    // The replaced row is not selected; the border says so too.
    setSelectedBorder(item, false);
}

// show does not wait for the dialog to close, so the dialog lives on the heap and deletes itself
// when closed.
void newlab::datacomm_Click() {
    auto* dialog = new newdata(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->mcode = mastcode.trimmed();
    dialog->ttable = ttable1;
    dialog->show();
}

void newlab::wizcomm_Click() {
    try {
        labelsettingwizard1& wizard = labelsettingwizard1::instance();
        wizard.exec();
        if (wizard.failure) {
            const base::Error failure = *wizard.failure;
            // The wizard is a shared instance that outlives this call, so its failure is copied
            // and cleared before the throw; left in place, it would be raised again after the next
            // run.
            wizard.failure.reset();
            throw failure;
        }
        returntable = wizard.tabname;
        gridtable = wizard.tabname;
        wizfields = wizard.mycoll;
        showlabelsingrid(&core::SharedConnection());
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("While Pressing wizcomm"), false, 1, &e);
        core::ShowErrorDetails(e.description(), QString(), this);
    }
}

// Fills the field list from the columns of gridtable, then places the wizard's fields. An unknown
// name is refused before the list changes.
void newlab::showlabelsingrid(db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    // The source is a name from the catalogue, never text that a statement runs.
    QString table;
    QStringList names = c.tables();
    names << c.views();
    for (const QString& n : names)
        if (n.compare(gridtable.trimmed(), Qt::CaseInsensitive) == 0) table = n;
    if (table.isEmpty())
        throw base::Error(5, QStringLiteral("There is no table or view named ") + gridtable);
    // The condition is false for every row, so the query brings column names and no data.
    db::Recordset rs =
        c.query(QStringLiteral("Select * from ") + table + QStringLiteral(" where 1 = 0"));
    fldgrid->setColWidth(0, 1500);
    // A list of another table's fields would offer fields this source lacks.
    fldgrid->setRows(0);
    fldgrid->setRows(std::max(2, rs.fieldCount()));
    for (int i = 0; i < rs.fieldCount(); ++i) fldgrid->setTextMatrix(i, 0, rs.field(i).name);
    fldgrid->show();
    // Placing starts over at the top: the first field lands at 400 twips, the second at 700. Blank
    // names use up no place.
    nextleft = 200;
    nexttop = 100;
    for (const QString& name : wizfields) {
        if (name.trimmed().isEmpty()) continue;
        nexttop += 300;
        loadmylabel(nextleft, nexttop, name);
    }
}

// Places a field one inch wide, as a control and as a row. lastfldcode moves on only after addItem
// succeeds, so a second attempt counts from the same code as the first.
void newlab::loadmylabel(int left, int top, const QString& name) {
    // A failing step is tried once more; a second failure ends the placing of this
    // field, so a lasting database fault cannot hold the window in a loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QLabel* item = nullptr;
        try {
            ++fldcount;
            const QString code = copy_.nextFieldCode(lastfldcode, mastcode);
            item = newItem(fieldlab, name, code);
            place(item, top, left, 1440, kItemHeight);
            copy_.addItem(code, mastcode, QStringLiteral("L"), top / 1440.0, left / 1440.0, 1.0,
                          kItemHeight / 1440.0, name, 30);
            lastfldcode = code;
            return;
        } catch (const base::Error& e) {
            if (item) {
                // newItem appended this control last, so pop_back removes exactly this one. If
                // getting the code failed, item is null and only the count is undone.
                fieldlab.pop_back();
                delete item;
            }
            --fldcount;
            core::ShowErrorDetails(e.description(), QString(), this);
        }
    }
}

bool newlab::eventFilter(QObject* watched, QEvent* event) {
    auto* item = qobject_cast<QLabel*>(watched);
    // For Frame2 the cast gives null and the arrays are not searched, which matters because Frame2
    // is watched before the templates exist.
    const bool isItem = item && (itemIsText(item) || itemIsField(item));
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            const QPoint p = me->position().toPoint();
            if (watched == Frame2) {
                lcurrentx = twipsOf(p.x());
                lcurrenty = int(std::lround(twipsOf(p.y())));
            } else if (isItem) {
                ui::guarded(this, [&] {
                    pressItem(item, QPoint(int(twipsOf(p.x())), int(twipsOf(p.y()))));
                });
                // QLabel ignores a mouse press, which would pass it on to the canvas and move the
                // insertion point; consuming it here prevents that.
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (isItem && dragged_ == item) {
                // Qt sends the release to the control that got the press, even with the pointer
                // elsewhere. The position is relative to the item and may lie outside it, so it is
                // mapped to the canvas first.
                const QPoint p =
                    item->mapTo(Frame2, static_cast<QMouseEvent*>(event)->position().toPoint());
                ui::guarded(this, [&] {
                    dropItem(item, QPoint(int(twipsOf(p.x())), int(twipsOf(p.y()))));
                });
                return true;
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (isItem) {
                // The first click of the pair has already toggled the selection through pressItem.
                // The double click replaces the second press, so no new drag begins.
                ui::guarded(this, [&] { editItem(item); });
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void newlab::paintEvent(QPaintEvent*) {
    // The ruler lies on the window, not on the canvas, and has no lines until scaledraw has run.
    if (!rulerShown_) return;
    QPainter painter(this);
    // The ruler band behind the ticks.
    painter.fillRect(
        QRect(0, ui::twipsToPixels(2880), ui::twipsToPixels(mainlabwid), ui::twipsToPixels(501)),
        QColor(224, 224, 224));
    painter.setPen(Qt::black);
    for (const QLine& l : ruler_)
        painter.drawLine(ui::twipsToPixels(l.x1()), ui::twipsToPixels(l.y1()),
                         ui::twipsToPixels(l.x2()), ui::twipsToPixels(l.y2()));
}

void newlab::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Goes through closeEvent, so Escape asks about saving just as Exit does.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void newlab::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // Every way out asks, and every way out drops the working tables.
    if (ui::msgBox(QStringLiteral("Do U Want To Save Label"), ui::YesNo) == ui::Yes) {
        // Stays false when savecomm_Click throws or finds no label; in the second case the window
        // may still close, as there is nothing to keep.
        bool saved = false;
        ui::guarded(this, [&] { saved = savecomm_Click(); });
        // A label that did not reach the stored tables keeps its working copy open.
        if (!saved && !mastcode.trimmed().isEmpty()) {
            event->ignore();
            return;
        }
    }
    // Set before the drop, so the destructor does not drop the tables again.
    closing_ = true;
    ui::guarded(this, [this] { copy_.drop(); });
    event->accept();
}

}  // namespace labels
