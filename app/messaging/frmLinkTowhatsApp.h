#pragma once
#include <QWidget>

#include "app/core/LabKey.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class Grid;
}

namespace messaging {

// "Link To Whats App": the one settings row of the WhatsApp sender, its message
// tags, a test send with the typed values and the account sign-up page. Save
// replaces the row in one transaction and leaves the window open.
class frmLinkTowhatsApp : public QWidget {
    Q_OBJECT
public:
    explicit frmLinkTowhatsApp(QWidget* parent = nullptr);

    // The tag list: caption and hidden tag.
    void createHelpfg1();
    // The stored row into the controls; without a row they stay blank.
    void loadData();
    bool save();
    // The test send with the values in the boxes, saved or not.
    bool sendTest();
    // Opens the sign-up page of the settings through the desktop.
    void openSignUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void copyTag(QLineEdit* target);
    void closeWindow();

    QCheckBox* chkLinktowhatsapp;
    QLineEdit* txtAccount;
    QLineEdit* txtPassword;
    QLineEdit* txtmobprifix;
    QCheckBox* chksendmsgbooking;
    QLineEdit* txtbookingmessage;
    QPushButton* cmdcopyintestbooking;
    QCheckBox* chkmsgReportprint;
    QLineEdit* txtreportprintmsg;
    QPushButton* cmdcopyinreport;
    ui::Grid* fg1;
    QLineEdit* txtTag;
    QLineEdit* txtmobileno;
    QLineEdit* txtmsg;
    QPushButton* cmdSend;
    QPushButton* cmdok;
    QPushButton* cmdcancel;
    QLabel* lblclickhere;
    core::StoredPasswordField password_;
};

}  // namespace messaging
