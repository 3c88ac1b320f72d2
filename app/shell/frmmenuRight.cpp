#include "frmmenuRight.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "MainMenu.h"
#include "UserAdminSupport.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace shell {

namespace {
constexpr int kHideCol = 2;

bool marksHidden(const QString& cell) {
    return cell.trimmed().toLower() == QLatin1String("y");
}
}  // namespace

frmmenuRight::frmmenuRight(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmmenuRight"));
    setWindowTitle(QStringLiteral("Menu Rights"));

    Label1 = new QLabel(QStringLiteral("User "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    fg2 = new ui::Grid(this);
    fg2->setObjectName(QStringLiteral("fg2"));
    fg2->installEventFilter(this);
    txtedit = new QLineEdit(this);
    txtedit->setObjectName(QStringLiteral("txtedit"));
    txtedit->setProperty(ui::kEnterAsTabProperty, false);
    txtedit->installEventFilter(this);
    txtedit->hide();
    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    ui::setCausesValidation(Command2, false);

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Text1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(fg2, 1);
    box->addLayout(buttons);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setValidator(Text1, [this](bool strict) {
        if (strict) userLeft();
        return true;
    });
    keys->setValidator(txtedit, [this](bool) {
        gridfocus();
        return true;
    });

    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { CloseChildScreen(this); });
    connect(fg2, &ui::Grid::keyAscii, this, [this](int key) {
        // The grid takes every typed character, Esc included, so it closes here.
        if (key == 27)
            CloseChildScreen(this);
        else
            MSHFlexGridEdit(key);
    });
    connect(fg2, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        fg2->setCurrent(row, col);
        MSHFlexGridEdit(32);
    });
    connect(fg2, &QTableWidget::currentCellChanged, this, [this] { gridfocus(); });

    Mshflexgridload();
    fillfg2();
}

void frmmenuRight::Mshflexgridload() {
    fg2->setFixedCols(0);
    fg2->setFixedRows(1);
    fg2->setCols(3);
    fg2->setRows(1);
    fg2->setTextMatrix(0, 0, QStringLiteral("Caption"));
    fg2->setTextMatrix(0, 1, QStringLiteral("Name"));
    fg2->setTextMatrix(0, 2, QStringLiteral("Hide"));
    for (int c = 0; c < 3; ++c) fg2->setColWidth(c, 2000);
}

void frmmenuRight::fillfg2() {
    txtedit->hide();
    editRow_ = -1;
    fg2->setRows(1);
    for (const MenuEntry& e : MainMenuEntries()) {
        const QString caption = QString::fromUtf8(e.caption);
        // A separator is no entry a user would miss.
        if (caption == QLatin1String("-")) continue;
        const int row = fg2->rows();
        fg2->setRows(row + 1);
        fg2->setTextMatrix(row, 0, QString(caption).remove(QLatin1Char('&')));
        fg2->setTextMatrix(row, 1, QLatin1String(e.control));
        fg2->setTextMatrix(row, kHideCol, QString());
    }
    if (fg2->rows() > 1) fg2->setCurrent(1, kHideCol);
}

void frmmenuRight::userLeft() {
    try {
        if (!Text1->text().trimmed().isEmpty())
            PickUserName(this, Text1, QStringLiteral("select * from userrole"));
        showUserRights();
    } catch (const base::Error& e) {
        core::LogError(QString(), false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
    }
}

void frmmenuRight::showUserRights() {
    gridfocus();
    for (int row = 1; row < fg2->rows(); ++row) fg2->setTextMatrix(row, kHideCol, QString());
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select name from menuitem where code = ?"), {base::Value(Text1->text())});
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = core::ToStr(rs.value(0)).trimmed().toUpper();
        for (int row = 1; row < fg2->rows(); ++row)
            if (fg2->textMatrix(row, 1).trimmed().toUpper() == name)
                fg2->setTextMatrix(row, kHideCol, QStringLiteral("Y"));
    }
}

void frmmenuRight::MSHFlexGridEdit(int key) {
    const int row = fg2->row();
    if (row < 1 || fg2->col() != kHideCol || key == 13 || key == 27) return;
    editRow_ = row;
    core::BeginGridCellEdit(fg2, txtedit, key);
    // A typed letter is the new flag, not an addition to the old one.
    if (key > 32) txtedit->setText(QString(QChar(char16_t(key))));
    txtedit->show();
    txtedit->raise();
    txtedit->setFocus();
    txtedit->end(false);
}

void frmmenuRight::gridfocus() {
    if (txtedit->isHidden() || editRow_ < 0) return;
    fg2->setTextMatrix(editRow_, kHideCol, txtedit->text());
    txtedit->hide();
    editRow_ = -1;
}

bool frmmenuRight::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fg2 && event->type() == QEvent::FocusIn) {
        gridfocus();
    } else if (watched == txtedit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            gridfocus();
            fg2->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmmenuRight::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        CloseChildScreen(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmmenuRight::save() {
    gridfocus();
    const QString user = Text1->text().trimmed();
    if (user.isEmpty()) {
        ui::msgBox(QStringLiteral("Enter User Code"));
        return false;
    }
    db::Connection& conn = core::SharedConnection();
    // All of the user's rows change together: a half-written set would show the
    // user entries the manager meant to hide.
    try {
        conn.beginTransaction();
        try {
            conn.execute(QStringLiteral("delete from menuitem where code = ?"),
                         {base::Value(user)});
            db::Statement insert =
                conn.prepare(QStringLiteral("insert into menuitem (code, name) values (?, ?)"));
            for (int row = 1; row < fg2->rows(); ++row) {
                const QString name = fg2->textMatrix(row, 1).trimmed();
                const QString hide = fg2->textMatrix(row, kHideCol);
                if (name.isEmpty() || hide.trimmed().isEmpty() || !marksHidden(hide)) continue;
                insert.execute({base::Value(user), base::Value(name)});
            }
            conn.commit();
        } catch (...) {
            conn.rollback();
            throw;
        }
    } catch (const base::Error& e) {
        ui::msgBox(core::ShownText(e, QStringLiteral("Saving the menu rights of ") + user),
                   ui::Critical);
        return false;
    }
    Mshflexgridload();
    fillfg2();
    Text1->clear();
    return true;
}

}  // namespace shell
