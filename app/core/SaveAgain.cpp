#include "SaveAgain.h"

#include <QRandomGenerator>
#include <QThread>
#include <exception>
#include <vector>

#include "Logs.h"
#include "QueryError.h"
#include "platform/db/Backend.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompter.h"

namespace core {

QString SaveConflictText() {
    return QStringLiteral(
        "Another workstation was saving at the same moment, so this could not be saved. "
        "Nothing was saved; it is safe to save again.");
}

QString SaveWaitedText() {
    const int seconds = db::lockWaitSeconds();
    const QString howLong = seconds == 60 ? QStringLiteral("a minute")
                                          : QString::number(seconds) + QStringLiteral(" seconds");
    return QStringLiteral(
               "Another workstation or a backup held what this needed for longer than ") +
           howLong +
           QStringLiteral(
               ", so it could not be saved. Nothing was saved; it is safe to save again.");
}

QString NodeAwaySaveText() {
    return QStringLiteral(
        "The database server is not part of the database cluster now, so this could not be "
        "saved. Nothing was saved; it is safe to save again once the workstation is connected "
        "to a server of the cluster.");
}

namespace detail {

class AskedOnce::Kept : public ui::Prompter {
public:
    Kept() : previous_(ui::installedPrompter()), inner_(ui::prompter()) {}

    ui::Answer message(const QString& prompt, int style, const QString& title) override {
        const Asked asking{Kind::Message, prompt, title, QString(), style, {}, {}};
        if (const Asked* a = replayed(asking)) return a->answer;
        Asked a = asking;
        a.answer = inner_.message(prompt, style, title);
        return keep(std::move(a)).answer;
    }
    // A typed answer (a reason, a password) is asked once as a message is: the next
    // try gets what the user typed for the first.
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override {
        const Asked asking{Kind::Input, prompt, title, defaultText, 0, {}, {}};
        if (const Asked* a = replayed(asking)) return a->typed;
        Asked a = asking;
        a.typed = inner_.input(prompt, title, defaultText);
        return keep(std::move(a)).typed;
    }
    std::optional<QString> password(const QString& prompt, const QString& title) override {
        const Asked asking{Kind::Password, prompt, title, QString(), 0, {}, {}};
        if (const Asked* a = replayed(asking)) return a->typed;
        Asked a = asking;
        a.typed = inner_.password(prompt, title);
        return keep(std::move(a)).typed;
    }
    QString openFile(const QString& title, const QString& filter, const QString& folder) override {
        return inner_.openFile(title, filter, folder);
    }
    QString saveFile(const QString& title, const QString& filter, const QString& folder,
                     const QString& fileName) override {
        return inner_.saveFile(title, filter, folder, fileName);
    }
    QString folder(const QString& title, const QString& start) override {
        return inner_.folder(title, start);
    }
    std::optional<QFont> font(const QFont& initial) override { return inner_.font(initial); }
    std::optional<QFont> fontFaceAndSize(const QFont& initial) override {
        return inner_.fontFaceAndSize(initial);
    }
    std::optional<QColor> colour(const QColor& initial) override { return inner_.colour(initial); }
    QString printer(const QString& current) override { return inner_.printer(current); }
    std::optional<ui::PrintChoice> printSetup(const ui::PrintChoice& initial,
                                              int pageCount) override {
        return inner_.printSetup(initial, pageCount);
    }

    void nextTry() { next_ = 0; }
    ui::Prompter* previous() const { return previous_; }

private:
    enum class Kind { Message, Input, Password };
    struct Asked {
        Kind kind;
        QString prompt;
        QString title;
        QString defaultText;
        int style;
        ui::Answer answer;
        std::optional<QString> typed;

        bool same(const Asked& o) const {
            return kind == o.kind && prompt == o.prompt && title == o.title &&
                   defaultText == o.defaultText && style == o.style;
        }
    };

