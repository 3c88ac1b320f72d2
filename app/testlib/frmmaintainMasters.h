#pragma once
#include <QDialog>
#include <vector>

class QPushButton;

namespace testlib {

// "Maintain Master": six buttons, each opening one master on the main window
// and closing the launcher, and an exit.
class frmmaintainMasters : public QDialog {
    Q_OBJECT
public:
    explicit frmmaintainMasters(QWidget* parent = nullptr);

    // Every button back to light grey (the one under the mouse or with the
    // focus is highlighted by its style).
    void Defaultcolor();

private:
    void openMaster(void (*open)());

    std::vector<QPushButton*> buttons_;
};

}  // namespace testlib
