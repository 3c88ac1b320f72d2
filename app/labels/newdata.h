#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace labels {

// "Select Table": the label's source, a table of the database or a query typed
// under "Advance Query", written into the label's row of the designer's working
// sheet table (the designer's Save stores it).
class newdata : public QDialog {
    Q_OBJECT
public:
    explicit newdata(QWidget* parent = nullptr);

    QString ttable;  // the working sheet table
    QString mcode;   // the label's code

    QComboBox* Combo1;
    QLabel* Label2;  // "Enter Query ::"
    QLineEdit* lquery;
    QPushButton* Command1;  // "Advance Query"
    QPushButton* Command2;  // "Exit"

    void Command1_Click();
    // Stores the typed query (followed by one blank) or the chosen table's select;
    // with neither it stores nothing. Then closes.
    void Command2_Click();
};

}  // namespace labels
