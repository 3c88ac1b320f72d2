/*
 * Puts the welcome screen, the About box, the calculator and the connection information behind
 * callbacks that other windows call. RegisterWelcomeWindows only stores these callbacks, so it has
 * to run before the menu, the start-up or the login uses them. The welcome screen is a single
 * instance held in a guarded pointer, which ShowWelcome reuses or fills. StartCalculator turns the
 * setting into a program and its arguments, then starts it detached; each failure shows a message
 * and gives false.
 */
#include "WelcomeWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include "Form1.h"
#include "LoginFrm.h"
#include "MDIForm1.h"
#include "Startup.h"
#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/core/Settings.h"
#include "frmabout.h"
#include "frmdatabaseinfo.h"
#include "platform/ui/Prompter.h"

namespace shell {

namespace {

// A QPointer turns null by itself when the form is deleted, so ShowWelcome then builds a new
// screen instead of touching a dead one.
QPointer<Form1>& welcome() {
    static QPointer<Form1> w;
    return w;
}

const char* kCalculatorSetting = "sycalcprog";

}  // namespace

// The first part of each text, up to the backtick, is the setting's key. The calculator's must
// stay equal to kCalculatorSetting, or StartCalculator reads a key that is not defined here.
QStringList WelcomeSettingDefinitions() {
    return {
        QStringLiteral("sywebsite`Web site of the Welcome window links`http://localhost/`C`9"),
        QStringLiteral("syrelnotes`Release notes server`http://localhost/`C`9"),
        QStringLiteral("sycalcprog`Calculator program (blank: the desktop one)` `C`9"),
    };
}

QString ProgramFileText() {
    // completeBaseName cuts only the last extension: /opt/lab/desk.2.exe gives /opt/lab/desk.2.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return QDir::toNativeSeparators(exe.absolutePath() + QLatin1Char('/') + exe.completeBaseName());
}

QStringList CalculatorCandidates() {
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
            QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
            QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
}

bool StartCalculator() {
    const QString configured =
        core::GetSetting(QLatin1String(kCalculatorSetting), QString()).trimmed();
    QString program;
    QStringList args;
    if (configured.isEmpty()) {
        for (const QString& c : CalculatorCandidates()) {
            program = QStandardPaths::findExecutable(c);
            if (!program.isEmpty()) break;
        }
        if (program.isEmpty()) {
            ui::msgBox(QStringLiteral(
                           "No calculator program was found on this computer. Enter the calculator "
                           "to use in the setting ") +
                           QLatin1String(kCalculatorSetting) +
                           QStringLiteral(" (General Tunning)."),
                       ui::Exclamation);
            return false;
        }
    } else {
        // A program and its arguments, started directly: no shell reads the text.
        args = QProcess::splitCommand(configured);
        const QString name = args.isEmpty() ? QString() : args.takeFirst();
        // An absolute path is taken as it stands, a bare name is searched for in PATH; both leave
        // program empty when nothing fits.
        program = QFileInfo(name).isAbsolute() ? (QFileInfo(name).isExecutable() ? name : QString())
                                               : QStandardPaths::findExecutable(name);
        if (program.isEmpty()) {
            ui::msgBox(QStringLiteral("The calculator program \"") + name +
                           QStringLiteral("\" was not found. Check the setting ") +
                           QLatin1String(kCalculatorSetting) +
                           QStringLiteral(" (General Tunning)."),
                       ui::Exclamation);
            return false;
        }
    }
    if (!QProcess::startDetached(program, args)) {
        ui::msgBox(QStringLiteral("The calculator program ") + program +
                       QStringLiteral(" could not be started."),
                   ui::Exclamation);
        return false;
    }
    return true;
}

Form1* WelcomeScreen() {
    return welcome();
}

Form1* ShowWelcome(MDIForm1* w) {
    if (!w) return nullptr;
    if (Form1* f = welcome()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget()))
            w->mdiArea()->setActiveSubWindow(sub);
        f->refreshButtons();
        return f;
    }
    auto* f = new Form1(w);
    welcome() = f;
    w->addChild(f, false);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget())) {
        // Roomy on a large monitor, within the frame on a small one.
        const QSize area = w->mdiArea()->viewport()->size();
        // The order decides which limit wins. A hint of 700x500 grows to 900x540; an area of
        // 800x500 cuts that to 800x500; the minimum hint comes last and may exceed the area again.
        sub->resize(sub->sizeHint()
                        .expandedTo(QSize(900, 540))
                        .boundedTo(area)
                        .expandedTo(sub->minimumSizeHint()));
        // Centred across, a third of the spare height down: 900x540 in 1280x840 goes to 190, 100.
        // The 0 keeps the top left corner visible when the window is larger than the area.
        sub->move(std::max(0, (area.width() - sub->width()) / 2),
                  std::max(0, (area.height() - sub->height()) / 3));
    }
    return f;
}

void RegisterWelcomeWindows() {
    MDIForm1::registerMenuAction(QStringLiteral("mnuabout"), [](MDIForm1* w) {
        frmabout dlg(w);
        dlg.exec();
    });
    MDIForm1::registerMenuAction(QStringLiteral("mnuCalc"), [](MDIForm1*) { StartCalculator(); });
    startupWindows().showWelcome = [](QMainWindow* main) {
        // The settings of these screens join the catalogue of the database in use.
        core::EnsureSettings(WelcomeSettingDefinitions());
        // The cast gives null for any other main window, and ShowWelcome then does nothing.
        ShowWelcome(qobject_cast<MDIForm1*>(main));
    };
    LoginFrm::databaseInfoOpener() = [](QWidget* parent) {
        frmdatabaseinfo dlg(parent);
        dlg.exec();
    };
}

}  // namespace shell
