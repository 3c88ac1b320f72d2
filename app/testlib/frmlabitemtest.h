#pragma once
#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class zvTextBox;
namespace ui {
class Grid;
}

namespace testlib {

// One consumable on its way between a test editor and the consumables dialog.
struct clslabitemtest {
    QString icode;
    QString iname;  // for display in the dialog only
    double qty = 0;
    QString unit;
    friend bool operator==(const clslabitemtest&, const clslabitemtest&) = default;
};

// "Edit Test Details": the consumables of one test, item code, name, quantity and
// unit. The caller hands the list in as Coll, shows the dialog modally and, when
// quit is false, takes Coll back; the dialog writes nothing to the database.
class frmlabitemtest : public QDialog {
    Q_OBJECT
public:
    explicit frmlabitemtest(QWidget* parent = nullptr);

    // In: the test's consumables (the load moves them into the grid). Out, after
    // "Ok": the edited list, with empty names.
    std::vector<clslabitemtest> Coll;
    // True unless the dialog was left with "Ok" (Cancel, Esc and the window's
    // closing box alike, since Coll is empty by then).
    bool quit = true;

    // Puts the open cell editor's text into the grid and moves on: item code to
    // quantity, quantity to unit, unit to the next row's item code.
    void gridfocus();
    // Opens the cell editor of the current column with a typed character (13: a
    // double-click, which keeps the cell's text).
    void editgrid(int keyAscii);
    // Fills the grid from Coll; the first show does it.
    void Form_Load();

    QLabel* Label1;
    QLineEdit* Text1;  // item code editor
    zvTextBox* aktxt;  // quantity editor
    QLineEdit* Text2;  // unit editor
    ui::Grid* fgitem;
    QPushButton* cmdok;
    QPushButton* cmdcancel;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void okClicked();
    void cancelClicked();
    bool itemCodeLeft();
    void removeSelectedRow();
    // The editor laid over the grid, or nullptr.
    QWidget* openEditor() const;
    // Writes an open editor's text into its cell without moving on.
    void commitOpenEditor();

    bool loaded_ = false;
    bool picking_ = false;  // the item list is open for Text1
};

}  // namespace testlib
