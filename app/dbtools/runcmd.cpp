#include "runcmd.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ConsoleChallenge.h"
#include "ConsoleStatements.h"
#include "FRMCHKRUN.h"
#include "ResultRows.h"
#include "ToolControls.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/SettingsExport.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/StockMonths.h"
#include "app/core/UpdatableRows.h"
#include "app/core/frmDetailError.h"
#include "app/core/frmcmdupdt.h"
#include "frmDatagrid.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace dbtools {

namespace {

const QString kViewingOnly = QStringLiteral("Only Viewing commands are allowed");
const QString kOneStatement = QStringLiteral("Only one command can be run at a time");

QLineEdit* field(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

}  // namespace

QString LongQueryListStatement(bool limited) {
    return QStringLiteral("Select  ") + (limited ? QStringLiteral(" Top 5000  ") : QString()) +
           QStringLiteral(
               " sessionid,lastmod,qry,timetaken_sec from COMM_LONG_Query order by lastmod desc ");
}

QString LongQueryLimitQuestion(const QString& databaseType, double rows) {
    if (!core::IsSqlServer(databaseType) || rows <= 10000) return {};
    return QStringLiteral("This Table contains many rows ") + core::ToStr(base::Value(rows)) +
           QStringLiteral(". Do you want to show first 5000 rows instead");
}

QString CatalogueTable(db::Connection& conn, const QString& name) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) return {};
    for (const QString& t : conn.tables())
        if (t.compare(wanted, Qt::CaseInsensitive) == 0) return t;
    return {};
}

QString CatalogueColumn(db::Connection& conn, const QString& table, const QString& name) {
    if (table.isEmpty() || name.trimmed().isEmpty()) return {};
    return CatalogueColumn(conn.columns(table), name);
}

QString CatalogueColumn(const std::vector<db::ColumnInfo>& columns, const QString& name) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) return {};
    for (const db::ColumnInfo& c : columns)
        if (c.name.compare(wanted, Qt::CaseInsensitive) == 0) return c.name;
    return {};
}

QString QuotedName(const db::Connection& conn, const QString& name) {
    switch (conn.dialect()) {
        case db::Dialect::MySql:
            return QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QLatin1String("``")) +
                   QLatin1Char('`');
        case db::Dialect::Oracle:
            return QLatin1Char('"') +
                   QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                   QLatin1Char('"');
        default:
            return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QLatin1String("]]")) +
                   QLatin1Char(']');
    }
}

std::function<void(QWidget*)>& runcmd::structureTools() {
    static std::function<void(QWidget*)> open;
    return open;
}

std::function<void(QWidget*)>& runcmd::settingsImport() {
    static std::function<void(QWidget*)> open;
    return open;
}

