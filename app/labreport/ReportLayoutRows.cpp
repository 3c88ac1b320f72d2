/*
 * Saves the values of key-less layout tables, so no row can be addressed by a where clause of its
 * own. One path updates whatever rows are there or inserts the first one; the other deletes and
 * inserts. Both use the caller's connection or the one core::ConnOr picks, and keep their steps in
 * one transaction. The rich-text and heading functions below choose the table and column and go
 * through the update path, so the other columns of the row keep their values.
 */
#include "ReportLayoutRows.h"

#include <QTextDocument>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/masters/RichTextEditing.h"
#include "platform/rtf/RichTextBox.h"

namespace labreport {

namespace {

// The table name goes straight into the SQL text because a name cannot be a bound parameter, so
// pass a fixed name from code.
bool hasRows(db::Connection& conn, const QString& table) {
    db::Recordset rs = conn.query(QStringLiteral("select count(*) from %1").arg(table));
    return !rs.eof() && core::ToDbl(rs.value(0)) > 0;
}

}  // namespace

void WriteEveryRowOrInsert(const QString& table, const core::RowValues& values,
                           db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    core::InTransaction(c, [&] {
        // The condition 1=1 matches all rows, which keeps duplicates equal; the empty condition in
        // the other branch makes WriteRow insert.
        if (hasRows(c, table))
            core::WriteRow(table, values, QStringLiteral("1=1"), {}, &c);
        else
            core::WriteRow(table, values, {}, {}, &c);
    });
}

void ReplaceWithOneRow(const QString& table, const core::RowValues& values, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    core::InTransaction(c, [&] {
        // Unlike the update path, columns missing from the values are not kept: the old row is
        // gone before the insert.
        c.execute(QStringLiteral("delete from %1").arg(table));
        core::WriteRow(table, values, {}, {}, &c);
    });
}

QString RichTextColumnName(RichTextColumn column) {
    switch (column) {
        case RichTextColumn::RepWnHD:
            return QStringLiteral("RepWnHD");
        case RichTextColumn::RepWnFT:
            return QStringLiteral("RepWnFT");
        case RichTextColumn::RepWnAdHD:
            return QStringLiteral("RepWnAdHD");
        case RichTextColumn::RctWnHD:
            return QStringLiteral("RctWnHD");
        case RichTextColumn::RctWnFT:
            return QStringLiteral("RctWnFT");
    }
    return {};
}

void StoreRichText(RichTextColumn column, const QString& rtf, db::Connection* conn) {
    WriteEveryRowOrInsert(QStringLiteral("RFORMAT"),
                          {{RichTextColumnName(column), base::Value(rtf)}}, conn);
}

void UpdateRichText(RichTextColumn column, rtf::RichTextBox* box, QWidget* parent) {
    // An empty box holds no text, not the frame of an empty document: leaving the
    // editor unchanged then stores an empty text.
    const QString current = box->document()->isEmpty() ? QString() : box->TextRTF();
    const QString text =
        masters::EditRichText(current, QStringLiteral("Rich Text Box"), {}, parent);
    box->setTextRTF(text);
    StoreRichText(column, text);
}

void StoreDosHeading(const QString& text, db::Connection* conn) {
    WriteEveryRowOrInsert(QStringLiteral("Dosformat"),
                          {{QStringLiteral("doshead"), base::Value(text)}}, conn);
}

}  // namespace labreport
