/*
 * Wraps Qt's event delivery so that a std::exception escaping a handler is reported under the
 * receiver's object name and the event counts as unhandled.
 */
#include "ProgramApplication.h"

#include "ErrorBarrier.h"

namespace ui {

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportError(e, receiver ? receiver->objectName() : QString());
    }
    return false;
}

}  // namespace ui
