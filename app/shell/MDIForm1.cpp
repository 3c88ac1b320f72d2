#include "MDIForm1.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include "Rights.h"
#include "app/core/AppState.h"
#include "app/core/Backup.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/MachineInfo.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "frmGoodBye.h"
#include "platform/ui/ChildWindowCloser.h"
#include "platform/ui/Prompter.h"

namespace shell {

namespace {
const char* kNotAvailable = "Not available in this version";

// The entries that do nothing when picked, whatever the version: greyed, so a
// pick cannot look like work done, and without the tip of an entry still to come.
bool isIdleEntry(const QString& control) {
    return control == QLatin1String("mnulabsync") || control == QLatin1String("mnufilltestcode");
}

// The entries whose screens open maximised in the frame: the working screens that
// fill it with their grids and pages. Every other screen keeps its own size.
bool opensMaximised(const QString& control) {
    static const QSet<QString> entries = {QStringLiteral("Mnudpt"),
                                          QStringLiteral("mnupkgmast"),
                                          QStringLiteral("mnuprfile"),
                                          QStringLiteral("mnuAllowMenuRight"),
                                          QStringLiteral("mnuuserrights"),
                                          QStringLiteral("mnudeptapprovals"),
                                          QStringLiteral("mnuTestwiseRefbyCut"),
                                          QStringLiteral("perfcut"),
                                          QStringLiteral("Labtestview"),
                                          QStringLiteral("mnusampleCollect"),
                                          QStringLiteral("mnutrbill"),
                                          QStringLiteral("mnugoodsused"),
                                          QStringLiteral("mnuConsRepo"),
                                          QStringLiteral("mnusummary"),
                                          QStringLiteral("mnuTunningSettings"),
                                          QStringLiteral("mnulabelprinting"),
                                          QStringLiteral("mnutrf"),
                                          QStringLiteral("mnutest"),
                                          QStringLiteral("mnuimp"),
                                          QStringLiteral("mnuexp"),
                                          QStringLiteral("mnusendsms")};
    return entries.contains(control);
}
}  // namespace

QHash<QString, MDIForm1::MenuAction>& MDIForm1::menuActions() {
    static QHash<QString, MenuAction> actions;
    return actions;
}

void MDIForm1::registerMenuAction(const QString& control, MenuAction action) {
    menuActions().insert(control, std::move(action));
}

std::function<bool(QWidget*)>& MDIForm1::goodByeDialog() {
    static std::function<bool(QWidget*)> dialog = AskGoodBye;
    return dialog;
}

namespace {

// The access key of a button in a window inside the main window wins over the menu
// bar's same letter, as the staff expect: Alt+O in a master presses its OK, not the
// Booking menu ("B&ooking"). Qt finds the two ambiguous and opens the menu.
class ChildWindowAccessKeys : public QObject {
public:
    explicit ChildWindowAccessKeys(QMdiArea* area) : QObject(area), area_(area) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        // Each key reaches the filter once for every widget it is sent through.
        if (watched != QApplication::focusWidget()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::AltModifier || key->isAutoRepeat()) return false;
        QAbstractButton* button = buttonFor(static_cast<QWidget*>(watched), key->key());
        if (!button) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();  // the key comes to the focused control, not the menu bar
            return true;
        }
        // The field being left is checked first, as when the button is clicked.
        button->setFocus(Qt::ShortcutFocusReason);
        if (button->isVisible() && button->isEnabled()) button->click();
        return true;
    }

private:
    QAbstractButton* buttonFor(QWidget* focus, int key) const {
        // Only a control of the main window itself: a dialog a screen opens is a
        // window of its own, whose keys are its own (and whose opener's buttons,
        // under the same letters, must not be pressed behind it).
        if (!focus || focus->window() != area_->window()) return nullptr;
        QMdiSubWindow* sub = nullptr;
        for (QWidget* w = focus; w && !sub; w = w->parentWidget())
            if (auto* candidate = qobject_cast<QMdiSubWindow*>(w);
                candidate && candidate->mdiArea() == area_)
                sub = candidate;
        if (!sub) return nullptr;
        const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
        for (QAbstractButton* b : sub->findChildren<QAbstractButton*>())
            if (b->window() == sub->window() && b->isVisible() && b->isEnabled() &&
                QKeySequence::mnemonic(b->text()) == pressed)
                return b;
        return nullptr;
    }

