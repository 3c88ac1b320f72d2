// Saving the report settings window, its factory restore, its checks of the
// layout and the windows its buttons open.
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>

#include "ColourSwatch.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/ReportCatalogue.h"
#include "app/core/settings/frmPassform.h"
#include "frmReportSettings.h"

#include <QCloseEvent>
#include "platform/base/Error.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"
#include "zvTextBox.h"

namespace labreport {
namespace {

// Shared by the check on leaving the box and the check on saving, so both refuse with the same
// words.
const QString kResultWidthRange =
    QStringLiteral("Width you Had Specified is not with in range(1-3)");

double number(const frmreportsettings& w, const char* name) {
    return core::ToDbl(static_cast<zvTextBox*>(w.control(QLatin1String(name)))->text());
}

}  // namespace

// Used both for the baseline taken at loading and for the later comparison. The same screen state
// must therefore always give the same text, or untouched settings would be written as changes.
QString frmreportsettings::valueOf(const SettingBinding& b) const {
    QWidget* w = control(QString::fromUtf8(b.control));
    switch (b.kind) {
        case SettingKind::CheckBox:
            return static_cast<QCheckBox*>(w)->isChecked() ? QStringLiteral("Y")
                                                           : QStringLiteral("N");
        case SettingKind::TextBox:
            return static_cast<QLineEdit*>(w)->text();
        case SettingKind::NumberBox:
        case SettingKind::SizeBox:
            // Going through a number removes differences of spelling: 1.50 typed over 1.5 yields
            // the same text and is not a change.
            return base::numberText(core::ToDbl(static_cast<zvTextBox*>(w)->text()));
        case SettingKind::Swatch:
            return static_cast<ColourSwatch*>(w)->storedText();
        case SettingKind::FontSample:
            return w->property("fontName").toString();
        case SettingKind::WeekDay: {
            auto* combo = static_cast<QComboBox*>(w);
            // No selection means that the stored name was not in the list and no day has been
            // picked, so the stored text is returned and the setting counts as unchanged.
            return combo->currentIndex() >= 0 ? combo->currentText()
                                              : w->property("stored").toString();
        }
    }
    return {};
}

// The baseline is looked up by control name, while the result carries the setting code that is
// written. Entries come in the order of the binding table.
QList<QPair<QString, QString>> frmreportsettings::changedSettings() const {
    QList<QPair<QString, QString>> changed;
    for (const SettingBinding& b : ReportSettingBindings()) {
        const QString now = valueOf(b);
        // Compares values, not editing history: a control that was changed and then put back gives
        // no entry.
        if (now != loaded_.value(QString::fromUtf8(b.control)))
            changed.append({QString::fromUtf8(b.code), now});
    }
    return changed;
}

// Both limits are allowed. Unlike layoutProblem(), this tests the width even when it is still the
// loaded one.
bool frmreportsettings::checkResultWidth() {
    const double width = number(*this, "txtresultWD");
    if (width >= 1 && width <= 3) return true;
    ui::msgBox(kResultWidthRange, ui::OkOnly);
    return false;
}

// Returns the first problem found, in the order result width, page width, page height. Each name
// given to touched() must have a row in the binding table, because the pointer from
// BindingOfControl() is dereferenced unchecked.
QString frmreportsettings::layoutProblem() const {
    // Values already stored stand until the user touches one of the boxes involved,
    // so an old database does not block every other change.
    auto touched = [this](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (valueOf(*BindingOfControl(QLatin1String(n))) != loaded_.value(QLatin1String(n)))
                return true;
        return false;
    };
    const double width = number(*this, "txtresultWD");
    if (touched({"txtresultWD"}) && (width < 1 || width > 3)) return kResultWidthRange;
    // Touching one of the three boxes brings the whole sum under the check. A page width of 8 with
    // margins of 5 and 3 leaves 0 and is refused; with margins of 5 and 2 it leaves 1 and passes.
    if (touched({"txtpgwd", "txtleftmargin", "txtRightMargin"}) &&
        number(*this, "txtpgwd") - number(*this, "txtleftmargin") -
                number(*this, "txtRightMargin") <=
            0)
        return QStringLiteral(
            "The left and right margins leave no printable width on the page: the page width "
            "must be more than the two margins together.");
    // The same rule for the height: 11 with margins of 1 and 1, a header of 2 and a footer of 1
    // leaves 6 and passes, while a header of 8 leaves 0 and is refused.
    if (touched({"txtpght", "txttopmargin", "txtBottomMargin", "txthdht", "txtftht"}) &&
        number(*this, "txtpght") - number(*this, "txttopmargin") -
                number(*this, "txtBottomMargin") - number(*this, "txthdht") -
                number(*this, "txtftht") <=
            0)
        return QStringLiteral(
            "The margins, the header height and the footer height leave no room for the report "
            "on the page: the page height must be more than the four together.");
    return {};
}

// The layout is checked before anything is written, so a refusal leaves the stored settings as
// they were.
bool frmreportsettings::saveSettings() {
    const QString problem = layoutProblem();
    if (!problem.isEmpty()) {
        ui::msgBox(problem, ui::OkOnly + ui::Exclamation);
        return false;
    }
    const auto changes = changedSettings();
    try {
        core::SaveReportSettingValues(changes);
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("The report settings were not saved; every setting keeps its "
                                  "stored value.\n") +
                       core::ShownText(e, QStringLiteral("Report Settings: saving")),
                   ui::OkOnly + ui::Critical);
        // The controls and the loaded values are untouched here, so pressing OK again attempts the
        // same changes.
        return false;
    }
    // loaded_ still holds the values from before the save, so an ordinary close would find the
    // saved changes and ask about dropping them.
    closeAtOnce();
    return true;
}

