/*
 * Turns database rows into the LabelSheet and LabelItem values that the label code works from, and
 * writes the default label when it is absent. ReadLabelSheet and ReadLabelItems run a query and
 * hand each row to SheetFromRecord or ItemFromRecord, which fetch columns by name through text()
 * and number(). An item's output then takes three steps: fieldIn finds the column, valueAt reads
 * the current record, printedText cuts the result to length. EnsureAutoLabel is the entry to the
 * writing side and runs its two writers only when its query finds no sheet.
 */
#include "LabelSheet.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/testlib/Transaction.h"

namespace labels {

double LabelSheet::pageWidth() const {
    return leftmargin + cellsAcross() * width + (cellsAcross() - 1) * horzdiff;
}

double LabelSheet::pageHeight() const {
    return topmargin + rowsDown() * height + (rowsDown() - 1) * vertdiff;
}

QString LabelItem::valueFor(const db::Recordset& records) const {
    return valueAt(records, fieldIn(records));
}

// The result is a column index, kFixedText for a blank tag, or another negative number for a tag
// that names no column. It belongs to the recordset it was asked of, so records with other columns
// need a new lookup.
int LabelItem::fieldIn(const db::Recordset& records) const {
    const QString column = tag.trimmed();
    return column.isEmpty() ? kFixedText : records.fieldIndex(column);
}

QString LabelItem::valueAt(const db::Recordset& records, int field) const {
    // This test has to come before the one for negative fields: kFixedText is itself negative
    // (-2), and the fixed text would otherwise print blank. It also prints when the records are at
    // their end.
    if (field == kFixedText) return scaption.trimmed();
    if (field < 0 || records.eof()) return {};
    return core::ToStr(records.value(field)).trimmed();
}

QString LabelItem::printedText(const QString& value) const {
    if (value.size() <= nochar) return value;
    // QString::left returns the whole string for a negative count, hence the test. "ABCDE" with
    // nochar 3 prints "ABC", with nochar -1 nothing.
    return nochar > 0 ? value.left(nochar) : QString();
}

namespace {

// A column the recordset lacks reads as empty text here and as 0 in number(), so rows from a
// narrower select or from the designer's working tables can be read by the same two functions.
QString text(const db::Recordset& rs, const char* name) {
    const int f = rs.fieldIndex(QLatin1String(name));
    return f < 0 ? QString() : core::ToStr(rs.value(f));
}

double number(const db::Recordset& rs, const char* name) {
    const int f = rs.fieldIndex(QLatin1String(name));
    return f < 0 ? 0 : core::ToDbl(rs.value(f));
}

}  // namespace

LabelSheet SheetFromRecord(const db::Recordset& rs) {
    LabelSheet s;
    s.code = text(rs, "code").trimmed();
    s.name = text(rs, "name").trimmed();
    s.lquery = text(rs, "lquery");
    s.topmargin = number(rs, "topmargin");
    s.leftmargin = number(rs, "leftmargin");
    s.width = number(rs, "width");
    s.height = number(rs, "height");
    s.horzdiff = number(rs, "horzdiff");
    s.vertdiff = number(rs, "vertdiff");
    // Held within the sheet's bounds before they become whole numbers: a stored
    // count of any size reads as one the layout can take.
    auto count = [&rs](const char* name) {
        // Clamping comes before the cast because converting a double outside int's range is
        // undefined in C++. A stored 20000 becomes 100; a stored -5 becomes 0, which cellsAcross()
        // and rowsDown() then raise to 1.
        return int(std::clamp(number(rs, name), 0.0, double(LabelSheet::kMostCells)));
    };
    s.horzlnum = count("horzlnum");
    s.vertlnum = count("vertlnum");
    s.tablename = text(rs, "tablename").trimmed();
    return s;
}

LabelItem ItemFromRecord(const db::Recordset& rs) {
    LabelItem i;
    i.code = text(rs, "code").trimmed();
    i.mcode = text(rs, "mcode").trimmed();
    i.tag = text(rs, "tag");
    i.scaption = text(rs, "scaption");
    i.type = text(rs, "type").trimmed();
    i.top = number(rs, "top");
    i.left = number(rs, "left");
    i.width = number(rs, "width");
    i.height = number(rs, "height");
    i.fontsize = int(number(rs, "fontsize"));
    i.fontname = text(rs, "fontname").trimmed();
    i.nochar = int(number(rs, "nochar"));
    i.nbarwidth = number(rs, "nbarwidth");
    i.symb = int(number(rs, "symb"));
    return i;
}

bool ReadLabelSheet(const QString& code, LabelSheet& sheet, db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select * from labelmast where code = ?"), {code.trimmed()});
    // The caller's sheet is left untouched when no row is found.
    if (rs.eof()) return false;
    sheet = SheetFromRecord(rs);
    return true;
}

QString LabelItemsQuery() {
    return QStringLiteral("select * from minilabel where mcode = ? order by ") +
           core::SqlColumnName(QStringLiteral("top")) + QStringLiteral(", ") +
           core::SqlColumnName(QStringLiteral("left"));
}

std::vector<LabelItem> ReadLabelItems(const QString& code, db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(LabelItemsQuery(), {code.trimmed()});
    std::vector<LabelItem> items;
    for (; !rs.eof(); rs.moveNext()) items.push_back(ItemFromRecord(rs));
    return items;
}

// The gap columns are not written: with one cell each way the page sizes multiply them by 0, which
// leaves a page of exactly 2 x 1 inches.
void SaveAutoLabelSheet() {
    core::ColumnValues cols;
    const QString code = QLatin1String(kAutoLabelCode);
    core::AddColumnValue(cols, QStringLiteral("code"), code);
    core::AddColumnValue(cols, QStringLiteral("name"), code);
    core::AddColumnValue(cols, QStringLiteral("topmargin"), QStringLiteral("0"));
    core::AddColumnValue(cols, QStringLiteral("leftmargin"), QStringLiteral("0"));
    core::AddColumnValue(cols, QStringLiteral("width"), QStringLiteral("2"));
    core::AddColumnValue(cols, QStringLiteral("height"), QStringLiteral("1"));
    core::AddColumnValue(cols, QStringLiteral("horzlnum"), QStringLiteral("1"));
    core::AddColumnValue(cols, QStringLiteral("vertlnum"), QStringLiteral("1"));
    core::AddColumnValue(cols, QStringLiteral("tablename"), QStringLiteral("printlabel"));
    core::AddColumnValue(cols, QStringLiteral("numlabel"), QStringLiteral("1"));
    core::SaveRecord(QStringLiteral("labelmast"), QStringLiteral("I"), cols);
}

void SaveAutoLabelItems() {
    struct Row {
        const char* tag;
        const char* type;
        const char* top;
        const char* left;
        const char* width;
        const char* height;
        const char* nochar;
    };
    // Places and sizes are inches and stay inside the 2 x 1 cell: the rightmost items end at 1.9
    // and the lowest at 0.84 + 0.13 = 0.97. `labno` appears twice, as a barcode ending at 0.45 and
    // as text starting at 0.56.
    static const Row rows[] = {
        {"name", "L", "0.1", "0.1", "1.25", "0.13", "30"},
        {"ageSex", "L", "0.1", "1.5", "0.4", "0.13", "15"},
        {"labno", "I", "0.25", "0.1", "1.8", "0.2", "15"},
        {"labno", "L", "0.56", "0.1", "0.9", "0.13", "10"},
        {"lgroup", "L", "0.56", "1.1", "0.8", "0.13", "10"},
        {"ltype", "L", "0.7", "0.1", "0.8", "0.13", "10"},
        {"paymenttype", "L", "0.7", "1.1", "0.8", "0.13", "10"},
        {"labdate", "L", "0.84", "0.1", "1.0", "0.13", "10"},
    };
    for (const Row& r : rows) {
        core::ColumnValues cols;
        // The blank code is replaced by a free one when the designer opens the label
        // (LabelWorkingCopy::copyStored).
        core::AddColumnValue(cols, QStringLiteral("code"), QString());
        core::AddColumnValue(cols, QStringLiteral("mcode"), QLatin1String(kAutoLabelCode));
        core::AddColumnValue(cols, QStringLiteral("tag"), QLatin1String(r.tag));
        core::AddColumnValue(cols, QStringLiteral("type"), QLatin1String(r.type));
        core::AddColumnValue(cols, QStringLiteral("top"), QLatin1String(r.top));
        core::AddColumnValue(cols, QStringLiteral("left"), QLatin1String(r.left));
        core::AddColumnValue(cols, QStringLiteral("width"), QLatin1String(r.width));
        core::AddColumnValue(cols, QStringLiteral("height"), QLatin1String(r.height));
        core::AddColumnValue(cols, QStringLiteral("fontsize"), QStringLiteral("6"));
        core::AddColumnValue(cols, QStringLiteral("fontname"), QStringLiteral("Arial"));
        core::AddColumnValue(cols, QStringLiteral("nochar"), QLatin1String(r.nochar));
        core::SaveRecord(QStringLiteral("minilabel"), QStringLiteral("I"), cols);
    }
}

void EnsureAutoLabel() {
    db::Recordset rs;
    // The literal must stay equal to kAutoLabelCode, under which the writers store the label; if
    // the two differed, this test would not find the sheet they had written.
    core::OpenRecordset(rs, QStringLiteral("select * from labelmast where code = 'lab2*1'"));
    if (!rs.eof() && rs.recordCount() > 0) return;
    // Sheet and items land together: a sheet without its items would stay so, as
    // the next start finds the sheet and writes nothing.
    testlib::Transaction t(core::SharedConnection());
    SaveAutoLabelSheet();
    SaveAutoLabelItems();
    t.commit();
}

}  // namespace labels
