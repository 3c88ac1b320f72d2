/*
 * Keeps the program's printer choice in one process-wide state that static methods read and
 * change, and lets a guard object save it and put it back. The stored name counts only while the
 * follow-default flag is off.
 */
#include "ProgramPrinter.h"

#include <QPrinterInfo>

namespace ui {

namespace {
struct State {
    QString name;
    bool followsDefault = true;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

QString ProgramPrinter::name() {
    return state().followsDefault ? QString() : state().name;
}
bool ProgramPrinter::followsDefault() {
    return state().followsDefault;
}

QString ProgramPrinter::effectiveName() {
    if (!state().followsDefault) return state().name;
    return QPrinterInfo::defaultPrinterName();
}

void ProgramPrinter::select(const QString& printerName) {
    state().name = printerName;
    state().followsDefault = false;
}

void ProgramPrinter::followDefault() {
    state().name.clear();
    state().followsDefault = true;
}

QStringList ProgramPrinter::installed() {
    return QPrinterInfo::availablePrinterNames();
}

bool ProgramPrinter::selectByName(const QString& wanted, const QStringList& names) {
    const QString key = wanted.trimmed().toUpper();
    bool found = false;
    for (const QString& n : names) {
        if (n.trimmed().toUpper() != key) continue;
        // Stores the list's spelling, not that of `wanted`; going on after a match makes the last
        // one win.
        select(n);
        found = true;
    }
    return found;
}

ProgramPrinterKept::ProgramPrinterKept()
    : followsDefault_(ProgramPrinter::followsDefault()), name_(ProgramPrinter::name()) {}

ProgramPrinterKept::~ProgramPrinterKept() {
    // The flag is kept beside the name because name() gives "" while the default is followed.
    if (followsDefault_)
        ProgramPrinter::followDefault();
    else
        ProgramPrinter::select(name_);
}

}  // namespace ui
