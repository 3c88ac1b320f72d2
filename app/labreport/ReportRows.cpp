/*
 * Turns the performed tests of one lab number into the flat rows the report prints, plus the
 * antibiotic pairs of the separate sensitivity table. BuildReportRows resets the table fields of
 * the state and hands over to a RowWriter, which takes the tests in the given order. Each test
 * found in the library is filled with shared columns and sort keys first, then finished by its
 * type; a culture becomes several rows instead of one. Along the way the writer sets report-wide
 * facts in LabReportState, such as several departments or a missing signatory. Rows are not sorted
 * here: they carry keys (hcodepos, sno, cultsno, codepk) for that.
 */
#include "ReportRows.h"

#include <cmath>

#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/TextUtilities.h"
#include "platform/base/DateTime.h"

namespace labreport {

namespace {

// Half to the even neighbour, as every whole number of the report is taken.
double RoundEven(double v) {
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4; std::round would give 3 and 4.
    return std::nearbyint(v);
}

// The antibiotic of one MED line, with its result.
struct AntibioticEntry {
    QString result, groupCode, name;
    // Set once the entry has gone into a pair, so that writePairs does not take it twice.
    bool placed = false;
};

// The columns a culture line row copies from the test's own columns.
LabReportRow CultureBase(const LabReportRow& test, bool alsoMedicines) {
    // Starts from the finished test row, so that lab number, department texts and signature repeat
    // on each culture line. The columns that differ from line to line are emptied; otherwise the
    // test's own name or interpretation would print again on each of them.
    LabReportRow row = test;
    for (Col c : {Col::cultsno, Col::tname, Col::hNAME, Col::tval, Col::hcodepos, Col::INTP})
        row.set(c, base::Value());
    if (alsoMedicines)
        for (Col c : {Col::med1, Col::med2, Col::med3}) row.set(c, base::Value());
    return row;
}

// Holds the running counters and the output of one build. The input and the state are held by
// reference and must outlive it, and run() moves the result out, so an object serves for one run.
class RowWriter {
public:
    RowWriter(const RowStageInput& in, LabReportState& state) : in_(in), s_(state) {}

    RowStageResult run() {
        for (const BookedTest& t : in_.performed) writeTest(t);
        return std::move(out_);
    }

private:
    void insert(LabReportRow row) {
        // The number is raised before use and starts at 1, so the first row gets 2. It follows the
        // order of insertion, group rows included.
        row.set(Col::codepk, ++rowNo_);
        out_.rows.push_back(std::move(row));
    }

    QString nameOf(const QString& code) const {
        auto it = in_.codeNames.constFind(core::TrimUpper(code));
        // A code without a name prints as the code itself, in the case it was booked in.
        return it != in_.codeNames.constEnd() ? *it : code;
    }

    // With profileHeads on, tests booked through a composite print under their own library heads
    // instead.
    bool bookedUnderComposite(const BookedTest& t) const {
        return !in_.settings.profileHeads && in_.compositeCodes.contains(core::TrimUpper(t.bcode));
    }

