#pragma once
// Keeps one test's windows from reaching the next, and a modal window that nobody
// answers from holding a test binary for good.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace testsupport {

class WindowGuard : public testing::EmptyTestEventListener {
public:
    // How long a modal window may wait for an answer before its test fails.
    static constexpr int kUnansweredMs = 10000;

    void OnTestStart(const testing::TestInfo&) override;
    void OnTestEnd(const testing::TestInfo&) override;

private:
    void check();

    QTimer* timer_ = nullptr;
    QPointer<QWidget> modal_;
    QElapsedTimer sinceTick_;
    int waitedMs_ = 0;
};

}  // namespace testsupport