    QMdiArea* area_;
};

// A screen that hides or disables the control holding the keyboard (its Ok after a
// save, a field at the end of an entry) keeps the keyboard: left to itself it went
// nowhere, or on along the main window's focus chain to a screen behind, which then
// came to the front. The keyboard goes to the screen's first control that takes it,
// once the screen has shown the controls of its new state.
class ChildWindowFocusKeeper : public QObject {
public:
    explicit ChildWindowFocusKeeper(QMdiArea* area) : QObject(area), area_(area) {
        connect(qApp, &QApplication::focusChanged, this, &ChildWindowFocusKeeper::changed);
    }

private:
    QMdiSubWindow* subOf(QWidget* w) const {
        for (; w; w = w->parentWidget()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea() == area_)
                return sub;
            if (w->isWindow()) return nullptr;
        }
        return nullptr;
    }
    void changed(QWidget* old, QWidget* now) {
        QMdiSubWindow* from = subOf(old);
        if (!from || (now && subOf(now) == from)) return;
        // A click elsewhere, a dialog or another window leaves the control as it was.
        if (old->isVisible() && old->isEnabled()) return;
        QTimer::singleShot(
            0, this, [this, sub = QPointer<QMdiSubWindow>(from), left = QPointer<QWidget>(old)] {
                if (!sub || !sub->isVisible() || !sub->widget() || !sub->widget()->isVisible())
                    return;
                if (left && left->isVisible() && left->isEnabled()) return;
                QWidget* focus = QApplication::focusWidget();
                if (focus && (subOf(focus) == sub || focus->window() != area_->window())) return;
                for (QWidget* w = sub->widget()->nextInFocusChain(); w && w != sub->widget();
                     w = w->nextInFocusChain())
                    if (sub->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
                        (w->focusPolicy() & Qt::TabFocus)) {
                        area_->setActiveSubWindow(sub);
                        w->setFocus(Qt::OtherFocusReason);
                        return;
                    }
            });
    }

    QMdiArea* area_;
};

}  // namespace

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Corvantis"));
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("mdiArea"));
    area_->setBackground(QColor(255, 224, 192));
    // A closed window hands the front to the one the user worked in before it
    // (an editor back to the screen that opened it), not to the oldest window.
    area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(area_);
    new ChildWindowAccessKeys(area_);
    new ChildWindowFocusKeeper(area_);
    registerOwnActions();
    buildMenu();
    applyLoadRules();
}

