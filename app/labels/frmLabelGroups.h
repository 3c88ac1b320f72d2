#pragma once
#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;
namespace ui {
class Grid;
}

namespace labels {

// "Label Group": the named sets of tests whose samples share one label. It opens
// browsing (Add, Edit, Next, Back, List and Exit enabled; the name, the grid,
// Save, Select, Delete and Cancel not), as after a save.
class frmLabelGroups : public QWidget {
    Q_OBJECT
public:
    explicit frmLabelGroups(QWidget* parent = nullptr);

    QLineEdit* txtcode;
    QLineEdit* txtname;
    ui::Grid* fg1;
    QLineEdit* txtedit;
    QPushButton* CMDADD;
    QPushButton* cmdedit;
    QPushButton* cmdnext;
    QPushButton* cmdPrev;
    QPushButton* Cmdlist;
    QPushButton* cmdexit;
    QPushButton* cmdsave;
    QPushButton* cmdcancel;
    QPushButton* cmdsel;
    QPushButton* cmddelete;

    int markedRows = 0;

    void IsEnable(bool editing);
    void groupGridLayout();
    void loadGroupTests();
    bool save();
    void showNext();
    void showPrev();
    void add();
    void edit();
    void cancel();
    void list();
    void select();
    void deleteMarked();
    void deleteRowF6();
    void markClicked(int row, int col);
    // The cell editor: typed code looked up, then written into the current row.
    void startCellEdit(int key);
    void takeEditorText();
    // Leaving the cell editor: the code looked up, then taken into the grid.
    void commitCellEdit();
    // Next (true) or Back, asking to save first while Save is enabled.
    void move(bool next);

private:
    void keyDown(int& key, int shift);
    bool editorValidate();
};

}  // namespace labels
