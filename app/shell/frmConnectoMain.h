#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

namespace shell {

// The client-mode dialog: the user picks the database file of the server and
// "&Ok" writes LabConn.txt for it. The dialog only hides; its opener reads quit.
class frmConnectoMain : public QDialog {
    Q_OBJECT
public:
    explicit frmConnectoMain(QWidget* parent = nullptr);

    // True when the user left with "&Exit", Escape or the close box.
    bool quit = false;

    QTextEdit* txtHlp;
    QPushButton* cmdConnect;
    QLabel* txtAccessPath;
    QPushButton* cmdOK;
    QPushButton* cmdExit;

    // "&Ok": writes the line of the chosen file and hides; false (the dialog stays)
    // when no file is chosen or the file cannot be written.
    bool ok();
    // The line "&Ok" writes for a file.
    static QString lineFor(const QString& path);

    // Escape and the close box leave as "&Exit" does: nothing chosen is no choice.
    void reject() override;

private:
    void chooseFile();
};

// Shows the dialog modally; false when the user left without "&Ok".
bool ShowConnectToServerDialog();

}  // namespace shell
