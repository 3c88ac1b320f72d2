#pragma once
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class Grid;
}

namespace messaging {

// Installation setting (systun): the plain-HTTP page that tells the SMS settings
// whether the internet is there.
constexpr const char* kSmsReachabilityPageSetting = "SMSCHECKURL";

// The gateway string with "[MM]" and "[SMS]" filled: each value percent-encoded,
// so that whatever a message holds reaches the gateway as typed and cannot add a
// parameter of its own. Case-sensitive, every occurrence.
QString FilledGatewayAddress(const QString& gateway, const QString& mobile, const QString& message);
// The gateway's answer as shown: without the literal text of a backslash-n
// backslash-r pair; real line breaks stay.
QString ShownGatewayAnswer(const QString& answer);

// "SMS Settings": the SMS gateway string (with its test send) and the two event
// texts. Each save replaces its rows in one transaction. Exit hides the window.
class frmSMSSetting : public QWidget {
    Q_OBJECT
public:
    explicit frmSMSSetting(QWidget* parent = nullptr);

    // The screen's internet test: a GET of the page of the settings, false for 404
    // or any failure.
    bool CheckNetCon();
    void createHelpfg1();
    void load();
    bool saveString();
    bool saveEvents();
    // The test SMS through the stored gateway string; the gateway's answer shown.
    bool sendTest();
    void openStringFrame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void copyTag(QLineEdit* target);
    void followString();

    QLabel* Label3;
    QCheckBox* chkSMSLabReport;
    QLineEdit* txtSMSLAbRpt;
    QPushButton* cmdCopy2Body1;
    QCheckBox* chkSMSRptPrint;
    QLineEdit* txtSMSRptPrint;
    QPushButton* cmdCopy2Body2;
    ui::Grid* fg1;
    QLineEdit* txtTag;
    QLabel* Label9;
    QPushButton* cmdOk;
    QPushButton* cmdExit;
    QLabel* Label4;
    QGroupBox* stringFrame;
    QLineEdit* txtSMSStr;
    QPushButton* cmdChange;
    QPushButton* Command1;
    QLabel* Label6;
    QGroupBox* testFrame;
    QLineEdit* txtMobNo;
    QLineEdit* txtmsg;
    QPushButton* cmdSend;
    QPushButton* cmdReset;
    QPushButton* cmdCancel;
};

}  // namespace messaging
