#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>

#include "platform/base/ProgramFolder.h"
#include "platform/db/Connection.h"
#include "platform/ui/Prompter.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Program texts, dates and numbers are the program's own English forms.
    QLocale::setDefault(QLocale::c());
    db::Connection conn;
    try {
        conn.openLocalFile(base::ProgramFolder::file(QStringLiteral("Corvantis.mdb")), true);
    } catch (const std::exception& e) {
        ui::msgBox(QString::fromUtf8(e.what()), ui::Critical);
        return 1;
    }
    QMainWindow w;
    w.setObjectName(QStringLiteral("MDIForm1"));
    w.setWindowTitle(QStringLiteral("Corvantis"));
    w.setCentralWidget(new QMdiArea(&w));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
