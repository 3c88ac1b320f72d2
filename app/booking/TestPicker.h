#pragma once
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class Grid;
class FocusKeyLayer;
}  // namespace ui

namespace booking {

// What the two test pickers share: the heads (or, in the department LAB, the
// groups and profiles) of the current department, the tests of the current head
// or group, and the chosen list that the caller reads when the window closes.
//
// The chosen list keeps every choice in the order made; a removed choice keeps
// its place, marked removed, so that row numbers never move (finalpos is the row
// the next choice takes).
class TestPicker : public QDialog {
    Q_OBJECT
public:
    // The caller's protocol: set finalpos to 1, then hand in the codes already
    // chosen on the calling screen, in its order; show the window; read the codes.
    int finalpos = 1;
    // One code already chosen, with the group it was chosen under ("" none).
    void preselect(const QString& code, const QString& group = {});
    // The codes chosen and not removed, in the order chosen.
    QStringList chosenCodes() const;

    // The chosen list row by row (row 0 is never used; the last row is empty).
    int chosenRows() const { return int(fg_.size()); }
    QString chosenCode(int row) const { return fg_.value(row).code; }
    QString chosenGroup(int row) const { return fg_.value(row).group; }
    bool chosenRemoved(int row) const { return fg_.value(row).removed; }
    QString selectedNames() const;

    // The shared procedures, for the window's keys and the tests.
    void fillfg2(const QString& department);
    void loadTests();
    void fg3_Click();
    void fg3_entergrid();
    void selectAll();
    void search_test(int keyCode, ui::Grid* grid);
    bool ExistinFgforFg3Code(const QString& code) const;
    void chk_grid(int row, const QString& code);
    void del_grid(const QString& code);
    virtual void testfill();
    virtual bool chk_profile(const QString& code) const;

    ui::Grid* headGrid() const { return fg2; }
    ui::Grid* testsGrid() const { return fg3; }
    QString currentDepartment() const { return currentDept_; }

protected:
    TestPicker(QWidget* parent, const char* name, const QString& caption);

    // Appends one choice; the group is the code it was chosen under ("" none).
    virtual void appendChoice(const QString& code, const QString& group, ui::Grid* from);
    // testlibhead ordered by sno then code (the test picker), or by sno alone.
    virtual bool headsByCode() const { return true; }
    void setCurrentDepartment(const QString& code, const QString& name);
    // Connects the two grids; the window's key handler hands them their keys
    // through gridKeys.
    void wireGrids();
    void gridKeys(int& keyCode, int shift);
    void fg3_KeyDown(int keyCode, int shift);
    void fg2_KeyDown(int keyCode);
    void fg2_GotFocus();
    void fg3_GotFocus();
    bool headWise() const;
    static bool isLab(const QString& department);
    QString testName(const QString& code);
    double testRate(const QString& code);
    void paintRow(ui::Grid* grid, int row, bool chosen);
    void markRow(ui::Grid* grid, int row, int markCol, bool chosen);
    static void setUpGrid(ui::Grid* grid, int cols);

    struct ChosenRow {
        QString code, group;
        bool removed = false;
    };
    QVector<ChosenRow> fg_{ChosenRow{}, ChosenRow{}};
    QHash<QString, QString> names_;
    QHash<QString, double> rates_;
    QString currentDept_;
    QString loadedHead_;
    bool firstPick_ = false;
    QString firstPickCode_;

    ui::FocusKeyLayer* keys_ = nullptr;
    QLabel* deptlbl = nullptr;
    QLabel* Label3 = nullptr;
    ui::Grid* fg2 = nullptr;
    ui::Grid* fg3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* opth = nullptr;
    QRadioButton* optc = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
};

}  // namespace booking
