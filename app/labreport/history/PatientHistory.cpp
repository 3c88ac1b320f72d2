/*
 * Reads a patient's bookings of a period into a matrix of tests by lab numbers, and cuts the
 * grid's text into rows for print. ReadPatientHistory fixes the columns with its first statement
 * and fills them with its second, so the index a lab number gets in the first loop is also the
 * index of its result in a test's values. HistoryPrintTable works on text alone and needs no
 * database. The date heading and the patient name are separate helpers for the screen's labels.
 */
#include "PatientHistory.h"

#include <QHash>
#include <algorithm>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"

namespace labreport {

namespace {

db::Recordset Read(db::Connection& conn, const QString& sql, const db::Params& params) {
    // Recorded before it runs, so a statement that fails has already been remembered.
    core::RememberQuery(sql, params);
    return conn.query(sql, params);
}

bool LinkOpen() {
    const db::ConnectionPtr& link = core::app().hospitalConnection;
    // The pointer may be null, so it is tested before the connection behind it.
    return link && link->isOpen();
}

}  // namespace

PatientHistoryData ReadPatientHistory(const HistoryPatient& patient, const base::DateTime& fromDay,
                                      const base::DateTime& toDay, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    PatientHistoryData h;
    // The last day counts whole: up to, not including, the next day's midnight.
    const db::Params period{patient.code, fromDay.datePart(), toDay.datePart().addDays(1)};
    // Both statements use this condition and the same three parameters, so they cover the same
    // bookings. The text chosen here is fixed; the patient's number itself is bound.
    const QString who =
        patient.byMrdNumber ? QStringLiteral("labm.patno = ?") : QStringLiteral("labm.pcode = ?");
    // For 1 to 3 May the bounds are 1 May 00:00 and 4 May 00:00: a booking at 23:59 on the 3rd is
    // in, one at midnight of the 4th is out.
    const QString inPeriod = QStringLiteral(" and labm.tdate >= ? and labm.tdate < ?");
    db::Recordset labs =
        Read(c,
             QStringLiteral("select labm.labno, labm.tdate from labm where ") + who + inPeriod +
                 QStringLiteral(" order by labm.tdate desc, labm.labno desc"),
             period);
    QHash<QString, int> column;
    for (; !labs.eof(); labs.moveNext()) {
        HistoryLab l{core::ToStr(labs.value(0)).trimmed(), core::ToDate(labs.value(1))};
        // A lab number booked twice would be one column: its results meet there.
        if (column.contains(core::TrimUpper(l.labno))) continue;
        // The index is the size before the push, so the insert has to come first: the third
        // distinct lab number gets column 2.
        column.insert(core::TrimUpper(l.labno), int(h.labs.size()));
        h.labs.push_back(l);
    }
    if (h.labs.empty()) return h;

    // Every performed result of those bookings in one statement, with the test's
    // library row and its head's place.
    db::Recordset rs = Read(
        c,
        QStringLiteral(
            "select labtest.labno, testlib.testtype, labtest.tval, labtest.tcode, testlib.lcode, "
            "testlib.name, testlib.sno, testlibhead.sno from ((labm inner join labtest on "
            "labtest.labno = labm.labno) left outer join testlib on labtest.tcode = testlib.code) "
            "left outer join testlibhead on testlibhead.code = testlib.lcode where ") +
            who + inPeriod + QStringLiteral(" and labtest.isperf = 'Y'"),
        period);
    QHash<QString, int> row;  // by the test code
    // The columns are final from here on; a test gets this many values, which keeps the column
    // index below in range.
    const int width = int(h.labs.size());
    for (; !rs.eof(); rs.moveNext()) {
        const QString type = core::TrimUpper(core::ToStr(rs.value(1)));
        if (type == QLatin1String("PARAGRAPH") || type == QLatin1String("X") ||
            type == QLatin1String("TABLE"))
            continue;
        const auto col = column.constFind(core::TrimUpper(core::ToStr(rs.value(0))));
        // A booking added between the two statements can bring results that have no column; they
        // are passed over.
        if (col == column.constEnd()) continue;
        const QString tcode = core::ToStr(rs.value(3));
        auto at = row.constFind(core::TrimUpper(tcode));
        // The first result of a test creates its row, with an empty value per column for the
        // visits that lack it. Later records of the same code add their value and leave name and
        // places alone.
        if (at == row.constEnd()) {
            HistoryTest t;
            t.tcode = tcode.trimmed();
            t.tname = core::ToStr(rs.value(5)).trimmed();
            t.lcode = core::ToStr(rs.value(4)).trimmed();
            t.sno = core::ToDbl(rs.value(6));
            t.headPlace = core::ToDbl(rs.value(7));
            for (int i = 0; i < width; ++i) t.values << QString();
            at = row.insert(core::TrimUpper(tcode), int(h.tests.size()));
            h.tests.push_back(t);
        }
        h.tests[*at].values[*col] = core::ToStr(rs.value(2)).trimmed();
    }
    // Sorting has to wait until the values are in, because `row` holds positions in h.tests that
    // no longer fit afterwards. Comparing the head's code before sno keeps two heads with the same
    // place from mixing their tests.
    std::stable_sort(
        h.tests.begin(), h.tests.end(), [](const HistoryTest& a, const HistoryTest& b) {
            if (a.headPlace != b.headPlace) return a.headPlace < b.headPlace;
            const int head = core::TrimUpper(a.lcode).compare(core::TrimUpper(b.lcode));
            if (head != 0) return head < 0;
            if (a.sno != b.sno) return a.sno < b.sno;
            return core::TrimUpper(a.tcode) < core::TrimUpper(b.tcode);
        });
    return h;
}

QString HistoryDateHeading(const base::DateTime& when) {
    const base::DateTime day = when.datePart();
    if (when == day) return day.toText();
    // The time under the date: a column of 1450 twips holds one of them a line.
    return day.toText() + QLatin1Char('\n') + when.format(QStringLiteral("hh:nn:ss"));
}

QString HistoryPatientName(const HistoryPatient& patient, db::Connection* conn) {
    db::Connection& shared = core::ConnOr(conn);
    const QString code = patient.code.trimmed();
    if (code.isEmpty()) return {};
    db::Recordset rs;
    const bool linked =
        core::GetSetting(QStringLiteral("LBLINKLAB")).trimmed().toUpper() == QLatin1String("Y");
    // With the setting on but the link closed, the laboratory's own tables answer instead.
    if (linked && LinkOpen()) {
        // The hospital keeps its patients under the number the laboratory books.
        rs = Read(*core::app().hospitalConnection,
                  QStringLiteral("select pre, name from patient where code = ?"), {code});
    } else if (patient.byMrdNumber) {
        // The patient of the number's latest booking.
        rs = Read(shared,
                  QStringLiteral("select patient.pre, patient.name from labm inner join patient "
                                 "on patient.code = labm.pcode where labm.patno = ? order by "
                                 "labm.tdate desc"),
                  {code});
    } else {
        rs = Read(shared, QStringLiteral("select pre, name from patient where code = ?"), {code});
    }
    if (rs.eof()) return {};
    return core::ToStr(rs.value(0)).trimmed() + QLatin1Char(' ') +
           core::ToStr(rs.value(1)).trimmed();
}

// Seven lab numbers give group 1 with columns 0 to 4 and group 2 with columns 5 and 6. A test
// whose one result is in column 6 gets a single row, in group 2.
std::vector<HistoryPrintRow> HistoryPrintTable(const HistoryGridText& grid) {
    std::vector<HistoryPrintRow> out;
    const int columns = int(grid.labs.size());
    int group = 0;
    int srno = 0;
    for (int first = 0; first < columns; first += 5) {
        ++group;
        const int last = std::min(first + 5, columns);
        for (size_t r = 0; r < grid.names.size(); ++r) {
            const std::vector<QString>& cells = grid.cells[r];
            bool has = false;
            for (int c = first; c < last && !has; ++c) has = !cells[c].trimmed().isEmpty();
            if (!has) continue;
            HistoryPrintRow p;
            p.tname = grid.names[r];
            p.grp = group;
            // Numbers run on across the groups and count just the rows put out; the report takes
            // its grey banding from odd and even.
            p.srno = ++srno;
            // The report expects five of each. In a group of two columns, slots 0 and 1 are filled
            // and 2 to 4 stay Null.
            p.val.assign(5, base::Value::null());
            p.head.assign(5, base::Value::null());
            p.lab.assign(5, base::Value::null());
            for (int c = first; c < last; ++c) {
                p.val[c - first] = base::Value(cells[c]);
                p.head[c - first] = base::Value(grid.heads[c]);
                p.lab[c - first] = base::Value(grid.labs[c]);
            }
            out.push_back(std::move(p));
        }
    }
    return out;
}

}  // namespace labreport
