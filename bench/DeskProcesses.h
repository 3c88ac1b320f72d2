#pragma once
// Workstations of a bench, each a process of the bench itself: the program keeps
// one shared connection, so desks that save at once on one database are programs
// of their own, as at a laboratory. The bench starts each desk once for its
// database (the same executable, told where the database is by its environment)
// and tells it on its input what to do; each line of input is answered with one
// line of output. The end of its input ends a desk.
#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/booking/BookingSave.h"
#include "app/core/AppState.h"
#include "app/core/Settings.h"

namespace benchsupport {

// Whether this process is a workstation a bench started: its database is an ODBC
// text (CORV_BENCH_DESK) or a local file (CORV_BENCH_DESK_FILE).
inline bool IsDesk() {
    return qEnvironmentVariableIsSet("CORV_BENCH_DESK") ||
           qEnvironmentVariableIsSet("CORV_BENCH_DESK_FILE");
}

// The desk's number, from 1.
inline int DeskNumber() {
    return qEnvironmentVariableIntValue("CORV_BENCH_DESK_ID");
}

// A refusal of a booking's save is what a bench counts, not a failure of the bench:
// on a cluster a save may lose its conflicts every time it is run again.
class CountingHost : public booking::BookingSaveHost {
public:
    void showErrorDetails(const QString& description) override {
        std::fprintf(stderr, "refused: %s\n", qPrintable(description.left(300)));
    }
};

// Runs this process as a desk: opens its database as the program does and makes it
// the program's one (a user of the desk's own, a manager), loads the settings, makes
// a Desk, and answers each line of input with what Desk::answer(line) gives, until
// an empty line or the input's end. A failure stops the desk with "ERROR OCCURRED"
// (what fails the benches' quick runs).
template <class Desk>
int RunDesk(int argc, char** argv) {
    // A save's failure may open the error details window, as in the program.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        QuietPrompter prompter;
        auto conn = std::make_shared<db::Connection>();
        const bool onFile = qEnvironmentVariableIsSet("CORV_BENCH_DESK_FILE");
        if (onFile)
            conn->openLocalFile(qEnvironmentVariable("CORV_BENCH_DESK_FILE"), false);
        else
            conn->openOdbc(qEnvironmentVariable("CORV_BENCH_DESK"), db::Dialect::MySql);
        core::app().sharedConnection = conn;
        core::app().databaseType = onFile ? QStringLiteral("ACCESS") : QStringLiteral("MYSQL");
        core::app().currentUserName = QStringLiteral("desk%1").arg(DeskNumber());
        core::app().currentUserRole = QStringLiteral("MANAGER");
        core::LoadSettings();
        Desk desk(*conn);
        QTextStream in(stdin);
        for (QString line = in.readLine(); !line.isNull() && !line.isEmpty();
             line = in.readLine()) {
            const QByteArray told = desk.answer(line);
            std::printf("%s\n", told.constData());
            std::fflush(stdout);
        }
        core::app().sharedConnection.reset();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ERROR OCCURRED: a workstation stopped: %s\n", e.what());
        return 1;
    }
}

// The bench's side: the desks it started, numbered from 1 in the order added.
class DeskProcesses {
public:
    DeskProcesses() = default;
    DeskProcesses(const DeskProcesses&) = delete;
    DeskProcesses& operator=(const DeskProcesses&) = delete;
    ~DeskProcesses() { close(); }

    // A desk on a server's database (its ODBC text, with the database named).
    void addOnServer(const QString& connectionText) {
        add(QStringLiteral("CORV_BENCH_DESK"), connectionText);
    }
    // A desk on the local file, opened by the path the program opens.
    void addOnFile(const QString& path) { add(QStringLiteral("CORV_BENCH_DESK_FILE"), path); }

    size_t size() const { return desks_.size(); }

    // Sends the line to the first `count` desks, each before any answer is awaited:
    // a process's input goes out only while that process is waited on.
    void tell(size_t count, const QByteArray& line) {
        for (size_t d = 0; d < count && d < desks_.size(); ++d) {
            desks_[d]->write(line + '\n');
            desks_[d]->waitForBytesWritten(10000);
        }
    }

    // The answer of each of the first `count` desks to what they were told, in the
    // desks' order; false when one gave none within five minutes.
    bool answers(size_t count, std::vector<QByteArray>& told) {
        told.clear();
        for (size_t d = 0; d < count && d < desks_.size(); ++d) {
            QProcess* desk = desks_[d].get();
            while (!desk->canReadLine())
                if (!desk->waitForReadyRead(300000)) return false;
            told.push_back(desk->readLine().trimmed());
        }
        return true;
    }

    // Ends every desk at the end of its input.
    void close() {
        for (auto& desk : desks_) desk->closeWriteChannel();
        for (auto& desk : desks_)
            if (!desk->waitForFinished(60000)) desk->kill();
        desks_.clear();
    }

private:
    void add(const QString& variable, const QString& value) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("CORV_BENCH_DESK"));
        env.remove(QStringLiteral("CORV_BENCH_DESK_FILE"));
        env.insert(variable, value);
        env.insert(QStringLiteral("CORV_BENCH_DESK_ID"), QString::number(desks_.size() + 1));
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(), {});
        desks_.push_back(std::move(process));
    }

    std::vector<std::unique_ptr<QProcess>> desks_;
};

// A history and the desks that work on it, made once for a database and size.
struct DeskPlace {
    std::unique_ptr<BulkBookings> db;
    DeskProcesses desks;
    QString missing;  // why there is none
};

// The bench's places, by a database of its own (the server or the cluster, say)
// and size.
inline std::map<std::pair<bool, int>, DeskPlace>& DeskPlaces() {
    static std::map<std::pair<bool, int>, DeskPlace> made;
    return made;
}

// The desks end at the end of their input; then their databases go.
inline void CloseDeskPlaces() {
    for (auto& [key, p] : DeskPlaces()) p.desks.close();
    DeskPlaces().clear();
}

// What the desks' new bookings (NewCounterBooking) need of a history: each of the
// tests T1 ... T`tests` its own only component, the numbers drawn from counters.
inline void ReadyForNewBookings(db::Connection& c, int tests) {
    for (int i = 1; i <= tests; ++i)
        c.execute(QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, 1)"),
                  {QStringLiteral("T%1").arg(i), QStringLiteral("T%1").arg(i)});
    DrawFromCounters(c);
}

}  // namespace benchsupport
