#pragma once
#include <QString>
#include <QWidget>

#include "app/core/ShownRecord.h"
#include "platform/ui/EntryWatch.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class zvTextBox;

namespace testlib {

// The test head editor: adds one test head or edits one (its testlibhead row),
// then closes by itself. The opener sets the members before the screen first
// shows; the load runs then.
class frmaddNewtest : public QWidget {
    Q_OBJECT
public:
    explicit frmaddNewtest(QWidget* parent = nullptr);

    QString dcode;     // department of the head, written on every save
    QString status;    // "E": edit the head TESTCODE; anything else: a new head
    QString TESTCODE;  // the head to edit

    void load();
    // Leaving the code box: false keeps the focus there.
    bool tcode_Validate();
    // "&OK": saves and closes; false when nothing was saved (the screen stays open).
    bool okbtn_Click();

    QLabel* Label1;
    QLineEdit* tcode;
    QLineEdit* tname;
    zvTextBox* tnol;
    zvTextBox* tsno;
    QPlainTextEdit* tremarks;
    QLineEdit* tfromula;
    QLineEdit* txtprintcomnt;
    QCheckBox* Chkunit;
    QCheckBox* chkrange;
    QCheckBox* chkresult;
    QCheckBox* chkhead;
    QCheckBox* Check1;
    QCheckBox* Chkmethod;
    QPushButton* okbtn;
    QPushButton* ancelbtn;

protected:
    void showEvent(QShowEvent* event) override;
    // Esc, the close box and the program's end ask before typed work is dropped;
    // Cancel and a save close at once.
    void closeEvent(QCloseEvent* event) override;

private:
    void loadHead();
    // The boxes' texts under their columns.
    core::RecordTexts boxTexts() const;
    // The head as stored when shown, and the boxes as they showed it.
    core::ShownRecord shown_;
    core::RecordTexts boxesShown_;
    void closeAtOnce();
    bool loaded_ = false;
    bool closingAtOnce_ = false;
    bool closed_ = false;
    ui::EntryWatch entry_;
};

}  // namespace testlib
