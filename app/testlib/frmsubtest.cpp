#include "frmsubtest.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "EditorOpeners.h"
#include "LibraryScreens.h"
#include "TestLibServices.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Lookups.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

frmsubtest& frmsubtest::shared() {
    static QPointer<frmsubtest> instance;
    if (!instance) instance = new frmsubtest;
    return *instance;
}

frmsubtest::frmsubtest(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmsubtest"));
    setWindowTitle(QStringLiteral("Sub Tests"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    Command1 = NewButton(this, "Command1", QStringLiteral("Add New Sub Test"));
    Command3 = NewButton(this, "Command3", QStringLiteral("Refresh"));
    Command2 = NewButton(this, "Command2", QStringLiteral("Exit"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(fg1, 1);
    layout->addLayout(buttons);
    resize(ui::twipsToPixels(9800), ui::twipsToPixels(6000));
    connect(Command1, &QPushButton::clicked, this, &frmsubtest::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, [this] {
        try {
            load();
        } catch (const base::Error& e) {
            ReportError(e, QStringLiteral("frmsubtest"));
        }
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::accept);
    connect(fg1, &QTableWidget::cellClicked, this, [this] { rememberCurrent(); });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this] { editCurrent(); });
}

void frmsubtest::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The sub test clicked last belongs to this showing only: one of another
    // main test must never become the place of a new one.
    clickedCode_.clear();
    try {
        load();
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("frmsubtest"));
    }
}

void frmsubtest::keyPressEvent(QKeyEvent* event) {
    // The window has no keys of its own: Esc does not close it.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void frmsubtest::load() {
    Label1->setText(QStringLiteral("Sub Tests Under  ") + tstcode.trimmed() +
                    QStringLiteral(" Group"));
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral(
            "select sno,code,name from testlib where grp = ? and ismain = 'N' order by name"),
        {tstcode});
    fg1->setFixedCols(0);
    fg1->setFixedRows(1);
    fg1->setCols(3);
    fg1->setRows(qMax(2, rs.recordCount() + 1));
    fg1->clearData();
    for (int c = 0; c < 3; ++c) fg1->setTextMatrix(0, c, rs.field(c).name);
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        fg1->setTextMatrix(r, 0, core::FormatAmount(core::ToDbl(rs.value(0))));
        fg1->setTextMatrix(r, 1, core::ToStr(rs.value(1)));
        fg1->setTextMatrix(r, 2, core::ToStr(rs.value(2)));
    }
    fg1->setColWidth(0, 1000);
    fg1->setColWidth(1, 2000);
    fg1->setColWidth(2, 6000);
}

void frmsubtest::rememberCurrent() {
    if (fg1->row() >= 1) clickedCode_ = fg1->textMatrix(fg1->row(), 1).trimmed();
}

void frmsubtest::Command1_Click() {
    try {
        // Adding a sub test adds a test to the library.
        if (!LibraryActionAllowed(kTestLibraryArea, kAdd)) {
            ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Add New Test"));
            return;
        }
        const double position =
            clickedCode_.isEmpty()
                ? 0
                : core::ToDbl(core::LookupWhere(QStringLiteral("code"), clickedCode_,
                                                QStringLiteral("testlib"), QStringLiteral("sno")));
        if (ui::msgBox(QStringLiteral("Want To Add After ") + clickedCode_, ui::YesNo) != ui::Yes)
            return;
        // The department is the main test's, so that a main test without any sub
        // test yet can get its first one.
        const QString dept = core::LookupWhere(QStringLiteral("code"), tstcode,
                                               QStringLiteral("testlib"), QStringLiteral("dcode"));
        OpenTestEditor(cod, dept, QString(), QStringLiteral("N"), position, true, tstcode);
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("frmsubtest"));
    }
}

void frmsubtest::editCurrent() {
    const int r = fg1->row();
    if (r < 1 || fg1->textMatrix(r, 0).trimmed().isEmpty()) return;
    try {
        if (!LibraryActionAllowed(kTestLibraryArea, kModify)) {
            ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Edit Test"));
            return;
        }
        const QString code = fg1->textMatrix(r, 1).trimmed();
        const QString dept = core::LookupWhere(QStringLiteral("code"), code,
                                               QStringLiteral("testlib"), QStringLiteral("dcode"));
        OpenTestEditor(cod, dept, code, QStringLiteral("E"), 0, false);
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("frmsubtest"));
    }
}

}  // namespace testlib
