#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace ui {
class Grid;
}

namespace booking {

// "Reset Lab Counter": the department lab-number counters, one overwritten after
// a confirmation, with a warning for a number a booking already carries.
class frmlabcounter : public QDialog {
    Q_OBJECT
public:
    explicit frmlabcounter(QWidget* parent = nullptr);

    void gridload();
    void fg1_DblClick();
    void cmdok_Click();
    void cmdcancel_Click();

private:
    void Form_Load();

    ui::Grid* fg1;
    QWidget* Picture3;
    QLabel* lbldcode;
    QLineEdit* txtnewcouter;
    QPushButton* cmdok;
    QPushButton* cmdcancel;
    QPushButton* cmdexit;
    int changing_ = 0;
};

}  // namespace booking
