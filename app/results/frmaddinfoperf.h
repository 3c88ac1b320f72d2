#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class zvDate;
class zvTextBox;

namespace results {

// "Additional Informations" of a lab number: who performed and referred, image
// and manual reference numbers, the report time, the sample's date and time, the
// sample type, the source of blood, the investigation and the remarks. It edits
// the members the opener hands over; Ok takes the boxes into them, Cancel (Esc)
// drops every change, the remarks too. It writes nothing to the database.
class frmaddinfoperf : public QDialog {
    Q_OBJECT
public:
    explicit frmaddinfoperf(QWidget* parent = nullptr);

    QString perfby;
    QString imageno;
    QString Remarks;
    QString reffby;
    QString REPORTCAP;
    QString REPORTVAL;
    QString sampledate;  // "dd/MMM/yyyy hh:mm"
    QString manrefno;
    QString sampletype;
    QString Bloodsource;
    QString Investigation;
    QString labno;  // for the remarks editor's caption

    QLineEdit* tperf;
    QLabel* perfname;
    QLineEdit* trefby;
    QLineEdit* timageno;
    QLineEdit* txtmanref;
    QLineEdit* REPTIMECAP;
    QLineEdit* REPTIMEVAL;
    QCheckBox* Check1;
    zvDate* zvDate1;
    zvTextBox* thr;
    zvTextBox* tmin;
    QComboBox* cmbsample;
    QComboBox* cmbsourceblood;
    QLineEdit* txtinvestigation;
    QPushButton* Command1;
    QPushButton* cmdok;
    QPushButton* cmdcancel;

    void Form_Load();
    bool tperf_Validate();
    void REPTIMEVAL_DblClick();
    void Command1_Click();
    // False (with the message) when the hour or minute is not a time of day.
    bool cmdok_Click();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPerformer();
    QString remarksEdited_;
    bool loaded_ = false;
};

}  // namespace results
