/*
 * Lets the user design a printed list of a master: which fields, in what order and width, with
 * grouping, ordering and a range. The fields are turned once into fields_, which fills the source
 * grid and the three clause grids; selecting a field copies its row into fgmaintr_, whose row
 * order is the print order. The clause choices are kept in members and text boxes until choice()
 * collects them. Printing builds a parameterised statement from that choice, runs it on the shared
 * connection and passes the rows and the selected columns to the tabular report.
 */
#include "frmdbformPrint.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Statements.h"
#include "app/core/ValueTests.h"
#include "app/masters/dbformgrid.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "controls/numericbox/zvTextBox.h"
#include "controls/printframe/PrintFrame.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace printing {

// The field length becomes a print width: 50 gives 20, 0 gives 10, 3 gives 5, and 5 to 20 stay as
// they are.
int MasterPrintSize(int lenc) {
    if (lenc > 20) return 20;
    if (lenc == 0) return 10;
    if (lenc >= 1 && lenc <= 4) return 5;
    return lenc;
}

// Keeps the order of the definitions, which the grids then show. A field with a blank caption is
// shown under its column name. The kind decides how boundValue reads a range bound: N as a number,
// D as a date, S as text.
std::vector<MasterReportField> MasterReportFields(const std::vector<masters::txprops>& fields) {
    std::vector<MasterReportField> out;
    for (const masters::txprops& t : fields) {
        MasterReportField f;
        f.csource = t.csource;
        f.caption = t.caption.trimmed().isEmpty() ? t.csource : t.caption;
        f.printSize = MasterPrintSize(t.lenc);
        f.kind = core::IsNumericType(t.datatype) ? QStringLiteral("N")
                 : core::IsDateType(t.datatype)  ? QStringLiteral("D")
                                                 : QStringLiteral("S");
        out.push_back(f);
    }
    return out;
}

namespace {

// Column names go into the SQL as text, since a parameter can stand for a value but not for a
// name. So the name must equal a field of the master, case included, and be a plain identifier:
// one with a dot or a space gives null. The result points into `fields` and is valid only while
// that vector is unchanged.
const MasterReportField* fieldNamed(const std::vector<MasterReportField>& fields,
                                    const QString& column) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const MasterReportField& f : fields)
        if (f.csource == column && plain.match(column).hasMatch()) return &f;
    return nullptr;
}

// Turns a typed bound into a value of the field's kind, so that a number is compared as a number
// and not as text. Text that does not parse raises error 5, naming the bound through `which`. A
// blank number or date would also raise it, so the caller leaves blank bounds out.
base::Value boundValue(const MasterReportField& f, const QString& typed, const char* which) {
    const QString t = typed.trimmed();
    if (f.kind == QLatin1String("N")) {
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            throw base::Error(5, QStringLiteral("The %1 bound \"%2\" is not a number")
                                     .arg(QLatin1String(which), typed));
        return base::Value(d);
    }
    if (f.kind == QLatin1String("D")) {
        const auto d = base::DateTime::parse(t);
        if (!d)
            throw base::Error(5, QStringLiteral("The %1 bound \"%2\" is not a date")
                                     .arg(QLatin1String(which), typed));
        return base::Value(*d);
    }
    // A text bound goes on as typed, spaces included; trimming applies to numbers and dates.
    return base::Value(typed);
}

}  // namespace

