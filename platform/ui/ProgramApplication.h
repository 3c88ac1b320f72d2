#pragma once
#include <QApplication>

namespace ui {

// The program's application object: the last error barrier. An error that a
// handler let escape is stopped where Qt delivers the event, reported as the
// barrier reports it, and the program goes on.
class ProgramApplication : public QApplication {
public:
    ProgramApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ui
