/*
 * Turns a worksheet selection into one select, its rows into numbered result fields, and the
 * fields the user changed back into stored results. A load runs in one transaction: the rows
 * become entries, the result pages of their lab numbers are read so that ShowField can note what
 * was shown, and formula results are then checked against their operands. A save depends on those
 * notes, because it compares them with what is stored at that moment and leaves a cell that
 * another desk has changed. Hash keys made of lab numbers and test codes are trimmed and
 * upper-cased, so spellings that differ in case or padding still meet.
 */
#include "WorksheetRecords.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <cmath>
#include <optional>

#include "Formulas.h"
#include "LabNumberLoad.h"
#include "NormalRange.h"
#include "ResultPageTexts.h"
#include "ResultSave.h"
#include "app/booking/CompositeExpansion.h"
#include "app/booking/LabNumbering.h"
#include "app/core/AppState.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/SaveAgain.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/printing/WordDocuments.h"
#include "app/testlib/TestDefinition.h"
#include "app/testlib/TestLibRecords.h"
#include "app/testlib/Transaction.h"

namespace results {

namespace {

// Gives the placeholders of an "in (...)" list: 3 gives "?, ?, ?". Zero gives an empty text, which
// would make the list invalid SQL, so callers check for an empty list before they get here.
QString marks(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The test codes the chosen tests stand for: their members, members that are main
// tests expanded in turn.
QStringList expandedCodes(const QStringList& mainTests, db::Connection& conn) {
    std::vector<booking::clstestbook> collected;
    int counter = 1;
    for (const QString& code : mainTests) {
        // The list of seen tests starts empty for each chosen test, while the collected members
        // and the counter run on through the whole selection.
        std::vector<booking::clstestbook> seen;
        booking::expandProfileTests(code, collected, booking::BookedItem{}, counter, seen, &conn);
    }
    QStringList codes;
    QSet<QString> known;
    for (const booking::clstestbook& t : collected) {
        // Two chosen tests may share a member, so a code is taken once. "hb " and "HB" count as
        // the same code, and the spelling met first is the one returned. Blank codes are dropped.
        const QString key = t.scode.trimmed().toUpper();
        if (key.isEmpty() || known.contains(key)) continue;
        known.insert(key);
        codes << t.scode;
    }
    return codes;
}

// The stored results the shown formulas read of tests the sheet does not show, and
// whether each stored formula result was typed over.
void readStoredOperands(const std::vector<WorksheetEntry>& entries, db::Connection& conn,
                        StoredOperands* operands) {
    // The pointers are borrowed from the entries, which own the fields and outlive this hash.
    // Shown fields are entered here whether or not they have a formula, since a formula may read
    // any of them.
    QHash<QString, QHash<QString, TESTCAPS*>> shown;
    QStringList labs, codes;
    for (const WorksheetEntry& e : entries) {
        const QString lab = core::TrimUpper(e.field->labno);
        shown[lab].insert(core::TrimUpper(e.field->FLDNAME), e.field.get());
        // From here on only formula fields matter: they decide which lab numbers and operand codes
        // are fetched. A sheet without formulas runs no query at all.
        if (e.field->FORMULA.trimmed().isEmpty()) continue;
        if (!labs.contains(e.field->labno)) labs << e.field->labno;
        for (const QString& code : e.field->parsedFormula.testCodes())
            if (!codes.contains(code.trimmed(), Qt::CaseInsensitive)) codes << code.trimmed();
    }
    StoredOperands stored;
    // Lab numbers go in batches of 500 to keep the parameter list of one statement bounded, and
    // the operand codes are repeated in each batch. 1200 lab numbers take three queries, of 500,
    // 500 and 200.
    for (int start = 0; start < labs.size() && !codes.isEmpty(); start += 500) {
        const QStringList part = labs.mid(start, 500);
        db::Params p;
        for (const QString& l : part) p.push_back(l);
        for (const QString& c : codes) p.push_back(c);
        db::Recordset rs = conn.query(
            QStringLiteral("select labno, tcode, tval from labtest where labno in (%1) and tcode "
                           "in (%2)")
                .arg(marks(int(part.size())), marks(int(codes.size()))),
            p);
        for (; !rs.eof(); rs.moveNext()) {
            const QString lab = core::TrimUpper(core::ToStr(rs.value(0)));
            const QString code = core::TrimUpper(core::ToStr(rs.value(1)));
            // A test that the sheet shows is left out, so that its operand value comes from the
            // field and there are never two sources for one operand.
            if (!shown.value(lab).contains(code))
                stored[lab].insert(code, core::ToStr(rs.value(2)));
        }
    }
    for (const WorksheetEntry& e : entries) {
        const QString lab = core::TrimUpper(e.field->labno);
        // An operand is looked up among the shown fields of the same lab number first and among
        // the stored results second. One found in neither place comes back as an empty text.
        MarkFormulaTypedOver(*e.field, [&](const QString& code) {
            const QString key = core::TrimUpper(code);
            if (const TESTCAPS* f = shown.value(lab).value(key)) return f->tval;
            return stored.value(lab).value(key);
        });
    }
    // The move empties the local hash, so it has to stay behind the loop above, whose lookups
    // still read it.
    if (operands) *operands = std::move(stored);
}

}  // namespace

// Parameters are bound by position, so each condition appended to the text must push its values at
// the same step: the two dates, then lab numbers, head and test codes. When the result is false
// the text is incomplete and must not be run. With selectedOnly the caller makes sure that labs is
// not empty.
bool WorksheetQuery(const WorksheetSelection& s, QString& sql, db::Params& params,
                    db::Connection& conn) {
    params.clear();
    sql = QStringLiteral(
        "select labtest.shortres, labtest.tcode, labtest.bcode, labtest.labno, "
        "labtest.comments as labtestcomments, labtest.tval, labtest.isperf, labtest.remarks, "
        "labtest.isprnt, labtest.PrintedOn, "
        "patient.age, patient.days, patient.mons, patient.sex, "
        "patient.pre as patpre, patient.name as patientname, "
        "testlibhead.name as HeadName, labm.CancelLab, "
        "testlib.DEFINETAB, testlib.name as testname, testlib.formula, testlib.highval, "
        "testlib.lowval, testlib.lcode, testlib.units, testlib.ismain, testlib.testtype, "
        "testlib.isWord, testlib.defval, testlib.comments as testlibcomments, "
        "testlib.condition, testlib.ispf, testlib.shortname");
    // These numbered columns are read back by the same names in loadWorksheet, so the upper limits
    // here and there must change together.
    for (int i = 1; i <= 5; ++i) sql += QStringLiteral(", testlib.Option%1").arg(i);
    for (int i = 1; i <= 10; ++i) sql += QStringLiteral(", testlib.int%1").arg(i);
    for (int i = 1; i <= 20; ++i) sql += QStringLiteral(", testlib.spec%1").arg(i);
    sql += NormalRangeColumnList();
    sql += StoredRangeColumnList();
    sql += QStringLiteral(
        " from (((labtest inner join labm on labtest.labno = labm.labno)"
        " left join testlib on labtest.tcode = testlib.code)"
        " left join testlibhead on testlib.lcode = testlibhead.code)"
        " left join patient on labm.pcode = patient.code"
        " where labm.tdate >= ? and labm.tdate < ?");
    // Both times of day are cut off and the end is exclusive, which takes in the whole last day.
    // From serial 100.6 to 102.4 the bounds are >= 100 and < 103, so a booking at 102.9 is still
    // included.
    const base::DateTime first(std::floor(s.from.serial()));
    const base::DateTime afterLast(std::floor(s.to.serial()) + 1);
    params = db::Params{first, afterLast};
    // Selected lab numbers narrow the date range and do not replace it: one booked outside the two
    // days is not shown even when selected.
    if (s.selectedOnly) {
        sql += QStringLiteral(" and labm.labno in (%1)").arg(marks(int(s.labs.size())));
        for (const QString& l : s.labs) params.push_back(l);
    }
    if (!s.head.trimmed().isEmpty()) {
        sql += QStringLiteral(" and testlibhead.code = ?");
        params.push_back(s.head.trimmed());
    }
    if (!s.mainTests.isEmpty()) {
        const QStringList codes = expandedCodes(s.mainTests, conn);
        // Without this return the statement would end in an empty "in ()" list.
        if (codes.isEmpty()) return false;
        sql += QStringLiteral(" and labtest.tcode in (%1)").arg(marks(int(codes.size())));
        for (const QString& c : codes) params.push_back(c);
    }
    // The sort order decides how the fields are numbered: patient-wise keeps the tests of a lab
    // number together, test-wise keeps the lab numbers of a test together.
    sql += s.patientWise ? QStringLiteral(
                               " order by labm.labno, testlibhead.sno, testlibhead.code, "
                               "testlib.sno, testlib.code")
                         : QStringLiteral(
                               " order by testlibhead.sno, testlibhead.code, testlib.sno, "
                               "testlib.code, labm.labno");
    return true;
}

namespace {

std::vector<WorksheetEntry> loadWorksheet(const WorksheetSelection& s, db::Connection& conn,
                                          StoredOperands* operands) {
    std::vector<WorksheetEntry> out;
    // Selecting nothing shows nothing, and the query is never built with an empty list. The early
    // returns leave operands as the caller passed it.
    if (s.selectedOnly && s.labs.isEmpty()) return out;
    QString sql;
    db::Params params;
    if (!WorksheetQuery(s, sql, params, conn)) return out;
    db::Recordset rs = conn.query(sql, params);
    // Columns are found by name once, and each test's bands once per build.
    QHash<QString, int> at;
    // Reads a column of the current row. The position found for a name stays valid for the whole
    // recordset, so only the first row pays for the search by name.
    auto value = [&](const QString& name) -> const base::Value& {
        auto it = at.constFind(name);
        if (it == at.constEnd()) it = at.insert(name, rs.fieldIndex(name));
        return rs.value(*it);
    };
    auto text = [&](const char* name) { return core::ToStr(value(QLatin1String(name))); };
    QHash<QString, testlib::NormalRangeBands> bandsOf;
    // Whether a booked code is a composite, and its name, asked once per code.
    QHash<QString, QString> compositeName;
    // Marks a booked code that is no composite. It has to differ from an empty text, because a
    // composite with a blank name is still a composite and its members show as "member()".
    const QString kNotComposite = QStringLiteral("\x01");

    std::int16_t number = 0;
    for (; !rs.eof(); rs.moveNext()) {
        // A booked test without a library row comes out of the left join with a blank ispf and is
        // skipped here too. Skipped rows do not advance the number, so the fields are numbered
        // without gaps.
        if (text("ispf").trimmed().toUpper() != QLatin1String("N")) continue;
        WorksheetEntry e;
        auto f = std::make_shared<TESTCAPS>();
        f->SHORTRESULT = text("shortres");
        f->FLDNAME = text("tcode");
        const QString patname = text("patpre") + QLatin1Char(' ') + text("patientname");
        f->inWorksheetViewPatname = patname;
        f->inWorksheetViewTestName = text("testname");
        f->caption = f->inWorksheetViewTestName;
        f->FORMULA = text("formula");
        f->parsedFormula = testlib::ParseFormula(f->FORMULA);
        f->HIGHVAL = text("highval");
        f->LOWVAL = text("lowval");
        f->labno = text("labno");
        PatientAge age;
        age.years = core::ToDbl(value(QStringLiteral("age")));
        age.months = core::ToDbl(value(QStringLiteral("mons")));
        age.days = core::ToDbl(value(QStringLiteral("days")));
        age.sex = text("sex");
        // The bands belong to the test and the age to the patient. The bands are read from the
        // first row of a test and reused for its later rows, while the range is selected from them
        // afresh for each row.
        const QString testKey = f->FLDNAME.trimmed().toUpper();
        auto bands = bandsOf.constFind(testKey);
        if (bands == bandsOf.constEnd())
            bands = bandsOf.insert(testKey, testlib::ReadNormalRangeBands(value));
        f->lcode = text("lcode");
        f->unit = text("units");
        ApplyResultRange(*f, SelectNormalRange(*bands, age), rs);
        f->ismain = text("ismain");
        f->comments = text("labtestcomments");
        f->shortname = text("shortname");
        f->typtest = text("testtype");
        f->printed = CountsAsPrinted(value(QStringLiteral("isprnt")));
        f->printedOn = core::ToDate(value(QStringLiteral("PrintedOn")));
        if (core::ToDbl(value(QStringLiteral("isWord"))) > 0) {
            f->hasWord = true;
            f->wordfilename =
                printing::LoadLabTestWordDocument(f->FLDNAME, f->labno, f->file, &conn);
        }
        for (int i = 0; i < 5; ++i)
            f->Option[size_t(i)] = core::ToStr(value(QStringLiteral("Option%1").arg(i + 1)));
        for (int i = 0; i < 10; ++i)
            f->Int[size_t(i)] = core::ToStr(value(QStringLiteral("int%1").arg(i + 1)));
        f->DEFVAL = text("defval");
        f->condition = text("condition");

        // A Null result takes the test's default, and the cell shows that default,
        // so what is saved and printed is what the user saw.
        const base::Value& stored = value(QStringLiteral("tval"));
        const QString storedText = core::ToStr(stored);
        // Null and blank differ here. A Null result was never entered and takes the default; a
        // stored blank is a result somebody cleared, so it stays empty and is not filled with the
        // default again.
        if (stored.isNull()) {
            f->tval = f->DEFVAL;
            f->ISPERF = QStringLiteral("Y");
        } else if (!storedText.trimmed().isEmpty()) {
            f->tval = storedText;
        }
        f->typ = EntryKindOf(f->typtest, f->Option, false);
        // The worksheet takes no images: such a test is entered as text or choice.
        if (f->typ == QLatin1String("I")) f->typ = EntryKindOf(QString(), f->Option, false);
        if (f->typ == QLatin1String("Q")) f->Deftable = text("DEFINETAB");
        // A field with a result counts as performed whatever the row says, and a blank one keeps
        // the stored flag. Kind "S" counts as performed even without a result.
        f->ISPERF = !f->tval.trimmed().isEmpty() ? QStringLiteral("Y") : text("isperf");
        if (f->typ == QLatin1String("S")) f->ISPERF = QStringLiteral("Y");
        f->no = ++number;
        if (f->isCulture()) LoadCultureField(*f, rs, false, conn);
        // CURRVAL is the value being edited, and the save copies it back into tval. It is set
        // last, after the default and the culture have had their effect, so that an untouched
        // field returns with the value it was loaded with.
        f->CURRVAL = f->tval;

        e.headName = text("HeadName");
        e.displayName = f->inWorksheetViewTestName;
        if (s.patientWise) {
            const QString bcode = text("bcode").trimmed();
            const QString key = bcode.toUpper();
            // A booked code equal to the test's own code means that the test was booked by itself.
            // Otherwise it may have come in through a composite: "Urea" booked through a composite
            // named "Renal" is shown as "Urea(Renal)".
            if (!key.isEmpty() && key != f->FLDNAME.trimmed().toUpper()) {
                if (!compositeName.contains(key)) {
                    QString name = kNotComposite;
                    if (testlib::IsCompositeTest(bcode, &conn)) {
                        db::Recordset n = conn.query(
                            QStringLiteral("select name from testlib where code = ?"), {bcode});
                        name = n.eof() ? QString() : core::ToStr(n.value(0)).trimmed();
                    }
                    // Codes that are no composite are remembered as well, so the lookup is not
                    // repeated for their later rows.
                    compositeName.insert(key, name);
                }
                const QString name = compositeName.value(key);
                if (name != kNotComposite)
                    e.displayName = f->inWorksheetViewTestName.trimmed() + QLatin1Char('(') + name +
                                    QLatin1Char(')');
            }
        }
        // These three kinds are edited in a window of their own, so the cell holds a fixed word in
        // place of the value. The others show the stored text untrimmed, or the default for a
        // Null.
        if (f->typ == QLatin1String("P"))
            e.cellText = QStringLiteral("EDIT");
        else if (f->typ == QLatin1String("R"))
            e.cellText = QStringLiteral("CULTURE");
        else if (f->typ == QLatin1String("Q"))
            e.cellText = QStringLiteral("TABLE");
        else
            e.cellText = stored.isNull() ? f->tval : storedText;
        // A cancelled lab number is still listed; the flag goes with the entry, and the save
        // refuses its changes.
        e.cancelled = core::ToDbl(value(QStringLiteral("CancelLab"))) == 1;
        // f is empty after this move, so whatever reads it must come before.
        e.field = std::move(f);
        out.push_back(std::move(e));
    }
    // What each cell shows, as the page of its lab number reads it in this moment.
    QStringList labs;
    QSet<QString> known;
    for (const WorksheetEntry& e : out)
        if (!known.contains(core::TrimUpper(e.field->labno))) {
            known.insert(core::TrimUpper(e.field->labno));
            labs << e.field->labno;
        }
    QHash<QString, core::ResultPage> pages;
    for (core::ResultPage& p : core::ReadResultPages(labs, conn))
        pages.insert(core::TrimUpper(p.labno), std::move(p));
    // The save later takes these notes as the state the user started from, so they are made once
    // the fields are complete. A lab number for which no page came back is compared with an empty
    // page.
    for (const WorksheetEntry& e : out) ShowField(*e.field, pages[core::TrimUpper(e.field->labno)]);
    readStoredOperands(out, conn, operands);
    return out;
}

}  // namespace

// The entries and the operands are filled inside the transaction, so a formula is never judged
// against a result stored after its cell was read.
std::vector<WorksheetEntry> LoadWorksheet(const WorksheetSelection& s, db::Connection* connection,
                                          StoredOperands* operands) {
    db::Connection& conn = core::ConnOr(connection);
    std::vector<WorksheetEntry> out;
    // One transaction reads one moment, the cells and what they are compared with.
    core::InTransaction(conn, [&] { out = loadWorksheet(s, conn, operands); });
    return out;
}

// The names come first, as in "Urea, Glucose: changed at another desk ...". The list is expected
// to hold at least one name.
QString LeftCellsText(const QStringList& tests) {
    return tests.join(QStringLiteral(", ")) +
           QStringLiteral(
               ": changed at another desk since the worksheet was shown, so what was "
               "typed here was not stored; the worksheet now shows what is stored.");
}

namespace {

// One attempt at the save, which may be run again from the top after a conflict. It gathers the
// changed lab numbers, decides which may be written, picks the cells, reads what approvals are at
// stake, writes and commits. The fields' notes of what was shown and the temporary files are
// touched only after the commit, so a repeated attempt starts from the same state.
std::vector<WorksheetSkip> saveWorksheetFieldsOnce(const FieldCollection& fields,
                                                   db::Connection& conn, QStringList* withdrawn,
                                                   std::vector<TestcapsPtr>* left,
                                                   const QSet<QString>* printedAgreed) {
    std::vector<WorksheetSkip> skipped;
    // A repeated attempt must not add to the names an earlier one left in these lists.
    if (withdrawn) withdrawn->clear();
    if (left) left->clear();
    for (const TestcapsPtr& f : fields) f->tval = f->CURRVAL;

    // The lab numbers of the changed fields, in the order first met.
    QStringList labs;
    QSet<QString> seen;
    for (const TestcapsPtr& f : fields) {
        // Only flagged fields bring their lab number in. The spelling met first is kept for
        // messages and statements, the key for comparing.
        if (!f->inWorksheetViewisUpdated) continue;
        const QString key = f->labno.trimmed().toUpper();
        if (seen.contains(key)) continue;
        seen.insert(key);
        labs << f->labno;
    }
    // What keeps a lab number from being written, read for all of them at once
    // under the door: deleted or cancelled, approved by another user. Another desk
    // may have changed one since the worksheet was shown.
    QStringList filesToDelete;
    // The door is declared before the transaction. Locals are destroyed in reverse order, so on an
    // early exit the transaction ends before the door goes.
    core::BookingDoor door(conn, core::BookingDoor::Draws::Nothing);
    testlib::Transaction transaction(conn);
    QSet<QString> gone, cancelled, approved, approvedByOther;
    // Each lab number's approver of the complete report and approved heads, as read
    // here once for all, for what their changed results would withdraw.
    QHash<QString, QString> approverOf;
    QHash<QString, QSet<QString>> headsOf;
    // What is stored now of each, to compare with what the cells showed.
    QHash<QString, core::ResultPage> stored;
    const QString user = core::app().currentUserName;
    for (const core::BookingState& s : door.enter(labs, {}, core::BookingDoor::Results)) {
        const QString key = s.labno.trimmed().toUpper();
        stored.insert(key, s.page);
        if (!s.exists()) gone.insert(key);
        if (s.cancelled) cancelled.insert(key);
        // An approver of the complete report and approved heads are two separate kinds of
        // approval, and either one puts the lab number among the approved. That alone does not
        // stop the save; it only means that a withdrawal has to be considered further down.
        if (!s.approver().isEmpty()) {
            approved.insert(key);
            approverOf.insert(key, s.approver());
        }
        if (s.approvedByAnother(user)) approvedByOther.insert(key);
        if (!s.approvedHeads.isEmpty()) {
            approved.insert(key);
            headsOf.insert(key, s.approvedHeads);
        }
    }
    // The user's rights do not change from one lab number to the next.
    std::optional<bool> mayEdit[2];
    // Each of the two rights is asked for when first needed and then kept for this attempt. A save
    // that touches no printed report never asks for the right to change printed ones.
    const auto may = [&](bool printed) {
        std::optional<bool>& right = mayEdit[printed ? 1 : 0];
        if (!right) right = ChkEditRights(printed, &conn);
        return *right;
    };
    QHash<QString, bool> writable;
    for (const QString& labno : labs) {
        const QString key = labno.trimmed().toUpper();
        // The checks run from the most final reason to the least, and only the first that applies
        // is reported. A lab number both cancelled and approved by another user comes back as
        // cancelled.
        bool ok = true;
        if (gone.contains(key)) {
            ok = false;
            skipped.push_back({labno, QString::fromLatin1(kWorksheetDeletedLab)});
        } else if (cancelled.contains(key)) {
            ok = false;
            skipped.push_back({labno, QString::fromLatin1(kWorksheetCancelledLab)});
        } else if (approvedByOther.contains(key)) {
            ok = false;
            skipped.push_back({labno, QString::fromLatin1(kApprovedByAnother)});
        } else if (!may(false)) {
            ok = false;
            skipped.push_back({labno, QString::fromLatin1(kWorksheetNoModifyRight)});
        } else {
            // A report that has left changes only with the right, and once agreed.
            std::vector<const TESTCAPS*> changed;
            for (const TestcapsPtr& f : fields)
                if (f->inWorksheetViewisUpdated && f->labno.trimmed().toUpper() == key)
                    changed.push_back(f.get());
            const PrintedChange printed = PrintedResultsChanged(changed, conn);
            if (printed.any() && !may(true)) {
                ok = false;
                skipped.push_back({labno, PrintedLockedText(printed.latest)});
            } else if (printed.any() && printedAgreed && !printedAgreed->contains(key)) {
                // A null printedAgreed means that the caller asked the user nothing, and this
                // check is passed over. With a set holding only "A12", a printed "A13" is left,
                // because nobody agreed to change it.
                ok = false;
                skipped.push_back({labno, QString::fromLatin1(kWorksheetPrintedSinceShown)});
            }
        }
        writable.insert(key, ok);
    }

    // Only what the user changed is written, and of that not what another desk
    // changed since the worksheet showed it: such a cell is left, and named.
    std::vector<TestcapsPtr> toWrite;
    QHash<QString, QStringList> leftNames;
    for (const TestcapsPtr& f : fields) {
        // A cell shown read-only is not the user's to store.
        if (!f->inWorksheetViewisUpdated || f->locked) continue;
        const QString key = f->labno.trimmed().toUpper();
        // A lab number missing from the hash gives false, so nothing is written without having
        // passed the checks above.
        if (!writable.value(key)) continue;
        const core::RecordTexts saved = FieldPageTexts(*f);
        // The flag says that a cell was touched, not that it differs. A result of 5.2 changed to
        // 5.4 and back to 5.2 has nothing to store and drops out here.
        if (core::ShownRecord::changedIn(f->shownTexts, saved).isEmpty()) continue;
        core::ShownRecord shown;
        shown.show(f->shownStored);
        // Compares three states: what was stored when the cell was shown, what is stored now, and
        // what would be written. If the cell showed 5.2, the user typed 5.4 and another desk has
        // stored 6.0 meanwhile, the cell is left and the 6.0 survives.
        if (shown.overwrittenIn(stored.value(key).partsOf(f->FLDNAME), saved).isEmpty()) {
            toWrite.push_back(f);
        } else {
            leftNames[key] << f->caption.trimmed();
            if (left) left->push_back(f);
        }
    }
    for (const QString& labno : labs)
        if (leftNames.contains(labno.trimmed().toUpper()))
            skipped.push_back({labno, LeftCellsText(leftNames.value(labno.trimmed().toUpper()))});
    // An approved lab number whose results change loses the approval: what
    // changes is read before anything is written.
    std::vector<std::pair<QString, ApprovalAtStake>> stakes;
    QSet<QString> writing;
    // Taken from the cells that will really be written. A lab number whose changed cells were all
    // left keeps its approval and its upload mark.
    for (const TestcapsPtr& f : toWrite) writing.insert(f->labno.trimmed().toUpper());
    for (const QString& labno : labs) {
        const QString key = labno.trimmed().toUpper();
        if (!writing.contains(key) || !approved.contains(key)) continue;
        std::vector<const TESTCAPS*> changed;
        for (const TestcapsPtr& f : toWrite)
            if (f->labno.trimmed().toUpper() == key) changed.push_back(f.get());
        ApprovalAtStake stake = ApprovalChangedResultsWithdraw(
            stored.value(key), changed, {}, approverOf.value(key), headsOf.value(key), conn);
        // An empty stake means that these changes withdraw nothing, so the lab number does not
        // appear in the withdrawn list.
        if (!stake.empty()) stakes.emplace_back(labno, std::move(stake));
    }
    // Shared by all the fields of this save, so that statements prepared for one field can serve
    // the next.
    ResultFieldStatements prepared;
    for (const TestcapsPtr& f : toWrite) WriteResultField(*f, filesToDelete, conn, &prepared);
    for (const auto& [labno, stake] : stakes) WithdrawApproval(labno, stake, conn);
    if (withdrawn)
        for (const auto& [labno, stake] : stakes) *withdrawn << labno.trimmed();
    std::optional<db::Statement> upload;
    for (const QString& labno : labs) {
        if (!writing.contains(labno.trimmed().toUpper())) continue;
        // Prepared at the first lab number that needs it and reused for the others; a save that
        // writes nothing prepares nothing.
        if (!upload)
            upload.emplace(
                conn.prepare(QStringLiteral("update LABM set isuploaded = 0 where labno = ?")));
        upload->execute({labno});
    }
    QStringList written;
    for (const QString& labno : labs)
        if (writing.contains(labno.trimmed().toUpper())) written << labno;
    // What the cells written now show is what is stored, as a page would read it.
    QHash<QString, core::ResultPage> after;
    // Read before the commit, inside the same transaction, so the pages hold what this save wrote
    // and not what another desk stores afterwards.
    for (core::ResultPage& p : core::ReadResultPages(written, conn))
        after.insert(p.labno.trimmed().toUpper(), std::move(p));
    // The transaction is ended by a commit even when nothing was written; only a save that changed
    // something passes on the lab numbers concerned.
    if (written.isEmpty())
        transaction.commit();
    else
        transaction.commit(ResultsSavedBy(QStringLiteral("the worksheet"), written));
    // Makes the written values the new starting point, so that a second save of the same sheet
    // does not take the user's own change for another desk's. Had the commit failed, the old notes
    // would still be in place for the next attempt.
    for (const TestcapsPtr& f : toWrite) ShowField(*f, after[f->labno.trimmed().toUpper()]);
    // Removed last, because a save that is rolled back or repeated may still need the files.
    for (const QString& path : filesToDelete) QFile::remove(path);
    return skipped;
}

}  // namespace

std::vector<WorksheetSkip> SaveWorksheetFields(const FieldCollection& fields,
                                               db::Connection* connection, QStringList* withdrawn,
                                               std::vector<TestcapsPtr>* left,
                                               const QSet<QString>* printedAgreed) {
    db::Connection& conn = core::ConnOr(connection);
    // A save that met another workstation's at the same moment runs again whole,
    // its checks read again.
    return core::SaveAgainOnConflict(conn, QStringLiteral("SaveWorksheetFields"), [&] {
        // The whole attempt is repeated, not just its writes, because rights, approvals and stored
        // values may have changed with the conflict.
        return saveWorksheetFieldsOnce(fields, conn, withdrawn, left, printedAgreed);
    });
}

}  // namespace results
