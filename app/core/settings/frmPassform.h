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

// The gate of the windows that change every printed report (the report
// settings, the department signatures): a manager passes at once, anyone else
// only with the settings password. True when the window may open.
bool ManagerOrSettingsPassword();

// The one entry to the report settings window: behind the settings password when
// setting syreqpasset asks for it.
void OpenReportSettings();
// The report settings subsystem registers how its single window is shown.
void SetReportSettingsWindowHook(std::function<void()> show);

}  // namespace core
