#include "frmDeletTemp.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/frmDetailError.h"
#include "platform/base/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace dbtools {

namespace {

constexpr int kCheckCol = 1, kNameCol = 2;
// From this many listed tables the list may have stopped at its bound.
constexpr int kMoreLeftFrom = 3999;

bool startsWithXt(const QString& name, Qt::CaseSensitivity cs) {
    return name.trimmed().startsWith(QLatin1String("xt"), cs);
}

}  // namespace

QString TempTableListStatement(const QString& databaseType) {
    if (core::IsOracle(databaseType))
        // The connected schema's tables: a laboratory's schema is not always named
        // after the product.
        return QStringLiteral(
            "select Table_Name effname from all_Tables where "
            "owner=sys_context('USERENV','CURRENT_SCHEMA') order by table_name ");
    if (core::IsSqlServer(databaseType))
        return QStringLiteral(
            "select name effname from sys.tables where name like 'XT%' order "
            "by name ");
    return {};
}

QStringList LeftoverTempTables(int limit) {
    QStringList tables;
    const QString type = core::app().databaseType;
    if (core::IsAccess(type)) {
        // The names the program gives its work tables; an upper-case XT table is
        // someone else's.
        for (const QString& t : core::SharedConnection().tables())
            if (t.startsWith(QLatin1String("xt"))) tables << t;
        return tables;
    }
    const QString statement = TempTableListStatement(type);
    if (!statement.isEmpty()) {
        db::Recordset rs;
        core::OpenRecordset(rs, statement);
        for (; !rs.eof() && tables.size() < limit; rs.moveNext()) {
            const QString name = core::ToStr(rs.value(0));
            if (startsWithXt(name, Qt::CaseInsensitive)) tables << name;
        }
        return tables;
    }
    // MariaDB has no list statement of its own: its catalogue is read as the
    // connection knows it, in name order as SQL Server's statement gives it.
    for (const QString& t : core::SharedConnection().tables())
        if (startsWithXt(t, Qt::CaseInsensitive)) tables << t;
    std::sort(tables.begin(), tables.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (tables.size() > limit) tables.erase(tables.begin() + limit, tables.end());
    return tables;
}

frmDeletTemp::frmDeletTemp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDeletTemp"));
    setWindowTitle(QStringLiteral("Delete Temporary TAbles"));
    title_ = new QLabel(QStringLiteral("REMOVE  TEMPORARY  TABLE"), this);
    title_->setObjectName(QStringLiteral("Label1"));
    QFont f = title_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title_->setFont(f);
    fg1_ = new ui::Grid(this);
    fg1_->setObjectName(QStringLiteral("fg1"));
    fg1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1_->installEventFilter(this);
    LBLsTATUS_ = new QLabel(this);
    LBLsTATUS_->setObjectName(QStringLiteral("LBLsTATUS"));
    Label2_ = new QLabel(
        QStringLiteral("Some more tables left.. please rerun this after Deleting current"), this);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Label2_->setVisible(false);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    CmdSelect_ = button("CmdSelect", QStringLiteral("Select All"));
    cmdunselect_ = button("cmdunselect", QStringLiteral("Reset All"));
    cmddelete_ = button("cmddelete", QStringLiteral("Delete"));
    cmdRefresh_ = button("cmdRefresh", QStringLiteral("Refresh"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {CmdSelect_, cmdunselect_, cmddelete_, cmdRefresh_})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_, 0, Qt::AlignHCenter);
    layout->addWidget(fg1_);
    layout->addWidget(LBLsTATUS_);
    layout->addWidget(Label2_);
    layout->addLayout(buttons);
    resize(420, 520);

    ui::connectGuarded(CmdSelect_, &QPushButton::clicked, this, [this] { CmdSelect_Click(); });
    ui::connectGuarded(cmdunselect_, &QPushButton::clicked, this, [this] { cmdunselect_Click(); });
    ui::connectGuarded(cmddelete_, &QPushButton::clicked, this, [this] { cmddelete_Click(); });
    ui::connectGuarded(cmdRefresh_, &QPushButton::clicked, this, [this] { gridload(); });
    ui::connectGuarded(fg1_, &QTableWidget::cellClicked, this,
                       [this](int, int) { toggleCurrentRow(); });

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(1000);
    connect(Timer1_, &QTimer::timeout, this, [this] {
        if (automode && deletionDone_) close();
    });
    Timer1_->start();
    // No Exit button: Esc closes the window, as its close box does.
    ui::FocusKeyLayer::install(this)->setEscape([this] { close(); });
}