namespace {

// A log file in a read-only window of the program, maximised and in front; the
// program does not wait for it. The desktop's opener is not used: it reports
// success once it has started, whether or not anything showed the file (a
// workstation without a text viewer shows nothing), so the user could not tell.
// A log that has grown large shows its last part, the newest lines.
void showLogFile(const QString& path, QWidget* parent) {
    if (!QFileInfo::exists(path)) {
        ui::msgBox(
            QStringLiteral("Nothing has been written to the log ") + path + QStringLiteral(" yet."),
            ui::Information);
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ui::msgBox(QStringLiteral("The log ") + path + QStringLiteral(" cannot be read: ") +
                       f.errorString(),
                   ui::Exclamation);
        return;
    }
    constexpr qint64 kShown = qint64(8) * 1024 * 1024;
    QString head;
    if (f.size() > kShown) {
        f.seek(f.size() - kShown);
        f.readLine();  // the rest of a line cut by the seek
        head = QStringLiteral("... (the earlier lines of ") + path +
               QStringLiteral(" are not shown here)\n");
    }
    auto* view = new QDialog(parent);
    view->setObjectName(QStringLiteral("frmLogView"));
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(path);
    auto* text = new QPlainTextEdit(view);
    text->setObjectName(QStringLiteral("txtLog"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setPlainText(head + QString::fromUtf8(f.readAll()));
    text->moveCursor(QTextCursor::End);
    auto* close = new QPushButton(QStringLiteral("&Close"), view);
    close->setObjectName(QStringLiteral("cmdClose"));
    QObject::connect(close, &QPushButton::clicked, view, &QDialog::close);
    auto* lay = new QVBoxLayout(view);
    lay->addWidget(text);
    lay->addWidget(close, 0, Qt::AlignRight);
    view->showMaximized();
    view->raise();
    view->activateWindow();
    text->setFocus();
}

}  // namespace

void MDIForm1::registerOwnActions() {
    auto& a = menuActions();
    auto own = [&](const char* name, MenuAction act) {
        if (!a.contains(QLatin1String(name))) a.insert(QLatin1String(name), std::move(act));
    };
    own("mnuquit", [](MDIForm1* w) { w->close(); });
    own("Mnucascade", [](MDIForm1* w) { w->area_->cascadeSubWindows(); });
    own("mnutilehorizontal", [](MDIForm1* w) {
        // One above the other, each as wide as the frame.
        const auto subs = w->area_->subWindowList();
        if (subs.isEmpty()) return;
        const QRect r = w->area_->viewport()->rect();
        const int h = r.height() / int(subs.size());
        for (int i = 0; i < subs.size(); ++i) subs[i]->setGeometry(0, i * h, r.width(), h);
    });
    own("mnutilevert", [](MDIForm1* w) {
        const auto subs = w->area_->subWindowList();
        if (subs.isEmpty()) return;
        const QRect r = w->area_->viewport()->rect();
        const int wd = r.width() / int(subs.size());
        for (int i = 0; i < subs.size(); ++i) subs[i]->setGeometry(i * wd, 0, wd, r.height());
    });
    own("mnuqryanaly", [](MDIForm1*) {
        // Turning it off opens the timing view; the message goes first so the view is left on top.
        if (core::QueryAnalysisOn()) {
            ui::msgBox(QStringLiteral("Query analysis is off."), ui::Information);
            core::ToggleQueryAnalysis();
            return;
        }
        core::ToggleQueryAnalysis();
        ui::msgBox(QStringLiteral("Query analysis is on: every statement is recorded until "
                                  "you choose Query Analyze again."),
                   ui::Information);
    });
    own("mnulogfile", [](MDIForm1* w) { showLogFile(core::ErrorLogPath(), w); });
    own("mnuqryfile", [](MDIForm1* w) { showLogFile(core::QueryLogPath(), w); });
    // "Lab Sync" and "Fill Mismatching Test Code" do nothing when picked: they stay
    // disabled (see isIdleEntry), with no job.
    own("mmubackup", [](MDIForm1*) { core::BackupDatabase(); });
    own("mnucompact", [](MDIForm1*) {
        if (!core::IsAccess()) {
            ui::msgBox(QStringLiteral("This option can be used only with ACCESS database (.mdb)"));
            return;
        }
        // The compaction opens the database again: the program goes on.
        core::BackupAndCompact();
    });
}

void MDIForm1::buildMenu() {
    std::vector<QMenu*> stack;
    for (const MenuEntry& e : MainMenuEntries()) {
        const QString control = QLatin1String(e.control);
        entries_.insert(control, &e);
        stack.resize(size_t(e.depth));
        QMenu* parentMenu = e.depth == 0 ? nullptr : stack.back();
        if (e.group) {
            QMenu* m = parentMenu ? parentMenu->addMenu(QString::fromUtf8(e.caption))
                                  : menuBar()->addMenu(QString::fromUtf8(e.caption));
            m->setObjectName(control);
            m->menuAction()->setObjectName(control);
            groups_.insert(control, m);
            actions_.insert(control, m->menuAction());
            stack.push_back(m);
            if (control == QLatin1String("mnuwind")) windowMenu_ = m;
            continue;
        }
        QAction* a;
        if (QLatin1String(e.caption) == QLatin1String("-")) {
            a = parentMenu->addSeparator();
        } else {
            a = parentMenu->addAction(QString::fromUtf8(e.caption));
            if (*e.shortcut) {
                a->setShortcut(QKeySequence(QLatin1String(e.shortcut)));
                a->setShortcutContext(Qt::ApplicationShortcut);
            }
            if (!menuActions().contains(control)) {
                a->setEnabled(false);
                if (!isIdleEntry(control)) a->setToolTip(QLatin1String(kNotAvailable));
            }
            connect(a, &QAction::triggered, this, [this, control] { runMenu(control); });
        }
        a->setObjectName(control);
        actions_.insert(control, a);
    }
    if (windowMenu_) connect(windowMenu_, &QMenu::aboutToShow, this, &MDIForm1::refreshWindowList);
    for (QMenu* m : groups_) m->setToolTipsVisible(true);
    // A submenu none of whose entries works is disabled itself, with the same tip.
    std::function<bool(QMenu*)> anyEnabled = [&](QMenu* m) {
        bool any = false;
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) continue;
            if (QMenu* sub = a->menu()) {
                const bool on = anyEnabled(sub);
                a->setEnabled(on);
                if (!on) a->setToolTip(QLatin1String(kNotAvailable));
                any = any || on;
            } else {
                any = any || a->isEnabled();
            }
        }
        return any;
    };
    for (QAction* top : menuBar()->actions())
        if (QMenu* m = top->menu(); m && m != windowMenu_) top->setEnabled(anyEnabled(m));
}