// Example: "select * from m" with group area, order name and range qty from 5 to 10 gives "select
// * from m where qty >= ? and qty <= ? order by area, name" with the parameters 5 and 10. Nothing
// is run here; an invalid choice throws before any statement is returned.
MasterReportStatement BuildMasterReportStatement(const QString& masterQry,
                                                 const std::vector<MasterReportField>& fields,
                                                 const MasterReportChoice& c,
                                                 const QString& mastercaption) {
    MasterReportStatement s;
    // Throws for an unknown column, so the callers below can use the result without a null test.
    auto own = [&](const QString& column) {
        const MasterReportField* f = fieldNamed(fields, column.trimmed());
        if (!f)
            throw base::Error(5,
                              QStringLiteral("\"%1\" is not a field of this master").arg(column));
        return f;
    };
    // The group column sorts first, which brings the rows of a group together; the order column
    // then sorts within each group.
    QStringList keys;
    if (!c.groupField.trimmed().isEmpty()) keys << own(c.groupField)->csource;
    if (!c.orderField.trimmed().isEmpty()) keys << own(c.orderField)->csource;
    const bool bounds = !c.from.trimmed().isEmpty() || !c.to.trimmed().isEmpty();
    QStringList conditions;
    // Each bound is optional: From alone leaves the range open above, To alone open below, and a
    // field without bounds adds no condition.
    if (!c.rangeField.trimmed().isEmpty()) {
        const MasterReportField* f = own(c.rangeField);
        if (!c.from.trimmed().isEmpty()) {
            // Each condition adds its mark and its parameter together, so the parameters stay in
            // the order of the question marks.
            conditions << f->csource + QStringLiteral(" >= ?");
            s.params.push_back(boundValue(*f, c.from, "From"));
        }
        if (!c.to.trimmed().isEmpty()) {
            conditions << f->csource + QStringLiteral(" <= ?");
            s.params.push_back(boundValue(*f, c.to, "To"));
        }
    } else if (bounds) {
        // Bounds without a field are refused; otherwise the report would print every row while the
        // user expects a range.
        throw base::Error(5, QStringLiteral("Please select the field of the range first"));
    }
    s.sql = masterQry.trimmed();
    if (!conditions.isEmpty()) {
        // The search is for the word with a space on both sides, in any case, so the master query
        // has to write its where that way. It must also not end in an order by of its own, because
        // the conditions are appended at the end.
        const bool hasWhere = s.sql.contains(QLatin1String(" where "), Qt::CaseInsensitive);
        s.sql += (hasWhere ? QStringLiteral(" and ") : QStringLiteral(" where ")) +
                 conditions.join(QStringLiteral(" and "));
    }
    if (!keys.isEmpty()) s.sql += QStringLiteral(" order by ") + keys.join(QStringLiteral(", "));
    s.repohd = mastercaption.trimmed().isEmpty() ? QStringLiteral(" ")
                                                 : QStringLiteral(" Report on ") + mastercaption;
    // The second title line describes the range. Caption Amount with bounds a1 and b2 gives "
    // Amount  From A1  To B2"; with To alone the bound follows "Upto". The upper case is for the
    // title only: the parameters keep the typed text.
    s.REPOHD2 = QStringLiteral(" ");
    if (!c.rangeCaption.trimmed().isEmpty()) {
        s.REPOHD2 += c.rangeCaption + QStringLiteral("  ");
        if (!c.from.trimmed().isEmpty()) {
            s.REPOHD2 += QStringLiteral("From ") + c.from.toUpper() + QLatin1Char(' ');
            if (!c.to.trimmed().isEmpty()) s.REPOHD2 += QStringLiteral(" To ") + c.to.toUpper();
        } else if (!c.to.trimmed().isEmpty()) {
            s.REPOHD2 += QStringLiteral(" Upto ") + c.to.toUpper();
        }
    }
    return s;
}

namespace {

// Both field lists share this column layout, so rows can be copied index by index: 0 the column
// name, 1 the caption, 2 the print width, 3 the kind, 5 a star for numeric fields. Changing the
// order here means changing every textMatrix index below.
const char* kHeads[] = {"Field Name", "Select Field", "Field Size",  "F.T Status",
                        "Status",     "Total",        "Desired Size"};
const char* kTrHeads[] = {"Field Name", "Selected Fields", "Print Size",  "F.T Status",
                          "Status",     "Total",           "Desired Size"};

// Row 0 is the fixed heading, so data rows start at 1. No column is fixed, because column 0
// carries the column name as data.
ui::Grid* makeGrid(QWidget* parent, const char* name) {
    auto* g = new ui::Grid(parent);
    g->setObjectName(QLatin1String(name));
    g->setCols(7);
    g->setFixedCols(0);
    g->setFixedRows(1);
    return g;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    return b;
}

}  // namespace

