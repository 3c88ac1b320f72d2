#pragma once
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>

namespace base {
class Error;
}

namespace ui {

// The error barrier. An error that escapes an event handler (a click, a key, a
// field check, a timer) must not travel on into Qt, where it would end the
// program: it stops at the handler's edge, is written to the error log and shown
// through the prompter with its number and description (a database's failure in
// the words the log gives, never the driver's text), and the screen stays open
// with what the user typed.
//
//   ui::connectGuarded(cmdNext, &QPushButton::clicked, this, &MyScreen::Next_Click);
//   ui::connectGuarded(grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { ... });
//   ui::guarded(this, [&] { loadRows(); });    // anywhere else an event starts work

// Where the barrier writes what it stopped, giving back what the user is shown of
// it; the program's error log is installed with the data layer, so every program
// and test that logs errors has it.
using ErrorLog = std::function<QString(const QString& where, const base::Error& e)>;
void setErrorLog(ErrorLog log);

// Logs and shows an error that reached an event boundary ("number : description",
// or the log's words for it).
void reportError(const std::exception& e, const QString& where = {});

// Runs work behind the barrier: true when it ran through, false when it raised
// (and the error was reported). `where` names the screen in the log line.
bool guarded(const QString& where, const std::function<void()>& work);
bool guarded(const QObject* screen, const std::function<void()>& work);

namespace detail {
template <typename Slot, typename... Args>
void invokeSlot(Slot& slot, Args&&... args) {
    if constexpr (std::is_invocable_v<Slot&, Args...>)
        slot(std::forward<Args>(args)...);
    else
        slot();
}
}  // namespace detail

// connect() whose slot runs behind the barrier. The slot may take the signal's
// arguments or none.
template <typename Sender, typename Signal, typename Slot>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, const QObject* context,
                                       Slot slot) {
    return QObject::connect(
        sender, signal, context, [context, slot = std::move(slot)](auto&&... args) mutable {
            guarded(context,
                    [&] { detail::invokeSlot(slot, std::forward<decltype(args)>(args)...); });
        });
}

template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*method)()) {
    return connectGuarded(sender, signal, static_cast<const QObject*>(receiver),
                          [receiver, method] { (receiver->*method)(); });
}

}  // namespace ui
