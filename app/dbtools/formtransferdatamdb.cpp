#include "formtransferdatamdb.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <map>
#include <optional>
#include <string>

#include "DataSources.h"
#include "ToolControls.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/KeyHandling.h"
#include "app/core/Logs.h"
#include "app/core/SaveLock.h"
#include "app/core/StockMonths.h"
#include "app/core/ValueTests.h"
#include "app/core/WaitWindows.h"
#include "frmexport.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "runcmd.h"

namespace dbtools {

namespace {

QString braced(const QString& name) {
    return QLatin1Char('{') + name.toUpper() + QLatin1Char('}');
}

QString withoutTrailingBlanks(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    text.truncate(end);
    return text;
}

const QString kInvalidDsn = QStringLiteral("Please give valid Temp DSN name");

// How a value is written into its target column, by the column's type.
enum class Kind { Date, Number, Text };

// A row as one text that tells two rows apart where their values differ: which
// columns carry a value, then each value's kind and text.
QString rowKey(const std::string& carried, const db::Params& values) {
    QString key = QString::fromStdString(carried) + QChar(0x1f);
    for (const base::Value& v : values)
        key += QString::number(int(v.kind())) + QLatin1Char(':') + core::ToStr(v) +
               QChar(0x1f);
    return key;
}

Kind KindOf(int type) {
    if (core::IsDateType(type)) return Kind::Date;
    return core::IsNumericType(type) ? Kind::Number : Kind::Text;
}

// A source value as its target column takes it: a date, a number, or a text
// without its trailing blanks.
base::Value TargetValue(Kind kind, const base::Value& v) {
    if (kind == Kind::Date) return base::Value(core::ToDate(v));
    if (kind == Kind::Number) return base::Value(core::ToDbl(v));
    return base::Value(withoutTrailingBlanks(core::ToStr(v)));
}

}  // namespace

ColumnComparison CompareColumns(const std::vector<db::ColumnInfo>& source,
                                const std::vector<db::ColumnInfo>& target) {
    ColumnComparison out;
    for (const db::ColumnInfo& s : source) {
        const db::ColumnInfo* match = nullptr;
        for (const db::ColumnInfo& t : target)
            if (t.name.compare(s.name, Qt::CaseInsensitive) == 0) match = &t;
        if (!match)
            out.missing += braced(s.name);
        else if (match->size != s.size)
            out.sizes += braced(s.name) + QStringLiteral(" ORG SIZE ") + QString::number(s.size) +
                         QStringLiteral(" DEFINED SIZE IN NEW ") + QString::number(match->size);
    }
    return out;
}

formtransferdatamdb::formtransferdatamdb(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("formtransferdatamdb"));
    setWindowTitle(QStringLiteral("Data Transfer"));
    auto* heading = new QLabel(QStringLiteral("Transfer Data Tables"), this);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    tdsnname = new QLineEdit(this);
    tdsnname->setObjectName(QStringLiteral("tdsnname"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    Option1 = new QRadioButton(QStringLiteral("From Main  to Temp data"), direction);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("From Temp data to Main"), direction);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option1->setChecked(true);
    auto* directions = new QVBoxLayout(direction);
    directions->addWidget(Option1);
    directions->addWidget(Option2);
    auto* login = new QGroupBox(QStringLiteral("UserName/Password for Temp. Data"), this);
    tuser = new QLineEdit(login);
    tuser->setObjectName(QStringLiteral("tuser"));
    tpassword = new QLineEdit(login);
    tpassword->setObjectName(QStringLiteral("tpassword"));
    tpassword->setEchoMode(QLineEdit::Password);
    auto* logins = new QGridLayout(login);
    logins->addWidget(new QLabel(QStringLiteral("User"), login), 0, 0);
    logins->addWidget(tuser, 0, 1);
    logins->addWidget(new QLabel(QStringLiteral("Password"), login), 1, 0);
    logins->addWidget(tpassword, 1, 1);
    Command3 = NamedButton(this, "Command3", QStringLiteral("Reopen"));
    Command4 = NamedButton(this, "Command4", QStringLiteral("Open Database from Path"));
    Command1 = NamedButton(this, "Command1", QStringLiteral("&Trasnfer"));
    Command2 = NamedButton(this, "Command2", QStringLiteral("&Cancel"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(heading, 0, 0, 1, 3, Qt::AlignCenter);
    layout->addWidget(new QLabel(QStringLiteral("DSN name"), this), 1, 0);
    layout->addWidget(tdsnname, 1, 1);
    layout->addWidget(Command3, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Table name"), this), 2, 0);
    layout->addWidget(Combo1, 2, 1);
    layout->addWidget(Command4, 2, 2);
    layout->addWidget(direction, 3, 0, 1, 2);
    layout->addWidget(login, 4, 0, 1, 2);
    layout->addWidget(Command1, 3, 2);
    layout->addWidget(Command2, 4, 2, Qt::AlignTop);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            close();
            return;
        }
        core::EnterAsTab(this, key);
    });
    keys->setValidator(tdsnname, [this](bool) {
        openTypedDsn();
        return true;
    });
    ui::connectGuarded(Command3, &QPushButton::clicked, this, [this] { reopen(); });
    ui::connectGuarded(Command4, &QPushButton::clicked, this, [this] { openFromPath(); });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { transfer(); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

void formtransferdatamdb::listTables(bool clearFirst) {
    if (clearFirst) Combo1->clear();
    db::Connection& source = Option1->isChecked() ? core::SharedConnection() : *temp_;
    QStringList names = source.tables();
    names << source.views();
    for (const QString& n : names) Combo1->addItem(n);
}

void formtransferdatamdb::openTypedDsn() {
    auto conn = temp_ ? temp_ : std::make_shared<db::Connection>();
    if (conn->isOpen()) conn->close();
    if (!OpenDsnConnection(tdsnname->text(), *conn, QString(), QString())) {
        ui::msgBox(kInvalidDsn);
        return;
    }
    temp_ = conn;
    listTables(true);
}

void formtransferdatamdb::reopen() {
    auto conn = std::make_shared<db::Connection>();
    if (!OpenDsnConnection(tdsnname->text(), *conn, tuser->text(), tpassword->text())) {
        ui::msgBox(kInvalidDsn);
        return;
    }
    temp_ = conn;
    listTables(false);
    ui::msgBox(QStringLiteral("DSN opened"));
}

void formtransferdatamdb::openFromPath() {
    const QString path =
        ui::prompter()
            .openFile(QString(), QStringLiteral("(*.mdb)|*.MDB;*.mdb;*.Mdb"), QString())
            .trimmed();
    if (path.isEmpty()) return;
    if (db::ConnectionPtr conn = OpenToolDatabase(path, false, this)) {
        temp_ = std::move(conn);
        listTables(false);
    }
}

void formtransferdatamdb::transfer() {
    if (!temp_) {
        ui::msgBox(kInvalidDsn);
        return;
    }
    const bool toTemp = Option1->isChecked();
    db::Connection& source = toTemp ? core::SharedConnection() : *temp_;
    db::Connection& target = toTemp ? *temp_ : core::SharedConnection();
    // The name is used as a table identifier only when it is one of the listed
    // names and a table of both databases.
    const QString typed = Combo1->currentText().trimmed();
    const bool listed = Combo1->findText(typed, Qt::MatchFixedString) >= 0;
    const QString sourceTable = listed ? CatalogueTable(source, typed) : QString();
    const QString targetTable = sourceTable.isEmpty() ? QString() : CatalogueTable(target, typed);
    if (targetTable.isEmpty()) {
        ui::msgBox(QStringLiteral("Please select a table of both databases"));
        return;
    }
    core::msgform progress(this);
    progress.setWindowTitle(QStringLiteral("comparing Structures "));
    progress.show();
    const std::vector<db::ColumnInfo> sourceColumns = source.columns(sourceTable);
    const std::vector<db::ColumnInfo> targetColumns = target.columns(targetTable);
    const ColumnComparison diff = CompareColumns(sourceColumns, targetColumns);
    if (!diff.sizes.isEmpty()) ui::msgBox(diff.sizes);
    if (!diff.missing.isEmpty() &&
        ui::msgBox(QStringLiteral("Data mismatch since following fields are missing in target "
                                  "Table. do ") +
                       diff.missing + QStringLiteral(" Do you want to continue"),
                   ui::YesNo) != ui::Yes)
        return;

    // Each source column that the target has, with how its value is taken (by the
    // target column's type) and the target's quoting, decided once for the table.
    struct Step {
        int source;
        QString column, quoted;
        Kind kind;
    };
    std::vector<Step> steps;
    QStringList sourceNames;
    for (const db::ColumnInfo& s : sourceColumns) {
        for (const db::ColumnInfo& t : targetColumns)
            if (t.name.compare(s.name, Qt::CaseInsensitive) == 0) {
                steps.push_back(
                    {int(sourceNames.size()), t.name, QuotedName(target, t.name), KindOf(t.type)});
                break;
            }
        sourceNames << QuotedName(source, s.name);
    }
    // The column being copied, for the messages of a failure.
    const Step* current = nullptr;
    const auto column = [&current] { return current ? current->column : QString(); };
    // The stock lines and the carried stock of the shared database are copied under
    // the save lock, and the carried stock made anew from the lines in the same
    // change (a copy of another database's carried stock would not agree with them).
    const bool stock =
        targetTable.compare(QLatin1String("labbilltr"), Qt::CaseInsensitive) == 0 ||
        targetTable.compare(core::StockMonthTable(), Qt::CaseInsensitive) == 0;
    const bool locked = stock && !toTemp;
    // The rows the user chose to go on without, as their values (rowKey), each with
    // the number of times it stands in the copy.
    std::map<QString, int> leftOut;
    for (;;) {
        // A row that fails is noted and the copy goes on; the question comes once
        // the target's transaction is over, so no workstation waits on the target
        // while it is up, and Yes copies it all again without those rows.
        std::vector<QString> failed;
        QString failedColumn;
        std::optional<base::Error> firstFailure;
        std::optional<core::SaveLock> lock;
        if (locked) lock.emplace(target);
        // The target is emptied and filled as one change: "No" after an error
        // leaves it as it was.
        target.beginTransaction();
        try {
            if (lock) lock->take();
            target.execute(QStringLiteral("delete  from ") + targetTable);
            db::Recordset rows =
                source.query(QStringLiteral("select ") + sourceNames.join(QLatin1Char(',')) +
                             QStringLiteral(" from ") + sourceTable);
            // One prepared insert for each set of columns that carry a value: a Null
            // leaves its column to the target's default. The set is the row's key, one
            // mark a column.
            std::map<std::string, db::Statement> inserts;
            std::string key(steps.size(), '0');
            std::map<QString, int> toLeave = leftOut;
            db::Params values;
            values.reserve(steps.size());
            int done = 0;
            for (; !rows.eof(); rows.moveNext()) {
                values.clear();
                for (std::size_t i = 0; i < steps.size(); ++i) {
                    const Step& step = steps[i];
                    current = &step;
                    const base::Value v = rows.value(step.source);
                    if (v.isNullOrEmpty()) {
                        key[i] = '0';
                        continue;
                    }
                    key[i] = '1';
                    values.push_back(TargetValue(step.kind, v));
                }
                if (++done % 500 == 0) {
                    progress.setWindowTitle(core::ToStr(rows.value(0)) + QStringLiteral("  ") +
                                            column());
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                }
                // Each row left out stands for one row of the copy.
                if (!toLeave.empty()) {
                    const auto left = toLeave.find(rowKey(key, values));
                    if (left != toLeave.end() && left->second > 0) {
                        --left->second;
                        continue;
                    }
                }
                try {
                    auto it = inserts.find(key);
                    if (it == inserts.end()) {
                        QStringList names, marks;
                        for (std::size_t i = 0; i < steps.size(); ++i)
                            if (key[i] == '1') {
                                names << steps[i].quoted;
                                marks << QStringLiteral("?");
                            }
                        QString sql = QStringLiteral("insert into ") + targetTable;
                        // A row of Nulls alone is a row of the target's defaults.
                        if (names.isEmpty())
                            sql += target.isLocalFile() ? QStringLiteral(" default values")
                                                        : QStringLiteral(" () values ()");
                        else
                            sql += QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                                   QStringLiteral(") values (") + marks.join(QLatin1Char(',')) +
                                   QStringLiteral(")");
                        it = inserts.emplace(key, target.prepare(sql)).first;
                    }
                    it->second.execute(values);
                } catch (const base::Error& e) {
                    if (!firstFailure) {
                        firstFailure = e;
                        failedColumn = column();
                    } else {
                        core::LogError(QStringLiteral("A row was not written: table ") + typed,
                                       true, 1, &e);
                    }
                    failed.push_back(rowKey(key, values));
                }
            }
            if (firstFailure) {
                target.rollback();
            } else {
                if (stock) core::RebuildStockMonths(target);
                target.commit();
            }
        } catch (const base::Error& e) {
            target.rollback();
            core::ReportFailure(QStringLiteral("Data not transfered, the target is left as it "
                                               "was: table ") +
                                    typed + QStringLiteral(" in field name ") + column() +
                                    QLatin1Char('.'),
                                e);
            return;
        }
        if (!firstFailure) break;
        core::ReportFailure(
            (failed.size() == 1 ? QStringLiteral("A row was not written")
                                : QStringLiteral("%1 rows were not written").arg(failed.size())) +
                QStringLiteral(": table ") + typed + QStringLiteral(" in field name ") +
                failedColumn + QLatin1Char('.'),
            *firstFailure);
        // Yes goes on without the failed rows; No leaves the target as it was.
        if (ui::msgBox(QStringLiteral("There were errors during previous row transfer, Do "
                                      "you want to continue"),
                       ui::YesNo) != ui::Yes)
            return;
        for (const QString& row : failed) ++leftOut[row];
    }
    progress.close();
    ui::msgBox(QStringLiteral("Data transfered"));
}

}  // namespace dbtools
