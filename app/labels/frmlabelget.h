#pragma once
#include <QDialog>
#include <QString>

#include "platform/base/Collection.h"

class QLineEdit;
class QPushButton;
class zvTextBox;

namespace labels {

// "Label Printing": the label and the start cell a label request prints with, the
// caller's proposal shown over the values remembered from the last use.
class frmlabelget : public QDialog {
    Q_OBJECT
public:
    explicit frmlabelget(QWidget* parent = nullptr);

    double strow = 1;  // proposed start row
    int stcol = 1;     // proposed start column
    QString labname;   // proposed label code

    QLineEdit* Text1;
    zvTextBox* tstrow;
    zvTextBox* tstcol;
    QPushButton* Command1;

    // Puts back the remembered values, then the caller's proposal.
    void load();
    // A code no label has is replaced by the one picked from the list ("" on Esc).
    void checkLabel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
};

// The label code typed in `box` when labelmast has it; otherwise the one picked
// from the list "PLease select label to print" ("" on Esc).
QString PickLabelToPrint(QWidget* form, QLineEdit* box);

// Prints a label of `labelCode` for every record of `statement`, after the user
// has confirmed the label and the start cell in frmlabelget. The records go to
// `printerName` (blank: the program's printer), a job a page; the program's
// printer is left as it was.
void PrintLabelsForQuery(const QString& labelCode, const QString& statement, int startRow,
                         int startColumn, const base::CollectionPtr& records = nullptr,
                         const QString& printerName = {});

}  // namespace labels
