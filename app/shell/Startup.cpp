#include "Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QScreen>
#include <QStorageInfo>

#include "CommandLine.h"
#include "DatabaseSelection.h"
#include "HospitalLink.h"
#include "InstallationConfig.h"
#include "LoginFrm.h"
#include "Rights.h"
#include "UserRecords.h"
#include "app/core/AppState.h"
#include "app/core/Backup.h"
#include "app/core/CommonFunctions.h"
#include "app/core/Conversions.h"
#include "app/core/Counters.h"
#include "app/core/DatabaseWait.h"
#include "app/core/Indexes.h"
#include "app/core/LabKey.h"
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "app/core/MachineInfo.h"
#include "app/core/ReportCatalogue.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/TableDeclarations.h"
#include "app/core/WaitWindows.h"
#include "app/core/schema/DefaultRows.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/core/schema/ReportingTypes.h"
#include "app/core/schema/SchemaRevision.h"
#include "app/dbtools/Form5.h"
#include "app/dbtools/frmDeletTemp.h"
#include "app/labels/LabelGroups.h"
#include "app/labels/LabelSheet.h"
#include "app/messaging/MailSender.h"
#include "app/messaging/WebSettings.h"
#include "app/printing/PrinterCodes.h"
#include "platform/base/DateTime.h"
#include "platform/base/NumberText.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Prompter.h"

