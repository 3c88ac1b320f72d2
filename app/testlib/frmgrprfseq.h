#pragma once
#include <QDialog>

class QLabel;
class QToolButton;
class QGroupBox;

namespace ui {
class Grid;
}

namespace testlib {

// The sequence of profiles and groups: all of them in serial order, one moved
// up or down at a time by exchanging serial numbers with its neighbour. One
// shared window.
class frmgrprfseq : public QDialog {
    Q_OBJECT
public:
    static frmgrprfseq& shared();

    void grid_load();
    void moveUp();    // Command5
    void moveDown();  // Command4

    QLabel* Label1;
    ui::Grid* fg1;
    QGroupBox* Frame3;
    QToolButton* Command5;
    QToolButton* Command4;

protected:
    void showEvent(QShowEvent* event) override;

private:
    explicit frmgrprfseq(QWidget* parent = nullptr);
    void move(int by);
};

// The menu's handler: the shared window for a user who may change the library.
void mnupanelgrpseq_Click();

}  // namespace testlib
