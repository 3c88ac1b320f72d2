#include "listsmall.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "AppState.h"
#include "ColumnSearch.h"
#include "Conversions.h"
#include "ListRows.h"
#include "RecordsetModel.h"
#include "Statements.h"
#include "ValueTests.h"
#include "detail/ErrorText.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace masters {

listsmall::listsmall(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("listsmall"));
    setWindowTitle(QStringLiteral("srchform"));
    RS1 = std::make_shared<db::Recordset>();
    resize(ui::twipsToPixels(5310), ui::twipsToPixels(3945));
    grid_ = ui::placeInTwips<QTableView>(this, "DataGrid1", 0, 0, 3495, 1815);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    model_ = new RecordsetModel(RS1, this);
    grid_->setModel(model_);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid()) return;
                if (listQuery)
                    current_ = current.row();
                else
                    RS1->setAbsolutePosition(current.row() + 1);
            });
    auto* ok = ui::placeInTwips<QPushButton>(this, "OK", 1200, 1920, 2415, 375);
    ok->setText(QStringLiteral("&Ok"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    label1_ = ui::placeInTwips<QLabel>(this, "Label1", 1200, 2400, 3255, 255);
    orderLabel_ = ui::placeInTwips<QLabel>(this, "Label3", 120, 2880, 2055, 255);
    orderLabel_->setText(QStringLiteral("Viewing in Order"));
    template_ = ui::placeInTwips<QPushButton>(this, "Command0", 100, 3240, 1335, 375);
    template_->setText(QStringLiteral("Command1"));
    template_->hide();
    list1_ = ui::placeInTwips<QListWidget>(this, "List1", 3120, 3000, 735, 1035);
    auto* eq = ui::placeInTwips<QLabel>(this, "Label2", 3960, 3120, 375, 375);
    eq->setText(QStringLiteral("="));
    text1_ = ui::placeInTwips<QLineEdit>(this, "Text1", 4440, 3120, 855, 375);
    auto* seek = ui::placeInTwips<QPushButton>(this, "seek", 3960, 3600, 1095, 375);
    seek->setText(QStringLiteral("&Find"));
    connect(seek, &QPushButton::clicked, this, [this] { seekClicked(); });
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void listsmall::showEvent(QShowEvent* event) {
    load();
    QDialog::showEvent(event);
    grid_->setFocus();
    // A list read on demand is counted once it is on screen, aside.
    CountAfterPaint(grid_->viewport(), this, rows_, [this] { model_->rowsGrew(); });
}

void listsmall::load() {
    if (loaded_) return;
    loaded_ = true;
    reshow = false;
    if (!RS1) RS1 = std::make_shared<db::Recordset>();
    useRows();
    list1_->clear();
    for (int f = 0; f < rows_->fieldCount(); ++f) list1_->addItem(rows_->field(f).name);
    if (list1_->count() > 0) list1_->setCurrentRow(0);
    prkey.clear();
    label1_->clear();
    Orders.clear();
    for (const QString& o : ordstr.trimmed().split(QLatin1Char('`')))
        if (!o.trimmed().isEmpty()) Orders << o;
    const QRect t = template_->geometry();
    for (int k = 0; k < Orders.size(); ++k) {
        auto* b = new QPushButton(Orders[k], this);
        b->setObjectName(QStringLiteral("Command0(%1)").arg(k + 1));
        b->setAutoDefault(false);
        b->setGeometry(ui::twipsToPixels(100 + 1335 * k), t.top(), t.width(), t.height());
        b->installEventFilter(this);
        b->show();
        connect(b, &QPushButton::clicked, this, [this, k] { orderClicked(k); });
        buttons_.push_back(b);
    }
    orderLabel_->setText(QStringLiteral("Current Order  ") + corder);
    if (rows_->rowCount() > 0) setCurrentRow(0);
}

void listsmall::useRows() {
    rows_ = RowsOf(listQuery, RS1);
    model_->setRows(rows_);
    current_ = -1;
}

int listsmall::currentRow() const {
    if (listQuery) return current_;
    const int pos = RS1->absolutePosition();
    return pos > 0 ? pos - 1 : -1;
}

void listsmall::setCurrentRow(int row) {
    model_->rowsGrew();
    if (row < 0 || row >= model_->rowCount()) return;
    if (listQuery)
        current_ = row;
    else
        RS1->setAbsolutePosition(row + 1);
    const QModelIndex i = model_->index(row, 0);
    grid_->selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(i);
}

void listsmall::orderClicked(int k) {
    auto fresh = std::make_shared<db::Recordset>();
    std::shared_ptr<db::ListQuery> freshList;
    try {
        if (listQuery)
            freshList = core::OpenListQuery(sqlquery, Orders[k], QString(), nullptr);
        else
            core::OpenRecordset(*fresh, sqlquery + QStringLiteral(" order by ") + Orders[k], 1, 3,
                                nullptr);
    } catch (const std::exception& e) {
        ui::msgBox(detail::DescriptionOf(e));
        return;
    }
    grid_->hide();
    if (listQuery)
        listQuery = std::move(freshList);
    else
        *RS1 = std::move(*fresh);
    useRows();
    if (rows_->rowCount() > 0) setCurrentRow(0);
    corder = Orders[k];
    orderLabel_->setText(QStringLiteral("Current Order ") + corder);
    grid_->show();
}

bool listsmall::typedSearchApplies() const {
    if (corder.trimmed().isEmpty() || !rows_) return false;
    const int field = rows_->fieldIndex(corder.trimmed());
    return field >= 0 && !core::IsNumericType(rows_->field(field).type);
}

void listsmall::typeSearchKey(QChar ch) {
    if (!typedSearchApplies()) return;
    if (ch == QLatin1Char('\b')) {
        prkey.chop(1);
    } else if (ch.unicode() >= 32 && ch.unicode() <= 126) {
        const int row =
            rows_->findPrefix(rows_->fieldIndex(corder.trimmed()), (prkey + ch).trimmed());
        if (row >= 0) {
            prkey += ch;
            setCurrentRow(row);
        }
    }
    label1_->setText(prkey);
}

void listsmall::seekClicked() {
    if (rows_->rowCount() == 0) return;
    const int field = qMax(0, list1_->currentRow());
    const int remembered = currentRow();
    const QString text = text1_->text();
    if (!core::IsNumericType(rows_->field(field).type)) {
        const int r = rows_->scan(0, -1, field, [&](const base::Value& v) {
            return core::ToStr(v).left(text.size()) == text;
        });
        if (r >= 0) {
            setCurrentRow(r);
            return;
        }
    }
    ui::msgBox(QStringLiteral("Value not found"));
    setCurrentRow(remembered);
}

bool listsmall::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || qobject_cast<QLineEdit*>(watched))
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!typedSearchApplies()) return QDialog::eventFilter(watched, event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        accept();
        return true;
    }
    // Typed letters are the list's search: taken here, so that they neither move
    // the grid a second way nor travel on to the parents.
    if (key->key() == Qt::Key_Backspace) {
        typeSearchKey(QLatin1Char('\b'));
        return true;
    }
    const QString text = key->text();
    if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 126 &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typeSearchKey(text[0]);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace masters
