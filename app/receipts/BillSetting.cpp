// The designer of a bill's patient heading: captions and sample values placed on
// a canvas as wide as the report page, dragged, and given their text, place,
// font and colour in the properties dialog; what changed saved to LabHead in one go.
#include "BillSetting.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRubberBand>
#include <QVBoxLayout>

#include "BillHeadingRecords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/MasterSave.h"
#include "app/core/ReportValues.h"
#include "app/core/StoredColour.h"
#include "platform/base/NumberText.h"
#include "platform/report/Units.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace receipts {

namespace {

// Turns the text of a number box in the properties dialog into whole twips. A fraction is rounded,
// a half to the even neighbour, so "120.5" gives 120 and "121.5" gives 122.
int number(const QString& text) {
    return base::roundHalfEven(core::ToDbl(base::Value(text)));
}

// The twelve entries: code, caption (a report setting, or fixed), value code,
// sample value.
struct Entry {
    // Becomes HeadItem::code when the entry is placed, and so the key by which the designer finds
    // the item, its label and its loaded row again.
    const char* code;
    const char* setting;  // the report setting of the caption, or null
    const char* fixed;    // the caption before (l04) or instead of the setting
    const char* valueCode;
    const char* sample;
};
// The order here is the order of the list rows: entry n stands in row n of both lists, below the
// heading in row 0, so the caption l03 and its sample r03 share a row.
constexpr Entry kEntries[] = {
    {"l01", "lbasregno", "", "r01", "LB-0000001"},
    {"l02", "lbasdate", "", "r02", "12/12/2003"},
    {"l03", "lbasname", "", "r03", "Kiran"},
    {"l04", "lbassex", "Age/", "r04", "23/M"},
    {"l05", "lbasreffby", "", "r05", "Dr. Varkesh"},
    {"l06", "lbasfname", "", "r06", "Sh. P.N. Varkesh"},
    {"l07", "lbastelno", "", "r07", "41827365"},
    {"l08", nullptr, "Mrd No.", "r08", "M-1021301"},
    {"l09", "lbaspatno", "", "r09", "P001"},
    {"l10", "lbasrctno", "", "r10", "R-000001"},
    {"l11", "lbaspanel", "", "r11", "XYZ"},
    {"l12", nullptr, "Status", "r12", "CASH"},
};

// The template of a new item: a sans font of 9.75 points, 1815 x 255 twips.
HeadItem templateItem() {
    HeadItem t;
    // The remaining defaults (size, points, plain weight, colour "0") come from HeadItem itself;
    // the font name is the one value that has to be asked for at run time.
    t.font = report::defaultFontName();
    return t;
}

}  // namespace

// ---- the stored layout ------------------------------------------------------

std::vector<HeadItem> LoadLabHead(db::Connection* conn) {
    std::vector<HeadItem> items;
    // The columns are read by position below, so the select list and the indexes must change
    // together; note that the height (3) comes before the width (4). There is no order clause:
    // nothing here depends on the row order except which of two overlapping labels lies on top.
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select code, lleft, ltop, lheight, lwidth, lfont, lfontsize, lfontbold, "
                       "lcolor, lcaption from labhead"));
    for (; !rs.eof(); rs.moveNext()) {
        HeadItem i;
        // The code is trimmed because it is compared with the codes of the lists, which have no
        // padding.
        i.code = core::ToStr(rs.value(0)).trimmed();
        i.left = base::roundHalfEven(core::ToDbl(rs.value(1)));
        i.top = base::roundHalfEven(core::ToDbl(rs.value(2)));
        i.height = base::roundHalfEven(core::ToDbl(rs.value(3)));
        i.width = base::roundHalfEven(core::ToDbl(rs.value(4)));
        i.font = core::ToStr(rs.value(5)).trimmed();
        i.fontSize = core::ToDbl(rs.value(6));
        i.bold = core::ToStr(rs.value(7)).trimmed().toUpper() == QLatin1String("T");
        // The colour stays text, as stored. HeadColour reads it anew whenever the item is shown,
        // so a row the user leaves alone keeps its exact wording.
        i.colour = core::ToStr(rs.value(8));
        i.caption = core::ToStr(rs.value(9));
        items.push_back(i);
    }
    return items;
}

