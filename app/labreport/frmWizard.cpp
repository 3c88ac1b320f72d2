/*
 * Start page with a heading and one button, which opens the signatory wizard as a separate,
 * non-modal window with this page as its parent.
 */
#include "frmWizard.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frmSignatoryWiz.h"
#include "platform/ui/ErrorBarrier.h"

namespace labreport {

// Qt::Window makes it a window of its own even when it has a parent; without the flag it would be
// drawn inside the parent widget. The parent still owns and deletes it.
frmWizard::frmWizard(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(QStringLiteral("Settings Wizard"));
    lblHead = new QLabel(this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    QFont heading = lblHead->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    lblHead->setFont(heading);
    command10 = new QPushButton(QStringLiteral("How To Change Sigantory on Lab Report"), this);
    command10->setObjectName(QStringLiteral("command10"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHead);
    layout->addWidget(command10);
    layout->addStretch();
    resize(420, 200);
    lblHead->setText(QStringLiteral("Change Settings...."));
    // The start page stays open beside the signatory wizard.
    ui::connectGuarded(command10, &QPushButton::clicked, this,
                       [this] { ShowSignatoryWizard(this, false); });
}

}  // namespace labreport
