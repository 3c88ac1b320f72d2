/*
 * Shows one user's rights as a grid of Y/N flags and stores the edited ones. Go fixes the user
 * name and loads the stored rights twice over: as text in the grid and as the record shown_, the
 * baseline for saving. Flags are edited in Text1, a line edit laid over the current cell, and
 * commitFlag is the one way its text gets back into the grid. Saving first commits an open editor,
 * then hands the baseline and the grid's flags to SaveRights, and closes the screen on success.
 */
#include "FRMSECROLE.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "Rights.h"
#include "UserAdminSupport.h"
#include "UserRecords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace shell {

namespace {
// The areas in the order the grid lists them.
constexpr std::array<int, 7> kGridAreas = {AcceptTest, PerformTest, TestLibrary, Masters,
                                           Utilities,  PrintReport, Accounting};
// Columns 2 to 5 are View, Add, Update and Delete. Subtracting kFirstFlagCol gives the operation
// number 0 to 3 that RightName takes, so Update in column 4 is operation 2.
constexpr int kFirstFlagCol = 2;
constexpr int kLastFlagCol = 5;
// One heading row and seven area rows leave rows 8 and 9 blank; beginFlagEdit refuses them because
// their code column is empty.
constexpr int kGridRows = 10;
}  // namespace

