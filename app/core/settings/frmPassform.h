#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core {

// The settings password prompt. quit is False after a correct password and True
// after Cancel or the close box.
class frmPassform : public QDialog {
    Q_OBJECT
public:
    explicit frmPassform(QWidget* parent = nullptr);

    bool quit = true;

    // Ok: the typed password against the settings password.
    void okClicked();
    void cancelClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;
};

// The gate of the settings that change every report: True for a manager, or
// after the settings password prompt was passed; with setting syreqpasset on the
// prompt comes first for everyone.
bool ManagerOrSettingsPassword();
// The one entry to the report settings window, behind ManagerOrSettingsPassword.
void OpenReportSettings();
// The report settings subsystem registers how its single window is shown.
void SetReportSettingsWindowHook(std::function<void()> show);

}  // namespace core
