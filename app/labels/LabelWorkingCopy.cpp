/*
 * Holds the label being designed in two working tables and carries it to and from the stored ones.
 * create() names and makes the tables, copyStored() fills them, the item commands change single
 * rows, save() writes the rows back and drop() ends the copy. The two table names and the
 * connection are the only state in the object; the edits themselves live in the database, so each
 * command is a query or statement of its own. Items are addressed by code and mcode together,
 * which is why copyStored() gives every item a code that no other item of the label has.
 */
#include "LabelWorkingCopy.h"

#include <QSet>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/RowSave.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/TableDeclarations.h"
#include "app/core/TempTables.h"
#include "app/core/TextUtilities.h"

namespace labels {

// Each entry is a column's plain name, a comma, and its definition in SQL. There is no `tablename`
// column, so the label's source table has to travel beside the working copy, out through
// copyStored() and back in through save().
QStringList WorkingSheetDeclarations() {
    return {QStringLiteral("code,code char(30)  null  "),
            QStringLiteral("name,name char(30)  null  "),
            QStringLiteral("lquery,lquery memo  null  "),
            QStringLiteral("tmaster,tmaster  char(50)  null "),
            QStringLiteral("topmargin,topmargin  FLOAT null  "),
            QStringLiteral("leftmargin,leftmargin  FLOAT null  "),
            QStringLiteral("width,width  FLOAT null  "),
            QStringLiteral("height,height  FLOAT null  "),
            QStringLiteral("horzdiff,horzdiff  float null  "),
            QStringLiteral("vertdiff,vertdiff  float null  "),
            QStringLiteral("horzlnum,horzlnum  integer null  "),
            QStringLiteral("vertlnum,vertlnum  integer null  ")};
}

// In the entries for `top` and `left` only the definition after the comma takes the name from
// SqlColumnName; the part before it stays plain. `sel` exists only in this working table.
QStringList WorkingItemDeclarations() {
    return {QStringLiteral("code,code char(30)  null  "),
            QStringLiteral("mcode,mcode char(30)  null  "),
            QStringLiteral("tag,tag char(30)  null  "),
            QStringLiteral("scaption,scaption memo  null  "),
            QStringLiteral("sel,sel char(1)  null  "),
            QStringLiteral("top,") + core::SqlColumnName(QStringLiteral("top")) +
                QStringLiteral("  FLOAT null  "),
            QStringLiteral("left,") + core::SqlColumnName(QStringLiteral("left")) +
                QStringLiteral("  FLOAT null  "),
            QStringLiteral("width,width  FLOAT null  "),
            QStringLiteral("height,height  FLOAT null  "),
            QStringLiteral("fontsize,fontsize  integer null  "),
            QStringLiteral("fontname,fontname  char(40) null  "),
            QStringLiteral("nochar,nochar  integer null  "),
            QStringLiteral("type,type char(1)  null  "),
            QStringLiteral("nbarwidth,nbarwidth  FLOAT null  "),
            QStringLiteral("symb,symb  integer null  ")};
}

namespace {

// Starts with a blank so that it can follow a table name or a set clause directly. Its two
// placeholders come last in each statement built with it, so the parameters must end with code,
// then mcode; the added test on `sel` takes no parameter.
const QString kItemWhere = QStringLiteral(" where code = ? and mcode = ?");

// The columns that Open and Save copy, in the order Save writes them; the numbers
// go through ToDbl, the texts through ToStr.
struct CopiedColumn {
    const char* name;
    bool number;
};
// `sel` is left out, so a selection made in the designer is not carried into the stored rows. A
// column added to the items has to be listed here and in WorkingItemDeclarations() to survive
// opening and saving.
constexpr CopiedColumn kItemColumns[] = {{"code", false},     {"mcode", false},    {"type", false},
                                         {"scaption", false}, {"tag", false},      {"top", true},
                                         {"left", true},      {"width", true},     {"height", true},
                                         {"fontsize", true},  {"fontname", false}, {"nochar", true},
                                         {"nbarwidth", true}, {"symb", true}};
constexpr CopiedColumn kSheetColumns[] = {
    {"code", false},      {"name", false},    {"lquery", false},  {"topmargin", true},
    {"leftmargin", true}, {"horzdiff", true}, {"vertdiff", true}, {"width", true},
    {"height", true},     {"horzlnum", true}, {"vertlnum", true}};

// A column missing from the records is converted from an empty value instead of being left out, so
// the row written has the same set of columns whatever the source holds.
base::Value copied(const db::Recordset& rs, const CopiedColumn& c) {
    const int f = rs.fieldIndex(QLatin1String(c.name));
    const base::Value v = f < 0 ? base::Value() : rs.value(f);
    if (c.number) return core::ToDbl(v);
    return core::ToStr(v);
}

// Tells a real value from a missing column, a null and blank text, a difference that is lost once
// copied() has converted the value.
bool present(const db::Recordset& rs, const char* name) {
    const int f = rs.fieldIndex(QLatin1String(name));
    return f >= 0 && !rs.value(f).isNullOrEmpty() && !core::ToStr(rs.value(f)).trimmed().isEmpty();
}

}  // namespace

db::Connection& LabelWorkingCopy::conn() const {
    return core::ConnOr(conn_);
}

// Emptying comes last because a table may already stand under the chosen name, and its old rows
// would mix with the label opened next.
void LabelWorkingCopy::create() {
    sheetTable = core::TempTableName(QStringLiteral("tmpmastab"));
    core::EnsureTable(WorkingSheetDeclarations(), sheetTable, conn_);
    itemTable = core::TempTableName(QStringLiteral("tmplab"));
    core::EnsureTable(WorkingItemDeclarations(), itemTable, conn_);
    empty();
}

// The tests on the names let this run before create() or after drop(), when the statement would
// otherwise name no table.
void LabelWorkingCopy::empty() {
    if (!sheetTable.isEmpty()) core::ExecuteSql(QStringLiteral("delete from ") + sheetTable, conn_);
    if (!itemTable.isEmpty()) core::ExecuteSql(QStringLiteral("delete from ") + itemTable, conn_);
}

// With the names cleared, a second drop() or a later empty() does nothing and readSheet() answers
// false. The item commands make no such test and need create() first.
void LabelWorkingCopy::drop() {
    if (!itemTable.isEmpty()) core::DropRunTable(itemTable, conn_);
    if (!sheetTable.isEmpty()) core::DropRunTable(sheetTable, conn_);
    itemTable.clear();
    sheetTable.clear();
}

// Nothing is deleted here: the rows are added to whatever the working tables hold, so they must
// have been emptied before. When no sheet is found, `tablename` keeps the value the caller gave
// it.
bool LabelWorkingCopy::copyStored(const QString& code, QString* tablename) {
    const QString key = code.trimmed();
    db::Recordset sheet =
        conn().query(QStringLiteral("select * from labelmast where code = ?"), {key});
    const bool found = !sheet.eof();
    if (found) {
        core::ColumnValues cols;
        for (const CopiedColumn& c : kSheetColumns) {
            base::Value v = copied(sheet, c);
            // The code is trimmed because readSheet() looks the row up by a trimmed code.
            if (!c.number && (QLatin1String(c.name) == QLatin1String("code") ||
                              QLatin1String(c.name) == QLatin1String("lquery")))
                v = v.toText().trimmed();
            core::AddColumnValue(cols, QLatin1String(c.name), v);
        }
        core::SaveRecord(sheetTable, QStringLiteral("I"), cols, {}, conn_);
        if (tablename) *tablename = core::ToStr(sheet.value(QStringLiteral("tablename"))).trimmed();
    }
    db::Recordset items =
        conn().query(QStringLiteral("select * from minilabel where mcode = ?"), {key});
    // Every command acts on one item by its code: an item stored without a code of
    // its own (the automatic label's are blank) gets a free one here, and Save
    // stores it so.
    QSet<QString> stored;
    // All stored codes are collected before any is handed out, so that a new code cannot take one
    // that belongs to an item further on. With the codes blank, MCD00001, blank, the first item
    // gets MCD00002, the second keeps its own and the third gets MCD00003.
    for (items.moveFirst(); !items.eof(); items.moveNext())
        stored.insert(core::ToStr(items.value(QStringLiteral("code"))).trimmed());
    QSet<QString> used;
    QString next = QStringLiteral("MCD00000");
    // The first pass left the recordset at its end, so it has to be rewound.
    for (items.moveFirst(); !items.eof(); items.moveNext()) {
        core::ColumnValues cols;
        for (const CopiedColumn& c : kItemColumns) {
            base::Value v = copied(items, c);
            if (QLatin1String(c.name) == QLatin1String("code")) {
                QString code = v.toText().trimmed();
                // A repeated code counts like a blank one: the first item that has it keeps it,
                // and later ones get a new code. Otherwise a move or delete meant for one of them
                // would act on both.
                if (code.isEmpty() || used.contains(code)) {
                    // `next` carries on from the last code given instead of starting over, and is
                    // checked against the codes of both sets.
                    do next = core::NextCode(next);
                    while (stored.contains(next) || used.contains(next));
                    code = next;
                }
                used.insert(code);
                v = code;
            }
            core::AddColumnValue(cols, QLatin1String(c.name), v);
        }
        core::SaveRecord(itemTable, QStringLiteral("I"), cols, {}, conn_);
    }
    return found;
}

// `code` only picks the stored rows to remove; the rows inserted keep the code and mcode they have
// in the working tables. Replacing everything, instead of updating row by row, also makes items
// deleted in the designer disappear from the stored label. If the working tables are empty, the
// stored label is removed and nothing takes its place.
void LabelWorkingCopy::save(const QString& code, const QString& tablename) {
    const QString key = code.trimmed();
    db::Recordset items = conn().query(QStringLiteral("select * from ") + itemTable);
    db::Recordset sheets = conn().query(QStringLiteral("select * from ") + sheetTable);
    // The deletes and inserts must stay in this one transaction, since between them the stored
    // label is missing or incomplete.
    core::InTransaction(conn(), [&] {
        core::ExecuteSqlWith(QStringLiteral("delete from minilabel where mcode = ?"), {key}, conn_);
        for (; !items.eof(); items.moveNext()) {
            core::ColumnValues cols;
            for (const CopiedColumn& c : kItemColumns) {
                // An item made here without a narrow bar width is stored without one.
                if (QLatin1String(c.name) == QLatin1String("nbarwidth") &&
                    !present(items, "nbarwidth"))
                    continue;
                core::AddColumnValue(cols, QLatin1String(c.name), copied(items, c));
            }
            core::SaveRecord(QStringLiteral("minilabel"), QStringLiteral("I"), cols, {}, conn_);
        }
        core::ExecuteSqlWith(QStringLiteral("delete from labelmast where code = ?"), {key}, conn_);
        for (; !sheets.eof(); sheets.moveNext()) {
            core::ColumnValues cols;
            for (const CopiedColumn& c : kSheetColumns)
                core::AddColumnValue(cols, QLatin1String(c.name), copied(sheets, c));
            // The working sheet has no such column, so the value comes from the caller.
            core::AddColumnValue(cols, QStringLiteral("tablename"), tablename);
            core::SaveRecord(QStringLiteral("labelmast"), QStringLiteral("I"), cols, {}, conn_);
        }
    });
}

// The sheet passes through SheetFromRecord, so its cell counts are held within bounds as for a
// stored one. Its `tablename` comes back empty because the working table has no such column.
bool LabelWorkingCopy::readSheet(const QString& code, LabelSheet& sheet) {
    if (sheetTable.isEmpty()) return false;
    db::Recordset rs = conn().query(
        QStringLiteral("select * from ") + sheetTable + QStringLiteral(" where code = ?"),
        {code.trimmed()});
    if (rs.eof()) return false;
    sheet = SheetFromRecord(rs);
    return true;
}

// No order is asked for, so the rows come as the database gives them; a caller that needs `top`,
// then `left`, as ReadLabelItems gives, has to sort them.
std::vector<LabelItem> LabelWorkingCopy::items(const QString& mcode) {
    db::Recordset rs = conn().query(
        QStringLiteral("select * from ") + itemTable + QStringLiteral(" where mcode = ?"),
        {mcode.trimmed()});
    std::vector<LabelItem> out;
    for (; !rs.eof(); rs.moveNext()) out.push_back(ItemFromRecord(rs));
    return out;
}

bool LabelWorkingCopy::hasItem(const QString& code, const QString& mcode) {
    return !conn()
                .query(QStringLiteral("select code from ") + itemTable + kItemWhere,
                       {code.trimmed(), mcode.trimmed()})
                .eof();
}

// Does not look for an existing row with the same codes, so the caller should pass a code that is
// free, such as one from newItemCode() or nextFieldCode(). The font, fixed text and selection
// columns are not written.
void LabelWorkingCopy::addItem(const QString& code, const QString& mcode, const QString& type,
                               double top, double left, double width, double height,
                               const QString& tag, int nochar) {
    core::ColumnValues cols;
    core::AddColumnValue(cols, QStringLiteral("code"), code.trimmed());
    core::AddColumnValue(cols, QStringLiteral("mcode"), mcode.trimmed());
    core::AddColumnValue(cols, QStringLiteral("type"), type);
    if (!tag.isEmpty()) core::AddColumnValue(cols, QStringLiteral("tag"), tag);
    if (nochar != 0) core::AddColumnValue(cols, QStringLiteral("nochar"), nochar);
    core::AddColumnValue(cols, QStringLiteral("top"), top);
    core::AddColumnValue(cols, QStringLiteral("left"), left);
    core::AddColumnValue(cols, QStringLiteral("width"), width);
    core::AddColumnValue(cols, QStringLiteral("height"), height);
    core::SaveRecord(itemTable, QStringLiteral("I"), cols, {}, conn_);
}

bool LabelWorkingCopy::toggleSelection(const QString& code, const QString& mcode) {
    const db::Params key{code.trimmed(), mcode.trimmed()};
    db::Recordset rs =
        conn().query(QStringLiteral("select sel from ") + itemTable + kItemWhere, key);
    if (rs.eof()) {
        core::ColumnValues cols;
        core::AddColumnValue(cols, QStringLiteral("code"), code.trimmed());
        core::AddColumnValue(cols, QStringLiteral("mcode"), mcode.trimmed());
        core::AddColumnValue(cols, QStringLiteral("sel"), QStringLiteral("T"));
        core::SaveRecord(itemTable, QStringLiteral("I"), cols, {}, conn_);
        return true;
    }
    // `selected` is the state after the flip, not the one read. A stored "T" gives false and
    // writes "F"; "F", blank or any other text gives true and writes "T".
    const bool selected = core::ToStr(rs.value(0)).trimmed() != QLatin1String("T");
    core::ExecuteSqlWith(
        QStringLiteral("update ") + itemTable + QStringLiteral(" set sel = ?") + kItemWhere,
        {selected ? QStringLiteral("T") : QStringLiteral("F"), code.trimmed(), mcode.trimmed()},
        conn_);
    return selected;
}

void LabelWorkingCopy::moveItem(const QString& code, const QString& mcode, double top,
                                double left) {
    // A missing item is first added with its codes alone, and the update below then places old and
    // new rows alike. A row added this way is given no type.
    if (!hasItem(code, mcode)) {
        core::ColumnValues cols;
        core::AddColumnValue(cols, QStringLiteral("code"), code.trimmed());
        core::AddColumnValue(cols, QStringLiteral("mcode"), mcode.trimmed());
        core::SaveRecord(itemTable, QStringLiteral("I"), cols, {}, conn_);
    }
    core::ExecuteSqlWith(QStringLiteral("update ") + itemTable + QStringLiteral(" set ") +
                             core::SqlColumnName(QStringLiteral("top")) + QStringLiteral(" = ?, ") +
                             core::SqlColumnName(QStringLiteral("left")) + QStringLiteral(" = ?") +
                             kItemWhere,
                         {top, left, code.trimmed(), mcode.trimmed()}, conn_);
}

// Each selected item is updated by its own statement, and the returned list lets the caller redraw
// those items without reading the table again. Only the values named by `kind` are taken from the
// reference: with Left and a reference at left 0.1, top 0.5, an item at left 1.1, top 0.7 ends at
// left 0.1, top 0.7.
std::vector<AlignedItem> LabelWorkingCopy::align(AlignKind kind, const QString& reference,
                                                 const QString& mcode) {
    const QString top = core::SqlColumnName(QStringLiteral("top"));
    const QString left = core::SqlColumnName(QStringLiteral("left"));
    // These are the only columns the alignment uses; ItemFromRecord reads the ones not selected as
    // empty or 0, so nothing else of `r` or `it` may be relied on below.
    const QString columns = QStringLiteral("code, ") + top + QStringLiteral(", ") + left +
                            QStringLiteral(", width, height");
    db::Recordset ref =
        conn().query(QStringLiteral("select ") + columns + QStringLiteral(" from ") + itemTable +
                         kItemWhere + QStringLiteral(" and sel = 'T'"),
                     {reference.trimmed(), mcode.trimmed()});
    std::vector<AlignedItem> changed;
    // Without a selected reference there is nothing to align on; 0 would move or
    // shrink every selected item.
    if (ref.eof()) return changed;
    const LabelItem r = ItemFromRecord(ref);
    db::Recordset rows =
        conn().query(QStringLiteral("select ") + columns + QStringLiteral(" from ") + itemTable +
                         QStringLiteral(" where mcode = ? and sel = 'T'"),
                     {mcode.trimmed()});
    for (; !rows.eof(); rows.moveNext()) {
        const LabelItem it = ItemFromRecord(rows);
        // The reference is selected too and would otherwise be updated with its own values and
        // reported as changed.
        if (it.code.trimmed() == reference.trimmed()) continue;
        AlignedItem a{it.code, it.left, it.top, it.width, it.height};
        QString set;
        db::Params values;
        // Each case must set as many values as its clause has placeholders, in the same order,
        // because the two codes for kItemWhere are appended after them. For Size and a reference
        // of 0.8 x 0.13 the parameters are 0.8, 0.13, code, mcode.
        switch (kind) {
            case AlignKind::Left:
                a.left = r.left;
                set = left + QStringLiteral(" = ?");
                values = {r.left};
                break;
            case AlignKind::Top:
                a.top = r.top;
                set = top + QStringLiteral(" = ?");
                values = {r.top};
                break;
            case AlignKind::Size:
                a.width = r.width;
                a.height = r.height;
                set = QStringLiteral("width = ?, height = ?");
                values = {r.width, r.height};
                break;
        }
        values.push_back(it.code);
        values.push_back(mcode.trimmed());
        core::ExecuteSqlWith(
            QStringLiteral("update ") + itemTable + QStringLiteral(" set ") + set + kItemWhere,
            values, conn_);
        // An item that already had the reference's value is listed as well.
        changed.push_back(a);
    }
    return changed;
}

bool LabelWorkingCopy::deleteSelected(const QString& code, const QString& mcode) {
    const db::Params key{code.trimmed(), mcode.trimmed()};
    // The query settles the return value before the row goes. An item that is missing and one that
    // is not selected both give false.
    if (conn()
            .query(QStringLiteral("select code from ") + itemTable + kItemWhere +
                       QStringLiteral(" and sel = 'T'"),
                   key)
            .eof())
        return false;
    core::ExecuteSqlWith(
        QStringLiteral("delete from ") + itemTable + kItemWhere + QStringLiteral(" and sel = 'T'"),
        key, conn_);
    return true;
}

// Nothing is reserved: until a row with the code is added, asking again for the same second gives
// the same code. At 143005 the codes run mcd143005, mcd143005a to mcd143005z, then mcd143005_1.
// Only items of this label are looked at, so another label may hold the same code.
QString LabelWorkingCopy::newItemCode(const QString& mcode, const QString& hhmmss) {
    const QString base = QStringLiteral("mcd") + hhmmss;
    if (!hasItem(base, mcode)) return base;
    for (char c = 'a'; c <= 'z'; ++c) {
        const QString code = base + QLatin1Char(c);
        if (!hasItem(code, mcode)) return code;
    }
    // More than 27 items in one second: count on until one is free.
    for (int n = 1;; ++n) {
        const QString code = base + QLatin1Char('_') + QString::number(n);
        if (!hasItem(code, mcode)) return code;
    }
}

// The search starts after `last`, so `last` itself is not returned even when it is free. With
// MCD00001 as `last` and MCD00002 already on the label, the result is MCD00003.
QString LabelWorkingCopy::nextFieldCode(const QString& last, const QString& mcode) {
    QString code = core::NextCode(last);
    while (hasItem(code, mcode)) code = core::NextCode(code);
    return code;
}

}  // namespace labels