    void writeTest(const BookedTest& t) {
        auto lib = in_.library.constFind(core::TrimUpper(t.tcode));
        // A test missing from the library leaves no row and touches neither the state nor the
        // current group.
        if (lib == in_.library.constEnd()) return;
        const LibraryTest& l = *lib;
        const RowSettings& set = in_.settings;
        LabReportRow row;

        // A method line only for a test that has a method: the caption alone says nothing.
        QString method;
        if (l.reqmethod.toUpper() == QLatin1String("Y") && set.methodLines &&
            !l.method.trimmed().isEmpty())
            method = set.methodCaption + l.method;
        if (core::TrimUpper(l.dcode) != QLatin1String("LAB")) s_.otherDeptFound = true;

        // When user signatories are off, a signatory text with the user placeholder is dropped
        // whole, not just the placeholder, so no half-filled signature line prints.
        const QString sign =
            !set.userSignatory && l.signatory.contains(QLatin1String("[XUSER]"))
                ? QString()
                : ReplaceReportPlaceholders(l.signatory, set.userName, set.runDate);
        // The text is tested without its RTF codes, because an RTF frame with nothing in it is not
        // blank as a string.
        if (core::RtfToText(sign).trimmed().isEmpty()) s_.allSignatoriesSet = false;

        // Three flags joined in a fixed order: name, unit, range. "Y", blank and "Y" give "YNY"; a
        // blank is filled with N so that later flags keep their position.
        const QString headVal = FlagOrN(l.printreq) + FlagOrN(l.unitreq) + FlagOrN(l.rangereq);
        const double headSno = RoundEven(l.headSno);
        QString headName = l.headName;

        // Must come before the comparison, so that the first test compares with itself and does
        // not report several departments.
        if (s_.firstDeptCode.trimmed().isEmpty()) s_.firstDeptCode = l.dcode;
        if (core::TrimUpper(s_.firstDeptCode) != core::TrimUpper(l.dcode)) s_.multiDept = true;

        QString tname = l.name.trimmed();
        // Without underlined sub-headings, tests that are not main are set in by five blanks to
        // show that they belong to the one above.
        if (!set.subHeadUnderline && l.ismain != QLatin1String("Y"))
            tname = QStringLiteral("     ") + tname;
        // Clearing headName also affects the sort key below: for a test under its own head only
        // the serial number is left in it.
        if (l.headreq == QLatin1String("N")) {
            tname.clear();
            headName.clear();
        }

        row.set(Col::SIGN, sign);
        row.set(Col::EOR, l.eor);
        row.set(Col::booksno, t.booksno);
        row.set(Col::Bookedunder, t.bcode);
        row.set(Col::tname, tname);
        row.set(Col::abnormal, QStringLiteral("N"));
        row.set(Col::HEADVAL, headVal);
        row.set(Col::Remrep, t.remarks);
        row.set(Col::Remarks, l.headRemarks);
        row.set(Col::METHOD, method);

        // A change of group writes a group row first. It prints nothing; it takes
        // the sort keys of the test it comes before, with no test code, so it
        // stays right before that test.
        std::optional<size_t> groupRow;
        // Only a change from the test before counts. previousGroup_ starts empty, so leading tests
        // without a group write no group row, and a group that comes back later gets a second one.
        if (core::TrimUpper(t.gcode) != previousGroup_) {
            previousGroup_ = core::TrimUpper(t.gcode);
            LabReportRow g;
            g.set(Col::grpcode, t.gcode);
            g.set(Col::grpname, nameOf(t.gcode));
            g.set(Col::labno, in_.labno);
            insert(std::move(g));
            // Kept as an index because the sort keys of this row are copied in later, once the
            // test's own are known.
            groupRow = out_.rows.size() - 1;
        }

        row.set(Col::labno, in_.labno);
        row.set(Col::testcode, t.tcode);
        QString headKey;
        if (bookedUnderComposite(t)) {
            const QString composite = nameOf(t.bcode).trimmed();
            row.set(Col::hNAME, composite);
            row.set(Col::hcode, t.bcode.trimmed());
            row.set(Col::hcodesno, t.booksno);
            // The composite's first booking number is used, not this test's, so that all its tests
            // share one key and stay under one head. First number 4 and name LIVER PROFILE give "
            // 4LIVER PROFILE".
            headKey =
                SerialSortText(in_.firstBookno.value(core::TrimUpper(t.bcode), 0), 3) + composite;
            // Inside a composite, tests follow either the library order or the order of booking.
            row.set(Col::sno, set.profileLibraryOrder ? l.sno : t.booksno);
        } else {
            row.set(Col::hcode, l.lcode.trimmed());
            row.set(Col::hcodesno, headSno);
            // Head serial 12 and HAEMATOLOGY give " 12HAEMATOLOGY"; the padding makes head 9 sort
            // before head 12 when compared as text.
            headKey = SerialSortText(headSno, 3) + headName.trimmed();
            row.set(Col::hNAME, headName.trimmed());
            row.set(Col::sno, l.sno);
        }
        row.set(Col::hcodepos, headKey);
        if (groupRow) {
            LabReportRow& g = out_.rows[*groupRow];
            for (Col c : {Col::booksno, Col::hcodepos, Col::sno}) g.set(c, row.value(c));
        }

        row.set(Col::units, l.units.trimmed());
        row.set(Col::INTP, l.details.trimmed());
        row.set(Col::IFINTP, l.details.trimmed().isEmpty() ? "N" : "Y");

        const QString type = core::TrimUpper(l.testtype);
        // The row is only a template here: writeCulture copies it for each line and it is not
        // inserted itself. A culture without printable lines therefore leaves no test row.
        if (type == QLatin1String("CULTURE")) {
            writeCulture(t, l, row);
            return;
        }
        // The typed paragraph is stored as the result but prints through the comments column, so
        // it is moved there and the result columns are cleared.
        if (type == QLatin1String("PARAGRAPH") || type == QLatin1String("X")) {
            row.set(Col::TYP, QStringLiteral("P"));
            setComments(row, t.tval.trimmed(), true);
            clearResult(row);
        } else if (type == QLatin1String("SUB HEADING")) {
            row.set(Col::TYP, QStringLiteral("S"));
            setComments(row, QString(), true);
            clearResult(row);
        } else if (type == QLatin1String("IMAGE")) {
            row.set(Col::TYP, QStringLiteral("I"));
            row.set(Col::comments, t.comments);
            row.set(Col::IFCOMM, QStringLiteral("N"));
            clearResult(row);
            const QString path = t.imageaddress.trimmed();
            // The address is printed only when the caller supplied a check and the check accepts
            // it; otherwise the row stays without a picture. With several usable images,
            // reportImage holds the last.
            if (!path.isEmpty() && in_.imageUsable && in_.imageUsable(t.imageaddress)) {
                row.set(Col::ImageAddress, t.imageaddress);
                s_.reportImage = t.imageaddress;
            }
        } else if (type == QLatin1String("TABLE")) {
            row.set(Col::TYP, QStringLiteral("T"));
            row.set(Col::comments, t.comments);
            row.set(Col::IFCOMM, QString());
            clearResult(row);
            writeTable(t, l, row);
        } else {
            // An unknown or blank type is treated as an ordinary result.
            row.set(Col::TYP, QStringLiteral("N"));
            setComments(row, t.comments.trimmed(), true);
            writeResult(t, l, row);
        }
        insert(std::move(row));
    }

