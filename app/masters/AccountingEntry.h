#pragma once
#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

namespace masters {

// The entry screens of a new ledger (FRMADDLEDGER) or item (frmadditem,
// frmnewadditem) of the accounting tables, opened by the Add New hooks of a
// pick list: a code, a name and a group; Ok stores the row and hands its code
// to the control that asked (retcont).
enum class AccountingEntry { Ledger, Item, NewItem };

class frmAccountingEntry : public QDialog {
    Q_OBJECT
public:
    explicit frmAccountingEntry(AccountingEntry kind, QWidget* parent = nullptr);

    QPointer<QWidget> retcont;

    // Checks and stores the entry; false (the user told) when it was refused.
    bool save();

private:
    AccountingEntry kind_;
    QLineEdit* code_;
    QLineEdit* name_;
    QLineEdit* group_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// Shows the entry screen modally for the receiving control.
void OpenAccountingEntry(AccountingEntry kind, QWidget* retcont);

}  // namespace masters