void MDIForm1::applyLoadRules() {
    if (core::GetSetting(QStringLiteral("syqryrq"), QString()).toUpper() != QLatin1String("Y"))
        actions_.value(QStringLiteral("mnuqryfile"))->setVisible(false);
    actions_.value(QStringLiteral("mnugrpmast"))->setVisible(false);
    actions_.value(QStringLiteral("Mnureffconsrep"))->setVisible(false);
    if (core::app().currentUserRole != QLatin1String("MANAGER"))
        actions_.value(QStringLiteral("Mnusett"))->setVisible(false);
}

QAction* MDIForm1::menuAction(const QString& control) const {
    return actions_.value(control);
}
QMenu* MDIForm1::menuGroup(const QString& control) const {
    return groups_.value(control);
}

namespace {
bool confirmCounterReset() {
    return ui::msgBox(
               QStringLiteral(
                   "This Is a Very Command and can affect Proper Functioning of software,Have "
                   "You Consulted Your Vendor"),
               ui::YesNo + ui::Question + ui::DefaultButton2) != ui::No;
}
}  // namespace

bool MDIForm1::passesCheck(const MenuEntry& e) {
    auto allowed = [&](int area) {
        if (IsActionAllowed(area, View)) return true;
        ui::msgBox(QString::fromUtf8(e.refused));
        return false;
    };
    switch (e.check) {
        case MenuCheck::None:
        case MenuCheck::InAction:
            return true;
        case MenuCheck::MastersView:
            return allowed(Masters);
        case MenuCheck::TestLibraryView:
            return allowed(TestLibrary);
        case MenuCheck::AcceptTestView:
            return allowed(AcceptTest);
        case MenuCheck::Manager:
            return core::RequireManager(true);
        case MenuCheck::ManagerRole:
            return core::app().currentUserRole.trimmed().toUpper() == QLatin1String("MANAGER");
        case MenuCheck::Confirm:
            return confirmCounterReset();
        case MenuCheck::ManagerConfirm:
            if (!core::RequireManager(true)) return false;
            if (QLatin1String(e.control) == QLatin1String("mnuresetcounters"))
                return confirmCounterReset();
            return ui::msgBox(QString::fromUtf8(QLatin1String(e.control) ==
                                                        QLatin1String("mnuconnstrsettings")
                                                    ? kChangesTheDatabase
                                                    : kChangesEveryonesData),
                              ui::YesNo + ui::Question + ui::DefaultButton2) == ui::Yes;
    }
    return true;
}

void MDIForm1::runMenu(const QString& control) {
    const MenuEntry* e = entries_.value(control);
    auto it = menuActions().constFind(control);
    if (!e || it == menuActions().constEnd()) return;
    try {
        if (!passesCheck(*e)) return;
        const QList<QMdiSubWindow*> before = area_->subWindowList();
        (*it)(this);
        if (opensMaximised(control)) maximiseNewChild(before);
    } catch (const base::Error& err) {
        // The main window stays open whatever a screen raises while it opens.
        core::LogError(QString(), false, 1, &err);
        ui::msgBox(QStringLiteral("%1 : %2").arg(err.number()).arg(err.description()),
                   ui::Critical);
    }
}

