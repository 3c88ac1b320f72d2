#include "dbformgrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include "MasterDetailGrid.h"
#include "MasterServices.h"
#include "RecordsetModel.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/ScreenMemory.h"
#include "app/core/Statements.h"
#include "app/core/ValueTests.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "detail/MasterScreenLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "tmpnew.h"

namespace masters {

using detail::place;
using detail::px;

namespace {
const QColor kBack(196, 200, 227);
}  // namespace

dbformgrid::dbformgrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dbformgrid"));
    setWindowTitle(QStringLiteral("Entry"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBack);
    setPalette(pal);
    resize(px(11880), px(8490));
    buildFixedControls();
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int shift) { handleKeyDown(key, shift); });
    details_ = new MasterDetailGrid(*this);
}

dbformgrid::~dbformgrid() = default;

void dbformgrid::buildFixedControls() {
    shape1_ = new QFrame(this);
    shape1_->setObjectName(QStringLiteral("Shape1"));
    place(shape1_, -120, 0, 12375, 855);
    shape1_->setFrameShape(QFrame::Box);
    shape2_ = new QFrame(this);
    shape2_->setObjectName(QStringLiteral("Shape2"));
    place(shape2_, 0, 7560, 11895, 975);
    shape2_->setFrameShape(QFrame::Box);

    frame1_ = new QFrame(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    place(frame1_, 0, 120, 9135, 615);
    auto button = [](QWidget* parent, const char* name, const char* caption, const char* tip,
                     double left, double width, double height) {
        auto* b = new QPushButton(QString::fromUtf8(caption), parent);
        b->setObjectName(QString::fromUtf8(name));
        if (*tip) b->setToolTip(QString::fromUtf8(tip));
        place(b, left, 0, width, height);
        QFont f(QStringLiteral("Tahoma"), 9);
        f.setBold(true);
        f.setItalic(true);
        b->setFont(f);
        return b;
    };
    new_ = button(frame1_, "New", "&Add", "Add a new record", 120, 975, 615);
    edit_ = button(frame1_, "Edit", "&Edit", "Edit the existing record", 1095, 975, 615);
    back_ = button(frame1_, "Back", "&Back", "Get the previous record", 2070, 975, 615);
    next_ = button(frame1_, "Next", "&Next", "Get the Next Record", 3045, 975, 615);
    list_ = button(frame1_, "List", "&List", "List all the records", 4020, 975, 615);
    delete_ = button(frame1_, "Delete", "&Delete", "Delete the current record", 4995, 975, 615);
    exit_ = button(frame1_, "Exit", "E&xit", "Closes this screen", 5970, 975, 615);
    print_ =
        button(frame1_, "Cmdprint", "&Print", "Print the records of this master", 6945, 975, 615);
    multi_ =
        button(frame1_, "cmdmulti", "&Grid View", "Edit the records in a grid", 7920, 975, 615);
    multi_->hide();

    frame2_ = new QFrame(this);
    frame2_->setObjectName(QStringLiteral("Frame2"));
    place(frame2_, 960, 120, 6615, 615);
    ok_ = button(frame2_, "OK", "&OK", "Save the changes", 1080, 1575, 570);
    cancel_ = button(frame2_, "Cancel", "&Cancel", "Cancel changes", 3240, 1575, 570);
    // Leaving a field for Cancel must not run its check: the entry is dropped.
    ui::setCausesValidation(cancel_, false);
    frame2_->hide();

    frmtopHelp_ = new QFrame(this);
    frmtopHelp_->setObjectName(QStringLiteral("frmtopHelp"));
    place(frmtopHelp_, 9600, 120, 2295, 615);
    auto* lh = new QLabel(QStringLiteral("F1:Help"), frmtopHelp_);
    lh->setObjectName(QStringLiteral("Labelhlp"));
    place(lh, 0, 0, 735, 255);
    auto* le = new QLabel(QStringLiteral("Esc:Exit"), frmtopHelp_);
    le->setObjectName(QStringLiteral("labelesc"));
    place(le, 960, 0, 735, 255);
    rccount_ = new QLabel(frmtopHelp_);
    rccount_->setObjectName(QStringLiteral("lblrccount"));
    place(rccount_, 0, 360, 2295, 255);

    frame3_ = new QFrame(this);
    frame3_->setObjectName(QStringLiteral("Frame3"));
    frame3_->setFrameShape(QFrame::Box);
    frame3_->setToolTip(QStringLiteral("List "));
    place(frame3_, 9360, 840, 2900, 7300);
    dataGrid_ = new QTableView(frame3_);
    dataGrid_->setObjectName(QStringLiteral("DataGrid1"));
    dataGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dataGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    dataGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    place(dataGrid_, 75, 75, 2745, 7155);
    model_ = new RecordsetModel(std::make_shared<db::Recordset>(), this);
    dataGrid_->setModel(model_);
    ui::connectGuarded(dataGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                       [this] { onListRowChanged(); });
    ui::connectGuarded(dataGrid_, &QTableView::clicked, this, [this] { onListRowChanged(); });

    statusCaption_ = new QLabel(QStringLiteral("STATUS BAR :"), this);
    statusCaption_->setObjectName(QStringLiteral("lblStatusBar"));
    place(statusCaption_, 120, 7680, 1575, 255);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("STATUSLBL"));
    place(status_, 1680, 7680, 7335, 255);
    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->hide();

    ui::connectGuarded(new_, &QPushButton::clicked, this, &dbformgrid::New_Click);
    ui::connectGuarded(edit_, &QPushButton::clicked, this, &dbformgrid::Edit_Click);
    ui::connectGuarded(back_, &QPushButton::clicked, this, &dbformgrid::Back_Click);
    ui::connectGuarded(next_, &QPushButton::clicked, this, &dbformgrid::Next_Click);
    ui::connectGuarded(list_, &QPushButton::clicked, this, &dbformgrid::List_Click);
    ui::connectGuarded(delete_, &QPushButton::clicked, this, &dbformgrid::Delete_Click);
    ui::connectGuarded(exit_, &QPushButton::clicked, this, &dbformgrid::Exit_Click);
    ui::connectGuarded(print_, &QPushButton::clicked, this, &dbformgrid::Cmdprint_Click);
    ui::connectGuarded(multi_, &QPushButton::clicked, this, &dbformgrid::cmdmulti_Click);
    ui::connectGuarded(ok_, &QPushButton::clicked, this, &dbformgrid::OK_Click);
    ui::connectGuarded(cancel_, &QPushButton::clicked, this, &dbformgrid::cancel_Click);
}

