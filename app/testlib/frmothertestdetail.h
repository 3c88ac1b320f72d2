#pragma once
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/core/ShownRecord.h"
#include "platform/base/Error.h"
#include "platform/ui/EntryWatch.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class zvTextBox;
namespace ui {
class Grid;
}

namespace testlib {

class ConsumablesList;

// "Test Details" of a paragraph department: the test's code, name, rate,
// group-under, report days and short name, its ten named report formats (rich text,
// or word-processor documents stored whole) and its consumables. An ordinary
// window beside the library; "&OK" stores everything and closes it, "E&xit" and Esc
// close it without writing. Temporary document files never outlive it.
class frmothertestdetail : public QWidget {
    Q_OBJECT
public:
    explicit frmothertestdetail(QWidget* parent = nullptr);
    ~frmothertestdetail() override;

    QString code;    // the test to edit; empty for a new test
    QString lcode;   // test head
    QString status;  // "E": edit `code`; anything else: a new test
    QString dcode;   // department

    // Opens the name editor on the current cell (column 0 only) with a typed
    // character (32: the cell's text alone).
    void fg1edit(int keyCode);
    // Puts the name editor into the grid and redraws the edit mark.
    void gridfocus();
    // Formats grid: 4 columns, 11 rows, "Views", "details", "Edit", "Word File Name".
    void Mshflexgridload();

    void Form_Load();
    // Opens the body of the current format (its edit mark), or the name editor.
    void openCurrentFormat();
    bool Command1_Click();  // the save; true when stored
    void Command2_Click();  // Exit
    void cmdedit_Click();
    bool tcode_Validate();
    bool tgroup_Validate();

    // The test's serial number, 0 until the load sets it.
    std::int16_t serialNumber() const { return sno_; }

    QLineEdit* tcode;
    QLineEdit* tname;
    zvTextBox* trate;
    QLineEdit* tgroup;
    zvTextBox* treporttime;
    QLineEdit* txtshortname;
    QPushButton* Command1;
    QPushButton* Command2;
    QLineEdit* txt;
    ui::Grid* fg1;
    QCheckBox* chkuseWord;
    QPushButton* cmdedit;
    ui::Grid* fglabitem;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The stored test as the editor read it (edits only), for its save to compare.
    std::optional<core::RecordTexts> shownAs_;
    bool loadTest();
    void save();
    // Deletes the temporary document files of the formats.
    void removeTemporaryFiles();

    std::unique_ptr<ConsumablesList> items_;
    std::int16_t sno_ = 0;
    bool loaded_ = false;
    // Exit and a save close at once; Esc, the close box and the program's end ask
    // before typed work is dropped.
    void closeAtOnce();
    bool closingAtOnce_ = false;
    bool closed_ = false;
    ui::EntryWatch entry_;
    bool saving_ = false;
};

}  // namespace testlib
