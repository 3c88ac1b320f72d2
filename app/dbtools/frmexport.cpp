#include "frmexport.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DataCopy.h"
#include "ExportTables.h"
#include "ToolControls.h"
#include "app/core/AppState.h"
#include "app/core/ChildWindowFit.h"
#include "app/core/KeyHandling.h"
#include "app/core/Logs.h"
#include "app/core/frmDetailError.h"
#include "controls/datepicker/zvDate.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace dbtools {

QString MdbFilter() {
    return QStringLiteral("MDB FILES (*.MDB)|*.MDB;*.mdb;*.Mdb");
}

db::ConnectionPtr OpenToolDatabase(const QString& path, bool create, QWidget* screen) {
    auto conn = std::make_shared<db::Connection>();
    try {
        conn->openLocalFile(path, create);
        // A file of another kind opens, and fails at its first read.
        conn->tables();
        return conn;
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Open database ") + path, false, 1, &e);
        core::ShowErrorDetails(e.description(), QString(), screen);
        return nullptr;
    }
}

QString ChooseToolDatabase() {
    const QString chosen =
        ui::prompter()
            .openFile(QStringLiteral("Search Company"), MdbFilter(), base::ProgramFolder::path())
            .trimmed();
    if (chosen.isEmpty()) ui::msgBox(QStringLiteral("NO, FILE WAS SELECTED"));
    return chosen;
}

frmexport::frmexport(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmexport"));
    setWindowTitle(QStringLiteral("Export Utility"));
    auto* heading = new QLabel(QStringLiteral("Export Utility"), this);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    fromdte = new zvDate(this);
    fromdte->setObjectName(QStringLiteral("fromdte"));
    todte = new zvDate(this);
    todte->setObjectName(QStringLiteral("todte"));
    const base::DateTime today = base::DateTime::fromQDateTime(QDateTime::currentDateTime());
    fromdte->setValue(today);
    todte->setValue(today);
    chkmast = new QCheckBox(QStringLiteral("Masters"), this);
    chkmast->setObjectName(QStringLiteral("chkmast"));
    chkother = new QCheckBox(QStringLiteral("Others"), this);
    chkother->setObjectName(QStringLiteral("chkother"));
    cmdexport = NamedButton(this, "cmdexport", QStringLiteral("Export"));
    Command2 = NamedButton(this, "Command2", QStringLiteral("Select Database"));
    auto* label6 = new QLabel(QStringLiteral("F10 :  For Creating New Database"), this);
    label6->setObjectName(QStringLiteral("Label6"));
    lbldb = new QLabel(this);
    lbldb->setObjectName(QStringLiteral("lbldb"));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    auto* panel = new QGridLayout(Frame1);
    panel->addWidget(new QLabel(QStringLiteral("Database Name"), Frame1), 0, 0);
    tdiskname = new QLineEdit(Frame1);
    tdiskname->setObjectName(QStringLiteral("tdiskname"));
    panel->addWidget(tdiskname, 0, 1);
    Command1 = NamedButton(Frame1, "Command1", QStringLiteral("Create"));
    panel->addWidget(Command1, 0, 2);
    Frame1->hide();

    auto* range = new QGroupBox(QStringLiteral("Select Date Range"), this);
    auto* dates = new QGridLayout(range);
    dates->addWidget(fromdte, 0, 0);
    dates->addWidget(new QLabel(QStringLiteral("To"), range), 0, 1);
    dates->addWidget(todte, 0, 2);
    auto* tables = new QGroupBox(QStringLiteral("Select Tables"), this);
    auto* ticks = new QVBoxLayout(tables);
    ticks->addWidget(chkmast);
    ticks->addWidget(chkother);
    auto* layout = new QGridLayout(this);
    layout->addWidget(heading, 0, 0, 1, 2, Qt::AlignCenter);
    layout->addWidget(range, 1, 0, 1, 2);
    layout->addWidget(tables, 2, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdexport);
    buttons->addWidget(Command2);
    buttons->addStretch();
    layout->addLayout(buttons, 2, 1);
    layout->addWidget(Frame1, 3, 0, 1, 2);
    layout->addWidget(label6, 4, 0, 1, 2);
    layout->addWidget(lbldb, 5, 0, 1, 2);
    // Room for the creation panel that F10 shows: the window does not grow with it,
    // so without that room the panel would squeeze its caption and the ticks.
    Frame1->show();
    setMinimumSize(minimumSizeHint());
    Frame1->hide();

    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { create(); });
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] { selectDatabase(); });
    ui::connectGuarded(cmdexport, &QPushButton::clicked, this, [this] { exportData(); });
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::F1 + 9) {
            key = 0;
            Frame1->setVisible(!Frame1->isVisible());
            if (Frame1->isVisible()) tdiskname->setFocus();
            return;
        }
        core::EnterAsTab(this, key);
    });
    // No Exit button: Esc closes the window, as its close box does.
    keys->setEscape([this] { close(); });
}