    static void setComments(LabReportRow& row, const QString& text, bool flag) {
        row.set(Col::comments, text);
        if (flag) row.set(Col::IFCOMM, text.isEmpty() ? "N" : "Y");
    }

    // Sets empty strings, so the columns hold text and not null.
    static void clearResult(LabReportRow& row) {
        for (Col c : {Col::tval, Col::NORANGE, Col::LBOUND, Col::UBOUND}) row.set(c, QString());
    }

    void writeResult(const BookedTest& t, const LibraryTest& l, LabReportRow& row) {
        const RowSettings& set = in_.settings;
        // The range the result was read against when it was stored, else today's.
        const testlib::BoundPair range = t.storedRange     ? t.storedRange->bounds
                                         : in_.normalRange ? in_.normalRange(l, in_.patient)
                                                           : testlib::BoundPair{};
        const QString units = t.storedRange ? t.storedRange->units.trimmed() : l.units.trimmed();
        row.set(Col::units, units);
        const QString lower = range.lower.trimmed(), upper = range.upper.trimmed();
        // Bounds 4 and 11 give "(4-11)"; a single bound gives "(4)" whichever side it is, and none
        // gives an empty text.
        QString rangeText;
        if (!lower.isEmpty() && !upper.isEmpty())
            rangeText =
                QStringLiteral("(") + lower + QStringLiteral("-") + upper + QStringLiteral(")");
        else if (!lower.isEmpty())
            rangeText = QStringLiteral("(") + lower + QStringLiteral(")");
        else if (!upper.isEmpty())
            rangeText = QStringLiteral("(") + upper + QStringLiteral(")");

        // Judged on the stored result, before the star and the unit are added, since those would
        // spoil a numeric comparison.
        const bool abnormal = in_.isAbnormal && in_.isAbnormal(t.tval, range.lower, range.upper);
        row.set(Col::abnormal, abnormal ? "Y" : "N");
        QString result = t.tval.trimmed();
        // The star goes first and the unit last: 12.5 with unit g/dL becomes "*12.5  g/dL". An
        // empty result gets no unit, so a unit never stands alone.
        if (abnormal && set.abnormalStar) result = QStringLiteral("*") + result;
        if (set.mergeUnit && !result.isEmpty()) result += QStringLiteral("  ") + units;
        row.set(Col::tval, result);
        row.set(Col::LBOUND, range.lower);
        row.set(Col::UBOUND, range.upper);
        // Takes out all round brackets, including those that are part of a bound.
        if (set.removeRangeBrackets) rangeText.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        row.set(Col::NORANGE, rangeText);
    }

