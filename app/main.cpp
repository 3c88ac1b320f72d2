#include <QLocale>

#include "app/shell/ShellWindows.h"
#include "app/shell/Startup.h"
#include "platform/ui/ProgramApplication.h"
#include "platform/ui/WindowFit.h"

int main(int argc, char** argv) {
    ui::ProgramApplication app(argc, argv);
    // Program texts, dates and numbers are the program's own English forms.
    QLocale::setDefault(QLocale::c());
    // A small laboratory monitor shows every window whole.
    ui::WindowFitter::install();
    QStringList args = app.arguments();
    args.removeFirst();
    shell::RegisterShellWindows();
    if (!shell::StartupMain(args.join(QLatin1Char(' ')))) {
        shell::EndCleanly();
        return 0;
    }
    const int code = app.exec();
    shell::EndCleanly();
    return code;
}