int StoredFontSize(double points) {
    return base::roundHalfEven(points);
}

QColor HeadColour(const QString& stored) {
    const qint64 n = core::ColourNumberFromSetting(stored).value_or(0);
    // Cut to 32 unsigned bits, so that a colour stored as a signed number is recognised too:
    // -2147483643 and 2147483653 both become &H80000005.
    const auto bits = static_cast<quint32>(n);
    // All of the upper 24 bits must be 800000 for a system colour. 2147483653 (&H80000005) passes
    // and goes on with index 5, while 255 is a plain colour, full red. For plain colours the bits
    // above the lowest 24 are dropped.
    if ((bits & 0xFFFFFF00u) != 0x80000000u) return report::colourFromRgbNumber(n & 0xFFFFFF);
    // The system colours as this desktop's palette has them.
    const QPalette p = QApplication::palette();
    // Just the lowest byte selects the colour. The palette is read at each call, so a system
    // colour follows the desktop at the moment the label is drawn up.
    switch (bits & 0xFFu) {
        case 5:
            return p.color(QPalette::Base);
        case 4:
        case 15:
            return p.color(QPalette::Button);
        case 13:
            return p.color(QPalette::Highlight);
        case 14:
            return p.color(QPalette::HighlightedText);
        case 16:
            return p.color(QPalette::Dark);
        case 17:
            return p.color(QPalette::Disabled, QPalette::Text);
        case 18:
            return p.color(QPalette::ButtonText);
        case 20:
            return p.color(QPalette::Light);
        case 21:
            return p.color(QPalette::Shadow);
        case 22:
            return p.color(QPalette::Midlight);
        case 23:
            return p.color(QPalette::ToolTipText);
        case 24:
            return p.color(QPalette::ToolTipBase);
        // An index without a case of its own, 8 for instance, is shown in the colour of window
        // text.
        default:
            return p.color(QPalette::WindowText);
    }
}

// The way back from HeadColour for plain colours. A system colour does not survive the round trip:
// once chosen again it is stored as the fixed colour it had at that moment, and no longer follows
// the palette.
QString HeadColourText(const QColor& colour) {
    return QString::number(report::rgbNumberOf(colour));
}

// ---- the properties dialog ----------------------------------------------------

