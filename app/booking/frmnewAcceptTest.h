#pragma once
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "app/core/Notices.h"
#include "platform/base/Collection.h"
#include "platform/db/Connection.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolBar;
class zvDate;
class zvTextBox;

namespace ui {
class FocusKeyLayer;
class Grid;
}  // namespace ui

namespace booking {

class ApprovedBookingEdit;
class TestPicker;

// The concession a percent gives once the round-off setting is on: steps 0 and 1
// round to whole units, halves to the even one; any other step (a fraction of a
// unit too) rises to the next multiple of the step's size, a multiple staying as
// it is.
double RoundConcession(double amount, double step);

// The second booking screen "Test Booking": a booking with two further referrers,
// a collection centre, home collection with its charge and the booking's extra
// charges, numbered from the counters PNO and LNO, saved through the booking
// save engine. Nothing in the program opens it; whoever does creates it and shows
// it as a child window of the main window's frame.
//
// The class is spread over files by concern: layout, opening, states and keys
// (frmnewAcceptTest.cpp), header fields (Header), amounts (Totals), loading
// (Load), the test grid and picker (Grid), the save (Save) and the commands
// (Commands).
class frmnewAcceptTest : public QWidget {
    Q_OBJECT
public:
    explicit frmnewAcceptTest(QWidget* parent = nullptr);
    ~frmnewAcceptTest() override;

    // The lab number a fresh screen shows instead of the latest booking (set by
    // the reload after Save and Test); blank for the latest.
    void setStartLabNo(const QString& labNo) { startLabNo_ = labNo; }
    // The size the screen was laid out for.
    QSize sizeHint() const override;

    // ---- public operations ----
    QString GET_GCODE(const QString& code, const TestPicker& picker) const;
    void fg1edit(int keyCode);
    void gridfocus();
    void Mshflexgridload();
    void patinform(const QString& patcode, db::Connection* conn);
    void new_system();
    void updateamt();
    void tests();
    void LoadBooking(const QString& labNo);
    void ShowPreviousBalance();

    // ---- commands ----
    void addEntry();
    void editEntry();
    void saveEntry();
    void printReceipt(bool preview = true);
    void performTests();
    void listEntries();
    void nextEntry();
    void previousEntry();
    void deleteEntry();
    void cancelEntry();
    void exitScreen();
    void openSettings();

    // ---- state ----
    const QString& labNo() const { return labNo_; }
    const QString& patientCode() const { return patientCode_; }
    const QString& departmentCode() const { return departmentCode_; }
    bool newEntry() const { return newEntry_; }
    bool saved() const { return saved_; }
    bool postVouchers() const { return postVouchers_; }
    const base::Collection& settingsShown() const { return shownCodes_; }
    QStringList shownSettingCodes() const;

    // The key handler (key preview): every key of the screen comes here first.
    void keyDown(int& keyCode, int shift);

signals:
    // The screen closed and a fresh one took its place.
    void reloaded(frmnewAcceptTest* fresh);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building.
    void buildToolbar();
    void buildHeader();
    void buildGridArea();
    void buildTotals();
    void buildPanels();
    void wireEvents();
    void wireHeader();
    void wireAmounts();
    void wireGrid();
    void validate(QWidget* field, std::function<void()> check);
    void guardedRun(const std::function<void()>& work);

    // Opening and states.
    void formLoad();
    void readSettings();
    void enableEntry(bool clear);
    void disableEntry();
    void showCentreFields();
    void reload(const QString& labNo);
    QList<QWidget*> entryControls() const;
    QAction* button(const char* key) const;
    void runCommand(const QString& key);
    void showError(const base::Error& e);
    QString setting(const QString& code, const QString& defaultValue);
    bool isManager() const;

    // Keys.
    void paymentsFrame();
    void homeCollectionSettings();
    void Timer1_Timer();

    // Header.
    void Text3_Validate();
    void Text3_LostFocus();
    void precombo_Validate();
    void referrerValidate(QLineEdit* code, QLineEdit* name);
    void referrerRules();
    void Text5_Validate();
    void tpanel_Validate();
    void combcollcentre_Validate();
    void cmbcollcentre_Validate();