// The order matters: fields_ is ready before the body runs, the widgets exist before the grids are
// filled, and the default order is looked up only after fgorder_ has its rows.
frmdbformPrint::frmdbformPrint(const QString& masterQry,
                               const std::vector<masters::txprops>& mastercoll,
                               const QString& masterdeforder, const QString& mastercaption,
                               QWidget* parent)
    : QWidget(parent),
      masterQry_(masterQry),
      mastercaption_(mastercaption),
      fields_(MasterReportFields(mastercoll)) {
    setObjectName(QStringLiteral("frmdbformPrint"));
    // The window frees itself on closing, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("QOR Master Report Designer"));
    auto* root = new QVBoxLayout(this);
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("lblmastercaptionname"));
    if (!mastercaption.trimmed().isEmpty())
        caption->setText(QStringLiteral(" Report Generation On ") + mastercaption);
    root->addWidget(caption);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Please Select the Fields to Print"), this));
    fgmain_ = makeGrid(this, "fgmain");
    left->addWidget(fgmain_);
    left->addWidget(new QLabel(QStringLiteral("Double Click to Select the Field"), this));
    lists->addLayout(left);
    auto* middle = new QVBoxLayout;
    auto* selectall = makeButton(
        this, "selectall", QStringLiteral(">>"),
        QStringLiteral(
            "This option will allow you to select all the Fields for Report Generation"));
    auto* removeall = makeButton(
        this, "removeall", QStringLiteral("<<"),
        QStringLiteral("This option will allow you to unselect all the Selected Fields"));
    auto* upkey = makeButton(
        this, "upkey", QStringLiteral("UP"),
        QStringLiteral("This option will allow you to Navigate the the selected row in upword "
                       "direction, For Selecting the Field to Navigate, make a Single Click"));
    auto* downkey = makeButton(
        this, "downkey", QStringLiteral("DOWN"),
        QStringLiteral("This option will allow you to Navigate the the selected row in downword "
                       "direction, For Selecting the Field to Navigate, make a Single Click"));
    auto* groupclause = makeButton(
        this, "groupclause", QStringLiteral("Grouping On"),
        QStringLiteral("This option will allow you to group your Report on the selected Field"));
    auto* orderclause = makeButton(
        this, "orderclause", QStringLiteral("Ordering On"),
        QStringLiteral("This option will allow you to order your Report on the selected Field"));
    auto* rangeclause = makeButton(
        this, "rangeclause", QStringLiteral("Select Range"),
        QStringLiteral("This option will allow you to specify criteria for the items to be "
                       "printed on the Report"));
    for (QPushButton* b :
         {selectall, removeall, upkey, downkey, groupclause, orderclause, rangeclause})
        middle->addWidget(b);
    middle->addStretch();
    lists->addLayout(middle);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Selected Fields for Printing"), this));
    fgmaintr_ = makeGrid(this, "fgmaintr");
    right->addWidget(fgmaintr_);
    right->addWidget(new QLabel(QStringLiteral("Double Click to Unselect the Field"), this));
    lists->addLayout(right);
    root->addLayout(lists, 1);
    root->addWidget(new QLabel(QStringLiteral("Press F4 to View Order Frame      Press F5 to View "
                                              "Group Frame      Press F6 to View Range Frame"),
                               this));

    // The group, order and range frames.
    auto frame = [&](const char* name, const QString& title, const QString& hint, ui::Grid*& grid,
                     const char* gridName, QLineEdit*& box, const char* boxName,
                     const char* removeName, const char* hideName, const QString& hideTip) {
        // `grid` and `box` are references to the member pointers, so each call also sets that
        // frame's members, such as fgGroup_ and txtgroup_.
        auto* f = new QGroupBox(title, this);
        f->setObjectName(QLatin1String(name));
        auto* l = new QGridLayout(f);
        l->addWidget(new QLabel(hint, f), 0, 0, 1, 2);
        grid = makeGrid(f, gridName);
        l->addWidget(grid, 1, 0, 1, 2);
        l->addWidget(
            new QLabel(title == QLatin1String("Range Clause")   ? QStringLiteral("Selected Range")
                       : title == QLatin1String("Order Clause") ? QStringLiteral("Selected Order")
                                                                : QStringLiteral("Selected Group"),
                       f),
            2, 0);
        box = new QLineEdit(f);
        box->setObjectName(QLatin1String(boxName));
        box->setReadOnly(true);
        l->addWidget(box, 2, 1);
        // Layout rows 3 and 4 are left free here; the range frame puts its From and To boxes
        // there.
        l->addWidget(new QLabel(QStringLiteral("Click Remove to Unselect Group"), f), 5, 0, 1, 2);
        auto* remove = makeButton(f, removeName, QStringLiteral("Remove"),
                                  QStringLiteral("This option will allow you to unselect and "
                                                 "Remove the Selected Field"));
        auto* hide = makeButton(f, hideName, QStringLiteral("Hide"), hideTip);
        l->addWidget(remove, 6, 0);
        l->addWidget(hide, 6, 1);
        connect(hide, &QPushButton::clicked, f, &QWidget::hide);
        // The frames start hidden; their buttons or F4 to F6 bring them up.
        f->hide();
        root->addWidget(f);
        // The Remove button is handed back because what it has to clear differs from frame to
        // frame.
        return std::make_pair(f, remove);
    };
    auto g = frame("fraGroup", QStringLiteral("Group Clause"),
                   QStringLiteral("Double Click to Select Grouping on"), fgGroup_, "fgGroup",
                   txtgroup_, "txtgroup", "removegroup", "grouphide",
                   QStringLiteral("This option will hide the Grouping On Frame"));
    auto o = frame("fraOrder", QStringLiteral("Order Clause"),
                   QStringLiteral("Double Click to Select Order on"), fgorder_, "fgorder",
                   txtorder_, "txtorder", "removeorder", "orderhide",
                   QStringLiteral("This option will hide the Order On Frame"));
    auto r = frame("fraRange", QStringLiteral("Range Clause"),
                   QStringLiteral("Double Click to Select Range"), fgrange_, "fgrange", txtrange_,
                   "txtrange", "removerange", "rangehide",
                   QStringLiteral("This option will hide the Range Selection Frame"));
    fraGroup_ = g.first;
    fraOrder_ = o.first;
    fraRange_ = r.first;
    // The cast relies on the frame helper giving each box a QGridLayout.
    auto* rangeLayout = static_cast<QGridLayout*>(fraRange_->layout());
    rangeLayout->addWidget(new QLabel(QStringLiteral("From"), fraRange_), 3, 0);
    txtrangefrom_ = new QLineEdit(fraRange_);
    txtrangefrom_->setObjectName(QStringLiteral("txtrangefrom"));
    rangeLayout->addWidget(txtrangefrom_, 3, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("To"), fraRange_), 4, 0);
    txtrangeto_ = new QLineEdit(fraRange_);
    txtrangeto_->setObjectName(QStringLiteral("txtrangeto"));
    rangeLayout->addWidget(txtrangeto_, 4, 1);

    // A child of the viewport, so its position is measured in the same coordinates as the cells it
    // covers.
    txtPrintSize_ = new zvTextBox(fgmaintr_->viewport());
    txtPrintSize_->setObjectName(QStringLiteral("txtPrintSize"));
    txtPrintSize_->setIsNumeric(true);
    txtPrintSize_->hide();

    frame_ = new PrintFrame(this);
    frame_->setObjectName(QStringLiteral("PrintFrame1"));
    frame_->callform = this;
    // The frame places its buttons itself: it keeps the size it gives itself.
    frame_->setFixedSize(frame_->size());
    root->addWidget(frame_);
    connect(frame_, &PrintFrame::funcExit, this, &QWidget::close);

    designGrid(fgmain_);
    designTransactionGrid();
    designGrid(fgGroup_);
    designGrid(fgorder_);
    designGrid(fgrange_);
    // The default order is compared with the caption in column 1, exactly, and not with the column
    // name. If no row matches, the report starts without an order.
    if (!masterdeforder.trimmed().isEmpty())
        for (int row = 1; row < fgorder_->rows(); ++row)
            if (fgorder_->textMatrix(row, 1) == masterdeforder) {
                chooseOrder(row);
                break;
            }

    ui::connectGuarded(selectall, &QPushButton::clicked, this, [this] { selectAll(); });
    ui::connectGuarded(removeall, &QPushButton::clicked, this, [this] { removeAll(); });
    ui::connectGuarded(upkey, &QPushButton::clicked, this, [this] { moveUp(); });
    ui::connectGuarded(downkey, &QPushButton::clicked, this, [this] { moveDown(); });
    ui::connectGuarded(groupclause, &QPushButton::clicked, this, [this] { fraGroup_->show(); });
    ui::connectGuarded(orderclause, &QPushButton::clicked, this, [this] { fraOrder_->show(); });
    ui::connectGuarded(rangeclause, &QPushButton::clicked, this, [this] { fraRange_->show(); });
    // The member and its text box are cleared together: the member drives the SQL, the box is what
    // the user sees.
    ui::connectGuarded(g.second, &QPushButton::clicked, this, [this] {
        groupField_.clear();
        txtgroup_->clear();
    });
    ui::connectGuarded(o.second, &QPushButton::clicked, this, [this] {
        orderField_.clear();
        txtorder_->clear();
    });
    // The bounds go as well, since bounds left without a field make BuildMasterReportStatement
    // throw.
    ui::connectGuarded(r.second, &QPushButton::clicked, this, [this] {
        rangeField_.clear();
        txtrange_->clear();
        txtrangefrom_->clear();
        txtrangeto_->clear();
    });
    // The other columns of this grid have width 0, so the caption is the cell that reacts.
    ui::connectGuarded(fgmain_, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col == 1) selectField(row);
    });
    ui::connectGuarded(fgmaintr_, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col == 1) unselectField(row);
        if (col == 2) core::BeginGridCellEdit(fgmaintr_, txtPrintSize_, 13);
    });
    ui::connectGuarded(fgGroup_, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col == 1) chooseGroup(row);
    });
    ui::connectGuarded(fgorder_, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col == 1) chooseOrder(row);
    });
    ui::connectGuarded(fgrange_, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col == 1) chooseRange(row);
    });
    // The print width typed over its cell goes into the cell when the editing ends.
    auto commit = [this] {
        // Without this test, merely moving through the grid would commit the editor's text when no
        // editing is going on.
        if (!txtPrintSize_->isVisible()) return;
        fgmaintr_->commitEditor(txtPrintSize_, txtPrintSize_->text());
    };
    connect(fgmaintr_, &QTableWidget::currentCellChanged, this, commit);
    // Typing over the width cell starts the editor with that key. Keys up to 32, the control
    // characters and the space, do not.
    connect(fgmaintr_, &ui::Grid::keyAscii, this, [this](int key) {
        if (fgmaintr_->col() == 2 && key > 32)
            core::BeginGridCellEdit(fgmaintr_, txtPrintSize_, key);
    });
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    resize(1000, 700);
}

