#include "app/online/OnlineReportDocument.h"

#include <algorithm>
#include <numeric>

#include <QHash>
#include <QSet>

#include <QRegularExpression>
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "platform/base/Error.h"
#include "platform/crypto/SecretBox.h"

namespace online {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString encoded(const base::Value& v) {
    return core::HtmlDataText(core::ToStr(v));
}

QString dateText(const base::Value& v) {
    return core::ToDate(v, base::DateTime::zero()).format(QStringLiteral("dd/MMM/yyyy"));
}

QString amount(const base::Value& v) {
    return core::FormatAmount(core::ToDbl(v), core::DecimalForm, false, true, 0, false,
                              std::nullopt, -1, true);
}

QString element(const QString& name, const QString& value) {
    return QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name +
           QLatin1Char('>');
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
        out.add(
            element(QLatin1String(name), encoded(rs.value(QLatin1String(column ? column : name)))));
}

// Every column of the row, by the database's column name.
void wholeRow(TwoTexts& out, const db::Recordset& rs, const QString& tag,
              const std::function<bool(const QString&)>& leaveOut = {}, bool lineAfter = false,
              const std::function<bool(const db::Recordset&, const QString&)>& secret = {}) {
    out.add(QLatin1Char('<') + tag + QLatin1Char('>'));
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString name = rs.field(i).name;
        if (leaveOut && leaveOut(name)) continue;
        out.add(element(name, secret && secret(rs, name) ? QString() : encoded(rs.value(i))));
        if (lineAfter) out.add(kCrLf);
    }
    out.add(QStringLiteral("</") + tag + QLatin1Char('>'));
}

