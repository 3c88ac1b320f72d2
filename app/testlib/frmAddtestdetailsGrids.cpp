// The standard test editor's grids and pop-up panels: options, detail texts,
// weekday schedule, age bands, consumables, and leaving without a save.
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include "TestEditorGrids.h"
#include "TestEditorWidgets.h"
#include "app/core/GridServices.h"
#include "app/core/Settings.h"
#include "app/masters/RichTextEditing.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmAddtestdetails.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

namespace {

// Turns a widget without a click signal of its own into something clickable by watching its
// events. The filter is made a child of the widget it watches, so Qt deletes it together with that
// widget and the caller can create it with a bare new and keep no pointer.
class ClickFilter : public QObject {
public:
    ClickFilter(QWidget* w, std::function<void()> onClick)
        : QObject(w), click_(std::move(onClick)) {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            click_();
        // Returning false passes the event on, so the widget still handles the click itself.
        return false;
    }

private:
    std::function<void()> click_;
};

}  // namespace

// Sets the tab order, the key handling and the signals that open and commit the cell editors. A
// branch that handles a key sets it to 0, and the order of the tests decides which panel gets the
// key first.
void frmAddtestdetails::wireKeys() {
    // The visible controls in the screen's tab order: each group top to bottom,
    // the groups as they stand on the screen, then the buttons.
    QWidget* order[] = {
        tcode,      tname,          trate,        tlbound,    tubound, typtest,     tgrpunder,
        tunits,     trangef,        tranget,      tformula,   advbtn,  treporttime, txtreptime,
        cmdday,     tremarks,       txtshortname, txtmethod,  tdefval, tcondition,  tcomments,
        tsrchparam, Tprintcomments, txtPreSample, detbtn,     tabBtn,  Optionbtn,   cmdprec,
        fgdetail,   okbtn,          cancelbtn,    cmdedittest};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        QWidget* focus = QApplication::focusWidget();
        // Esc is tested before any focus check, so it leaves the editor even while a cell editor
        // is open. cancelbtn_Click hides the dialog instead of closing it, so closeEvent does not
        // run and the user is asked once.
        if (key == ui::vbKey::Escape) {
            key = 0;
            if (mayClose()) cancelbtn_Click();
            return;
        }
        // Enter otherwise works as Tab here. In the three places below it must finish the cell or
        // toggle the day instead, so these branches end the handler.
        if (key == ui::vbKey::Return && focus == Txt) {
            commitOptionEditor();
            FOPTION->setFocus();
            key = 0;
            return;
        }
        if (key == ui::vbKey::Return && focus == txtdetail) {
            gridfocus();
            key = 0;
            return;
        }
        if (key == ui::vbKey::Return && focus == fgday) {
            days_->toggleCurrent();
            key = 0;
            return;
        }
        if (focus == FOPTION) optionKey(key);
        // F8 adds an option row only while the option panel shows. The open editor is committed
        // first, because commitOptionEditor writes to whatever row is current and the next lines
        // move to the new row.
        if (key == kF8 && frameoptions->isVisible()) {
            commitOptionEditor();
            FOPTION->setRows(FOPTION->rows() + 1);
            FOPTION->setRow(FOPTION->rows() - 1);
            key = 0;
        } else if (key == kF5 && fraBands->isVisible()) {
            fraBands->hide();
            key = 0;
        }
    });
    ui::setCausesValidation(cancelbtn, false);
    // A call that is not strict passes without running the check. A disabled code box passes as
    // well, since its code cannot be changed.
    keys->setValidator(
        tcode, [this](bool strict) { return !strict || !tcode->isEnabled() || tcode_Validate(); });
    keys->setValidator(tgrpunder, [this](bool strict) { return !strict || tgrpunder_Validate(); });
    keys->setValidator(txtPreSample,
                       [this](bool strict) { return !strict || txtPreSample_Validate(); });

    connect(fgdetail, &ui::Grid::keyAscii, this, &frmAddtestdetails::detailKeyAscii);
    connect(fgdetail, &QTableWidget::cellDoubleClicked, this,
            &frmAddtestdetails::detailDoubleClick);
    connect(fgdetail, &QTableWidget::currentCellChanged, this, [this] { gridfocus(); });
    OnFocusChange(fgdetail, [this](bool in, Qt::FocusReason) {
        if (in) gridfocus();
    });
    // Characters below 32 are control keys such as Backspace (8) or Esc (27) and open no editor.
    // Row 0 holds the headings and cannot be edited.
    connect(FOPTION, &ui::Grid::keyAscii, this, [this](int ascii) {
        if (ascii < 32 || FOPTION->row() < 1) return;
        core::BeginGridCellEdit(FOPTION, Txt, ascii);
    });
    connect(FOPTION, &QTableWidget::cellDoubleClicked, this, &frmAddtestdetails::optionDoubleClick);
    connect(FOPTION, &QTableWidget::currentCellChanged, this, [this] { commitOptionEditor(); });
    OnFocusChange(FOPTION, [this](bool in, Qt::FocusReason) {
        if (in) commitOptionEditor();
    });
    connect(fgday, &QTableWidget::cellDoubleClicked, this, [this] { days_->toggleCurrent(); });
    new ClickFilter(lblAnnouncements, [this] { lblAnnouncements_Click(); });
}

void frmAddtestdetails::gridfocus() {
    CommitNameEditor(fgdetail, txtdetail);
}

