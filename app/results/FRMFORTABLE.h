#pragma once
#include <QDialog>
#include <QString>
#include <array>

#include "TESTCAPS.h"
#include "app/testlib/clsTableFontSettings.h"

class QLineEdit;
class QPushButton;

namespace results {

// The table of a table-type test: six row captions at the left, six column
// captions at the top and a value box for each captioned row and column. In value
// mode only the captioned cells show and the captions are locked; in defining
// mode every box shows and the captions are edited too. OK refuses a back-quote
// (the texts' separator) in a value or a caption.
class FRMFORTABLE : public QDialog {
    Q_OBJECT
public:
    explicit FRMFORTABLE(QWidget* parent = nullptr);

    QString rowcoldata;  // table layout text, in and out
    QString resultVAL;   // table values text, in and out
    bool makevaltxtvisible = false;
    bool DEFININGVAUES = false;
    // The field whose comments the Comments button edits; none: the button does nothing.
    TESTCAPS* ldcnt = nullptr;
    // The print settings of the test; given, the Printing Settings button shows.
    testlib::clsTableFontSettings* objTableFontsettings = nullptr;

    std::array<QLineEdit*, 6> row{};                 // row1 .. row5, ROW6
    std::array<QLineEdit*, 6> col{};                 // col1 .. col5, COL6
    std::array<std::array<QLineEdit*, 6>, 6> txt{};  // txt11 .. txt66
    QPushButton* Command1;
    QPushButton* CMDCOMMENTS;
    QPushButton* cmdPrintSet;

    void Form_Load();
    // False (the message shown, the dialog open) when a text holds a back-quote.
    bool Command1_Click();
    void CMDCOMMENTS_Click();
    void cmdPrintSet_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowAllTableBoxes();
    bool loaded_ = false;
};

// Shows the table dialog modally on the layout and values texts; the layout text
// as the dialog leaves it, the values text handed back in `values`. Esc or the
// close box leave both as they came in.
QString OpenTableEntry(const QString& layout, const QString& caption, bool valueMode,
                       QString& values, bool definingMode, TESTCAPS* record,
                       testlib::clsTableFontSettings* settings, QWidget* parent = nullptr);

}  // namespace results
