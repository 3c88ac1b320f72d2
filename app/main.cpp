#include <QApplication>
#include <QLocale>

#include "app/shell/Startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Program texts, dates and numbers are the program's own English forms.
    QLocale::setDefault(QLocale::c());
    QStringList args = app.arguments();
    args.removeFirst();
    if (!shell::StartupMain(args.join(QLatin1Char(' ')))) return 0;
    return app.exec();
}
