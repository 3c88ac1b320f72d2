#include "trial.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ToolControls.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Indexes.h"
#include "app/core/KeyHandling.h"
#include "app/core/SettingsExport.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/printclass.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "runcmd.h"

namespace dbtools {

namespace {

ui::Grid* grid(QWidget* parent, const char* name) {
    auto* g = new ui::Grid(parent);
    g->setObjectName(QLatin1String(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

void layOut(ui::Grid* g, const std::vector<std::pair<QString, double>>& columns) {
    g->clearCells();
    g->setCols(int(columns.size()));
    g->setRows(2);
    g->setFixedRows(1);
    g->setFixedCols(0);
    for (int c = 0; c < int(columns.size()); ++c) {
        g->setTextMatrix(0, c, columns[size_t(c)].first);
        g->setColWidth(c, columns[size_t(c)].second);
    }
}

const QColor kChosen = QColor(0, 255, 0);    // 65280
const QColor kLeft = QColor(255, 255, 255);  // 16777215

}  // namespace

QString gettypename(int coltype) {
    switch (qint16(coltype)) {
        case 0:
            return QStringLiteral("Empty");
        case 2:
            return QStringLiteral("Small Integer");
        case 3:
            return QStringLiteral("Integer");
        case 4:
            return QStringLiteral("Single");
        case 5:
            return QStringLiteral("Double");
        case 6:
            return QStringLiteral("Currency");
        case 7:
            return QStringLiteral("Date");
        case 8:
            return QStringLiteral("Big String ");
        case 9:
            return QStringLiteral("Dispatch");
        case 10:
            return QStringLiteral("Error");
        case 11:
            return QStringLiteral("Boolean");
        case 12:
            return QStringLiteral("Varient");
        case 13:
            return QStringLiteral("Unknown");
        case 14:
            return QStringLiteral("Decimal");
        case 16:
            return QStringLiteral("Tiny Integer");
        case 17:
            return QStringLiteral("unsigned Tiny Integer");
        case 18:
            return QStringLiteral("Unsigned Small integer");
        case 19:
            return QStringLiteral("Unsigned Integer");
        case 20:
            return QStringLiteral("Big Integer");
        case 21:
            return QStringLiteral("Unsigned Big Integer");
        case 64:
            return QStringLiteral("File Time");
        case 72:
            return QStringLiteral("GUID");
        case 128:
            return QStringLiteral("Binary");
        case 129:
            return QStringLiteral("Char");
        case 130:
            return QStringLiteral("char");
        case 131:
            return QStringLiteral("Numeric");
        case 132:
            return QStringLiteral("User Defined");
        case 133:
            return QStringLiteral("Date");
        case 134:
            return QStringLiteral("Date Time");
        case 135:
            return QStringLiteral("Date Time");
        case 136:
            return QStringLiteral("Chapter");
        case 138:
            return QStringLiteral("prop. varient");
        case 139:
            return QStringLiteral("Var Numeric");
        case 200:
            return QStringLiteral("var Char");
        case 201:
            return QStringLiteral("Long var char");
        case 202:
            return QStringLiteral("varChar");
        case 203:
            return QStringLiteral("Long var Wchar");
        case 204:
            return QStringLiteral("var Binary");
        case 205:
            return QStringLiteral("Long Var Binery");
        default:
            return QStringLiteral("not defined");
    }
}

QString ColumnTypeText(const db::ColumnInfo& column) {
    return gettypename(column.type) + QLatin1Char('(') + QString::number(column.size) +
           QLatin1Char(')');
}

int ColumnAttributes(const db::ColumnInfo& column) {
    // Only the variable-length texts and binaries grow with their value.
    const bool variable = column.type >= 200 && column.type <= 205;
    return (variable ? 0 : 1) | (column.nullable ? 2 : 0);
}

QString ForeignKeyQuery(const QString& childTable) {
    return QStringLiteral(
               "select Parent_table Ptable,fkey_name,fkey_col,ref_keycol from (select "
               "object_name(f.rkeyid) Parent_Table, object_name(f.fkeyid) Child_Table, "
               "object_name(f.constid) FKey_Name, c1.name FKey_Col, c2.name Ref_KeyCol from "
               "sys.sysforeignkeys f inner join sys.syscolumns c1 on f.fkeyid = c1.id and "
               "f.fkey = c1.colid inner join syscolumns c2 on f.rkeyid = c2.id and f.rkey = "
               "c2.colid) a where child_table = ") +
           db::Connection::quoteLiteral(childTable) +
           QStringLiteral(" order by Parent_Table, Child_Table");
}

trial::PreviewRunner& trial::previewRunner() {
    static PreviewRunner run;
    return run;
}

trial::trial(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("trial"));
    setWindowTitle(QStringLiteral("Trial"));
    fg1 = grid(this, "fg1");
    fg2 = grid(this, "fg2");
    TXTTABNAME = new QLineEdit(this);
    TXTTABNAME->setObjectName(QStringLiteral("TXTTABNAME"));
    txtchildtable = new QLineEdit(this);
    txtchildtable->setObjectName(QStringLiteral("txtchildtable"));
    Command1 = NamedButton(this, "Command1", QStringLiteral("Show tables"));
    Command4 = NamedButton(this, "Command4", QStringLiteral("Find Table"));
    Command3 = NamedButton(this, "Command3", QStringLiteral("Preview"));
    Command2 = NamedButton(this, "Command2", QStringLiteral("Print dos all tables"));
    cmdIndex = NamedButton(this, "cmdIndex", QStringLiteral("&CHK PRIMERY KEY"));
    cmdfKey = NamedButton(this, "cmdfKey", QStringLiteral("Foreign Key Details"));
    cmdConvertTableStructure =
        NamedButton(this, "cmdConvertTableStructure", QStringLiteral("Export Table To File"));
    Command6 = NamedButton(this, "Command6", QStringLiteral("&X"));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Command1, Command4, Command3, Command2, cmdConvertTableStructure})
        buttons->addWidget(b);
    buttons->addSpacing(ui::twipsToPixels(200));
    buttons->addWidget(new QLabel(QStringLiteral("Table Name"), this));
    buttons->addWidget(TXTTABNAME);
    buttons->addWidget(cmdIndex);
    buttons->addWidget(txtchildtable);
    buttons->addWidget(cmdfKey);
    buttons->addStretch();
    buttons->addWidget(Command6);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(fg1, 3);
    layout->addWidget(fg2, 5);
    layout->addLayout(buttons);

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::Box);
    Frame2->setAutoFillBackground(true);
    auto* fk = new QVBoxLayout(Frame2);
    fk->addWidget(new QLabel(QStringLiteral("Foreign Key Detail"), Frame2));
    fg_fkey = grid(Frame2, "fg_fkey");
    fk->addWidget(fg_fkey);
    auto* Command7 = NamedButton(Frame2, "Command7", QStringLiteral("Close"));
    fk->addWidget(Command7, 0, Qt::AlignRight);
    Frame2->resize(ui::twipsToPixels(8500), ui::twipsToPixels(4000));
    Frame2->move(ui::twipsToPixels(300), ui::twipsToPixels(300));
    Frame2->hide();

