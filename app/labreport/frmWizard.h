#pragma once
#include <QWidget>

class QLabel;
class QPushButton;

namespace labreport {

// The wizard start page of the welcome screen: it leads to the signatory
// wizard.
class frmWizard : public QWidget {
    Q_OBJECT
public:
    explicit frmWizard(QWidget* parent = nullptr);

private:
    QLabel* lblHead;
    QPushButton* command10;
};

}  // namespace labreport