// Makes a heading, one row per field and a blank row at the end: three fields give five rows, with
// data in 1 to 3. Only the caption has a width; the hidden columns still hold what selecting and
// printing need, so they must be filled too.
void frmdbformPrint::designGrid(ui::Grid* g) {
    g->clearCells();
    g->setRows(int(fields_.size()) + 2);
    for (int c = 0; c < 7; ++c) g->setTextMatrix(0, c, QLatin1String(kHeads[c]));
    for (int c = 0; c < 7; ++c) g->setColWidth(c, c == 1 ? 2000 : 0);
    for (size_t i = 0; i < fields_.size(); ++i) {
        const MasterReportField& f = fields_[i];
        const int row = int(i) + 1;
        g->setTextMatrix(row, 0, f.csource);
        g->setTextMatrix(row, 1, f.caption);
        g->setTextMatrix(row, 2, QString::number(f.printSize));
        g->setTextMatrix(row, 3, f.kind);
        if (f.kind == QLatin1String("N")) g->setTextMatrix(row, 5, QStringLiteral("*"));
    }
}

// Empties the selection down to the heading and one blank row, which selectField fills first. Here
// the print width is visible as well, since it can be edited.
void frmdbformPrint::designTransactionGrid() {
    fgmaintr_->clearCells();
    fgmaintr_->setRows(2);
    for (int c = 0; c < 7; ++c) fgmaintr_->setTextMatrix(0, c, QLatin1String(kTrHeads[c]));
    for (int c = 0; c < 7; ++c) fgmaintr_->setColWidth(c, c == 1 ? 2000 : c == 2 ? 1000 : 0);
    fgmaintr_->setCurrent(1, 1);
}