    resize(ui::twipsToPixels(14000), ui::twipsToPixels(8500));
    layOut(fg1, {{QStringLiteral("Table Name"), 3000}});
    QFont bold = fg1->font();
    bold.setBold(true);
    fg1->setFont(bold);
    layoutStructureGrid();
    fg_fkeyLoad();
    // The foreign keys are read from SQL Server's own catalogue only.
    if (!core::IsSqlServer(core::app().databaseType)) {
        cmdfKey->hide();
        txtchildtable->hide();
    }

    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { showTables(); });
    ui::connectGuarded(Command4, &QPushButton::clicked, this, [this] { findTable(); });
    ui::connectGuarded(Command3, &QPushButton::clicked, this, [this] { preview(); });
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] { printAllTables(); });
    ui::connectGuarded(cmdIndex, &QPushButton::clicked, this,
                       [this] { ChkPrimeryKey(TXTTABNAME->text()); });
    ui::connectGuarded(cmdfKey, &QPushButton::clicked, this, [this] {
        Frame2->show();
        Frame2->raise();
        fg_fkeyLoad();
        loadFkeyData();
    });
    connect(Command7, &QPushButton::clicked, Frame2, &QWidget::hide);
    ui::connectGuarded(cmdConvertTableStructure, &QPushButton::clicked, this,
                       [this] { exportTable(); });
    connect(Command6, &QPushButton::clicked, this, &QDialog::accept);
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this,
                       [this](int row, int) { openStructure(row); });
    ui::connectGuarded(fg2, &QTableWidget::cellDoubleClicked, this,
                       [this](int, int) { preview(); });
    connect(fg1, &QTableWidget::currentCellChanged, this, [this](int, int, int row, int col) {
        if (row >= fg1->fixedRows() && row < fg1->rows() && col >= 0)
            fg1->setCellBackColor(row, col, kLeft);
    });
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            accept();
            return;
        }
        core::EnterAsTab(this, key);
    });
}

