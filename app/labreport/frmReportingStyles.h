#pragma once
#include <QDialog>

class QPushButton;
class QRadioButton;

namespace labreport {

// "Report Style Settings": which patient block the lab report header draws,
// kept as the general setting lbHeadtype (1 to 4).
class frmReportingStyles : public QDialog {
    Q_OBJECT
public:
    explicit frmReportingStyles(QWidget* parent = nullptr);

    // Stores the checked type (0 when none is) and reloads the settings.
    void SAVEDATAtun();
    // Both buttons in the resting grey.
    void Defaultcolor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadType();

    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QPushButton* Command2;
    QPushButton* Command1;
};

// Opens the window modally, for a manager or after the settings password.
void OpenReportingStyles(QWidget* parent = nullptr);

}  // namespace labreport
