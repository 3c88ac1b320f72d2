/*
 * Replaces the main database's test library and departments and, where the user agrees, its
 * consultants, patients, panels and panel rates with rows read from an older edition's tables.
 * ConvertFromDosVersion asks for consent, opens the source and runs one Conversion inside a
 * transaction on the shared connection. The source is an ODBC connection or a folder of dBase
 * files; both hand back recordsets, so the steps read columns by name through Old without knowing
 * which it is. Rows are written by prepared inserts kept per table and column list. Progress goes
 * to the PRMSG window and to the conversion trace.
 */
#include "OldEditionConversion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "DataCopy.h"
#include "DataSources.h"
#include "DbaseTable.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/Lookups.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/core/ValueTests.h"
#include "platform/ui/Prompter.h"
#include "runcmd.h"

namespace dbtools {

namespace {

class OdbcOldSource : public OldSource {
public:
    db::Recordset table(const QString& name, const QString& orderBy) override {
        // Both names go into the statement unquoted, so they must be plain identifiers; the
        // conversion steps pass only literals.
        return conn.query(QStringLiteral("Select * from ") + name +
                          (orderBy.isEmpty() ? QString() : QStringLiteral(" order by ") + orderBy));
    }
    // Public because OldSource::open() connects it before handing the source out.
    db::Connection conn;
};

// Gives the same ordered tables as the ODBC source, but reads the dBase files itself and therefore
// has to do the sorting that "order by" does there.
class DbaseOldSource : public OldSource {
public:
    explicit DbaseOldSource(QString folder) : folder_(std::move(folder)) {}
    db::Recordset table(const QString& name, const QString& orderBy) override {
        const QString file = DbaseFileOf(folder_, name);
        // A missing file is an error and not an empty table: the error ends the run and rolls it
        // back, where an empty table would leave the emptied target without rows.
        if (file.isEmpty())
            throw base::Error(
                3078, QStringLiteral("The table '") + name + QStringLiteral("' cannot be found."),
                QStringLiteral("OLDSRC"));
        db::Recordset rs = ReadDbaseTable(file);
        // An empty table returns before its key is looked up, so a missing key column matters only
        // when there are rows to sort.
        if (orderBy.isEmpty() || rs.eof()) return rs;
        const int key = rs.fieldIndex(orderBy);
        if (key < 0)
            throw base::Error(3265, QStringLiteral("Item not found in this collection: ") + orderBy,
                              QStringLiteral("OLDSRC"));
        // Sorted as the database would: numbers by value, texts without regard to case.
        // Each row's key is read once; a file kept in its key's order (as the old
        // edition's index kept it) is handed on as it is.
        struct Key {
            bool number;
            double value;
            QString text;
        };
        std::vector<Key> keys;
        keys.reserve(size_t(rs.recordCount()));
        for (; !rs.eof(); rs.moveNext()) {
            const base::Value& k = rs.value(key);
            keys.push_back({k.isNumber(), k.isNumber() ? core::ToDbl(k) : 0, core::ToStr(k)});
        }
        // Two numbers compare by value, any other pair by text: the numbers 9 and 10 come out as
        // 9, 10, but the texts "9" and "10" as "10", "9".
        const auto before = [&keys](std::size_t a, std::size_t b) {
            const Key &x = keys[a], &y = keys[b];
            if (x.number && y.number) return x.value < y.value;
            return x.text.compare(y.text, Qt::CaseInsensitive) < 0;
        };
        std::vector<std::size_t> order(keys.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        bool sorted = true;
        // Each row is held against the one before it, and the loop stops at the first that belongs
        // earlier. Equal keys count as sorted, so "A", "a", "B" needs no reordering.
        for (std::size_t i = 1; i < order.size() && sorted; ++i) sorted = !before(i, i - 1);
        // Reading the keys left the recordset at its end; without this the caller would find no
        // rows.
        rs.moveFirst();
        if (sorted) return rs;
        // The stable sort leaves rows with equal keys in the order of the file.
        std::stable_sort(order.begin(), order.end(), before);
        const int width = rs.fieldCount();
        std::vector<base::Value> cells;
        cells.reserve(keys.size() * size_t(width));
        for (std::size_t row : order) {
            // Positions count from 1 while order holds indexes from 0: with order {2, 0, 1} the
            // first row copied is the one at position 3.
            rs.setAbsolutePosition(int(row) + 1);
            for (int i = 0; i < width; ++i) cells.push_back(rs.value(i));
        }
        return db::Recordset(rs.fields(), std::move(cells));
    }

private:
    QString folder_;
};

// One old row's columns, read by name; where each name stands is looked up once
// for the table.
struct Old {
    // A reference, so Old always reads the row the recordset stands on: moveNext() in the loop is
    // enough to move both. The recordset must outlive it.
    db::Recordset& rs;
    // Mutable so that the const readers can remember a column's index on its first use.
    mutable std::unordered_map<std::string, int> at = {};
    const base::Value& value(const char* name) const {
        const std::string key(name);
        auto it = at.find(key);
        if (it == at.end()) {
            const int i = rs.fieldIndex(QLatin1String(name));
            if (i < 0) return rs.value(QLatin1String(name));  // the missing field's error
            it = at.emplace(key, i).first;
        }
        return rs.value(it->second);
    }
    QString text(const char* name) const { return core::ToStr(value(name)); }
    QString trimmed(const char* name) const { return text(name).trimmed(); }
    // Takes off trailing blanks only, so leading ones stay part of a code: "  A1 " becomes "  A1",
    // where trimmed() would give "A1".
    QString rtrimmed(const char* name) const {
        QString t = text(name);
        qsizetype end = t.size();
        while (end > 0 && t[end - 1].isSpace()) --end;
        return t.left(end);
    }
    double number(const char* name) const { return core::ToDbl(value(name)); }
    QString flag(const char* name) const { return BoolTextToYN(text(name)); }
};

// One run of the conversion, made for a single call of run(). Its steps share the code counter,
// the prepared inserts and the head codes found so far. It opens no transaction itself; the caller
// has to hold one for a failed run to leave nothing behind.
class Conversion {
public:
    Conversion(OldSource& source, PRMSG& progress) : source_(source), progress_(progress) {}