    // Spreads a table test over the grid columns of one row. In definetab, tokens 1 to 6 are the
    // row captions and 7 to 12 the column headings. Grid row 1 holds the headings, so caption k
    // goes to grid row k + 1.
    void writeTable(const BookedTest& t, const LibraryTest& l, LabReportRow& row) {
        // The state keeps the font of the last table test, while the TABFONT and TABCOLWD columns
        // below carry each test's own.
        s_.tableFontSet =
            testlib::clsTableFontSettings{l.tablefont, std::int16_t(RoundEven(l.tablefontsize)),
                                          l.tablecolwidth, l.tablecaptionwidth};
        s_.hasTableTest = true;
        const QChar sep = QLatin1Char('`');
        auto layout = [&](int n) { return core::Token(n, l.definetab, sep); };
        row.set(Col::Row1, QString());
        for (int v = 1; v <= 6; ++v) row.set(RowValueCol(1, v), layout(6 + v));
        int columns = 0;
        // Searches from the right for the last heading that is filled, so a gap counts as a
        // column: headings 1 and 3 alone give 3 columns.
        for (int n = 6; n >= 1 && columns == 0; --n)
            if (!layout(6 + n).trimmed().isEmpty()) columns = n;
        // The first table test with headings sets the count for the report; BuildReportRows resets
        // it to 0.
        if (s_.tableColCount == 0) s_.tableColCount = columns;
        for (int k = 1; k <= 6; ++k) {
            // A row without a caption is not printed, but its six values keep their places in
            // tval.
            if (layout(k).trimmed().isEmpty()) continue;
            row.set(RowCaptionCol(k + 1), layout(k));
            // Values lie row by row, six to a row: row 2, column 3 is token 6 * 1 + 3 = 9. The
            // step stays 6 even when fewer columns are used.
            for (int v = 1; v <= 6; ++v)
                row.set(RowValueCol(k + 1, v), core::Token(6 * (k - 1) + v, t.tval, sep));
        }
        // This test's own print font and widths, so that its grid is drawn to them.
        row.set(Col::TABFONT, l.tablefont);
        row.set(Col::TABFONTSIZE, RoundEven(l.tablefontsize));
        row.set(Col::TABCAPWD, l.tablecaptionwidth);
        row.set(Col::TABCOLWD, l.tablecolwidth);
        row.set(Col::TABCOLS, columns);
    }

