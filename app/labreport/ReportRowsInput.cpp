#include "ReportRowsInput.h"

#include <QFileInfo>

#include "ReportSettingValues.h"
#include "app/booking/BookingRegister.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/FieldValues.h"
#include "app/core/ReportValues.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"

namespace labreport {

namespace {

// "?, ?, ?" for a list of bound values.
QString Marks(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

db::Params Values(const QStringList& codes) {
    db::Params p;
    for (const QString& c : codes) p.push_back(base::Value(c));
    return p;
}

bool Composite(const db::Recordset& rs) {
    for (const char* f : {"ispf", "ispkg", "isgrp"})
        if (core::TrimUpper(core::FieldText(rs, f)) == QLatin1String("Y")) return true;
    return false;
}

PatientAge ReadPatient(const QString& pcode, db::Connection& conn) {
    const QString sql = QStringLiteral("select AGE, SEX, mons, days from PATIENT where CODE = ?");
    PatientAge p;
    db::Recordset rs = conn.query(sql, {base::Value(pcode)});
    if (rs.eof()) {
        const db::ConnectionPtr& link = core::app().hospitalConnection;
        if (!link || !link->isOpen()) return p;
        rs = link->query(sql, {base::Value(pcode)});
        if (rs.eof()) return p;
    }
    p.years = core::FieldNumber(rs, "AGE");
    p.months = core::FieldNumber(rs, "mons");
    p.days = core::FieldNumber(rs, "days");
    p.sex = core::FieldText(rs, "SEX");
    return p;
}

RowSettings ReadRowSettings(const LabReportState& state) {
    RowSettings s;
    s.abnormalStar = state.abnormalStar;
    s.removeRangeBrackets = state.removeRangeBrackets;
    s.subHeadUnderline = state.subHeadUnderline;
    s.mergeUnit = ReportSwitch(QStringLiteral("MergeUnit"), SwitchTest::UpperY);
    s.methodLines = ReportSwitch(QStringLiteral("lbreqmethd"), SwitchTest::UpperY);
    s.methodCaption = ReportValue(QStringLiteral("lbasmethod")).trimmed();
    s.profileHeads =
        SettingSwitch(QStringLiteral("syrqhdnmprf"), SwitchTest::ReadsTrue, QStringLiteral("Y"));
    s.profileLibraryOrder =
        core::GetSetting(QStringLiteral("sylmTordpr"), QStringLiteral("N")).trimmed().toUpper() ==
        QLatin1String("N");
    s.sensitivitySameColumn = state.sensitivitySameColumn;
    s.classCaptions = ReportSensitivityCaptions();
    s.userName = core::app().currentUserName;
    s.runDate = core::ServerNow().datePart().toText();
    s.userSignatory = state.reportApproved;
    return s;
}

}  // namespace

int CountPerformedTests(const QString& labno, db::Connection& conn) {
    // A report of sub headings alone has no result to print.
    db::Recordset rs = conn.query(
        QStringLiteral("select count(*) from labtest") + booking::ResultRuleJoin() +
            QStringLiteral(" where labtest.labno = ? and ") + booking::HoldsResultCondition(),
        {base::Value(labno)});
    return rs.eof() ? 0 : int(core::ToDbl(rs.value(0)));
}

std::optional<QString> ReadPanelLine(const QString& labno, db::Connection& conn) {
    db::Recordset booking =
        conn.query(QStringLiteral("select panel from labm where labno = ?"), {base::Value(labno)});
    const QString panel = booking.eof() ? QString() : core::ToStr(booking.value(0));
    db::Recordset rs = conn.query(QStringLiteral("select panelLine from panel where code = ?"),
                                  {base::Value(panel)});
    if (rs.eof()) return std::nullopt;
    return core::ToStr(rs.value(0));
}

testlib::BoundPair ReportNormalRange(const LibraryTest& test, const PatientAge& patient) {
    return results::GetNormalRange(test.fields, patient);
}

bool ImageFileUsable(const QString& path) {
    const QFileInfo info(path.trimmed());
    return info.isFile() && info.isReadable();
}

RowStageInput ReadRowStageInput(const LabReportState& state, db::Connection& conn) {
    const LabReportRequest& req = state.request;
    RowStageInput in;
    in.labno = req.labno;
    in.settings = ReadRowSettings(state);
    in.normalRange = ReportNormalRange;
    in.isAbnormal = results::IsAbnormal;
    in.imageUsable = ImageFileUsable;

    QString sql = QStringLiteral("select * from labtest where labno = ? and isperf = 'Y'");
    db::Params params{base::Value(req.labno)};
    if (!req.DNO.trimmed().isEmpty()) {
        sql += QStringLiteral(" and dno = ?");
        params.push_back(base::Value(req.DNO));
    }
    db::Recordset tests = conn.query(sql + QStringLiteral(" order by booksno"), params);
    QStringList codes, otherCodes;
    QString pcode;
    for (; !tests.eof(); tests.moveNext()) {
        BookedTest t;
        t.labno = core::FieldText(tests, "labno");
        t.tcode = core::FieldText(tests, "tcode");
        t.dno = core::FieldText(tests, "dno");
        t.gcode = core::FieldText(tests, "GCODE");
        t.bcode = core::FieldText(tests, "BCODE");
        t.tval = core::FieldText(tests, "tval");
        t.comments = core::FieldText(tests, "comments");
        t.remarks = core::FieldText(tests, "Remarks");
        t.imageaddress = core::FieldText(tests, "imageaddress");
        t.booksno = core::FieldNumber(tests, "booksno");
        t.storedRange = results::StoredResultRange(tests);
        if (pcode.isEmpty() && in.performed.empty()) pcode = core::FieldText(tests, "pcode");
        if (!codes.contains(core::TrimUpper(t.tcode))) codes << core::TrimUpper(t.tcode);
        for (const QString& c : {t.gcode, t.bcode})
            if (!core::TrimUpper(c).isEmpty() && !otherCodes.contains(core::TrimUpper(c)))
                otherCodes << core::TrimUpper(c);
        in.performed.push_back(std::move(t));
    }
    if (in.performed.empty()) return in;
    in.patient = ReadPatient(pcode, conn);

    db::Recordset first = conn.query(
        QStringLiteral("select bcode, min(booksno) from labtest where labno = ? group by bcode"),
        {base::Value(req.labno)});
    for (; !first.eof(); first.moveNext())
        in.firstBookno.insert(core::TrimUpper(core::ToStr(first.value(0))),
                              core::ToDbl(first.value(1)));

    const QString library = QStringLiteral(
        "select testlib.*, dept.eor as depteor, dept.signatory as deptsignatory, "
        "testlibhead.remarks as testlibremark, testlibhead.name as testlibheadname, "
        "testlibhead.unitreq as headunitreq, testlibhead.rangereq as headrangereq, "
        "testlibhead.printreq as headprintreq, testlibhead.headreq as headheadreq, "
        "testlibhead.reqmethod as headreqmethod, testlibhead.sno as testlibheadsno "
        "from (testlib left outer join dept on testlib.dcode = dept.code) "
        "left outer join testlibhead on testlib.lcode = testlibhead.code "
        "where testlib.code in (%1)");
    QStringList selection;
    for (const QString& c : req.retStr) selection << core::TrimUpper(c);
    db::Recordset lib = conn.query(library.arg(Marks(codes.size())), Values(codes));
    for (; !lib.eof(); lib.moveNext()) {
        if (core::TrimUpper(core::FieldText(lib, "ISPF")) == QLatin1String("Y")) continue;
        LibraryTest l;
        l.code = core::FieldText(lib, "code");
        l.lcode = core::FieldText(lib, "lcode");
        if (!selection.isEmpty() &&
            !selection.contains(core::TrimUpper(req.SelectiveTests ? l.code : l.lcode)))
            continue;
        l.dcode = core::FieldText(lib, "dcode");
        l.name = core::FieldText(lib, "name");
        l.ismain = core::FieldText(lib, "ismain");
        l.sno = core::FieldNumber(lib, "sno");
        l.method = core::FieldText(lib, "method");
        l.units = core::FieldText(lib, "units");
        l.details = core::FieldText(lib, "details");
        l.testtype = core::FieldText(lib, "testtype");
        l.definetab = core::FieldText(lib, "definetab");
        l.tablefont = core::FieldText(lib, "tablefont");
        l.tablefontsize = core::FieldNumber(lib, "tablefontsize");
        l.tablecaptionwidth = core::FieldNumber(lib, "tablecaptionwidth");
        l.tablecolwidth = core::FieldNumber(lib, "tablecolwidth");
        l.eor = core::FieldText(lib, "depteor");
        l.signatory = core::FieldText(lib, "deptsignatory");
        l.headRemarks = core::FieldText(lib, "testlibremark");
        l.headName = core::FieldText(lib, "testlibheadname");
        l.unitreq = core::FieldText(lib, "headunitreq");
        l.rangereq = core::FieldText(lib, "headrangereq");
        l.printreq = core::FieldText(lib, "headprintreq");
        l.headreq = core::FieldText(lib, "headheadreq");
        l.reqmethod = core::FieldText(lib, "headreqmethod");
        l.headSno = core::FieldNumber(lib, "testlibheadsno");
        for (int f = 0; f < lib.fieldCount(); ++f)
            l.fields.insert(lib.field(f).name.toUpper(), lib.value(f));
        const QString key = core::TrimUpper(l.code);
        if (!in.library.contains(key)) in.library.insert(key, std::move(l));
    }

    if (!otherCodes.isEmpty()) {
        db::Recordset names = conn.query(
            QStringLiteral("select code, name, ispf, isgrp, ispkg from testlib where code in (%1)")
                .arg(Marks(otherCodes.size())),
            Values(otherCodes));
        for (; !names.eof(); names.moveNext()) {
            const QString key = core::TrimUpper(core::FieldText(names, "code"));
            if (in.codeNames.contains(key)) continue;
            in.codeNames.insert(key, core::FieldText(names, "name"));
            if (Composite(names)) in.compositeCodes.insert(key);
        }
    }

    QStringList medicines;
    for (const LibraryTest& l : in.library) {
        if (core::TrimUpper(l.testtype) != QLatin1String("CULTURE")) continue;
        std::vector<CultureLine>& lines = in.cultureLines[core::TrimUpper(l.code)];
        db::Recordset rs = conn.query(
            QStringLiteral(
                "select * from labtestcult where tcode = ? and labno = ? order by cultsno"),
            {base::Value(l.code), base::Value(req.labno)});
        for (; !rs.eof(); rs.moveNext()) {
            CultureLine line{core::FieldText(rs, "cultfld"), core::FieldText(rs, "cultval"),
                             core::FieldText(rs, "medcode"), core::FieldNumber(rs, "cultsno")};
            if (core::TrimUpper(line.cultfld) == QLatin1String("MED") &&
                !medicines.contains(core::TrimUpper(line.medcode)))
                medicines << core::TrimUpper(line.medcode);
            lines.push_back(std::move(line));
        }
    }
    if (!medicines.isEmpty()) {
        QStringList groups;
        db::Recordset rs = conn.query(
            QStringLiteral("select code, groupmed, name from antibiotics where code in (%1)")
                .arg(Marks(medicines.size())),
            Values(medicines));
        for (; !rs.eof(); rs.moveNext()) {
            const QString key = core::TrimUpper(core::FieldText(rs, "code"));
            if (in.antibiotics.contains(key)) continue;
            const AntibioticMaster m{core::FieldText(rs, "name"), core::FieldText(rs, "groupmed")};
            if (!core::TrimUpper(m.groupCode).isEmpty() &&
                !groups.contains(core::TrimUpper(m.groupCode)))
                groups << core::TrimUpper(m.groupCode);
            in.antibiotics.insert(key, m);
        }
        if (!groups.isEmpty()) {
            db::Recordset g = conn.query(
                QStringLiteral("select code, name from lab_medicen_group where code in (%1)")
                    .arg(Marks(groups.size())),
                Values(groups));
            for (; !g.eof(); g.moveNext())
                in.medicineGroups.insert(core::TrimUpper(core::FieldText(g, "code")),
                                         core::FieldText(g, "name"));
        }
    }
    return in;
}

}  // namespace labreport
