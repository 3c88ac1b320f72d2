// The booking screen worked from the keyboard, and the wiring of its controls'
// events.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "BookingGrid.h"
#include "BookingServices.h"
#include "FocusEvents.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmAcceptTest.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace booking {

namespace {
// Turns the number printed on a function key into its code, F(5) being F1 + 4. It relies on the
// function key codes being consecutive.
constexpr int F(int n) {
    return ui::vbKey::F1 + n - 1;
}
}  // namespace

// Tries the form's shortcuts from top to bottom and ends with the keys of the control that had the
// focus. Branches without a return fall through to the later tests, so a new shortcut must not
// overlap one below it. keyCode is a reference: setting it to 0 tells the caller that the key is
// used up.
void frmAcceptTest::keyDown(int& keyCode, int shift) {
    // The tests below use this copy, since keyCode itself may be cleared on the way.
    const int key = keyCode;
    if (key == 0 || key == ui::vbKey::Shift || key == ui::vbKey::Control || key == ui::vbKey::Menu)
        return;
    // Read before any command runs, because a command can move the focus, and the last tests need
    // the control in which the key was pressed.
    QWidget* focus = QApplication::focusWidget();
    try {
        if (key == ui::vbKey::Escape) {
            // Cleared before the question, so the key counts as used even when the user answers No
            // and stays.
            keyCode = 0;
            // A booking being entered is not thrown away by a stray key.
            if (cmdsave->isEnabled() &&
                ui::msgBox(QStringLiteral("Close the screen without saving the booking?"),
                           ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
                return;
            savedok_ = false;
            closeScreen();
            return;
        }
        if (key == F(2) && shift == ui::vbShift::Ctrl) {
            // The columns are switched by width alone: at 0 they are out of sight, but their cells
            // keep their values.
            showConcCols_ = !showConcCols_;
            fg1->setColWidth(colDiscPct, showConcCols_ ? 1000 : 0);
            fg1->setColWidth(colDiscAmt, showConcCols_ ? 1000 : 0);
        }
        if (key == F(3) && shift == ui::vbShift::Ctrl) {
            cmdinvsave->setVisible(frmclinicaldet->isEnabled());
            // isHidden tells whether the panel itself was hidden, whatever the state of its
            // parents, so this line toggles it. The test below then sees the new state, and the
            // focus goes to the text only on opening.
            frmclinicaldet->setVisible(frmclinicaldet->isHidden());
            if (!frmclinicaldet->isHidden()) {
                frmclinicaldet->raise();
                core::TrySetFocus(txtinvetdet);
            }
            return;
        }
        if (key == F(7) && shift == ui::vbShift::Ctrl) {
            followBookingDay();
            picpaymode->setVisible(picpaymode->isHidden());
            if (!picpaymode->isHidden()) picpaymode->raise();
            return;
        }
        // The test for no shift key keeps this apart from Ctrl+F2 above. The key ends here even
        // when saving is disabled.
        if (key == F(2) && shift == 0) {
            // As the Save button: the screen opens again on the booking just
            // saved, so its lab number stays in sight.
            if (cmdsave->isEnabled()) cmdsaveClick();
            return;
        }
        // In TxtPatientID the key is left to that box, which gets it at the end of this method.
        if (key == F(3) && focus != TxtPatientID && cmdtest->isEnabled()) Perform_Tests();
        if (key == F(4) && CMDADD->isEnabled()) addbtn();
        // Tidies a typed pay type to the list's own spelling: " credit" becomes CREDIT, an empty
        // box becomes CASH, and "cheque" is not touched.
        if (key == F(5)) {
            // The pay type list holds only these words; any other text is left.
            const QString t = pmode->currentText().trimmed().toUpper();
            if (t.isEmpty())
                setComboText(pmode, QStringLiteral("CASH"));
            else if (t == QLatin1String("CASH") || t == QLatin1String("CREDIT") ||
                     t == QLatin1String("FREE"))
                setComboText(pmode, t);
        }
        if (key == F(9)) tests();
        // Alt must be the only shift key held. The letter is built straight from the key code,
        // which works because the codes of the letter keys equal their capital letters.
        if (shift == ui::vbShift::Alt && key >= ui::vbKey::KeyA && key < ui::vbKey::KeyA + 26) {
            const QChar letter(key);
            const std::pair<QPushButton*, std::function<void()>> commands[] = {
                {CMDADD, [this] { addbtn(); }},
                {cmdedit, [this] { EDITBTN(); }},
                {cmdnext, [this] { nextbtn(); }},
                {cmdback, [this] { backbtn(); }},
                {cmdsave,
                 [this] {
                     // The screen is opened again only when SaveBtn answers true, so after a
                     // failed save the entries stay in place.
                     if (SaveBtn()) reopen();
                 }},
                {cmdcancel, [this] { resetbtn(); }},
                {cmdexit, [this] { exitbtn(); }},
                {cmdtest, [this] { Perform_Tests(); }},
                {Cmdprint, [this] { Print_rec(); }},
                {Cmdlist, [this] { listbtn(); }},
                {Cmdsettings, [this] { settingsbtn(); }},
            };
            // Paired with the commands above by position: A is CMDADD, K is cmdback, G is
            // Cmdsettings. A command added to one list needs its partner at the same place in the
            // other, and the count of 11 in the loop raised.
            static const char letters[] = "AENKSCXTPLG";
            for (int i = 0; i < 11; ++i)
                if (letter == QLatin1Char(letters[i])) {
                    // Cleared before the button is looked at, so the shortcut of a disabled button
                    // does nothing at all. A letter outside the list goes on to the tests below.
                    keyCode = 0;
                    if (commands[i].first->isEnabled()) commands[i].second();
                    return;
                }
        }
        if (key == F(7) && shift != ui::vbShift::Ctrl && !cmdedit->isEnabled()) {
            // False means that the check of the field being left kept the focus there, so the
            // concession must not be worked out from an unfinished entry.
            if (!commitPendingEdit()) return;
            concessionCommand();
        }
        if (key == F(8) && fg1->isEnabled()) fg1->setRows(fg1->rows() + 1);
        if (key == F(11)) {
            // A booking only being viewed is printed again without a new save,
            // unless the user may change bookings.
            if (!cmdsave->isEnabled() && !BookingActionAllowed(2)) {
                // A function object that may be empty. Empty gives the message, while one that is
                // set but meets a blank lab number prints nothing and says nothing.
                const auto& print = bookingServices().printReceipts;
                if (print && !txtlabno->text().trimmed().isEmpty())
                    print(trectno->text(), trectno->text(), true, QString(), txtlabno->text());
                else if (!print)
                    ui::msgBox(QStringLiteral("Not available in this version"));
            } else {
                Print_rec();
            }
        } else if (key == F(12) && Text3->isEnabled()) {
            patientDetailsCommand();
        }
        // The control's own keys.
        if (focus == TxtPatientID) TxtPatientID_KeyDown(key);
        if (focus == txt) txt_KeyDown(key);
        // fg1_KeyDown acts on F1 and F6, which no branch above takes, so the grid's keys don't
        // collide with the form's.
        if (focus == fg1) fg1_KeyDown(key);
    } catch (const base::Error& e) {
        // Errors are stopped here because Qt doesn't support exceptions thrown out of an event
        // handler.
        reportError(QStringLiteral("Form_KeyDown"), e);
    }
}

// Registers a field in two places: keys_ runs the check when the field is left, and
// validatedFields_ lets commitPendingEdit find the field that has to be left before a command. A
// check set on keys_ alone would be missed by that second path.
void frmAcceptTest::validate(QWidget* field, std::function<bool()> check) {
    validatedFields_ << field;
    keys_->setValidator(field, [this, check](bool) {
        try {
            return check();
        } catch (const base::Error& e) {
            reportError(QStringLiteral("Validate"), e);
            // A check that fails with an error lets the focus go; otherwise the user would be held
            // in the field for as long as the error lasts.
            return true;
        }
    });
}

// Must run before wireEvents, whose validate calls use keys_.
void frmAcceptTest::wireKeys() {
    keys_ = ui::FocusKeyLayer::install(this);
    keys_->setEnterAsTab(true);
    keys_->setKeyDown([this](int& key, int shift) { keyDown(key, shift); });
}

void frmAcceptTest::wireEvents() {
    // A one-pixel widget that commitPendingEdit gives the focus to, so that the field being typed
    // in is really left and its check runs. If the focus isn't here afterwards, the check refused.
    focusSink_ = new QWidget(Frame2);
    focusSink_->setObjectName(QStringLiteral("focusSink"));
    focusSink_->setGeometry(0, 0, 1, 1);
    // Without tab focus the widget never becomes a stop when the user tabs through the fields.
    focusSink_->setFocusPolicy(Qt::ClickFocus);

    connect(CMDADD, &QPushButton::clicked, this, &frmAcceptTest::cmdaddClick);
    connect(cmdedit, &QPushButton::clicked, this, &frmAcceptTest::EDITBTN);
    connect(cmdback, &QPushButton::clicked, this, &frmAcceptTest::backbtn);
    connect(cmdnext, &QPushButton::clicked, this, &frmAcceptTest::nextbtn);
    connect(Cmdlist, &QPushButton::clicked, this, &frmAcceptTest::listbtn);
    connect(cmdsave, &QPushButton::clicked, this, &frmAcceptTest::cmdsaveClick);
    connect(Cmdprint, &QPushButton::clicked, this, &frmAcceptTest::cmdprintClick);
    connect(cmdtest, &QPushButton::clicked, this, &frmAcceptTest::Perform_Tests);
    connect(cmdcancel, &QPushButton::clicked, this, &frmAcceptTest::resetbtn);
    connect(Cmdsettings, &QPushButton::clicked, this, &frmAcceptTest::settingsbtn);
    connect(cmddelete, &QPushButton::clicked, this, &frmAcceptTest::delbtn);
    connect(Cmdbookslip, &QPushButton::clicked, this, &frmAcceptTest::cmdbookslipClick);
    connect(cmdexit, &QPushButton::clicked, this, &frmAcceptTest::exitbtn);
    connect(cmdadvance, &QPushButton::clicked, this, &frmAcceptTest::cmdadvanceClick);
    // Cancel and Exit must work even while a field holds an entry its check would refuse.
    ui::setCausesValidation(cmdcancel, false);
    ui::setCausesValidation(cmdexit, false);

    // The checks of fields being left.
    validate(TxtPatientID, [this] { return TxtPatientID_Validate(); });
    // TxtPatientID and txt hand on the answer of their own check. The other fields registered here
    // answer true, so they react to the entry but never hold the focus.
    validate(txtemail, [this] {
        txtemail_Validate();
        return true;
    });
    validate(precombo, [this] {
        precombo_Validate();
        return true;
    });
    validate(Text3, [this] {
        Text3_Validate();
        return true;
    });
    validate(Text4, [this] {
        Text4_Validate();
        return true;
    });
    validate(Text5, [this] {
        Text5_Validate(false);
        return true;
    });
    validate(tpanel, [this] {
        tpanel_Validate(false);
        return true;
    });
    validate(txt, [this] { return txt_Validate(); });
    validate(pmode, [this] {
        pmode_Validate();
        return true;
    });
    // The paid amount is the field that passes true here; the other amount fields pass false.
    validate(tamtPAID, [this] {
        updateamt(true);
        return true;
    });
    validate(texamt, [this] {
        updateamt(false);
        return true;
    });
    validate(tconcauth, [this] {
        tconcauth_Validate();
        return true;
    });
    validate(tconcp, [this] {
        updateamt(false);
        return true;
    });
    validate(tconcamt, [this] {
        updateamt(false);
        return true;
    });
    validate(combcollcentre, [this] {
        combcollcentre_Validate(true);
        return true;
    });
    validate(cmbcollcentre, [this] {
        combcollcentre_Validate(false);
        return true;
    });
    validate(zvdob, [this] {
        // Passing through the field without changing it doesn't count as giving a birth date. Only
        // a value different from the loaded one does.
        if (zvdob->value().serial() != loadedDob_.serial()) dobKnown_ = true;
        return true;
    });

    // Got and lost focus, after the checks above.
    focusEvents_ = new FocusEvents(this);
    focusEvents_->onLostFocus(TxtPatientID, [this] { TxtPatientID_LostFocus(); });
    focusEvents_->onLostFocus(zvDate1, [this] { followBookingDay(); });
    focusEvents_->onLostFocus(Text3, [this] { Text3_LostFocus(); });
    focusEvents_->onLostFocus(Text4, [this] { Text4_LostFocus(); });
    focusEvents_->onGotFocus(lreff, [this] { lreff_GotFocus(); });
    focusEvents_->onGotFocus(fg1, [this] { fg1_GotFocus(); });
    focusEvents_->onLostFocus(fg1, [this] { fg1_LostFocus(); });

    clicks_ = new ClickEvents(this);
    clicks_->onClick(lbhours, [this] { lbhours_Click(); });
    clicks_->onDoubleClick(Label29, [this] { Frame1->hide(); });
    clicks_->onClick(Label30, [this] { Frame1->hide(); });
    clicks_->onClick(Label39, [this] { setFastTestSearch(false); });
    clicks_->onClick(Label40, [this] { setFastTestSearch(true); });
    clicks_->onClick(Label41, [this] {
        if (cmdsave->isEnabled()) openfrmselect();
    });
    clicks_->onClick(Label43, [this] { openfrmselect(); });
    clicks_->onClick(frmdet, [this] { frmdet->show(); });
    connect(imgadd, &QToolButton::clicked, this, &frmAcceptTest::imgadd_Click);
    // The buttons pass true, so the pick list opens even with an empty code box, unlike when the
    // field is left.
    connect(Image1, &QToolButton::clicked, this, [this] { Text5_Validate(true); });
    connect(Image2, &QToolButton::clicked, this, [this] { tpanel_Validate(true); });

    // The grid.
    connect(fg1, &ui::Grid::keyAscii, this, [this](int ascii) { fg1edit(ascii); });
    // 32 is the character code of a space: a double click opens the cell editor as if the space
    // bar had been pressed.
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this] { fg1edit(32); });
    connect(fg1, &QTableWidget::cellClicked, this, [this] { fg1_Click(); });
    // Moving to another cell writes the open editor into the cell it was opened on. gridfocus
    // moves the cursor itself and so comes back here, but it has hidden the editors by then and
    // returns at once.
    connect(fg1, &QTableWidget::currentCellChanged, this, [this] { gridfocus(); });
    // The front desk's order: the patient, the header, the tests, the payment;
    // the booking date and time (taken from the clock) last.
    const QList<QWidget*> order = {
        combcollcentre, TxtPatientID, precombo, Text3,    SEXCOMBO,       txtage,
        txtmon,         txtday,       zvdob,    Text4,    lreff,          Text5,
        tpanel,         txtpanelid,   Label25,  Text6,    txtNationality, txtregion,
        txtemail,       txtmobileno,  TREGNO,   txt,      zvtxt,          fg1,
        pmode,          trectno,      texamt,   tamtPAID, tconcauth,      tconcdescr,
        tconcp,         tconcamt,     zvDate1,  zvhours,  zvminutes,      txtlabno};
    // Chains the fields pair by pair, so a field is moved in the tab order by moving it in the
    // list alone.
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    // The index is captured by value, so each button keeps its own number from 0 to 19.
    for (int i = 0; i < 20; ++i)
        connect(Command3[size_t(i)], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });

    // The small panels.
    connect(Command2, &QPushButton::clicked, Picture5, &QWidget::hide);
    // Save only closes the panel, and the text stays in txtinvetdet. Cancel also clears that text,
    // including what was there before the panel was opened.
    connect(cmdinvsave, &QPushButton::clicked, frmclinicaldet, &QWidget::hide);
    connect(cmdinvcancel, &QPushButton::clicked, this, [this] {
        txtinvetdet->clear();
        frmclinicaldet->hide();
    });
    connect(cmdok, &QPushButton::clicked, picpaymode, &QWidget::hide);
    connect(cmbpaymode, &QComboBox::activated, this, [this] { cmbpaymode_Click(); });
    // The paid amount and the balance follow the pay type as soon as it is chosen:
    // a clerk who picks CREDIT must see the whole amount owing before he saves.
    connect(pmode, &QComboBox::activated, this, [this] { pmode_Validate(); });
    connect(zvhours, &zvTextBox::Change, this, &frmAcceptTest::zvhours_Change);
    // A number typed into the lab number box is the booking's own: the proposal
    // beside it goes while the box holds one.
    connect(txtlabno, &QLineEdit::textChanged, this, [this] {
        if (!proposed_.number.isEmpty()) showProposedLabNo();
    });
    connect(zvminutes, &zvTextBox::Change, this, &frmAcceptTest::zvminutes_Change);
}

}  // namespace booking
