#include "labelsettingwizard1.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Labelsettingwizard2.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace labels {

labelsettingwizard1& labelsettingwizard1::instance() {
    static labelsettingwizard1* wizard = new labelsettingwizard1;
    return *wizard;
}

labelsettingwizard1::labelsettingwizard1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("labelsettingwizard1"));
    setWindowTitle(QStringLiteral("Label Setting Wizard"));
    setModal(true);
    // Wide enough for the whole caption in the title bar.
    setMinimumWidth(ui::twipsToPixels(4500));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Step 1:"), this));
    layout->addWidget(new QLabel(QStringLiteral("Choose Data Source"), this));
    auto* frame = new QGroupBox(QStringLiteral("Data Source"), this);
    auto* options = new QVBoxLayout(frame);
    auto option = [&](const char* name, const char* caption, const char* table) {
        auto* o = new QRadioButton(QLatin1String(caption), frame);
        o->setObjectName(QLatin1String(name));
        options->addWidget(o);
        connect(o, &QRadioButton::toggled, this, [this, table](bool on) {
            if (on) tabname = QLatin1String(table);
        });
        return o;
    };
    Option1 = option("Option1", "Patients", "PATIENT");
    Option2 = option("Option2", "Consultants", "CONSMAST");
    Option3 = option("Option3", "LabBookings", "VIEWLABPATIENTS");
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("&Next"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {Command1, Command2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    connect(Command1, &QPushButton::clicked, this, &labelsettingwizard1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &labelsettingwizard1::Command2_Click);
}

int labelsettingwizard1::exec() {
    tabname = QStringLiteral("PATIENT");
    mycoll.clear();
    failure.reset();
    Option1->setChecked(true);
    return QDialog::exec();
}

void labelsettingwizard1::Command1_Click() {
    try {
        Labelsettingwizard2 step2(tabname, mycoll, this);
        if (step2.exec() == Labelsettingwizard2::Previous) return;
    } catch (const base::Error& e) {
        // Reported by the designer once the wizard has closed.
        failure = e;
    }
    accept();
}

void labelsettingwizard1::Command2_Click() {
    if (ui::msgBox(QStringLiteral("Are You Sure You Want to exit the Wizard"),
                   ui::YesNo + ui::DefaultButton2) == ui::Yes)
        reject();
}

}  // namespace labels
