/*
 * Works out which installed queue a receipt or a report goes to, and switches the program's
 * printer to it for the length of a print. The stored name is matched against the installed
 * queues, and without a match the program's current printer is used with a notice saying why. Live
 * RolePrinting objects form a chain through outer_, headed by innermost(). The constructor saves
 * the program's printer before selecting another, and the destructor puts the saved one back, so
 * the objects must end in the reverse order of their creation.
 */
#include "app/printing/PrinterRoles.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "platform/db/DbError.h"

namespace printing {

namespace {

// Head of the chain of live RolePrinting objects, null when no print is under way. It is returned
// by reference so that the constructor and destructor can assign to it.
RolePrinting*& innermost() {
    static RolePrinting* r = nullptr;
    return r;
}

// The name stored for the role, as it was saved ("" when none).
QString storedPrinter(PrinterRole role) {
    db::Recordset rs;
    try {
        rs = core::SharedConnection().query(role == PrinterRole::Receipt
                                                ? QStringLiteral("select printer1 from printset")
                                                : QStringLiteral("select printer2 from printset"));
    } catch (const db::DbError& e) {
        // A database the settings were never saved on may lack the table: nothing
        // is configured there.
        if (e.kind() != db::ErrorKind::MissingTable) throw;
        return {};
    }
    return rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
}

// Returns the name as the system spells it, not as it was stored. Only the installed name is
// trimmed here, so `wanted` must arrive trimmed, as storedPrinter() gives it.
QString installedQueue(const QString& wanted) {
    if (wanted.isEmpty()) return {};
    for (const QString& name : ui::ProgramPrinter::installed())
        if (name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return name;
    return {};
}

QString roleWords(PrinterRole role) {
    return role == PrinterRole::Receipt ? QStringLiteral("receipt printer")
                                        : QStringLiteral("report printer");
}

const QString kWhere = QStringLiteral("Utilities > Miscellaneous > Printer Configuration");

}  // namespace

QString ConfiguredPrinter(PrinterRole role) {
    return installedQueue(storedPrinter(role));
}

PrinterChoice PrinterFor(PrinterRole role) {
    const QString stored = storedPrinter(role);
    if (const QString queue = installedQueue(stored); !queue.isEmpty()) return {queue, {}};
    PrinterChoice c;
    c.queue = ui::ProgramPrinter::effectiveName();
    const QString what = roleWords(role);
    if (stored.isEmpty())
        c.notice = QStringLiteral("No ") + what + QStringLiteral(" is set in ") + kWhere;
    else
        c.notice = QStringLiteral("The ") + what + QStringLiteral(" \"") + stored +
                   QStringLiteral("\" set in ") + kWhere +
                   QStringLiteral(" is not installed on this workstation");
    // The ending depends on whether there is a printer to fall back on. With "Front Desk" stored
    // but absent and "Office" current, the notice ends "is not installed on this workstation; this
    // print goes to Office."
    c.notice += c.queue.isEmpty()
                    ? QStringLiteral(", and this workstation has no default printer.")
                    : QStringLiteral("; this print goes to ") + c.queue + QLatin1Char('.');
    return c;
}

// The first three members are set from the state before this print, so they must be read before
// select() and before innermost() is changed. With no queue at all, nothing is selected.
RolePrinting::RolePrinting(PrinterRole role)
    : followedDefault_(ui::ProgramPrinter::followsDefault()),
      before_(ui::ProgramPrinter::name()),
      outer_(innermost()),
      choice_(PrinterFor(role)) {
    if (!choice_.queue.isEmpty()) ui::ProgramPrinter::select(choice_.queue);
    innermost() = this;
}

// Changes this print alone: before_ and followedDefault_ stay as they were, so the destructor
// still puts back the earlier printer.
void RolePrinting::choose(const QString& queue) {
    ui::ProgramPrinter::select(queue);
    choice_ = {queue, {}};
}

void RolePrinting::userChose(const QString& queue) {
    ui::ProgramPrinter::select(queue);
    // The whole chain is rewritten, not just the innermost print. Otherwise an outer destructor
    // would put back the printer it had saved, or the system default, and undo the user's choice.
    for (RolePrinting* r = innermost(); r; r = r->outer_) {
        r->choice_ = {queue, {}};
        r->followedDefault_ = false;
        r->before_ = queue;
    }
}

RolePrinting::~RolePrinting() {
    // Unlinking assumes that this object is the innermost one.
    innermost() = outer_;
    if (followedDefault_)
        ui::ProgramPrinter::followDefault();
    else
        ui::ProgramPrinter::select(before_);
}

QString RolePrinting::notice() {
    if (const RolePrinting* r = innermost()) return r->choice_.notice;
    if (ui::ProgramPrinter::effectiveName().isEmpty())
        return QStringLiteral(
            "This workstation has no default printer; choose one with Set "
            "Printer.");
    return {};
}

QString RolePrinting::noPrinterMessage() {
    // A notice from PrinterFor() is already a full sentence ending in a stop, so the closing words
    // can simply be added to it.
    const RolePrinting* r = innermost();
    // The role's own words say what is missing and where it is set.
    if (r && !r->choice_.notice.isEmpty())
        return r->choice_.notice + QStringLiteral(" Nothing was printed.");
    return QStringLiteral(
        "This workstation has no default printer and no printer was chosen: "
        "nothing was printed. Choose a printer with Set Printer, or add one "
        "in the system's printer settings.");
}

}  // namespace printing
