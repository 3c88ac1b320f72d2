#pragma once
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>
#include <array>
#include <functional>

#include "BookingRecords.h"
#include "TestHeadCache.h"
#include "platform/db/Connection.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class zvDate;
class zvTextBox;

namespace ui {
class FocusKeyLayer;
class Grid;
}  // namespace ui

namespace booking {

class FocusEvents;

// One booked row as the test picker step keeps it while the picker is open.
struct PreviousRow {
    QString icode;
    double amt = 0, discp = 0, discamt = 0, ttax = 0, ttaxamt = 0;
};

// The booking screen "Test Booking": a patient and his header fields, the test
// grid with rates, discounts and tax, the totals and the payment of one booking,
// the command buttons that add, edit, browse, save, print and delete bookings,
// and the keys that drive it all from the keyboard.
//
// The class is spread over several files along its concerns: set-up and layout
// (frmAcceptTest.cpp), patient (Patient), numbering (Numbering), header fields
// (Header), loading a booking (Load), commands and control states (Commands),
// the test grid and the test picker (Grid), cell editing (GridEdit), totals and
// the concession (Totals) and the keys (Keys).
class frmAcceptTest : public QWidget {
    Q_OBJECT
public:
    explicit frmAcceptTest(QWidget* parent = nullptr);
    ~frmAcceptTest() override;

    // Set by the opener before the screen loads: the department the screen is
    // kept to ("" for all).
    QString dcodeforSelection() const { return dcodeforSelection_; }
    void setDcodeforSelection(const QString& code) { dcodeforSelection_ = code; }

    // The lab number that the booking screen shows when it next loads (one for the
    // whole program).
    static QString& reopenlabno();

    // The load: lists, settings, the browsing state, a reopened booking and the
    // most-booked buttons. Runs once before the screen first shows unless called
    // earlier, and again at every close and reopen.
    void formLoad();
    // Each box that is stored takes at most what its columns keep.
    void limitStoredBoxes();
    bool loaded() const { return loaded_; }
    // Closes and opens the screen again: a fresh screen, showing reopenlabno when
    // it is set. An unused patient code goes back to its counter first.
    void reopen();
    // Closes the screen (its window in the main frame).
    void closeScreen();

    // ---- commands ----
    void addbtn();
    void EDITBTN();
    void backbtn();
    void nextbtn();
    void listbtn();
    void Print_rec();
    void Perform_Tests();
    // The save of the booking on screen; true when it was stored.
    bool SaveBtn();
    void delbtn();
    void exitbtn();
    void resetbtn();
    void settingsbtn();
    void cmdsaveClick();
    void cmdprintClick();
    void cmdbookslipClick();
    void cmdaddClick();
    void cmdadvanceClick();

    // ---- control states and age ----
    void enablecontrols(bool reset);
    void disablecontrols();
    void showcollcentre();
    void getpatAge();
    void markUnavailableCommands();

    // ---- patient ----
    void patinform(const QString& patcode, db::Connection* conn);
    void ShowPreviousBalance();

    // ---- numbering ----
    void provisionalLabNo();
    // The proposal beside the lab number box, while no number is typed there.
    void showProposedLabNo();
    void clearProposedLabNo();

    // ---- loading ----
    void FILLDETAILS(const QString& labNo);

    // ---- test grid ----
    void Mshflexgridload();
    void new_system();
    void addnewTestinGrid(const QString& testCode, const QString& testName);
    bool existinPrevious(const QList<PreviousRow>& previous, const QString& testCode, int pos);
    bool IStestCodeExist(const QString& testCode) const;
    QString gettesthead(const QString& code) const { return headCache_.gettesthead(code); }
    void tests();
    void top20pics();
    void openfrmselect();

    // ---- cell editing ----
    void fg1edit(int keypressed);
    void gridfocus();
    bool chkPercinGrid() const;

    // ---- totals ----
    void updateamt(bool isfrompaid);

    // ---- keys ----
    void keyDown(int& keyCode, int shift);

    // ---- state, for the commands and their tests ----
    const QString& entrymode() const { return entrymode_; }
    bool savedok() const { return savedok_; }
    bool existingbooking() const { return existingbooking_; }
    double loadedcancellab() const { return loadedcancellab_; }
    const QString& prevpatcounter() const { return prevpatcounter_; }
    const QString& issuedpatcode() const { return issuedpatcode_; }
    bool fasttestsearch() const { return fasttestsearch_; }
    bool showConcCols() const { return showConcCols_; }
    const clsLabPatient& patientRecord() const { return patient_; }
    clsLabPatient& patientRecord() { return patient_; }

signals:
    // The screen was closed and opened again (a fresh screen).
    void reopened();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class AcceptTestSaveHost;

