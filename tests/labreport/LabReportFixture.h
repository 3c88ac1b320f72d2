/*
 * Builds the ground the lab report tests stand on: ReportDatabase adds the report's tables and
 * settings to an open LabDatabase, and its small builders insert one row each through the shared
 * connection. Rows refer to each other by code, so a booking goes in before its results, and a row
 * goes in before a helper updates one of its columns. fullBooking strings the builders together in
 * that order into one lab number that shows many kinds of result. BuildReport then turns a lab
 * number into a built LabReport, and RowNames reduces its rows to short strings that a test can
 * compare.
 */
#pragma once
// A laboratory database with a booked lab number for the lab report's tests: the
// tables the report reads, the factory report settings, and builders for heads,
// tests, bookings, results and culture rows.
#include <QImage>

#include "ReportSettingsInMemory.h"
#include "app/core/ReportCatalogue.h"
#include "app/labreport/LabReport.h"
#include "support/LabDatabase.h"

namespace labreporttest {

// Tables created on top of those the lab database brings. The builders also write to tables that
// are absent here, such as labm and testlib, so those must exist once the database is open. SQL
// ignores the case of table names, so the lower-case inserts below still reach AntiBiotics and
// LAB_Medicen_Group.
inline const QStringList& ReportTableNames() {
    static const QStringList names{"AntiBiotics",
                                   "LAB_Medicen_Group",
                                   "rformat",
                                   "panel",
                                   "Lab_Approval_Selection_Details",
                                   "Lab_Approval_SelectedUsers",
                                   "CONSMAST",
                                   "userperm",
                                   "reposettings",
                                   "LogoSettings",
                                   "LogoSettingsFooter",
                                   "QV_DigtSign"};
    return names;
}

// Keeps a reference to the lab database and does not own it, so the LabDatabase must be open
// before this is constructed and must outlive it. The report settings it loads sit in a cache
// outside the object, which is why the destructor has work to do.
class ReportDatabase {
public:
    explicit ReportDatabase(testsupport::LabDatabase& lab) : lab(lab) {
        // The tables come first, because the settings are written to the database before they are
        // loaded back.
        testsupport::CreateDeclaredTables(ReportTableNames());
        // The factory report settings, written and loaded as start-up does.
        core::DefineReportSettings();
        core::LoadReportSettings();
        // Nothing of the program folder: the PDF folder is the test's own.
        SetReportSetting("pdflocapat", lab.folder.path());
    }
    // Drops the cached settings, so that a value changed by one test does not reach the next test
    // in the same process.
    ~ReportDatabase() { core::ReportSettingsCache().reset(); }

    db::Connection& conn() { return *lab.conn; }

