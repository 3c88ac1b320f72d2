#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QPushButton;

namespace ui {
class Grid;
}

namespace labels {

// "Label Setting Wizard", step 2: the fields of the source, picked into the list
// of selected fields (a field may be picked twice; F6 blanks a picked row).
class Labelsettingwizard2 : public QDialog {
    Q_OBJECT
public:
    // How the step ended: Finish, or back to step 1.
    enum Ending { Finished = 1, Previous = 2 };

    // Lists the source's fields; a source that cannot be read raises.
    Labelsettingwizard2(const QString& tabname, QStringList& mycoll, QWidget* parent = nullptr);

    ui::Grid* fg1;          // available fields
    ui::Grid* fg3;          // the values of the current field
    ui::Grid* fg2;          // selected fields
    QPushButton* Command2;  // "&Previous"
    QPushButton* Command1;  // "&Cancel"
    QPushButton* Command3;  // "&Finish"

    // Adds the current available field to the selected ones.
    void pickCurrent();
    void showValues(int row);
    void Command3_Click();

private:
    QString tabname_;
    QStringList& mycoll_;
};

}  // namespace labels