BillPropFrm::BillPropFrm(const HeadItem& item, QWidget* parent) : QDialog(parent), item_(item) {
    // The dialog works on item_, its own copy. The caller's item changes when the caller fetches
    // item() after an accepted dialog, so a cancelled one needs no undoing.
    setObjectName(QStringLiteral("BillPropFrm"));
    setWindowTitle(QStringLiteral("BillSetting"));
    Frame1 = new QGroupBox(QStringLiteral("Setting for ") + item.code, this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(Frame1);
    // Lays out one caption with its box. A logical column takes two grid columns, the label at col
    // * 2 and the box right of it, so column 1 uses grid columns 2 and 3.
    const auto box = [&](const char* name, const char* caption, int row, int col,
                         const QString& value, int span = 1) {
        auto* l = new QLabel(QString::fromLatin1(caption), Frame1);
        auto* e = new QLineEdit(value, Frame1);
        e->setObjectName(QString::fromLatin1(name));
        g->addWidget(l, row, col * 2);
        g->addWidget(e, row, col * 2 + 1, 1, span);
        return e;
    };
    // A span of 3 carries the caption box over grid columns 1 to 3, the full width of both logical
    // columns.
    txtcap = box("txtcap", "Caption", 0, 0, item.caption, 3);
    txttop = box("txttop", "Top", 1, 0, QString::number(item.top));
    txtleft = box("txtleft", "Left", 2, 0, QString::number(item.left));
    txtheight = box("txtheight", "Height", 3, 0, QString::number(item.height));
    txtwidth = box("txtwidth", "Width", 4, 0, QString::number(item.width));
    txtfn = box("txtfn", "Font Name", 1, 1, item.font);
    txtfs = box("txtfs", "Font Size", 2, 1, base::numberText(item.fontSize));
    txtFb = box("txtFb", "Font Bold", 3, 1,
                item.bold ? QStringLiteral("True") : QStringLiteral("False"));
    txtcolor = box("txtcolor", "Color", 4, 1, item.colour);
    // Size and weight are changed through the font chooser alone, which fills them together with
    // the name.
    for (QLineEdit* e : {txtfs, txtFb}) e->setReadOnly(true);
    // The filter sits on these two boxes, the ones with a chooser behind them; eventFilter tells
    // them apart by pointer.
    txtfn->installEventFilter(this);
    txtcolor->installEventFilter(this);
    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // QDialog makes its push buttons auto-default, and Enter in a text box would then press one of
    // them. Switched off, Enter cannot apply or cancel the dialog by accident.
    for (QPushButton* b : {cmdApply, cmdCancel}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdCancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Frame1);
    all->addLayout(buttons);
    QWidget::setTabOrder(txtcap, txttop);
    QWidget::setTabOrder(txttop, txtleft);
    QWidget::setTabOrder(txtleft, txtheight);
    QWidget::setTabOrder(txtheight, txtwidth);
    QWidget::setTabOrder(txtwidth, txtfn);
    // From the font name the order goes straight to the colour, past the two read-only boxes.
    QWidget::setTabOrder(txtfn, txtcolor);
    QWidget::setTabOrder(txtcolor, cmdApply);
    QWidget::setTabOrder(cmdApply, cmdCancel);
    ui::connectGuarded(cmdApply, &QPushButton::clicked, this, [this] { apply(); });
    ui::connectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

bool BillPropFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == txtfn) chooseFont();
        if (watched == txtcolor) chooseColour();
        // Swallowed here, so that the box does not also select a word under the pointer after the
        // chooser has replaced its text.
        return true;
    }
    // Enter moves on as Tab does.
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            // Reported as handled, or Enter would travel on to the box and the dialog after the
            // focus had moved.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BillPropFrm::chooseFont() {
    QFont initial(txtfn->text().trimmed());
    const double size = core::ToDbl(base::Value(txtfs->text()));
    // QFont accepts only sizes above 0. With an empty or zero box the chooser starts from the
    // font's default size.
    if (size > 0) initial.setPointSizeF(size);
    initial.setBold(txtFb->text() == QLatin1String("True"));
    const std::optional<QFont> chosen = ui::prompter().font(initial);
    // A cancelled chooser leaves name, size and weight as they were; otherwise the three are
    // written together, so they describe one font.
    if (!chosen) return;
    if (!chosen->family().isEmpty()) txtfn->setText(chosen->family());
    // Written with its fraction, 9.75 say; the whole points of the table are a matter for the
    // save.
    txtfs->setText(base::numberText(chosen->pointSizeF()));
    txtFb->setText(chosen->bold() ? QStringLiteral("True") : QStringLiteral("False"));
}

void BillPropFrm::chooseColour() {
    const std::optional<QColor> chosen = ui::prompter().colour(HeadColour(txtcolor->text()));
    if (chosen) txtcolor->setText(HeadColourText(*chosen));
}

void BillPropFrm::apply() {
    // Text that is too long is cut without a message: the caption to 100 characters, the font name
    // to 20, the colour to 35.
    item_.caption = txtcap->text().left(100);
    // Place and size are taken as typed, negative numbers included. The dialog does not know the
    // canvas; editProperties brings the place back inside it afterwards.
    item_.top = number(txttop->text());
    item_.left = number(txtleft->text());
    item_.height = number(txtheight->text());
    item_.width = number(txtwidth->text());
    item_.font = txtfn->text().left(20);
    item_.fontSize = core::ToDbl(base::Value(txtfs->text()));
    // The first letter decides, in either case, so "True" gives bold and "False" does not.
    item_.bold = txtFb->text().left(1).toUpper() == QLatin1String("T");
    item_.colour = txtcolor->text().left(35);
    // Comes last, because it ends exec() in editProperties, which then reads the finished item_.
    accept();
}

// ---- the designer ---------------------------------------------------------------

