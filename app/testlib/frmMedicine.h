#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace testlib {

// "Medicine": adds one antibiotic to the master and hands its code and name to the
// culture editor. The row is stored at "&Save", whatever the caller then does.
class frmMedicine : public QDialog {
    Q_OBJECT
public:
    explicit frmMedicine(QWidget* parent = nullptr);

    QString strname;   // the name stored
    bool quit = true;  // false only after a save; Close and the window's box alike give true
    QString strcode;   // the code given to the new antibiotic

    // The largest antibiotic code of the program's own form ("M" and seven digits),
    // "M0000000" when there is none.
    static QString GetMax();
    // Stores the antibiotic under the next free code; false (and a message) when it
    // could not be stored.
    bool savedata();

    QLineEdit* txtMedicine;
    QPushButton* cmdsave;
    QPushButton* cmdClose;

protected:
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace testlib
