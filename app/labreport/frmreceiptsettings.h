#pragma once
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class QPushButton;
class QRadioButton;
class zvTextBox;

namespace labreport {

// "Receipt Settings": the page of the receipts built at run time, its style and
// its six lengths in inches (four margins, the heading and the footer height),
// kept as report settings. "Ok" writes only what the user changed, in one
// transaction, and reloads the settings in memory, so the next receipt uses them.
class frmreceiptsettings : public QDialog {
    Q_OBJECT
public:
    explicit frmreceiptsettings(QWidget* parent = nullptr);

    // Shows the settings in memory: each length as a number, the page style as
    // its option (a value that names none shows as A4, as the receipts print it).
    void load();
    // The settings whose value on screen differs from the one loaded: code, value.
    QList<QPair<QString, QString>> changedSettings() const;
    // "" when the lengths leave a printable receipt, else why not (and the box
    // to correct first).
    QString layoutProblem(zvTextBox** atFault = nullptr) const;
    // "Ok": checks, writes and closes; a refusal or a failure is said once and
    // the dialog stays open with what was typed.
    bool save();

private:
    QString pageStyle() const;
    double inches(const char* control) const;
    int lengthTwips(const char* control) const;

    zvTextBox* txttopmargin;
    zvTextBox* txtleftmargin;
    zvTextBox* txtRightMargin;
    zvTextBox* txtBottomMargin;
    zvTextBox* txthdht;
    zvTextBox* txtftht;
    QRadioButton* Opta4;
    QRadioButton* opta5;
    QRadioButton* Opt4inch;
    QPushButton* cmdok;
    QPushButton* cmdcancel;
    QHash<QString, zvTextBox*> boxes_;  // control name -> box
    QHash<QString, QString> loaded_;    // setting code -> its value as loaded
};

// A new receipt settings dialog, shown modally.
void OpenReceiptSettings(QWidget* parent = nullptr);

}  // namespace labreport