    // The code serves as the name too. The signatory and the closing line are filled in, while
    // both flags stay 0.
    void dept(const QString& code, const QString& signatory = "Dr. A. Rao, Pathologist") {
        conn().execute(
            "insert into dept (code, name, signatory, eor, hasspecifysetting, "
            "hasdigtsign) values (?, ?, ?, ?, 0, 0)",
            {code, code, signatory, QString("End of report")});
    }
    // Each letter of `flags` goes to one column: first printreq, then unitreq, then rangereq.
    // "YNY", for example, turns off unitreq alone. A shorter string leaves the later columns
    // empty, since mid() past the end gives an empty string.
    void head(const QString& code, const QString& name, double sno, const QString& dept = "LAB",
              const QString& flags = "YYY") {
        conn().execute(
            "insert into testlibhead (code, name, sno, dcode, printreq, unitreq, "
            "rangereq, headreq, reqmethod) values (?, ?, ?, ?, ?, ?, ?, 'Y', 'Y')",
            {code, name, sno, dept, flags.mid(0, 1), flags.mid(1, 1), flags.mid(2, 1)});
    }
    // A test of a head; its department is the head's.
    void test(const QString& code, const QString& name, const QString& head, double sno,
              const QString& type = {}, const QString& units = {}, const QString& lower = {},
              const QString& upper = {}, const QString& dept = "LAB") {
        // The department is written as passed and is not looked up from the head, so a head
        // outside "LAB" needs the same `dept` given here. The bounds are text, and an empty one
        // stays empty.
        conn().execute(
            "insert into testlib (code, name, lcode, dcode, ismain, sno, testtype, "
            "units, lbound, ubound, ispf, isgrp, ispkg) "
            "values (?, ?, ?, ?, 'Y', ?, ?, ?, ?, ?, 'N', 'N', 'N')",
            {code, name, head, dept, sno, type, units, lower, upper});
    }
    // Table and column names cannot be bound as SQL parameters, so they are put into the text and
    // must be plain names written in the test; value and code are bound. A code that has no row
    // yet updates nothing, so insert the row first.
    void set(const QString& table, const QString& code, const QString& column,
             const base::Value& value) {
        conn().execute(QString("update %1 set %2 = ? where code = ?").arg(table, column),
                       {value, code});
    }
    // The e-mail address is kept in loginid, which is where the mail test expects the recipient to
    // come from. The age is in whole years, with months and days at 0.
    void patient(const QString& code, const QString& name, double age, const QString& sex,
                 const QString& email = {}) {
        conn().execute(
            "insert into patient (code, name, age, mons, days, sex, loginid) "
            "values (?, ?, ?, 0, 0, ?, ?)",
            {code, name, age, sex, email});
    }
    // The date is fixed at 17 December 2026, so tests can compare printed and mailed dates with
    // literal text. The booking starts as not cancelled.
    void booking(const QString& labno, const QString& pcode, const QString& patname = {},
                 const QString& refcon = {}) {
        conn().execute(
            "insert into labm (labno, pcode, patname, tdate, refcon, cancellab) "
            "values (?, ?, ?, ?, ?, 0)",
            {labno, pcode, patname, base::DateTime::fromParts(2026, 12, 17), refcon});
    }
    // One booked test with its result; performed unless said.
    void result(const QString& labno, const QString& tcode, double booksno, const QString& tval,
                bool performed = true, const QString& dno = "LAB", const QString& bcode = {}) {
        // The patient code is read from the booking, so booking() must have run for this lab
        // number; without it the subselect gives null. An empty bcode means the test was booked by
        // itself and takes the test's own code. isprnt starts as 'N', so a later 'Y' shows that a
        // print marked the row.
        conn().execute(
            "insert into labtest (labno, tcode, bcode, booksno, tval, isperf, isprnt, "
            "dno, pcode) values (?, ?, ?, ?, ?, ?, 'N', ?, "
            "(select pcode from labm where labno = ?))",
            {labno, tcode, bcode.isEmpty() ? tcode : bcode, booksno, tval,
             QString(performed ? "Y" : "N"), dno, labno});
    }
    // Changes a column that result() does not fill, such as comments. The column name goes into
    // the SQL text, and the result row must already exist.
    void testColumn(const QString& labno, const QString& tcode, const QString& column,
                    const base::Value& value) {
        conn().execute(
            QString("update labtest set %1 = ? where labno = ? and tcode = ?").arg(column),
            {value, labno, tcode});
    }
    // `cultsno` numbers the lines of one culture, and `fld` tells what a line holds. `med` is
    // given for the antibiotic lines, where `val` is the S or R finding.
    void cultureLine(const QString& labno, const QString& tcode, double cultsno, const QString& fld,
                     const QString& val, const QString& med = {}) {
        conn().execute(
            "insert into labtestcult (labno, tcode, cultsno, cultfld, cultval, medcode) "
            "values (?, ?, ?, ?, ?, ?)",
            {labno, tcode, cultsno, fld, val, med});
    }
    void antibiotic(const QString& code, const QString& name, const QString& group) {
        conn().execute("insert into antibiotics (code, name, groupmed) values (?, ?, ?)",
                       {code, name, group});
    }
    void medicineGroup(const QString& code, const QString& name) {
        conn().execute("insert into lab_medicen_group (code, name) values (?, ?)", {code, name});
    }

