#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/core/ShownRecord.h"
#include "clsTableFontSettings.h"
#include "platform/base/Error.h"
#include "platform/ui/EntryWatch.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class zvTextBox;
namespace ui {
class Grid;
}

namespace testlib {

class ConsumablesList;
class WeekdayList;

// The editor of one test of a tabular department: its testlib row with every
// result-entry setting (ranges by age band and sex, formula, condition, options,
// detail texts, weekday schedule, table layout, pre-sample), its options
// (TESTLINT) and its consumables (labitemtest). The opener sets the members,
// shows the editor modally, then reads quit and newcode; the load runs when the
// editor is first shown.
class frmAddtestdetails : public QDialog {
    Q_OBJECT
public:
    explicit frmAddtestdetails(QWidget* parent = nullptr);
    ~frmAddtestdetails() override;

    // Set by the opener.
    QString status;        // "E": edit the test `code`; anything else: a new test
    bool subtest = false;  // a new sub test of the sub-test screen's main test
    QString lcode;         // test head
    QString code;          // the test to edit
    std::int16_t sno = 0;  // position in the head; 0: after its last test
    QString dcode;         // department
    // Read by the opener.
    bool quit = false;  // left with Cancel (or Esc)
    QString newcode;    // the code saved; empty when nothing was saved
    // The main test of a new sub test, as the sub-test screen shows it (its tstcode).
    QString subTestMain;

    // The load: lays out the grids and fills the screen from the test.
    void Form_Load();
    // Detail grid layout: 3 columns, 11 rows, "Views", "details", "Edit".
    void Mshflexgridload();
    // Marks the days of a stored schedule text and lists them in txtday.
    void LOAD_DAYS(const QString& scheduleText);
    // The schedule text of the marked days, Monday first.
    QString get_Day() const;
    // Puts the detail name editor into the grid and redraws the edit mark.
    void gridfocus();

    // The buttons, as a click runs them.
    bool okbtn_Click();  // the save; true when the test was stored
    void cancelbtn_Click();
    // Esc and the close box: with typed work the user is asked first.
    bool mayClose();
    void tabBtn_Click();
    void cmdday_Click();
    void Optionbtn_Click();
    void advbtn_Click();
    void cmdprec_Click();
    void detbtn_Click();
    void cmdedittest_Click();
    void imgadd_Click();
    void lblAnnouncements_Click();

    // The field checks run when the focus leaves the box (false keeps it there).
    bool tcode_Validate();
    bool tgrpunder_Validate();
    bool txtPreSample_Validate();

    // The held texts and the table print settings.
    QString tableLayout;      // defineTab
    QString interpretations;  // details
    QString precautions;
    ui::EntryWatch entry_;  // what the editor showed when it was loaded
    clsTableFontSettings tableSettings;

    // Group 1
    QLineEdit* tcode;
    QLineEdit* tname;
    zvTextBox* trate;
    QLineEdit* tlbound;
    QLineEdit* tubound;
    // Group 2
    QComboBox* typtest;
    QLineEdit* tgrpunder;
    QPushButton* imgadd;
    QLineEdit* tunits;
    QLineEdit* trangef;
    QLineEdit* tranget;
    QLineEdit* tformula;
    QPushButton* advbtn;
    // Group 3
    QLineEdit* tdefval;
    QLineEdit* tcondition;
    QLineEdit* tcomments;
    QLineEdit* tsrchparam;
    QLineEdit* Tprintcomments;
    // Group 4
    zvTextBox* treporttime;
    zvTextBox* txtreptime;
    QLineEdit* txtday;
    QPushButton* cmdday;
    QLineEdit* tremarks;
    QLineEdit* txtshortname;
    QLineEdit* txtmethod;
    // Pre sample
    QLineEdit* txtPreSample;
    QLabel* lblpresample;
    // Panel buttons
    QPushButton* detbtn;
    QPushButton* tabBtn;
    QPushButton* Optionbtn;
    QPushButton* cmdprec;
    // Details
    QFrame* Frame1;  // "Details"
    ui::Grid* fgdetail;
    QLineEdit* txtdetail;
    QLabel* lblhint;
    QLabel* lblAnnouncements;
    // Bottom
    QPushButton* okbtn;
    QPushButton* cancelbtn;
    QPushButton* cmdedittest;
    std::array<QPushButton*, 10> intbtn;  // int1btn .. int10btn, hidden, no action

    // Age bands (hidden until "&Advance")
    QFrame* fraBands;
    zvTextBox* zvagemon1;
    zvTextBox* zvagemon2;
    zvTextBox* tagec;
    zvTextBox* tagea;
    zvTextBox* tageo;
    zvTextBox* TageE;
    zvTextBox* TageF;
    // The four bounds of each band (male lower, male upper, female lower, female
    // upper), infant bands first, then C, A, O, E, F.
    std::array<std::array<QLineEdit*, 4>, 7> bandBounds;
    QPushButton* f2done;

    // Options: the grid that is edited, and the five boxes that are only carried.
    QFrame* frameoptions;
    ui::Grid* FOPTION;
    QLineEdit* Txt;
    QPushButton* cmdHide;
    QFrame* fraOptionBoxes;  // "Options Test Can Have"
    std::array<QLineEdit*, 5> toption;
    QPushButton* f1ok;

    ui::Grid* fgday;
    ui::Grid* fg1;  // consumables, never shown

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The stored test as the editor read it (edits only), for its save to compare.
    std::optional<core::RecordTexts> shownAs_;
    void buildScreen();
    void buildBands();
    void buildOptionFrames();
    void wireKeys();
    // False when no testlib row has the code.
    bool loadTest();
    void loadOptions();
    // The option grid's cell editor, put into the grid when open.
    void commitOptionEditor();
    void optionKey(int& key);
    void optionDoubleClick();
    void editOptionInterpretation();
    void detailDoubleClick();
    void detailKeyAscii(int ascii);
    void newTestPosition();
    // Finishes open cell editors so that a command works on what was typed.
    void commitOpenEditors();
    // The save's checks before anything is written; false when one refuses.
    bool checkBeforeSave();
    void save();

    std::unique_ptr<WeekdayList> days_;
    std::unique_ptr<ConsumablesList> items_;
    bool loaded_ = false;
};

}  // namespace testlib