// Typing opens the editor in column 0 alone, where the detail names stand. The text in column 1 is
// reached by a double click on the edit mark in column 2.
void frmAddtestdetails::detailKeyAscii(int ascii) {
    if (fgdetail->col() != 0 || fgdetail->row() < 1 || ascii < 32) return;
    core::BeginGridCellEdit(fgdetail, txtdetail, ascii);
}

// Column 2 opens the formatted text of column 1, but only once the row has a name, which becomes
// the window title in capitals. Column 0 opens the name editor, and a double click in column 1
// does nothing.
void frmAddtestdetails::detailDoubleClick() {
    const int row = fgdetail->row();
    if (row < 1) return;
    const QString name = fgdetail->textMatrix(row, 0);
    if (fgdetail->col() == 2 && !name.trimmed().isEmpty()) {
        fgdetail->setTextMatrix(row, 1,
                                EditRichText(this, fgdetail->textMatrix(row, 1), name.toUpper()));
        return;
    }
    if (fgdetail->col() == 0) core::BeginGridCellEdit(fgdetail, txtdetail, ui::vbKey::Space);
}

// The column comes from the editor itself and the row from the grid, so the commit has to happen
// before the current row is changed by code. With no editor open it does nothing, which lets the
// key, focus and save paths all call it.
void frmAddtestdetails::commitOptionEditor() {
    if (!Txt->isVisible()) return;
    FOPTION->setTextMatrix(FOPTION->row(), ui::Grid::editorColumn(Txt), Txt->text());
    Txt->hide();
}

// F6 blanks the cells of the row but keeps the row, so the rows below do not move up, and save()
// still hands the blank row to RewriteOptions. F2 edits the interpretation.
void frmAddtestdetails::optionKey(int& key) {
    if (key == kF6) {
        key = 0;
        const int row = FOPTION->row();
        const int col = FOPTION->col();
        const ui::Answer a = ui::msgBox(
            QStringLiteral("Are You Sure You want to delete This Entry"), ui::YesNo + ui::Question);
        FOPTION->setFocus();
        if (a != ui::Yes || row < 1) return;
        for (int c = 0; c < FOPTION->cols(); ++c) FOPTION->setTextMatrix(row, c, QString());
        FOPTION->setCol(col);
    } else if (key == kF2) {
        key = 0;
        editOptionInterpretation();
    }
}

// Column 2 holds the option's interpretation, which save() stores beside the option text of column
// 1. Text still being typed is put into the grid before the rich text window opens.
void frmAddtestdetails::editOptionInterpretation() {
    const int row = FOPTION->row();
    if (row < 1) return;
    commitOptionEditor();
    FOPTION->setTextMatrix(
        row, 2, EditRichText(this, FOPTION->textMatrix(row, 2), QStringLiteral("Rich Text Box")));
}

void frmAddtestdetails::optionDoubleClick() {
    if (FOPTION->row() < 1) return;
    if (FOPTION->col() == 1)
        core::BeginGridCellEdit(FOPTION, Txt, ui::vbKey::Space);
    else if (FOPTION->col() == 0 && !FOPTION->textMatrix(FOPTION->row(), 1).trimmed().isEmpty())
        editOptionInterpretation();
}

void frmAddtestdetails::cmdday_Click() {
    fgday->raise();
    fgday->setVisible(!fgday->isVisible());
    if (fgday->isVisible()) fgday->setFocus();
}

// Column 1 holds the option text, so the grid is set there and typing starts in the right cell.
void frmAddtestdetails::Optionbtn_Click() {
    frameoptions->move(ui::twipsToPixels(1060), ui::twipsToPixels(1000));
    frameoptions->raise();
    frameoptions->setVisible(!frameoptions->isVisible());
    FOPTION->setCol(1);
    core::TrySetFocus(FOPTION);
}

void frmAddtestdetails::advbtn_Click() {
    fraBands->raise();
    fraBands->show();
    // Under the Advance button, so the test's code, name and rate stay in sight
    // while its ranges are typed.
    const int below = advbtn->mapTo(this, QPoint(0, advbtn->height())).y() + 4;
    fraBands->move(ui::twipsToPixels(120), qMax(below, ui::twipsToPixels(800)));
    zvagemon1->setFocus();
}

void frmAddtestdetails::cmdprec_Click() {
    precautions = EditRichText(this, precautions, QStringLiteral("Precautions"));
}

// The text stays in the member until save() writes it to the details column, so Cancel drops the
// change.
void frmAddtestdetails::detbtn_Click() {
    interpretations = EditRichText(this, interpretations, QStringLiteral("Interpretations"));
}

void frmAddtestdetails::cmdedittest_Click() {
    items_->edit(this, tcode->text());
}

void frmAddtestdetails::lblAnnouncements_Click() {
    const QString address = core::GetSetting(base::Value(QStringLiteral("syfrmlhelp")), QString());
    if (address.trimmed().isEmpty()) {
        ui::msgBox(
            QStringLiteral("The address of the Help on Formulas is not set. Set it in the "
                           "laboratory settings (syfrmlhelp)."));
        return;
    }
    // fromUserInput also accepts an address typed without its scheme.
    QDesktopServices::openUrl(QUrl::fromUserInput(address.trimmed()));
}

// save() reads the grid cells and not the floating editors, so okbtn_Click runs this before its
// checks.
void frmAddtestdetails::commitOpenEditors() {
    commitOptionEditor();
    CommitNameEditor(fgdetail, txtdetail);
}

void frmAddtestdetails::cancelbtn_Click() {
    quit = true;
    hide();
}

}  // namespace testlib