    // Writes one row for each printable line of the culture, then the antibiotics in one of two
    // layouts: in the same column, as rows grouped by sensitivity class, or in a separate table,
    // as one marker row here plus entries in antibioticPairs.
    void writeCulture(const BookedTest& t, const LibraryTest& l, LabReportRow& test) {
        const RowSettings& set = in_.settings;
        test.set(Col::TYP, QStringLiteral("R"));
        s_.cultureTestCode = t.tcode;
        s_.cultureLabNo = t.labno;
        if (!s_.cultureTests.contains(t.tcode.trimmed(), Qt::CaseInsensitive))
            s_.cultureTests << t.tcode.trimmed();

        // Only trailing blanks go. The leading ones pad the serial number and are needed for the
        // sort.
        QString headKey = test.text(Col::hcodepos);
        while (!headKey.isEmpty() && headKey.back() == QLatin1Char(' ')) headKey.chop(1);
        // Adding the test's serial and code keeps the lines of two cultures under one head apart:
        // "  5CULTURE", serial 3 and code URC give "  5CULTURE 3URC".
        const QString lineKey = headKey + SerialSortText(l.sno, 2) + core::TrimUpper(t.tcode);
        const QString lineHead = bookedUnderComposite(t) ? nameOf(t.bcode) : l.name;

        // The sort keys are set here and not in CultureBase, which clears them, so add culture
        // lines through this helper.
        auto place = [&](LabReportRow row, double cultsno) {
            row.set(Col::cultsno, cultsno);
            row.set(Col::hcodepos, lineKey);
            row.set(Col::hNAME, lineHead);
            insert(std::move(row));
        };

        std::vector<AntibioticEntry> entries;
        QStringList classes[4];
        bool hasMedicines = false;
        for (const CultureLine& line : in_.cultureLines.value(core::TrimUpper(t.tcode))) {
            const QString key = core::TrimUpper(line.cultfld);
            const QString value = line.cultval;
            if (key == QLatin1String("MED")) {
                // Set before the blank test: in the separate layout an antibiotic line without a
                // result is enough for the marker row.
                hasMedicines = true;
                const QString result = value.trimmed();
                if (result.isEmpty()) continue;
                // An antibiotic whose master row is gone still prints, by its code.
                const AntibioticMaster m =
                    in_.antibiotics.value(core::TrimUpper(line.medcode),
                                          AntibioticMaster{line.medcode.trimmed(), QString()});
                const int cls = SensitivityClassOf(result);
                // A result outside the four classes gets no place under a class heading, but still
                // joins the entries for the separate table.
                if (cls >= 0) classes[cls] << m.name;
                entries.push_back({result, m.groupCode, m.name, false});
                continue;
            }
            QString caption;
            bool asInterpretation = false;
            // The named findings print here only in the same-column layout; the ST and AD texts
            // print in both.
            const bool named = set.sensitivitySameColumn;
            if (key == QLatin1String("SPEC") && named && !value.trimmed().isEmpty())
                caption = QStringLiteral("Specimen");
            else if (key == QLatin1String("RD") && named && LaterThan1900(value))
                caption = QStringLiteral("Reporting Date");
            else if (key == QLatin1String("SD") && named && LaterThan1900(value))
                caption = QStringLiteral("Sample Date");
            else if (key == QLatin1String("ORG") && named && !value.trimmed().isEmpty())
                caption = QStringLiteral("Organism Isolated");
            else if (key == QLatin1String("CC") && named && !value.trimmed().isEmpty())
                caption = QStringLiteral("Colony Count");
            // The Gram's stain and the culture report typed in result entry print in
            // the separate sensitivity table's findings; without that table they print
            // here, so that a report never leaves them out.
            else if (key == QLatin1String("GS") && named && !value.trimmed().isEmpty())
                caption = QStringLiteral("GRAM'S STAIN");
            else if (key == QLatin1String("CR") && named && !value.trimmed().isEmpty())
                caption = QStringLiteral("CULTURE REPORT");
            else if ((key == QLatin1String("ST") || key == QLatin1String("AD")) &&
                     !value.trimmed().isEmpty())
                asInterpretation = true;
            else
                continue;
            LabReportRow row = CultureBase(test, false);
            if (asInterpretation) {
                // These texts print through the interpretation column, so name and result stay
                // empty.
                row.set(Col::tname, QString());
                row.set(Col::tval, QString());
                row.set(Col::INTP, value);
            } else {
                row.set(Col::tname, caption);
                row.set(Col::tval, value);
                row.set(Col::INTP, QString());
            }
            ++cultureLineNo_;
            // The fixed 1000 puts the AD text after the numbered lines and the antibiotics, as
            // long as the counter stays below it. The counter runs on through all cultures of the
            // report and moves for this line too.
            place(std::move(row), key == QLatin1String("AD") ? 1000 : cultureLineNo_);
        }
        if (!hasMedicines) return;

        if (set.sensitivitySameColumn) {
            // Each class with names gets a heading row, followed by its antibiotics three to a
            // row. Seven names take rows of 3, 3 and 1, with the counter raised for each row to
            // hold the order.
            for (int cls = 0; cls < 4; ++cls) {
                if (classes[cls].isEmpty()) continue;
                LabReportRow heading = CultureBase(test, true);
                heading.set(Col::tname, QString());
                heading.set(Col::senst, set.classCaptions[cls]);
                place(std::move(heading), ++cultureLineNo_);
                for (qsizetype i = 0; i < classes[cls].size(); i += 3) {
                    LabReportRow names = CultureBase(test, true);
                    names.set(Col::med1, classes[cls].at(i));
                    if (i + 1 < classes[cls].size()) names.set(Col::med2, classes[cls].at(i + 1));
                    if (i + 2 < classes[cls].size()) names.set(Col::med3, classes[cls].at(i + 2));
                    place(std::move(names), ++cultureLineNo_);
                }
            }
            return;
        }
        // One row stands for the whole antibiotic table at this place in the report; the names and
        // results themselves go to antibioticPairs. It takes the current line number without
        // raising it.
        LabReportRow marker = CultureBase(test, true);
        marker.set(Col::tname, QString());
        marker.set(Col::senst, set.classCaptions[0]);
        marker.set(Col::med1, QStringLiteral("XXXXXXX"));
        place(std::move(marker), cultureLineNo_);
        writePairs(t.tcode.trimmed(), entries);
    }