    // The order matters. heads() and tests() empty testlibhead, testlib and testlibtr, and
    // textReports(), profiles() and profileMembers() only add to them, so run earlier their rows
    // would be deleted again. tests() also needs the heads in place to find the code of each
    // test's head.
    void run() {
        heads();
        tests();
        textReports();
        departments();
        profiles();
        profileMembers();
        copies();
    }

private:
    using Row = core::RowValues;

    // For tables that carry the isUploaded column, which starts at 0. Rows of the other tables go
    // straight to insertPlain(). The row is taken by value because a column is added to it.
    void insert(const QString& table, Row row) {
        row.push_back({QStringLiteral("isUploaded"), base::Value(0)});
        insertPlain(table, std::move(row));
    }
    // Each value takes the form of its column: a text for a number column is read
    // as a number (0 when it is none), a text longer than its column is cut to it.
    // One prepared insert serves every row of the same table and columns: how each
    // column is written is decided when such a row first comes.
    void insertPlain(const QString& table, Row row) {
        const Shape& shape = shapeOf(table, row);
        db::Params values;
        values.reserve(row.size());
        // The shape's vectors run parallel to the row, because shapeOf() matched or built it from
        // the same names in the same order. Date columns go through ToDate, the others through
        // AsTargetValue with their column's type and size.
        for (std::size_t i = 0; i < row.size(); ++i)
            values.push_back(shape.dates[i]
                                 ? base::Value(core::ToDate(row[i].value))
                                 : AsTargetValue(row[i].value, shape.targets[i], shape.kinds[i]));
        shape.insert.execute(values);
    }

