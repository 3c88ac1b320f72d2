#pragma once
// A prompter for the benches: nobody sits at a bench, so a message is written to
// the error stream and answered as a cautious user would (No, Cancel, OK); every
// other question is cancelled. A bench that should ask nothing shows what it asked.
// A window of its own that waits for an answer (an error's details window, say)
// would hold the bench until its time runs out: it is closed at once and the bench
// fails with its title.
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "platform/ui/Prompter.h"

namespace benchsupport {

class QuietPrompter : public ui::Prompter {
public:
    QuietPrompter() {
        ui::setPrompter(this);
        if (!QCoreApplication::instance()) return;
        closer_ = std::make_unique<QTimer>();
        QObject::connect(closer_.get(), &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || answeredByTheBench_.contains(w->objectName())) return;
            std::fprintf(stderr, "ERROR OCCURRED: the window %s (\"%s\") waited for an answer\n",
                         qPrintable(w->objectName()), qPrintable(w->windowTitle()));
            w->close();
        });
        closer_->start(200);
    }
    ~QuietPrompter() override { ui::setPrompter(nullptr); }
    ui::Answer message(const QString& prompt, int style, const QString&) override {
        ++asked;
        std::fprintf(stderr, "asked: %s\n", qPrintable(prompt));
        switch (ui::buttonsOf(style)) {
            case ui::AbortRetryIgnore:
                return ui::Abort;
            case ui::YesNoCancel:
            case ui::OkCancel:
            case ui::RetryCancel:
                return ui::Cancel;
            case ui::YesNo:
                return ui::No;
            default:
                return ui::Ok;
        }
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> password(const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString folder(const QString&, const QString&) override { return {}; }
    std::optional<QFont> font(const QFont&) override { return std::nullopt; }
    std::optional<QColor> colour(const QColor&) override { return std::nullopt; }
    QString printer(const QString&) override { return {}; }

    int asked = 0;
    // A window the bench answers itself (the login window of a start, say), which a
    // loaded machine may keep on screen past the closer's tick.
    void answeredByTheBench(const QString& objectName) { answeredByTheBench_ << objectName; }

private:
    std::unique_ptr<QTimer> closer_;
    QStringList answeredByTheBench_;
};

}  // namespace benchsupport
