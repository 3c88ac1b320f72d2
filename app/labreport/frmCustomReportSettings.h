#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace labreport {

// "Custom Report Settings": the 16 by 2 grid of the custom patient block
// (header type 4). Each cell names the patient field printed at that place;
// LABCustomReportSetting keeps one row per filled cell.
class frmCustomReportSettings : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 16;
    static constexpr int kColumns = 2;

    explicit frmCustomReportSettings(QWidget* parent = nullptr);

    static QString getNameforHeader(int number);
    static int getEnumnoagainstName(const QString& name);
    // True when no filled cell repeats another and every filled cell names a
    // field; otherwise says which text is wrong, the first met row by row.
    bool isValidData();
    // Replaces the stored layout by the grid's, in one transaction.
    void savedata();
    // The list over the current cell, showing the cell's text.
    void editgrid();
    // The list's text into the cell it covers; the list hides.
    void gridfocus();
    void Blankgrid();
    void combolist();
    // False when the text, trimmed and without regard to case, also stands in
    // another cell; a blank text is never a repeat.
    bool check(const QString& text, int row, int column) const;
    void loadData();

    // "&OK": checks, saves and says so; the window stays open.
    void ok();
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* fg1;
    QComboBox* Combo1;
    QPushButton* cmdok;
    QPushButton* cmdcancel;
    int editRow_ = -1;
    int editColumn_ = -1;
};

// Opens the window modally, for a manager or after the settings password.
void OpenCustomReportSettings(QWidget* parent = nullptr);

}  // namespace labreport
