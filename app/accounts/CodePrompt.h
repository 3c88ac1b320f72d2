#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace accounts {

// What the two tax prompts share: a code that must exist in the caller's table,
// checked when its field is left (the pick list over the caller's query opens for
// a code the table lacks), and "&Ok" / "&Cancel", which only hide the prompt. The
// caller sets the public members, shows the prompt modally, reads quit and the
// fields, and deletes it.
//
// Enter moves on to the next control like Tab; Tab itself is the focus chain's,
// so no key cancels the prompt: only "&Cancel" and Esc do.
class CodePrompt : public QDialog {
    Q_OBJECT
public:
    QString prvvalue;
    QString tablename;
    QString chkfldqry;
    bool quit = false;
    QString formcap;
    QString CODEFLD;

    QLineEdit* Text1 = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdcancel = nullptr;
    QLabel* Label1 = nullptr;

    int exec() override;

protected:
    explicit CodePrompt(QWidget* parent);
    // Places the controls every prompt has, then wires them.
    void build(int clientWidth, int clientHeight, const int text1[4], const int ok[4],
               const int cancel[4], const int label1[4]);
    virtual void Form_Load();
    // The check of Text1 on leaving it: the code as the table holds it, the one
    // chosen from the list, or nothing after Esc there.
    void Text1_Validate();
};

}  // namespace accounts
