#include "BookingMasters.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolTip>
#include <algorithm>

#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/RowSave.h"

namespace booking {

void AddMasterCode(const QString& table, const QString& text, db::Connection* connection) {
    db::Connection& conn = core::ConnOr(connection);
    const QString code = core::TextAsStored(table, QStringLiteral("code"), text.trimmed(), &conn);
    if (code.trimmed().isEmpty()) return;
    if (!conn.query(QStringLiteral("select code from ") + table + QStringLiteral(" where code = ?"),
                    {code})
             .eof())
        return;
    core::ColumnValues c;
    core::AddColumnValue(c, QStringLiteral("code"), code);
    core::SaveRecord(table, QStringLiteral("I"), c, {}, &conn);
}

namespace {

int shortest(std::initializer_list<StoredColumn> columns, db::Connection* conn) {
    int limit = 0;
    for (const StoredColumn& c : columns) {
        const int n = core::StoredTextLength(QLatin1String(c.table), QLatin1String(c.column), conn);
        if (n > 0) limit = limit == 0 ? n : std::min(limit, n);
    }
    return limit;
}

}  // namespace

QString FullBoxText(int limit) {
    return QStringLiteral(
               "This box keeps at most %1 characters; what goes beyond them is not "
               "taken.")
        .arg(limit);
}

namespace {

// A box that is full says so where it is, at the key or paste it does not take:
// what was typed is never cut without a word.
void tellFull(QWidget* box) {
    const int limit = box->property("storedLength").toInt();
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), FullBoxText(limit), box);
}

// Whether the box is watched already: the screens set their limits at every load.
bool watchedBefore(QWidget* box, int limit) {
    const bool before = box->property("storedLength").isValid();
    box->setProperty("storedLength", limit);
    return before;
}

}  // namespace

void LimitToColumns(QLineEdit* box, std::initializer_list<StoredColumn> columns,
                    db::Connection* conn) {
    const int limit = shortest(columns, conn);
    if (limit <= 0) return;
    box->setMaxLength(limit);
    if (watchedBefore(box, limit)) return;
    QObject::connect(box, &QLineEdit::inputRejected, box, [box] {
        if (box->text().size() >= box->maxLength()) tellFull(box);
    });
}

void LimitToColumns(QPlainTextEdit* box, std::initializer_list<StoredColumn> columns,
                    db::Connection* conn) {
    const int limit = shortest(columns, conn);
    if (limit <= 0) return;
    if (watchedBefore(box, limit)) return;
    // A plain text box has no limit of its own: what goes past it, typed or pasted,
    // is taken off again at once, where the cursor is.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        const int limit = box->property("storedLength").toInt();
        const QString text = box->toPlainText();
        if (text.size() <= limit) return;
        QTextCursor cursor = box->textCursor();
        const int over = int(text.size()) - limit;
        const int end = cursor.position();
        const int start = std::max(0, end - over);
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        if (box->toPlainText().size() > limit) {
            // The cursor was too near the start: the end goes instead.
            QTextCursor tail(box->document());
            tail.movePosition(QTextCursor::End);
            tail.setPosition(limit, QTextCursor::KeepAnchor);
            tail.removeSelectedText();
        }
        if (box->hasFocus()) tellFull(box);
    });
}

}  // namespace booking
