#include "listsmall.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include "AppState.h"
#include "ColumnSearch.h"
#include "Conversions.h"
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
                if (current.isValid()) RS1->setAbsolutePosition(current.row() + 1);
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
}

void listsmall::load() {
    if (loaded_) return;
    loaded_ = true;
    reshow = false;
    if (!RS1) RS1 = std::make_shared<db::Recordset>();
    model_->setRecordset(RS1);
    list1_->clear();
    for (int f = 0; f < RS1->fieldCount(); ++f) list1_->addItem(RS1->field(f).name);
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
    if (RS1->recordCount() > 0) setCurrentRow(0);
}

int listsmall::currentRow() const {
    const int pos = RS1->absolutePosition();
    return pos > 0 ? pos - 1 : -1;
}

void listsmall::setCurrentRow(int row) {
    if (row < 0 || row >= RS1->recordCount()) return;
    RS1->setAbsolutePosition(row + 1);
    const QModelIndex i = model_->index(row, 0);
    grid_->selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(i);
}

void listsmall::orderClicked(int k) {
    auto fresh = std::make_shared<db::Recordset>();
    try {
        core::OpenRecordset(*fresh, sqlquery + QStringLiteral(" order by ") + Orders[k], 1, 3,
                            nullptr);
    } catch (const std::exception& e) {
        ui::msgBox(detail::DescriptionOf(e));
        return;
    }
    grid_->hide();
    *RS1 = std::move(*fresh);
    model_->refresh();
    if (RS1->recordCount() > 0) setCurrentRow(0);
    corder = Orders[k];
    orderLabel_->setText(QStringLiteral("Current Order ") + corder);
    grid_->show();
}

bool listsmall::typedSearchApplies() const {
    if (corder.trimmed().isEmpty()) return false;
    const int field = RS1->fieldIndex(corder.trimmed());
    return field >= 0 && !core::IsNumericType(RS1->field(field).type);
}

void listsmall::typeSearchKey(QChar ch) {
    if (!typedSearchApplies()) return;
    if (ch == QLatin1Char('\b')) {
        prkey.chop(1);
    } else if (ch.unicode() >= 32 && ch.unicode() <= 126) {
        const int row =
            ColumnSearch(*RS1, RS1->fieldIndex(corder.trimmed())).find((prkey + ch).trimmed());
        if (row >= 0) {
            prkey += ch;
            setCurrentRow(row);
        }
    }
    label1_->setText(prkey);
}

void listsmall::seekClicked() {
    if (RS1->recordCount() == 0) return;
    const int field = qMax(0, list1_->currentRow());
    const int remembered = currentRow();
    const QString text = text1_->text();
    if (!core::IsNumericType(RS1->field(field).type)) {
        for (int r = 0; r < RS1->recordCount(); ++r) {
            if (core::ToStr(RS1->cell(r, field)).left(text.size()) == text) {
                setCurrentRow(r);
                return;
            }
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
