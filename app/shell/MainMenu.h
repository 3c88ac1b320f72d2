#pragma once
#include <QString>
#include <vector>

namespace shell {

// The rights check in front of a menu action.
enum class MenuCheck {
    None,
    MastersView,
    TestLibraryView,
    AcceptTestView,
    Manager,
    ManagerRole,
    Confirm,
    InAction,
    // Entries that delete or rewrite data for every user: a manager, and a yes first.
    ManagerConfirm,
};

// The questions in front of ManagerConfirm entries (the counter reset keeps its own).
inline constexpr const char* kChangesEveryonesData =
    "This changes the data of every user of the laboratory and cannot be undone. Do you want to go on?";
inline constexpr const char* kChangesTheDatabase =
    "The connection settings decide the database that every user of this computer works on from the next start. "
    "Do you want to change them?";

// One control of the main menu: group, entry or separator ("-"), in menu order.
struct MenuEntry {
    int depth;               // 0 top-level group, 1 its entries, 2 and 3 deeper submenus
    const char* caption;     // with its & access key
    const char* control;     // the control name, as menu rights store it
    MenuCheck check;
    const char* refused;     // the refusal message of an IsActionAllowed check
    const char* shortcut;    // "Ctrl+Q" ...
    bool group;              // opens a submenu
};

// Every control of the main menu, in order.
const std::vector<MenuEntry>& MainMenuEntries();

}  // namespace shell
