#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class zvTextBox;

namespace booking {

// The concession of a booking: who allows it, the percent or the amount of the
// booking's test amount, and a description. The caller sets the members, shows
// it and reads them back when quit is true (OK). A concession is never more than
// the test amount: more than 100 %, or an amount above the test amount, is
// refused where it is typed and at OK.
class frmLabConcession : public QDialog {
    Q_OBJECT
public:
    explicit frmLabConcession(QWidget* parent = nullptr);

    double Testamt = 0;
    bool quit = false;
    QString consauth;
    double concper = 0;
    double concamt = 0;
    QString concdescr;

    int exec() override;
    // Loading: the members into the boxes (runs in exec, or earlier when called).
    void loadForm();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Leaving the boxes: False, after its message, for a concession above the test
    // amount (the box keeps what was typed and the focus).
    bool tconcp_Validate();
    bool tconcamt_Validate();

private:
    // Why the boxes' concession cannot be taken, "" when it can: never more than
    // 100 % nor more than the test amount.
    QString refusal() const;
    QLineEdit* tconcauth;
    zvTextBox* tconcp;
    zvTextBox* tconcamt;
    QPlainTextEdit* tconcdescr;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    bool loaded_ = false;
    bool refusedOnLeaving_ = false;  // a box's check has just said why
};

// The concession amount a percent gives, with the laboratory's round-off: to a
// multiple of the round-off amount when it is more than 1 (a remainder of half of
// it or more rounds up), to a whole amount when it is 0 or 1. An amount too small
// to round to (below 0.5) leaves the amount as it is.
double RoundedConcession(double amount, bool roundOff, double roundOffAmount);

// The concession authority of a booking: the code looked up or picked; its
// description and its default percent filled in when they are empty.
void PickConcessionAuthority(QWidget* screen, QLineEdit* authority, QPlainTextEdit* description,
                             zvTextBox* percent);

// The numbers of the concession boxes: no grouping, up to nine decimals.
QString ConcessionNumberText(double value);

}  // namespace booking
