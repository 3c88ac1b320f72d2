#pragma once
// A desk whose commit loses its connection: the program's shared connection to a
// laboratory database goes through a CommitCutter in front of the database's server
// (the test server, or a node of the test cluster), and the lost connection's
// question ("connect again?") is answered as `reconnect` says, and counted. While it
// is asked, before the save looks up what the database kept, `meanwhile` runs: what
// another desk (`other`, a connection of its own) writes in between. The
// laboratory's own connection, which the checks read on, is shared again at the end.
#include <gtest/gtest.h>

#include <functional>

#include "app/core/LostCommit.h"

#include "support/CommitCutter.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"

namespace testsupport {

class LostCommitDesk {
public:
    // On the server database `maria`; `own` is shared again at the end.
    LostCommitDesk(const MariaDbDatabase& maria, db::ConnectionPtr own)
        : own_(std::move(own)), cutter(maria.socket()) {
        through = std::make_shared<db::Connection>();
        through->openOdbc(cutter.through(maria.connectionString()), db::Dialect::MySql);
        through->setLostConnectionHandler([this](const db::DbError&) {
            if (++asked == 1 && meanwhile) meanwhile();
            return reconnect;
        });
        other = maria.openAnother();
        core::app().sharedConnection = through;
    }
    explicit LostCommitDesk(const LabDatabase& lab) : LostCommitDesk(*lab.maria, lab.conn) {}
    ~LostCommitDesk() { core::app().sharedConnection = own_; }
    LostCommitDesk(const LostCommitDesk&) = delete;
    LostCommitDesk& operator=(const LostCommitDesk&) = delete;

    void arm(CommitCutter::Cut cut,
             std::chrono::milliseconds late = std::chrono::milliseconds(3000)) {
        asked = 0;
        cutter.arm(cut, late);
    }

private:
    db::ConnectionPtr own_;

public:
    CommitCutter cutter;
    db::ConnectionPtr through;
    db::ConnectionPtr other;
    std::function<void()> meanwhile;
    int asked = 0;
    bool reconnect = true;
};

// The three ends of a commit whose answer is lost, as a save tells them.
enum class LostEnd { Stored, NotStored, NotKnown };

struct LostCase {
    CommitCutter::Cut cut;
    bool reconnect;
    LostEnd end;
    const char* name;
};

// A commit cut before the server saw it, after the server kept it, and after it
// with no new connection to look it up on.
inline constexpr LostCase kLostCommits[] = {
    {CommitCutter::Cut::BeforeTheAnswer, true, LostEnd::Stored, "kept"},
    {CommitCutter::Cut::BeforeTheServer, true, LostEnd::NotStored, "undone"},
    {CommitCutter::Cut::BeforeTheAnswer, false, LostEnd::NotKnown, "not looked up"},
};

// What a save tells of the case's end, in its words: stored, naming its key; not
// stored; not known, naming the key to look up. A deletion and a withdrawal say it
// in theirs: "It is deleted.", "nothing was withdrawn".
inline QString LostEndText(const LostCase& c, const QString& what, const QString& key,
                           core::SavedWork work = core::SavedWork::Saving) {
    const bool saving = work == core::SavedWork::Saving;
    const QString done = saving                              ? QStringLiteral("saved")
                         : work == core::SavedWork::Deleting ? QStringLiteral("deleted")
                                                             : QStringLiteral("withdrawn");
    const QString lost = QStringLiteral("The connection to the database was lost while ") + what +
                         QStringLiteral(" was being ") + done;
    if (c.end == LostEnd::Stored)
        return lost + (saving ? QStringLiteral(". It is saved with ") + key + QLatin1Char('.')
                              : QStringLiteral(". It is ") + done + QLatin1Char('.'));
    if (c.end == LostEnd::NotStored)
        return lost + QStringLiteral(", and the database did not keep it") +
               (saving ? QStringLiteral(".") : QStringLiteral(": nothing was ") + done + '.');
    const QString again = saving                              ? QStringLiteral("saving")
                          : work == core::SavedWork::Deleting ? QStringLiteral("deleting")
                                                              : QStringLiteral("withdrawing");
    return lost + QStringLiteral(", and it could not be looked up again: whether it is ") +
           (saving ? QStringLiteral("stored") : done) + QStringLiteral(" is not known. Look up ") +
           key + QStringLiteral(" before ") + again + QStringLiteral(" it again.");
}

// A screen's message of the case's end, compared whole.
inline ScriptedPrompter& ExpectLostEndMessage(ScriptedPrompter& prompts, const LostCase& c,
                                              const QString& what, const QString& key,
                                              core::SavedWork work = core::SavedWork::Saving) {
    return prompts.expectMessage(LostEndText(c, what, key, work));
}

// Runs a save whose commit the case cuts and checks what it tells: stored, the note;
// not stored, or not known, its failure in those words (never the database's).
inline void ExpectLostEnd(ScriptedPrompter& prompts, const LostCase& c, const QString& what,
                          const QString& key, const std::function<void()>& save,
                          core::SavedWork work = core::SavedWork::Saving) {
    if (c.end == LostEnd::Stored) ExpectLostEndMessage(prompts, c, what, key, work);
    try {
        save();
        EXPECT_EQ(c.end, LostEnd::Stored) << "told stored";
    } catch (const base::Error& e) {
        EXPECT_NE(c.end, LostEnd::Stored) << e.description().toStdString();
        EXPECT_EQ(e.description(), LostEndText(c, what, key, work));
    }
}

}  // namespace testsupport