    // The answer an earlier try got at this point of its course, when this try
    // asks the same.
    const Asked* replayed(const Asked& asking) {
        if (next_ >= asked_.size()) return nullptr;
        if (asked_[next_].same(asking)) return &asked_[next_++];
        // Another course from here on: what follows is asked anew.
        asked_.resize(next_);
        return nullptr;
    }
    const Asked& keep(Asked asked) {
        asked_.push_back(std::move(asked));
        ++next_;
        return asked_.back();
    }

    ui::Prompter* previous_;
    ui::Prompter& inner_;
    std::vector<Asked> asked_;
    size_t next_ = 0;
};

AskedOnce::AskedOnce() : kept_(std::make_unique<Kept>()) {
    ui::setPrompter(kept_.get());
}

AskedOnce::~AskedOnce() {
    ui::setPrompter(kept_->previous());
}

void AskedOnce::nextTry() {
    kept_->nextTry();
}

bool EndedByConflict(db::Connection& conn, std::uint64_t begun) {
    // A single statement outside a transaction comes as the row writer's failure.
    try {
        throw;
    } catch (const base::Error& e) {
        if (DatabaseFailureKind(e) == db::ErrorKind::Conflict) return true;
    } catch (...) {
    }
    const auto& ended = conn.serverEnded();
    return conn.transactionsBegun() != begun && ended && ended->kind() == db::ErrorKind::Conflict;
}

bool EndedByWait(db::Connection& conn, std::uint64_t begun) {
    try {
        throw;
    } catch (const base::Error& e) {
        if (DatabaseFailureKind(e) == db::ErrorKind::LockWait) return true;
    } catch (...) {
    }
    // A server that rolls a transaction back on a lock wait's end.
    const auto& ended = conn.serverEnded();
    return conn.transactionsBegun() != begun && ended && ended->kind() == db::ErrorKind::LockWait;
}

base::Error WaitRefusal(const QString& what) {
    if (const std::exception_ptr waited = std::current_exception()) {
        try {
            std::rethrow_exception(waited);
        } catch (const base::Error& e) {
            LogError(what + QStringLiteral(": waited for another session until the bound"), false,
                     1, &e);
        } catch (...) {
        }
    }
    return base::Error(kSaveConflict, SaveWaitedText(), what);
}

void BeforeNextTry(db::Connection& conn, int tried) {
    // A save that let its error through without ending its levels: they belong to
    // the transaction that is gone.
    while (conn.transactionEnded()) conn.rollback();
    // On one server the next try asks for the save lock at once and waits its turn
    // in the lock's queue, behind the saves that asked before it and ahead of those
    // that ask later; a pause first would hand its turn to every desk that starts a
    // save meanwhile, and at machine rates a desk that saves again at once took the
    // lock from the others every time. A node of a cluster has no such queue for
    // saves on the other nodes: two saves there meet at their commits, and ended at
    // once they met again at once until their tries were spent, so they keep apart.
    bool node = false;
    if (conn.dialect() == db::Dialect::MySql) {
        const std::optional<db::ServerSession> session = conn.serverSession();
        if (!session || session->node.isEmpty()) return;
        node = true;
    }
    // The local file's writers (its busy wait keeps no queue) and a cluster's nodes:
    // two that met are apart the next time, each waiting a while of its own. A
    // node's saves meet at a commit that crosses the network, slower still on a busy
    // machine, so their waits spread further with each try (up to 1.6 s before the
    // last) than two writers of one file need.
    const int upTo = node ? 100 * tried * tried : 40 * tried;
    QThread::msleep(10 + QRandomGenerator::global()->bounded(upTo));
}

base::Error ConflictRefusal(const QString& what) {
    try {
        throw;
    } catch (const base::Error& e) {
        LogError(what + QStringLiteral(": saved again ") + QString::number(kSaveTries - 1) +
                     QStringLiteral(" times, each time ended by another workstation's save"),
                 false, 1, &e);
    } catch (...) {
    }
    return base::Error(kSaveConflict, SaveConflictText(), what);
}

}  // namespace detail

}  // namespace core
