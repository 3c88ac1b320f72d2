#include "frmImportSettings.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ToolControls.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/RowSave.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/ValueTests.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "runcmd.h"

namespace dbtools {

namespace {

// The key the merging import matches a row of these tables on.
QString keyColumnOf(const QString& table) {
    const QString t = table.trimmed().toUpper();
    if (t == QLatin1String("BILLS")) return QStringLiteral("PATNO");
    if (t == QLatin1String("PAYMENT")) return QStringLiteral("RECTNO");
    if (t == QLatin1String("PATIENT")) return QStringLiteral("CODE");
    return {};
}

base::Value converted(const SettingsField& f) {
    if (core::IsNumericType(f.type)) return base::Value(core::ToDbl(base::Value(f.value)));
    if (core::IsDateType(f.type)) return base::Value(core::ToDate(base::Value(f.value)));
    return base::Value(f.value);
}

bool sameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

frmImportSettings::frmImportSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImportSettings"));
    setWindowTitle(QStringLiteral("Import Settings"));
    auto* label1 = new QLabel(QStringLiteral("Settings File Path"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    cmdSelect = NamedButton(this, "cmdSelect", QStringLiteral(".."));
    cmdLoad = NamedButton(this, "cmdLoad", QStringLiteral("Load Data"));
    fgtables = new ui::Grid(this);
    fgtables->setObjectName(QStringLiteral("fgtables"));
    fgtables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdSelectAll = NamedButton(this, "cmdSelectAll", QStringLiteral("Select All"));
    cmdDeSelectAll = NamedButton(this, "cmdDeSelectAll", QStringLiteral("De-Select All"));
    cmdImportData = NamedButton(this, "cmdImportData", QStringLiteral("Import Selected Data"));
    CMDiMPORTqv = NamedButton(this, "CMDiMPORTqv", QStringLiteral("Import Bill in QV"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(label1, 0, 0);
    layout->addWidget(txtPath, 0, 1);
    layout->addWidget(cmdSelect, 0, 2);
    layout->addWidget(cmdLoad, 0, 3);
    layout->addWidget(fgtables, 1, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdSelectAll, cmdDeSelectAll, cmdImportData, CMDiMPORTqv})
        buttons->addWidget(b);
    layout->addLayout(buttons, 2, 0, 1, 4);
    layout->addWidget(lblStatus, 3, 0, 1, 4);
    CMDiMPORTqv->hide();
    lblStatus->hide();
    resize(ui::twipsToPixels(9000), ui::twipsToPixels(7000));
    fgtablesLoad();

    ui::connectGuarded(cmdSelect, &QPushButton::clicked, this, [this] { choose(); });
    ui::connectGuarded(cmdLoad, &QPushButton::clicked, this, [this] { load(); });
    ui::connectGuarded(cmdSelectAll, &QPushButton::clicked, this,
                       [this] { markstar(true, false); });
    ui::connectGuarded(cmdDeSelectAll, &QPushButton::clicked, this,
                       [this] { markstar(false, true); });
    ui::connectGuarded(cmdImportData, &QPushButton::clicked, this, [this] { importSelected(); });
    ui::connectGuarded(CMDiMPORTqv, &QPushButton::clicked, this, [this] { importMerging(); });
    ui::connectGuarded(fgtables, &QTableWidget::cellDoubleClicked, this,
                       [this](int, int) { markstar(false, false); });
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::F1 + 11) {
            key = 0;
            CMDiMPORTqv->show();
        } else if (key == ui::vbKey::Return && fgtables->hasFocus()) {
            key = 0;
            markstar(false, false);
        }
    });
}

void frmImportSettings::fgtablesLoad() {
    fgtables->clearCells();
    fgtables->setCols(2);
    fgtables->setRows(2);
    fgtables->setFixedRows(1);
    fgtables->setFixedCols(0);
    fgtables->setTextMatrix(0, 0, QStringLiteral("Mark"));
    fgtables->setTextMatrix(0, 1, QStringLiteral("Table"));
    fgtables->setColWidth(0, 900);
    fgtables->setColWidth(1, std::max(900.0, fgtables->width() * 15.0 - 900 - 400));
}

void frmImportSettings::choose() {
    const QString chosen = ui::prompter().openFile(
        QStringLiteral("Search File Expsetting.xml"),
        QStringLiteral("Xml Files (*.xml)|*.xml|All Files (*.*)|*.*"), base::ProgramFolder::path());
    if (!chosen.isEmpty()) txtPath->setText(chosen);
}

void frmImportSettings::load() {
    if (!QFileInfo(txtPath->text()).isFile()) {
        ui::msgBox(QStringLiteral("Please select the correct file"));
        return;
    }
    loadXMLForTables(txtPath->text());
}

void frmImportSettings::loadXMLForTables(const QString& strpath) {
    fgtablesLoad();
    const auto file = ReadSettingsFile(strpath);
    if (!file) {
        ui::msgBox(QStringLiteral("XML not in correct format"));
        return;
    }
    int i = 0;
    for (const SettingsTable& t : *file) {
        ++i;
        if (i >= fgtables->rows()) fgtables->setRows(i + 1);
        fgtables->setTextMatrix(i, 0, QStringLiteral("*"));
        fgtables->setTextMatrix(i, 1, t.name);
    }
}

void frmImportSettings::markstar(bool all, bool none) {
    for (int r = 1; r < fgtables->rows(); ++r) {
        if (fgtables->textMatrix(r, 1).trimmed().isEmpty()) continue;
        if (none)
            fgtables->setTextMatrix(r, 0, QString());
        else if (all)
            fgtables->setTextMatrix(r, 0, QStringLiteral("*"));
    }
    if (all || none) return;
    const int r = fgtables->row();
    if (r < 1 || fgtables->textMatrix(r, 1).trimmed().isEmpty()) return;
    fgtables->setTextMatrix(
        r, 0, fgtables->textMatrix(r, 0).trimmed().isEmpty() ? QStringLiteral("*") : QString());
}

std::optional<std::vector<frmImportSettings::Marked>> frmImportSettings::markedTables() {
    std::vector<Marked> tables;
    db::Connection& conn = core::SharedConnection();
    for (int r = 1; r < fgtables->rows(); ++r) {
        const QString name = fgtables->textMatrix(r, 1).trimmed();
        if (name.isEmpty() || fgtables->textMatrix(r, 0).trimmed().isEmpty()) continue;
        // A name comes from the file: it is used only when it names a table here.
        const QString table = CatalogueTable(conn, name);
        if (table.isEmpty()) {
            ui::msgBox(QStringLiteral("Table ") + name +
                       QStringLiteral(" does not exist in the database. Nothing was imported"));
            return std::nullopt;
        }
        tables.push_back({name, table});
    }
    return tables;
}

bool frmImportSettings::confirmed(const QString& warning, std::vector<Marked>& tables,
                                  std::vector<SettingsTable>& file) {
    if (ui::msgBox(warning + QStringLiteral("\r\nAre you sure you want to continue."), ui::YesNo) !=
        ui::Yes)
        return false;
    auto marked = markedTables();
    if (!marked || marked->empty()) return false;
    auto read = ReadSettingsFile(txtPath->text());
    if (!read) return false;
    tables = std::move(*marked);
    file = std::move(*read);
    return true;
}

void frmImportSettings::importSelected() {
    std::vector<Marked> tables;
    std::vector<SettingsTable> file;
    if (!confirmed(QStringLiteral("Importing data will overwrite all your existing Data for the "
                                  "items you have selected."),
                   tables, file))
        return;
    db::Connection& conn = core::SharedConnection();
    for (const Marked& marked : tables) {
        const QString& table = marked.listed;
        // Each table is emptied and filled again as one change: a failing row
        // leaves it as it was.
        conn.beginTransaction();
        try {
            const bool done = loadXML(file, marked, false);
            conn.commit();
            if (done) ui::msgBox(QStringLiteral("Imported Table ") + table);
        } catch (const base::Error& e) {
            conn.rollback();
            lblStatus->hide();
            core::LogError(QStringLiteral("frmImportSettings ") + table, false, 1, &e);
            ui::msgBox(QStringLiteral("Table ") + table +
                           QStringLiteral(" not imported, it is left as it was: ") +
                           e.description(),
                       ui::Critical);
            return;
        }
    }
}

void frmImportSettings::importMerging() {
    std::vector<Marked> tables;
    std::vector<SettingsTable> file;
    if (!confirmed(QStringLiteral("Importing data will overwrite all your Data for the items you "
                                  "have selected."),
                   tables, file))
        return;
    db::Connection& conn = core::SharedConnection();
    QStringList imported;
    conn.beginTransaction();
    try {
        for (const Marked& marked : tables)
            if (loadXML(file, marked, true)) imported << marked.listed;
        conn.commit();
    } catch (const base::Error& e) {
        conn.rollback();
        lblStatus->hide();
        core::LogError(QStringLiteral("frmImportSettings"), false, 1, &e);
        ui::msgBox(e.description());
        return;
    }
    for (const QString& table : imported) ui::msgBox(QStringLiteral("Imported Table ") + table);
}

bool frmImportSettings::loadXML(const std::vector<SettingsTable>& file, const Marked& marked,
                                bool insertonly) {
    db::Connection& conn = core::SharedConnection();
    const QString& table = marked.table;
    const QString key = keyColumnOf(table);
    const bool billtr = table.trimmed().toUpper() == QLatin1String("BILLTR");
    const bool settings = sameName(table, QStringLiteral("systun"));
    bool any = false;
    for (const SettingsTable& t : file) {
        if (!sameName(t.name, table)) continue;
        any = true;
        lblStatus->show();
        updatable_.clear();
        const qsizetype n = qsizetype(t.rows.size());
        // The secrets the export left out (a password goes only as its hash) keep
        // what is stored.
        QHash<QString, QString> storedSecrets;
        if (settings)
            for (db::Recordset rs = conn.query(QStringLiteral("select code, value from ") + table);
                 !rs.eof(); rs.moveNext())
                if (core::IsSecretSetting(core::ToStr(rs.value(0))))
                    storedSecrets.insert(core::ToStr(rs.value(0)).trimmed().toUpper(),
                                         core::ToStr(rs.value(1)));
        for (qsizetype i = 0; i < n; ++i) {
            const SettingsRow& row = t.rows[size_t(i)];
            lblStatus->setText(QStringLiteral("Processing ") + QString::number(i + 1) +
                               QStringLiteral(" / ") + QString::number(n) +
                               QStringLiteral(" rows"));
            if (i % 50 == 0 || i + 1 == n) lblStatus->repaint();
            if (i == 0) {
                QStringList names;
                for (const SettingsField& f : row) names << f.name;
                if (!chkforFieldnamesinImport(names, marked.listed, table)) {
                    lblStatus->hide();
                    return false;
                }
                if (!insertonly) conn.execute(QStringLiteral("delete from ") + table);
                if (billtr)
                    for (const SettingsField& f : row)
                        if (f.name.trimmed().toUpper() == QLatin1String("PATNO")) {
                            conn.execute(QStringLiteral("delete from ") + table +
                                             QStringLiteral(" where PATNO = ?"),
                                         {f.value});
                            break;
                        }
            }
            core::RowValues values;
            QString keyValue;
            bool hasKey = false;
            QString code;
            for (const SettingsField& f : row) {
                if (!isUpdadatableField(f.name)) continue;
                if (f.name.trimmed().toUpper() == QLatin1String("BILLTRIDEN")) continue;
                values.push_back({f.name.trimmed(), converted(f)});
                if (!key.isEmpty() && f.name.trimmed().toUpper() == key) {
                    keyValue = f.value;
                    hasKey = true;
                }
                if (settings && sameName(f.name, QStringLiteral("code"))) code = f.value;
            }
            if (settings)
                for (core::RowValue& v : values)
                    if (sameName(v.column, QStringLiteral("value")) &&
                        core::ToStr(v.value).isEmpty() &&
                        storedSecrets.contains(code.trimmed().toUpper()))
                        v.value = base::Value(storedSecrets.value(code.trimmed().toUpper()));
            if (values.empty()) continue;
            // The key is matched as the file holds it, bound: a quote in it finds
            // the stored row rather than another.
            if (hasKey) {
                db::Recordset found =
                    conn.query(QStringLiteral("select count(*) from ") + table +
                                   QStringLiteral(" where ") + key + QStringLiteral(" = ?"),
                               {core::TextAsStored(table, key, keyValue)});
                if (!found.eof() && core::ToDbl(found.value(0)) > 0) {
                    core::WriteRow(table, values, key + QStringLiteral(" = ?"),
                                   {core::TextAsStored(table, key, keyValue)});
                    continue;
                }
            }
            core::WriteRow(table, values);
        }
        lblStatus->hide();
    }
    return any;
}

bool frmImportSettings::chkforFieldnamesinImport(const QStringList& collFldnames,
                                                 const QString& tablename, const QString& table) {
    QStringList columns;
    for (const db::ColumnInfo& c : core::SharedConnection().columns(
             table.isEmpty() ? CatalogueTable(core::SharedConnection(), tablename) : table))
        columns << c.name.trimmed().toUpper();
    for (const QString& name : collFldnames) {
        if (columns.contains(name.trimmed().toUpper())) {
            updatable_ << name.trimmed().toUpper();
            continue;
        }
        if (ui::msgBox(QStringLiteral("Following field ") + name +
                           QStringLiteral(" doesnot exist in target table ") + tablename +
                           QStringLiteral("\r\nDo you want to continue"),
                       ui::YesNo) != ui::Yes)
            return false;
    }
    return true;
}

bool frmImportSettings::isUpdadatableField(const QString& strcolname) const {
    return updatable_.contains(strcolname.trimmed().toUpper());
}

}  // namespace dbtools