void trial::layoutStructureGrid() {
    layOut(fg2, {{QStringLiteral("Field Name"), 2000},
                 {QStringLiteral("Type"), 2000},
                 {QStringLiteral("Attributes"), 1500}});
}

void trial::fg_fkeyLoad() {
    layOut(fg_fkey, {{QStringLiteral("Parent table"), 2000},
                     {QStringLiteral("F_Key Name"), 3000},
                     {QStringLiteral("F_Key Col"), 1500},
                     {QStringLiteral("Ref_key Col"), 1500}});
}

void trial::showTables() {
    layOut(fg1, {{QStringLiteral("Table Name"), 3000}});
    QStringList names;
    for (const QString& t : core::SharedConnection().tables())
        // The program's temporary tables are no part of the structure.
        if (!t.toUpper().startsWith(QLatin1String("XT"))) names << t.toUpper();
    std::sort(names.begin(), names.end());
    fg1->setRows(std::max(2, int(names.size()) + 1));
    for (int i = 0; i < names.size(); ++i) fg1->setTextMatrix(i + 1, 0, names[i]);
}

void trial::findTable() {
    const QString name =
        ui::inputBox(QStringLiteral("Enter The table Name To Search"), QStringLiteral("Search"))
            .value_or(QString());
    for (int r = 1; r < fg1->rows(); ++r)
        if (fg1->textMatrix(r, 0).compare(name, Qt::CaseInsensitive) == 0) {
            fg1->setCurrent(r, 0);
            fg1->scrollToItem(fg1->item(r, 0));
            return;
        }
    ui::msgBox(name + QStringLiteral("Does not found"));
}

void trial::openStructure(int row) {
    layoutStructureGrid();
    selected_ = fg1->textMatrix(row, 0);
    txtchildtable->setText(selected_);
    TXTTABNAME->setText(selected_);
    if (selected_.isEmpty()) return;
    fg1->setCellBackColor(row, 0, kChosen);
    const QString table = CatalogueTable(core::SharedConnection(), selected_);
    if (table.isEmpty()) return;
    const std::vector<db::ColumnInfo> columns = core::SharedConnection().columns(table);
    fg2->setRows(std::max(2, int(columns.size()) + 1));
    for (int i = 0; i < int(columns.size()); ++i) {
        const db::ColumnInfo& c = columns[size_t(i)];
        fg2->setTextMatrix(i + 1, 0, c.name);
        fg2->setTextMatrix(i + 1, 1, ColumnTypeText(c));
        fg2->setTextMatrix(i + 1, 2, QString::number(ColumnAttributes(c)));
    }
    Frame2->hide();
}

