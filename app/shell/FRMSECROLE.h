#pragma once
#include <QWidget>

#include "app/core/ShownRecord.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class Grid;
}

namespace shell {

// "DEFINE SECURITY ROLES": for one user, which operations of the seven rights
// areas the user may perform (the user's userperm rows). Its save hands the flags
// as shown and as edited to the records routine (SaveRights), which writes each
// changed right alone.
class FRMSECROLE : public QWidget {
    Q_OBJECT
public:
    explicit FRMSECROLE(QWidget* parent = nullptr);

    QLineEdit* txtusername;
    QPushButton* cmgo;
    ui::Grid* fg1;
    QLineEdit* Text1;  // the flag editor laid over a cell
    QPushButton* cmdsave;
    QPushButton* cmdcancel;

    // Fills the grid with the rights of the user named in the box.
    void loadgriduser();
    // Go: the user box is fixed for the rest of this opening.
    void go();
    // Stores the rights changed, all or none; true when they were stored (the
    // screen then closes).
    bool save();
    // Starts editing the current flag cell; `key` is the typed character (32: keep
    // the cell's text).
    void beginFlagEdit(int key);
    // Writes a visible flag editor's text back into its cell.
    void fg1focus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHeader();
    // Checks the flag editor's text; false (after the message) when it is not Y or N.
    bool commitFlag();
    void resolveUserName();
    // The flags of the grid, named as the records routine names the rights.
    core::RecordTexts gridRights() const;

    QLabel* Label1;
    QLabel* Label2;
    QString resolvedName_;
    // The rights as loaded, and the user they are of.
    core::ShownRecord shown_;
    QString shownUser_;
    int editRow_ = -1;
    int editCol_ = -1;
};

}  // namespace shell
