#include "dbformgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include "HookDispatch.h"
#include "HookRegistry.h"
#include "MasterRecordHooks.h"
#include "MasterServices.h"
#include "RecordsetModel.h"
#include "RichTextEditing.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/KeyHandling.h"
#include "app/core/Logs.h"
#include "app/core/ScreenMemory.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/core/ValueTests.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmMultiupdate.h"
#include "frmdbformHelp.h"
#include "lISTfORM.h"
#include "platform/base/ProgramFolder.h"
#include "platform/crypto/SecretBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FieldValidator.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "tmpnew.h"

namespace masters {

namespace {

const QColor kBack(196, 200, 227);
const QString kSorry = QStringLiteral("Sorry there is some error, Pls try later");

int px(double twips) {
    return ui::twipsToPixels(int(twips));
}

void place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(px(left), px(top), px(width), px(height));
}

QColor fromVbColour(std::int64_t n) {
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

std::int64_t toVbColour(const QColor& c) {
    return std::int64_t(c.red()) + 256 * std::int64_t(c.green()) + 65536 * std::int64_t(c.blue());
}

QString numberText(double d) {
    return QString::number(d, 'g', 15);
}

// The key as the database compares it: trailing blanks do not count.
QString comparableKey(const QString& key) {
    QString k = key;
    while (k.endsWith(QLatin1Char(' '))) k.chop(1);
    return k;
}

bool sameKey(const QString& a, const QString& b) {
    return comparableKey(a).compare(comparableKey(b), Qt::CaseInsensitive) == 0;
}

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
    buildCellEditors();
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

    grid_ = new ui::Grid(this);
    grid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
    place(grid_, 360, 4320, 8295, 1455);
    grid_->hide();
    grid_->installEventFilter(this);
    ui::connectGuarded(grid_, &QTableWidget::cellDoubleClicked, this,
                       [this] { mshflexgrideditcall(32); });
    ui::connectGuarded(grid_, &ui::Grid::keyAscii, this, [this](int k) { mshflexgrideditcall(k); });
    ui::connectGuarded(grid_, &QTableWidget::currentCellChanged, this,
                       [this](int row, int col, int previousRow, int previousCol) {
                           onCurrentCellChanged(row, col, previousRow, previousCol);
                       });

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
    currform = this;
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
            grid_->move(grid_->x(), px(top));
            grid_->resize(grid_->width(), px(height));
            grid_->show();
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

void dbformgrid::OPENRECORDSETFORM() {
    if (!core::SharedConnection().isOpen()) {
        ui::msgBox(QStringLiteral("Connection not established properly."));
        return;
    }
    auto rs = std::make_shared<db::Recordset>();
    core::OpenRecordset(*rs, listQuery_, core::KeysetCursor,
                        RSETTYPE == QLatin1String("U") ? core::OptimisticLock : core::ReadOnlyLock);
    RS1 = rs;
    if (RS1->recordCount() > 0) RS1->moveFirst();
    recordCount_ = RS1->recordCount();
    bindList();
}

void dbformgrid::bindList() {
    const bool show = RS1 && recordCount_ <= MAXREC;
    model_->setRecordset(show ? RS1 : std::make_shared<db::Recordset>());
    dataGrid_->setVisible(show);
    if (show && RS1->absolutePosition() > 0) {
        const QSignalBlocker block(dataGrid_->selectionModel());
        dataGrid_->setCurrentIndex(model_->index(RS1->absolutePosition() - 1, 0));
    }
}

void dbformgrid::requeryList(const QString& keepKey) {
    const int oldPos = RS1 ? RS1->absolutePosition() : 0;
    OPENRECORDSETFORM();
    if (!RS1) return;
    if (!keepKey.isEmpty() && moveToCode(keepKey)) {
    } else if (RS1->recordCount() > 0) {
        RS1->setAbsolutePosition(std::clamp(oldPos, 1, RS1->recordCount()));
    }
    bindList();
}

bool dbformgrid::moveToCode(const QString& code) {
    if (!RS1 || !RS1->isOpen()) return false;
    const int col = RS1->fieldIndex(QStringLiteral("code"));
    if (col < 0) return false;
    for (int r = 0; r < RS1->recordCount(); ++r) {
        if (sameKey(core::ToStr(RS1->cell(r, col)), code)) {
            RS1->setAbsolutePosition(r + 1);
            return true;
        }
    }
    return false;
}

int dbformgrid::keyField() const {
    for (size_t i = 0; i < contcol.size(); ++i)
        if (contcol[i].kind == EditorKind::TextBox &&
            contcol[i].csource.trimmed().toUpper() == QLatin1String("CODE"))
            return int(i);
    return -1;
}

QString dbformgrid::currentKey() const {
    if (!RS1 || RS1->eof() || RS1->bof()) return {};
    const int col = RS1->fieldIndex(QStringLiteral("code"));
    return col < 0 ? QString() : core::ToStr(RS1->value(col));
}

void dbformgrid::setStatus(const QString& text) {
    status_->setText(text);
}

QString dbformgrid::statusText() const {
    return status_->text();
}

bool dbformgrid::inEntry() const {
    return !frame2_->isHidden();
}

void dbformgrid::setNavigationEnabled(bool on) {
    for (QPushButton* b : {delete_, back_, next_, edit_, list_}) b->setEnabled(on);
}

void dbformgrid::showBrowseState() {
    frame2_->hide();
    frame1_->show();
    frame3_->setVisible(!hidesidegrid);
    bindList();
}

void dbformgrid::showEntryState() {
    frame3_->hide();
    dataGrid_->hide();
    frame1_->hide();
    frame2_->show();
}

void dbformgrid::ShowRecord(const QString& code) {
    setNavigationEnabled(true);
    image1_->hide();
    if (!RS1) return;
    db::Recordset fresh;
    const db::Recordset* source = RS1.get();
    if (RSETTYPE == QLatin1String("S") && !RS1->eof()) {
        QString key = code.trimmed().isEmpty() ? currentKey() : code;
        const QString sql = recordQuery_ +
                            (WhereClause.trimmed().isEmpty() ? QStringLiteral(" where ")
                                                             : QStringLiteral(" and ")) +
                            QStringLiteral(" code = ?");
        fresh = core::SharedConnection().query(sql, {base::Value(comparableKey(key))});
        source = &fresh;
    }
    recordShown_ = !(source->eof() || source->bof());
    if (!recordShown_) {
        setNavigationEnabled(false);
    } else {
        for (size_t i = 0; i < contcol.size(); ++i) {
            nullShown_[i].reset();
            showValue(contcol[i], source->value(contcol[i].csource));
        }
        if (hasGrid) {
            MasterDisplayHook(*this);
            refrgrid();
        }
    }
    DisableEditors();
    rccount_->setText(QStringLiteral("Total Entries: ") + QString::number(RS1->recordCount()));
}

void dbformgrid::showValue(txprops& f, const base::Value& v) {
    const size_t i = size_t(&f - contcol.data());
    switch (f.kind) {
        case EditorKind::CheckBox:
            checks_[size_t(f.sno - 1)]->setChecked(core::ToDbl(v) > 0);
            break;
        case EditorKind::ColorBox: {
            QLabel* c = colours_[size_t(f.sno - 1)];
            const auto n = std::int64_t(core::ToDbl(v));
            c->setProperty("colour", qlonglong(n));
            QPalette pal = c->palette();
            pal.setColor(QPalette::Window, fromVbColour(n));
            c->setPalette(pal);
            break;
        }
        case EditorKind::NumberBox:
            numbers_[size_t(f.sno - 1)]->setText(numberText(core::ToDbl(v)));
            break;
        case EditorKind::DatePicker: {
            // The picker cannot show "no date": it shows the zero date, and an
            // unchanged one is saved as Null again rather than as a real date.
            const base::DateTime d = core::ToDate(v, base::DateTime::zero());
            dates_[size_t(f.sno - 1)]->setValue(d);
            if (v.isNullOrEmpty()) nullShown_[i] = base::Value(d);
            break;
        }
        case EditorKind::ComboBox:
            combos_[size_t(f.sno - 1)]->setCurrentText(core::ToStr(v));
            break;
        case EditorKind::RichText: {
            // A stored text without an RTF header is shown as plain text; what was
            // stored is kept, so that a box left alone saves it unchanged.
            rtf::RichTextBox* r = rich_[size_t(f.sno - 1)];
            const QString stored = core::ToStr(v);
            r->setTextRTF(stored);
            r->setProperty("storedText", stored);
            r->document()->setModified(false);
            break;
        }
        case EditorKind::TextBox: {
            QString text = core::ToStr(v);
            if (f.masked && crypto::isSealed(text)) {
                try {
                    text = crypto::open(text);
                } catch (const base::Error& e) {
                    // Sealed with another installation's key: it cannot be shown.
                    core::LogError(QStringLiteral("Opening a stored password of ") + tabname, false,
                                   1, &e);
                    text.clear();
                }
            }
            text_[size_t(f.sno - 1)]->setText(text);
            if (!f.mtable.isEmpty()) {
                f.CURRVAL = text;
                try {
                    f.refreshDecrip();
                } catch (const base::Error& e) {
                    core::LogError(QStringLiteral("Description of ") + f.csource, false, 1, &e);
                }
            }
            if (f.csource.toUpper() == QLatin1String("PICPATH") && !text.trimmed().isEmpty())
                showPicture(text);
            break;
        }
    }
}

void dbformgrid::showPicture(const QString& path) {
    // A path read from the data is followed only inside the program folder.
    const QFileInfo fi(QDir(base::ProgramFolder::path()).absoluteFilePath(path));
    const QString root = QFileInfo(base::ProgramFolder::path()).canonicalFilePath();
    const QString file = fi.canonicalFilePath();
    if (file.isEmpty() || root.isEmpty() || !file.startsWith(root + QLatin1Char('/')) ||
        !fi.isFile())
        return;
    QImageReader reader(file);
    const QImage img = reader.read();
    if (img.isNull()) return;
    image1_->setPixmap(QPixmap::fromImage(img));
    image1_->adjustSize();
    image1_->show();
}

base::Value dbformgrid::editorValue(const txprops& f) const {
    const size_t i = size_t(&f - contcol.data());
    switch (f.kind) {
        case EditorKind::CheckBox:
            return base::Value(checks_[size_t(f.sno - 1)]->isChecked() ? 1 : 0);
        case EditorKind::ColorBox:
            return base::Value(
                qlonglong(colours_[size_t(f.sno - 1)]->property("colour").toLongLong()));
        case EditorKind::NumberBox:
            return base::Value(core::ToDbl(numbers_[size_t(f.sno - 1)]->text()));
        case EditorKind::DatePicker: {
            const base::DateTime d = dates_[size_t(f.sno - 1)]->value();
            if (nullShown_[i] && nullShown_[i]->isDate() && nullShown_[i]->asDate() == d)
                return base::Value::null();
            return base::Value(d);
        }
        case EditorKind::ComboBox:
            return base::Value(combos_[size_t(f.sno - 1)]->currentText());
        case EditorKind::RichText: {
            rtf::RichTextBox* r = rich_[size_t(f.sno - 1)];
            const QVariant stored = r->property("storedText");
            if (!r->document()->isModified() && stored.isValid())
                return base::Value(stored.toString());
            return base::Value(FixRtfUnderline(r->TextRTF()));
        }
        case EditorKind::TextBox:
            return base::Value(text_[size_t(f.sno - 1)]->text());
    }
    return {};
}

void dbformgrid::EnableEditors() {
    for (auto* w : text_) w->setEnabled(true);
    for (auto* w : numbers_) w->setEnabled(true);
    for (auto* w : dates_) w->setEnabled(true);
    for (auto* w : combos_) w->setEnabled(true);
    for (auto* w : checks_) w->setEnabled(true);
    for (auto* w : colours_) w->setEnabled(true);
    for (auto* w : rich_) w->setEnabled(true);
    if (hasGrid) grid_->setEnabled(true);
}

void dbformgrid::DisableEditors() {
    indisblget = true;
    for (auto* w : text_) w->setEnabled(false);
    for (auto* w : numbers_) w->setEnabled(false);
    for (auto* w : dates_) w->setEnabled(false);
    for (auto* w : combos_) w->setEnabled(false);
    for (auto* w : checks_) w->setEnabled(false);
    for (auto* w : colours_) w->setEnabled(false);
    for (auto* w : rich_) w->setEnabled(false);
    if (hasGrid && grid_->isVisible()) grid_->setEnabled(false);
    hideCellEditors();
    indisblget = false;
}

void dbformgrid::clearEditors() {
    for (size_t i = 0; i < contcol.size(); ++i) {
        const txprops& f = contcol[i];
        nullShown_[i].reset();
        switch (f.kind) {
            case EditorKind::CheckBox:
                checks_[size_t(f.sno - 1)]->setChecked(false);
                break;
            case EditorKind::ColorBox:
                showValue(contcol[i], base::Value(0));
                break;
            case EditorKind::NumberBox:
                numbers_[size_t(f.sno - 1)]->setText(QStringLiteral("0"));
                break;
            case EditorKind::DatePicker:
                dates_[size_t(f.sno - 1)]->setValue(base::DateTime::today());
                break;
            case EditorKind::ComboBox:
                combos_[size_t(f.sno - 1)]->setCurrentText(QString());
                break;
            case EditorKind::RichText:
                rich_[size_t(f.sno - 1)]->clear();
                rich_[size_t(f.sno - 1)]->setProperty("storedText", QString());
                rich_[size_t(f.sno - 1)]->document()->setModified(false);
                break;
            case EditorKind::TextBox:
                text_[size_t(f.sno - 1)]->clear();
                if (f.descrpcont) f.descrpcont->clear();
                break;
        }
    }
}

void dbformgrid::refrgrid() {
    grid_->clear();
    grid_->setRows(2);
    grid_->setFixedRows(1);
    grid_->setCols(int(gridProps.size()));
    // No fixed column: the first column holds detail values the user edits.
    grid_->setFixedCols(0);
    const bool open = rsGrid && rsGrid->isOpen();
    for (int i = 0; i < int(gridProps.size()); ++i) {
        const gridcols& g = gridProps[size_t(i)];
        QString caption = g.colCaption;
        if (caption.isEmpty() && open && i < rsGrid->fieldCount()) caption = rsGrid->field(i).name;
        grid_->setTextMatrix(0, i, caption);
        double width;
        if (g.colSize >= 1) {
            width = g.colSize * 125;
        } else {
            const std::int64_t m =
                open && i < rsGrid->fieldCount() ? rsGrid->field(i).definedSize : 20;
            width = m <= 3 ? 500 : m <= 50 ? double(m) * 100 : 5000;
        }
        grid_->setColWidth(i, width);
    }
    if (!open) return;
    const base::DateTime limit = base::DateTime::fromParts(1900, 1, 2);
    int row = 1;
    for (rsGrid->moveFirst(); !rsGrid->eof(); rsGrid->moveNext(), ++row) {
        if (row >= grid_->rows()) grid_->setRows(row + 1);
        for (int k = 0; k < rsGrid->fieldCount() && k < grid_->cols(); ++k) {
            const base::Value& v = rsGrid->value(k);
            QString text;
            if (core::IsDateType(rsGrid->field(k).type))
                text = v.isNullOrEmpty() || core::ToDate(v) < limit ? QString() : core::ToStr(v);
            else
                text = v.isNullOrEmpty() ? QStringLiteral(" ") : core::ToStr(v);
            grid_->setTextMatrix(row, k, text);
        }
    }
}

void dbformgrid::buildCellEditors() {
    txtedit_ = new QLineEdit(this);
    txtedit_->setObjectName(QStringLiteral("txtedit"));
    gridzvtext_ = new zvTextBox(this);
    gridzvtext_->setObjectName(QStringLiteral("gridzvtext"));
    gridzvtext_->setIsNumeric(true);
    gridzvdate_ = new zvDate(this);
    gridzvdate_->setObjectName(QStringLiteral("gridzvdate"));
    gridcombo_ = new QComboBox(this);
    gridcombo_->setObjectName(QStringLiteral("gridcombo"));
    gridcombo_->setEditable(false);
    auto* keys = ui::FocusKeyLayer::of(this);
    for (QWidget* e : cellEditors()) {
        // Enter in a cell editor finishes the cell and moves to the next one.
        e->setProperty(ui::kEnterAsTabProperty, false);
        e->hide();
        // Leaving the editor for another control checks the cell and writes it;
        // leaving for Cancel leaves it alone, as the entry is dropped anyway.
        keys->setValidator(e, [this, e](bool strict) {
            return e->isHidden() || !strict || leaveCellEditor(e, false);
        });
    }
    txtedit_->installEventFilter(this);
    gridzvtext_->textBox()->installEventFilter(this);
    for (int i = 1; i <= 3; ++i) gridzvdate_->box(i)->installEventFilter(this);
    gridcombo_->installEventFilter(this);
}

std::array<QWidget*, 4> dbformgrid::cellEditors() const {
    return {txtedit_, gridzvtext_, gridzvdate_, gridcombo_};
}

QWidget* dbformgrid::openCellEditor() const {
    for (QWidget* e : cellEditors())
        if (!e->isHidden()) return e;
    return nullptr;
}

void dbformgrid::hideCellEditors() {
    for (QWidget* e : cellEditors()) e->hide();
    editRow_ = editCol_ = -1;
}

void dbformgrid::mshflexgrideditcall(int k) {
    if (!hasGrid || !inEntry() || !grid_->isEnabled()) return;
    const int col = grid_->col();
    if (grid_->row() < grid_->fixedRows() || col < 0 || col >= int(gridProps.size())) return;
    const gridcols& g = gridProps[size_t(col)];
    if (!g.colenable) return;
    QWidget* editor = nullptr;
    switch (g.typ) {
        case 0:
            editor = txtedit_;
            break;
        case 1:
            editor = gridzvtext_;
            break;
        case 2:
            editor = gridzvdate_;
            break;
        case 3:
            gridcombo_->clear();
            try {
                db::Recordset rs;
                core::OpenRecordset(rs, g.comboquery, core::StaticCursor, core::ReadOnlyLock);
                for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                    gridcombo_->addItem(core::ToStr(rs.value(0)));
            } catch (const base::Error& e) {
                // The list cannot be read: no editor opens and the cell stays as it is.
                ui::msgBox(e.description(), ui::Critical);
                return;
            }
            gridcombo_->setCurrentIndex(gridcombo_->count() > 0 ? 0 : -1);
            editor = gridcombo_;
            break;
        default:
            return;
    }
    MSHFlexGridEdit(editor, k);
}

void dbformgrid::MSHFlexGridEdit(QWidget* editor, int k) {
    const int row = grid_->row(), col = grid_->col();
    if (!editor || row < grid_->fixedRows() || col < 0 || col >= int(gridProps.size())) return;
    const gridcols& g = gridProps[size_t(col)];
    if (!g.colenable) return;
    if (QWidget* open = openCellEditor(); open && open != editor) open->hide();
    const QString cell = grid_->textMatrix(row, col);
    const bool typed = k > 32;
    const QString typedText = typed ? QString(QChar(char16_t(k))) : QString();
    if (editor == txtedit_) {
        txtedit_->setText(typed ? typedText : cell);
        txtedit_->setCursorPosition(int(txtedit_->text().size()));
    } else if (editor == gridzvtext_) {
        gridzvtext_->setText(numberText(core::ToDbl(base::Value(typed ? typedText : cell))));
        gridzvtext_->textBox()->setCursorPosition(int(gridzvtext_->text().size()));
    } else if (editor == gridzvdate_) {
        gridzvdate_->setValue(core::ToDate(base::Value(cell), base::DateTime::zero()));
    } else if (editor == gridcombo_) {
        if (typed) {
            gridcombo_->setCurrentIndex(gridcombo_->count() > 0 ? 0 : -1);
        } else {
            int i = gridcombo_->findText(cell);
            if (i < 0) i = gridcombo_->findText(cell.trimmed());
            gridcombo_->setCurrentIndex(i);
        }
    }
    const QRect r = grid_->cellGeometry(row, col, this);
    if (editor == gridcombo_)
        editor->setGeometry(r.x(), r.y(), r.width(), editor->sizeHint().height());
    else
        editor->setGeometry(r);
    editor->setProperty("Tag",
                        g.colValidate.trimmed().isEmpty() ? QString() : QString::number(col));
    editRow_ = row;
    editCol_ = col;
    cellCheck_ = CellCheck::NotRun;
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    if (editor == txtedit_) {
        QFont f = txtedit_->font();
        f.setBold(true);
        txtedit_->setFont(f);
    }
}

bool dbformgrid::validateCell(QWidget* editor, bool reuseRefusal) {
    if (editCol_ < 0 || editCol_ >= int(gridProps.size())) return true;
    const gridcols& g = gridProps[size_t(editCol_)];
    const QString name = g.colValidate.trimmed();
    if (name.isEmpty()) return true;
    const QString value = editor == txtedit_      ? txtedit_->text()
                          : editor == gridzvtext_ ? gridzvtext_->text()
                                                  : QString();
    // The same refused value is not checked again when the cell is left a second
    // way (the focus, then the cursor) in one move.
    if (reuseRefusal && cellCheck_ == CellCheck::Refused && value == refusedText_) return false;
    const QVariant tag = editor->property("Tag");
    editor->setProperty("Tag", QStringLiteral("F5"));
    HookArgs args{this, nullptr, QString(), nullptr};
    const HookCall call = CallFieldHook(
        editor == gridzvtext_ ? HookSite::GridNumberValidate : HookSite::GridTextValidate, name,
        args);
    editor->setProperty("Tag", tag);
    const bool accepted =
        AcceptsValue(call, name, QStringLiteral("the detail column ") + g.colCaption);
    cellCheck_ = accepted ? CellCheck::Passed : CellCheck::Refused;
    refusedText_ = accepted ? QString() : value;
    return accepted;
}

void dbformgrid::callColumnHook(const QString& name) {
    if (name.trimmed().isEmpty()) return;
    HookArgs args{this, nullptr, QString(), nullptr};
    RunFieldHook(HookSite::GridCellLeave, name, args, QStringLiteral("the detail grid"));
}

void dbformgrid::writeCellEditor(QWidget* editor) {
    if (editRow_ < 0 || editCol_ < 0) return;
    QString text;
    if (editor == txtedit_) {
        text = txtedit_->text();
    } else if (editor == gridzvtext_) {
        text = gridzvtext_->text();
    } else if (editor == gridzvdate_) {
        text = gridzvdate_->value().format(QStringLiteral("dd/MMM/yyyy"));
    } else if (editor == gridcombo_) {
        // Nothing chosen in the list: the cell keeps what it held.
        text = gridcombo_->currentIndex() < 0 ? grid_->textMatrix(editRow_, editCol_)
                                              : gridcombo_->currentText();
    }
    grid_->setTextMatrix(editRow_, editCol_, text);
}

bool dbformgrid::leaveCellEditor(QWidget* editor, bool moveOn, bool cursorMoved) {
    if (!editor || editor->isHidden() || editRow_ < 0) return true;
    if (editor == txtedit_ || editor == gridzvtext_) {
        if (!validateCell(editor, cursorMoved)) {
            if (!editor->isHidden()) editor->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // The number editor adds a row for the next entry once its value passed.
        if (editor == gridzvtext_) grid_->setRows(grid_->rows() + 1);
    }
    if (editor->isHidden() || editRow_ < 0) return true;  // the check ended the edit itself
    const int row = editRow_, col = editCol_;
    if (editor == txtedit_) {
        QFont f = txtedit_->font();
        f.setBold(false);
        txtedit_->setFont(f);
    }
    writeCellEditor(editor);
    hideCellEditors();
    // The column's leave hook, whether the column has a check or not.
    if ((editor == txtedit_ || editor == gridzvdate_) && col < int(gridProps.size()))
        callColumnHook(gridProps[size_t(col)].colValid);
    if (moveOn) {
        int r = row, c = col;
        if (c < grid_->cols() - 1) {
            ++c;
        } else {
            c = 0;
            if (r < grid_->rows() - 1) ++r;
        }
        grid_->setCellBackColor(row, col, QColor(255, 255, 255));
        grid_->setCurrent(r, c);
        grid_->setCellBackColor(r, c, QColor(200, 0, 200));
        if (grid_->isVisible() && grid_->isEnabled()) grid_->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void dbformgrid::onCurrentCellChanged(int row, int col, int previousRow, int previousCol) {
    if (restoringCell_) return;
    if (previousRow >= grid_->fixedRows() && previousCol >= 0)
        grid_->setCellBackColor(previousRow, previousCol, QColor(255, 255, 255));
    if (QWidget* e = openCellEditor(); e && (row != editRow_ || col != editCol_)) {
        // The cell left with its editor still open takes the editor's value once
        // its check passes; a refused value keeps the cursor on its cell.
        // The check runs, as a hook expects, with the cursor on the edited cell.
        restoringCell_ = true;
        grid_->setCurrent(editRow_, editCol_);
        const bool left = leaveCellEditor(e, false, true);
        if (left) grid_->setCurrent(row, col);
        restoringCell_ = false;
        if (!left) return;
    }
    if (row >= grid_->fixedRows() && col >= 0)
        grid_->setCellBackColor(row, col, QColor(200, 0, 200));
}

txprops* dbformgrid::fieldOf(const QWidget* editor) {
    for (const QWidget* w = editor; w; w = w->parentWidget()) {
        const QVariant key = w->property("fieldKey");
        if (key.isValid()) {
            const int i = key.toString().toInt();
            return i >= 0 && i < int(contcol.size()) ? &contcol[size_t(i)] : nullptr;
        }
    }
    return nullptr;
}

QLineEdit* dbformgrid::textBox(int sno) const {
    return sno >= 1 && sno <= int(text_.size()) ? text_[size_t(sno - 1)] : nullptr;
}
zvTextBox* dbformgrid::numberBox(int sno) const {
    return sno >= 1 && sno <= int(numbers_.size()) ? numbers_[size_t(sno - 1)] : nullptr;
}
zvDate* dbformgrid::datePicker(int sno) const {
    return sno >= 1 && sno <= int(dates_.size()) ? dates_[size_t(sno - 1)] : nullptr;
}
QComboBox* dbformgrid::comboBox(int sno) const {
    return sno >= 1 && sno <= int(combos_.size()) ? combos_[size_t(sno - 1)] : nullptr;
}
QCheckBox* dbformgrid::checkBox(int sno) const {
    return sno >= 1 && sno <= int(checks_.size()) ? checks_[size_t(sno - 1)] : nullptr;
}
QLabel* dbformgrid::colorBox(int sno) const {
    return sno >= 1 && sno <= int(colours_.size()) ? colours_[size_t(sno - 1)] : nullptr;
}
rtf::RichTextBox* dbformgrid::richTextBox(int sno) const {
    return sno >= 1 && sno <= int(rich_.size()) ? rich_[size_t(sno - 1)] : nullptr;
}

bool dbformgrid::validateField(QWidget* editor) {
    if (indisblget || !inEntry()) return true;
    txprops* f = fieldOf(editor);
    if (!f || f->cvalidate.trimmed().isEmpty()) return true;
    HookArgs args{this, f->cont, QString(), nullptr};
    const HookCall call =
        CallFieldHook(f->kind == EditorKind::NumberBox ? HookSite::MasterNumberValidate
                                                       : HookSite::MasterTextValidate,
                      f->cvalidate, args);
    // A check that raises an error has not accepted the value: the error is shown
    // and the field keeps the focus, Cancel still leaves. A check that no table
    // has is a fault of the definition, not of the value: the value stands,
    // except on the code field, where the screen's own test of a code (not blank,
    // not taken) stands in for it.
    const bool accepted =
        AcceptsValue(call, f->cvalidate.trimmed(), f->csource + QStringLiteral(" of ") + tabname);
    if (!call.missing() || !f->Key || f->kind != EditorKind::TextBox) return accepted;
    bool free = false;
    ui::guarded(this, [&] { free = !refuseKey(text_[size_t(f->sno - 1)]->text()); });
    return free;
}

void dbformgrid::callFocusHook(QWidget* editor, bool entering) {
    // A leave that a check refused, and the focus it puts back, are no entering
    // or leaving.
    if (ui::FieldValidator::checking() || ui::FieldValidator::returning()) return;
    txprops* f = fieldOf(editor);
    if (!f) return;
    const QString name = entering ? f->cwhen : f->cvalid;
    if (name.isEmpty()) return;
    HookArgs args{this, f->cont, QString(), nullptr};
    const HookSite site = f->kind == EditorKind::NumberBox    ? HookSite::MasterNumberFocus
                          : f->kind == EditorKind::DatePicker ? HookSite::MasterDateFocus
                          : entering                          ? HookSite::MasterTextEnter
                                                              : HookSite::MasterTextLeave;
    RunFieldHook(site, name, args, f->csource + QStringLiteral(" of ") + tabname);
}

bool dbformgrid::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress) {
        QWidget* editor = nullptr;
        if (watched == txtedit_ || watched == gridcombo_)
            editor = w;
        else if (watched == gridzvtext_->textBox())
            editor = gridzvtext_;
        else if (w && gridzvdate_->isAncestorOf(w))
            editor = gridzvdate_;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (editor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            leaveCellEditor(editor, true);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && w && w->parentWidget()) {
        for (rtf::RichTextBox* r : rich_) {
            if (r->viewport() != w) continue;
            if (r->isEnabled()) openRichText(r);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && w && w->isEnabled()) {
        for (QLabel* c : colours_) {
            if (c != w) continue;
            const QColor current = fromVbColour(c->property("colour").toLongLong());
            if (auto chosen = ui::prompter().colour(current)) {
                c->setProperty("colour", qlonglong(toVbColour(*chosen)));
                QPalette pal = c->palette();
                pal.setColor(QPalette::Window, *chosen);
                c->setPalette(pal);
            }
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool in = event->type() == QEvent::FocusIn;
        zvDate* date = nullptr;
        for (zvDate* d : dates_)
            if (w && d->isAncestorOf(w)) date = d;
        // A date picker is one field of several boxes: its enter and leave hooks
        // run when the focus comes into it from another control of this window and
        // when it goes to one, not on every box and not for its calendar or a
        // message box.
        if (in && datePickerWithFocus_ && datePickerWithFocus_ != date) {
            zvDate* from = datePickerWithFocus_;
            datePickerWithFocus_ = nullptr;
            callFocusHook(from, false);
        }
        if (date) {
            QWidget* now = QApplication::focusWidget();
            if (in && datePickerWithFocus_ != date) {
                datePickerWithFocus_ = date;
                callFocusHook(date, true);
            } else if (!in && now && now->window() == window() && now != date &&
                       !date->isAncestorOf(now)) {
                datePickerWithFocus_ = nullptr;
                callFocusHook(date, false);
            }
        } else if (auto* t = qobject_cast<QLineEdit*>(w);
                   t && std::find(text_.begin(), text_.end(), t) != text_.end()) {
            QFont f = t->font();
            f.setBold(in);
            t->setFont(f);
            callFocusHook(t, in);
        } else {
            for (zvTextBox* n : numbers_)
                if (n->textBox() == w) callFocusHook(n, in);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void dbformgrid::handleKeyDown(int& key, int shift) {
    try {
        core::ExpandKeyMacro(this, key, shift);
    } catch (const std::exception&) {
    }
    if (key == ui::vbKey::Escape) {
        key = 0;
        escapePressed();
    } else if (key == ui::vbKey::F1) {
        key = 0;
        showHelp();
    } else if (key == ui::vbKey::F1 + 2) {
        auto* t = qobject_cast<QLineEdit*>(ui::focusWidgetIn(this));
        if (!t || indisblget || std::find(text_.begin(), text_.end(), t) == text_.end()) return;
        txprops* f = fieldOf(t);
        if (!f || f->cvalidate.trimmed().isEmpty()) return;
        key = 0;
        t->setText(QStringLiteral("..x"));
        ui::focusNextField(t);
    }
}

void dbformgrid::escapePressed() {
    if (!inEntry()) {
        close();
        return;
    }
    if (ui::msgBox(QStringLiteral("Do you want to save data "), ui::YesNo) == ui::Yes) {
        OK_Click();
        // A refused save keeps the entry, and the window, for the user to correct.
        if (inEntry()) return;
    } else {
        cancel_Click();
    }
    close();
}

void dbformgrid::showHelp() {
    if (!helptopic.trimmed().isEmpty()) {
        // No help viewer of topics: the built-in text serves every screen.
    }
    QString text;
    const char* lines[] = {
        "This screen is used to enter the required data ",
        "",
        "Please press New Button if you want to add a NEW Record",
        "Use Next/BAck Button to move to next or previuos record",
        "Use List to select the record from the list of previously entered records",
        "To edit existing record you select the existing record and then press EDIT (You can "
        "choose the previous record either moving through using Next/BAck Button or using the "
        "List Button to select the record from the list",
        "",
        "",
        "Press Enter or {TAB} key to move to next field",
        "Press Shift+{TAB} to move to previous item",
        "",
        "Press Esc: to come out of this screen",
    };
    for (const char* l : lines) text += QString::fromUtf8(l) + QStringLiteral("\r\n");
    frmdbformHelp help(this);
    help.hlpstr = text + hlp;
    help.exec();
}

void dbformgrid::onListRowChanged() {
    if (inEntry() || !RS1 || dataGrid_->isHidden()) return;
    const QModelIndex idx = dataGrid_->currentIndex();
    if (!idx.isValid() || idx.row() >= RS1->recordCount()) return;
    RS1->setAbsolutePosition(idx.row() + 1);
    ShowRecord(QString());
}

void dbformgrid::New_Click() {
    addnew = true;
    showEntryState();
    setStatus(QStringLiteral("Enter new record  details ...... "));
    if (removepreventry) {
        clearEditors();
        if (hasGrid) {
            if (rsGrid) rsGrid->close();
            refrgrid();
        }
    }
    const QString r = MasterRecordHook(*this, QStringLiteral("ADD"));
    if (r == QLatin1String("E")) {
        ui::msgBox(kSorry);
        addnew = false;
        showBrowseState();
        ShowRecord(QString());
        return;
    }
    EnableEditors();
    for (const txprops& f : contcol)
        if (ui::focusWidgetIn(this) == nullptr || true) {
            if (f.cont && f.cont->isEnabled()) {
                f.cont->setFocus();
                break;
            }
        }
}

void dbformgrid::doNewEntry() {
    newentry = true;
    EnableEditors();
    New_Click();
    Form_Activate();
}

void dbformgrid::Edit_Click() {
    if (!RS1 || RS1->eof() || RS1->bof()) return;
    setStatus(QStringLiteral("Modifying existing record data .. "));
    ShowRecord(QString());
    editKey_ = currentKey();
    addnew = false;
    showEntryState();
    EnableEditors();
    const QString r = MasterRecordHook(*this, QStringLiteral("EDIT"));
    if (r == QLatin1String("E")) {
        ui::msgBox(kSorry);
        showBrowseState();
        ShowRecord(QString());
        return;
    }
    for (const txprops& f : contcol)
        if (f.Key && f.cont) f.cont->setEnabled(false);
    for (const txprops& f : contcol) {
        if (!f.Key && f.cont && f.cont->isEnabled() && f.cont->isVisible()) {
            f.cont->setFocus();
            break;
        }
    }
}

void dbformgrid::showMovedRecord(int previousPosition) {
    bindList();
    try {
        ShowRecord(QString());
    } catch (...) {
        // The record could not be read: the list stays on the record on show.
        if (RS1 && previousPosition > 0) RS1->setAbsolutePosition(previousPosition);
        bindList();
        throw;
    }
}

void dbformgrid::Back_Click() {
    if (!RS1) return;
    const int previous = RS1->absolutePosition();
    if (RS1->bof()) {
        ui::msgBox(QStringLiteral("This is First record"));
        setStatus(QStringLiteral("This is first record. Cannot move previous"));
    } else {
        RS1->movePrevious();
        setStatus(QStringLiteral("Moved to previous record"));
        if (RS1->bof()) {
            setStatus(QStringLiteral("This is first record. Cannot move previous"));
            ui::msgBox(QStringLiteral("This is First record"));
            if (RS1->recordCount() > 0) RS1->moveFirst();
        }
    }
    showMovedRecord(previous);
}

void dbformgrid::Next_Click() {
    if (!RS1) return;
    const int previous = RS1->absolutePosition();
    setStatus(QStringLiteral(" Moving to next record "));
    if (RS1->eof()) {
        ui::msgBox(QStringLiteral("This is last record"));
        setStatus(QStringLiteral(" Cannot move further . This is last record "));
    } else {
        RS1->moveNext();
        setStatus(QStringLiteral(" Moved to next record "));
        if (RS1->eof()) {
            ui::msgBox(QStringLiteral("This is last record"));
            if (RS1->recordCount() > 0) RS1->moveLast();
            setStatus(QStringLiteral(" Cannot move further . This is last record "));
        }
    }
    showMovedRecord(previous);
}

void dbformgrid::List_Click() {
    setStatus(QStringLiteral("List displayed . Press ENTER to view current record"));
    try {
        lISTfORM lf(this);
        lf.RS1 = RS1;
        lf.ordstr = Orders;
        lf.RSETTYPE = RSETTYPE;
        lf.sqlquery = squery;
        lf.corder = currentOrder_;
        lf.FROMMASTERFORM = true;
        lf.exec();
        currentOrder_ = lf.corder;
        if (lf.RS1) RS1 = lf.RS1;
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("List of ") + tabname, false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
    }
    bindList();
    ShowRecord(QString());
    setStatus(QStringLiteral("Record displayed"));
}

void dbformgrid::Exit_Click() {
    MasterRecordHook(*this, QStringLiteral("EXIT"));
    close();
}

void dbformgrid::Cmdprint_Click() {
    const QString r = MasterRecordHook(*this, QStringLiteral("Print"));
    if (r == QLatin1String("E")) {
        ui::msgBox(kSorry);
        addnew = false;
        showBrowseState();
    } else if (r == QLatin1String("C")) {
        if (masterServices().showReportDesigner)
            masterServices().showReportDesigner(recordQuery_, *this);
        else
            ui::msgBox(QStringLiteral("Not available in this version"));
    }
}

void dbformgrid::cmdmulti_Click() {
    model_->setRecordset(std::make_shared<db::Recordset>());
    if (RS1) RS1->close();
    try {
        frmMultiupdate mu(this);
        mu.RSETTYPE = RSETTYPE;
        mu.tabname = tabname;
        mu.WhereClause = WhereClause;
        mu.fldcoll = fldcoll;
        mu.formCAPTION = formCAPTION.isEmpty() ? windowTitle() : formCAPTION;
        mu.currorder = currentOrder_;
        mu.metag = Tag;
        mu.updateIsuploaded = updateIsuploaded;
        if (mu.load()) mu.exec();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Grid view of ") + tabname, false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
    }
    try {
        OPENRECORDSETFORM();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("List of ") + tabname, false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
    }
    ShowRecord(QString());
}

bool dbformgrid::refuseKey(const QString& key) {
    if (keyField() < 0) return false;
    if (key.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Cannot enter blank value here "), ui::Information);
        return true;
    }
    if (addnew) {
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select count(*) from ") + tabname + QStringLiteral(" where code = ?"),
            {base::Value(comparableKey(key))});
        if (!rs.eof() && core::ToDbl(rs.value(0)) > 0) {
            ui::msgBox(QStringLiteral("This value ") + key + QStringLiteral(" already exists "),
                       ui::Information);
            return true;
        }
    }
    return false;
}

bool dbformgrid::writeRow(QString& savedKey) {
    std::vector<std::pair<QString, base::Value>> cols;
    QStringList seen;
    for (const txprops& f : contcol) {
        base::Value v = editorValue(f);
        if (f.masked && v.isText() && !v.asText().isEmpty()) {
            // A password that must be read back is kept sealed, never in the clear.
            try {
                v = base::Value(crypto::seal(v.asText()));
            } catch (const base::Error& e) {
                core::LogError(QStringLiteral("Sealing a password of ") + tabname, false, 1, &e);
                ui::msgBox(QStringLiteral("The password cannot be stored safely on this "
                                          "workstation; the record was not saved."),
                           ui::Critical);
                return false;
            }
        } else if (v.isText() && f.lenc > 0 && v.asText().size() > f.lenc) {
            v = base::Value(v.asText().left(f.lenc));
        }
        if (f.kind == EditorKind::TextBox && f.csource.trimmed().toUpper() == QLatin1String("CODE"))
            savedKey = v.isText() ? v.asText() : QString();
        seen << f.csource.toUpper();
        cols.emplace_back(f.csource, v);
    }
    // Rows the portal receives carry their upload flags: any save makes the row
    // due again, and an edit marks it as changed.
    auto hasColumn = [this](const char* name) {
        return RS1 && RS1->fieldIndex(QString::fromLatin1(name)) >= 0;
    };
    if ((hasColumn("isuploaded") || updateIsuploaded || tabname == QLatin1String("CONSMAST")) &&
        !seen.contains(QStringLiteral("ISUPLOADED")) && hasColumn("isuploaded"))
        cols.emplace_back(QStringLiteral("isuploaded"), base::Value(0));
    if (hasColumn("ismodified") && !seen.contains(QStringLiteral("ISMODIFIED")))
        cols.emplace_back(QStringLiteral("isModified"), base::Value(addnew ? 0 : 1));

    db::Params params;
    QStringList names, marks, sets;
    for (auto& [name, value] : cols) {
        names << name;
        marks << QStringLiteral("?");
        sets << name + QStringLiteral(" = ?");
        params.push_back(value);
    }
    db::Connection& conn = core::SharedConnection();
    try {
        if (addnew) {
            const QString sql = QStringLiteral("insert into ") + tabname + QStringLiteral(" (") +
                                names.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                                marks.join(QLatin1Char(',')) + QStringLiteral(")");
            core::LogQuery(sql, QString());
            conn.execute(sql, params);
        } else {
            params.push_back(base::Value(comparableKey(editKey_)));
            const QString sql = QStringLiteral("update ") + tabname + QStringLiteral(" set ") +
                                sets.join(QLatin1Char(',')) + QStringLiteral(" where code = ?");
            core::LogQuery(sql, QString());
            if (conn.execute(sql, params) == 0) {
                ui::msgBox(QStringLiteral("The record ") + editKey_ +
                               QStringLiteral(" was not found; it may have been deleted elsewhere. "
                                              "Nothing was saved."),
                           ui::Exclamation);
                return false;
            }
            savedKey = editKey_;
        }
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Saving a row of ") + tabname, false, 1, &e);
        ui::msgBox(QStringLiteral("Error has ocurred in execution query ") + e.description(),
                   ui::Critical);
        return false;
    }
    return true;
}

void dbformgrid::handBack(const QString& text) {
    if (newret) {
        if (auto* le = qobject_cast<QLineEdit*>(newret.data()))
            le->setText(text);
        else
            newret->setProperty("text", text);
        if (newret->isHidden()) newret->show();
    }
    QPointer<QWidget> target = newret;
    close();
    if (target) target->setFocus();
}

void dbformgrid::OK_Click() {
    if (!inEntry()) return;
    // A cell still open in its editor is part of what is saved; a value its
    // check refuses keeps the entry open instead.
    if (QWidget* e = openCellEditor(); e && !leaveCellEditor(e, false)) {
        setStatus(QStringLiteral("Record not saved"));
        return;
    }
    setStatus(QStringLiteral("Saving  record . "));
    const int kf = keyField();
    const QString typedKey =
        kf >= 0 ? text_[size_t(contcol[size_t(kf)].sno - 1)]->text() : QString();
    try {
        if (refuseKey(typedKey)) {
            setStatus(QStringLiteral("Record not saved"));
            return;
        }
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Key check of ") + tabname, false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
        setStatus(QStringLiteral("Record not saved"));
        return;
    }
    const QString r = MasterRecordHook(*this, QStringLiteral("OK"));
    setStatus(QStringLiteral("Saving  record .. "));
    const QString firstText = text_.empty() ? QString() : text_.front()->text();
    if (r == QLatin1String("E")) {
        // Nothing was written; the entry stays for the user to correct or cancel.
        ui::msgBox(
            QStringLiteral("Sorry there is some error, Changes are not saved, Pls try later"));
        setStatus(QStringLiteral("Record not saved"));
        return;
    }
    if (r == QLatin1String("R")) {
        setStatus(QStringLiteral("Record not saved"));
        return;
    }
    if (r == QLatin1String("X")) {
        const bool wasAdding = addnew;
        addnew = false;
        showBrowseState();
        if (newentry) {
            handBack(firstText);
            return;
        }
        requeryList(wasAdding ? firstText : editKey_.isEmpty() ? firstText : editKey_);
        ShowRecord(firstText);
        setStatus(QStringLiteral("Record Saved"));
        return;
    }
    QString savedKey;
    if (!writeRow(savedKey)) {
        setStatus(QStringLiteral("Record not saved"));
        return;
    }
    setStatus(addnew ? QStringLiteral("Record Added") : QStringLiteral("Record Updated"));
    addnew = false;
    if (newentry) {
        frame2_->hide();
        handBack(firstText);
        return;
    }
    requeryList(savedKey);
    showBrowseState();
    ShowRecord(savedKey);
}

void dbformgrid::Delete_Click() {
    if (!RS1 || RS1->eof() || RS1->bof()) return;
    const QString r = MasterRecordHook(*this, QStringLiteral("DEL"));
    if (r == QLatin1String("E")) {
        ui::msgBox(kSorry);
        addnew = false;
        showBrowseState();
        ShowRecord(QString());
        return;
    }
    if (r == QLatin1String("R")) {
        ShowRecord(QString());
        return;
    }
    if (r == QLatin1String("X")) {
        addnew = false;
        requeryList(QString());
        showBrowseState();
        ShowRecord(QString());
        setStatus(QStringLiteral("Record Deleted"));
        return;
    }
    if (ui::msgBox(QStringLiteral("Are you sure you want to delete this record"), ui::YesNo,
                   QStringLiteral("Delete Confirmation")) != ui::Yes) {
        ShowRecord(QString());
        return;
    }
    if (RSETTYPE != QLatin1String("U")) {
        ui::msgBox(QStringLiteral(
            "Sorry this entry cannot be deleted from here, Please contact vendor. "));
        ShowRecord(QString());
        return;
    }
    try {
        core::SharedConnection().execute(
            QStringLiteral("delete from ") + tabname + QStringLiteral(" where code = ?"),
            {base::Value(comparableKey(currentKey()))});
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Deleting a row of ") + tabname, false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
        ShowRecord(QString());
        return;
    }
    requeryList(QString());
    ShowRecord(QString());
    setStatus(QStringLiteral("Record Deleted"));
}

void dbformgrid::cancel_Click() {
    // An open cell editor is dropped with the entry, unchecked.
    hideCellEditors();
    showBrowseState();
    addnew = false;
    ShowRecord(QString());
    // With no record to go back to, what was cancelled must not stay on screen as if
    // it were stored.
    if (!recordShown_) clearEditors();
    if (newentry) {
        // The caller's control keeps what it held: nothing was chosen.
        QPointer<QWidget> target = newret;
        close();
        if (target) target->setFocus();
    }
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

void dbformgrid::openRichText(rtf::RichTextBox* box) {
    const QString before = box->TextRTF();
    const QString after = OpenRichTextEditor(before, QStringLiteral("Rich Text Box"), this);
    if (after == before) return;
    box->setTextRTF(after);
    box->document()->setModified(true);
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
    resizeme();
}

void dbformgrid::closeEvent(QCloseEvent* e) {
    try {
        core::SaveGridLayout(this);
    } catch (const base::Error& err) {
        core::LogError(QStringLiteral("Column widths of the list of ") + tabname, false, 1, &err);
    }
    if (RS1) RS1->close();
    if (rsGrid) rsGrid->close();
    emit closed();
    QWidget::closeEvent(e);
}

}  // namespace masters