namespace {
QFont captionFont() {
    QFont f(QStringLiteral("Tahoma"), 9);
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}
}  // namespace

QLabel* dbformgrid::newLabel(const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QStringLiteral("Label0_%1").arg(labels_.size() + 1));
    l->setFont(captionFont());
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(37, 32, 104));
    l->setPalette(pal);
    labels_.push_back(l);
    l->show();
    return l;
}

bool dbformgrid::build() {
    if (built_) return true;
    contcol.clear();
    if (!formCAPTION.isEmpty()) setWindowTitle(formCAPTION);
    print_->setVisible(true);
    // The master report designer is not in every version: without it Print says so.
    const bool designer = bool(masterServices().showReportDesigner);
    print_->setEnabled(designer);
    print_->setToolTip(designer ? QStringLiteral("Print the records of this master")
                                : QStringLiteral("Not available in this version"));
    multi_->setVisible(showmultientryscreen);
    new_->setVisible(!hideadd);
    edit_->setVisible(!hideEDit);
    delete_->setVisible(!hidedel);

    // A screen without its database is of no use: say so and stop, rather than
    // leave a half-built window open.
    if (!core::SharedConnection().isOpen()) {
        ui::msgBox(QStringLiteral("Sorry. Connection not responding"));
        return false;
    }
    QStringList cols;
    for (const rsSpec& c : rsFields) cols << c.rscol;
    if (cols.isEmpty()) cols << QStringLiteral("*");
    recordQuery_ = QStringLiteral("Select ") + cols.join(QLatin1Char(',')) +
                   QStringLiteral(" from ") + tabname;
    if (!WhereClause.isEmpty()) recordQuery_ += QStringLiteral(" where  ") + WhereClause;
    squery = recordQuery_;
    currentOrder_ = deforder.trimmed().isEmpty() ? QString() : deforder;
    listQuery_ = recordQuery_;
    if (!currentOrder_.isEmpty()) listQuery_ += QStringLiteral(" order by ") + deforder;

    try {
        OPENRECORDSETFORM();
        if (!RS1 || !RS1->isOpen()) return false;
        for (const FldProps& d : fldcoll) {
            txprops f;
            f.specifiedheight = d.specifiedheight;
            f.CustomWidth = d.CustomWidth;
            f.VISIBLE = d.VISIBLE;
            f.caption = d.caption;
            f.cvalid = d.cvalid;
            f.cvalidate = d.cvalidate;
            f.Key = d.Key;
            f.lft = d.lft;
            f.topp = d.topp;
            f.helpid = d.helpid;
            f.tip = d.tip;
            f.cwhen = d.cwhen;
            f.comboqry = d.comboqry;
            f.FONTNAME = d.FONTNAME;
            f.iFontSize = d.iFontSize;
            f.iscombo = d.iscombo;
            f.AllowNegative = d.AllowNegative;
            f.ischeckbox = d.ischeckbox;
            f.isColorBox = d.isColorBox;
            f.isRTF = d.isRTF;
            f.mtable = d.mtable;
            f.csource = d.FLDNAME;
            const int idx = RS1->fieldIndex(d.FLDNAME);
            if (idx < 0)
                throw base::Error(
                    base::err::QueryFailed,
                    QStringLiteral("The column %1 is not in the table %2").arg(d.FLDNAME, tabname));
            const db::Field& fld = RS1->field(idx);
            f.datatype = fld.type;
            f.lenc = fld.definedSize > 250 ? 0 : int(fld.definedSize);
            f.masked = RecordsetModel::isPasswordColumn(d.FLDNAME);
            contcol.push_back(std::move(f));
        }
        nullShown_.assign(contcol.size(), std::nullopt);
        addnew = false;
        // The caption column is as wide as the definition says, or wider when a
        // substitute font needs more room for its widest caption; whatever stands
        // right of the column moves along.
        const QFontMetrics captions(captionFont());
        int widest = 0;
        for (const txprops& f : contcol)
            if (f.topp <= 0) widest = std::max(widest, captions.horizontalAdvance(f.caption) + 2);
        leftShift_ = std::max(0, int(ui::pixelsToTwips(widest)) - int(LEFTLABELWIDTH));
        int y = 600, k = 1;
        for (size_t i = 0; i < contcol.size(); ++i) buildField(contcol[i], y, k);
        frame3_->setVisible(!hidesidegrid);
        if (hasGrid) {
            const int top = y + 400;
            const int height =
                gridht ? std::max(400, int(ui::pixelsToTwips(this->height())) - top - 400) : 2000;
            ui::Grid* grid = details_->grid();
            grid->move(grid->x(), px(top));
            grid->resize(grid->width(), px(height));
            grid->show();
            rsGrid = std::make_shared<db::Recordset>();
        }
        frame2_->hide();
        built_ = true;
        // The list remembers its column widths under the master's own name.
        dataGrid_->setProperty("Tag", QStringLiteral("MASTER_") + (Tag.isEmpty() ? tabname : Tag));
        fitListPane();
        ShowRecord(QString());
        frame3_->raise();
        if (newentry) New_Click();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("While building the master screen ") + tabname, false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
        built_ = false;
        return false;
    }
    return true;
}

