#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/core/ShownRecord.h"
#include "platform/base/Error.h"
#include "platform/ui/EntryWatch.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class zvTextBox;
namespace ui {
class Grid;
}

namespace testlib {

class ConsumablesList;
class WeekdayList;

// "Culture Test Detail": the editor of one culture test, with up to twenty
// specimen names, ten detail texts, interpretation and precautions, the
// antibiotics whose sensitivity is reported (at most 60) and its consumables. The
// opener sets the members, shows it modally and reads quit and newcode.
class frmCulture : public QDialog {
    Q_OBJECT
public:
    explicit frmCulture(QWidget* parent = nullptr);
    ~frmCulture() override;

    static constexpr int kMaxAntibiotics = 60;

    QString status;        // "E": edit the test `code`; anything else: a new test
    bool subtest = false;  // a new sub test of subTestMain
    QString lcode;
    QString code;
    bool quit = false;
    QString newcode;
    std::int16_t sno = 0;
    std::array<QString, 10> INTP;  // detail texts 1 to 10
    QString DEFTAB;                // table layout, kept as stored
    QString DETL;                  // interpretation
    QString prec;                  // precautions
    ui::EntryWatch entry_;         // what the editor showed when it was loaded
    QString dcode;
    QString subTestMain;  // the main test of a new sub test (the sub-test screen's tstcode)

    void Form_Load();
    QString get_Day() const;
    void LOAD_DAYS(const QString& scheduleText);
    void LoadFg3();
    void FillFg3();
    // The antibiotics in the grid (rows whose code is not blank).
    std::int16_t GetNoMed() const;

    bool okbtn_Click();
    void cancelbtn_Click();
    // Esc and the close box: with typed work the user is asked first.
    bool mayClose();
    void cmdday_Click();
    void cmdMed_Click();
    void Command1_Click();  // Import Medicines
    void cmd_edit_Click();
    void toggleSpecimens();  // F9
    bool tgrpunder_Validate();

    QLineEdit* tcode;
    QLineEdit* tname;
    QLineEdit* txtshortname;
    zvTextBox* trate;
    QLineEdit* tunits;
    QLineEdit* tgrpunder;
    zvTextBox* treporttime;
    zvTextBox* txtreptime;
    QLineEdit* tcomments;
    QLineEdit* tsrchparam;
    QLineEdit* tremarks;
    QLineEdit* Tprintcomments;
    QComboBox* typtest;
    QLineEdit* txtday;
    QPushButton* cmdday;
    ui::Grid* fgday;
    QFrame* Frame1;  // specimens
    std::array<QLineEdit*, 20> txtspec1;
    QPushButton* cmdOK;
    std::array<QPushButton*, 10> intbtn;  // int1btn .. int10btn
    QPushButton* detbtn;
    QPushButton* cmdprec;
    ui::Grid* fg3;
    QLineEdit* Text1;
    QPushButton* cmdMed;
    QPushButton* Command1;
    ui::Grid* fg1;
    QPushButton* cmd_edit;
    QPushButton* okbtn;
    QPushButton* cancelbtn;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The stored test as the editor read it (edits only), for its save to compare.
    std::optional<core::RecordTexts> shownAs_;
    void buildScreen();
    void wireKeys();
    bool loadTest();
    void save();
    // Opens the antibiotic editor over the current cell; refused at the limit.
    void editAntibiotic(int keyAscii);
    // Puts the antibiotic editor's name and code into the grid and moves down.
    void commitAntibiotic();
    void askDeleteAntibiotic();
    void appendAntibioticRow();
    // The limit message, with the grid cut to its header and 60 rows.
    void refuseAtLimit();
    void editDetail(int index);

    std::unique_ptr<WeekdayList> days_;
    std::unique_ptr<ConsumablesList> items_;
    bool loaded_ = false;
    bool picking_ = false;
};

}  // namespace testlib
