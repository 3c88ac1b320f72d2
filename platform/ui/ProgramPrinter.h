#pragma once
#include <QString>
#include <QStringList>

namespace ui {

// The printer the program prints on: the system's default until a screen picks one
// by name, from then on that one.
class ProgramPrinter {
public:
    // "" while the program follows the default printer.
    static QString name();
    static bool followsDefault();
    // The printer to open: the chosen one, else the system's default ("" when none).
    static QString effectiveName();
    static void select(const QString& printerName);
    static void followDefault();

    // Installed printers' names, in the system's order.
    static QStringList installed();
    // Picks, among `installed`, the printers whose name equals `wanted` without regard
    // to case and surrounding blanks; the last such stays selected. False (and
    // nothing changed) when none matches.
    static bool selectByName(const QString& wanted, const QStringList& installed);
};

// Puts the program's printer back as it stood when made (a chosen one, or the
// system's default) when it goes: a job that prints on a printer of its own
// leaves the program's printer as it found it.
class ProgramPrinterKept {
public:
    ProgramPrinterKept();
    ~ProgramPrinterKept();
    ProgramPrinterKept(const ProgramPrinterKept&) = delete;
    ProgramPrinterKept& operator=(const ProgramPrinterKept&) = delete;

private:
    bool followsDefault_;
    QString name_;
};

}  // namespace ui