    // The columns of a row's table and names as the insert writes them.
    struct Shape {
        QString table;
        QStringList names;
        std::vector<CopyColumn> targets;
        std::vector<CopyKind> kinds;
        std::vector<bool> dates;
        // Mutable so that the statement can be run through the const reference shapeOf() returns.
        mutable db::Statement insert;
    };
    // Finds the prepared insert for this table and these columns, or builds and keeps one. The
    // hash only picks a group of candidates; the names are then compared in full, since different
    // shapes may share a hash. Order and letter case count here, so the same columns in another
    // order get a statement of their own.
    const Shape& shapeOf(const QString& table, const Row& row) {
        std::size_t hash = qHash(table);
        for (const core::RowValue& v : row) hash = hash * 1000003u ^ qHash(v.column);
        std::vector<std::unique_ptr<Shape>>& same = shapes_[hash];
        for (const auto& s : same) {
            bool match = s->table == table && s->names.size() == qsizetype(row.size());
            for (std::size_t i = 0; match && i < row.size(); ++i)
                match = s->names[qsizetype(i)] == row[i].column;
            if (match) return *s;
        }
        db::Connection& conn = core::SharedConnection();
        // Keyed in lower case, unlike the shapes: "testlibtr" from tests() and "testlibTR" from
        // profileMembers() share one column list, which is read from the database once.
        auto known = columns_.find(table.toLower());
        if (known == columns_.end()) {
            QHash<QString, CopyColumn> columns;
            for (const db::ColumnInfo& c : conn.columns(table))
                columns.insert(c.name.toLower(), CopyColumn{-1, c.name, c.type, c.size});
            known = columns_.emplace(table.toLower(), std::move(columns)).first;
        }
        auto shape = std::make_unique<Shape>();
        shape->table = table;
        QStringList quoted, marks;
        for (const core::RowValue& v : row) {
            // Column names match in any letter case, so a row may say "nAME1" or "ismAIN" whatever
            // the table's own spelling is.
            const auto column = known->second.constFind(v.column.toLower());
            const bool found = column != known->second.constEnd();
            // A column the table does not list is not dropped: it stays in the insert under its
            // given name and is treated as text, which leaves the verdict on it to the database.
            const CopyColumn target =
                found ? *column : CopyColumn{-1, v.column, db::ado::VarChar, 0};
            shape->names << v.column;
            shape->targets.push_back(target);
            shape->kinds.push_back(CopyKindOf(target));
            shape->dates.push_back(found && core::IsDateType(target.type));
            quoted << QuotedName(conn, target.target);
            marks << QStringLiteral("?");
        }
        shape->insert = conn.prepare(QStringLiteral("insert into ") + table + QStringLiteral(" (") +
                                     quoted.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                                     marks.join(QLatin1Char(',')) + QStringLiteral(")"));
        // The shapes live on the heap behind unique_ptr, so a reference handed out stays valid
        // while more shapes are added, until the Conversion itself ends.
        same.push_back(std::move(shape));
        return *same.back();
    }

