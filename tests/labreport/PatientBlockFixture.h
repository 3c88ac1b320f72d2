#pragma once
// A built lab report whose page header is ready for a patient block, and a
// booking with every particular the blocks print.
#include <QJsonArray>
#include <QJsonObject>

#include "LabReportFixture.h"
#include "app/labreport/PatientBlocks.h"
#include "support/PdfTools.h"

namespace labreporttest {

// Builds the report with the patient block of header type 2 or 4. The report's
// header calls the block; until the header is built (its stand-in appends no
// section), the three page-header sections it appends first are added here and the
// block is called as the header will call it. Errors of the block are raised.
inline void BuildWithBlock(ReportDatabase& db, labreport::LabReport& r, int headType) {
    db.lab.setSetting("lbHeadtype", QString::number(headType));
    ASSERT_EQ(r.build(), labreport::LabReport::Outcome::Built);
    report::Area& ph = r.labReport().pageHeader();
    if (ph.count() >= 4) return;
    while (ph.count() < 4) ph.addSection().setHeight(0);
    if (headType == 2) labreport::PatientBlockNameFirst(r);
    if (headType == 4) labreport::customheadernew(r);
}

// One performed test on LB1, of the department number.
inline void BookOneTest(ReportDatabase& db, const QString& dno = "LAB") {
    if (!db.conn().query("select code from testlib where code = 'HB'").eof()) return;
    db.dept("LAB");
    db.head("HAEM", "HAEMATOLOGY", 1);
    db.test("HB", "Haemoglobin", "HAEM", 1, {}, "g/dl", "13", "17");
    db.result("LB1", "HB", 1, "15.2", true, dno);
}

// The report of LB1 (one performed test booked on it) with its patient block.
inline std::unique_ptr<labreport::LabReport> ReportWithBlock(ReportDatabase& db, int headType,
                                                             labreport::LabReportRequest req = {}) {
    BookOneTest(db, req.DNO.isEmpty() ? QString("LAB") : req.DNO);
    req.labno = "LB1";
    auto r = std::make_unique<labreport::LabReport>(req);
    BuildWithBlock(db, *r, headType);
    return r;
}

// Patient P1 and booking LB1 with every column a patient block prints.
inline void RichBooking(ReportDatabase& db) {
    db::Connection& c = db.conn();
    c.execute(
        "insert into patient (code, pre, name, age, mons, days, sex, dob, gname, nation, phone1, "
        "mobile, "
        "addr1, addr2, panel) values ('P1', 'Mr.', 'Ram Kumar', 35, 0, 0, 'M', ?, 'Shyam Kumar', "
        "'Indian', "
        "'0471-220', '98470', '12 MG Road', 'Kochi', 'PN2')",
        {base::DateTime::fromParts(1990, 5, 4)});
    c.execute(
        "insert into labm (labno, pcode, patname, tdate, refcon, consname, samcon, collcent, "
        "mrdtype, mrdno, "
        "rctno, sampletype, bloodsource, cashval, panel, imageno, performby, repotimecap, "
        "repotimeval, "
        "sampledate, roomno, investigation, patno, cancellab) values ('LB1', 'P1', 'Ram Kumar', ?, "
        "'D1', "
        "'Typed Doctor', 'Nurse Mary', 'CC1', 'IP', 'M-77', 'R0000009', 'ST1', 'BS1', 'CASH', "
        "'PN1', 'IMG-4', "
        "'D2', 'Report At', '5 PM', '16/12/2026', '204', 'Fever workup', '', 0)",
        {base::DateTime::fromParts(2026, 12, 17)});
    c.execute("insert into consmast (code, name) values ('D1', 'Mehta'), ('D2', 'Iyer')");
    c.execute(
        "insert into panel (code, name) values ('PN1', 'Star Health'), ('PN2', 'Patient Panel')");
    c.execute("insert into lab_sample_type (code, name) values ('ST1', 'Serum')");
    c.execute("insert into lab_blood_source (code, name) values ('BS1', 'Venous')");
}

// The texts of a page-header section with their place, "text@left,top,width".
inline QStringList SectionTexts(labreport::LabReport& r, int section) {
    QStringList texts;
    const report::Section& s = r.labReport().pageHeader().section(section);
    for (const auto& o : s.objects())
        if (o->kind() == report::ObjectKind::Text)
            texts << QString("%1@%2,%3,%4")
                         .arg(o->text())
                         .arg(o->left())
                         .arg(o->top())
                         .arg(o->width());
    return texts;
}

// Points from the page's left edge of a length from the left margin (factory 1 inch).
inline double PointsFromMargin(double twips) {
    return (1440 + twips) / 20.0;
}

}  // namespace labreporttest
