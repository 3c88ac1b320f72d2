#pragma once
#include <QDialog>

#include "BookingRecords.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class zvTextBox;

namespace booking {

// "Patient Details": every field of the booking's patient record, the guardian,
// the address lines and the phone among them. The caller sets objLabpat to the
// record and shows the dialog modally; Ok writes the fields back into it, Cancel
// leaves it as it was.
class frmlabPatient : public QDialog {
    Q_OBJECT
public:
    explicit frmlabPatient(QWidget* parent = nullptr);

    clsLabPatient* objLabpat = nullptr;

    QLabel* lblTitle;
    QLineEdit* txtcode;
    QComboBox* precombo;
    QLineEdit* txtname;
    QLabel* lblgegional;
    QLineEdit* txtregion;
    QFrame* frameDetail;
    QLineEdit* txtGname;
    QLineEdit* txtaddr1;
    QLineEdit* txtaddr2;
    QLineEdit* txtaddr3;
    QComboBox* SEXCOMBO;
    zvTextBox* txtage;
    zvTextBox* txtmon;
    zvTextBox* txtday;
    QLabel* lblNation;
    QComboBox* txtNationality;
    QLabel* lblphone;
    QLineEdit* txtphone;
    QLabel* lblMobile;
    QLineEdit* txtmobile;
    QLineEdit* txtemail;
    QPushButton* cmdok;
    QPushButton* cmdcancel;

    // The sex as one of the two words: any case and blanks around it read as the
    // word, anything else becomes MALE.
    void applySexRule();
    void okClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    bool loaded_ = false;
};

}  // namespace booking