BillSettingFrm::BillSettingFrm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("BillSettingFrm"));
    setWindowTitle(QStringLiteral("Setting For The Print"));
    // The page width setting is in inches and the canvas in twips, 1440 to the inch: 8 gives
    // 11520. A negative setting is raised to 0, so the bounds computed from this width stay valid.
    canvasWidth_ = qMax(
        0, int(base::roundHalfEven(
               core::ToDbl(base::Value(core::GetReportValue(QStringLiteral("lbpgwd")))) * 1440)));
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    QPalette white = Frame1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Frame1->setPalette(white);
    // A fixed size keeps the scale of the canvas independent of the window, so the same twips lie
    // on the same pixels however the window is resized.
    Frame1->setFixedSize(ui::twipsToPixels(canvasWidth_), ui::twipsToPixels(kCanvasHeight));
    Frame1->installEventFilter(this);
    // A child of the canvas, so it shares the coordinates of the labels. During a drag this
    // outline moves and the label itself stays put until the drop.
    outline_ = new QRubberBand(QRubberBand::Rectangle, Frame1);

    const auto list = [&](const char* name, const char* second) {
        auto* g = new ui::Grid(this);
        g->setObjectName(QString::fromLatin1(name));
        g->setCols(2);
        // One heading row and one empty row; fillLists adds the others as it needs them.
        g->setRows(2);
        g->setFixedRows(1);
        g->setFixedCols(0);
        g->setTextMatrix(0, 0, QStringLiteral("Code"));
        g->setTextMatrix(0, 1, QString::fromLatin1(second));
        return g;
    };
    fg1 = list("fg1", "Caption");
    fg2 = list("fg2", "Value");
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    Context = new QMenu(QStringLiteral("Context"), this);
    Context->setObjectName(QStringLiteral("Context"));
    QAction* del = Context->addAction(QStringLiteral("&Delete"));
    del->setObjectName(QStringLiteral("mnuDelete"));
    Context->addSeparator();
    QAction* props = Context->addAction(QStringLiteral("Prope&rties"));
    props->setObjectName(QStringLiteral("mnuProperties"));

    auto* lists = new QHBoxLayout;
    lists->addWidget(fg1);
    lists->addWidget(fg2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    buttons->addStretch(1);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(ui::twipsToPixels(120), ui::twipsToPixels(120), 8, 8);
    all->addWidget(Frame1);
    all->addLayout(lists, 1);
    all->addLayout(buttons);

    // loaded_ is not touched again after this. The save compares it with items_ to find what was
    // placed, changed or removed, so edits must go to items_ alone.
    loaded_ = LoadLabHead();
    for (const HeadItem& i : loaded_) {
        items_.push_back(i);
        showItem(addLabel(i), i);
    }
    fillLists();
    // The list's current row, as the grid numbers it.
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this,
                       [this] { place(fg1, fg1->row()); });
    ui::connectGuarded(fg2, &QTableWidget::cellDoubleClicked, this,
                       [this] { place(fg2, fg2->row()); });

    ui::connectGuarded(cmdSave, &QPushButton::clicked, this, [this] { save(); });
    ui::connectGuarded(cmdExit, &QPushButton::clicked, this, [this] { close(); });
    // The menu belongs to no particular label. The right click stores the code in menuCode_ before
    // the menu opens, and both actions read it when they are triggered.
    connect(del, &QAction::triggered, this, [this] { remove(menuCode_); });
    connect(props, &QAction::triggered, this, [this] { editProperties(menuCode_); });
    resize(qMax(ui::twipsToPixels(canvasWidth_) + 40, 640), ui::twipsToPixels(kCanvasHeight) + 420);
}

