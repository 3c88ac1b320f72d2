/*
 * Runs a small dialog in which one member, code, selects what is changed and with it the captions,
 * column limits, lookups and final call. Text1 names the existing code and is resolved through a
 * lookup. Text2 is the target: for a rename it must not exist yet, for kind L it is picked from
 * the existing heads. Nothing is written until Command1_Click, which after a Yes calls RenameCode
 * or MoveTestToHead and then empties the boxes for the next change.
 */
#include "FRMCHANGECODE.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CodeChange.h"
#include "LibraryScreens.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/TextUtilities.h"
#include "app/masters/LookupOrPick.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace testlib {

namespace {

QLabel* newLabel(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Kinds other than D and H fall through to testlib, which serves both T and the old code of kind
// L, since that one names a test. The caption stays as PickRequest has it except for consultants.
masters::PickRequest pickOf(const QString& kind, const QString& typed) {
    masters::PickRequest r;
    r.code = typed;
    if (kind == QLatin1String("D")) {
        r.keyColumn = QStringLiteral("Code");
        r.table = QStringLiteral("consmast");
        r.listQuery = QStringLiteral("Select Code,Name from Consmast");
        r.orderColumn = QStringLiteral("Name");
        r.orderableColumns = QStringLiteral("Code`Name");
        r.caption = QStringLiteral("Select Consultant Code");
    } else if (kind == QLatin1String("H")) {
        r.keyColumn = QStringLiteral("code");
        r.table = QStringLiteral("testlibHEAD");
        r.listQuery = QStringLiteral("select * from testlibHead");
        r.orderColumn = QStringLiteral("name");
        r.orderableColumns = QStringLiteral("code`name");
    } else {
        r.keyColumn = QStringLiteral("code");
        r.table = QStringLiteral("testlib");
        r.listQuery = QStringLiteral("select * from testlib");
        r.orderColumn = QStringLiteral("name");
        r.orderableColumns = QStringLiteral("code`name");
    }
    return r;
}

}  // namespace

FRMCHANGECODE::FRMCHANGECODE(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRMCHANGECODE"));
    setWindowTitle(QStringLiteral("CHANGE TEST CODE"));
    Label4 = newLabel(this, "Label4", windowTitle());
    Label4->setAlignment(Qt::AlignCenter);
    QFont big = Label4->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Label4->setFont(big);
    Label1 = newLabel(this, "Label1", QStringLiteral("OLD TEST CODE"));
    Label2 = newLabel(this, "Label2", QStringLiteral("NEW TEST CODE"));
    Label3 = newLabel(this, "Label3");
    Label5 = newLabel(this, "Label5");
    Label6 = newLabel(this, "Label6");
    Text1 = NewTextBox(this, "Text1");
    Text2 = NewTextBox(this, "Text2");
    Command1 = NewButton(this, "Command1", QStringLiteral("&Change"));
    Command2 = NewButton(this, "Command2", QStringLiteral("E&xit"));
    // Lets Exit work while Text2 holds a code that its check would refuse.
    ui::setCausesValidation(Command2, false);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Text1, 1, 0);
    grid->addWidget(Label3, 1, 1);
    grid->addWidget(Label5, 2, 0, 1, 2);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(Text2, 4, 0);
    grid->addWidget(Label6, 4, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label4);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(520, 260);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            reject();
        }
    });
    // This check only completes the old code and its labels; it lets the focus go even when the
    // lookup fails.
    keys->setValidator(Text1, [this](bool strict) {
        if (strict) Text1_Validate();
        return true;
    });
    // Here a strict check can hold the focus, when the new code is taken or could not be checked.
    keys->setValidator(Text2, [this](bool strict) { return !strict || Text2_Validate(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Exit and Escape close without a question, as nothing has been changed before the Change
    // button is used.
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void FRMCHANGECODE::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    try {
        load();
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("FRMCHANGECODE"));
    }
}

void FRMCHANGECODE::load() {
    if (loaded_) return;
    // Set first, so the captions and limits are laid once, for the code held at the first show; a
    // later change of code would not reach them.
    loaded_ = true;
    struct Texts {
        const char* kind;
        const char* caption;
        const char* first;
        const char* second;
    };
    // Kind T has no entry, so it keeps the test captions set in the constructor.
    static const Texts texts[] = {
        {"H", "Change Head Code", "Old Head Code", "New Head Code"},
        {"D", "Change Consultant Code", "Old Cons. Code", "New Cons. Code"},
        {"L", "Change Head Code Of Test", "Test Code", "Head Code"},
    };
    for (const Texts& t : texts) {
        if (code != QLatin1String(t.kind)) continue;
        setWindowTitle(QLatin1String(t.caption));
        Label1->setText(QLatin1String(t.first));
        Label2->setText(QLatin1String(t.second));
    }
    // Copied after the loop, so the heading follows the title: kind D shows Change Consultant Code
    // in both.
    Label4->setText(windowTitle());
    // A box holds no more than the code columns it renames keep.
    const bool head = code == QLatin1String("H");
    // For kind L the two boxes follow different tables: Text1 holds a testlib code and Text2 a
    // testlibhead code.
    LimitToColumn(Text1,
                  head                         ? QStringLiteral("testlibhead")
                  : code == QLatin1String("D") ? QStringLiteral("CONSMAST")
                                               : QStringLiteral("testlib"),
                  QStringLiteral("code"));
    LimitToColumn(Text2,
                  head || code == QLatin1String("L") ? QStringLiteral("testlibhead")
                  : code == QLatin1String("D")       ? QStringLiteral("CONSMAST")
                                                     : QStringLiteral("testlib"),
                  QStringLiteral("code"));
}

void FRMCHANGECODE::Text1_Validate() {
    try {
        masters::PickRequest r = pickOf(code, Text1->text());
        r.returnFields = true;
        // The collection is held by a shared pointer, so what the lookup adds to it can be read
        // here after the call.
        r.fieldCollection = std::make_shared<base::Collection>();
        r.fieldCollection->add(QStringLiteral("Name"));
        r.callingForm = this;
        r.callingControl = Text1;
        Text1->setText(masters::LookupOrPick(r));
        // Item 1 is the requested column added above. A second item is the lookup's answer, and
        // its second part between backticks goes to Label3; with no answer the label is cleared,
        // so no old name stays.
        if (r.fieldCollection->count() >= 2)
            Label3->setText(
                core::Token(2, core::ToStr(r.fieldCollection->item(2)), QLatin1Char('`')));
        else
            Label3->clear();
        // A test moving to another head shows where it is now: its Lcode is read from testlib,
        // then looked up in testlibhead.
        if (code == QLatin1String("L")) {
            const QString head =
                core::LookupWhere(QStringLiteral("code"), Text1->text(), QStringLiteral("testlib"),
                                  QStringLiteral("Lcode"));
            Label5->setText(QStringLiteral("Old Head Code: ") +
                            core::LookupByCode(head, QStringLiteral("testlibhead")));
        }
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("FRMCHANGECODE"));
    }
}

