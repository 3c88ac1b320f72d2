/*
 * Puts together a price estimate from test codes and hands it to the estimate document through two
 * tables. A code is typed into the editor txt, which lies over the grid; leaving it runs
 * new_system, which fills the row or, for an unknown code, opens the picker through pickTests.
 * Both ways end in fillRow, which fetches name, rate and precautions. A row belongs to the
 * estimate as long as its code cell is not blank. PrintEstimate stores the rows with header and
 * footer and then opens the document.
 */
#include "frmestimate.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "app/booking/PanelRate.h"
#include "app/booking/frmseltest.h"
#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/HoverColours.h"
#include "app/core/InTransaction.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "app/core/TableDeclarations.h"
#include "app/masters/RichTextEditing.h"
#include "app/receipts/EstimatePrint.h"
#include "platform/base/NumberText.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace reports {

namespace {

// Each entry gives the column's name, a comma and its declaration. PrintEstimate fills the columns
// by these names, so a renamed column has to be changed in both places.
const QStringList& estimateFields() {
    static const QStringList f{"name,name varchar(100) null",    "panel,panel varchar(100) null",
                               "age,age varchar(20) null",       "sex,sex varchar(10) null",
                               "test,test varchar(50) null",     "cost,cost float null",
                               "precaution,precaution memo null"};
    return f;
}

const QStringList& headFootFields() {
    static const QStringList f{"head,head memo null", "foot,foot memo null"};
    return f;
}

// The grid gaining the focus takes back what the editor holds.
class FocusIn : public QObject {
public:
    // The widget becomes the filter's parent and deletes it, which is why the constructor below
    // can create one without keeping a pointer.
    FocusIn(QWidget* w, std::function<void()> f) : QObject(w), f_(std::move(f)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) f_();
        // False lets the event go on to the grid, which still has to handle its own focus.
        return false;
    }

private:
    std::function<void()> f_;
};

// A small printer: the paper going in, the body and the page coming out.
QIcon printerIcon() {
    QPixmap pm(24, 24);
    // A new pixmap has undefined contents, so it is cleared before the drawing. The shapes
    // overlap, and their order gives the picture: the page coming out is drawn over the body.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(7, 2, 10, 7);
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(3, 9, 18, 8);
    p.setBrush(Qt::white);
    p.drawRect(7, 14, 10, 8);
    p.setPen(QColor(120, 120, 120));
    p.drawLine(9, 17, 15, 17);
    p.drawLine(9, 19, 15, 19);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 170, 0));
    p.drawEllipse(17, 11, 2, 2);
    return QIcon(pm);
}

}  // namespace

// A space takes the place of the minus sign: 250 becomes " 250" and -50 stays "-50". PrintEstimate
// turns this text back into a number.
QString EstimateRateText(double rate) {
    const QString t = base::numberText(rate);
    return rate < 0 ? t : QStringLiteral(" ") + t;
}

