#pragma once
#include <QDialog>
#include <QString>

class QPushButton;

namespace ui {
class Grid;
}

namespace testlib {

// Every booking that holds a test, with the offer to take the test out of all of
// them at once. One shared window; retval tells the opener what happened.
class Delpatients : public QDialog {
    Q_OBJECT
public:
    static Delpatients& shared();

    QString tcode;
    // "D" when the test was taken out of the bookings in this showing, else "Q".
    QString retval = QStringLiteral("Q");

    void fillfg1();
    void Mshflexgridload();
    // "&Delete All": true when the test was taken out and the window closed.
    bool Command1_Click();

    ui::Grid* fg1;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    explicit Delpatients(QWidget* parent = nullptr);
};

}  // namespace testlib
