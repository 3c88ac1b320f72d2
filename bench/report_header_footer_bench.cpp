// The header and footer of Print Reports: 200 lab numbers with the standard patient
// block (every item on), a logo and a department signature. Each report is built
// once outside the clock; the clock runs while header() and footer() lay out their
// part again, once with the run's shared pictures and once with pictures of the
// report's own, beside the bare selects of the rows they read.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "app/core/AppState.h"
#include "app/core/ReportCatalogue.h"
#include "app/core/ReportValues.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/PermanentTables.h"
#include "app/labreport/LabReport.h"
#include "platform/base/ProgramFolder.h"

namespace {

constexpr int kLabNumbers = 200;

QString LabNo(int n) {
    return QStringLiteral("LB%1").arg(n, 7, 10, QLatin1Char('0'));
}

QByteArray Png(QColor colour, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void SetReportValue(const QString& code, const QString& value) {
    core::SharedConnection().execute(
        QStringLiteral("update reposettings set val = ? where code = ?"), {value, code});
}

struct Laboratory {
    QTemporaryDir dir;
    db::ConnectionPtr conn = std::make_shared<db::Connection>();
    std::vector<std::unique_ptr<labreport::LabReport>> reports;

    Laboratory() {
        base::ProgramFolder::setPath(dir.path());
        conn->openLocalFile(dir.filePath(QStringLiteral("Corvantis.mdb")));
        core::app().sharedConnection = conn;
        // Every table: the patient block looks up masters, balance and panel.
        for (const core::TableDeclaration& t : core::PermanentTables())
            core::EnsureTable(t.fields, t.name);
        core::DefineReportSettings();
        conn->beginTransaction();
        // Every item of the standard patient block on, a logo and a department signature.
        for (const char* code :
             {"lbrqdate",   "lbrqregno",  "lbrqname",  "lbrqage",    "lbrqsex",
              "lbrqdob",    "lbrqreffby", "lbrqfname", "lbrqnation", "lbrqtelno",
              "ispriMobil", "lbrqpatno",  "lbrqrctno", "lbrqsamtyp", "lbrqBloSor",
              "LBrqpanel",  "lbreqtotal", "lbrqpdate", "lbrqInv",    "lbrqbrd",
              "lbrqdptsno", "lbrqqvpat",  "lbrqlogo",  "lbrqdifgsi", "reqadhdr"})
            SetReportValue(QString::fromLatin1(code), QStringLiteral("Y"));
        const QString logo = dir.filePath(QStringLiteral("logo.png"));
        QImage(600, 200, QImage::Format_RGB32).save(logo);
        conn->execute(
            "insert into LogoSettings (flname, ht, wid, lft, tp) values (?, 0.8, 2.4, 0, 0)",
            {logo});
        conn->execute(
            "insert into dept (code, name, signatory, eor, hasdigtsign) values ('LAB', 'Lab', "
            "'Dr. Rao', 'End of report', 1)");
        conn->execute(
            "insert into QV_DigtSign (code, deptcode, ht, wid, lft, tp, digitalimage) values "
            "('S1', 'LAB', 0.5, 1.5, 5, 0, ?)",
            {base::Value(Png(Qt::blue, 450, 150))});
        conn->execute(
            "insert into testlibhead (code, name, sno, printreq, unitreq, rangereq) "
            "values ('H1', 'HAEMATOLOGY', 1, 'Y', 'Y', 'Y')");
        for (int t = 1; t <= 5; ++t)
            conn->execute(
                "insert into testlib (code, name, lcode, dcode, ismain, sno, units, lbound, "
                "ubound, ispf) values (?, ?, 'H1', 'LAB', 'Y', ?, 'g/dl', '3.5', '5.5', 'N')",
                {QString("T%1").arg(t), QString("Test number %1").arg(t), t});
        conn->execute(
            "insert into patient (code, name, age, sex, addr1, phone1) values ('P1', 'Ram "
            "Kumar', 30, 'M', '12 Main Road', '98450 12345')");
        for (int n = 1; n <= kLabNumbers; ++n) {
            conn->execute(
                "insert into labm (labno, pcode, patname, tdate, refcon, cancellab) values (?, "
                "'P1', 'Ram Kumar', ?, 'Dr. Iyer', 0)",
                {LabNo(n), base::DateTime::fromParts(2026, 12, 17)});
            for (int t = 1; t <= 5; ++t)
                conn->execute(
                    "insert into labtest (labno, tcode, bcode, booksno, tval, isperf, pcode) "
                    "values (?, ?, ?, ?, '4', 'Y', 'P1')",
                    {LabNo(n), QString("T%1").arg(t), QString("T%1").arg(t), t});
        }
        for (const char* code :
             {"LBSHOWBAL", "Iscolcentr", "syspatdob", "lbrqmrdno", "lbcashval", "lbnmnxtline"})
            conn->execute("insert into systun (code, value) values (?, 'Y')",
                          {QString::fromLatin1(code)});
        conn->commit();
        core::LoadReportSettings();
        for (int n = 1; n <= kLabNumbers; ++n) {
            labreport::LabReportRequest request;
            request.labno = LabNo(n);
            reports.push_back(std::make_unique<labreport::LabReport>(request));
            reports.back()->build();
        }
    }
};

Laboratory& Lab() {
    static Laboratory lab;
    return lab;
}

// header() and footer() again on each built report: the same lookups, settings and
// objects as its build made, without the rows and the body.
void HeaderFooter(benchmark::State& state, bool shared) {
    Laboratory& lab = Lab();
    for (auto _ : state) {
        auto run = std::make_shared<labreport::ReportPictures>();
        for (auto& r : lab.reports) {
            r->setPictures(shared ? run : std::make_shared<labreport::ReportPictures>());
            labreport::header(*r);
            labreport::footer(*r);
        }
        if (shared && run->decodeCount() != 2) state.SkipWithError("pictures decoded again");
    }
}

void HeaderFooter200_layer(benchmark::State& state) {
    HeaderFooter(state, true);
}

void HeaderFooter200PicturesPerReport(benchmark::State& state) {
    HeaderFooter(state, false);
}

// The rows header and footer read: the booking with its patient, the logo row and
// the department's signature row.
void HeaderFooter200_direct(benchmark::State& state) {
    Laboratory& lab = Lab();
    for (auto _ : state)
        for (int n = 1; n <= kLabNumbers; ++n) {
            db::Recordset booking = lab.conn->query(
                "select * from labm left outer join patient on labm.pcode = patient.code "
                "where labm.labno = ?",
                {LabNo(n)});
            db::Recordset logo = lab.conn->query("select * from LogoSettings");
            db::Recordset sign =
                lab.conn->query("select * from QV_DigtSign where deptcode = ?", {QString("LAB")});
            benchmark::DoNotOptimize(booking.recordCount() + logo.recordCount() +
                                     sign.recordCount());
        }
}

}  // namespace

BENCHMARK(HeaderFooter200_layer)
    ->Name("HeaderFooter200/layer")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(HeaderFooter200_direct)
    ->Name("HeaderFooter200/direct")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(HeaderFooter200PicturesPerReport)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runWithRatios(argc, argv);
}