// True means that the column is already among the selected ones and so cannot be added again.
bool frmdbformPrint::checkavailability(const QString& column) const {
    for (int r = 1; r < fgmaintr_->rows(); ++r)
        if (fgmaintr_->textMatrix(r, 0) == column) return true;
    return false;
}

void frmdbformPrint::selectField(int row) {
    // Leaves out the heading and the blank end row, which has no column name.
    if (row < 1 || row >= fgmain_->rows() || fgmain_->textMatrix(row, 0).trimmed().isEmpty())
        return;
    if (checkavailability(fgmain_->textMatrix(row, 0))) {
        ui::msgBox(QStringLiteral("This Particular Field Has Already Been Selected"));
        return;
    }
    // A blank last row is filled before a new one is added. On an empty list, last is 1 and the
    // field goes there; for the next field row 1 is taken, so the grid grows to three rows and
    // last becomes 2.
    int last = fgmaintr_->rows() - 1;
    if (!fgmaintr_->textMatrix(last, 0).trimmed().isEmpty()) {
        fgmaintr_->setRows(last + 2);
        ++last;
    }
    for (int c = 0; c < 7; ++c) fgmaintr_->setTextMatrix(last, c, fgmain_->textMatrix(row, c));
}

// Row 1 is blanked but not removed, so the grid keeps a row below the heading. The blanks are
// single spaces, which is why the readers of this grid trim before testing for empty; they skip
// such a row wherever it stands.
void frmdbformPrint::unselectField(int row) {
    if (row < 1 || row >= fgmaintr_->rows()) return;
    for (int c = 0; c < 7; ++c) fgmaintr_->setTextMatrix(row, c, QStringLiteral(" "));
    if (row > 1) fgmaintr_->removeItem(row);
}

