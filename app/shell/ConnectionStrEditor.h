#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace shell {

// The layout the two connection-file editors share: the database type, the
// driver, one settings frame per type, and Save, which writes the one-line
// connection file FILNM of the program folder. The hospital-link variant adds the
// network library, the schema user behind "Change" and the advanced free line.
class ConnectionStrEditor : public QDialog {
    Q_OBJECT
public:
    // Name of the file to write in the program folder; set by the opener.
    QString FILNM;

    QRadioButton* optaccess;
    QRadioButton* optSQL;
    QRadioButton* optOracle;
    QRadioButton* optMySQL;
    QComboBox* Combo1;
    QGroupBox* fraAccess;
    QLineEdit* txtAccessPath;
    QPushButton* cmdAccessPath;
    QGroupBox* fraSQL;
    QLineEdit* txtSQLServerName;
    QLineEdit* txtSQLDatabaseName;
    QGroupBox* fraOracle;
    QLineEdit* txtServiceName;
    QPushButton* Command1;

    // The lab screen only.
    QLineEdit* txtuname = nullptr;
    // The hospital-link screen only.
    QRadioButton* optTCP = nullptr;
    QRadioButton* optNetBios = nullptr;
    QLineEdit* tOracleUser = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* CMDADVANCED = nullptr;
    QGroupBox* frameadvanced = nullptr;
    QLineEdit* txtconnstr = nullptr;
    QPushButton* cmdHide = nullptr;

    // The line the boxes describe, without the advanced text; "" with the reason
    // in `problem` when a setting is missing or cannot stand in the line.
    QString buildLine(QString* problem) const;
    // Save: builds (or takes the advanced line), checks and writes the file, then
    // closes the screen. False when the screen stays open.
    bool save();

protected:
    enum class Kind { Lab, Hospital };
    ConnectionStrEditor(Kind kind, const QString& caption, QWidget* parent);

private:
    QString typeWord() const;
    void chooseType();
    void chooseFile();
    void toggleAdvanced();
    void changeUser();
    bool oracleUsesDbq(const QString& driver) const;

    Kind kind_;
};

}  // namespace shell