void dbformgrid::buildField(txprops& f, int& y, int& k) {
    if (f.topp > 80)
        throw base::Error(base::err::QueryFailed,
                          QStringLiteral("Row %1 is beyond the screen").arg(f.topp));
    const QString key = QString::number(&f - contcol.data());
    QLabel* label = newLabel(f.caption);
    label->setToolTip(f.caption);
    int labelLeft = 100, top = y + 400, labelWidth = int(LEFTLABELWIDTH) + leftShift_;
    const int lft = f.lft >= LEFTLABELWIDTH ? f.lft + leftShift_ : f.lft;
    if (f.topp > 0) {
        top = 600 + 400 * f.topp;
        labelLeft = lft;
        labelWidth = 125 * int(f.caption.size());
        // The width per letter suits the narrow fonts the layout was drawn with; a
        // wider substitute font must not cut the caption, so the label grows and
        // its editor moves along.
        labelWidth =
            std::max(labelWidth,
                     int(ui::pixelsToTwips(label->fontMetrics().horizontalAdvance(f.caption) + 2)));
    }
    const int labelHeight = f.specifiedheight > 0 ? f.specifiedheight : 255;
    place(label, labelLeft, top, labelWidth, labelHeight);
    if (f.specifiedheight > 0) label->setWordWrap(true);
    const int editorLeft =
        f.topp > 0 ? lft + labelWidth + 100 : int(LEFTLABELWIDTH) + leftShift_ + 150;

    auto sizedWidth = [&f] {
        if (f.lenc > 50) return 5000;
        if (f.lenc <= 4) return 600;
        return f.lenc * 150;
    };
    f.kind = EditorKindOf(f.datatype, f.ischeckbox, f.isColorBox, f.iscombo, f.isRTF);
    QWidget* editor = nullptr;
    // The next element of a control array, named prefix_n with n counted from 1.
    auto element = [this, &f](auto& array, const char* prefix) {
        using W =
            std::remove_pointer_t<typename std::remove_reference_t<decltype(array)>::value_type>;
        auto* w = new W(this);
        array.push_back(w);
        f.sno = int(array.size());
        w->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(f.sno));
        return w;
    };
    switch (f.kind) {
        case EditorKind::CheckBox: {
            auto* c = element(checks_, "Check0");
            place(c, editorLeft, top, sizedWidth(), 255);
            editor = c;
            break;
        }
        case EditorKind::ColorBox: {
            auto* c = element(colours_, "lblColor0");
            c->setAutoFillBackground(true);
            c->setProperty("colour", qlonglong(0));
            QPalette pal = c->palette();
            pal.setColor(QPalette::Window, Qt::black);
            c->setPalette(pal);
            place(c, editorLeft, top, 495, 375);
            c->installEventFilter(this);
            editor = c;
            break;
        }
        case EditorKind::NumberBox: {
            auto* n = element(numbers_, "zvTextBox0");
            n->setMaxLength(12);
            n->setIsNumeric(true);
            n->setAllowNegative(f.AllowNegative);
            if (core::IsFloatType(f.datatype)) n->setDecimalPlaces(6);
            n->setText(QString());
            place(n, editorLeft, top, 1335, 315);
            n->textBox()->installEventFilter(this);
            ui::FocusKeyLayer::of(this)->setValidator(n,
                                                      [this, n](bool) { return validateField(n); });
            editor = n;
            break;
        }
        case EditorKind::DatePicker: {
            auto* d = element(dates_, "zvDate0");
            place(d, editorLeft, top, 1500, 315);
            for (int i = 1; i <= 3; ++i) d->box(i)->installEventFilter(this);
            editor = d;
            break;
        }
        case EditorKind::ComboBox: {
            auto* c = element(combos_, "Combo0");
            c->setEditable(true);
            c->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
            place(c, editorLeft, top, f.CustomWidth > 0 ? f.CustomWidth : sizedWidth(), 315);
            if (!f.comboqry.trimmed().isEmpty()) {
                db::Recordset rs;
                core::OpenRecordset(rs, f.comboqry);
                for (rs.moveFirst(); !rs.eof(); rs.moveNext()) c->addItem(core::ToStr(rs.value(0)));
            }
            c->setCurrentText(QString());
            editor = c;
            break;
        }
        case EditorKind::RichText: {
            auto* r = element(rich_, "RichTextBox1");
            place(r, editorLeft, top, 8000, 700);
            r->viewport()->installEventFilter(this);
            editor = r;
            break;
        }
        case EditorKind::TextBox: {
            auto* t = element(text_, "Text0");
            int width = std::min(sizedWidth(), 4000);
            if (f.lenc == 0) width = 5000;
            place(t, editorLeft, top, width, 315);
            // A sealed password is longer than the column's size in the clear.
            if (f.lenc > 0) t->setMaxLength(f.lenc);
            QFont font(f.FONTNAME.isEmpty() ? QStringLiteral("Arial") : f.FONTNAME,
                       f.iFontSize > 8 ? f.iFontSize : 9);
            t->setFont(font);
            if (f.masked) t->setEchoMode(QLineEdit::Password);
            t->installEventFilter(this);
            ui::FocusKeyLayer::of(this)->setValidator(t,
                                                      [this, t](bool) { return validateField(t); });
            editor = t;
            if (!f.mtable.isEmpty()) {
                QLabel* d = newLabel(QString());
                place(d, editorLeft + width + 100, top, 1500, 195);
                f.descrpcont = d;
                ++k;
            }
            break;
        }
    }
    editor->setProperty("fieldKey", key);
    if (!f.tip.isEmpty()) editor->setToolTip(f.tip);
    editor->setEnabled(false);
    editor->show();
    f.cont = editor;

    if (f.kind == EditorKind::RichText) y += 400;
    y = f.topp > 0 ? 600 + 400 * f.topp : y + 400;
    if (f.specifiedheight > 0) y += f.specifiedheight - 255;
    ++k;
}

