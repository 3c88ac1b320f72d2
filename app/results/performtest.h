#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "Formulas.h"
#include "LabNumberLoad.h"
#include "TESTCAPS.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class zvDate;
namespace ui {
class Grid;
}
namespace core {
struct ApprovalAtStake;
}

namespace results {

using core::ApprovalAtStake;

// "Perform Tests": the booked tests of one lab number as entry fields, a page of
// at most 15 rows at a time (a test-head caption row counts as one), saved page
// by page. OpenPerformTest sets labno and DNO, runs Form_Load and shows the
// window modally.
//
// Every control of a field carries the field's number in its "Tag" property and
// its element number in "Index" (the head caption, name, units and bound labels
// the field number; the entry controls their number on the page). Tabbing runs
// from top to bottom: each field's controls in the order they stand, an image
// field's edit button before its preview button, then the commands.
class performtest : public QDialog {
    Q_OBJECT
public:
    explicit performtest(QWidget* parent = nullptr);
    ~performtest() override;

    // Set by the opener before the load.
    QString labno;
    QString DNO;
    // Exit sets it: the range of lab numbers stops.
    bool exitform = false;
    bool isprint = false;
    bool isAllowSaveData = true;

    // The fields of the lab number in layout order (field n at index n - 1).
    FieldCollection capscoll;
    // The lab number's additional information and remarks, as edited.
    AdditionalInformation info;
    PatientAge patient;

    std::int16_t pageno = 1;
    std::int16_t pagestart = 0;
    std::int16_t lastfld = 0;
    std::int16_t nexttop = 480;
    std::int16_t tabno = -1;
    std::int16_t headrows = 0;
    std::int16_t txtcnt = 0, edtcnt = 0, cbocnt = 0, timecnt = 0;
    QPointer<QWidget> firstctl;

    // Loads the lab number and lays out page 1. Errors reach the caller, who
    // discards the window.
    void Form_Load();
    void LoadNextPage();
    void ReloadPage();
    // Lays out field n (1-based) on the page being built.
    void loaddatai(int index);
    // Takes the page's values into the records and removes its controls.
    void SAVENUNLOAD();
    void unload_hdlabel();
    // Saves the fields of the page on screen (and the formulas elsewhere that read
    // them) with the additional information. False when nothing could be saved
    // (the failure was shown); true when saved, or when saving is not allowed.
    bool savedata();
    // Asks before a save withdraws an approval; false when the user says No.
    // `agreed` is what the answer lets the save withdraw.
    bool mayWithdrawApproval(const std::vector<int>& numbers, ApprovalAtStake& agreed);
    // Asks before a save changes a result of a report that has left; false when the
    // user says No. `agreed` is set by a Yes (and skips the question once set).
    // `saveFoundOne`: the save refused one unasked, so it is asked about anyway.
    bool mayChangePrinted(const std::vector<int>& numbers, bool& agreed, bool saveFoundOne);

    // Commands.
    void Command1_Click();  // Save & Next
    void Command2_Click();  // Save & Back
    void Command4_Click();  // Exit
    void Command3_Click();  // Save & Print
    void Command5_Click();  // Save & Preview
    void SELPRINT(bool prev);
    void Command8_Click();  // Additional Information
    void edt_Click(int field);
    void edt_RightClick(int field);
    void IMGPREV_Click(int field);
    void tname_DblClick(int field);
    void fg1_DblClick();
    // The previous values of the field's test, under the line that says whose they
    // are.
    void showPreviousValues(const TESTCAPS& f);
    // The text results the save stored join the values offered again.
    void rememberStoredValues(const std::vector<int>& numbers);
    void Esc_Key();
    void F5_Key();
    void F9_Key();
    void disableprintbuttons();
    void Enableprintbuttons();

    // The record of a field number; nullptr when there is none.
    TESTCAPS* field(int number) const;
    // The field numbers laid out on the page on screen, in order.
    const std::vector<int>& pageFields() const { return pageFields_; }
    // What the window shows of the lab number (as read, and as its saves stored).
    const ShownLabNumber& shown() const { return shown_; }
    // Whether values typed or edited since the last save would be lost.
    bool hasUnsavedChanges() const;
    // The lab number's results read again and shown from the first page.
    void reloadResults();
    // Shows the results again when what is stored moved from what the page shows
    // (and nothing typed on it would be lost).
    void showChangedResults();

    // Beeps sounded for abnormal values since the program started.
    static int beeps();

    // Fixed controls.
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label7;
    QLabel* lblcontinue;
    // Why the page's boxes are read-only, when some are (hidden otherwise).
    QLabel* lblreadonly;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command8;
    ui::Grid* fg1;
    QFrame* iMAGRFRAME;
    QLabel* Pictureimage;
    QPushButton* cmdimageback;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What the window shows of the lab number, as it read it and as its saves
    // stored since: what its saves compare with, and what an approval opened from
    // here approves.
    ShownLabNumber shown_;
    // The entry control (Text1, Text2, Combo1, zvDate1, edt) a widget belongs to.
    QWidget* entryControlOf(QWidget* w) const;
    // Runs the focus events once a focus change has settled (a refused check puts
    // the focus back first, and then nothing moved).
    void settleFocus();
    // Field events.
    void entryFocusIn(QWidget* control);
    void entryFocusOut(QWidget* control);
    bool validateText1(QLineEdit* box);
    // Shows beside a formula field whether its value was typed over the formula.
    // The note beside a formula's box (a value typed over the formula) and, in the
    // box while it is empty, why the formula gives no value.
    void showFormulaNote(TESTCAPS& f, const FormulaOutcome& computed, QLineEdit* box = nullptr);
    FormulaOutcome workFormula(const TESTCAPS& f) const;
    bool validateText2(QLineEdit* box);
    bool validateCombo1(QComboBox* box);
    void dateLostFocus(zvDate* picker);
    void commentsOfText(int field);
    // True, once said, when the field is read-only to the user.
    bool refuseLocked(const TESTCAPS& f);
    // Runs the check of the entry control with the focus, as leaving it would:
    // false when it refused (a command then does nothing).
    bool validateFocusedField();
    // Puts the formulas of the page (and the fields elsewhere that read it) in
    // step with the values, and gives the fields the save covers.
    std::vector<int> fieldsToSave();
    void recomputeFormula(TESTCAPS& f);
    void markValue(QWidget* control, const TESTCAPS& f);
    QString headName(const QString& lcode);
    const QStringList& optionsOf(const QString& code);
    // Save & Next with the outcome: false when the save failed and the page stays.
    // On the last page the window closes, unless the command goes on with the
    // window open (selective printing through the report window).
    bool saveAndNext(bool closeOnLastPage = true);
    void printReport(bool preview);
    void relabelCommands();
    // Marks read-only the fields the user may not change and says why.
    void lockFields();
    void closeWithoutSaving();

    std::vector<int> pageFields_;
    std::vector<QPointer<QWidget>> pageWidgets_;
    QPointer<QLineEdit> lastText1_;
    QPointer<QWidget> focused_;
    QHash<QString, QString> headNames_;
    QHash<QString, QStringList> options_;
    bool dirty_ = false;
    bool closing_ = false;
};

}  // namespace results