void BillSettingFrm::fillLists() {
    int row = 1;
    for (const Entry& e : kEntries) {
        // The fixed text comes first and the setting's text behind it: l04 is "Age/" followed by
        // its setting, l08 is "Mrd No." alone, and l01 is its setting alone.
        QString caption = QString::fromLatin1(e.fixed);
        if (e.setting) caption += core::GetReportValue(QString::fromLatin1(e.setting));
        // Both lists grow in step, as one row number serves them both; the twelve entries end at
        // 13 rows with the heading.
        if (row >= fg1->rows()) {
            fg1->setRows(row + 1);
            fg2->setRows(row + 1);
        }
        fg1->setTextMatrix(row, 0, QString::fromLatin1(e.code));
        fg1->setTextMatrix(row, 1, caption);
        fg2->setTextMatrix(row, 0, QString::fromLatin1(e.valueCode));
        fg2->setTextMatrix(row, 1, QString::fromLatin1(e.sample));
        ++row;
    }
    for (ui::Grid* g : {fg1, fg2}) {
        g->setColWidth(0, 1500);
        g->setColWidth(1, 2500);
        g->setColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
        g->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

QLabel* BillSettingFrm::addLabel(const HeadItem& item) {
    auto* l = new QLabel(Frame1);
    l->setObjectName(QStringLiteral("Label1"));
    // The code is the one link between a label and its item. No pointer to the item is kept, since
    // items_ moves its elements when it grows or shrinks.
    l->setProperty("code", item.code);
    l->setWordWrap(false);
    l->installEventFilter(this);
    // A child created after its window is on screen stays hidden until shown, and label() and
    // drop() pass over hidden labels.
    l->show();
    labels_.push_back(l);
    return l;
}

void BillSettingFrm::showItem(QLabel* l, const HeadItem& i) {
    l->setText(i.caption);
    l->setGeometry(ui::twipsToPixels(i.left), ui::twipsToPixels(i.top), ui::twipsToPixels(i.width),
                   ui::twipsToPixels(i.height));
    // A blank font or a size of 0 falls back for display only. The item keeps its stored values,
    // so showing it does not count as a change at the save.
    QFont f(i.font.trimmed().isEmpty() ? report::defaultFontName() : i.font.trimmed());
    if (i.fontSize > 0) f.setPointSizeF(i.fontSize);
    f.setBold(i.bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, HeadColour(i.colour));
    l->setPalette(p);
}

// The pointer leads into items_ and is good until an item is next added or removed.
HeadItem* BillSettingFrm::find(const QString& code) {
    for (HeadItem& i : items_)
        if (i.code.trimmed() == code.trimmed()) return &i;
    return nullptr;
}

// Removed labels remain in labels_, hidden, so after a removal and a new placing two labels can
// carry one code; the hidden test picks the live one. isHidden() is used rather than visibility so
// that this works before the window is shown.
QLabel* BillSettingFrm::label(const QString& code) const {
    for (QLabel* l : labels_)
        if (!l->isHidden() && l->property("code").toString().trimmed() == code.trimmed()) return l;
    return nullptr;
}

bool BillSettingFrm::place(ui::Grid* list, int row) {
    if (row < 1 || row >= list->rows()) return false;
    const QString code = list->textMatrix(row, 0).trimmed();
    // A code may stand on the canvas once, because find, label and remove all go by the code
    // alone.
    if (code.isEmpty() || find(code)) return false;
    HeadItem i = templateItem();
    // Near the canvas's top-left corner, at its own offset within the window.
    i.left = i.top = 120;
    i.code = code;
    // For a row of the value list this is the sample, so placing r03 gives an item with the
    // caption "Kiran".
    i.caption = list->textMatrix(row, 1);
    items_.push_back(i);
    showItem(addLabel(i), i);
    return true;
}

void BillSettingFrm::remove(const QString& code) {
    QLabel* l = label(code);
    if (!l) return;
    // The label is hidden, not deleted, and from then on the lookups and the drop test ignore it.
    // Frame1 owns it and frees it with the window.
    l->hide();
    l->resize(0, 0);
    // The item leaves the working rows only. Its row in the table goes at the save, when the code
    // is found in loaded_ but not in items_.
    std::erase_if(items_, [&](const HeadItem& i) { return i.code.trimmed() == code.trimmed(); });
}

void BillSettingFrm::editProperties(const QString& code) {
    HeadItem* i = find(code);
    QLabel* l = label(code);
    if (!i || !l) return;
    BillPropFrm dialog(*i, this);
    // The dialog is modal, so the user cannot place or remove an item while it is open, and i and
    // l still point to the same item and label here.
    if (dialog.exec() != QDialog::Accepted) return;
    *i = dialog.item();
    // Kept inside the canvas.
    i->left = qBound(0, i->left, qMax(0, canvasWidth_ - i->width));
    i->top = qBound(0, i->top, qMax(0, kCanvasHeight - i->height));
    showItem(l, *i);
}

void BillSettingFrm::save() {
    try {
        // Only the items placed, moved, changed or taken away here are written:
        // another desk's change of the others since the designer opened stays.
        SaveLabHead(loaded_, items_);
    } catch (const base::Error& e) {
        // A refusal that the master save helpers recognise is shown by them; anything else is
        // reported here. In both cases the window stays open with the user's items intact, for
        // another try.
        if (!core::ShownAsMasterRefusal(e, QStringLiteral("Saving the bill heading")))
            core::ReportFailure(QStringLiteral("The bill heading was not saved."), e, objectName());
        return;
    }
    // Reached after a successful save only. Closing also means that loaded_ need not be brought up
    // to date with what was just written.
    close();
}

void BillSettingFrm::drop(QLabel* l, const QPoint& at) {
    const QString code = l->property("code").toString();
    HeadItem* i = find(code);
    // Tests the point under the mouse, not the outline. Items may therefore overlap at their
    // edges, and a shift so small that the pointer is still over the label's old place is ignored.
    if (!i) return;
    // A drop off the canvas or on a placed item (the dragged one too) moves nothing.
    if (!Frame1->rect().contains(at)) return;
    for (QLabel* other : labels_)
        if (!other->isHidden() && other->geometry().contains(at)) return;
    // The pointer minus the spot where the label was grabbed gives its top left corner. At 15
    // twips to a pixel, a pointer at 200 on a label grabbed 20 pixels in gives 3000 - 300 = 2700.
    const int left = base::roundHalfEven(ui::pixelsToTwips(at.x()) - ui::pixelsToTwips(grab_.x()));
    const int top = base::roundHalfEven(ui::pixelsToTwips(at.y()) - ui::pixelsToTwips(grab_.y()));
    i->left = qBound(0, left, qMax(0, canvasWidth_ - i->width));
    i->top = qBound(0, top, qMax(0, kCanvasHeight - i->height));
    showItem(l, *i);
}

bool BillSettingFrm::eventFilter(QObject* watched, QEvent* event) {
    auto* l = qobject_cast<QLabel*>(watched);
    // Events of anything but a label lying directly on the canvas go the normal way, the canvas
    // itself included.
    if (!l || l->parent() != Frame1 || l == static_cast<QObject*>(outline_))
        return QWidget::eventFilter(watched, event);
    const QString code = l->property("code").toString();
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton) {
                dragged_ = l;
                // Relative to the label, so that move and drop can keep the same spot of it under
                // the pointer.
                grab_ = m->position().toPoint();
                outline_->setGeometry(l->geometry());
                outline_->show();
                return true;
            }
            if (m->button() == Qt::RightButton) {
                menuCode_ = code;
                Context->popup(m->globalPosition().toPoint());
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (dragged_ == l) {
                // Mouse positions arrive relative to the label, which does not move during the
                // drag; they are mapped to the canvas, where the outline lives.
                const QPoint at =
                    l->mapTo(Frame1, static_cast<QMouseEvent*>(event)->position().toPoint());
                outline_->move(at - grab_);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton && dragged_ == l) {
                outline_->hide();
                // Cleared before the drop, so the drag is over even when the drop moves nothing.
                dragged_ = nullptr;
                drop(l, l->mapTo(Frame1, m->position().toPoint()));
                return true;
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                outline_->hide();
                // The press that began the double-click started a drag and its release ended it on
                // the label's own place, without effect. With dragged_ empty, the release still to
                // come is not taken for a drop either.
                dragged_ = nullptr;
                editProperties(code);
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void BillSettingFrm::keyPressEvent(QKeyEvent* event) {
    // A plain QWidget does not close on Escape by itself, as a dialog would. Like the Exit button
    // this drops whatever was not saved.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace receipts