void frmreportsettings::exitWindow() {
    closeAtOnce();
}

// close() delivers the close event before it returns, so the flag is needed only around this call.
// It is lowered again so that a later close by other means still asks.
void frmreportsettings::closeAtOnce() {
    closingAtOnce_ = true;
    close();
    closingAtOnce_ = false;
}

// The tests run from left to right, so the question appears only for an open window that is being
// closed by the user and has changed settings.
void frmreportsettings::closeEvent(QCloseEvent* event) {
    // The frame closes a closed screen's window once more afterwards.
    if (!closed_ && !closingAtOnce_ && !changedSettings().isEmpty() &&
        ui::msgBox(QStringLiteral("Close the screen without saving the report settings?"),
                   ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes) {
        // Ignoring the event keeps the window open. closed_ stays false, so the next attempt to
        // close asks again.
        event->ignore();
        return;
    }
    closed_ = true;
    QWidget::closeEvent(event);
}

// The confirmation comes first, then the permission, then the write; stopping at either of the
// first two changes nothing. After a successful restore the window is loaded anew, which discards
// unsaved edits and takes a new baseline.
void frmreportsettings::restoreFactorySettings() {
    const int answer = ui::msgBox(
        QStringLiteral("Every report setting of every workstation, the receipt page settings and "
                       "the report's top margin included, goes back to its factory value. "
                       "Restore the factory settings?"),
        ui::YesNo + ui::Question + ui::DefaultButton2);
    if (answer != ui::Yes) return;
    if (!core::ManagerOrSettingsPassword()) return;
    try {
        core::RestoreFactoryReportSettings();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Report Settings: restoring the factory settings"), false, 1,
                       &e);
        ui::msgBox(QStringLiteral("The factory settings were not restored; every setting keeps "
                                  "its stored value.\n") +
                       e.description(),
                   ui::OkOnly + ui::Critical);
        return;
    }
    // Opened again, as a fresh window shows them.
    openWindow();
}

// Takes the numbers from the boxes as they stand, so unsaved edits can be previewed. Nothing is
// saved, and layoutProblem() is not consulted.
void frmreportsettings::previewClicked() {
    PageLayoutValues v;
    v.topm = number(*this, "txttopmargin");
    v.leftm = number(*this, "txtleftmargin");
    v.rightm = number(*this, "txtRightMargin");
    v.bottomm = number(*this, "txtBottomMargin");
    v.pageht = number(*this, "txtpght");
    v.pagewd = number(*this, "txtpgwd");
    v.hdht = number(*this, "txthdht");
    v.ftht = number(*this, "txtftht");
    v.resultwidth = number(*this, "txtresultWD");
    v.testnamewidth = number(*this, "txtTnameWD");
    reportSettingsServices().openPagePreview(v, this);
}

}  // namespace labreport
