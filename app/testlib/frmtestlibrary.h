#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Recordset;
}
namespace ui {
class Grid;
}

namespace testlib {

// The browser of the test catalogue: in test mode the heads of one department
// (left) and the tests of the selected head (right); in profile, group and
// package mode every composite of the kind (left) and its members (right). The
// opener sets the mode and department before the screen first shows. The
// commands that change the catalogue are in frmtestlibraryCommands.cpp.
class frmtestlibrary : public QWidget {
    Q_OBJECT
public:
    explicit frmtestlibrary(QWidget* parent = nullptr);

    bool isprofile = false;
    bool ispkg = false;
    bool isgrp = false;
    QString dcode;

    // Filling (the order is a column order of the lists: "Sno,Name", "Name", "Code").
    void Fillgrids(const QString& order);
    void fillfg1(const QString& order);
    void fillfg2(const QString& order);
    void FillProfiles(const QString& order, const QString& flagColumn);
    void FillProfileTests(const QString& order);
    void Mshflexgridload();
    void LoadFg3();
    void fg2details(int row);
    void HighLightROW(int row);
    void unHighLightROW(int row);
    // The lists anew; the head chosen stays chosen, or `head` (one just added) is
    // chosen where the list shows it, so that the next test goes under it.
    void RefreshMe(const QString& head = {});
    // Every library screen showing lists the catalogue as it now stands: an editor
    // that saves while the library stays open beside it calls this, with the code
    // of a head it added.
    static void RefreshOpenScreens(const QString& addedHead = {});
    void ShowProfileTests(const QString& compositeCode);

    // Selection, as the lists' clicks and cell changes run it.
    void fg1Selected();
    void fg2Clicked();

    // The commands.
    void addtestbtn_Click();  // add head or composite
    void editHead();          // double click or Enter on the left list
    void deltestbtn_Click();  // delete head or composite
    void adddtlbtn_Click();   // add test or members
    void editTest(bool doubleClick);
    void deldtl_Click();                 // delete test or member
    void moveHead(bool down);            // Command4 (down), Command5 (up)
    void moveTest(bool down);            // downbtn, upbtn
    void showSubTests();                 // F3
    void adjustSerials();                // F9
    void orderBy(const QString& order);  // the order buttons

    bool compositeMode() const { return isprofile || ispkg || isgrp; }
    // The kind code of the mode for the composite editor: "PR", "PK", "GP"; "" in test mode.
    QString kindCode() const;
    double selectedSerial() const { return selectedSno_; }

    QLabel* Label1;
    QLabel* testname;
    QLabel* testname2;
    QLabel* test2;
    ui::Grid* fg1;
    ui::Grid* fg2;
    ui::Grid* fg3;
    QPushButton* addtestbtn;
    QPushButton* adddtlbtn;
    QPushButton* deltestbtn;
    QPushButton* deldtl;
    QPushButton* refbtn;
    QPushButton* xitbtn;
    QFrame* orderFrame;
    QPushButton* Command2;  // "&Code"
    QPushButton* Command1;  // "&Name"
    QFrame* testMoveFrame;
    QToolButton* downbtn;
    QToolButton* upbtn;
    QFrame* headMoveFrame;
    QToolButton* Command4;
    QToolButton* Command5;
    QLabel* Label6;
    QComboBox* showmain;
    QLineEdit* corder;
    QLabel* Label7;
    QFrame* Shape4;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void keyDown(int& key);
    void bindLeft(db::Recordset& rs);
    bool allowed(int operation, const char* refusal);
    // Makes a row of the right list current and scrolled to the top, focused,
    // with the click handling run.
    void selectTestRow(int row);
    void runGuarded(const char* where, const std::function<void()>& work);

    bool loaded_ = false;
    bool firstFill_ = false;
    bool filling_ = false;
    double selectedSno_ = 0;
    // The user clicked below the tests list's last row: a new test goes after the
    // head's last test.
    bool endClicked_ = false;
    int rememberedLeft_ = 1;
    int rememberedRight_ = 1;
    int highlighted_ = -1;
};

}  // namespace testlib