void frmexport::connectTo(db::ConnectionPtr conn, const QString& path) {
    create_tbls(*conn, core::app().databaseType);
    target_ = std::move(conn);
    lbldb->setText(QStringLiteral("Connected to Database :  ") + path);
    // The whole path shows: the window grows to it.
    core::FitChildWindow(this, false);
}

void frmexport::create() {
    const QString name = tdiskname->text().trimmed();
    // The file stays in the program folder: a name cannot lead out of it.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String(".."))) {
        ui::msgBox(QStringLiteral("Please give the name of the database without \"/\", \"\\\" "
                                  "or \"..\""),
                   ui::Exclamation);
        return;
    }
    const QString path = QDir(base::ProgramFolder::path()).filePath(name + QStringLiteral(".mdb"));
    if (QFileInfo::exists(path)) {
        ui::msgBox(QStringLiteral("Sorry database already exist with this physical name. Please "
                                  "select another name in name of database on disk "),
                   ui::Exclamation);
        return;
    }
    if (db::ConnectionPtr conn = OpenToolDatabase(path, true, this))
        connectTo(std::move(conn), path);
}

void frmexport::selectDatabase() {
    const QString path = ChooseToolDatabase();
    if (path.isEmpty()) return;
    if (db::ConnectionPtr conn = OpenToolDatabase(path, false, this))
        connectTo(std::move(conn), path);
}

void frmexport::exportData() {
    if (!target_) {
        ui::msgBox(QStringLiteral("Please create or select the database to export into"));
        return;
    }
    db::Connection& main = core::SharedConnection();
    db::Connection& out = *target_;
    // Whole days: the day after the To date at 00:00 is the first moment outside.
    const base::DateTime from = base::DateTime::fromQDateTime(
        QDateTime(fromdte->value().toQDateTime().date(), QTime(0, 0)));
    const base::DateTime upTo = base::DateTime::fromQDateTime(
        QDateTime(todte->value().toQDateTime().date().addDays(1), QTime(0, 0)));
    const db::Params range{base::Value(from), base::Value(upTo)};
    const QString bookings = QStringLiteral("select %1 from labm where tdate >= ? and tdate < ?");
    auto copy = [&](const QString& table, const QString& select, const db::Params& params) {
        out.execute(QStringLiteral("delete from ") + table);
        db::Recordset rows = main.query(select, params);
        CopyRows(rows, out, table, MatchColumns(rows.fields(), out.columns(table)));
    };
    // The groups are emptied and filled as one change: a failing row leaves the
    // export file as it was.
    out.beginTransaction();
    try {
        if (chkmast->isChecked())
            copy(QStringLiteral("tmptestlib"), QStringLiteral("select * from testlib"), {});
        if (chkother->isChecked()) {
            copy(QStringLiteral("tmpLabTest"),
                 QStringLiteral("select * from labtest where labno in (") +
                     bookings.arg(QStringLiteral("labno")) + QStringLiteral(")"),
                 range);
            copy(QStringLiteral("tmpLabM"), bookings.arg(QStringLiteral("*")), range);
            copy(QStringLiteral("tmpPATIENT"),
                 QStringLiteral("select * from patient where code in (") +
                     bookings.arg(QStringLiteral("pcode")) + QStringLiteral(")"),
                 range);
        }
        out.commit();
    } catch (const base::Error& e) {
        out.rollback();
        core::ReportFailure(QStringLiteral("Data not exported, the export file is left as it was."),
                            e, QStringLiteral("frmexport"));
        return;
    }
    ui::msgBox(QStringLiteral("Data Exported"));
}

}  // namespace dbtools
