#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace ui {
class Grid;
}

namespace testlib {

// The sub tests of one main test: lists them by name, opens the test editor on
// one (double click) or for a new sub test placed at a chosen one. One shared
// window for the program's run; the opener sets the members before each showing.
class frmsubtest : public QDialog {
    Q_OBJECT
public:
    static frmsubtest& shared();

    QString tstcode;  // the main test
    QString cod;      // the head the library shows it under

    // Fills the heading and the list; runs at every showing and on "Refresh".
    void load();
    void Command1_Click();   // "Add New Sub Test"
    void editCurrent();      // double click on a sub test
    void rememberCurrent();  // a click on the grid

    QLabel* Label1;
    ui::Grid* fg1;
    QPushButton* Command1;
    QPushButton* Command3;
    QPushButton* Command2;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit frmsubtest(QWidget* parent = nullptr);
    QString clickedCode_;
};

}  // namespace testlib
