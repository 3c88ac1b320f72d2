/*
 * Builds a search screen over the tests and runs its one query. The texts typed for name and code
 * become bound conditions, the records found are written into grid1 as texts, and a double click
 * reorders those texts in place without asking the database again. The button and F2 both lead to
 * cmdsearch_Click, while Cancel and Escape go to CloseScreen. The grid stays hidden until a query
 * has run for the first time.
 */
#include "frmSearchServiceQV.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "LibraryScreens.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/SqlDialect.h"
#include "platform/base/NumberText.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

frmSearchServiceQV::frmSearchServiceQV(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSearchServiceQV"));
    setWindowTitle(QStringLiteral("Extra options- [Search Test]"));
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label3 = label("Label3", "Search for Test With");
    QFont big = Label3->font();
    big.setBold(true);
    Label3->setFont(big);
    lblsearch = label("lblsearch", " Name like");
    Label2 = label("Label2", "Code like");
    txtsearch = NewTextBox(this, "txtsearch");
    txtcode = NewTextBox(this, "txtcode");
    for (QLineEdit* t : {txtsearch, txtcode})
        t->setToolTip(QStringLiteral("Enter the service you want to Search"));
    cmdsearch = NewButton(this, "cmdsearch", QStringLiteral("F2:Search"));
    cmdsearch->setToolTip(
        QStringLiteral("Click Here After entering service to search for the service"));
    btncancel = NewButton(this, "btncancel", QStringLiteral("Cancel"));
    btncancel->setToolTip(QStringLiteral("Click Here to Exit the Screen"));
    grid1 = new ui::Grid(this);
    grid1->setObjectName(QStringLiteral("grid1"));
    grid1->setFixedCols(0);
    grid1->hide();

    auto* boxes = new QGridLayout;
    boxes->addWidget(lblsearch, 0, 0);
    boxes->addWidget(txtsearch, 0, 1);
    boxes->addWidget(Label2, 0, 2);
    boxes->addWidget(txtcode, 0, 3);
    boxes->addWidget(cmdsearch, 0, 4);
    boxes->addWidget(btncancel, 0, 5);
    boxes->setColumnStretch(1, 2);
    boxes->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addLayout(boxes);
    layout->addWidget(grid1, 1);
    // Room for the result columns whether or not a search has shown them yet.
    setMinimumSize(ui::twipsToPixels(9000), ui::twipsToPixels(5500));
    resize(ui::twipsToPixels(10500), ui::twipsToPixels(6500));
    // Enter acts as Tab on this screen, so this order also carries Enter from the name to the code
    // and on to the search button.
    setTabOrder(txtsearch, txtcode);
    setTabOrder(txtcode, cmdsearch);
    setTabOrder(cmdsearch, btncancel);
    setTabOrder(btncancel, grid1);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        if (key == kF2) {
            key = 0;
            cmdsearch_Click();
        } else if (key == ui::vbKey::Escape) {
            key = 0;
            CloseScreen(this);
        }
    });
    connect(cmdsearch, &QPushButton::clicked, this, [this] { cmdsearch_Click(); });
    connect(btncancel, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(grid1, &QTableWidget::cellDoubleClicked, this,
            [this](int, int col) { sortByColumn(col); });
}

// True also when no test matched: the grid then holds its heading row alone. False covers a
// database error as well as two blank boxes.
bool frmSearchServiceQV::cmdsearch_Click() {
    const QString name = txtsearch->text();
    const QString code = txtcode->text();
    if (name.trimmed().isEmpty() && code.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Enter the paremeter on which you want to search"));
        core::TrySetFocus(txtsearch);
        return false;
    }
    // The texts as typed, found anywhere in the name or the code.
    QString where = QStringLiteral(" where 1 = 1");
    // Holds one value for each condition, added in the order the conditions join the text. The "1
    // = 1" lets each of them start with " and ": a name alone gives one condition and one value,
    // both boxes give two, and a test must then meet both.
    db::Params values;
    for (const auto& [column, typed] :
         {std::pair{QStringLiteral("t.name"), name}, std::pair{QStringLiteral("t.code"), code}}) {
        // Trimming only decides whether a box counts as blank. The pattern is made from the
        // untrimmed text, so a blank typed before a word is part of the search.
        if (typed.trimmed().isEmpty()) continue;
        where += QStringLiteral(" and ") + core::SqlLike(column);
        values.push_back(core::SqlLikePattern(typed, core::LikeMatch::Contains));
    }
    try {
        // The outer joins keep a test whose head or department is not found. The department hangs
        // on the head's dcode, so a test without a head has no department either.
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select t.code, t.name, t.rate as Rate, h.name as testhead, d.name as "
                           "Department from testlib t left outer join testlibhead h on t.lcode = "
                           "h.code left outer join dept d on d.code = h.dcode") +
                where + QStringLiteral(" order by t.name, h.code"),
            values);
        // Reached only once the query has run, so a query that fails leaves the previous result on
        // the screen.
        grid1->show();
        grid1->clearCells();
        grid1->setFixedRows(1);
        grid1->setCols(5);
        // One row more than the records, for the headings; the records start at row 1.
        grid1->setRows(rs.recordCount() + 1);
        int r = 1;
        // Column 2 is the rate: a null rate is shown blank, so it cannot be mistaken for a rate of
        // zero.
        for (; !rs.eof(); rs.moveNext(), ++r)
            for (int c = 0; c < 5; ++c)
                grid1->setTextMatrix(
                    r, c,
                    c == 2
                        ? (rs.value(2).isNull() ? QString() : PlainNumber(core::ToDbl(rs.value(2))))
                        : core::ToStr(rs.value(c)));
        const char* headings[] = {"Code", "Name", "Rate", "Test Head", "Department"};
        const double widths[] = {1100, 3500, 750, 2200, 2000};
        for (int c = 0; c < 5; ++c) {
            grid1->setTextMatrix(0, c, QLatin1String(headings[c]));
            grid1->setColWidth(c, widths[c]);
        }
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("frmSearchServiceQV"));
        return false;
    }
    return true;
}

void frmSearchServiceQV::sortByColumn(int col) {
    // Fewer than three rows means the headings and at most one record, which leaves nothing to
    // order.
    if (col < 0 || col >= grid1->cols() || grid1->rows() < 3) return;
    std::vector<QStringList> rows;
    for (int r = 1; r < grid1->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid1->cols(); ++c) cells << grid1->textMatrix(r, c);
        rows.push_back(cells);
    }
    // Numbers in numeric order, texts without regard to case.
    std::stable_sort(rows.begin(), rows.end(), [col](const QStringList& a, const QStringList& b) {
        // As texts "100" would come before "90"; as numbers 90 comes first.
        const auto x = base::parseNumber(a[col]);
        const auto y = base::parseNumber(b[col]);
        if (x && y) return *x < *y;
        return a[col].compare(b[col], Qt::CaseInsensitive) < 0;
    });
    // Entry 0 of the sorted rows goes to grid row 1, so the headings in row 0 stay in place. Whole
    // rows are written back, which keeps each code with its own name and rate.
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < grid1->cols(); ++c) grid1->setTextMatrix(r + 1, c, rows[size_t(r)][c]);
}

}  // namespace testlib