frmestimate::frmestimate(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmestimate"));
    setWindowTitle(QStringLiteral("Estimate Report"));
    auto* grid = new QGridLayout(this);
    // Each box takes two columns, the label in col and the field beside it. The third box of the
    // first row ends in column 5, hence the width of six for the grid and the buttons.
    auto box = [this, grid](const char* name, const char* caption, int row, int col) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, col);
        grid->addWidget(b, row, col + 1);
        return b;
    };
    txtname = box("txtname", "Name", 0, 0);
    txtage = box("txtage", "Age", 0, 2);
    txtsex = box("txtsex", "Sex", 0, 4);
    tpanel = box("tpanel", "Panel", 1, 0);
    txtname->setMinimumWidth(220);

    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setMinimumSize(700, 300);
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->addWidget(fg1, 2, 0, 1, 6);
    txt = new QLineEdit(this);
    txt->setObjectName(QStringLiteral("txt"));
    txt->hide();

    auto* buttons = new QHBoxLayout;
    cmdhd = new QPushButton(QStringLiteral("Header"), this);
    cmdhd->setObjectName(QStringLiteral("cmdhd"));
    cmdft = new QPushButton(QStringLiteral("Footer"), this);
    cmdft->setObjectName(QStringLiteral("cmdft"));
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Print"));
    Command1->setIcon(printerIcon());
    Command1->setIconSize(QSize(24, 24));
    Command1->setFixedSize(40, 34);
    buttons->addWidget(cmdhd);
    buttons->addWidget(cmdft);
    buttons->addStretch();
    buttons->addWidget(Command1);
    grid->addLayout(buttons, 3, 0, 1, 6);
    hover_ = new core::HoverColours(this, {Command1});

    fg1->setCols(4);
    // The headings and one empty row, ready for the first code.
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    static const int widths[] = {1500, 3000, 1500, 4000};
    for (int c = 0; c < 4; ++c) fg1->setColWidth(c, widths[c]);
    // Both declarations come before the query below, which reads ESTIMATEHDFT as soon as the
    // window opens.
    core::EnsureTable(estimateFields(), QStringLiteral("tmpestimate"));
    core::EnsureTable(headFootFields(), QStringLiteral("ESTIMATEHDFT"));
    static const char* captions[] = {"Code", "Name", "Rate", "Precaution"};
    for (int c = 0; c < 4; ++c) fg1->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
    // If the saved texts cannot be read, header and footer stay empty and the window opens all the
    // same. The same holds when the table has no row yet.
    ui::guarded(this, [this] {
        const QString sql = QStringLiteral("Select * from ESTIMATEHDFT");
        core::RememberQuery(sql);
        db::Recordset rs = core::SharedConnection().query(sql);
        if (!rs.eof()) {
            headerText = core::ToStr(rs.value(QStringLiteral("head")));
            footerText = core::ToStr(rs.value(QStringLiteral("foot")));
        }
    });

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == txt && key == ui::vbKey::Return) {
            // Enter takes the code and goes back to the grid.
            key = 0;
            // The code is not read here. Moving the focus away from txt runs its validator, and
            // that calls new_system.
            fg1->setFocus();
        } else if (focus == fg1 && key == ui::vbKey::F1 + 7) {
            key = 0;
            deleteEntry();
        } else if (focus == txt && key == ui::vbKey::Escape) {
            // Esc in the cell editor drops the code being typed, and no more.
            key = 0;
            // Set before the editor is hidden, because losing the focus runs its validator.
            // Without the flag new_system would take the cleared text as an empty code and open
            // the picker.
            dropping_ = true;
            txt->clear();
            txt->hide();
            fg1->setFocus();
            dropping_ = false;
        }
    });
    // No Exit button: Esc closes the window, as its close box does.
    keys->setEscape([this] { close(); });
    keys->setValidator(txt, [this](bool) {
        if (!dropping_) ui::guarded(this, [this] { new_system(); });
        return true;
    });
    keys->setValidator(tpanel, [this](bool) {
        ui::guarded(this, [this] { tpanel->setText(booking::PickPanel(this, tpanel->text())); });
        return true;
    });
    connect(fg1, &ui::Grid::keyAscii, this, [this](int ascii) {
        // Control characters such as Enter (13) and Esc (27) lie below 32 and do not open the
        // editor.
        if (ascii >= 32) fg1edit(ui::vbKey::Space);
    });
    new FocusIn(fg1, [this] { gridfocus(); });
    ui::connectGuarded(cmdhd, &QPushButton::clicked, this, [this] { cmdhd_Click(); });
    ui::connectGuarded(cmdft, &QPushButton::clicked, this, [this] { cmdft_Click(); });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { PrintEstimate(); });
}

frmestimate::~frmestimate() = default;

void frmestimate::Defaultcolor() {
    hover_->Defaultcolor();
}

// The code alone decides. Picking and printing go by this test, which leaves out the empty last
// row and the rows blanked by deleteEntry.
bool frmestimate::filled(int row) const {
    return !fg1->textMatrix(row, ColCode).trimmed().isEmpty();
}

