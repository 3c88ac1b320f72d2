#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

namespace booking {

// "Advance  Details": the booking's diagnosis, treating doctor and medical-scheme
// details. The caller sets the nine texts, shows the dialog modally and reads
// them back; Hide copies the boxes into them, closing by the frame copies nothing.
class frmadvanceaccepttest : public QDialog {
    Q_OBJECT
public:
    explicit frmadvanceaccepttest(QWidget* parent = nullptr);

    QString diagnosis;
    QString treatdoctor;
    QString scheme;
    QString plan;
    QString optionn;
    QString mainmember;
    QString memberno;
    QString authorisation;
    QString depno;

    QLineEdit* txtdiag;
    QLineEdit* txttreatdr;
    QPushButton* cmdsearch;
    QLabel* lbltreatingdoctor;
    QGroupBox* frmscheme;
    QLineEdit* txtscheme;
    QLineEdit* txtplan;
    QLineEdit* txtoption;
    QLineEdit* txtmm;
    QLineEdit* txtmno;
    QLineEdit* txtautho;
    QLineEdit* txtdepno;
    QPushButton* cmdhide;

    void searchDoctor();
    void hideClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showDoctorName();
    bool loaded_ = false;
};

}  // namespace booking
