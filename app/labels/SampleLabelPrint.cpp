#include "SampleLabelPrint.h"

#include <QFile>

#include "LabelSheet.h"
#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/printing/frmSelectPrinter.h"
#include "app/testlib/Transaction.h"
#include "newlprn.h"
#include "platform/base/CodePage.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/ProgramPrinter.h"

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

// The program's printer as it stood: a chosen one, or the system's default.
struct ProgramPrinterKept {
    bool followsDefault = ui::ProgramPrinter::followsDefault();
    QString name = ui::ProgramPrinter::name();
    ~ProgramPrinterKept() {
        if (followsDefault)
            ui::ProgramPrinter::followDefault();
        else
            ui::ProgramPrinter::select(name);
    }
};

}  // namespace

bool printLabelforLab1(const QString& labno, const QStringList& codes, int startrow, int startcol,
                       int labelqty, bool forPreview, bool /*showLabelDialog*/,
                       const QString& /*labelcode*/, const std::function<void()>& writeRows) {
    if (!ReadLabelPrinterName()) {
        const std::optional<printing::clsPrinter> chosen = printing::frmSelectPrinter::choose();
        if (!chosen) return false;
        WriteLabelPrinterName(chosen->printerName);
    }
    const QString printer = ReadLabelPrinterName().value_or(QString());
    QStringList marks;
    db::Params params{labno};
    for (const QString& c : codes) {
        marks << QStringLiteral("?");
        params.emplace_back(c);
    }
    if (marks.isEmpty()) return false;
    const ProgramPrinterKept kept;
    db::Connection& conn = core::SharedConnection();
    // The rows written for this print and the labels printed stand or fall together.
    testlib::Transaction t(conn);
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