    // Amounts.
    void zvTextBox1_Validate();
    void Chome_Click();
    void texamt_Validate();
    void tconcp_Validate();
    void tconcamt_Validate();
    void tconcauth_Validate();
    void tamtPAID_Validate();
    void settle(bool paidFollowsNet);
    double testAmount() const;

    // Grid.
    void txt_Validate();
    void pickTests();
    void clearRow();
    void fillRow(int row, const QString& code, const QString& name, double rate,
                 const QString& dept);
    QString panelTestCode(const QString& code) const;

    // Save.
    bool writeBooking(ApprovedBookingEdit& approval);

    // ---- screen state ----
    QString startLabNo_;
    QString labNo_;
    QString patientCode_;
    QString departmentCode_;
    QStringList bookedTests_;
    // What the save's engine had to say that does not stop it, shown once it is stored.
    core::Notices notices_;
    bool newEntry_ = false;
    bool saved_ = false;
    bool postVouchers_ = true;
    bool paidTyped_ = false;
    bool loading_ = false;
    bool loaded_ = false;
    bool reloading_ = false;
    int editRow_ = -1, editCol_ = -1;  // the cell an open editor stands over
    QString shownReceipt_;             // the receipt number F7 proposed
    base::Collection shownCodes_;
    // Settings read at opening.
    bool allowDelete_ = false, centreOn_ = false, autoReceipt_ = false, dosReceipt_ = false,
         windowsReceipt_ = false, payOption_ = false, concessionOn_ = false;

    ui::FocusKeyLayer* keys_ = nullptr;
    QTimer* Timer1 = nullptr;

    // ---- controls (objectName = the name here) ----
    QToolBar* TB1 = nullptr;
    QHash<QString, QAction*> buttons_;
    QFrame* Shape2 = nullptr;
    QLabel* Label3 = nullptr;
    zvDate* zvDate1 = nullptr;
    QLabel* lblCollcentre = nullptr;
    QComboBox* combcollcentre = nullptr;
    QLabel* Label24 = nullptr;
    QLineEdit* TREGNO = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* precombo = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit *Text4 = nullptr, *lreff = nullptr;
    QLabel* CAPREFF1 = nullptr;
    QLineEdit *Trefby1 = nullptr, *LREFF1 = nullptr;
    QLabel* CAPREFF2 = nullptr;
    QLineEdit *Trefby2 = nullptr, *LREFF2 = nullptr;
    QLabel* Label26 = nullptr;
    QLineEdit *tpanel = nullptr, *Text1 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLabel* lsample = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* SEXCOMBO = nullptr;
    zvTextBox *txtage = nullptr, *txtmon = nullptr, *txtday = nullptr;
    QLineEdit* cmbcollcentre = nullptr;
    QGroupBox* Frame3 = nullptr;
    zvTextBox* zvTextBox1 = nullptr;
    ui::Grid* MSHFlexGrid1 = nullptr;
    QFrame* Shape5 = nullptr;
    ui::Grid* fg1 = nullptr;
    QLineEdit* txt = nullptr;
    zvTextBox* zvtxt = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QCheckBox *Chome = nullptr, *chksend = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel *TOTTEST = nullptr, *Testamt = nullptr, *TOTCONC = nullptr, *EXAMT = nullptr,
           *amttot = nullptr, *balamt = nullptr;
    zvTextBox *texamt = nullptr, *tamtPAID = nullptr;
    QComboBox* pmode = nullptr;
    QLabel *Label4 = nullptr, *Pbal = nullptr, *Label13 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit *trectno = nullptr, *tconcauth = nullptr;
    zvTextBox *tconcp = nullptr, *tconcamt = nullptr, *zvtxt2 = nullptr;
    QPlainTextEdit* tconcdescr = nullptr;
    QLabel *Label29 = nullptr, *Label30 = nullptr;
    ui::Grid *fg2 = nullptr, *fgtest = nullptr;
};

}  // namespace booking