void frmestimate::fg1edit(int keyCode) {
    // Only the code is typed: the name, rate and precautions come with it.
    if (fg1->col() != ColCode || fg1->row() < 1) return;
    core::BeginGridCellEdit(fg1, txt, keyCode);
}

void frmestimate::gridfocus() {
    // The editor's text is taken by new_system when the editor is left: a code
    // written here first would reach the picker's list although it is no test.
    if (txt->isVisible()) txt->hide();
    if (!fg1->hasFocus()) fg1->setFocus();
}

// Writes the code and clears the other cells before the lookup, so a code missing from the library
// does not stand beside the name and rate of the row's former test. The rate is looked up for the
// panel entered at this moment.
void frmestimate::fillRow(int row, const QString& code) {
    fg1->setTextMatrix(row, ColCode, code);
    for (int c : {ColName, ColRate, ColPrecaution}) fg1->setTextMatrix(row, c, QString());
    const QString sql =
        QStringLiteral("select name, rate, precautions from testlib where code = ?");
    core::RememberQuery(sql, {code});
    db::Recordset rs = core::SharedConnection().query(sql, {code});
    if (rs.eof()) return;
    fg1->setTextMatrix(row, ColName, core::ToStr(rs.value(QStringLiteral("name"))));
    const double rate = booking::LookupPanelRate(tpanel->text(), code,
                                                 core::ToDbl(rs.value(QStringLiteral("rate"))));
    fg1->setTextMatrix(row, ColRate, EstimateRateText(rate));
    fg1->setTextMatrix(row, ColPrecaution, core::ToStr(rs.value(QStringLiteral("precautions"))));
}

// Takes the typed code when the editor is left. A main test of the library fills the current row;
// an empty or unknown code leads to the picker instead.
void frmestimate::new_system() {
    // Hiding the editor or opening the picker moves the focus, which can run the validator again
    // while this call is still at work. The second call ends here.
    if (taking_) return;
    taking_ = true;
    // Resets the flag on each way out, an exception included. If it stayed set, no further code
    // would be taken.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{taking_};
    const QString typed = txt->text();
    // With the cursor on the heading row the code goes to row 1.
    const int row = fg1->row() >= 1 ? fg1->row() : 1;
    txt->hide();
    // A main test of the library, as the library writes its code.
    const QString sql =
        QStringLiteral("select code from testlib where upper(code) = ? and ismain = 'Y'");
    core::RememberQuery(sql, {typed.toUpper()});
    // Both sides are in upper case, so "cbc" also finds a code stored as "Cbc". The stored
    // spelling is what goes into the grid.
    db::Recordset rs = core::SharedConnection().query(sql, {typed.toUpper()});
    if (typed.isEmpty() || rs.eof()) {
        // The result is closed first, as fillRow queries the same shared connection for each
        // picked code.
        rs.close();
        pickTests();
        return;
    }
    const QString code = core::ToStr(rs.value(QStringLiteral("code")));
    rs.close();
    fillRow(row, code);
    // A code taken in row 1 of a grid of two rows makes it three, and the cursor moves to row 2.
    fg1->setRows(fg1->rows() + 1);
    // The next code goes on the new empty row.
    fg1->setCurrent(fg1->rows() - 1, ColCode);
}

// Lets the user choose from the list of tests and rebuilds the grid from that choice. The codes
// already entered are handed over first; without that they would be lost when the grid is cleared.
void frmestimate::pickTests() {
    booking::frmseltest picker(this);
    picker.finalpos = 1;
    for (int r = 1; r < fg1->rows(); ++r)
        if (filled(r)) picker.preselect(fg1->textMatrix(r, ColCode).trimmed());
    picker.exec();
    // F9 or Esc: the picker's list is the estimate's. The editor's text is not put
    // back into the cell it was opened on, so every row's code stays with its own
    // name and rate.
    const QStringList codes = picker.chosenCodes();
    // This clears the headings as well, so they are written again below. Three codes give five
    // rows: headings, rows 1 to 3, and an empty one for the next code.
    fg1->clearCells();
    fg1->setRows(int(codes.size()) + 2);
    static const char* captions[] = {"Code", "Name", "Rate", "Precaution"};
    for (int c = 0; c < 4; ++c) fg1->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
    int r = 1;
    // Name and rate are fetched anew for each code, so rows entered earlier also get the rate of
    // the present panel.
    for (const QString& code : codes) fillRow(r++, code);
    txt->clear();
}