    // Opens an old table; a table with rows sets the bar and the caption.
    db::Recordset open(const QString& name, const QString& orderBy, const QString& caption) {
        db::Recordset rs = source_.table(name, orderBy);
        if (!rs.eof()) {
            progress_.PB1->setMinimum(1);
            // Keeps the maximum from falling below the minimum of 1 set just before.
            progress_.PB1->setMaximum(std::max(1, rs.recordCount()));
            setCaption(caption);
        }
        return rs;
    }
    void setCaption(const QString& caption) {
        progress_.setWindowTitle(caption);
        conversionTrace().captions << caption;
        // Lets the window repaint but leaves clicks and key presses waiting, so this call cannot
        // start another action in the middle of the transaction.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Before every fifth row the bar moves.
    void step(int rowNumber) {
        // Rows count from 1: a table of 12 rows moves the bar at 5 and 10, one of four rows not at
        // all.
        if (rowNumber % 5 != 0) return;
        // The screen is painted a few times a second, not at every move: a bar
        // whose look changes paints itself at once, unless its updates wait.
        const bool paint = !painted_.isValid() || painted_.elapsed() >= 100;
        // The timer is not valid until the first paint, so the first move is painted at once.
        // Later moves within 100 ms of the last paint still set the value and enter the trace, but
        // the bar shows them only with the next paint.
        progress_.PB1->setUpdatesEnabled(paint);
        progress_.PB1->setValue(rowNumber);
        conversionTrace().barValues.push_back(rowNumber);
        if (!paint) return;
        painted_.start();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    // The first five letters of the name, blank-filled, a quote turned into a
    // back-quote; the run's counter added when a head has it already.
    QString headCode(const QString& name) {
        QString code = core::LeftJustify(base::Value(name), 5);
        // Looks only at heads already written, so each head must be inserted before the next code
        // is asked for. With "BLOOD SUGAR" and then "BLOOD UREA", the first gets "BLOOD"; the
        // second finds it taken and gets "BLOOD" followed by the next counter value. The counter
        // is not set back during a run, so each clash moves it on.
        if (!core::IsValueAbsent(QStringLiteral("S"), code, QStringLiteral("code"),
                                 QStringLiteral("testlibhead"))) {
            counter_ = core::NextCode(counter_);
            code += counter_;
        }
        return code;
    }

    // Reads the source directly and not through open(), so that the caption is set and the window
    // appears even when there are no heads. No order is asked for: of two names with the same
    // first five letters, the one that comes first in the source keeps the plain code.
    void heads() {
        core::ExecuteSql(QStringLiteral("delete from testlibhead"));
        db::Recordset rs = source_.table(QStringLiteral("testlibh"), QString());
        if (!rs.eof()) progress_.PB1->setMaximum(std::max(1, rs.recordCount()));
        setCaption(QStringLiteral("Importing TestlibH"));
        progress_.show();
        Old o{rs};
        for (int n = 1; !rs.eof(); rs.moveNext(), ++n) {
            step(n);
            // Stored untrimmed in hname besides the print name, because tests() finds its head by
            // this name and not by the code.
            const QString hname = o.text("HeadName");
            insert(QStringLiteral("testlibhead"),
                   {{QStringLiteral("code"), base::Value(headCode(hname))},
                    {QStringLiteral("name"), base::Value(o.text("printName"))},
                    {QStringLiteral("hname"), base::Value(hname)},
                    {QStringLiteral("nol"), base::Value(o.number("lineskip"))},
                    {QStringLiteral("formula"), base::Value(o.text("formulah"))},
                    {QStringLiteral("unitreq"), base::Value(o.flag("unityn"))},
                    {QStringLiteral("printreq"), base::Value(o.flag("tprinyn"))},
                    {QStringLiteral("Rangereq"), base::Value(o.flag("rangeyn"))},
                    {QStringLiteral("Headreq"), base::Value(QStringLiteral("Y"))},
                    {QStringLiteral("dcode"), base::Value(o.text("dmcode"))},
                    {QStringLiteral("remarks"), base::Value(o.text("Remarks"))}});
        }
    }

    // Writes two rows for each old test: the test itself in testlib and a link in testlibtr from
    // its code (scode) to the code of its group (mCODE).
    void tests() {
        core::ExecuteSql(QStringLiteral("delete from testlib"));
        core::ExecuteSql(QStringLiteral("delete from testlibtr"));
        db::Recordset rs = open(QStringLiteral("testlib"), QStringLiteral("code"),
                                QStringLiteral("Importing Table Testlib"));
        Old o{rs};
        db::Connection& conn = core::SharedConnection();
        for (int n = 1; !rs.eof(); rs.moveNext(), ++n) {
            step(n);
            const QString code = o.text("code");
            const QString group = o.text("group");
            const bool main = group.trimmed().isEmpty();
            // A test without a group is a main test and forms its own group. Code "T1" with a
            // blank group gets ismain "Y", grp "T1" and the link T1 to T1; code "T2" with group
            // "T1" gets ismain "N", grp "T1" and the link T2 to T1.
            const QString grp = main ? code : group;
            const QString type = o.trimmed("Type");
            // The head is the one converted from the same old head name: its print
            // name may differ.
            const QString hname = core::TextAsStored(QStringLiteral("testlibhead"),
                                                     QStringLiteral("hname"), o.text("HeadName"))
                                      .trimmed();
            // Prepared when the first row comes and used again for the rest. The name is bound as
            // a parameter, so a quote in it needs no escaping.
            if (n == 1)
                headByName_ = conn.prepare(
                    QStringLiteral("select code from testlibhead where trim(hname) = ?"));
            // The heads stay as they are while the tests are copied: each name is
            // looked up once.
            auto head = headCodes_.find(hname);
            if (head == headCodes_.end()) {
                // A name with no head is remembered too, as an empty text: its tests are still
                // copied, with an empty LCODE, and the query is not repeated for them.
                db::Recordset found = headByName_.query({hname});
                head =
                    headCodes_.insert(hname, found.eof() ? QString() : core::ToStr(found.value(0)));
            }
            const QString lcode = *head;
            // The type "LONG RESULT", in any letter case, becomes "NORMAL"; every other type keeps
            // its spelling and only loses its outer blanks.
            Row row{{QStringLiteral("SNO"), base::Value(o.number("headcode"))},
                    {QStringLiteral("code"), base::Value(code)},
                    {QStringLiteral("NAME"), base::Value(o.trimmed("testname"))},
                    {QStringLiteral("TESTTYPE"),
                     base::Value(type.toUpper() == QLatin1String("LONG RESULT")
                                     ? QStringLiteral("NORMAL")
                                     : type)},
                    {QStringLiteral("UNITS"), base::Value(o.trimmed("unit"))},
                    {QStringLiteral("LBOUND"), base::Value(o.trimmed("lbound"))},
                    {QStringLiteral("UBOUND"), base::Value(o.trimmed("UBound"))}};
            // Pairs of new column and old column. The new names ending in C, A and O take the old
            // first, second and third value, where the first has the number 1 or none: UBOUNDFC
            // comes from UBOUNDF, UBOUNDFO from UBOUNDF3. These texts keep their blanks, unlike
            // the two lists that follow.
            const std::vector<std::pair<const char*, const char*>> texts{
                {"AGEC", "AGE1"},         {"AGEA", "AGE2"},         {"AGEO", "AGE3"},
                {"LBOUNDMC", "LBOUNDM"},  {"UBOUNDMC", "UBOUNDM"},  {"LBOUNDMA", "LBOUNDM2"},
                {"UBOUNDMA", "UBOUNDM2"}, {"LBOUNDMO", "LBOUNDM3"}, {"UBOUNDMO", "UBOUNDM3"},
                {"LBOUNDFC", "LBOUNDF"},  {"UBOUNDFC", "UBOUNDF"},  {"LBOUNDFA", "LBOUNDF2"},
                {"UBOUNDFA", "UBOUNDF2"}, {"LBOUNDFO", "LBOUNDF3"}, {"UBOUNDFO", "UBOUNDF3"},
                {"COMMENTS", "Comment"}};
            for (const auto& [to, from] : texts)
                row.push_back({QLatin1String(to), base::Value(o.text(from))});
            const std::vector<std::pair<const char*, const char*>> trims{
                {"INT1", "INTP"},
                {"OPTION1", "Option1"},
                {"OPTION2", "Option2"},
                {"OPTION3", "Option3"},
                {"OPTION4", "Option4"},
                {"OPTION5", "OPTION5"},
                {"CONDITION", "VALIDATION"},
                {"LOWVAL", "LOWESTVAL"},
                {"HIGHVAL", "HIGHESTVAL"}};
            for (const auto& [to, from] : trims)
                row.push_back({QLatin1String(to), base::Value(o.trimmed(from))});
            row.push_back({QStringLiteral("RATE"), base::Value(o.number("rate"))});
            // The numbers shift by one here: INT1 was filled from INTP above, so int2 takes
            // inter1, and so on up to int4 from inter3.
            const std::vector<std::pair<const char*, const char*>> more{
                {"DETAILS", "det1"},     {"FORMULA", "FORMULA_T"}, {"REMARKS", "Remarks"},
                {"searchparam", "srch"}, {"int2", "inter1"},       {"int3", "inter2"},
                {"int4", "inter3"}};
            for (const auto& [to, from] : more)
                row.push_back({QLatin1String(to), base::Value(o.trimmed(from))});
            row.push_back({QStringLiteral("dcode"), base::Value(o.text("dmcode"))});
            row.push_back({QStringLiteral("ismain"),
                           base::Value(main ? QStringLiteral("Y") : QStringLiteral("N"))});
            row.push_back({QStringLiteral("grp"), base::Value(grp)});
            row.push_back({QStringLiteral("ispf"), base::Value(QStringLiteral("N"))});
            row.push_back({QStringLiteral("defval"), base::Value(o.trimmed("result"))});
            row.push_back({QStringLiteral("LCODE"), base::Value(lcode)});
            row.push_back({QStringLiteral("rptime"), base::Value(o.trimmed("coltime"))});
            insert(QStringLiteral("testlib"), row);
            insertPlain(QStringLiteral("testlibtr"), {{QStringLiteral("scode"), base::Value(code)},
                                                      {QStringLiteral("mCODE"), base::Value(grp)}});
        }
    }

    // Turns each old text report into a head and a single test of type "X" under it. Nothing is
    // deleted first, because the rows join the heads and tests already converted.
    void textReports() {
        db::Recordset rs = open(QStringLiteral("XRAYLIB"), QStringLiteral("NAME"),
                                QStringLiteral("Importing Table X-RAYS"));
        Old o{rs};
        for (int n = 1; !rs.eof(); rs.moveNext(), ++n) {
            step(n);
            const QString name = o.text("Name");
            const QString head = headCode(name);
            insert(QStringLiteral("testlibhead"),
                   {{QStringLiteral("code"), base::Value(head)},
                    {QStringLiteral("NAME"), base::Value(name)},
                    {QStringLiteral("HNAME"), base::Value(name)},
                    {QStringLiteral("dcode"), base::Value(o.text("dmcode"))}});
            QString code = head;
            // The test takes its head's code unless a test already has it. If testlib holds
            // "CHEST", a report whose head is "CHEST" gets "CHEST" and the next counter value as
            // its code, while LCODE stays "CHEST" so that the test still finds its head.
            if (!core::IsValueAbsent(QStringLiteral("S"), code, QStringLiteral("code"),
                                     QStringLiteral("testlib"))) {
                counter_ = core::NextCode(counter_);
                code = head + counter_;
            }
            Row row{{QStringLiteral("code"), base::Value(code)},
                    {QStringLiteral("NAME"), base::Value(name.trimmed())},
                    {QStringLiteral("TESTTYPE"), base::Value(QStringLiteral("X"))},
                    {QStringLiteral("RATE"), base::Value(o.number("rate"))}};
            // The ten texts REP1 to REP10 go to int1 to int10 and their titles TIT1 to TIT10 to
            // name1 to name10. The buffer behind qPrintable lasts only to the end of the
            // expression, which is enough because Old copies the name before keeping it.
            for (int i = 1; i <= 10; ++i) {
                row.push_back(
                    {(i == 1 ? QStringLiteral("INT") : QStringLiteral("int")) + QString::number(i),
                     base::Value(o.trimmed(qPrintable(QStringLiteral("REP%1").arg(i))))});
                row.push_back({QStringLiteral("nAME") + QString::number(i),
                               base::Value(o.trimmed(qPrintable(QStringLiteral("TIT%1").arg(i))))});
            }
            row.push_back({QStringLiteral("dcode"), base::Value(o.text("dmcode"))});
            row.push_back({QStringLiteral("ismain"), base::Value(QStringLiteral("Y"))});
            // The report is its own group, as a test without a group is in tests(), and its link
            // row points to itself.
            row.push_back({QStringLiteral("grp"), base::Value(code)});
            row.push_back({QStringLiteral("ispf"), base::Value(QStringLiteral("N"))});
            row.push_back({QStringLiteral("SNO"), base::Value(1.0)});
            row.push_back({QStringLiteral("LCODE"), base::Value(head)});
            insert(QStringLiteral("testlib"), row);
            insertPlain(QStringLiteral("testlibtr"),
                        {{QStringLiteral("scode"), base::Value(code)},
                         {QStringLiteral("mCODE"), base::Value(code)}});
        }
    }

    // The old departments go first, so an empty DMAST leaves the table empty.
    void departments() {
        core::ExecuteSql(QStringLiteral("delete from DEPT"));
        db::Recordset rs = open(QStringLiteral("DMAST"), QStringLiteral("code"),
                                QStringLiteral("Importing Table DEPT."));
        Old o{rs};
        for (int n = 1; !rs.eof(); rs.moveNext(), ++n) {
            step(n);
            insert(QStringLiteral("dept"),
                   {{QStringLiteral("CODE"), base::Value(o.text("code"))},
                    {QStringLiteral("NAME"), base::Value(o.text("Name"))},
                    {QStringLiteral("SIGNATORY"), base::Value(o.text("Sign"))},
                    {QStringLiteral("EOR"), base::Value(o.text("ENDREP"))}});
        }
    }

    // A profile becomes a row of testlib like a test, told apart by ispf "Y". The tests it
    // consists of are linked by profileMembers().
    void profiles() {
        db::Recordset rs = open(QStringLiteral("PROFILE"), QStringLiteral("code"),
                                QStringLiteral("Importing Table PROFILES"));
        Old o{rs};
        for (int n = 1; !rs.eof(); rs.moveNext(), ++n) {
            step(n);
            insert(QStringLiteral("testlib"),
                   {{QStringLiteral("code"), base::Value(o.text("code"))},
                    {QStringLiteral("Name"), base::Value(o.text("Name"))},
                    {QStringLiteral("rate"), base::Value(o.number("rate"))},
                    {QStringLiteral("dcode"), base::Value(QString())},
                    {QStringLiteral("ispf"), base::Value(QStringLiteral("Y"))},
                    {QStringLiteral("ismAIN"), base::Value(QStringLiteral("Y"))}});
        }
    }

    // Members go into the table that also holds the group links of tests(), in the same direction:
    // Mcode is the whole, SCODE the part. A profile "P1" with the tests "T1" and "T2" gives the
    // rows P1, T1 and P1, T2.
    void profileMembers() {
        db::Recordset rs = open(QStringLiteral("PROFTR"), QStringLiteral("code"),
                                QStringLiteral("Importing Table PROFTR"));
        Old o{rs};
        for (int n = 1; !rs.eof(); rs.moveNext(), ++n) {
            step(n);
            insertPlain(QStringLiteral("testlibTR"),
                        {{QStringLiteral("Mcode"), base::Value(o.text("code"))},
                         {QStringLiteral("SCODE"), base::Value(o.text("tcode"))}});
        }
    }

    // The second button, No, is the default, so pressing Enter by habit deletes nothing.
    bool asked(const QString& question) {
        return ui::msgBox(question, ui::YesNo | ui::Question | ui::DefaultButton2) == ui::Yes;
    }

    // Each question covers one table: No leaves it untouched, Yes empties it before the old rows
    // come in. All of it belongs to the same transaction as the steps before, so an error in the
    // last copy takes back the test library as well.
    void copies() {
        if (asked(QStringLiteral("Do you want to copy consultants"))) {
            core::ExecuteSql(QStringLiteral("delete from consmast"));
            copy(QStringLiteral("CLIENT"), QStringLiteral("code"),
                 QStringLiteral("Importing Table consultant"), [this](const Old& o) {
                     insert(QStringLiteral("consmast"),
                            {{QStringLiteral("code"), base::Value(o.rtrimmed("code"))},
                             {QStringLiteral("name"), base::Value(o.trimmed("Name"))},
                             {QStringLiteral("addr1"), base::Value(o.trimmed("Address"))},
                             {QStringLiteral("phone1"), base::Value(o.trimmed("phone"))}});
                 });
        }
        if (asked(QStringLiteral("Do you want to copy Patients"))) {
            core::ExecuteSql(QStringLiteral("delete from Patient"));
            copy(QStringLiteral("CUSTOMER"), QStringLiteral("code"),
                 QStringLiteral("Importing Table Patient"), [this](const Old& o) {
                     insertPlain(QStringLiteral("Patient"),
                                 {{QStringLiteral("code"), base::Value(o.text("code"))},
                                  {QStringLiteral("name"), base::Value(o.text("Name"))},
                                  {QStringLiteral("addr1"), base::Value(o.text("Address"))},
                                  {QStringLiteral("age"), base::Value(o.number("ageyy"))},
                                  {QStringLiteral("mons"), base::Value(o.number("agemm"))},
                                  {QStringLiteral("Pre"), base::Value(o.text("prefix"))},
                                  {QStringLiteral("PANEL"), base::Value(o.text("pcode"))}});
                 });
            // Only after the last patient is written, because the codes are read back from the
            // patient table.
            MovePatientCounterPastCopiedCodes();
        }
        if (asked(QStringLiteral("Do you want to copy Panels"))) {
            core::ExecuteSql(QStringLiteral("delete from Panel"));
            copy(QStringLiteral("Panel"), QStringLiteral("code"),
                 QStringLiteral("Importing Table Panel"), [this](const Old& o) {
                     insertPlain(QStringLiteral("Panel"),
                                 {{QStringLiteral("code"), base::Value(o.rtrimmed("code"))},
                                  {QStringLiteral("name"), base::Value(o.trimmed("Name"))}});
                 });
        }
        if (asked(QStringLiteral("Do you want to copy Panel Wise Rates"))) {
            core::ExecuteSql(QStringLiteral("delete from panelrate"));
            copy(QStringLiteral("Paneltr"), QStringLiteral("pcode"),
                 QStringLiteral("Importing  Panel WISE RATES"), [this](const Old& o) {
                     insertPlain(QStringLiteral("Panelrate"),
                                 {{QStringLiteral("panel"), base::Value(o.rtrimmed("pcode"))},
                                  {QStringLiteral("Tcode"), base::Value(o.trimmed("tcode"))},
                                  {QStringLiteral("Rate"),
                                   base::Value(core::ToDbl(base::Value(o.trimmed("rate"))))}});
                 });
        }
    }

    // The loop shared by the optional copies. The key is a column of the old table and serves
    // twice, as the sort order and as the test for rows to leave out. Those rows still count for
    // the bar.
    template <class Write>
    void copy(const QString& table, const QString& key, const QString& caption, Write write) {
        db::Recordset rs = open(table, key, caption);
        Old o{rs};
        for (int n = 1; !rs.eof(); rs.moveNext(), ++n) {
            step(n);
            // A row without its key is no row of the master.
            if (o.trimmed(qPrintable(key)).isEmpty()) continue;
            write(o);
        }
    }

    // The booking's patient numbers go on past the copied codes of their form, so
    // the next booking does not meet a copied patient's code.
    static void MovePatientCounterPastCopiedCodes() {
        db::Connection& conn = core::SharedConnection();
        db::Recordset counter =
            conn.query(QStringLiteral("select cvalue from ccounter where code = 'PAT'"));
        // Without a PAT counter, or with one that does not end in a digit, there is no number to
        // move and the counter is left alone.
        if (counter.eof()) return;
        const QString current = core::ToStr(counter.value(0)).trimmed();
        qsizetype digits = 0;
        while (digits < current.size() && current[current.size() - 1 - digits].isDigit()) ++digits;
        if (digits == 0) return;
        // Splits the counter into a fixed prefix and its trailing digits: "P0005" has four digits
        // and the prefix "P".
        const QString prefix = current.left(current.size() - digits);
        QString highest = current;
        for (db::Recordset rs = conn.query(QStringLiteral("select code from patient")); !rs.eof();
             rs.moveNext()) {
            const QString code = core::ToStr(rs.value(0)).trimmed();
            // Only codes of the counter's own form count. With the counter at "P0005", the code
            // "P0120" fits, "P12" is too short and "Q0300" has another prefix.
            if (code.size() != current.size() || !code.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            bool number = true;
            for (qsizetype i = prefix.size(); i < code.size(); ++i)
                number = number && code[i].isDigit();
            // Both parts have the same number of digits, so comparing them as text orders them as
            // numbers ("0120" is above "0099") and no length can overflow an integer.
            if (number && code.mid(prefix.size()) > highest.mid(prefix.size())) highest = code;
        }
        // Written only when a copied code was higher, so the counter never goes back. The prefix
        // is the counter's own: a copied "p0120" makes it "P0120".
        if (highest != current)
            conn.execute(QStringLiteral("update ccounter set cvalue = ? where code = 'PAT'"),
                         {prefix + highest.mid(prefix.size())});
    }

    // Source and window belong to the caller and must outlive the run.
    OldSource& source_;
    PRMSG& progress_;
    // Shared by the clashing codes of heads and of text reports, so the two do not start over with
    // the same suffixes.
    QString counter_ = QStringLiteral("000");
    std::map<QString, QHash<QString, CopyColumn>> columns_;
    std::unordered_map<std::size_t, std::vector<std::unique_ptr<Shape>>> shapes_;
    db::Statement headByName_;
    QHash<QString, QString> headCodes_;
    QElapsedTimer painted_;
};

}  // namespace

// One trace for the whole process. It keeps the captions and bar values of the last run until the
// next one clears it.
ConversionTrace& conversionTrace() {
    static ConversionTrace trace;
    return trace;
}

// Looks at the folder named by the data source OLDSRC first: if it holds dBase files they are read
// directly, without opening an ODBC connection. Otherwise the data source itself is opened, and
// null tells the caller that this failed.
std::unique_ptr<OldSource> OldSource::open() {
    const QString folder =
        DataSourceAttribute(QStringLiteral("OLDSRC"), QStringLiteral("DefaultDir"));
    if (HoldsDbaseTables(folder)) return std::make_unique<DbaseOldSource>(folder);
    auto odbc = std::make_unique<OdbcOldSource>();
    if (!OpenDsnConnection(QStringLiteral("OLDSRC"), odbc->conn, QString(), QString()))
        return nullptr;
    return odbc;
}

PRMSG::PRMSG(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PRMSG"));
    setWindowTitle(QStringLiteral("Performing Task"));
    // Not modal, so show() returns at once and the conversion goes on while the window is up.
    setModal(false);
    PB1 = new QProgressBar(this);
    PB1->setObjectName(QStringLiteral("PB1"));
    PB1->setMinimum(0);
    // A range from 0 to 0 would make Qt show a busy indicator; 0 to 1 shows an empty bar until the
    // first table sets its size.
    PB1->setMaximum(1);
    PB1->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PB1);
    resize(420, 80);
}

// Both questions have No as their default, and the source is opened before the transaction starts,
// so every early return leaves the database and the last trace as they were.
void ConvertFromDosVersion() {
    if (ui::msgBox(QStringLiteral("This is a very vital command and will erase Your existing Data "
                                  ", Do You Really want To Proceed"),
                   ui::YesNo | ui::Exclamation | ui::DefaultButton2) != ui::Yes)
        return;
    if (ui::msgBox(QStringLiteral("Have You Made The Dsn OLDSRC"),
                   ui::YesNo | ui::Question | ui::DefaultButton2) != ui::Yes)
        return;
    std::unique_ptr<OldSource> source = OldSource::open();
    if (!source) {
        ui::msgBox(QStringLiteral("Dsn Oldsrc Doesn't Exists"), ui::Critical);
        return;
    }
    conversionTrace() = {};
    PRMSG progress(QApplication::activeWindow());
    db::Connection& conn = core::SharedConnection();
    // The whole conversion is one change: a row that cannot be written leaves every
    // table as it was before it started.
    conn.beginTransaction();
    try {
        // The Conversion is a temporary: it and its prepared statements are gone when this line
        // ends, before the commit, and likewise before the rollback when it throws.
        Conversion(*source, progress).run();
        conn.commit();
    } catch (const base::Error& e) {
        // Rolled back before the message appears, so the transaction does not stay open while the
        // user reads it.
        conn.rollback();
        progress.close();
        core::LogError(QStringLiteral("ConvertFromDosVersion"), false, 1, &e);
        ui::msgBox(QStringLiteral("The old data was not converted, every table is left as it "
                                  "was: ") +
                       e.description(),
                   ui::Critical);
        return;
    }
    progress.close();
    ui::msgBox(QStringLiteral("DONE"), ui::Information);
}

}  // namespace dbtools
