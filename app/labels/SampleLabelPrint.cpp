/*
 * Remembers the label printer in two small files of the program folder and prints the labels of
 * one booking. ChooseLabelPrinter writes both files, the name and the resolution, and
 * StoredLabelPrinterDpi reads them as a pair. printLabelforLab1 first makes sure a printer is
 * known, then stores the printlabel rows in a transaction, and only then lets the newlprn engine
 * read them back and print. If the engine reports failure, the rows this call added are deleted
 * again.
 */
#include "SampleLabelPrint.h"

#include <QFile>
#include <QSet>

#include "LabelSheet.h"
#include "SampleCollection.h"
#include "app/core/AppState.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/printing/frmSelectPrinter.h"
#include "newlprn.h"
#include "platform/base/CodePage.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"

namespace labels {

QString LabelPrinterFile() {
    return base::ProgramFolder::file(QStringLiteral("labelprinlab.txt"));
}

// No value means that the file is missing or cannot be opened, and that is what makes
// printLabelforLab1 ask for a printer. An empty file is different: it gives an empty name.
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
    // No resolution is stored as no file. Removing it matters when the printer changes, as the old
    // printer's figure would otherwise be read as the new one's.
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
    // The resolution file does not say which printer it belongs to; the name file does. So the
    // figure counts only when `queue` is the remembered printer, ignoring case and outer blanks,
    // and otherwise the answer is 0 for "not known".
    if (!printer || printer->trimmed().compare(queue.trimmed(), Qt::CaseInsensitive) != 0) return 0;
    QFile f(LabelPrinterDpiFile());
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // toInt() gives 0 for text that is not a number, so a damaged file reads like a missing one.
    const int dpi = f.readAll().trimmed().toInt();
    return dpi > 0 ? dpi : 0;
}

std::optional<QString> ChooseLabelPrinter() {
    const QString last = ReadLabelPrinterName().value_or(ui::ProgramPrinter::effectiveName());
    const std::optional<printing::clsPrinter> chosen =
        printing::frmSelectPrinter::chooseLabelPrinter(last, StoredLabelPrinterDpi(last));
    // Cancelling leaves both files as they were. After a choice both are written, to keep name and
    // resolution a pair.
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
    // The lab number comes first because labquery below has its placeholder before the `in` list.
    // Two codes make "gcode in (?, ?)" and three values in all.
    db::Params params{labno};
    for (const QString& c : codes) {
        marks << QStringLiteral("?");
        params.emplace_back(c);
    }
    // Without codes nothing is stored or printed.
    if (marks.isEmpty()) return false;
    const ui::ProgramPrinterKept kept;
    db::Connection& conn = core::SharedConnection();
    // The rows are written through the door, which refuses a booking another desk
    // cancelled or deleted since it was listed; they are stored before the labels
    // print, so that neither the save lock nor the booking's row is held while the
    // printer is talked to (its messages included), and taken back when the labels
    // did not all reach the printer.
    const auto printed = [&] {
        QSet<QString> rows;
        for (db::Recordset rs = conn.query(
                 QStringLiteral("select gcode, type from printlabel where labno = ?"), {labno});
             !rs.eof(); rs.moveNext())
            rows.insert(core::ToStr(rs.value(0)).trimmed() + QLatin1Char('\t') +
                        core::ToStr(rs.value(1)).trimmed());
        return rows;
    };
    QSet<QString> before, written;
    // Only a refusal by the door is turned into a message here; other errors go on to the caller.
    // In both cases nothing has been printed yet.
    try {
        WriteBookingMarks(labno, conn, QStringLiteral("printLabelforLab1"), [&] {
            // Both sets are taken inside the write, so a repeated attempt compares afresh. If
            // "A\tG" stood before and "B\tG" has joined it, `written` holds only "B\tG", and a
            // failed print does not remove the row of an earlier one.
            before = printed();
            if (writeRows) writeRows();
            written = printed() - before;
        });
    } catch (const core::BookingRefused& e) {
        ui::msgBox(e.why() == core::BookingRefusal::Cancelled ? CancelledLabelsMessage()
                                                              : e.description());
        return false;
    }
    const auto takeBack = [&] {
        if (written.isEmpty()) return;
        try {
            WriteBookingMarks(labno, conn, QStringLiteral("printLabelforLab1"), [&] {
                // Splits the key made in `printed`: the part before the tab is the gcode, the rest
                // the type.
                for (const QString& row : written)
                    conn.execute(QStringLiteral("delete from printlabel where labno = ? and "
                                                "gcode = ? and type = ?"),
                                 {labno, row.section(QLatin1Char('\t'), 0, 0),
                                  row.section(QLatin1Char('\t'), 1)});
            });
        } catch (const base::Error& e) {
            // A booking deleted meanwhile took its rows with it; any other failure
            // is the log's, the print's own failure being what the user was told.
            core::LogError(QStringLiteral("Taking back the label rows of ") + labno, false, 1, &e);
        }
    };
    newlprn engine;
    engine.forPreview = forPreview;
    engine.labname = QLatin1String(kAutoLabelCode);
    engine.printerName = printer;
    // Start row, start column and quantity count from 1; zero or a negative number is raised to 1.
    engine.strow = startrow < 1 ? 1 : startrow;
    engine.stcol = startcol < 1 ? 1 : startcol;
    engine.labelqty = labelqty < 1 ? 1 : labelqty;
    engine.recordParams = params;
    // The engine reads the labels from the stored rows, which is another reason why they must be
    // written before Load().
    engine.labquery = QStringLiteral("select * from printlabel where labno = ? and gcode in (") +
                      marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!engine.Load()) {
        takeBack();
        return false;
    }
    return true;
}

}  // namespace labels