// Blanks the row instead of removing it, so the rows below keep their places. The blank row is
// left out when printing and is gone after the next use of the picker.
void frmestimate::deleteEntry() {
    const int r = fg1->row();
    const ui::Answer a = ui::msgBox(QStringLiteral("Are You Sure You want to delete This Entry"),
                                    ui::YesNo + ui::Question);
    fg1->setFocus();
    if (a != ui::Yes || r < 1 || r >= fg1->rows()) return;
    for (int c = 0; c < fg1->cols(); ++c) fg1->setTextMatrix(r, c, QString());
}

// The text is kept in memory and reaches the table when the estimate is printed; closing the
// window before that leaves the stored header as it was.
void frmestimate::cmdhd_Click() {
    masters::RichTextEditorArgs args;
    args.text = headerText;
    args.caption = QStringLiteral("Header");
    headerText = masters::OpenRichTextEditor(args, this);
}

void frmestimate::cmdft_Click() {
    masters::RichTextEditorArgs args;
    args.text = footerText;
    args.caption = QStringLiteral("Footer");
    footerText = masters::OpenRichTextEditor(args, this);
}

// Empties and refills both tables, so they hold this one estimate. Changed header and footer texts
// are stored here too and are read back when the window is next opened.
void frmestimate::PrintEstimate() {
    // The estimate document reads both tables at once: they are replaced together,
    // so it never finds a header without its tests or two headers.
    db::Connection& conn = core::SharedConnection();
    core::InTransaction(conn, [&] {
        core::ExecuteSql(QStringLiteral("delete from ESTIMATEHDFT"), &conn, true);
        core::ColumnValues hf;
        core::AddColumnValue(hf, QStringLiteral("head"), headerText);
        core::AddColumnValue(hf, QStringLiteral("foot"), footerText);
        core::SaveRecord(QStringLiteral("ESTIMATEHDFT"), QStringLiteral("I"), hf, {}, &conn);
        core::ExecuteSql(QStringLiteral("delete from tmpestimate"), &conn, true);
        // The table is flat: name, age, sex and panel are repeated in each row, so three tests
        // give three rows with the same patient. An estimate without codes stores header and
        // footer but no test row.
        for (int r = 1; r < fg1->rows(); ++r) {
            if (!filled(r)) continue;
            core::ColumnValues row;
            core::AddColumnValue(row, QStringLiteral("name"), txtname->text());
            core::AddColumnValue(row, QStringLiteral("age"), txtage->text());
            core::AddColumnValue(row, QStringLiteral("sex"), txtsex->text());
            core::AddColumnValue(row, QStringLiteral("panel"), tpanel->text());
            core::AddColumnValue(row, QStringLiteral("test"), fg1->textMatrix(r, ColName));
            core::AddColumnValue(row, QStringLiteral("cost"),
                                 base::leadingNumber(fg1->textMatrix(r, ColRate)));
            core::AddColumnValue(row, QStringLiteral("precaution"),
                                 fg1->textMatrix(r, ColPrecaution));
            core::SaveRecord(QStringLiteral("tmpestimate"), QStringLiteral("I"), row, {}, &conn);
        }
    });
    // Opened after the transaction has ended, so the document finds the stored rows. If storing
    // fails, the exception leaves the method before this line.
    receipts::winrct2::open(txtname->text(), true, this);
}

}  // namespace reports
