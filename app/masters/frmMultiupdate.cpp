#include "frmMultiupdate.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "MasterRecordHooks.h"
#include "RecordsetModel.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace masters {

namespace {
const QString kMask = QStringLiteral("********");
}

frmMultiupdate::frmMultiupdate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMultiupdate"));
    setWindowTitle(QStringLiteral("Update"));
    resize(ui::twipsToPixels(11880), ui::twipsToPixels(8490));
    grid_ = new ui::Grid(this);
    grid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
    grid_->setGeometry(ui::twipsToPixels(360), 0, ui::twipsToPixels(11175),
                       ui::twipsToPixels(5775));
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    auto* frame = new QWidget(this);
    frame->setGeometry(ui::twipsToPixels(480), ui::twipsToPixels(5880), ui::twipsToPixels(11055),
                       ui::twipsToPixels(1815));
    auto* l2 = new QLabel(QStringLiteral("Search for"), frame);
    l2->setObjectName(QStringLiteral("Label2"));
    l2->setGeometry(ui::twipsToPixels(3480), ui::twipsToPixels(240), ui::twipsToPixels(1710),
                    ui::twipsToPixels(600));
    text2_ = new QLineEdit(frame);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setGeometry(ui::twipsToPixels(5280), ui::twipsToPixels(240), ui::twipsToPixels(2055),
                        ui::twipsToPixels(375));
    find_ = new QPushButton(QStringLiteral("Find"), frame);
    find_->setObjectName(QStringLiteral("Command1"));
    find_->setGeometry(ui::twipsToPixels(6360), ui::twipsToPixels(720), ui::twipsToPixels(975),
                       ui::twipsToPixels(360));
    ok_ = new QPushButton(QStringLiteral("&Ok"), frame);
    ok_->setObjectName(QStringLiteral("cmdok"));
    ok_->setGeometry(ui::twipsToPixels(2040), ui::twipsToPixels(1320), ui::twipsToPixels(1455),
                     ui::twipsToPixels(375));
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), frame);
    cancel_->setObjectName(QStringLiteral("cmdcancel"));
    cancel_->setGeometry(ui::twipsToPixels(3495), ui::twipsToPixels(1320), ui::twipsToPixels(1455),
                         ui::twipsToPixels(375));
    connect(find_, &QPushButton::clicked, this, [this] { find(text2_->text()); });
    connect(ok_, &QPushButton::clicked, this, &frmMultiupdate::cmdok_Click);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (loading_ || !item || item->column() == markColumn()) return;
        grid_->setTextMatrix(item->row(), markColumn(), QStringLiteral("Y"));
    });
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
}

int frmMultiupdate::markColumn() const {
    return int(fldcoll.size());
}

bool frmMultiupdate::load() {
    Tag = metag;
    ok_->setEnabled(!hideok);
    try {
        loadgrid();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Grid view of ") + tabname, false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
        return false;
    }
    return true;
}

void frmMultiupdate::loadgrid() {
    QStringList cols;
    for (const FldProps& f : fldcoll) cols << f.FLDNAME;
    QString sql = QStringLiteral("select ") + cols.join(QLatin1Char(',')) +
                  QStringLiteral(" from ") + tabname;
    if (!WhereClause.trimmed().isEmpty()) sql += QStringLiteral(" where ") + WhereClause;
    if (!currorder.trimmed().isEmpty()) sql += QStringLiteral(" order by ") + currorder;
    db::Recordset rs;
    core::OpenRecordset(rs, sql, core::KeysetCursor, core::ReadOnlyLock);
    loading_ = true;
    grid_->clear();
    grid_->setCols(int(fldcoll.size()) + 1);
    grid_->setRows(std::max(2, rs.recordCount() + 1));
    grid_->setFixedRows(1);
    masked_.assign(fldcoll.size(), false);
    for (int c = 0; c < int(fldcoll.size()); ++c) {
        grid_->setTextMatrix(0, c, fldcoll[size_t(c)].FLDNAME);
        masked_[size_t(c)] = RecordsetModel::isPasswordColumn(fldcoll[size_t(c)].FLDNAME);
    }
    int row = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
        for (int c = 0; c < int(fldcoll.size()); ++c) {
            const QString text = core::ToStr(rs.value(c));
            grid_->setTextMatrix(row, c, masked_[size_t(c)] && !text.isEmpty() ? kMask : text);
            if (QTableWidgetItem* it = grid_->item(row, c)) {
                const FldProps& f = fldcoll[size_t(c)];
                // The code, columns the definition locks and passwords are not edited here.
                const bool editable = !f.Key && f.iseditable && !masked_[size_t(c)];
                it->setFlags(editable ? it->flags() | Qt::ItemIsEditable
                                      : it->flags() & ~Qt::ItemIsEditable);
            }
        }
        grid_->setTextMatrix(row, markColumn(), QString());
    }
    grid_->setColWidth(0, 2000);
    if (grid_->cols() > 2) grid_->setColWidth(1, 2500);
    grid_->setColWidth(markColumn(), 0);
    grid_->setFixedCols(1);
    loading_ = false;
}

