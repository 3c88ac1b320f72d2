#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class Grid;
}

namespace shell {

// "Menu Rights": for one user, the entries of the main menu that the user does not
// see (the user's menuitem rows, applied at the user's next start).
class frmmenuRight : public QWidget {
    Q_OBJECT
public:
    explicit frmmenuRight(QWidget* parent = nullptr);

    QLineEdit* Text1;
    ui::Grid* fg2;
    QLineEdit* txtedit;  // the Hide editor laid over a cell
    QPushButton* Command1;
    QPushButton* Command2;

    // The header row and its widths.
    void Mshflexgridload();
    // One row per entry of the main menu, Hide marks empty.
    void fillfg2();
    // Marks the entries stored as hidden for the user in the box.
    void showUserRights();
    // Ok: rewrites the user's rows as one change, then empties the screen for the
    // next user. True when the rows were written.
    bool save();
    // Starts editing the current Hide cell; `key` is the typed character (32: keep
    // the cell's text).
    void MSHFlexGridEdit(int key);
    // Writes a visible editor's text back into its cell.
    void gridfocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void userLeft();

    QLabel* Label1;
    int editRow_ = -1;
};

}  // namespace shell