runcmd::runcmd(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("runcmd"));
    setWindowTitle(QStringLiteral("Run Command"));
    auto* title = new QLabel(QStringLiteral(" Run Command"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = NamedButton(this, "Command1", QStringLiteral("&Run"));
    Command2 = NamedButton(this, "Command2", QStringLiteral("&Exit"));

    auto* kind = new QGroupBox(QStringLiteral("Type of Command"), this);
    kind->setObjectName(QStringLiteral("Frame1"));
    typsel = new QRadioButton(QStringLiteral("&Select"), kind);
    typsel->setObjectName(QStringLiteral("typsel"));
    typupd = new QRadioButton(QStringLiteral("Insert/Update/&Delete"), kind);
    typupd->setObjectName(QStringLiteral("typupd"));
    typselupdt = new QRadioButton(QStringLiteral("Select with &Update"), kind);
    typselupdt->setObjectName(QStringLiteral("typselupdt"));
    typsel->setChecked(true);
    typselupdt->setEnabled(false);
    auto* kinds = new QVBoxLayout(kind);
    kinds->addWidget(typsel);
    kinds->addWidget(typupd);
    kinds->addWidget(typselupdt);

    auto* dup = new QGroupBox(QStringLiteral("Check for Duplicates"), this);
    dup->setObjectName(QStringLiteral("Frame2"));
    ttabname = field(dup, "ttabname");
    tfldname = field(dup, "tfldname");
    Command3 = NamedButton(dup, "Command3", QStringLiteral("&Show"));
    auto* dups = new QGridLayout(dup);
    dups->addWidget(new QLabel(QStringLiteral("Table Name"), dup), 0, 0);
    dups->addWidget(ttabname, 0, 1);
    dups->addWidget(new QLabel(QStringLiteral("Field Name"), dup), 1, 0);
    dups->addWidget(tfldname, 1, 1);
    dups->addWidget(Command3, 2, 1);

    auto* miss = new QGroupBox(QStringLiteral("Check for Missing Masters"), this);
    miss->setObjectName(QStringLiteral("Frame3"));
    tmasttab = field(miss, "tmasttab");
    tmastfield = field(miss, "tmastfield");
    tchldtab = field(miss, "tchldtab");
    tchldfld = field(miss, "tchldfld");
    Command4 = NamedButton(miss, "Command4", QStringLiteral("&Show"));
    auto* misses = new QGridLayout(miss);
    misses->addWidget(new QLabel(QStringLiteral("Master Table Name"), miss), 0, 0);
    misses->addWidget(tmasttab, 0, 1);
    misses->addWidget(new QLabel(QStringLiteral("MAster Field Name"), miss), 1, 0);
    misses->addWidget(tmastfield, 1, 1);
    misses->addWidget(new QLabel(QStringLiteral("Child Table Name"), miss), 2, 0);
    misses->addWidget(tchldtab, 2, 1);
    misses->addWidget(new QLabel(QStringLiteral("Field Name"), miss), 3, 0);
    misses->addWidget(tchldfld, 3, 1);
    misses->addWidget(Command4, 4, 1);

    cmdlongQuery = NamedButton(this, "cmdlongQuery", QStringLiteral("Show Long Queries "));
    cmdExportSettings = NamedButton(this, "cmdExportSettings", QStringLiteral("Export Settings"));
    Command5 = NamedButton(this, "Command5", QStringLiteral("Check Tables"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(title, 0, 0, 1, 3);
    layout->addWidget(Text1, 1, 0, 3, 2);
    layout->addWidget(kind, 1, 2);
    layout->addWidget(Command1, 2, 2);
    layout->addWidget(Command2, 3, 2);
    layout->addWidget(dup, 4, 0);
    layout->addWidget(miss, 4, 1);
    auto* tools = new QVBoxLayout;
    tools->addWidget(cmdlongQuery);
    tools->addWidget(cmdExportSettings);
    tools->addWidget(Command5);
    tools->addStretch();
    layout->addLayout(tools, 4, 2);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    // Outside the layout: F11 places it over the console.
    Frame4 = new QFrame(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setFrameShape(QFrame::Box);
    Frame4->setAutoFillBackground(true);
    auto* hidden = new QVBoxLayout(Frame4);
    hidden->addWidget(new QLabel(QStringLiteral("Command to Run"), Frame4));
    txtcommand = new QPlainTextEdit(Frame4);
    txtcommand->setObjectName(QStringLiteral("txtcommand"));
    hidden->addWidget(txtcommand);
    Frame4->resize(ui::twipsToPixels(8000), ui::twipsToPixels(3000));
    Frame4->move(-Frame4->width() - 100, 0);
    Frame4->hide();

    resize(ui::twipsToPixels(11500), ui::twipsToPixels(8000));
    setTabOrder(Text1, Command1);

    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { Run_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    ui::connectGuarded(Command3, &QPushButton::clicked, this, [this] { showDuplicates(); });
    ui::connectGuarded(Command4, &QPushButton::clicked, this,
                       [this] { writeMissingMasterQuery(); });
    ui::connectGuarded(cmdlongQuery, &QPushButton::clicked, this, [this] { showLongQueries(); });
    ui::connectGuarded(cmdExportSettings, &QPushButton::clicked, this,
                       [] { core::ExportSettingsToXml(false, QString()); });
    ui::connectGuarded(Command5, &QPushButton::clicked, this, [this] {
        if (structureTools()) structureTools()(this);
    });
    if (!structureTools()) {
        Command5->setEnabled(false);
        Command5->setToolTip(QStringLiteral("Not available in this version"));
    }
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int shift) { keyDown(key, shift); });
}

void runcmd::keyDown(int& key, int) {
    // The three keys act whatever Shift, Ctrl or Alt is held.
    if (key == ui::vbKey::F1 + 2) {
        key = 0;
        ui::guarded(this, [this] { unlock(); });
    } else if (key == ui::vbKey::F1 + 10) {
        key = 0;
        Frame4->move(ui::twipsToPixels(500), ui::twipsToPixels(200));
        Frame4->setVisible(!Frame4->isVisible());
        if (Frame4->isVisible()) Frame4->raise();
    } else if (key == ui::vbKey::F1 + 11) {
        key = 0;
        ui::guarded(this, [this] { importSettings(); });
    }
}

void runcmd::unlock() {
    const ChallengeRule rule = InstallationChallengeRule();
    const qint64 shown = ConsoleChallenge();
    const std::optional<QString> answer = ui::inputBox(
        QStringLiteral("Please tell this no. to your administrator ") + QString::number(shown),
        QStringLiteral("Validating Authority"));
    if (!AnswerMatches(rule, shown, answer.value_or(QString()))) {
        ui::msgBox(QStringLiteral("Password not correct "));
        return;
    }
    unlocked_ = true;
    typselupdt->setEnabled(true);
}

void runcmd::Run_Click() {
    QString sql = txtcommand->toPlainText().trimmed().isEmpty() ? Text1->toPlainText()
                                                                : txtcommand->toPlainText();
    db::Connection& conn = core::SharedConnection();
    if (!unlocked_ && !FirstWordIsSelect(sql)) {
        ui::msgBox(kViewingOnly);
        return;
    }
    const StatementShape shape = ShapeOf(sql, conn.dialect());
    // The local file would run the first statement alone and a server every one:
    // neither is what was typed.
    if (shape.secondStatement) {
        ui::msgBox(kOneStatement);
        return;
    }
    // A closing ";" ends the one statement; the database is given it without.
    if (shape.end >= 0) sql.truncate(shape.end);
    if ((!unlocked_ && shape.into) || (typselupdt->isChecked() && !FirstWordIsSelect(sql))) {
        ui::msgBox(kViewingOnly);
        return;
    }
    // What an unlock lets run leaves its trace with the user.
    core::LogQuery(sql, QStringLiteral(" Run Command by ") + core::app().currentUserName);
    // Hidden without ending the console's own modal run.
    QWidget::setVisible(false);
    try {
        runStatement(sql);
    } catch (const base::Error& e) {
        ui::msgBox(
            QStringLiteral("Error in Command ") + e.description() + QString::number(e.number()),
            ui::Critical);
        core::LogError(QStringLiteral("Error in Run Command ->") + core::ValuesLeftOut(sql), false,
                       1, &e);
        core::ShowErrorDetails(e.description(), QString(), this);
    }
    QWidget::setVisible(true);
}

void runcmd::runStatement(const QString& sql) {
    db::Connection& conn = core::SharedConnection();
    if (typselupdt->isChecked()) {
        core::frmcmdupdt grid(this);
        grid.RS1 = std::make_shared<core::UpdatableRows>(sql);
        bool written = false;
        connect(grid.RS1.get(), &QAbstractItemModel::dataChanged, this,
                [&written] { written = true; });
        grid.exec();
        // The grid writes its cells one by one: stock lines changed there are
        // carried anew once it closes.
        if (written &&
            grid.RS1->table().compare(QLatin1String("labbilltr"), Qt::CaseInsensitive) == 0)
            core::RemakeStockMonths(conn);
        return;
    }
    std::shared_ptr<ResultRows> rows =
        unlocked_ ? RunStatementAsTyped(conn, sql) : RunViewingStatement(conn, sql);
    if (typupd->isChecked()) {
        ui::msgBox(QStringLiteral("Successfully Run "), ui::Information);
        return;
    }
    if (!rows) return;
    frmDatagrid result(this);
    result.tmprs = rows;
    result.exec();
}

void runcmd::showRows(db::Recordset rs) {
    frmDatagrid result(this);
    result.tmprs = ResultRows::fromRecordset(std::move(rs));
    result.exec();
}

void runcmd::showDuplicates() {
    db::Connection& conn = core::SharedConnection();
    const QString table = CatalogueTable(conn, ttabname->text());
    if (table.isEmpty()) {
        ui::msgBox(QStringLiteral("Table ") + ttabname->text().trimmed() +
                   QStringLiteral(" does not exist in the database"));
        return;
    }
    const QString column = CatalogueColumn(conn, table, tfldname->text());
    if (column.isEmpty()) {
        ui::msgBox(QStringLiteral("Field ") + tfldname->text().trimmed() +
                   QStringLiteral(" does not exist in table ") + ttabname->text().trimmed());
        return;
    }
    const QString name = QuotedName(conn, column);
    db::Recordset groups;
    try {
        core::OpenRecordset(groups, QStringLiteral("select ") + name +
                                        QStringLiteral(",count(*) as cntfld from ") +
                                        QuotedName(conn, table) + QStringLiteral(" group by ") +
                                        name + QStringLiteral(" "));
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("Sorry some error ") + e.description());
        core::ShowErrorDetails(e.description(), QString(), this);
        return;
    }
    // This run's own list: no work table that other workstations empty and fill too.
    std::vector<std::pair<QString, double>> found;
    qsizetype widest = 1;
    for (; !groups.eof(); groups.moveNext()) {
        const double count = core::ToDbl(groups.value(1));
        if (count <= 1) continue;
        found.emplace_back(core::ToStr(groups.value(0)), count);
        widest = std::max(widest, found.back().first.size());
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<base::Value> cells;
    for (const auto& [value, count] : found) {
        cells.push_back(base::Value(value));
        cells.push_back(base::Value(count));
    }
    showRows(db::Recordset({{QStringLiteral("codefld"), db::ado::VarChar, widest, {}},
                            {QStringLiteral("cnt"), db::ado::Double, 8, {}}},
                           std::move(cells)));
}

void runcmd::writeMissingMasterQuery() {
    db::Connection& conn = core::SharedConnection();
    const QString master = CatalogueTable(conn, tmasttab->text());
    const QString child = CatalogueTable(conn, tchldtab->text());
    const QString masterField = CatalogueColumn(conn, master, tmastfield->text());
    const QString childField = CatalogueColumn(conn, child, tchldfld->text());
    if (master.isEmpty() || child.isEmpty() || masterField.isEmpty() || childField.isEmpty()) {
        ui::msgBox(QStringLiteral("Please give tables and fields of the database"));
        return;
    }
    // The names as typed, now that each names a table or column of the database.
    Text1->setPlainText(QStringLiteral("select ") + tchldfld->text() + QStringLiteral(" from ") +
                        tchldtab->text() + QStringLiteral(" where ") + tchldfld->text() +
                        QStringLiteral(" not in (select ") + tmastfield->text() +
                        QStringLiteral(" from ") + tmasttab->text() + QStringLiteral(" ) "));
}

void runcmd::showLongQueries() {
    db::Connection& conn = core::SharedConnection();
    // The long queries are recorded only on SQL Server and Oracle; elsewhere the
    // list is empty.
    if (CatalogueTable(conn, QStringLiteral("COMM_LONG_Query")).isEmpty()) {
        showRows(db::Recordset({{QStringLiteral("sessionid"), db::ado::VarChar, 50, {}},
                                {QStringLiteral("lastmod"), db::ado::Date, 8, {}},
                                {QStringLiteral("qry"), db::ado::LongVarChar, 100, {}},
                                {QStringLiteral("timetaken_sec"), db::ado::Double, 8, {}}},
                               {}));
        return;
    }
    db::Recordset count;
    core::OpenRecordset(count, QStringLiteral("select count(1) from COMM_LONG_Query"));
    const double rows = count.eof() ? 0 : core::ToDbl(count.value(0));
    bool limited = false;
    const QString question = LongQueryLimitQuestion(core::app().databaseType, rows);
    if (!question.isEmpty()) limited = ui::msgBox(question, ui::YesNo) == ui::Yes;
    db::Recordset list;
    core::OpenRecordset(list, LongQueryListStatement(limited));
    showRows(std::move(list));
}

void runcmd::importSettings() {
    FRMCHKRUN dialog(this);
    dialog.reqRandunnikNumber = true;
    dialog.exec();
    const bool allowed = dialog.allowrun;
    if (!allowed) return;
    if (settingsImport())
        settingsImport()(this);
    else
        ui::msgBox(QStringLiteral("Not available in this version"));
}

}  // namespace dbtools
