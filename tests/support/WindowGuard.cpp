#include "WindowGuard.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <algorithm>
#include <vector>

#include "BetweenTests.h"

namespace testsupport {

namespace {
constexpr int kTickMs = 100;

std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void afterEachTest(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void WindowGuard::OnTestStart(const testing::TestInfo&) {
    modal_ = nullptr;
    waitedMs_ = 0;
    sinceTick_.start();
    timer_ = new QTimer;
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { check(); });
    timer_->start(kTickMs);
}

// Only time in which the event loop sat idle under the same modal window counts: a
// tick that comes late means the test or the program was busy working, which is
// no one failing to answer.
void WindowGuard::check() {
    const int step = std::min<int>(static_cast<int>(sinceTick_.restart()), 2 * kTickMs);
    // A screen tried by hand (CORV_TRYOUT=1) waits for its person, however long.
    static const bool byHand = qEnvironmentVariable("CORV_TRYOUT") == QLatin1String("1");
    if (byHand) return;
    QWidget* m = QApplication::activeModalWidget();
    if (m != modal_) {
        modal_ = m;
        waitedMs_ = 0;
        return;
    }
    if (!m) return;
    waitedMs_ += step;
    if (waitedMs_ < kUnansweredMs) return;
    const auto* box = qobject_cast<QMessageBox*>(m);
    ADD_FAILURE() << "The modal window " << m->objectName().toStdString() << " (\""
                  << m->windowTitle().toStdString() << "\", " << m->metaObject()->className()
                  << ") waited " << kUnansweredMs / 1000 << " s for an answer no one gave; closed"
                  << (box ? ": " + box->text().toStdString() : std::string());
    waitedMs_ = 0;
    if (auto* d = qobject_cast<QDialog*>(m))
        d->reject();
    else
        m->close();
}

// A window a test left shown would be found by the next test's search for a
// window of its name; it is hidden (not closed: closing may ask a question no
// script answers) and one meant to go on closing is deleted.
void WindowGuard::OnTestEnd(const testing::TestInfo&) {
    delete timer_;
    timer_ = nullptr;
    modal_ = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            w->hide();
            if (w->testAttribute(Qt::WA_DeleteOnClose)) w->deleteLater();
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& reset : resets()) reset();
}

}  // namespace testsupport
