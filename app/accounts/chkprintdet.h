#pragma once
#include <QDialog>
#include <QString>

#include "platform/base/DateTime.h"

class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class Grid;
}

namespace accounts {

// An in-patient bill's form of two uses, chosen by the caller before it shows:
// the headings of one patient's bill (isfromBillHEadings; stored per patient
// number, the master headings copied in on request), or the start and end of one
// service (isFromAddBillItem, which wins when both are set). Save and Cancel
// unload the headings form; Ok hides the timing form for the caller to read
// fromdate and todate.
class chkprintdet : public QDialog {
    Q_OBJECT
public:
    explicit chkprintdet(QWidget* parent = nullptr);

    bool isFromAddBillItem = false;
    base::DateTime fromdate = base::DateTime::zero();
    base::DateTime todate = base::DateTime::zero();
    QString ServCode;
    bool isfromBillHEadings = false;
    QString patno;

    int exec() override;
    void Form_Load();
    void LoadCombo();
    void editgrid(int KeyAscii);
    // Commits the cell editor; `moveOn` (Enter in the editor) then moves to the
    // next cell as the headings are typed: serial, heading, next row's serial.
    void fg1gotfocus(bool moveOn = false);
    void loadHeadingsinBill();
    void saveBillHEadings();

    QGroupBox* framebillhead = nullptr;
    ui::Grid* fg1 = nullptr;
    QLineEdit* txthead = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdsave = nullptr;
    QPushButton* cmdcancel = nullptr;
    QGroupBox* FrameTimings = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QDateTimeEdit* dtfrom = nullptr;
    QLabel* Label3 = nullptr;
    QDateTimeEdit* dtto = nullptr;
    QPushButton* btnOk = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void unload();
    void growWhenLast(int row);
    int editRow_ = -1;
    int editCol_ = -1;
    bool loaded_ = false;
};

}  // namespace accounts
