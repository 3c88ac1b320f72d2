/*
 * Holds the SQL behind sample collection: the booking list with its filters, the collection marks,
 * the tests, the pre-samples and the label choices. The readers run one or more selects and copy
 * the rows into plain structs. The writers of marks pass their statements as a callback to
 * WriteBookingMarks, which checks the booking and runs them in a transaction. InsertPrintLabel is
 * the exception: it writes its row directly and leaves the transaction to its caller. Functions
 * with an optional connection resolve it through core::ConnOr or hand it on.
 */
#include "SampleCollection.h"

#include <QSet>
#include <functional>

#include "platform/db/DbError.h"

#include "app/core/AppState.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"

namespace labels {

namespace {

// "(?, ?, ?)" for n values.
QString marks(int n) {
    // For n = 0 this gives "()", which SQL does not accept after `in`, so a caller must have at
    // least one value.
    QStringList m;
    for (int i = 0; i < n; ++i) m << QStringLiteral("?");
    return QLatin1Char('(') + m.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace

// The retry is the outermost layer, with the door and the transaction made anew inside it, so each
// attempt reads the booking again. `write` can therefore run more than once: it should do its work
// through `conn`, where an undone attempt leaves nothing behind, and set captured results afresh
// each time.
void WriteBookingMarks(const QString& labno, db::Connection& conn, const QString& what,
                       const std::function<void()>& write) {
    // A mark met by another workstation's save at the same moment is written again.
    core::SaveAgainOnConflict(conn, what, [&] {
        core::BookingDoor door(conn, core::BookingDoor::Draws::Nothing);
        core::InTransaction(conn, [&] {
            // Read through the door, whatever the list showed: another desk may have
            // deleted or cancelled the booking since.
            const core::BookingState booking = door.enter(labno);
            // Existence is tested first, since the other fields mean something only for a booking
            // that was found.
            if (!booking.exists())
                throw core::BookingRefused(core::BookingRefusal::Deleted, booking, what);
            if (booking.cancelled)
                throw core::BookingRefused(core::BookingRefusal::Cancelled, booking, what);
            // An approved report keeps what it was approved with: a mark that changes
            // a part of its page (the collection mark's sample date) is undone.
            const bool approved = !booking.approvers.isEmpty() || !booking.approvedHeads.isEmpty();
            // Read before the write, as the comparison below needs the state the report was
            // approved with. Without an approval the empty version is just a filler: the test
            // below stops at `approved`.
            const core::ResultsVersion before =
                approved ? core::ReadResultsVersion(labno, conn) : core::ResultsVersion{};
            write();
            // Read again inside the same transaction, so it sees what `write` has just changed.
            // The throw leaves the transaction and takes the write back with it; a write that
            // keeps the version equal goes through even on an approved report.
            if (approved && core::ReadResultsVersion(labno, conn) != before)
                throw core::BookingRefused(core::BookingRefusal::ReportApproved, booking, what);
        });
    });
}

QString BookingListRow::typeText() const {
    // Blanks and letter case are ignored, so " i" also counts as "I". Other values give an empty
    // text.
    const QString t = mrdtype.trimmed().toUpper();
    if (t == QLatin1String("I")) return QStringLiteral("IPD");
    if (t == QLatin1String("O")) return QStringLiteral("OPD");
    return {};
}

// Builds text and values without touching the database; the clock comes in as `now`. The
// placeholders are matched by position, so each condition must append its "?" and its value in the
// same step and in the same order.
Statement BookingListStatement(const BookingListFilter& f, const base::DateTime& now) {
    Statement s;
    // A cancelled booking has no samples to take: it is not listed.
    s.sql = QStringLiteral(
        "select labm.labno, labm.pcode, labm.patname, labm.patno, labm.mrdtype, labm.patage, "
        "labm.patsex, labm.cashval, labm.tdate, (select count(*) from printlabel where "
        "printlabel.labno = labm.labno) as cntPrint from labm where (labm.CancelLab is null or "
        "labm.CancelLab <> 1)");
    const base::DateTime today = now.datePart();
    auto from = [&](const base::DateTime& day) {
        s.sql += QStringLiteral(" and labm.tdate >= ?");
        s.params.emplace_back(day.datePart());
    };
    auto before = [&](const base::DateTime& day) {
        s.sql += QStringLiteral(" and labm.tdate < ?");
        // The bound is the start of the next day: for 5 March it is "before 6 March 00:00", which
        // keeps a booking made at 23:59 on the 5th. Comparing with the 5th itself would lose
        // everything after midnight.
        s.params.emplace_back(day.datePart().addDays(1));
    };
    switch (f.dates) {
        case ListDates::Today:
            from(today);
            before(today);
            break;
        // Week and Month have a lower bound only. On the 15th, Week starts at 00:00 on the 8th,
        // which makes eight calendar days with today.
        case ListDates::Week:
            from(today.addDays(-7));
            break;
        case ListDates::Month:
            from(today.addDays(-30));
            break;
        // Both ends count as whole days, whatever time of day they carry. A start later than the
        // end matches nothing.
        case ListDates::Range:
            from(f.from);
            before(f.to);
            break;
        case ListDates::DontRemember:
            break;
    }
    // The status filter works only together with a period: under DontRemember printed and
    // unprinted bookings are both listed. LabelStatus::All matches neither branch and adds no
    // condition.
    if (f.dates != ListDates::DontRemember) {
        if (f.status == LabelStatus::Printed)
            s.sql += QStringLiteral(
                " and exists (select 1 from printlabel where printlabel.labno = labm.labno)");
        else if (f.status == LabelStatus::NotPrinted)
            s.sql += QStringLiteral(
                " and not exists (select 1 from printlabel where printlabel.labno = labm.labno)");
    }
    const QString dept = f.department.trimmed();
    if (!dept.isEmpty() && dept.toUpper() != QLatin1String("ALL")) {
        // `exists` and not a join, so that a booking with several tests of the department is still
        // listed once.
        s.sql += QStringLiteral(
            " and exists (select 1 from labtest, testlib where labtest.labno = labm.labno and "
            "testlib.code = labtest.tcode and testlib.dcode = ?)");
        s.params.emplace_back(dept);
    }
    // A blank field adds no condition. The typed text travels as a bound pattern; only the column
    // name, fixed by the calls below, becomes part of the SQL.
    const auto like = [&s](const QString& column, const QString& typed, core::LikeMatch match) {
        if (typed.trimmed().isEmpty()) return;
        s.sql += QStringLiteral(" and ") + core::SqlLike(column);
        s.params.emplace_back(core::SqlLikePattern(typed.trimmed(), match));
    };
    like(QStringLiteral("labm.labno"), f.labnoLike, core::LikeMatch::EndsWith);
    like(QStringLiteral("labm.mrdno"), f.mrdnoLike, core::LikeMatch::EndsWith);
    like(QStringLiteral("labm.patname"), f.nameLike, core::LikeMatch::StartsWith);
    // Newest first; the lab number settles the order of bookings with an equal tdate.
    s.sql += QStringLiteral(" order by labm.tdate desc, labm.labno desc");
    return s;
}

std::vector<BookingListRow> LoadBookingList(const BookingListFilter& filter, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    // The period is counted from the server's time, read over the same connection, so workstations
    // with differing clocks get the same "Today".
    const Statement s = BookingListStatement(filter, core::ServerNow(&c));
    core::RememberQuery(s.sql, s.params);
    db::Recordset rs = c.query(s.sql, s.params);
    std::vector<BookingListRow> rows;
    rows.reserve(size_t(rs.recordCount()));
    const bool access = core::IsAccess();
    // The columns by their place in the statement's select list, found once.
    const int labno = rs.fieldIndex(QStringLiteral("labno")),
              pcode = rs.fieldIndex(QStringLiteral("pcode")),
              patname = rs.fieldIndex(QStringLiteral("patname")),
              patno = rs.fieldIndex(QStringLiteral("patno")),
              mrdtype = rs.fieldIndex(QStringLiteral("mrdtype")),
              patage = rs.fieldIndex(QStringLiteral("patage")),
              patsex = rs.fieldIndex(QStringLiteral("patsex")),
              cashval = rs.fieldIndex(QStringLiteral("cashval")),
              tdate = rs.fieldIndex(QStringLiteral("tdate")),
              cntPrint = rs.fieldIndex(QStringLiteral("cntPrint"));
    for (; !rs.eof(); rs.moveNext()) {
        BookingListRow r;
        r.labno = core::ToStr(rs.value(labno));
        r.pcode = core::ToStr(rs.value(pcode));
        r.patname = core::ToStr(rs.value(patname));
        r.patno = core::ToStr(rs.value(patno));
        r.mrdtype = core::ToStr(rs.value(mrdtype));
        r.patage = core::ToStr(rs.value(patage));
        r.patsex = core::ToStr(rs.value(patsex));
        r.cashval = core::ToStr(rs.value(cashval));
        // The date is kept beside its text because the text is for display only: on the local file
        // 5 March 2024 reads "5/3/2024", without leading zeros, and would not sort by date.
        r.tdate = core::ToDate(rs.value(tdate));
        // The local file's list shows the day alone, day first; the servers' their date.
        r.dateText = access ? QStringLiteral("%1/%2/%3")
                                  .arg(r.tdate.day())
                                  .arg(r.tdate.month())
                                  .arg(r.tdate.year())
                            : core::ToStr(rs.value(tdate));
        r.printedLabels = int(core::ToDbl(rs.value(cntPrint)));
        rows.push_back(std::move(r));
    }
    return rows;
}

QStringList UserDepartments(const QString& userName, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    QStringList out;
    // Neither the department rows of a role nor its department type are declared by
    // every database: where they are missing the user has no departments listed,
    // and the list adds no condition.
    auto read = [&](const QString& sql, const std::function<void(db::Recordset&)>& use) {
        // Each query has its own try, so a database lacking one of the tables still gets the
        // answer of the other. Errors of other kinds, such as a lost connection, are passed on and
        // not taken for "no departments".
        try {
            db::Recordset rs = c.query(sql, {userName});
            use(rs);
        } catch (const db::DbError& e) {
            if (e.kind() != db::ErrorKind::MissingTable && e.kind() != db::ErrorKind::MissingColumn)
                throw;
        }
    };
    read(QStringLiteral("select deptbill from userroletr where username = ?"),
         [&](db::Recordset& rs) {
             for (; !rs.eof(); rs.moveNext()) out << core::ToStr(rs.value(0)).trimmed();
         });
    read(QStringLiteral("select depttype from userrole where username = ?"),
         [&](db::Recordset& rs) {
             // Only the first role row is looked at; a user without one gets no "All".
             if (rs.eof()) return;
             const double t = core::ToDbl(rs.value(0));
             if (t == 1 || t == 0) out << QStringLiteral("All");
         });
    return out;
}

QString CollectionTimeText(const base::DateTime& when) {
    return when.format(QStringLiteral("dd/MMM/yyyy hh:mm"));
}

CollectionState ReadCollectionState(const QString& labno, db::Connection* conn) {
    CollectionState s;
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select collectDate, collectBy from labm where labno = ?"), {labno});
    // No such booking: the struct's default date of 2.0 is returned. It fails the "> 2.0" test of
    // markedForMarking(), so it does not pass for a mark.
    if (rs.eof()) return s;
    s.collectDate = core::ToDate(rs.value(0), base::DateTime::zero());
    s.collectBy = core::ToStr(rs.value(1)).trimmed();
    return s;
}

// A false answer means that a mark was already there. A deleted, cancelled or approved booking is
// reported by the exception from WriteBookingMarks instead.
bool MarkSampleCollected(const QString& labno, const QString& user, const base::DateTime& when,
                         db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    // Seconds are cut off, 10:15:42 becoming 10:15:00, so that the text in SampleDate and the date
    // in collectDate name the same moment.
    const base::DateTime minute = base::DateTime::fromQDateTime(QDateTime(
        when.date(), QTime(when.toQDateTime().time().hour(), when.toQDateTime().time().minute())));
    // In the order of the placeholders below: SampleDate, collectBy, collectDate, then labno and
    // the limit for "no mark".
    const db::Params values{
        CollectionTimeText(minute),
        core::TextAsStored(QStringLiteral("labm"), QStringLiteral("collectBy"), user, &c), minute,
        labno, base::DateTime(2.0)};
    // Null or a date up to 2.0 counts as unmarked. UnmarkSampleCollected and
    // CollectionState::markedForMarking() use the opposite test, "> 2.0"; the three must change
    // together.
    const QString sql = QStringLiteral(
        "update labm set SampleDate = ?, iscollected = 1, collectBy = ?, collectDate = ? where "
        "labno = ? and (collectDate is null or collectDate <= ?)");
    // The condition decides: a mark another workstation wrote first leaves no row to change.
    bool marked = false;
    WriteBookingMarks(labno, c, QStringLiteral("MarkSampleCollected"), [&] {
        core::RememberQuery(sql, values);
        // Assigned, not accumulated, so after a retry the answer is that of the last attempt. One
        // changed row means this call set the mark.
        marked = c.execute(sql, values) > 0;
    });
    return marked;
}

bool UnmarkSampleCollected(const QString& labno, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    const db::Params values{labno, base::DateTime(2.0)};
    // The exact counterpart of the marking condition. A null collectDate is not "> 2.0" in SQL, so
    // an unmarked booking changes no row and the answer is false.
    const QString sql = QStringLiteral(
        "update labm set iscollected = 0, collectBy = '', collectDate = null where labno = ? and "
        "collectDate > ?");
    bool unmarked = false;
    WriteBookingMarks(labno, c, QStringLiteral("UnmarkSampleCollected"), [&] {
        core::RememberQuery(sql, values);
        unmarked = c.execute(sql, values) > 0;
    });
    return unmarked;
}

std::vector<BookingTestRow> LoadBookingTests(const QString& labno, db::Connection* conn) {
    // The left joins keep a test that has no head or no lab_samp_collect row, but the ismain
    // condition still drops codes unknown to testlib. SaveSampleLater leaves one lab_samp_collect
    // row per booking and test, which keeps the last join from listing a test twice. The values
    // are read by position below, so the select list and the indexes belong together.
    const QString sql = QStringLiteral(
        "select testlibhead.name as headname, labtest.tcode, testlib.name, "
        "lab_samp_collect.status, lab_samp_collect.narration from labtest left join testlib on "
        "testlib.code = labtest.tcode left join testlibhead on testlibhead.code = testlib.lcode "
        "left join lab_samp_collect on lab_samp_collect.labno = labtest.labno and "
        "lab_samp_collect.tcode = labtest.tcode where labtest.labno = ? and testlib.ismain = 'Y' "
        "order by testlibhead.name, testlib.sno");
    db::Recordset rs = core::ConnOr(conn).query(sql, {labno});
    std::vector<BookingTestRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        BookingTestRow r;
        r.headName = core::ToStr(rs.value(0));
        r.tcode = core::ToStr(rs.value(1)).trimmed();
        r.name = core::ToStr(rs.value(2)).trimmed();
        r.status = int(core::ToDbl(rs.value(3)));
        r.narration = core::ToStr(rs.value(4)).trimmed();
        rows.push_back(std::move(r));
    }
    return rows;
}

void SaveSampleLater(const QString& labno, const QString& tcode, const QString& narration,
                     int status, const QString& user, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    // Taken once, outside the write, so a repeated attempt stores the same time.
    const base::DateTime now = core::ServerNow(&c);
    WriteBookingMarks(labno, c, QStringLiteral("SaveSampleLater"), [&] {
        // Delete and insert stand in for an update, so it does not matter whether a row existed.
        // Both are in one transaction: if the insert fails, the old row is still there.
        c.execute(QStringLiteral("delete from lab_samp_collect where labno = ? and tcode = ?"),
                  {labno, tcode});
        core::WriteRow(QStringLiteral("lab_samp_collect"),
                       {{QStringLiteral("status"), status},
                        {QStringLiteral("narration"), narration},
                        {QStringLiteral("tdate"), now},
                        {QStringLiteral("usercode"), user},
                        {QStringLiteral("tcode"), tcode},
                        {QStringLiteral("labno"), labno}},
                       {}, {}, &c);
    });
}

std::vector<PreSampleRow> LoadPreSamples(const QString& labno, db::Connection* conn) {
    // Grouping gives one row per sample type even when several tests need the same one. The inner
    // joins leave out tests whose presample has no entry in VODUR_Sample_type. max() brings the
    // subquery down to a single value, null when nothing was collected. The lab number is bound
    // twice, once for the subquery and once for the outer condition.
    const QString sql = QStringLiteral(
        "select testlib.presample, VODUR_Sample_type.name, (select "
        "max(lab_Sample_Coll.Collecteddate) "
        "from lab_Sample_Coll where lab_Sample_Coll.LabNo = ? and lab_Sample_Coll.SampleCode = "
        "testlib.presample) as collected from labtest inner join testlib on testlib.code = "
        "labtest.tcode inner join VODUR_Sample_type on VODUR_Sample_type.code = testlib.presample "
        "where labtest.labno = ? group by testlib.presample, VODUR_Sample_type.name");
    db::Recordset rs = core::ConnOr(conn).query(sql, {labno, labno});
    std::vector<PreSampleRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        PreSampleRow r;
        r.code = core::ToStr(rs.value(0)).trimmed();
        r.name = core::ToStr(rs.value(1)).trimmed();
        if (r.name.isEmpty()) continue;
        // Collected means that a date came back; without a matching lab_Sample_Coll row the value
        // is null and its text empty.
        r.collected = !core::ToStr(rs.value(2)).trimmed().isEmpty();
        rows.push_back(std::move(r));
    }
    return rows;
}

void SavePreSampleCollected(const QString& labno, const QString& sampleCode, const QString& user,
                            db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    const base::DateTime now = core::ServerNow(&c);
    WriteBookingMarks(labno, c, QStringLiteral("SavePreSampleCollected"), [&] {
        // The check is part of the write, so a repeated attempt looks again and finds a row stored
        // by another desk in between. A second call for the same sample writes nothing and reports
        // no error.
        db::Recordset rs = c.query(
            QStringLiteral("select 1 from lab_Sample_Coll where LabNo = ? and SampleCode = ?"),
            {labno, sampleCode});
        if (rs.eof())
            core::WriteRow(QStringLiteral("lab_Sample_Coll"),
                           {{QStringLiteral("LabNo"), labno},
                            {QStringLiteral("SampleCode"), sampleCode},
                            {QStringLiteral("Collectedby"), user},
                            {QStringLiteral("Collecteddate"), now}},
                           {}, {}, &c);
    });
}

std::vector<LabelChoiceRow> LoadLabelChoices(const QString& labno, const QStringList& testCodes,
                                             db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    std::vector<LabelChoiceRow> rows;
    QStringList codes;
    for (const QString& t : testCodes)
        if (!t.trimmed().isEmpty()) codes << t.trimmed();
    // With no codes left the group query is skipped, as its `in` list would be empty. The
    // ungrouped tests below are still read, since they depend on the booking and not on testCodes.
    if (!codes.isEmpty()) {
        db::Params params;
        for (const QString& t : codes) params.emplace_back(t);
        // `distinct`, because a group holding several of the codes would otherwise come once for
        // each of them.
        db::Recordset rs = c.query(
            QStringLiteral("select distinct LabTestGroupTR.gcode, LabTestGroups.name from "
                           "LabTestGroupTR inner join LabTestGroups on LabTestGroups.code = "
                           "LabTestGroupTR.gcode where LabTestGroupTR.tcode in ") +
                marks(int(codes.size())),
            params);
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({core::ToStr(rs.value(0)).trimmed(), core::ToStr(rs.value(1)).trimmed(),
                            QStringLiteral("G"), false});
    }
    db::Recordset tests = c.query(
        QStringLiteral("select labtest.tcode, testlib.name from labtest inner join testlib on "
                       "testlib.code = labtest.tcode where labtest.labno = ? and "
                       "upper(testlib.ismain) = 'Y' and not exists (select 1 from LabTestGroupTR "
                       "where LabTestGroupTR.tcode = labtest.tcode)"),
        {labno});
    for (; !tests.eof(); tests.moveNext())
        rows.push_back({core::ToStr(tests.value(0)).trimmed(),
                        core::ToStr(tests.value(1)).trimmed(), QStringLiteral("T"), false});
    // Printed by code and type: two groups of one name each get their own label.
    QSet<QString> printed;
    db::Recordset done =
        c.query(QStringLiteral("select gcode, type from printlabel where labno = ?"), {labno});
    // Code and type are joined by a tab, so a group "12" and a test "12" stay apart as "12\tG" and
    // "12\tT". Both sides are put in upper case, here and in the lookup below, so letter case does
    // not hide a printed label.
    for (; !done.eof(); done.moveNext())
        printed.insert(core::ToStr(done.value(0)).trimmed().toUpper() + QLatin1Char('\t') +
                       core::ToStr(done.value(1)).trimmed().toUpper());
    for (LabelChoiceRow& r : rows)
        r.printed = printed.contains(r.code.toUpper() + QLatin1Char('\t') + r.type.toUpper());
    return rows;
}

// Checks neither the booking nor its own duplicates, so it belongs inside a WriteBookingMarks
// callback, such as the writeRows of printLabelforLab1. The gcode and type stored here are what
// LoadLabelChoices looks up later, and the row also counts towards printedLabels in the booking
// list.
void InsertPrintLabel(const PrintLabelRow& r, db::Connection* conn) {
    core::WriteRow(QStringLiteral("printlabel"),
                   {{QStringLiteral("labno"), r.labno},
                    {QStringLiteral("name"), r.name},
                    {QStringLiteral("gcode"), r.gcode},
                    {QStringLiteral("pdate"), r.pdate},
                    {QStringLiteral("labdate"), r.labdate},
                    {QStringLiteral("lgroup"), r.lgroup},
                    {QStringLiteral("ageSex"), r.ageSex},
                    {QStringLiteral("ltype"), r.ltype},
                    {QStringLiteral("isPrinted"), QStringLiteral("1")},
                    {QStringLiteral("type"), r.type},
                    {QStringLiteral("paymentType"), r.paymentType}},
                   {}, {}, conn);
}

}  // namespace labels