void frmDeletTemp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (loaded_) return;
    loaded_ = true;
    // The list is read when the screen first shows, once the opener has chosen the
    // mode; in automatic mode the whole run follows at once.
    ui::guarded(this, [this] {
        gridload();
        if (!automode) return;
        CmdSelect_Click();
        cmddelete_Click();
    });
}

void frmDeletTemp::gridload() {
    fg1_->clearCells();
    fg1_->setCols(3);
    fg1_->setFixedCols(0);
    fg1_->setFixedRows(1);
    fg1_->setRows(2);
    fg1_->setTextMatrix(0, kCheckCol, QStringLiteral("Check"));
    fg1_->setTextMatrix(0, kNameCol, QStringLiteral("Table Name"));
    fg1_->setColWidth(0, 0);
    fg1_->setColWidth(kCheckCol, 1000);
    fg1_->setColWidth(kNameCol, 3500);
    Label2_->setVisible(false);
    const QStringList tables = LeftoverTempTables();
    // One empty row always stays below the list.
    fg1_->setRows(int(tables.size()) + 2);
    for (int i = 0; i < tables.size(); ++i) {
        fg1_->setTextMatrix(i + 1, kNameCol, tables[i]);
        setTick(i + 1, false);
    }
    if (tables.size() >= kMoreLeftFrom) Label2_->setVisible(true);
}

bool frmDeletTemp::isTicked(int row) const {
    const QTableWidgetItem* it = fg1_->item(row, kCheckCol);
    return it && it->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void frmDeletTemp::setTick(int row, bool ticked) {
    if (!fg1_->item(row, kCheckCol)) fg1_->setTextMatrix(row, kCheckCol, QString());
    QTableWidgetItem* it = fg1_->item(row, kCheckCol);
    // The tick follows a click or a key on the row, not a click on the box alone.
    it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
    it->setData(Qt::CheckStateRole, ticked ? Qt::Checked : Qt::Unchecked);
}

void frmDeletTemp::toggleCurrentRow() {
    const int row = fg1_->row();
    if (row < fg1_->fixedRows() || row >= fg1_->rows()) return;
    setTick(row, !isTicked(row));
}

void frmDeletTemp::CmdSelect_Click() {
    for (int r = 1; r < fg1_->rows(); ++r) setTick(r, true);
}

void frmDeletTemp::cmdunselect_Click() {
    for (int r = 1; r < fg1_->rows(); ++r) setTick(r, false);
}

void frmDeletTemp::showStatus(const QString& text) {
    LBLsTATUS_->setText(text);
    LBLsTATUS_->repaint();
    emit statusShown(text);
}

void frmDeletTemp::cmddelete_Click() {
    const int n = fg1_->rows();
    bool chosen = false, errors = false;
    for (int r = 1; r < n; ++r) {
        if (!isTicked(r)) continue;
        chosen = true;
        const QString name = fg1_->textMatrix(r, kNameCol).trimmed();
        if (name.isEmpty()) continue;
        try {
            core::ExecuteSql(QStringLiteral("DROP TABLE ") + core::SqlQuoteName(name), nullptr,
                             true);
            showStatus(QStringLiteral("Deleting ") + name + QLatin1Char('(') + QString::number(r) +
                       QLatin1Char('/') + QString::number(n) + QLatin1Char(')'));
        } catch (const base::Error& e) {
            errors = true;
            core::ShowErrorDetails(e.description(), QString(), this);
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    deletionDone_ = true;
    if (automode) return;
    if (!chosen)
        ui::msgBox(QStringLiteral("Please Select Table "));
    else if (errors)
        ui::msgBox(QStringLiteral(" Deleted WITH SOME ERRORS "));
    else
        ui::msgBox(QStringLiteral(" Table Successfully Deleted "));
}

bool frmDeletTemp::eventFilter(QObject* watched, QEvent* event) {
    // A key typed on the grid ticks or unticks its current row; the arrows and
    // other moving keys still move.
    if (watched == fg1_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty() && key->key() != Qt::Key_Escape && key->key() != Qt::Key_Tab &&
            key->key() != Qt::Key_Backtab) {
            ui::guarded(this, [this] { toggleCurrentRow(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace dbtools