void MDIForm1::maximiseNewChild(const QList<QMdiSubWindow*>& before) {
    // The entry's screen: the window it added to the frame (a shared screen shown
    // again keeps the size the user gave it).
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (!before.contains(sub) && sub->isVisible() && !sub->isMaximized()) {
            sub->showMaximized();
            area_->setActiveSubWindow(sub);
        }
}

void MDIForm1::addChild(QWidget* screen, bool maximised) {
    QMdiSubWindow* sub = area_->addSubWindow(screen);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    ui::CloseChildWindowWithScreen(screen, sub);
    // A screen opens maximised only where its entry says so: beside a maximised
    // window the frame would otherwise maximise every window it activates, and a
    // small editor would spread its few fields over the whole frame.
    const bool keepSize =
        !maximised && !area_->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    if (keepSize) area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    if (maximised)
        sub->showMaximized();
    else
        sub->show();
    area_->setActiveSubWindow(sub);
    if (keepSize) area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
    if (!sub->isMaximized()) {
        // The frame's placement puts a window that finds no free room where it
        // overlaps least, even past the frame's edge: pull it back into sight.
        const QRect room = area_->viewport()->rect();
        QRect r = sub->geometry();
        r.setSize(r.size().boundedTo(room.size()).expandedTo(sub->minimumSize()));
        r.moveLeft(std::max(room.left(), std::min(r.left(), room.right() - r.width() + 1)));
        r.moveTop(std::max(room.top(), std::min(r.top(), room.bottom() - r.height() + 1)));
        if (r != sub->geometry()) sub->setGeometry(r);
    }
    // The window the user opened takes the front and the keyboard. The focus is
    // set even while the frame is not the active window (a menu's popup still
    // holds the keyboard): the frame hands it on when it is activated, instead of
    // to the control focused before, whose window would come back to the front.
    QWidget* focus = screen->focusWidget();
    if (!focus) {
        for (QWidget* w = screen->nextInFocusChain(); w != screen; w = w->nextInFocusChain())
            if (screen->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(screen) &&
                (w->focusPolicy() & Qt::TabFocus)) {
                focus = w;
                break;
            }
    }
    (focus ? focus : screen)->setFocus(Qt::OtherFocusReason);
}

void MDIForm1::refreshWindowList() {
    for (QAction* a : windowListActions_) {
        windowMenu_->removeAction(a);
        delete a;
    }
    windowListActions_.clear();
    const auto subs = area_->subWindowList();
    if (!subs.isEmpty()) windowListActions_ << windowMenu_->addSeparator();
    int n = 0;
    for (QMdiSubWindow* s : subs) {
        QAction* a =
            windowMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(s->windowTitle()));
        a->setCheckable(true);
        a->setChecked(s == area_->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, s] { area_->setActiveSubWindow(s); });
        windowListActions_ << a;
    }
}

void MDIForm1::closeEvent(QCloseEvent* e) {
    if (closing_) {
        e->accept();
        return;
    }
    // Every open screen is asked first, as its own Esc or Exit would ask: one that
    // keeps its unsaved work keeps the program running, the screen as it was.
    QList<QPointer<QMdiSubWindow>> open;
    for (QMdiSubWindow* s : area_->subWindowList())
        if (s->isVisible()) open << s;
    for (const QPointer<QMdiSubWindow>& s : open) {
        if (!s || s->close()) continue;
        area_->setActiveSubWindow(s);
        e->ignore();
        return;
    }
    closing_ = true;
    const bool backup = goodByeDialog() ? goodByeDialog()(this) : false;
    if (backup) core::BackupDatabase();
    area_->closeAllSubWindows();
    e->accept();
    // Closing the main window ends the program, whichever way it was closed.
    QCoreApplication::quit();
}

}  // namespace shell