void dbformgrid::showEvent(QShowEvent* e) {
    if (!built_) build();
    QWidget::showEvent(e);
    Form_Activate();
}

void dbformgrid::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void dbformgrid::Form_Activate() {
    if (newentry && !tmpnewvar) {
        if (!tmpnew_) tmpnew_ = new tmpnew(this);
        tmpnew_->show();
        tmpnew_->hide();
    }
    if (newentry) tmpnewvar = true;
}

void dbformgrid::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    resizeme();
}

void dbformgrid::resizeme() {
    const int h = int(ui::pixelsToTwips(height())), w = int(ui::pixelsToTwips(width()));
    if (h <= 8670 || w <= 12120) return;
    // The list pane takes what its code and name columns need, up to two fifths of
    // the window; its right edge stays at the window's.
    const int pane = std::clamp(listWidth_, 2900, std::max(2900, w * 2 / 5));
    place(shape2_, 0, h - 975, w, 975);
    place(statusCaption_, 120, h - 975 + 50, 1575, 255);
    place(status_, 1680, h - 975 + 50, 7335, 255);
    place(frame3_, w - pane - 50, 840, pane, h - 975 - 840);
    place(shape1_, -120, 0, w, 855);
    place(frmtopHelp_, w - 2295 - 100, 120, 2295, 615);
    place(dataGrid_, 75, 75, pane - 155, std::max(0, h - 975 - 840 - 50));
}