namespace shell {

namespace {
QMainWindow*& mainWindowRef() {
    static QMainWindow* w = nullptr;
    return w;
}

QMainWindow* defaultMainWindow() {
    auto* w = new QMainWindow;
    w->setObjectName(QStringLiteral("MDIForm1"));
    w->setWindowTitle(QStringLiteral("Corvantis"));
    w->setCentralWidget(new QMdiArea(w));
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

// The error path's choice of a backup copy, on the screen of the program folder's
// database files and backups.
void chooseExistingDatabase() {
    dbtools::Form5 form;
    form.exec();
}

bool errorPath(const base::Error& e) {
    // Shown once, whatever the error's number: a generic provider failure used to
    // come up twice.
    ui::msgBox(e.description());
    const QString d = e.description();
    // A damaged page met by a read once the file was open (the full check runs once
    // a day) is the same damage as one the check finds.
    const bool damaged = d.contains(QLatin1String("Not a valid password"), Qt::CaseInsensitive) ||
                         d.contains(QLatin1String("file may be corrupt"), Qt::CaseInsensitive) ||
                         d.contains(QLatin1String("disk image is malformed"), Qt::CaseInsensitive);
    if (!base::ProgramFolder::exists(QStringLiteral("Corvantis.mdb")) || !damaged) return false;
    if (ui::msgBox(QStringLiteral("may be your database is corrupt , do you want to repair"),
                   ui::YesNo) == ui::Yes) {
        if (core::CompactDatabase(QStringLiteral("Corvantis.mdb"))) return false;
        if (ui::msgBox(
                QStringLiteral("database repaired failed ,do you want to select existing database"),
                ui::YesNo) != ui::Yes)
            return false;
    } else if (ui::msgBox(QStringLiteral("do you want to select existing database"), ui::YesNo) !=
               ui::Yes) {
        return false;
    }
    chooseExistingDatabase();
    return core::app().restartRequested;
}

// The marker of a program at work on the local file: made once the file is found
// sound, taken away by a clean end, so a marker found at start-up tells of an end
// that may have left the file half written. Beside it, the day of the last full
// check.
QString inUseMarker(const QString& database) {
    return database + QStringLiteral(".inuse");
}
QString checkedMarker(const QString& database) {
    return database + QStringLiteral(".checked");
}
QString& markedDatabase() {
    static QString path;
    return path;
}

bool fullCheckDue(const QString& database) {
    if (QFileInfo::exists(inUseMarker(database))) return true;
    QFile checked(checkedMarker(database));
    if (!checked.open(QIODevice::ReadOnly)) return true;
    return QString::fromLatin1(checked.readAll()).trimmed() !=
           base::DateTime::today().toIso().left(10);
}

void writeMarker(const QString& path, const QByteArray& text) {
    QFile f(path);
    // A marker that cannot be written only makes the next start check in full.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text);
}

bool chooseDatabase() {
    auto& app = core::app();
    for (;;) {
        if (app.clientMode && !base::ProgramFolder::exists(QStringLiteral("LabConn.txt")) &&
            startupWindows().connectDialog) {
            // The dialog lets the user pick the shared database and writes LabConn.txt.
            if (!startupWindows().connectDialog()) return false;
        }
        if (base::ProgramFolder::exists(QStringLiteral("LabConn.txt"))) {
            if (ConnectFromLabConnFile(QStringLiteral("LabConn.txt"))) return true;
            ui::msgBox(QStringLiteral("No connection can be made on the basis of the ") +
                       base::ProgramFolder::file(QStringLiteral("LabConn.txt")));
            return false;
        }
        bool sizeChecks = true;
        // An empty file (a copy that failed leaves one) holds no database: it is
        // asked about as a missing one is, never taken for a new database.
        if (!base::ProgramFolder::exists(QStringLiteral("Corvantis.mdb")) ||
            QFileInfo(base::ProgramFolder::file(QStringLiteral("Corvantis.mdb"))).size() == 0) {
            if (startupWindows().connectDialog &&
                ui::msgBox(
                    QStringLiteral(
                        "Unable to find Corvantis.mdb file in your application folder ") +
                        base::ProgramFolder::path() +
                        QStringLiteral("\nDo you want to link with existing multi-user database"),
                    ui::YesNo) == ui::Yes) {
                app.clientMode = true;
                continue;
            }
            sizeChecks = false;
        }
        const QString mdb = base::ProgramFolder::file(QStringLiteral("Corvantis.mdb"));
        // What a compaction, a repair or a restore cut short left beside the file.
        if (sizeChecks) core::RemoveUnfinishedWork(mdb);
        app.databaseSizeMB = sizeChecks ? double(QFileInfo(mdb).size()) / 1024 / 1024 : 0;
        if (sizeChecks && app.databaseSizeMB > 1536) {
            // Gigabytes to two places, as the welcome screen writes them.
            ui::msgBox(QStringLiteral("Your database Size is ") +
                       base::formatNumber(app.databaseSizeMB / 1024, QStringLiteral("0.00")) +
                       QStringLiteral(" GB and after 2 GB it may be corrupt.."));
            if (ui::msgBox(
                    QStringLiteral("Do you want to take backup And Compress your database ?"),
                    ui::YesNo) == ui::Yes) {
                core::BackupAndCompact();
                ui::msgBox(QStringLiteral("restart Your Corvantis"));
                return false;
            }
        }
        if (sizeChecks)
            app.freeDiskSpaceMB =
                double(QStorageInfo(base::ProgramFolder::path()).bytesAvailable()) / 1024 / 1024;
        const QString login = ReadQvInfo().trimmed();
        if (login.isEmpty()) {
            ui::msgBox(QStringLiteral(" Please enter appropriate values in QVINFO table "));
            return false;
        }
        if (login == QLatin1String("EXIT")) return false;
        if (!app.accessDatabasePath.trimmed().isEmpty()) {
            app.connectionText = QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};DBQ=") +
                                 app.accessDatabasePath;
            core::SharedConnection().openLocalFile(app.accessDatabasePath, false);
            app.savedConnectionString = core::SharedConnection().connectionString();
            RequireUndamagedDatabase();
        } else {
            ConnectWithQvInfo(login);
        }
        return true;
    }
}
}  // namespace

// A local file with damaged pages opens and logs in; reads of the damaged table
// would fail later, in the middle of a day's work. Every start reads the file's
// header; the full check, which reads the whole file (minutes on a large one with
// a cold cache), runs after an end that was not clean and otherwise once a day,
// with its progress shown. Damage takes the error path's repair question, with
// the file closed.
void RequireUndamagedDatabase() {
    db::Connection& conn = core::SharedConnection();
    const QString path = conn.localFilePath();
    QString found = conn.headerCheck();
    const bool full = found == QLatin1String("ok") && !path.isEmpty() && fullCheckDue(path);
    if (full) {
        QPointer<core::frmwaitcap> wait = core::CreateWaitForm();
        if (wait) wait->show();
        const QString caption = QStringLiteral("Please wait...Checking the database file");
        found = conn.damageCheck([&wait, &caption](int done, int total) {
            if (!wait) return;
            wait->setWindowTitle(caption + QStringLiteral(" (") +
                                 QString::number(total > 0 ? done * 100 / total : 0) +
                                 QStringLiteral("%)"));
            wait->repaint();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        if (wait) wait->close();
    }
    if (found == QLatin1String("ok")) {
        if (path.isEmpty()) return;
        if (full)
            writeMarker(checkedMarker(path), base::DateTime::today().toIso().left(10).toLatin1());
        writeMarker(inUseMarker(path), QByteArray());
        markedDatabase() = path;
        return;
    }
    conn.close();
    throw db::DbError(db::ErrorKind::Connect,
                      QStringLiteral("The database file ") + path +
                          QStringLiteral(" is damaged; the file may be corrupt:\n") + found);
}

void EndCleanly() {
    if (markedDatabase().isEmpty()) return;
    QFile::remove(inUseMarker(markedDatabase()));
    markedDatabase().clear();
}

QString ProgramVersion() {
    // The build's own version, the one its package carries.
    return QStringLiteral(CORV_PROGRAM_VERSION);
}

StartupWindows& startupWindows() {
    static StartupWindows w;
    return w;
}

QMainWindow* MainWindow() {
    return mainWindowRef();
}

QString RegionalLanguageName() {
    const QLocale sys = QLocale::system();
    if (sys.language() == QLocale::C) return QStringLiteral("C");
    return QLocale::languageToString(sys.language()) + QStringLiteral(" (") +
           QLocale::territoryToString(sys.territory()) + QLatin1Char(')');
}

bool RegionalLanguageIsEnglish(const QString& name) {
    const QString n = name.trimmed();
    // A C/POSIX locale writes the program's English forms too.
    return n.contains(QLatin1String("English"), Qt::CaseInsensitive) || n == QLatin1String("C") ||
           n.compare(QLatin1String("POSIX"), Qt::CaseInsensitive) == 0;
}

void InitAfterConnect() {
    auto& app = core::app();
    app.errorLogFile = base::ProgramFolder::file(QStringLiteral("Error.txt"));
    app.queryLogFile = base::ProgramFolder::file(QStringLiteral("Query.txt"));
    messaging::EnsureOutboxTables();
    core::EnsureTable(core::LabKeyDeclarations(), core::kLabKeyTable);
    // Before the default rows: the users found are those of the earlier version.
    KeepRightsOfAnEarlierDatabase();
    core::SeedDefaultRows();
    try {
        core::ForgetOldSaveMarks(core::SharedConnection());
    } catch (const base::Error& e) {
        // Only the table's size depends on it: the next start tries again.
        core::LogError(QStringLiteral("Removing the old marks of the saves"), true, 1, &e);
    }
    try {
        HashPlainPasswords();
    } catch (const base::Error& e) {
        // The login still replaces a plain password when it is used.
        core::LogError(QStringLiteral("Hashing the stored passwords: ") + e.description(), true, 1,
                       &e);
    }
    try {
        KeepBuiltInUsersOutOfUse();
    } catch (const base::Error& e) {
        // The login still refuses the plain user's built-in password.
        core::LogError(QStringLiteral("Putting the built-in users out of use: ") + e.description(),
                       true, 1, &e);
    }
    core::EnsureReportingType(QStringLiteral("L"), QStringLiteral("Tabular Type"));
    core::EnsureReportingType(QStringLiteral("X"), QStringLiteral("Paragraph Type"));
    core::SetMissingDepartmentTypes();
    labels::EnsureAutoLabel();
    labels::EnsureLabelGroupKey();
    struct Key {
        const char* table;
        const char* column;
        const char* message;
    };
    const Key keys[] = {{"TESTLIB", "CODE", "Primary key not set on Test Library"},
                        {"TESTLIBHEAD", "CODE", "Primary key not set on Test Library HEADS"},
                        {"DEPT", "CODE", "Primary key not set on Departments"},
                        {"LABM", "LABNO", "Primary key not set on LAB bookings"},
                        {"LABITEMMAST", "CODE", "Primary key not set on LAB Items"},
                        {"LABBILL", "BILLNO", "Primary key not LAB Bill - Billno"}};
    for (const Key& k : keys)
        if (!core::AddPrimaryKey(QLatin1String(k.table), QLatin1String(k.column)))
            ui::msgBox(QLatin1String(k.message));
    core::DefineGeneralSettings();
    core::DefinePrintSettings();
    core::DefineReportSettings();
    messaging::DefineMessagingSettings();
    core::LoadReportSettings();
    core::EnsureDefaultCounters();
    core::LoadCurrencySettings();
}

bool CheckProgramVersion(const QString& version) {
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("SELECT VER FROM VERTAB"));
    if (rs.eof()) {
        core::SharedConnection().execute(QStringLiteral("INSERT INTO VERTAB(VER) VALUES(?)"),
                                         {base::Value(version)});
        return true;
    }
    const QString stored = core::ToStr(rs.value(0));
    // Compared as texts, character by character, as the versions were always compared.
    const int c = QString::compare(version, stored, Qt::CaseSensitive);
    if (c > 0) {
        core::SharedConnection().execute(QStringLiteral("UPDATE VERTAB SET VER = ?"),
                                         {base::Value(version)});
    } else if (c < 0) {
        ui::msgBox(
            QStringLiteral("YOU ARE USING AN OLD EXE KINDLY COPY A NEW EXE WITH VERSION ") + stored,
            ui::Critical, QStringLiteral("OLD EXE ERROR"));
        return false;
    }
    return true;
}

void CheckTempTables() {
    int count = 0;
    if (core::IsSqlServer()) {
        db::Recordset rs;
        core::OpenRecordset(
            rs, QStringLiteral("select count(1) from sys.tables where name like 'XT%' "));
        count = rs.eof() ? 0 : int(core::ToDbl(rs.value(0)));
    } else if (core::IsAccess() || core::IsMySql()) {
        count = int(dbtools::LeftoverTempTables(51).size());
    }
    if (count <= 50 ||
        ui::msgBox(
            QStringLiteral(
                "Database require some cleanup, Do you want to do it now. It will take some time"),
            ui::YesNo) != ui::Yes)
        return;
    // The clean-up screen drops them by itself and closes; the program goes on
    // meanwhile.
    auto* w = new dbtools::frmDeletTemp(mainWindowRef());
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowFlag(Qt::Window);
    w->automode = true;
    w->show();
}

bool StartupMain(const QString& commandLine) {
    auto& app = core::app();
    // Before the first file: the database, its logs and copies hold patients' data.
    base::ProgramFolder::keepFilesPrivate();
    for (;;) {
        app.restartRequested = false;
        app.versionText = ProgramVersion();
        app.productName = QStringLiteral("Corvantis");
        app.packageCode = QStringLiteral("CORVANTIS");
        core::SetLogFilePaths();
        printing::InitPrinterControlCodes();
        app.databaseType = QStringLiteral("ACCESS");
        core::ResetCommonFunctions();

        const QString language = RegionalLanguageName();
        if (!RegionalLanguageIsEnglish(language)) {
            ui::msgBox(QStringLiteral("Your Current Regional language is ") + language +
                       QStringLiteral(",that it is not English "));
            ui::msgBox(
                QStringLiteral("Sorry Cannot Continue! ,Regional language must be English "));
            return false;
        }
        app.debugTraceOn = base::ProgramFolder::exists(QStringLiteral("StartDebug.txt"));
        app.settingsTableList = {QStringLiteral("systun"),
                                 QStringLiteral("reposettings"),
                                 QStringLiteral("WebReportSettings"),
                                 QStringLiteral("rformat"),
                                 QStringLiteral("BookSlipFormat"),
                                 QStringLiteral("LabSlipDosformat")};
        app.productCode = QStringLiteral("LABM");
        app.clientMode = QFileInfo(QCoreApplication::applicationFilePath())
                             .completeBaseName()
                             .trimmed()
                             .toUpper() == QLatin1String("ZUZORADADADEVOR");
        bool mainShown = false;
        try {
            ParseCommandLine(commandLine.trimmed());
            // Before any connection reads a value of Corvantis.conf: a value that
            // does not open ends the start-up here, with what is wrong and where.
            InstallationConfig::prepare();
            core::SharedConnection().setLostConnectionHandler(AskToReconnect);
            core::ShowDatabaseWaits(core::SharedConnection());
            if (!chooseDatabase()) return false;
            // The layout, the settings and the default rows, made by one workstation
            // at a time where the database is new to this version.
            core::BringSchemaUpToDate([] {
                core::EnsureSchema();
                core::DefineLabSettings();
                core::LoadSettings();
                InitAfterConnect();
            });
            if (core::GetSetting(QStringLiteral("LBlinklab"), QString()).toUpper() ==
                QLatin1String("Y"))
                ConnectHospitalLink();
            LoginFrm login;
            login.exec();
            if (login.quit) return false;
            app.currentUserName = login.Text1->text();
            db::Recordset rs = core::SharedConnection().query(
                QStringLiteral("select role from userrole where username = ?"),
                {base::Value(app.currentUserName)});
            if (rs.eof()) {
                ui::msgBox(QStringLiteral("No role defined for user in userrole table"));
                return false;
            }
            app.currentUserRole = core::ToStr(rs.value(0)).trimmed().toUpper();

            QMainWindow* w = startupWindows().createMainWindow ? startupWindows().createMainWindow()
                                                               : defaultMainWindow();
            mainWindowRef() = w;
            QObject::connect(w, &QObject::destroyed, [] { mainWindowRef() = nullptr; });
            // Desktops without a window manager (a kiosk, a remote X session) ignore the
            // maximised state; the screen's size makes the frame whole there too.
            if (QScreen* screen = w->screen()) w->setGeometry(screen->availableGeometry());
            w->showMaximized();
            mainShown = true;
            if (startupWindows().showWelcome) startupWindows().showWelcome(w);
            if (!core::RequireManager(false)) ApplyMenuRights(w);
            if (core::ToBool(core::GetSetting(QStringLiteral("SYCHKVERSION"), QString())) &&
                !CheckProgramVersion(app.versionText)) {
                delete w;
                return false;
            }
            // The manager's first login on a new workstation of a shared database
            // takes the laboratory key in, so its passwords open here.
            core::OfferLabKey();
            core::ResetCommonFunctions();
            CheckTempTables();
            return true;
        } catch (const base::Error& e) {
            if (mainShown) {
                ui::msgBox(e.description());
                return true;
            }
            if (!errorPath(e)) return false;
        }
    }
}

}  // namespace shell