void trial::preview() {
    if (selected_.isEmpty()) return;
    const QString table = CatalogueTable(core::SharedConnection(), selected_);
    if (table.isEmpty()) return;
    // The rows live in this run alone: a table shared by every workstation would be
    // emptied by another's preview, and the temporary-table clean-ups drop it.
    std::vector<base::Value> cells;
    for (const db::ColumnInfo& c : core::SharedConnection().columns(table)) {
        cells.push_back(base::Value(selected_));
        cells.push_back(base::Value(c.name + QStringLiteral("    ") + ColumnTypeText(c)));
    }
    if (cells.empty()) return;
    db::Recordset rs({{QStringLiteral("xtab"), db::ado::Char, 50, {}},
                      {QStringLiteral("fld"), db::ado::VarChar, 80, {}}},
                     std::move(cells));
    printing::ReportColumns columns;
    printing::AddReportColumn(columns, QStringLiteral("Field"), QStringLiteral("fld"),
                              base::Value(50.0));
    printing::ReportJob job;
    job.rs = &rs;
    job.titles[0] = selected_;
    if (previewRunner())
        previewRunner()(columns, job);
    else
        printing::RunPreviewReport(columns, job, false);
}

void trial::printAllTables() {
    printing::printclass printer;
    if (!printer.startReport(false)) return;
    db::Connection& conn = core::SharedConnection();
    for (const QString& table : conn.tables()) {
        printer.printline(
            core::LeftJustify(base::Value(printing::PrinterCode(printing::CondensedOff) +
                                          QStringLiteral("*****************") + table.toUpper() +
                                          QStringLiteral("************")),
                              79));
        printer.printline(core::LeftJustify(base::Value(QStringLiteral("---Fields--")), 30) +
                          core::LeftJustify(base::Value(QStringLiteral("---Type--")), 30));
        for (const db::ColumnInfo& c : conn.columns(table))
            printer.printline(core::LeftJustify(base::Value(c.name), 30) +
                              core::LeftJustify(base::Value(ColumnTypeText(c)), 30));
    }
    (void)printer.endrepo();
}

void trial::ChkPrimeryKey(const QString& srchTab) {
    const QString table = CatalogueTable(core::SharedConnection(), srchTab);
    if (table.isEmpty()) {
        ui::msgBox(QStringLiteral("Table Not found"));
        return;
    }
    bool found = false;
    for (const db::IndexInfo& ix : core::SharedConnection().indexes(table))
        if (!ix.name.trimmed().isEmpty() && ix.primaryKey) {
            ui::msgBox(ix.name);
            found = true;
        }
    if (!found)
        ui::msgBox(QStringLiteral("No primary set on This '") + srchTab +
                   QStringLiteral("' table"));
}

bool trial::chkPrimeryKeyExists(const QString& srchTab) {
    const QString table = CatalogueTable(core::SharedConnection(), srchTab);
    if (table.isEmpty()) {
        ui::msgBox(QStringLiteral("Table Not found"));
        return false;
    }
    try {
        for (const db::IndexInfo& ix : core::SharedConnection().indexes(table))
            if (!ix.name.trimmed().isEmpty() && ix.primaryKey) return true;
    } catch (const base::Error& e) {
        ui::msgBox(e.description());
    }
    return false;
}

bool trial::CreatePrimaryKey(const QString& strTablename, const QString&,
                             const QString& strcolname) {
    if (chkPrimeryKeyExists(strTablename)) return false;
    const QString table = CatalogueTable(core::SharedConnection(), strTablename);
    if (table.isEmpty()) return false;
    // The key is added the one way the program adds keys on every database (on the
    // local file a unique index marked as the primary key), under its own name.
    return core::AddPrimaryKey(table, strcolname);
}

void trial::loadFkeyData() {
    db::Recordset rs;
    core::OpenRecordset(rs, ForeignKeyQuery(txtchildtable->text()));
    if (rs.eof()) {
        ui::msgBox(QStringLiteral("No Foreign Key References Found"));
        Frame2->hide();
        return;
    }
    int row = 1;
    for (; !rs.eof(); rs.moveNext(), ++row) {
        fg_fkey->setRows(row + 1);
        for (int c = 0; c < 4 && c < rs.fieldCount(); ++c)
            fg_fkey->setTextMatrix(row, c, core::ToStr(rs.value(c)));
    }
}

void trial::exportTable() {
    const QString answer =
        ui::inputBox(QStringLiteral("Please enter the name of table")).value_or(QString());
    // The export itself checks the name against the catalogue and says so.
    core::ExportSettingsToNamedXml(answer.trimmed());
}

}  // namespace dbtools
