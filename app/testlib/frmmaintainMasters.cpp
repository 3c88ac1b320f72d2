#include "frmmaintainMasters.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/masters/MasterDefinitions.h"

namespace testlib {

namespace {

const QString kColours = QStringLiteral(
    "QPushButton { background-color: rgb(192, 192, 192); }"
    " QPushButton:hover, QPushButton:focus { background-color: rgb(249, 187, 119); }");

struct LauncherButton {
    const char* name;
    const char* caption;
    void (*open)();
};

const LauncherButton kButtons[] = {
    {"cmdcons", "&Reffering Consultant Master", [] { masters::ShowConsultantMaster(); }},
    {"cmdsample", "&Sample Collection Master", [] { masters::ShowSampleByMaster(); }},
    {"cmdpanel", "&Panel Master", [] { masters::ShowPanelMaster(false, nullptr); }},
    {"cmdpatient", "Patien&t Master", [] { masters::ShowPatientMaster(false, nullptr); }},
    {"cmddept", "&Departments", [] { masters::ShowDepartmentMaster(false, nullptr); }},
    {"cmdconc", "&Concession Master", [] { masters::ShowConcessionMaster(false, nullptr); }},
};

}  // namespace

frmmaintainMasters::frmmaintainMasters(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmmaintainMasters"));
    setWindowTitle(QStringLiteral("Maintain Master"));
    auto* layout = new QVBoxLayout(this);
    for (const LauncherButton& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QLatin1String(b.name));
        button->setAutoDefault(false);
        auto open = b.open;
        connect(button, &QPushButton::clicked, this, [this, open] { openMaster(open); });
        layout->addWidget(button);
        buttons_.push_back(button);
    }
    auto* exit = new QPushButton(QStringLiteral("E&xit To Main Menu"), this);
    exit->setObjectName(QStringLiteral("cmdexit"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(exit);
    buttons_.push_back(exit);
    Defaultcolor();
}

void frmmaintainMasters::Defaultcolor() {
    for (QPushButton* b : buttons_) b->setStyleSheet(kColours);
}

void frmmaintainMasters::openMaster(void (*open)()) {
    // The master lives on the main window; the launcher is gone before it shows.
    hide();
    open();
    accept();
}

}  // namespace testlib