bool FRMCHANGECODE::Text2_Validate() {
    try {
        if (code == QLatin1String("L")) {
            // The kind is passed as H rather than code, because pickOf would search the tests for
            // L.
            masters::PickRequest r = pickOf(QStringLiteral("H"), Text2->text());
            r.callingForm = this;
            r.callingControl = Text2;
            Text2->setText(masters::LookupOrPick(r));
            Label6->setText(core::LookupByCode(Text2->text(), QStringLiteral("testlibhead")));
            return true;
        }
        const QString master = RenameMasterTable(code);
        // A kind without a master table has nothing to check against.
        if (master.isEmpty()) return true;
        // A table name cannot be bound as a parameter, so it is put into the text; it comes from
        // RenameMasterTable, while the typed code is bound.
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select count(*) from %1 where code = ?").arg(master), {Text2->text()});
        if (core::ToDbl(rs.value(0)) > 0) {
            ui::msgBox(QStringLiteral("Code already exists in the Master"), ui::Exclamation);
            return false;
        }
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("FRMCHANGECODE"));
        return false;
    }
    return true;
}

bool FRMCHANGECODE::Command1_Click() {
    if (Text1->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("First select A Code"), ui::Exclamation);
        Text1->setFocus();
        return false;
    }
    if (Text2->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("First enter A Code"), ui::Exclamation);
        Text2->setFocus();
        return false;
    }
    // No is the default button, so a stray Enter changes nothing.
    if (ui::msgBox(QStringLiteral("Are You Sure You Want To Change The Code of ") + Text1->text() +
                       QStringLiteral(" To ") + Text2->text(),
                   ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
        return false;
    try {
        if (code == QLatin1String("L"))
            MoveTestToHead(Text1->text(), Text2->text());
        else
            RenameCode(code, Text1->text(), Text2->text());
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("FRMCHANGECODE"));
        // The boxes keep their texts after a failure, so the user can try again.
        return false;
    }
    ui::msgBox(QStringLiteral("Done"), ui::Information);
    // The dialog stays open for another change of the same kind; the labels go too, as they
    // describe the codes just handled.
    Text1->clear();
    Text2->clear();
    Label3->clear();
    Label5->clear();
    Label6->clear();
    Text1->setFocus();
    return true;
}

}  // namespace testlib
