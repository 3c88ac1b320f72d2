#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

class QPushButton;
class QTableView;

namespace core {

class UpdatableRows;

// The update grid: the rows of RS1 in an editable grid, whose changes go to the
// database row by row; the columns named in colsdisable stay as they are. Shown
// modally; "&Ok" hides it and the caller then closes it.
class frmcmdupdt : public QDialog {
    Q_OBJECT
public:
    explicit frmcmdupdt(QWidget* parent = nullptr);

    // Set by the caller before the window shows.
    std::shared_ptr<UpdatableRows> RS1;
    // Column numbers counted from 0, as texts; the columns they name cannot be changed.
    QStringList colsdisable;

    QTableView* DataGrid1;
    QPushButton* Command1;

    // Binds the grid to RS1, as the window does when it shows.
    void load();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool loaded_ = false;
};

}  // namespace core