    // Puts antibiotics of the same group side by side, two to a row, with groups in the order they
    // first appear. Entries 1 to 4 in groups A, B, A, A give the pairs 1+3 and 4 alone, then 2
    // alone.
    void writePairs(const QString& testcode, std::vector<AntibioticEntry>& entries) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].placed) continue;
            const QString group = entries[i].groupCode.trimmed();
            QString groupName = in_.medicineGroups.value(core::TrimUpper(group)).trimmed();
            // A group without a name in the master prints its code; antibiotics without a group
            // form a group of their own with an empty name.
            if (groupName.isEmpty()) groupName = group;
            AntibioticPair pair;
            bool open = false;
            // Starting at i is enough, because the entries before it have been placed by earlier
            // rounds.
            for (size_t j = i; j < entries.size(); ++j) {
                AntibioticEntry& e = entries[j];
                if (e.placed || e.groupCode.trimmed().compare(group, Qt::CaseInsensitive) != 0)
                    continue;
                e.placed = true;
                if (!open) {
                    pair = AntibioticPair{testcode, e.name, e.result, {}, {}, groupName};
                    open = true;
                } else {
                    pair.MedName2 = e.name;
                    pair.Result2 = e.result;
                    out_.antibioticPairs.push_back(pair);
                    open = false;
                }
            }
            // An odd number in the group leaves a last pair with its right side empty.
            if (open) out_.antibioticPairs.push_back(pair);
        }
    }

    static bool LaterThan1900(const QString& value) {
        // Dates up to the start of 31 December 1900 count as not filled in; 1 January 1901 passes.
        return core::ToDate(base::Value(value)) > base::DateTime::fromParts(1900, 12, 31);
    }

    const RowStageInput& in_;
    LabReportState& s_;
    RowStageResult out_;
    // Both counters belong to the whole report, not to one test.
    int rowNo_ = 1;
    int cultureLineNo_ = 0;
    QString previousGroup_;
};

}  // namespace