FRMSECROLE::FRMSECROLE(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FRMSECROLE"));
    setWindowTitle(QStringLiteral("DEFINE SECURITY ROLES"));

    Label1 = new QLabel(QStringLiteral("USER NAME"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtusername = new QLineEdit(this);
    txtusername->setObjectName(QStringLiteral("txtusername"));
    cmgo = new QPushButton(QStringLiteral("&Go"), this);
    cmgo->setObjectName(QStringLiteral("cmgo"));
    cmgo->setAutoDefault(false);
    Label2 = new QLabel(QStringLiteral("DEFINE PERMISSIONS"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->installEventFilter(this);
    // Not in a layout: it is laid over the grid's cells.
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Enter in this editor is handled by eventFilter, which commits the flag, so it must not be
    // turned into a Tab.
    Text1->setProperty(ui::kEnterAsTabProperty, false);
    Text1->installEventFilter(this);
    Text1->hide();
    cmdsave = new QPushButton(QStringLiteral("&SAVE"), this);
    cmdsave->setObjectName(QStringLiteral("cmdsave"));
    cmdsave->setAutoDefault(false);
    cmdcancel = new QPushButton(QStringLiteral("&CANCEL"), this);
    cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
    cmdcancel->setAutoDefault(false);
    // Cancel is exempt from validation, so that a flag other than Y or N does not hold the user on
    // the screen.
    ui::setCausesValidation(cmdcancel, false);

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(txtusername, 1);
    top->addWidget(cmgo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdsave);
    buttons->addWidget(cmdcancel);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(Label2);
    box->addWidget(fg1, 1);
    box->addLayout(buttons);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    // This validator never holds the focus back; a strict pass only uses the chance to look the
    // name up.
    keys->setValidator(txtusername, [this](bool strict) {
        if (strict) resolveUserName();
        return true;
    });
    // A pass that is not strict accepts any text; a strict one commits the flag and fails when it
    // is neither Y nor N.
    keys->setValidator(Text1, [this](bool strict) { return !strict || commitFlag(); });

    connect(cmgo, &QPushButton::clicked, this, &FRMSECROLE::go);
    connect(cmdsave, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdcancel, &QPushButton::clicked, this, [this] { CloseChildScreen(this); });
    connect(fg1, &ui::Grid::keyAscii, this, [this](int key) { beginFlagEdit(key); });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        fg1->setCurrent(row, col);
        // 32 is the space character, which opens the editor with the cell's present flag instead
        // of replacing it.
        beginFlagEdit(32);
    });
    // The editor's cell is remembered in editRow_ and editCol_, so the flag lands in the cell it
    // was typed for although the current cell has already moved.
    connect(fg1, &QTableWidget::currentCellChanged, this, [this] { fg1focus(); });

    fg1->setFixedRows(1);
    fg1->setFixedCols(1);
    setHeader();
    fg1->setRows(2);
    // Grid and Save stay disabled until go() enables them.
    fg1->setEnabled(false);
    cmdsave->setEnabled(false);
}

void FRMSECROLE::setHeader() {
    fg1->setCols(6);
    static const char* const captions[] = {"Action", "ActionCode", "View",
                                           "Add",    "Update",     "Delete"};
    for (int c = 0; c < 6; ++c) fg1->setTextMatrix(0, c, QLatin1String(captions[c]));
    // Column widths are part of the header setup. Width 0 hides the action code from the user,
    // while beginFlagEdit still reads it to tell area rows from blank ones.
    fg1->setColWidth(0, 1500);
    fg1->setColWidth(1, 0);
}

void FRMSECROLE::resolveUserName() {
    // A name already resolved is not looked up again, so pressing Go after the box was validated
    // does not ask twice.
    if (txtusername->text().isEmpty() || txtusername->text() == resolvedName_) return;
    try {
        resolvedName_ =
            PickUserName(this, txtusername, QStringLiteral("select username,role from userrole"));
    } catch (const base::Error& e) {
        core::LogError(QString(), false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
    }
}

void FRMSECROLE::go() {
    // The name is resolved before the box is disabled, in case no strict validation has done it
    // yet.
    resolveUserName();
    txtusername->setEnabled(false);
    fg1->setEnabled(true);
    cmdsave->setEnabled(true);
    try {
        loadgriduser();
    } catch (const base::Error& e) {
        core::LogError(QString(), false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
    }
}

void FRMSECROLE::loadgriduser() {
    Text1->hide();
    // The editor is closed without a commit before the cells are cleared; otherwise the cell
    // change at the end of this method could write an old flag into the new user's grid.
    editRow_ = editCol_ = -1;
    fg1->clearCells();
    setHeader();
    fg1->setRows(kGridRows);
    QStringList unknown;
    const QString user = txtusername->text();
    const core::RecordTexts stored = StoredRights(user, &unknown);
    // Baseline and grid come from the same read of the stored rights, so any later difference
    // between them is an edit made on this screen.
    shown_ = ShownRights(user, stored);
    shownUser_ = user;
    for (size_t i = 0; i < kGridAreas.size(); ++i) {
        // Area i stands in row i + 1 below the heading: Masters, index 3, is in row 4. gridRights
        // counts the same way, and the two must stay in step.
        const int row = int(i) + 1;
        fg1->setTextMatrix(row, 0, RightsAreaCaption(kGridAreas[i]));
        fg1->setTextMatrix(row, 1, RightsAreaCode(kGridAreas[i]));
        // No stored row for an area gives no right of it, and the grid says so.
        for (int c = kFirstFlagCol; c <= kLastFlagCol; ++c)
            fg1->setTextMatrix(row, c, *stored.find(RightName(kGridAreas[i], c - kFirstFlagCol)));
    }
    for (const QString& code : unknown)
        ui::msgBox(QStringLiteral("Action code ") + code + QStringLiteral(" not found "));
    fg1->setCurrent(1, kFirstFlagCol);
}

// Builds the names with RightName exactly as loadgriduser does, so that each edited flag meets its
// shown counterpart under the same name.
core::RecordTexts FRMSECROLE::gridRights() const {
    core::RecordTexts rights;
    for (size_t i = 0; i < kGridAreas.size(); ++i)
        for (int c = kFirstFlagCol; c <= kLastFlagCol; ++c)
            rights.set(RightName(kGridAreas[i], c - kFirstFlagCol), fg1->textMatrix(int(i) + 1, c));
    return rights;
}

// Opens the editor over the current cell if that is a flag of an area row. Enter (13) and Escape
// (27) open nothing. Typing n (110) starts the editor with "n", which commitFlag later stores as
// "N".
void FRMSECROLE::beginFlagEdit(int key) {
    const int row = fg1->row(), col = fg1->col();
    if (!fg1->isEnabled() || row < 1 || col < kFirstFlagCol || col > kLastFlagCol) return;
    if (fg1->textMatrix(row, 1).trimmed().isEmpty()) return;
    if (key == 13 || key == 27) return;
    editRow_ = row;
    editCol_ = col;
    core::BeginGridCellEdit(fg1, Text1, key);
    // A typed letter is the new flag, not an addition to the old one.
    if (key > 32) Text1->setText(QString(QChar(char16_t(key))));
    Text1->show();
    Text1->raise();
    Text1->setFocus();
    Text1->end(false);
}

// True also when no editor is open, so callers need not check first. Text is trimmed and put in
// capitals, so " y " becomes "Y"; an empty editor is refused like any other wrong value and stays
// open.
bool FRMSECROLE::commitFlag() {
    if (Text1->isHidden() || editRow_ < 0) return true;
    const QString flag = Text1->text().trimmed().toUpper();
    if (flag != QLatin1String("Y") && flag != QLatin1String("N")) {
        ui::msgBox(QStringLiteral("Value can either be (Y)es or (N)o"));
        Text1->setFocus();
        return false;
    }
    fg1->setTextMatrix(editRow_, editCol_, flag);
    Text1->hide();
    editRow_ = editCol_ = -1;
    return true;
}

void FRMSECROLE::fg1focus() {
    if (Text1->isVisible()) commitFlag();
}

bool FRMSECROLE::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fg1 && event->type() == QEvent::FocusIn) {
        fg1focus();
    } else if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // After a good flag the focus returns to the grid for the next cell; after a bad one
            // it stays in the editor. Enter is consumed either way.
            if (commitFlag()) fg1->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool FRMSECROLE::save() {
    // A flag typed but not yet confirmed is taken into the grid here, or stops the save when it is
    // invalid.
    if (!commitFlag()) return false;
    const QString user = txtusername->text();
    if (user.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Cannot save please select the username"));
        return false;
    }
    // Rights loaded for another name (the box changed since Go) are not this user's.
    if (shownUser_ != user) loadgriduser();
    try {
        SaveRights(shown_, user, gridRights());
    } catch (const base::Error& e) {
        const QString where = QStringLiteral("Saving the rights of ") + user.trimmed();
        // These two errors get their own description as a plain notice. Others are first tried as
        // a lost commit, whose outcome may already have been told, and only then logged and shown
        // as a failure. The screen stays open with its flags in all these cases.
        if (e.number() == core::kChangedSinceShown || e.number() == kUserChangeRefused)
            ui::msgBox(e.description(), ui::Exclamation);
        else if (!core::ShownAsLostCommitOutcome(e, where))
            ui::msgBox(core::LoggedFailureText(where, e, objectName()), ui::Critical);
        return false;
    }
    ui::msgBox(QStringLiteral("Data Saved"));
    CloseChildScreen(this);
    return true;
}

}  // namespace shell