void frmdbformPrint::selectAll() {
    // Every field once, in definition order: the list starts again from empty.
    designTransactionGrid();
    // The widths come from fgmain_, so those typed by the user are replaced. The blank end row is
    // copied too, and selectField treats it as free.
    fgmaintr_->setRows(fgmain_->rows());
    for (int r = 1; r < fgmain_->rows(); ++r)
        for (int c = 0; c < 7; ++c) fgmaintr_->setTextMatrix(r, c, fgmain_->textMatrix(r, c));
}

void frmdbformPrint::removeAll() {
    designTransactionGrid();
}

// The hidden columns are exchanged too; otherwise a caption would part from its column name and
// print the wrong data.
void frmdbformPrint::swapRows(int a, int b) {
    for (int c = 0; c < 7; ++c) {
        const QString t = fgmaintr_->textMatrix(a, c);
        fgmaintr_->setTextMatrix(a, c, fgmaintr_->textMatrix(b, c));
        fgmaintr_->setTextMatrix(b, c, t);
    }
}

void frmdbformPrint::moveUp() {
    const int row = fgmaintr_->row();
    // Row 1 is the first field, and going higher would swap it with the heading.
    if (row <= 1) {
        ui::msgBox(QStringLiteral("First Row : Can't Move UP Further"));
        return;
    }
    swapRows(row, row - 1);
    // The current cell follows the field, so repeated clicks keep moving the same one.
    fgmaintr_->setCurrent(row - 1, fgmaintr_->col());
}

void frmdbformPrint::moveDown() {
    const int row = fgmaintr_->row();
    if (row + 1 >= fgmaintr_->rows() - 1) {
        ui::msgBox(QStringLiteral("Last Row : Can't Move Down Further"));
        return;
    }
    swapRows(row, row + 1);
    fgmaintr_->setCurrent(row + 1, fgmaintr_->col());
}

// The hidden column 0 gives the name for the SQL, the caption is only shown. Choosing the blank
// end row leaves no group, as a blank name is skipped when the statement is built.
void frmdbformPrint::chooseGroup(int row) {
    groupField_ = fgGroup_->textMatrix(row, 0);
    txtgroup_->setText(fgGroup_->textMatrix(row, 1));
}

void frmdbformPrint::chooseOrder(int row) {
    orderField_ = fgorder_->textMatrix(row, 0);
    txtorder_->setText(fgorder_->textMatrix(row, 1));
}

// The caption set here also goes into the report title, through choice(). Bounds already typed
// stay, and are then read as the kind of the new field.
void frmdbformPrint::chooseRange(int row) {
    rangeField_ = fgrange_->textMatrix(row, 0);
    txtrange_->setText(fgrange_->textMatrix(row, 1));
}

