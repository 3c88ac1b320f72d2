/*
 * Turns a std::exception thrown by guarded work into a log entry and a message box, and tells the
 * caller by a false result that the work did not finish.
 */
#include "ErrorBarrier.h"

#include <QDebug>

#include "Prompter.h"
#include "platform/base/Error.h"

namespace ui {

namespace {
// Created on first use, so a log can be installed even during static initialisation.
ErrorLog& errorLog() {
    static ErrorLog log;
    return log;
}
}  // namespace

void setErrorLog(ErrorLog log) {
    errorLog() = std::move(log);
}

void reportError(const std::exception& e, const QString& where) {
    const auto* numbered = dynamic_cast<const base::Error*>(&e);
    // An exception without a number is reported as 0: a std::runtime_error("disk full") shows "0 :
    // disk full".
    const base::Error plain(0, QString::fromLocal8Bit(e.what()), where);
    const base::Error& error = numbered ? *numbered : plain;
    // This text stands if the log throws.
    QString shown = QStringLiteral("%1 : %2").arg(error.number()).arg(error.description());
    try {
        if (errorLog())
            shown = errorLog()(where, error);
        else
            qWarning().noquote() << where << error.number() << error.description();
    } catch (const std::exception&) {
        // A log that cannot be written must not hide the error from the user.
    }
    msgBox(shown, Critical);
}

bool guarded(const QString& where, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        reportError(e, where);
    }
    return false;
}

bool guarded(const QObject* screen, const std::function<void()>& work) {
    return guarded(screen ? screen->objectName() : QString(), work);
}

}  // namespace ui
