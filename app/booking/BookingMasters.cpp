#include "BookingMasters.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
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

void LimitToColumns(QLineEdit* box, std::initializer_list<StoredColumn> columns,
                    db::Connection* conn) {
    const int limit = shortest(columns, conn);
    if (limit > 0) box->setMaxLength(limit);
}

void LimitToColumns(QPlainTextEdit* box, std::initializer_list<StoredColumn> columns,
                    db::Connection* conn) {
    const int limit = shortest(columns, conn);
    if (limit <= 0) return;
    box->setProperty("storedLength", limit);
    // A plain text box has no limit of its own: what goes past it, typed or pasted,
    // is taken off again at once, where the cursor is.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, limit] {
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
    });
}

}  // namespace booking