RowStageResult BuildReportRows(const RowStageInput& input, LabReportState& state) {
    // Only the table fields are reset. The department and signatory flags are changed in one
    // direction only, so their starting values must be right in the state passed in.
    state.tableFontSet = testlib::clsTableFontSettings{};
    state.tableColCount = 0;
    state.hasTableTest = false;
    return RowWriter(input, state).run();
}

// The number is an index into the class captions, so the order 0 to 3 must match theirs. Only the
// first character decides, in either case: "moderate" gives 1 and "+++" gives 2. A leading blank
// gives -1, so trim before calling.
int SensitivityClassOf(const QString& result) {
    if (result.isEmpty()) return -1;
    const QChar c = result.at(0).toUpper();
    if (c == QLatin1Char('H')) return 0;
    if (c == QLatin1Char('M')) return 1;
    if (c == QLatin1Char('S') || c == QLatin1Char('+')) return 2;
    if (c == QLatin1Char('R')) return 3;
    return -1;
}

// Explains only results printed as a single character; words such as "High" explain themselves and
// are skipped. Each letter is listed once, by class and then as found: "S", "+" and "s" give one
// entry for S and one for +, both with the caption of class 2. A class without a caption adds
// nothing.
QString SensitivityLegend(const QStringList& results, const SensitivityCaptions& classCaptions) {
    QStringList letters[4];
    for (const QString& r : results) {
        const QString letter = r.trimmed().toUpper();
        if (letter.size() != 1) continue;
        const int cls = SensitivityClassOf(letter);
        if (cls < 0 || classCaptions[cls].trimmed().isEmpty() || letters[cls].contains(letter))
            continue;
        letters[cls] << letter;
    }
    QStringList entries;
    for (int cls = 0; cls < 4; ++cls)
        for (const QString& letter : letters[cls])
            entries << letter + QStringLiteral(": ") + classCaptions[cls].trimmed();
    return entries.join(QStringLiteral("   "));
}

QString FlagOrN(const QString& text) {
    // Text that is not blank is returned as it stands, untrimmed and in its own case.
    return text.trimmed().isEmpty() ? QStringLiteral("N") : text;
}

QString ReplaceReportPlaceholders(const QString& text, const QString& userName,
                                  const QString& runDate) {
    const bool rich = text.trimmed().startsWith(QLatin1String("{\\rtf"));
    // Inside RTF, backslashes and braces are control characters: a name such as A{B would open a
    // group and break the rest of the text. Plain text takes the value unchanged.
    auto safe = [&](QString s) {
        if (!rich) return s;
        // Backslashes go first; done last, this step would double those just put before the
        // braces.
        s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        s.replace(QLatin1Char('{'), QLatin1String("\\{"));
        s.replace(QLatin1Char('}'), QLatin1String("\\}"));
        return s;
    };
    QString out = text;
    out.replace(QLatin1String("[XUSER]"), safe(userName));
    out.replace(QLatin1String("[XRUNDATE]"), safe(runDate));
    return out;
}

// Makes numbers compare correctly as text. With width 3, 7 gives "  7" and 12 gives " 12", while
// 1000 is too wide and gives ":     1000", which sorts after 999.
QString SerialSortText(double serial, int width) {
    const qint64 n = qint64(RoundEven(serial));
    const QString digits = QString::number(n);
    if (digits.size() <= width) return digits.rightJustified(width, QLatin1Char(' '));
    // ":" sorts right after the digits: wider serials follow the narrow ones, and
    // among themselves they compare as numbers through the padding.
    return QStringLiteral(":") + digits.rightJustified(9, QLatin1Char(' '));
}

}  // namespace labreport
