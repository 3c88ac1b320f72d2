#pragma once
#include <QDialog>
#include <QStringList>

#include "platform/db/Connection.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace core {

// "System Tuning...": the stored values of chosen settings in a grid. Only the
// value column can be edited; the changes are written together when OK is
// pressed, and closing the window any other way leaves the table as it was.
// Password settings are never listed.
class systune : public QDialog {
    Q_OBJECT
public:
    explicit systune(QWidget* parent = nullptr);

    // The rows to show: the settings matching the condition (an SQL condition on
    // systun written with "?" marks for its values), ordered by caption. With
    // showCode the grid has the columns code, caption and value; else caption and
    // value.
    void loadRows(bool showCode, const QString& condition = {}, const db::Params& params = {});

    int rowCount() const;
    int currentRow() const;
    QTableView* grid() const { return DataGrid1; }

    void findClicked();
    void nextClicked();
    // Writes the changed values in one transaction, then hides the window. A write
    // that fails is reported and nothing is changed.
    bool okClicked();
    void exportClicked();

private:
    bool searchFrom(int row);
    QString cellText(int row, int column) const;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QTableView* DataGrid1;
    QStandardItemModel* model_;
    QLineEdit* Text1;
    QPushButton* fnd;
    QPushButton* nxt;
    QPushButton* OK;
    QPushButton* Command1;
    bool showCode_ = false;
    QStringList original_;  // stored value of each row
};

// The main menu's "General Tunning" (every setting) and "Lab Tunning" (codes
// beginning lb), for managers only; the cache is reloaded afterwards.
void OpenGeneralTuning();
void OpenLabTuning();
// The editor on the settings whose codes match a LIKE pattern ('lb%'), or on a list
// of codes (as a screen gathers them through GetSetting's shown codes); an empty
// pattern or list shows every setting. Reloads the cache afterwards.
void ShowSettingsEditor(const QString& codePattern);
void ShowSettingsEditor(const QStringList& codes);

}  // namespace core