// The word-processor columns of the test library, which the service has no use for.
bool wordColumn(const QString& name) {
    static const QRegularExpression spec(QStringLiteral("^spec(1[1-9]|20)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return spec.match(name).hasMatch() ||
           name.compare(QLatin1String("isWord"), Qt::CaseInsensitive) == 0;
}

QString consultantPassword(const base::Value& stored) {
    const QString text = core::ToStr(stored);
    return crypto::isSealed(text) ? crypto::open(text) : text;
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
    // Each column's position looked up once, not once a row.
    QHash<const char*, int> bookingFields;
    const auto bookingField = [&](const char* column) {
        auto it = bookingFields.constFind(column);
        if (it == bookingFields.constEnd())
            it = bookingFields.insert(column, bookings.fieldIndex(QLatin1String(column)));
        return *it;
    };
    std::vector<int> order(size_t(bookings.recordCount()));
    std::iota(order.begin(), order.end(), 0);
    const int labnoField = bookings.fieldIndex(QStringLiteral("labno"));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return core::ToStr(bookings.cell(a, labnoField))
                   .compare(core::ToStr(bookings.cell(b, labnoField)), Qt::CaseInsensitive) < 0;
    });

    // The bookings' patients in one read, by code.
    const db::Recordset patients = core::RememberedSelect(
        QStringLiteral("select patient.* from labm inner join patient on patient.code = "
                       "labm.pcode where labm.tdate >= ? and labm.tdate < ?"),
        {start, end});
    QHash<QString, int> patientRow;
    const int patientCode = patients.fieldIndex(QStringLiteral("code"));
    for (int r = 0; r < patients.recordCount(); ++r)
        patientRow.insert(core::ToStr(patients.cell(r, patientCode)).trimmed(), r);
    const auto pv = [&](int r, const char* column) -> const base::Value& {
        return patients.cell(r, patients.fieldIndex(QLatin1String(column)));
    };

    QString labs;
    labs.reserve(qsizetype(bookings.recordCount()) * 400);
    Once labnos, consultants, tests;
    const auto once = [](Once& list, const QString& v) { list.add(v); };
    QString current;
    bool open = false;
    for (const int row : order) {
        const auto v = [&](const char* column) -> const base::Value& {
            return bookings.cell(row, bookingField(column));
        };
        const QString labno = core::ToStr(v("labno"));
        if (!open || labno.compare(current, Qt::CaseInsensitive) != 0) {
            if (open) labs.append(QStringLiteral("</Tests>") + kCrLf + QStringLiteral("</Lab>"));
            open = true;
            current = labno;
            once(labnos, labno.trimmed());
            once(consultants, core::ToStr(v("refcon")).trimmed());
            labs.append(
                kCrLf + QStringLiteral("<Lab LabNo='") + encoded(labno) +
                QStringLiteral("' Patno='") + encoded(v("patno")) + QStringLiteral("' PCode='") +
                encoded(v("pcode")) + QStringLiteral("' TDATE='") + dateText(v("tdate")) +
                QStringLiteral("' consname='") + encoded(v("consname")) +
                QStringLiteral("' RAmt='") + amount(v("ramt")) + QStringLiteral("' SampleDate='") +
                dateText(v("sampledate")) + QStringLiteral("' isUploaded='") +
                encoded(v("isuploaded")) + QStringLiteral("' approvedby='") +
                encoded(v("approvedby")) + QStringLiteral("' approvaldate='") +
                dateText(v("approvaldate")) + QStringLiteral("'>"));
            const QString pcode = core::ToStr(v("pcode"));
            const auto found = patientRow.constFind(pcode.trimmed());
            if (found == patientRow.constEnd())
                throw base::Error(1122, QStringLiteral("The patient %1 of the booking %2 is not "
                                                       "in the patient table.")
                                            .arg(pcode.trimmed(), labno.trimmed()));
            const int p = *found;
            labs += QStringLiteral("<Patient Code='") + encoded(pv(p, "code")) +
                    QStringLiteral("' Age='") + encoded(pv(p, "age")) + QStringLiteral("' Sex='") +
                    encoded(pv(p, "sex")) + QStringLiteral("' Nation='") +
                    encoded(pv(p, "nation")) + QStringLiteral("' DOB='") + dateText(pv(p, "dob")) +
                    QStringLiteral("'>") + element(QStringLiteral("Name"), encoded(pv(p, "Name"))) +
                    element(QStringLiteral("Addr1"), encoded(pv(p, "addr1"))) +
                    element(QStringLiteral("Addr2"), encoded(pv(p, "addr2"))) +
                    QStringLiteral("</Patient><Tests>");
        }
        const QString tcode = core::ToStr(v("tcode")).trimmed();
        once(tests, tcode);
        labs.append(QStringLiteral("<Test labno ='") + encoded(labno) +
                    QStringLiteral("' tcode='") + encoded(v("tcode")) +
                    QStringLiteral("' Bcode='") + encoded(v("bcode")) + QStringLiteral("' rate='") +
                    amount(v("rate")) + QStringLiteral("' IsPrnt='") + encoded(v("isprnt")) +
                    QStringLiteral("' Remarks='") + encoded(v("remarks")) +
                    QStringLiteral("' Comments='") + encoded(v("comments")) +
                    QStringLiteral("' ImageAddress='") + encoded(v("imageaddress")) +
                    QStringLiteral("' Booksno='") + encoded(v("booksno")) + QStringLiteral("' >") +
                    QStringLiteral("<tval> ") + encoded(v("tval")) + QStringLiteral("</tval>") +
                    element(QStringLiteral("pcode"), encoded(v("tpcode"))) +
                    element(QStringLiteral("isperf"), encoded(v("isperf"))) +
                    QStringLiteral("</Test>") + kCrLf);
    }
    if (open) labs.append(QStringLiteral("</Tests>") + kCrLf + QStringLiteral("</Lab>"));

    const QString labList = core::SqlInList(labnos.values);
    const QString consList = core::SqlInList(consultants.values);
    const QString testList = core::SqlInList(tests.values);
    const auto in = [](const QString& list) {
        return list.isEmpty() ? QStringLiteral("('')") : list;
    };

    TwoTexts doc;
    doc.add(QStringLiteral("<![CDATA[<LabCompleteData><LabDetails>"));
    doc.request += labs;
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
             doc.addSecret(
                 QStringLiteral("passwd"),
                 core::HtmlDataText(consultantPassword(rs.value(QStringLiteral("passwd")))));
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
    doc.request.replace(QLatin1Char('\''), QLatin1Char('"'));
    return {doc.request, doc.local()};
}

}  // namespace online
