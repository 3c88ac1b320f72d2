#include "AccountingEntry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "HookSupport.h"
#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace masters {

namespace {
QString tableOf(AccountingEntry kind) {
    return kind == AccountingEntry::Ledger ? QStringLiteral("client") : QStringLiteral("item");
}
}  // namespace

frmAccountingEntry::frmAccountingEntry(AccountingEntry kind, QWidget* parent)
    : QDialog(parent), kind_(kind) {
    setObjectName(kind == AccountingEntry::Ledger ? QStringLiteral("FRMADDLEDGER")
                  : kind == AccountingEntry::Item ? QStringLiteral("frmadditem")
                                                  : QStringLiteral("frmnewadditem"));
    setWindowTitle(kind == AccountingEntry::Ledger ? QStringLiteral("New Ledger")
                                                   : QStringLiteral("New Item"));
    auto* form = new QFormLayout;
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("Text1"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Text2"));
    group_ = new QLineEdit(this);
    group_->setObjectName(QStringLiteral("Text3"));
    form->addRow(QStringLiteral("Code"), code_);
    form->addRow(QStringLiteral("Name"), name_);
    form->addRow(QStringLiteral("Group"), group_);
    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    ok_->setObjectName(QStringLiteral("cmdok"));
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdcancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (save()) accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmAccountingEntry::save() {
    const QString code = code_->text().trimmed();
    if (hook::RefusedQuoteOrBlank(code)) {
        code_->setFocus();
        return false;
    }
    const QString table = tableOf(kind_);
    try {
        QString probe = code;
        if (!core::IsValueAbsent(QStringLiteral("S"), probe, QStringLiteral("code"), table)) {
            ui::msgBox(QStringLiteral("This value ") + code + QStringLiteral(" already exists "),
                       ui::Information);
            code_->setFocus();
            return false;
        }
        core::SharedConnection().execute(
            QStringLiteral("insert into ") + table +
                QStringLiteral(" (code, name, grp) values (?, ?, ?)"),
            {base::Value(code), base::Value(name_->text()), base::Value(group_->text().trimmed())});
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("New entry of ") + table, false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
        return false;
    }
    hook::setTextOf(retcont, code);
    return true;
}

void OpenAccountingEntry(AccountingEntry kind, QWidget* retcont) {
    frmAccountingEntry w(kind, retcont ? retcont->window() : nullptr);
    w.retcont = retcont;
    w.exec();
}

}  // namespace masters
