#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace testlib {

// The rights areas and operations the library asks about (as the shell numbers them).
enum : int { kTestLibraryArea = 2, kAcceptTestArea = 1 };
enum : int { kView = 0, kAdd = 1, kModify = 2, kDelete = 3 };

// What the test library needs of folders linked after it (the shell's rights and
// main window, the booking screen and its test picker, the report preview): the
// start-up hands the functions over, so this library names none of their headers.
struct TestLibServices {
    // Whether the user may do an operation in an area. Without the shell's
    // check only a MANAGER may: a library that nobody wired refuses.
    std::function<bool(int area, int operation)> isActionAllowed;
    // Shows a modeless screen in the main window. Default: a window of its own.
    std::function<void(QWidget* screen)> showScreen;
    // Opens the booking screen restricted to a department ("" = all departments).
    // Not set while the booking screen is not built.
    std::function<void(const QString& dcode)> openBookingScreen;
    // The department test picker over a composite's member list: the kind ("PR",
    // "GP", "PK" or ""), the heading (the composite's name) and the members' codes in
    // order; the new list in order, or nothing when the user left it with Esc.
    std::function<std::optional<QStringList>(QWidget* parent, const QString& kind,
                                             const QString& heading, const QStringList& members)>
        pickMembers;
};

TestLibServices& testLibServices();

// The services, with their defaults where nobody registered one.
bool LibraryActionAllowed(int area, int operation);
void ShowLibraryScreen(QWidget* screen);
std::optional<QStringList> PickCompositeMembers(QWidget* parent, const QString& kind,
                                                const QString& heading, const QStringList& members);

}  // namespace testlib
