#include "frmdatabaseinfo.h"

#include <QLabel>
#include <QVBoxLayout>

#include "WelcomeWindows.h"
#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/core/MachineInfo.h"

namespace shell {

namespace {

QLabel* named(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setMinimumWidth(460);
    return l;
}

template <typename F>
void step(F f) {
    try {
        f();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Connection Infomation"), false, 0, &e);
    } catch (const std::exception&) {
    }
}

}  // namespace

frmdatabaseinfo::frmdatabaseinfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmdatabaseinfo"));
    setWindowTitle(QStringLiteral("Connection Infomation"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 16, 20, 16);
    lay->setSpacing(10);
    Label5 = named(this, "Label5");
    Label4 = named(this, "Label4");
    lblMachineName = named(this, "lblMachineName");
    Label1 = named(this, "Label1");
    for (QLabel* l : {Label5, Label4, lblMachineName, Label1}) lay->addWidget(l);
    loadForm();
}

void frmdatabaseinfo::loadForm() {
    const QString program = QStringLiteral("Executable File: ") + ProgramFileText();
    Label5->setText(program);
    Label5->setToolTip(program);
    Label4->setText(QStringLiteral("Target Database: ") + QStringLiteral("(") +
                    core::app().databaseType + QStringLiteral(")"));
    step([this] {
        lblMachineName->setText(QStringLiteral("Machine Name : ") + core::LocalHostName());
    });
    step([this] {
        const QString os = core::WindowsVersionName();
        Label1->setText(os.trimmed().isEmpty() ? QStringLiteral("Failed") : os);
    });
    step([this] { Label4->setText(Label4->text() + core::SharedConnection().defaultDatabase()); });
    step([this] { Label4->setToolTip(Label4->text()); });
}

void frmdatabaseinfo::showEvent(QShowEvent* e) {
    loadForm();
    QDialog::showEvent(e);
}

}  // namespace shell