    // Building (one function per panel).
    void buildButtons();
    void buildHeader();
    void buildMiddle();
    void buildBottom();
    void buildFastTestPanel();
    void buildPanels();
    void wireEvents();
    void wireKeys();
    void wireHeaderEvents();
    void wireGridEvents();
    void wireTotalsEvents();
    void resetScreen();
    void layoutHeaderLine();
    void placeHeaderLine();
    // The patient's name, the tests and the age before a save; false with the
    // field named and focused.
    bool patientMayBeSaved();
    bool paidMayBeSaved();
    void formResize();
    void layoutFastTestPanel();

    // Patient.
    bool TxtPatientID_Validate();
    void TxtPatientID_KeyDown(int keyCode);
    void TxtPatientID_LostFocus();
    void txtemail_Validate();
    void Timer1_Timer();
    void clearPatientFields();
    void givePatientCodeBack();

    // Header fields.
    void precombo_Validate();
    void Text3_Validate();
    void Text3_LostFocus();
    void Text4_Validate();
    void Text4_LostFocus();
    void lreff_GotFocus();
    void imgadd_Click();
    void Text5_Validate(bool always);
    void tpanel_Validate(bool always);
    void lbhours_Click();
    void setFastTestSearch(bool on);
    void pickConsultant();
    void combcollcentre_Validate(bool combo);
    void cmbpaymode_Click();
    // The cheque or card date of the payment follows the booking's day until the
    // clerk gives it another.
    void followBookingDay();
    void zvhours_Change();
    void zvminutes_Change();
    void repriceForPanel(const QString& previousPanel);

    // Loading.
    void fillDepartmentNumbers();
    void fillReceiptPayMode();
    void applyLoadedButtonStates(bool hospitalLinked);

    // Grid.
    bool fillRowFromLibrary(int row, const QString& code, bool keepDiscounts);
    void Command3_Click(int index);
    void fg1_KeyDown(int keyCode);
    void fg1_GotFocus();
    void fg1_LostFocus();
    void fg1_Click();
    void txt_KeyDown(int keyCode);
    bool txt_Validate();
    bool commitPendingEdit();
    void validate(QWidget* field, std::function<bool()> check);
    QString recomputeEditedCell(int row, int col, bool& refused);

    // Totals.
    void pmode_Validate();
    void tconcauth_Validate();
    void concessionCommand();
    void patientDetailsCommand();

    // Helpers.
    static db::Connection* hospitalLink();
    QString setting(const QString& code, const QString& defaultValue) const;
    bool settingOn(const QString& code, const QString& defaultValue) const;
    void trace(const QString& procedure, const QString& text = {}) const;
    void reportError(const QString& procedure, const base::Error& e);
    BookingEntry entryFromScreen() const;
    void entryToScreen(const BookingEntry& entry);
    QList<QWidget*> inputControls() const;
    void setComboText(QComboBox* combo, const QString& text);

    // ---- public members and state ----
    QString dcodeforSelection_;
    QString entrymode_ = QStringLiteral("M");
    bool savedok_ = false;
    bool existingbooking_ = false;
    double loadedcancellab_ = 0;
    QString prevpatcounter_;
    QString issuedpatcode_;
    // The lab number Add proposed from its series, and which series.
    struct {
        QString number;
        bool departmentWise = false, dayWise = false;
    } proposed_;
    bool fasttestsearch_ = true;
    bool showConcCols_ = false;
    bool newEntryStarted_ = false;
    bool loaded_ = false;
    bool closing_ = false;
    // With syspatdob on: false while the patient's date of birth is not known
    // (no stored one), so that his stored age is kept.
    bool dobKnown_ = true;
    base::DateTime loadedDob_;
    clsLabPatient patient_;
    QString diagnosis_, treatdoc_, mscheme_, mplan_, moptionn_, mmainmember_, mmemberno_,
        mauthorisation_, depno_;
    // Settings read by the load.
    bool concessionOn_ = false;
    bool allowTestModify_ = false;
    bool dayWiseLabNo_ = false;
    bool allowLabNoChange_ = true;
    bool deptWiseLabNo_ = false;
    bool allowLabDelete_ = false;
    bool collCentreOn_ = false;
    bool showDob_ = false;
    TestHeadCache headCache_;
    // The discounts the rows had before the pay type FREE took them to 100 %.
    struct FreeSnapshot {
        QString code, discPct, discAmt, taxAmt;
    };
    QList<FreeSnapshot> beforeFree_;
    QString lastPanel_;
    // The booking day the payment's date took last; zero when the clerk gave it another.
    base::DateTime cardDateFollows_;
    // The cell an open editor stands over.
    int editRow_ = -1;
    int editCol_ = -1;

