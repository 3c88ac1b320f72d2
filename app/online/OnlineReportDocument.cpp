#include "app/online/OnlineReportDocument.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include <QHash>
#include <QSet>

#include <QRegularExpression>
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/LabKey.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "platform/base/Error.h"
#include "platform/base/NumberText.h"

namespace online {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The value encoded, appended: a month's document holds some million values.
void appendEncoded(QString& out, const base::Value& v) {
    switch (v.kind()) {
        case base::Value::Kind::Null:
            return;
        case base::Value::Kind::Text:
            core::AppendHtmlDataText(out, v.asText());
            return;
        // A number's text holds nothing to encode.
        case base::Value::Kind::Integer: {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, v.asInteger()).ptr;
            out += QLatin1StringView(digits, end - digits);
            return;
        }
        case base::Value::Kind::Double:
            out += base::numberText(v.asDouble());
            return;
        default:
            core::AppendHtmlDataText(out, core::ToStr(v));
    }
}

// The dates and amounts of a document repeat: each distinct one is written once.
class Texts {
public:
    const QString& date(const base::Value& v) {
        const base::DateTime d = core::ToDate(v, base::DateTime::zero()).datePart();
        auto it = dates_.constFind(key(d.serial()));
        if (it == dates_.constEnd())
            it = dates_.insert(key(d.serial()), d.format(QStringLiteral("dd/MMM/yyyy")));
        return *it;
    }
    const QString& amount(const base::Value& v) {
        const double x = core::ToDbl(v);
        auto it = amounts_.constFind(key(x));
        if (it == amounts_.constEnd())
            it = amounts_.insert(key(x), core::FormatAmount(x, core::DecimalForm, false, true, 0,
                                                            false, std::nullopt, -1, true));
        return *it;
    }

private:
    // By the number's bits: 0 and -0 stay apart.
    static qint64 key(double x) { return std::bit_cast<qint64>(x); }
    QHash<qint64, QString> dates_, amounts_;
};

void appendElement(QString& out, QLatin1StringView name, const base::Value& value) {
    out += QLatin1Char('<');
    out += name;
    out += QLatin1Char('>');
    appendEncoded(out, value);
    out += QLatin1String("</");
    out += name;
    out += QLatin1Char('>');
}

// Both texts at once: they differ only where a secret stands.
struct TwoTexts {
    QString request;
    // Where the secrets stand in the request: the copy leaves them out.
    std::vector<std::pair<qsizetype, qsizetype>> secrets;
    void add(const QString& text) { request += text; }
    void addSecret(const QString& name, const QString& value) {
        request += QLatin1Char('<') + name + QLatin1Char('>');
        secrets.emplace_back(request.size(), value.size());
        request += value + QStringLiteral("</") + name + QLatin1Char('>');
    }
    QString local() const {
        QString out;
        out.reserve(request.size());
        qsizetype from = 0;
        for (const auto& [at, length] : secrets) {
            out += QStringView(request).mid(from, at - from);
            from = at + length;
        }
        out += QStringView(request).mid(from);
        return out;
    }
};

// A list of values, each once, in the order first met.
struct Once {
    QStringList values;
    QSet<QString> seen;
    void add(const QString& v) {
        if (!seen.contains(v)) {
            seen.insert(v);
            values << v;
        }
    }
};

// Each row's element preceded by a line break, one more after the last row.
template <typename WriteRow>
void rows(TwoTexts& out, db::Recordset rs, WriteRow write) {
    for (; !rs.eof(); rs.moveNext()) {
        out.add(kCrLf);
        write(rs);
    }
    out.add(kCrLf);
}

// Children named by the element, read from the column given (or of the same name).
void children(TwoTexts& out, const db::Recordset& rs,
              std::initializer_list<std::pair<const char*, const char*>> columns) {
    for (const auto& [name, column] : columns)
        appendElement(out.request, QLatin1StringView(name),
                      rs.value(QLatin1String(column ? column : name)));
}