    // The lab number of the report tests: two heads booked in the other order, a
    // sub heading with tests and one with nothing under it, normal, abnormal and
    // word results, a paragraph, a table test, an image test, comments,
    // interpretations, a method line, and a culture with antibiotics of two groups.
    void fullBooking(const QString& labno = "LB0000001") {
        dept("LAB");
        // The serial numbers put haematology (7) before biochemistry (12), while the results below
        // are booked the other way round. A report that followed the booking order would therefore
        // show.
        head("HAEM", "HAEMATOLOGY", 7);
        head("BIO", "BIOCHEMISTRY", 12);
        head("MICRO", "MICROBIOLOGY", 20);
        test("GLU", "Glucose Fasting", "BIO", 1, {}, "mg/dl", "70", "110");
        test("CREAT", "Creatinine", "BIO", 2, {}, "mg/dl", "0.6", "1.2");
        test("HB", "Haemoglobin", "HAEM", 1, {}, "g/dl", "13", "17");
        test("DIFF", "Differential Count", "HAEM", 2, "SUB HEADING");
        test("NEUT", "Neutrophils", "HAEM", 3, {}, "%", "40", "75");
        test("WIDAL", "Widal Test", "HAEM", 4, {}, {}, "1", "5");
        // Serial number 9 is the highest in the head, so no test follows this sub heading. DIFF,
        // at 2, has Neutrophils at 3 after it.
        test("EMPTYSH", "Other Findings", "HAEM", 9, "SUB HEADING");
        test("PS", "Peripheral Smear", "HAEM", 5, "PARAGRAPH");
        // The table definition below splits at the backticks into twelve names: six for the rows,
        // then six for the columns. In each six the first three are filled and the rest are empty.
        test("DLC", "Cell Counts", "HAEM", 6, "TABLE");
        set("testlib", "DLC", "definetab",
            "Neutrophils`Lymphocytes`Monocytes```"
            "`Percent`Absolute`Reference```");
        test("SMEAR", "Smear Picture", "HAEM", 7, "IMAGE");
        test("URC", "Urine Culture", "MICRO", 1, "CULTURE");
        set("testlib", "GLU", "details", "Fasting for at least 8 hours.");
        set("testlib", "GLU", "method", "GOD-POD");
        patient("P1", "Ram Kumar", 30, "M", "ram@example.org");
        // Must precede the results, which take their patient code from this row.
        booking(labno, "P1", "Ram Kumar");
        // Biochemistry booked first, haematology after.
        result(labno, "CREAT", 1, "0.9");
        // 145 lies above the upper bound of 110, so this is the abnormal result. CREAT at 0.9 (0.6
        // to 1.2), HB at 15.2 (13 to 17) and NEUT at 62 (40 to 75) are within theirs.
        result(labno, "GLU", 2, "145");
        result(labno, "HB", 3, "15.2");
        result(labno, "DIFF", 4, "");
        result(labno, "NEUT", 5, "62");
        // A word against the numeric bounds 1 and 5, so it cannot be compared as a number.
        result(labno, "WIDAL", 6, "Positive");
        result(labno, "EMPTYSH", 7, "");
        result(labno, "PS", 8, "{\\rtf1\\ansi Normocytic normochromic red cells.\\par}");
        // Six rows of six cells, matching the definition of DLC. The unused cells stay in as empty
        // strings, because a cell is found by its position.
        QStringList cells(36);
        const char* counts[] = {"60", "3600", "40-75", "28", "1680", "20-45", "6", "360", "2-10"};
        // Copies the 3 by 3 counts into the top left corner of the 6 by 6 grid. Row 1, column 2
        // reads counts[5], "20-45", and goes to cell 8.
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < 3; ++c) cells[row * 6 + c] = counts[row * 3 + c];
        result(labno, "DLC", 9, cells.join("`"));
        result(labno, "SMEAR", 10, "");
        result(labno, "URC", 11, "");
        testColumn(labno, "HB", "comments", "Sample slightly haemolysed.");
        QImage image(192, 96, QImage::Format_RGB32);
        image.fill(QColor(20, 90, 160));
        // 3780 dots per metre is about 96 per inch, so the 192 by 96 pixels measure about 2 by 1
        // inches.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        const QString imagePath = lab.folder.file("smear.png");
        // Saved before its path is stored in the result, so the report finds a real file there.
        // The file is in the test's own folder, where a test can overwrite it.
        image.save(imagePath);
        testColumn(labno, "SMEAR", "imageaddress", imagePath);
        cultureLine(labno, "URC", 0, "SPEC", "Urine");
        cultureLine(labno, "URC", 1, "ORG", "Escherichia coli");
        cultureLine(labno, "URC", 4, "CC", "More than 10^5 CFU/ml");
        // One sensitive or resistant finding for each antibiotic. The three codes belong to three
        // different groups, named by the medicineGroup rows below.
        cultureLine(labno, "URC", 5, "MED", "S", "AMP");
        cultureLine(labno, "URC", 6, "MED", "R", "CIP");
        cultureLine(labno, "URC", 7, "MED", "S", "GEN");
        cultureLine(labno, "URC", 1000, "AD", "Repeat after treatment.");
        antibiotic("AMP", "Ampicillin", "PEN");
        antibiotic("CIP", "Ciprofloxacin", "QUI");
        antibiotic("GEN", "Gentamicin", "AMI");
        medicineGroup("PEN", "Penicillins");
        medicineGroup("QUI", "Quinolones");
        medicineGroup("AMI", "Aminoglycosides");
    }

    testsupport::LabDatabase& lab;
};

// A lab report of the request, built.
inline std::unique_ptr<labreport::LabReport> BuildReport(const QString& labno,
                                                         labreport::LabReportRequest req = {}) {
    // Overwrites any lab number in the request, so callers set just the other options.
    req.labno = labno;
    auto report = std::make_unique<labreport::LabReport>(req);
    // A failed build is recorded as a test failure but does not stop here: the caller still gets
    // the report object.
    EXPECT_EQ(report->build(), labreport::LabReport::Outcome::Built);
    return report;
}

// The printed lines of the report's rows: head and test name, or the culture caption.
inline QStringList RowNames(const labreport::LabReport& r) {
    // Group rows are left out, and each other row becomes "code:name", such as "HB:Haemoglobin".
    // The name is trimmed, so an indent does not matter to the comparison.
    QStringList names;
    for (const labreport::LabReportRow& row : r.rows)
        if (!row.isGroupRow())
            names << row.text(labreport::Col::testcode) + ":" +
                         row.text(labreport::Col::tname).trimmed();
    return names;
}

}  // namespace labreporttest
