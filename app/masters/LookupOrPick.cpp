/*
 * Turns a typed code into a key the table holds. LookupOrPick first tests the code against the
 * table and returns at once when a row has it; otherwise it opens the list query and lets the user
 * choose in a single or multi-select window, or calls the add hook when the list is empty. Codes
 * that come out of the multi-select list, or are already chosen at entry, go back through the same
 * function as single lookups. The request is shared state: its order, direction, connection and
 * collections are changed on the way.
 */
#include "LookupOrPick.h"

#include <optional>

#include "AppState.h"
#include "Conversions.h"
#include "HookDispatch.h"
#include "HookSupport.h"
#include "Logs.h"
#include "MULSEL.h"
#include "Statements.h"
#include "detail/ErrorText.h"
#include "lISTfORM.h"
#include "platform/base/NumberText.h"

namespace masters {

namespace {

// The code as the value bound in the existence test: text for key type "S", a
// number otherwise; nothing when a numeric key's code is not a number, which
// then exists nowhere.
std::optional<base::Value> boundCode(const QString& keyType, const QString& code) {
    if (keyType == QLatin1String("S")) return base::Value(code);
    // Blanks around a number do no harm: " 12 " is bound as 12.
    if (auto n = base::parseNumber(code.trimmed())) return base::Value(*n);
    return std::nullopt;
}

// The text holds one placeholder, and both callers bind exactly one value. The extra condition
// therefore must not bring a placeholder of its own, and one that contains "or" needs its own
// brackets, since "and" binds tighter.
QString whereOf(const PickRequest& r) {
    QString where = QStringLiteral(" where ") + r.keyColumn + QStringLiteral(" = ?");
    if (!r.extraCondition.trimmed().isEmpty()) where += QStringLiteral(" and ") + r.extraCondition;
    return where;
}

// The key as the table stores it, or nothing when no row has the code.
std::optional<base::Value> storedKey(const PickRequest& r, const QString& code) {
    const auto bound = boundCode(r.keyType, code);
    if (!bound) return std::nullopt;
    db::Recordset rs = core::ConnOr(r.conn).query(
        QStringLiteral("select ") + r.keyColumn + QStringLiteral(" from ") + r.table + whereOf(r),
        {*bound});
    if (rs.eof()) return std::nullopt;
    // The column's value is returned, not the typed text, so the caller gets the table's own
    // spelling of the code.
    return rs.value(0);
}

QString backquoted(const db::Recordset& rs, const base::Collection& names, bool skipMissing) {
    QString text;
    for (const base::Value& name : names) {
        text += QLatin1Char('`');
        const QString column = core::ToStr(name);
        // The back-quote is already written, so a missing column leaves an empty place and the
        // later values keep their positions: names A, X, B with X missing and values 1 and 3 give
        // "`1``3", where B is still Token 4.
        if (skipMissing && rs.fieldIndex(column) < 0) continue;
        text += core::ToStr(rs.value(column));
    }
    return text;
}

// Field values of a code that exists, read by its stored key.
void appendExistingFields(PickRequest& r, const base::Value& key) {
    if (!r.fieldCollection) r.fieldCollection = std::make_shared<base::Collection>();
    const auto bound = boundCode(r.keyType, core::ToStr(key));
    db::Recordset rs = core::ConnOr(r.conn).query(
        QStringLiteral("select * from ") + r.table + whereOf(r), {bound ? *bound : key});
    // Nothing is appended here, so the collection then holds the names alone.
    if (rs.eof()) return;
    if (r.fieldCollection->count() == 1) {
        r.fieldCollection->add(rs.value(QStringLiteral("name")));
        return;
    }
    const base::Collection names = *r.fieldCollection;
    r.fieldCollection->add(backquoted(rs, names, true));
}

void appendListFields(PickRequest& r, const db::Recordset& rs) {
    if (!r.fieldCollection) r.fieldCollection = std::make_shared<base::Collection>();
    const base::Collection names = *r.fieldCollection;
    r.fieldCollection->add(backquoted(rs, names, false));
}

// A single-select lookup of one code with the list settings of the request.
QString nestedLookup(const PickRequest& r, const QString& code, bool returnFields) {
    // The new request leaves multiSelect off, so the lookup cannot come back to the multi-select
    // window. The field collection is shared by pointer, so an item appended there reaches the
    // collection of this request.
    PickRequest n;
    n.keyType = r.keyType;
    n.code = code;
    n.keyColumn = r.keyColumn;
    n.table = r.table;
    n.listQuery = r.listQuery;
    n.orderColumn = r.orderColumn;
    n.orderableColumns = r.orderableColumns;
    n.returnFields = returnFields;
    n.fieldCollection = r.fieldCollection;
    n.extraCondition = r.extraCondition;
    n.caption = r.caption;
    n.addNewHook = r.addNewHook;
    n.callingForm = r.callingForm;
    n.conn = r.conn;
    return LookupOrPick(n);
}

// Items count from 1. The collection must not be empty; both callers test its count first.
QString takeFirst(base::Collection& c) {
    const QString first = core::ToStr(c.item(1));
    c.remove(1);
    return first;
}

}  // namespace

QString LookupOrPick(PickRequest& r) {
    if (!r.conn) r.conn = &core::SharedConnection();
    // boundCode compares with a capital "S", so a lower-case "s" would otherwise be read as a
    // numeric key.
    r.keyType = r.keyType.toUpper();

    if (r.multiSelect) {
        if (!r.chosen) r.chosen = std::make_shared<base::Collection>();
        // With A and B chosen at entry, A is looked up and becomes the code, and B stays in the
        // collection; the test below then finds A and returns without the multi-select window. No
        // fields are asked for here, because an item appended now would be taken for a column name
        // by the append that follows.
        if (r.chosen->count() > 0) r.code = nestedLookup(r, takeFirst(*r.chosen), false);
    }

    if (const auto key = storedKey(r, r.code)) {
        if (r.returnFields) appendExistingFields(r, *key);
        return core::ToStr(*key);
    }

    // "lname||Name" is split into the expression "lname", which orders the list, and "Name", which
    // stays in orderColumn for the window and the caller. Without bars the whole text serves as
    // both.
    QString expression = r.orderColumn;
    const int bars = r.orderColumn.indexOf(QLatin1String("||"));
    if (bars >= 0) {
        expression = r.orderColumn.left(bars);
        r.orderColumn = r.orderColumn.mid(bars + 2);
    }
    if (r.direction.trimmed().isEmpty()) r.direction = QStringLiteral(" ASC ");
    // The list is read as the window shows it, never whole.
    std::shared_ptr<db::ListQuery> list =
        core::OpenListQuery(r.listQuery, expression, r.direction, r.conn);

    if (list->isEmpty()) {
        if (r.addNewHook.trimmed().isEmpty()) return {};
        // The hook is given the calling control, and the text found there afterwards is what gets
        // tested as the new code.
        HookArgs args{nullptr, r.callingControl, QString(), nullptr};
        const HookCall call = CallFieldHook(HookSite::PickAddNew, r.addNewHook, args);
        if (call.failed()) {
            ReportHookError(*call.error, r.addNewHook, QStringLiteral("Add New"));
            return {};
        }
        // A hook that reports an added entry gets it checked again, so the
        // caller receives the new code and not an empty one.
        if (call.result && r.callingControl) {
            if (const auto key = storedKey(r, hook::textOf(r.callingControl))) {
                if (r.returnFields) appendExistingFields(r, *key);
                return core::ToStr(*key);
            }
        }
        return {};
    }

    if (r.multiSelect) {
        // The members are filled before formuse, since that loads the list and a window loads only
        // once.
        MULSEL w(r.callingForm);
        w.EDITCOL = r.editColumns;
        w.tmpConn = r.conn;
        w.coll_AlreadySelectedItemsinCaseofMultiple = r.alreadySelected;
        w.TAGNAME = r.layoutTag;
        w.Query = r.listQuery;
        w.prevvalue = r.code;
        w.addfunc = r.addNewHook;
        w.currord = r.orderColumn;
        w.ordstr = r.orderableColumns;
        w.CODEFLD = r.codeColumn;
        w.listQuery = list;
        // The window works on the request's own collection, so the chosen codes need no copying
        // back.
        w.RETCOLL = r.chosen;
        w.deflens = r.columnWidths;
        w.formuse();
        w.setWindowTitle(r.caption);
        w.exec();
        if (w.wasCancelled()) r.escapePressed = true;
        // Ok with nothing ticked ends here too, with escapePressed left as it was.
        if (r.chosen->count() == 0) return {};
        return nestedLookup(r, takeFirst(*r.chosen), r.returnFields);
    }

    lISTfORM w(r.callingForm);
    w.tmpConn = r.conn;
    w.deflens = r.columnWidths;
    w.listQuery = list;
    w.inchkfl = true;
    w.ordstr = r.orderableColumns;
    w.sqlquery = r.listQuery;
    w.prevvalue = r.code;
    w.corder = r.orderColumn;
    w.ordtype = r.direction.trimmed();
    w.TAGNAME = r.layoutTag;
    w.setWindowTitle(r.caption);
    w.funccall = r.addNewHook;
    w.CALLFORM = r.callingForm;
    w.retcontrol = r.callingControl;
    w.load();
    w.formloadx();
    const int outcome = w.exec();
    if (outcome != QDialog::Accepted || w.isEscapePress) {
        r.escapePressed = true;
        return {};
    }
    // An entry was added from the list: the lookup starts over with the text of the calling
    // control, so a code that now exists is returned without a window, and one that does not opens
    // the list again.
    if (w.newadd) {
        PickRequest again = r;
        again.code = hook::textOf(r.callingControl);
        again.escapePressed = false;
        again.alreadySelected.reset();
        const QString found = LookupOrPick(again);
        // The second lookup worked on a copy, so the members that callers read back are carried
        // over by hand.
        r.orderColumn = again.orderColumn;
        r.direction = again.direction;
        return found;
    }
    const db::Recordset chosen = w.chosenRow();
    // The key is read from the list's row, so the list query must select the key column.
    const QString result = chosen.eof() ? QString() : core::ToStr(chosen.value(r.keyColumn));
    if (r.returnFields && !chosen.eof()) appendListFields(r, chosen);
    return result;
}

}  // namespace masters