// The text is not checked here: a bound that does not parse is reported when the report is
// printed.
void frmdbformPrint::setRangeBounds(const QString& from, const QString& to) {
    txtrangefrom_->setText(from);
    txtrangeto_->setText(to);
}

// `row` is a row of the selected list, counted from 1 below the heading.
void frmdbformPrint::setPrintSize(int row, int size) {
    fgmaintr_->setTextMatrix(row, 2, QString::number(size));
}

// In print order, without the blank rows that unselecting can leave.
QStringList frmdbformPrint::selectedColumns() const {
    QStringList out;
    for (int r = 1; r < fgmaintr_->rows(); ++r)
        if (!fgmaintr_->textMatrix(r, 0).trimmed().isEmpty()) out << fgmaintr_->textMatrix(r, 0);
    return out;
}

// A snapshot of the clauses as they stand. The bounds are raw text, and blank fields mean that the
// clause is not used.
MasterReportChoice frmdbformPrint::choice() const {
    MasterReportChoice c;
    c.groupField = groupField_;
    c.orderField = orderField_;
    c.rangeField = rangeField_;
    c.rangeCaption = txtrange_->text();
    c.from = txtrangefrom_->text();
    c.to = txtrangeto_->text();
    return c;
}

void frmdbformPrint::printReport(int outputKind) {
    printmyreport(outputKind);
}

void frmdbformPrint::printmyreport(int outputKind) {
    // A width still being typed is not in its cell yet, so it is committed before the rows are
    // read.
    if (txtPrintSize_->isVisible()) fgmaintr_->commitEditor(txtPrintSize_, txtPrintSize_->text());
    // An invalid choice throws here, before the database is queried or anything is printed.
    const MasterReportStatement s =
        BuildMasterReportStatement(masterQry_, fields_, choice(), mastercaption_);
    db::Recordset rs = core::SharedConnection().query(s.sql, s.params);
    ReportColumns cols;
    ColumnOptions o;
    // The group also goes into the column options; the statement has already sorted the rows by
    // it.
    o.group = groupField_.trimmed();
    o.showzero = true;
    o.showdecimal = true;
    // The columns are added in the row order of the grid, which is where moving a field up or down
    // takes effect.
    for (int r = 1; r < fgmaintr_->rows(); ++r) {
        const QString column = fgmaintr_->textMatrix(r, 0);
        if (column.trimmed().isEmpty()) continue;
        const QString caption =
            fgmaintr_->textMatrix(r, 1).trimmed().isEmpty() ? column : fgmaintr_->textMatrix(r, 1);
        // The cast to a whole number cuts the fraction off: a width of 12.7 becomes 12.
        AddReportColumn(cols, caption, column,
                        base::Value(double(qint64(core::ToDbl(fgmaintr_->textMatrix(r, 2))))), o);
    }
    ReportJob job;
    // The job holds the address of a local recordset, so it must not be used after this function
    // returns.
    job.rs = &rs;
    job.titles[0] = s.repohd;
    job.titles[1] = s.REPOHD2;
    job.CLOSERS = true;
    job.showgt = true;
    RunTabularReport(outputKind, cols, job);
}

void frmdbformPrint::keyPressEvent(QKeyEvent* e) {
    // isHidden tells whether the frame itself was hidden, whatever the state of the window around
    // it; isVisible would also be false while the window is not shown.
    auto toggle = [](QWidget* f) { f->setVisible(f->isHidden()); };
    switch (e->key()) {
        case Qt::Key_F4:
            toggle(fraOrder_);
            // Returning without the base call ends the key here; the default branch leaves other
            // keys to QWidget, which passes on those it does not use.
            return;
        case Qt::Key_F5:
            toggle(fraGroup_);
            return;
        case Qt::Key_F6:
            toggle(fraRange_);
            return;
        default:
            QWidget::keyPressEvent(e);
    }
}

// No pointer is returned or kept: the window lives until it is closed and then deletes itself.
void ShowMasterReportDesigner(const QString& masterQry, const masters::dbformgrid& screen) {
    auto* d = new frmdbformPrint(masterQry, screen.contcol, screen.deforder, screen.formCAPTION);
    d->show();
}

}  // namespace printing
