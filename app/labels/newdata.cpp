#include "newdata.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Twips.h"

namespace labels {

newdata::newdata(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("newdata"));
    setWindowTitle(QStringLiteral("Select Table"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Select Table ::"), this), 0, 0);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(ui::twipsToPixels(3000));
    grid->addWidget(Combo1, 0, 1);
    Label2 = new QLabel(QStringLiteral("Enter Query ::"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    lquery = new QLineEdit(this);
    lquery->setObjectName(QStringLiteral("lquery"));
    lquery->setMinimumWidth(ui::twipsToPixels(5000));
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(lquery, 1, 1);
    Label2->hide();
    lquery->hide();
    Command1 = new QPushButton(QStringLiteral("Advance Query"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Exit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 2, 0, 1, 2);
    ui::guarded(this, [this] {
        db::Connection& conn = core::SharedConnection();
        QStringList names = conn.tables();
        for (const QString& v : conn.views())
            if (!names.contains(v, Qt::CaseInsensitive)) names << v;
        Combo1->addItems(names);
    });
    Combo1->setCurrentIndex(-1);
    connect(Command1, &QPushButton::clicked, this, &newdata::Command1_Click);
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void newdata::Command1_Click() {
    Label2->show();
    lquery->show();
    lquery->setFocus();
}

void newdata::Command2_Click() {
    QString query;
    if (!lquery->text().trimmed().isEmpty())
        query = lquery->text() + QStringLiteral(" ");
    else if (!Combo1->currentText().trimmed().isEmpty())
        query = QStringLiteral("select * from  ") + Combo1->currentText();
    // Neither a table nor a query: a source of "select * from " alone could never
    // run, so the label keeps the one it had.
    if (!query.isEmpty())
        core::ExecuteSqlWith(QStringLiteral("update  ") + ttable +
                                 QStringLiteral("  set lquery  = ? where code = ?"),
                             {query, mcode.trimmed()});
    close();
}

}  // namespace labels