    ui::FocusKeyLayer* keys_ = nullptr;
    QList<QWidget*> validatedFields_;
    QWidget* focusSink_ = nullptr;
    class ClickEvents* clicks_ = nullptr;
    FocusEvents* focusEvents_ = nullptr;
    QTimer* Timer1 = nullptr;

    // ---- controls (objectName = the name here) ----
    QFrame* Frame2 = nullptr;
    QPushButton *CMDADD, *cmdedit, *cmdback, *cmdnext, *Cmdlist, *cmdsave, *Cmdprint, *cmdtest,
        *cmdcancel, *Cmdsettings, *cmddelete, *Cmdbookslip, *cmdexit, *cmdadvance;

    QFrame* Picture1 = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel *lblCollcentre, *lblPatientID, *lblDate, *lbhours, *lblColon, *lblLabNo;
    QComboBox* combcollcentre;
    QLineEdit* cmbcollcentre;
    QLineEdit* TxtPatientID;
    zvDate* zvDate1;
    zvTextBox *zvhours, *zvminutes;
    QLineEdit* txtlabno;
    // The lab number the series proposes for a new booking, shown beside the lab
    // number box until the save gives the booking its number.
    QLabel* lblproposedlabno;
    QLabel* lblName;
    QComboBox* precombo;
    QLineEdit* Text3;
    QLabel* lblSex;
    QComboBox* SEXCOMBO;
    QFrame* frmage;
    zvTextBox *txtage, *txtmon, *txtday;
    QLabel* lbldob;
    zvDate* zvdob;
    QLabel* Label24;
    QLineEdit* TREGNO;
    QLabel* lblRefBy;
    QLineEdit* Text4;
    QToolButton* imgadd;
    QLineEdit* lreff;
    QLabel* Label9;
    QLineEdit* Text5;
    QToolButton* Image1;
    QLabel* lsample;
    QLabel* lblPanel;
    QLineEdit* tpanel;
    QToolButton* Image2;
    QLabel* lblPanelId;
    QLineEdit* txtpanelid;
    QComboBox* Label25;
    QLineEdit* Text6;
    QLabel* lblNationality;
    QComboBox* txtNationality;
    QLabel* lblRegion;
    QLineEdit* txtregion;
    QLabel* lblEmail;
    QLineEdit* txtemail;
    QLabel* lblMobile;
    QLineEdit* txtmobileno;
    ui::Grid* MSHFlexGrid1;
    QLabel* Pbal;

    QFrame* Picture2 = nullptr;
    QFrame *Shape5, *Shape3;
    ui::Grid* fg1;
    QLineEdit* txt;
    zvTextBox* zvtxt;
    QLabel* Label43;
    QFrame* Picture4;
    QLabel *TOTTEST, *Testamt, *TOTCONC, *EXAMT, *taxamt, *amttot, *balamt;
    ui::Grid* fgtest;

    QFrame* Picture3 = nullptr;
    QFrame *Shape6, *Shape1;
    QLabel* lblPayType;
    QComboBox* pmode;
    QLabel* lblReceipt;
    QLineEdit* trectno;
    QLabel* lblHomeColl;
    zvTextBox* texamt;
    QLabel* lblPaid;
    zvTextBox* tamtPAID;
    QLabel *lblotherPayment, *lblOtherPayVal;
    QLabel* lblbillcancel;
    QGroupBox* Frame1;
    QLineEdit* tconcauth;
    QPlainTextEdit* tconcdescr;
    zvTextBox *tconcp, *tconcamt;
    QLabel *Label29, *Label30;
    QLabel *Label13, *lblLabel37;

    QGroupBox* frmclinicaldet;
    QPlainTextEdit* txtinvetdet;
    QPushButton *cmdinvsave, *cmdinvcancel;
    QFrame* picpaymode;
    QComboBox* cmbpaymode;
    QGroupBox* Frame3;
    zvDate* TDATE;
    QLabel* Label31;
    QLineEdit *TCHQNO, *TBANK;
    QPushButton* cmdok;
    QFrame* Picture5;
    QPushButton* Command2;

    QGroupBox* frmdet;
    std::array<QPushButton*, 20> Command3{};
    // The property of a fast test button that holds its test's whole name.
    static constexpr const char* kFastTestName = "TestName";
    QLabel *Label39, *Label41, *Label40;
    QLabel* lblShortcut;
};

}  // namespace booking
