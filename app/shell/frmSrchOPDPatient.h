#pragma once
#include <QDialog>
#include <QString>

#include "app/booking/BookingRegister.h"
#include "platform/db/Connection.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class zvDate;
namespace ui {
class Grid;
}

namespace shell {

// The criteria of the hospital bill search, as the screen holds them.
struct OpdBillCriteria {
    QString opdNo, code, name, guardian, address, phone, consultant, sex;
    int ageItem = 0;  // 0 "Don't Remeber", 1 to 4 the bands
    QString sortOn = QStringLiteral("Name");
    int panel = 0;     // 0 any, 1 regular, 2 panel
    int billKind = 0;  // 0 any, 1 OPD card, 2 general
    booking::SearchDates dates = booking::SearchDates::DontRemember;
    base::DateTime from, to, now;
    QString pcode, opdType;
    bool emergency = false, onlyAdmitted = false;
};
// The statement of a search of the hospital's bills, its texts bound. Name and
// guardian are matched from their start, without case, on Oracle, and anywhere
// elsewhere.
booking::BoundStatement OpdBillSearchStatement(const OpdBillCriteria& criteria);

// "Search for Existing OPD Patient": picks a bill of the hospital's out-patient
// bills and hands back its OPD number. The opener sets the in-members, shows it
// modally and reads quit and selpcode after it hides.
class frmSrchOPDPatient : public QDialog {
    Q_OBJECT
public:
    explicit frmSrchOPDPatient(QWidget* parent = nullptr);

    QString pcode;                      // in
    QString selpcode;                   // out
    bool showCancel = false;            // in
    bool quit = false;                  // out
    db::Connection* tmpConn = nullptr;  // in: the hospital's database (the shared one when none)
    QString opdType;                    // in
    bool defaultfocusonname = false;    // in
    bool ISEMERGENCY = false;           // in
    bool showOnlyAddmitted = false;     // in

    int exec() override;
    void Form_Load();
    void loadgrid();
    void updtgrid();
    void selectedPcode();
    void cmdshow_Click();
    void cmdcancel_Click();
    OpdBillCriteria criteria() const;
    void saveLayout();
    void resetLayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fg1_DblClick(int row, int col);
    void pickConsultant();

    QLabel* Label3;
    QLineEdit* txtcode;
    QLineEdit* txtpcode;
    QLineEdit* txtname;
    QLineEdit* txtGaurdainName;
    QLineEdit* taddr1;
    QLineEdit* tphone;
    QLineEdit* txtxcons;
    QComboBox* cmbsex;
    QComboBox* cmbage;
    QComboBox* sortcombo;
    QRadioButton* optpanelany;
    QRadioButton* optregular;
    QRadioButton* optPanel;
    QRadioButton* optAny;
    QRadioButton* optCardPAtient;
    QRadioButton* optOPD;
    QRadioButton* optalldates;
    QRadioButton* optToday;
    QRadioButton* optweek;
    QRadioButton* optmonth;
    QRadioButton* optyear;
    QRadioButton* optspecificdis;
    zvDate* tdatefrom;
    zvDate* tdateto;
    QPushButton* cmdshow;
    QPushButton* cmdcancel;
    QGroupBox* frameserach;
    ui::Grid* fg1;
    QLabel* Label12;
    QLabel* Label13;
    bool loaded_ = false;
};

}  // namespace shell