void dbformgrid::fitListPane() {
    const int columns = model_->columnCount();
    if (columns == 0) return;
    for (int c = 0; c < std::min(columns, 2); ++c) dataGrid_->resizeColumnToContents(c);
    // Widths the user dragged before come back over the fitted ones.
    try {
        core::LoadGridLayout(this);
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Column widths of the list of ") + tabname, false, 1, &e);
    }
    int needed = dataGrid_->verticalHeader()->width() + 2 * dataGrid_->frameWidth() +
                 dataGrid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < std::min(columns, 2); ++c) needed += dataGrid_->columnWidth(c);
    listWidth_ = int(ui::pixelsToTwips(needed)) + 155;
    fittedWidths_ = listWidths();
    resizeme();
}

QList<int> dbformgrid::listWidths() const {
    QList<int> widths;
    for (int c = 0; c < model_->columnCount(); ++c) widths << dataGrid_->columnWidth(c);
    return widths;
}

void dbformgrid::closeEvent(QCloseEvent* e) {
    // Closed other than by its Esc (the main window ending the program, the frame's
    // close box) with a record being entered: Esc's question first. A save that is
    // refused keeps the entry, and the window, for the user to correct.
    if (inEntry() && !askingToClose_) {
        askingToClose_ = true;
        const int before = closings_;
        if (ui::msgBox(QStringLiteral("Do you want to save data "), ui::YesNo) == ui::Yes)
            OK_Click();
        else
            cancel_Click();
        askingToClose_ = false;
        if (inEntry()) {
            e->ignore();
            return;
        }
        // A chosen new entry closes the window itself on its save or cancel.
        if (closings_ != before) {
            e->accept();
            return;
        }
    }
    ++closings_;
    try {
        // Only widths the user changed are remembered; fitted ones follow the rows.
        if (listWidths() != fittedWidths_) core::SaveGridLayout(this);
    } catch (const base::Error& err) {
        core::LogError(QStringLiteral("Column widths of the list of ") + tabname, false, 1, &err);
    }
    if (RS1) RS1->close();
    if (rsGrid) rsGrid->close();
    emit closed();
    QWidget::closeEvent(e);
}

}  // namespace masters