// Every column of the row, by the database's column name.
void wholeRow(TwoTexts& out, const db::Recordset& rs, const QString& tag,
              const std::function<bool(const QString&)>& leaveOut = {}, bool lineAfter = false,
              const std::function<bool(const db::Recordset&, const QString&)>& secret = {}) {
    QString& text = out.request;
    text += QLatin1Char('<');
    text += tag;
    text += QLatin1Char('>');
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString& name = rs.field(i).name;
        if (leaveOut && leaveOut(name)) continue;
        text += QLatin1Char('<');
        text += name;
        text += QLatin1Char('>');
        if (!secret || !secret(rs, name)) appendEncoded(text, rs.value(i));
        text += QLatin1String("</");
        text += name;
        text += QLatin1Char('>');
        if (lineAfter) text += kCrLf;
    }
    text += QLatin1String("</");
    text += tag;
    text += QLatin1Char('>');
}

// The word-processor columns of the test library, which the service has no use for.
bool wordColumn(const QString& name) {
    static const QRegularExpression spec(QStringLiteral("^spec(1[1-9]|20)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return spec.match(name).hasMatch() ||
           name.compare(QLatin1String("isWord"), Qt::CaseInsensitive) == 0;
}

// The consultant's web password, sealed with the laboratory key by the master
// screen, or stored the older way.
QString consultantPassword(const db::Recordset& rs) {
    const QString code = core::ToStr(rs.value(QStringLiteral("code")));
    return core::OpenStoredSecret(
        core::ToStr(rs.value(QStringLiteral("passwd"))),
        {QStringLiteral("consmast"),
         QStringLiteral("passwd"),
         QStringLiteral("code = ?"),
         {base::Value(code)},
         QStringLiteral("the web password of consultant ") + code.trimmed()},
        core::KeyAsk::Yes);
}

}  // namespace

OnlineReportDocument BuildOnlineReportDocument(const base::DateTime& from,
                                               const base::DateTime& to) {
    const base::DateTime start = from.datePart();
    const base::DateTime end = to.datePart().addDays(1);
    db::Recordset bookings = core::RememberedSelect(
        QStringLiteral("select labm.labno, labm.pcode, labm.refcon, labm.tdate, labm.consname, "
                       "labm.ramt, labm.patno, labm.sampledate, labm.isuploaded, labm.approvedby, "
                       "labm.approvaldate, labtest.pcode as tpcode, labtest.bcode, labtest.tcode, "
                       "labtest.tval, labtest.rate, labtest.isperf, labtest.isprnt, "
                       "labtest.booksno, labtest.imageaddress, labtest.remarks, labtest.comments "
                       "from labm left outer join labtest on labm.labno = labtest.labno "
                       "where labm.tdate >= ? and labm.tdate < ?"),
        {start, end});
    // In lab-number order, sorted here so that the day's index finds the rows.
    // Each column's position looked up once, not once a value.
    const struct {
        int labno, refcon, patno, pcode, tdate, consname, ramt, sampledate, isuploaded, approvedby,
            approvaldate, tcode, bcode, rate, isprnt, remarks, comments, imageaddress, booksno,
            tval, tpcode, isperf;
    } col{bookings.fieldIndex(QStringLiteral("labno")),
          bookings.fieldIndex(QStringLiteral("refcon")),
          bookings.fieldIndex(QStringLiteral("patno")),
          bookings.fieldIndex(QStringLiteral("pcode")),
          bookings.fieldIndex(QStringLiteral("tdate")),
          bookings.fieldIndex(QStringLiteral("consname")),
          bookings.fieldIndex(QStringLiteral("ramt")),
          bookings.fieldIndex(QStringLiteral("sampledate")),
          bookings.fieldIndex(QStringLiteral("isuploaded")),
          bookings.fieldIndex(QStringLiteral("approvedby")),
          bookings.fieldIndex(QStringLiteral("approvaldate")),
          bookings.fieldIndex(QStringLiteral("tcode")),
          bookings.fieldIndex(QStringLiteral("bcode")),
          bookings.fieldIndex(QStringLiteral("rate")),
          bookings.fieldIndex(QStringLiteral("isprnt")),
          bookings.fieldIndex(QStringLiteral("remarks")),
          bookings.fieldIndex(QStringLiteral("comments")),
          bookings.fieldIndex(QStringLiteral("imageaddress")),
          bookings.fieldIndex(QStringLiteral("booksno")),
          bookings.fieldIndex(QStringLiteral("tval")),
          bookings.fieldIndex(QStringLiteral("tpcode")),
          bookings.fieldIndex(QStringLiteral("isperf"))};
    // The rows come a booking at a time: the runs of rows of one lab number are
    // sorted, which puts the rows in the order a sort of every row would.
    const int labnoField = bookings.fieldIndex(QStringLiteral("labno"));
    struct Run {
        QString labno;
        int first, end;
    };
    std::vector<Run> runs;
    for (int r = 0; r < bookings.recordCount(); ++r) {
        QString labno = core::ToStr(bookings.cell(r, labnoField));
        if (!runs.empty() && runs.back().labno.compare(labno, Qt::CaseInsensitive) == 0)
            runs.back().end = r + 1;
        else
            runs.push_back({std::move(labno), r, r + 1});
    }
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.labno.compare(b.labno, Qt::CaseInsensitive) < 0;
    });
    std::vector<int> order;
    order.reserve(size_t(bookings.recordCount()));
    for (const Run& run : runs)
        for (int r = run.first; r < run.end; ++r) order.push_back(r);

    // The bookings' patients in one read, by code.
    const db::Recordset patients = core::RememberedSelect(
        QStringLiteral("select patient.* from labm inner join patient on patient.code = "
                       "labm.pcode where labm.tdate >= ? and labm.tdate < ?"),
        {start, end});
    QHash<QString, int> patientRow;
    const int patientCode = patients.fieldIndex(QStringLiteral("code"));
    for (int r = 0; r < patients.recordCount(); ++r)
        patientRow.insert(core::ToStr(patients.cell(r, patientCode)).trimmed(), r);
    // Each column's position looked up once, not once a value.
    const struct {
        int code, age, sex, nation, dob, name, addr1, addr2;
    } pcol{
        patients.fieldIndex(QStringLiteral("code")),  patients.fieldIndex(QStringLiteral("age")),
        patients.fieldIndex(QStringLiteral("sex")),   patients.fieldIndex(QStringLiteral("nation")),
        patients.fieldIndex(QStringLiteral("dob")),   patients.fieldIndex(QStringLiteral("Name")),
        patients.fieldIndex(QStringLiteral("addr1")), patients.fieldIndex(QStringLiteral("addr2"))};
    const auto pv = [&](int r, int column) -> const base::Value& {
        return patients.cell(r, column);
    };

    // The bookings are written straight into the request, whose room is taken at once:
    // a month's document is tens of megabytes, which a copy would touch again.
    TwoTexts doc;
    QString& labs = doc.request;
    labs.reserve(qsizetype(bookings.recordCount()) * 640 + 65536);
    doc.add(QStringLiteral("<![CDATA[<LabCompleteData><LabDetails>"));
    Once labnos, consultants, tests;
    Texts texts;
    // Pieces of the document appended in place: plain text, an encoded value, a
    // date and an amount.
    const auto put = [&](QLatin1StringView text) { labs += text; };
    const auto enc = [&](const base::Value& v) { appendEncoded(labs, v); };
    const auto closeLab = [&] { put(QLatin1StringView("</Tests>\r\n</Lab>")); };
    QString current;
    bool open = false;
    for (const int row : order) {
        const auto v = [&](int column) -> const base::Value& { return bookings.cell(row, column); };
        const QString labno = core::ToStr(v(col.labno));
        if (!open || labno.compare(current, Qt::CaseInsensitive) != 0) {
            if (open) closeLab();
            open = true;
            current = labno;
            labnos.add(labno.trimmed());
            consultants.add(core::ToStr(v(col.refcon)).trimmed());
            put(QLatin1StringView("\r\n<Lab LabNo=\""));
            core::AppendHtmlDataText(labs, labno);
            put(QLatin1StringView("\" Patno=\""));
            enc(v(col.patno));
            put(QLatin1StringView("\" PCode=\""));
            enc(v(col.pcode));
            put(QLatin1StringView("\" TDATE=\""));
            labs += texts.date(v(col.tdate));
            put(QLatin1StringView("\" consname=\""));
            enc(v(col.consname));
            put(QLatin1StringView("\" RAmt=\""));
            labs += texts.amount(v(col.ramt));
            put(QLatin1StringView("\" SampleDate=\""));
            labs += texts.date(v(col.sampledate));
            put(QLatin1StringView("\" isUploaded=\""));
            enc(v(col.isuploaded));
            put(QLatin1StringView("\" approvedby=\""));
            enc(v(col.approvedby));
            put(QLatin1StringView("\" approvaldate=\""));
            labs += texts.date(v(col.approvaldate));
            put(QLatin1StringView("\">"));
            const QString pcode = core::ToStr(v(col.pcode));
            const auto found = patientRow.constFind(pcode.trimmed());
            if (found == patientRow.constEnd())
                throw base::Error(1122, QStringLiteral("The patient %1 of the booking %2 is not "
                                                       "in the patient table.")
                                            .arg(pcode.trimmed(), labno.trimmed()));
            const int p = *found;
            put(QLatin1StringView("<Patient Code=\""));
            enc(pv(p, pcol.code));
            put(QLatin1StringView("\" Age=\""));
            enc(pv(p, pcol.age));
            put(QLatin1StringView("\" Sex=\""));
            enc(pv(p, pcol.sex));
            put(QLatin1StringView("\" Nation=\""));
            enc(pv(p, pcol.nation));
            put(QLatin1StringView("\" DOB=\""));
            labs += texts.date(pv(p, pcol.dob));
            put(QLatin1StringView("\">"));
            appendElement(labs, QLatin1StringView("Name"), pv(p, pcol.name));
            appendElement(labs, QLatin1StringView("Addr1"), pv(p, pcol.addr1));
            appendElement(labs, QLatin1StringView("Addr2"), pv(p, pcol.addr2));
            put(QLatin1StringView("</Patient><Tests>"));
        }
        tests.add(core::ToStr(v(col.tcode)).trimmed());
        put(QLatin1StringView("<Test labno =\""));
        core::AppendHtmlDataText(labs, labno);
        put(QLatin1StringView("\" tcode=\""));
        enc(v(col.tcode));
        put(QLatin1StringView("\" Bcode=\""));
        enc(v(col.bcode));
        put(QLatin1StringView("\" rate=\""));
        labs += texts.amount(v(col.rate));
        put(QLatin1StringView("\" IsPrnt=\""));
        enc(v(col.isprnt));
        put(QLatin1StringView("\" Remarks=\""));
        enc(v(col.remarks));
        put(QLatin1StringView("\" Comments=\""));
        enc(v(col.comments));
        put(QLatin1StringView("\" ImageAddress=\""));
        enc(v(col.imageaddress));
        put(QLatin1StringView("\" Booksno=\""));
        enc(v(col.booksno));
        put(QLatin1StringView("\" ><tval> "));
        enc(v(col.tval));
        put(QLatin1StringView("</tval>"));
        appendElement(labs, QLatin1StringView("pcode"), v(col.tpcode));
        appendElement(labs, QLatin1StringView("isperf"), v(col.isperf));
        put(QLatin1StringView("</Test>\r\n"));
    }
    if (open) closeLab();

    const QString labList = core::SqlInList(labnos.values);
    const QString consList = core::SqlInList(consultants.values);
    const QString testList = core::SqlInList(tests.values);
    const auto in = [](const QString& list) {
        return list.isEmpty() ? QStringLiteral("('')") : list;
    };

    doc.add(QStringLiteral("</LabDetails> <ConsultantDetail>"));
    rows(doc,
         core::RememberedSelect(QStringLiteral("select * from consmast where code in ") +
                                in(consList)),
         [&](const db::Recordset& rs) {
             doc.add(QStringLiteral("<Consultant>"));
             children(doc, rs,
                      {{"code", nullptr},
                       {"name", "Name"},
                       {"addr1", nullptr},
                       {"addr2", nullptr},
                       {"addr3", nullptr},
                       {"phone1", nullptr},
                       {"phone2", nullptr},
                       {"cell", nullptr},
                       {"loginid", nullptr}});
             doc.addSecret(QStringLiteral("passwd"), core::HtmlDataText(consultantPassword(rs)));
             doc.add(QStringLiteral("</Consultant>"));
         });
    doc.add(QStringLiteral(" </ConsultantDetail> <DeptDetail>"));
    rows(doc,
         core::RememberedSelect(
             QStringLiteral("select * from dept where code in (select dcode from testlib "
                            "where code in ") +
             in(testList) + QLatin1Char(')')),
         [&](const db::Recordset& rs) {
             doc.add(QStringLiteral("<Dept>"));
             children(doc, rs,
                      {{"code", nullptr},
                       {"name", "Name"},
                       {"signatory", "Signatory"},
                       {"eor", "EOR"},
                       {"sno", nullptr},
                       {"dsno", "DSNO"},
                       {"dno", "DNO"},
                       {"dtyp", nullptr},
                       {"notinuse", "notInUse"},
                       {"isuploaded", "IsUpLoaded"}});
             doc.add(QStringLiteral("</Dept>"));
         });
    doc.add(QStringLiteral(" </DeptDetail> <ReportSetting>"));
    rows(doc, core::RememberedSelect(QStringLiteral("select * from reposettings ")),
         [&](const db::Recordset& rs) {
             doc.add(QStringLiteral("<Row>"));
             children(doc, rs,
                      {{"code", nullptr},
                       {"descr", nullptr},
                       {"isuploaded", "IsUpLoaded"},
                       {"val", "VAL"}});
             doc.add(QStringLiteral("</Row>"));
         });
    doc.add(QStringLiteral(" </ReportSetting> <TestHead>"));
    rows(doc,
         core::RememberedSelect(
             QStringLiteral("select * from testlibhead where code in (select lcode from "
                            "testlib where code in ") +
             in(testList) + QLatin1Char(')')),
         [&](const db::Recordset& rs) {
             doc.add(QStringLiteral("<Head>"));
             children(doc, rs,
                      {{"code", nullptr},
                       {"name", "Name"},
                       {"hname", "hName"},
                       {"nol", nullptr},
                       {"isculturetype", nullptr},
                       {"formula", "FORMULA"},
                       {"unitreq", "UNITREQ"},
                       {"sno", nullptr},
                       {"headreq", "headREQ"},
                       {"dcode", nullptr},
                       {"prntcomnt", nullptr},
                       {"remarks", "Remarks"},
                       {"isuploaded", "IsUpLoaded"}});
             doc.add(QStringLiteral("</Head>"));
         });
    doc.add(QStringLiteral(" </TestHead> <TestLibrary>"));
    rows(doc,
         core::RememberedSelect(QStringLiteral("select * from testlib where code in ") +
                                in(testList)),
         [&](const db::Recordset& rs) {
             wholeRow(doc, rs, QStringLiteral("Tlib"), wordColumn, true);
         });
    doc.add(QStringLiteral(" </TestLibrary> <LabTestCult>"));
    rows(doc,
         core::RememberedSelect(QStringLiteral("select * from labtestcult where labno in ") +
                                in(labList)),
         [&](const db::Recordset& rs) { wholeRow(doc, rs, QStringLiteral("LabCult")); });
    doc.add(QStringLiteral(" </LabTestCult> <CultureTest>"));
    rows(doc,
         core::RememberedSelect(QStringLiteral("select * from culturetest where tcode in ") +
                                in(testList)),
         [&](const db::Recordset& rs) { wholeRow(doc, rs, QStringLiteral("CultT")); });
    doc.add(QStringLiteral(" </CultureTest> <WebRS>"));
    rows(doc, core::RememberedSelect(QStringLiteral("select * from webreportsettings")),
         [&](const db::Recordset& rs) { wholeRow(doc, rs, QStringLiteral("Setting")); });
    doc.add(QStringLiteral(" </WebRS> <Anti>"));
    rows(doc,
         core::RememberedSelect(
             QStringLiteral("select * from AntiBiotics where code in (select abcode from "
                            "culturetest where tcode in ") +
             in(testList) + QLatin1Char(')')),
         [&](const db::Recordset& rs) {
             doc.add(QStringLiteral("<Antibiotic>"));
             children(doc, rs, {{"Code", "code"}, {"Name", "Name"}});
             doc.add(QStringLiteral("</Antibiotic>"));
         });
    doc.add(QStringLiteral(" </Anti> <SysTun>"));
    rows(doc, core::RememberedSelect(QStringLiteral("select * from systun")),
         [&](const db::Recordset& rs) {
             // The settings passwords never leave the workstation.
             wholeRow(doc, rs, QStringLiteral("Tune"), {}, false,
                      [](const db::Recordset& r, const QString& column) {
                          return column.compare(QLatin1String("value"), Qt::CaseInsensitive) == 0 &&
                                 core::IsSecretSetting(
                                     core::ToStr(r.value(QStringLiteral("code"))).trimmed());
                      });
         });
    doc.add(QStringLiteral(" </SysTun> </LabCompleteData>]]>"));
    return {doc.request, doc.local()};
}

}  // namespace online
