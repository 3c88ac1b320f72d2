#include "SampleLabelPrint.h"

#include <QFile>

#include "LabelSheet.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/printing/frmSelectPrinter.h"
#include "app/testlib/Transaction.h"
#include "newlprn.h"
#include "platform/base/CodePage.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"

namespace labels {

QString LabelPrinterFile() {
    return base::ProgramFolder::file(QStringLiteral("labelprinlab.txt"));
}

std::optional<QString> ReadLabelPrinterName() {
    QFile f(LabelPrinterFile());
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    return base::CodePage::decode(f.readAll(), 1252);
}

void WriteLabelPrinterName(const QString& name) {
    QFile f(LabelPrinterFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw base::Error(75, QStringLiteral("Path/File access error ") + f.fileName());
    f.write(base::CodePage::encode1252Text(name));
}

namespace {

QString LabelPrinterDpiFile() {
    return base::ProgramFolder::file(QStringLiteral("labelprindpi.txt"));
}

void WriteLabelPrinterDpi(int dpi) {
    QFile f(LabelPrinterDpiFile());
    if (dpi <= 0) {
        f.remove();
        return;
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw base::Error(75, QStringLiteral("Path/File access error ") + f.fileName());
    f.write(QByteArray::number(dpi));
}

}  // namespace

int StoredLabelPrinterDpi(const QString& queue) {
    const std::optional<QString> printer = ReadLabelPrinterName();
    if (!printer || printer->trimmed().compare(queue.trimmed(), Qt::CaseInsensitive) != 0) return 0;
    QFile f(LabelPrinterDpiFile());
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const int dpi = f.readAll().trimmed().toInt();
    return dpi > 0 ? dpi : 0;
}

std::optional<QString> ChooseLabelPrinter() {
    const QString last = ReadLabelPrinterName().value_or(ui::ProgramPrinter::effectiveName());
    const std::optional<printing::clsPrinter> chosen =
        printing::frmSelectPrinter::chooseLabelPrinter(last, StoredLabelPrinterDpi(last));
    if (!chosen) return std::nullopt;
    WriteLabelPrinterName(chosen->printerName);
    WriteLabelPrinterDpi(chosen->dpi);
    return chosen->printerName;
}

QString CancelledLabelsMessage() {
    return QStringLiteral("This Lab no has been canceled, so its labels are not printed");
}

bool printLabelforLab1(const QString& labno, const QStringList& codes, int startrow, int startcol,
                       int labelqty, bool forPreview, bool /*showLabelDialog*/,
                       const QString& /*labelcode*/, const std::function<void()>& writeRows) {
    if (!ReadLabelPrinterName() && !ChooseLabelPrinter()) return false;
    const QString printer = ReadLabelPrinterName().value_or(QString());
    QStringList marks;
    db::Params params{labno};
    for (const QString& c : codes) {
        marks << QStringLiteral("?");
        params.emplace_back(c);
    }
    if (marks.isEmpty()) return false;
    const ui::ProgramPrinterKept kept;
    db::Connection& conn = core::SharedConnection();
    // The rows written for this print and the labels printed stand or fall together.
    testlib::Transaction t(conn);
    // Another desk may have cancelled the booking since it was listed. A plain
    // read: a locking one would hold the booking row while the labels print.
    const db::Recordset booking =
        conn.query(QStringLiteral("select CancelLab from labm where labno = ?"), {labno});
    if (!booking.eof() && core::ToDbl(booking.value(0)) == 1) {
        ui::msgBox(CancelledLabelsMessage());
        return false;
    }
    if (writeRows) writeRows();
    newlprn engine;
    engine.forPreview = forPreview;
    engine.labname = QLatin1String(kAutoLabelCode);
    engine.printerName = printer;
    engine.strow = startrow < 1 ? 1 : startrow;
    engine.stcol = startcol < 1 ? 1 : startcol;
    engine.labelqty = labelqty < 1 ? 1 : labelqty;
    engine.recordParams = params;
    engine.labquery = QStringLiteral("select * from printlabel where labno = ? and gcode in (") +
                      marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    const bool printed = engine.Load();
    if (!printed) return false;
    t.commit();
    return true;
}

}  // namespace labels