int frmMultiupdate::changedRows() const {
    int n = 0;
    for (int r = 1; r < grid_->rows(); ++r)
        if (grid_->textMatrix(r, markColumn()) == QLatin1String("Y")) ++n;
    return n;
}

bool frmMultiupdate::find(const QString& text) {
    int col = 0;
    for (int c = 0; c < int(fldcoll.size()); ++c)
        if (fldcoll[size_t(c)].FLDNAME.trimmed().compare(currorder.trimmed(),
                                                         Qt::CaseInsensitive) == 0)
            col = c;
    const QString t = text.trimmed().toUpper();
    for (int r = 1; r < grid_->rows(); ++r) {
        if (grid_->textMatrix(r, col).trimmed().toUpper().startsWith(t)) {
            grid_->setFocus();
            grid_->setCurrent(r, col);
            grid_->scrollToItem(grid_->item(r, col));
            return true;
        }
    }
    ui::msgBox(QStringLiteral("Sorry not found"));
    grid_->setFocus();
    return false;
}

void frmMultiupdate::cmdok_Click() {
    // A value still open in a cell editor is part of what the user saves:
    // taking the focus from the editor writes it into its cell.
    if (QWidget* f = QApplication::focusWidget(); f && grid_->isAncestorOf(f) && f != grid_)
        f->clearFocus();
    const QString r = MasterRecordHookForTag(Tag, QStringLiteral("OK"));
    if (r == QLatin1String("E")) {
        ui::msgBox(
            QStringLiteral("Sorry there is some error, Changes are not saved, Pls try later"));
        return;
    }
    if (r == QLatin1String("X")) {
        accept();
        return;
    }
    db::Connection& conn = core::SharedConnection();
    QStringList tableCols;
    for (const db::ColumnInfo& c : conn.columns(tabname)) tableCols << c.name.toUpper();
    try {
        conn.beginTransaction();
        for (int row = 1; row < grid_->rows(); ++row) {
            const QString code = grid_->textMatrix(row, 0);
            if (grid_->textMatrix(row, markColumn()) != QLatin1String("Y") ||
                code.trimmed().isEmpty())
                continue;
            QStringList sets;
            db::Params params;
            for (int c = 1; c < int(fldcoll.size()); ++c) {
                if (masked_[size_t(c)]) continue;
                sets << fldcoll[size_t(c)].FLDNAME.trimmed() + QStringLiteral(" = ?");
                const QString text = grid_->textMatrix(row, c);
                params.push_back(base::Value(text));
            }
            if (tableCols.contains(QStringLiteral("ISUPLOADED")))
                sets << QStringLiteral("isuploaded = 0");
            if (tableCols.contains(QStringLiteral("ISMODIFIED")))
                sets << QStringLiteral("isModified = 1");
            if (sets.isEmpty()) continue;
            params.push_back(base::Value(code));
            conn.execute(QStringLiteral("update ") + tabname + QStringLiteral(" set ") +
                             sets.join(QLatin1Char(',')) + QStringLiteral(" where code = ?"),
                         params);
        }
        conn.commit();
    } catch (const base::Error& e) {
        conn.rollback();
        core::LogError(QStringLiteral("Grid view save of ") + tabname, false, 1, &e);
        ui::msgBox(QStringLiteral("Error has ocurred in execution query ") + e.description(),
                   ui::Critical);
        return;
    }
    accept();
}

}  // namespace masters
