#pragma once
#include <QHash>
#include <QMainWindow>
#include <functional>

#include "MainMenu.h"

class QAction;
class QMdiArea;
class QMenu;

class QMdiSubWindow;

namespace shell {

// The main window: a frame of child windows with the whole main menu. Every menu
// control carries its control name as objectName, so that menu rights find it.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return area_; }
    // The menu action of a control name (nullptr when the menu has none).
    QAction* menuAction(const QString& control) const;
    QMenu* menuGroup(const QString& control) const;
    // Runs a menu entry as if the user picked it: the check, then the action.
    void runMenu(const QString& control);

    // Screens of the other subsystems register what their entry opens; an entry
    // whose screen is not registered stays disabled.
    using MenuAction = std::function<void(MDIForm1*)>;
    static void registerMenuAction(const QString& control, MenuAction action);
    static QHash<QString, MenuAction>& menuActions();

    // Puts a screen into the frame as a child window.
    void addChild(QWidget* screen, bool maximised = false);

    // The public members through which other screens run menu entries.
    void mnuaccpttest_Click() { runMenu(QStringLiteral("mnuaccpttest")); }
    void mnugen_Click() { runMenu(QStringLiteral("mnugen")); }
    void mnuimport_Click() { runMenu(QStringLiteral("mnuimport")); }
    void Mnuindex_Click() { runMenu(QStringLiteral("Mnuindex")); }
    void Mnulabel_Click() { runMenu(QStringLiteral("mnulabel")); }
    void mnulogfile_Click() { runMenu(QStringLiteral("mnulogfile")); }
    void mnumaster_Click() { runMenu(QStringLiteral("mnumaster")); }
    void mnuperftest_Click() { runMenu(QStringLiteral("mnuperftest")); }
    void mnuprntrep_Click() { runMenu(QStringLiteral("mnuprntrep")); }
    void mnuqryfile_Click() { runMenu(QStringLiteral("mnuqryfile")); }
    void mnurun_Click() { runMenu(QStringLiteral("mnurun")); }
    void mnuservicerates_Click() { runMenu(QStringLiteral("mnuservicerates")); }
    void Mnutotcoll_Click() { runMenu(QStringLiteral("Mnutotcoll")); }

    // The good-bye dialog of the close; set by the dialog's own code. It answers
    // whether to back up first.
    static std::function<bool(QWidget*)>& goodByeDialog();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenu();
    void applyLoadRules();
    void registerOwnActions();
    bool passesCheck(const MenuEntry& e);
    void refreshWindowList();
    void maximiseNewChild(const QList<QMdiSubWindow*>& before);

    QMdiArea* area_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> groups_;
    QHash<QString, const MenuEntry*> entries_;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListActions_;
    bool closing_ = false;
};

}  // namespace shell
