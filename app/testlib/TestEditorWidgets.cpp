/*
 * Gives the test editors their shared steps: making labels, picking the main test that a test is
 * grouped under, checking a code and saving. An enabled code box means a new test and a disabled
 * one a stored test, and both CodeMayBeSaved and SaveTestEditor go by that. The save wraps the
 * editor's own writing function in a lock and a transaction, with checks before and after it. The
 * picker and the rich text editor give the activation back through ReturnToScreen when they close.
 */
#include "TestEditorWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "TestSave.h"
#include "Transaction.h"
#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/core/SaveAgain.h"
#include "app/core/SaveLock.h"
#include "app/masters/LookupOrPick.h"
#include "app/masters/RichTextEditing.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Prompter.h"

namespace testlib {

QLabel* NewTitleLabel(QWidget* parent, const char* caption) {
    auto* title = NewLabel(parent, caption, "Label1");
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 8);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    return title;
}

// A null name leaves the label without an object name.
QLabel* NewLabel(QWidget* parent, const char* caption, const char* name) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    if (name) l->setObjectName(QLatin1String(name));
    return l;
}

void LimitTestCodeBoxes(QLineEdit* codeBox, QLineEdit* nameBox, QLineEdit* groupBox) {
    LimitToColumn(codeBox, QStringLiteral("testlib"), QStringLiteral("code"));
    LimitToColumn(nameBox, QStringLiteral("testlib"), QStringLiteral("name"));
    LimitToColumn(groupBox, QStringLiteral("testlib"), QStringLiteral("GRP"));
}

QString PickMainTest(QWidget* form, QLineEdit* box, const QString& dcode) {
    masters::PickRequest r;
    r.code = box->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("testlib");
    // dcode becomes part of the SQL text here instead of a parameter, hence quoteLiteral. The list
    // query reuses the same condition, so it offers only main tests of that department.
    r.extraCondition =
        QStringLiteral("ISMAIN = 'Y' and DCODE = ") + db::Connection::quoteLiteral(dcode);
    r.listQuery = QStringLiteral("select * from testlib where ") + r.extraCondition;
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("code`name");
    r.caption = QStringLiteral("Search form");
    r.callingForm = form;
    r.callingControl = box;
    const QString code = masters::LookupOrPick(r);
    ReturnToScreen(form);
    return code;
}

void PickGroupUnder(QWidget* form, QLineEdit* box, const QString& dcode) {
    // The box is set only after the pick has returned, so an error leaves its text as it was.
    try {
        box->setText(PickMainTest(form, box, dcode));
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Picking the group-under test"));
    }
}

// The result is true whatever the pick gave, even after an error. A blank box opens no pick.
bool GroupUnderLeft(QWidget* form, QLineEdit* box, const QString& dcode) {
    if (!box->text().trimmed().isEmpty()) PickGroupUnder(form, box, dcode);
    return true;
}

// duplicateFirst matters only for a blank code that is also reported as taken: true shows
// existsMessage, false asks for a code. For any other code the result is the same either way.
bool CodeMayBeSaved(QLineEdit* codeBox, const QString& existsMessage, bool duplicateFirst) {
    const QString code = codeBox->text();
    auto refuse = [codeBox](const QString& message) {
        ui::msgBox(message);
        codeBox->setFocus();
        return false;
    };
    try {
        // A new test must not take the code of a stored one: the save would then
        // overwrite that test.
        const bool taken = codeBox->isEnabled() && TestCodeExists(code);
        if (duplicateFirst && taken) return refuse(existsMessage);
        if (code.trimmed().isEmpty()) return refuse(QStringLiteral("Please Enter a Code"));
        if (taken) return refuse(existsMessage);
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Checking the test ") + code);
        // A check that could not be made counts as a refusal.
        return false;
    }
    return true;
}

namespace {

// Marks the refusals thrown inside the save, so that the handler can show their text as it stands
// instead of reporting a database failure.
constexpr int kTestChangedMeanwhile = 1136;

}  // namespace

bool SaveTestEditor(QWidget* editor, QLineEdit* codeBox, QLineEdit* groupBox,
                    const std::function<void()>& save,
                    const std::optional<core::RecordTexts>& shownAs, const QString& existsMessage) {
    // Kept so that a failed save can put back what the user typed, since the next line replaces it
    // with the group to be stored.
    const QString typed = groupBox->text();
    groupBox->setText(GroupUnderToStore(typed, codeBox->text()));
    const QString code = codeBox->text();
    const bool adding = codeBox->isEnabled();
    core::ShownRecord shown(QStringLiteral("The test ") + code.trimmed());
    // Without shownAs there is nothing to compare with, so both the check that the test still
    // exists and the overwrite check are skipped.
    if (shownAs) shown.show(*shownAs);
    db::Connection& conn = core::SharedConnection();
    // Handed to SaveAgainOnConflict, which can run it again, so the lock, the transaction and the
    // stored texts are local and made afresh on each run. save must therefore bear being called
    // more than once.
    auto saveOnce = [&] {
        // Under the save lock, so that two desks adding one code, or saving one test,
        // look at what the other stored only once it is stored.
        core::SaveLock lock(conn);
        Transaction transaction(conn);
        lock.take();
        // Asks again what CodeMayBeSaved asked, because that answer was obtained before the lock
        // and may be out of date.
        if (adding && TestCodeExists(code, &conn))
            throw base::Error(kTestChangedMeanwhile, existsMessage);
        core::RecordTexts before;
        if (!adding && shownAs) {
            // Read before save() writes, as the state that the overwrite check compares with the
            // one after it.
            before = StoredTestDefinition(code, &conn);
            if (before.fields().empty())
                throw base::Error(kTestChangedMeanwhile,
                                  QStringLiteral("The test ") + code.trimmed() +
                                      QStringLiteral(" is no longer in the test library; "
                                                     "nothing was saved."));
        }
        save();
        // The editor writes the test whole: refused where that would undo a field
        // another desk changed since the editor showed it.
        if (!adding && shownAs) shown.refuseOverwrite(before, StoredTestDefinition(code, &conn));
        // Reached only when no check has thrown: a refusal after save() skips the commit.
        transaction.commit({QStringLiteral("the test"),
                            [&] { return QStringLiteral("test code ") + code.trimmed(); }});
    };
    try {
        core::SaveAgainOnConflict(conn, QStringLiteral("Saving the test ") + code, saveOnce);
        return true;
    } catch (const base::Error& e) {
        // Every base::Error puts the typed group back, so a second attempt starts from the user's
        // own text.
        groupBox->setText(typed);
        if (e.number() == kTestChangedMeanwhile || e.number() == core::kChangedSinceShown) {
            // What was typed stays on the screen; the other desk's test stays stored.
            ui::msgBox(e.description(), ui::Exclamation);
            codeBox->setFocus();
            return false;
        }
        // When this returns true the outcome has already been shown, so no second message follows.
        if (core::ShownAsLostCommitOutcome(e, QStringLiteral("Saving the test ") + code))
            return false;
        // The database's own words go to the error log only.
        ui::msgBox(QStringLiteral("The test could not be saved. ") +
                       core::LoggedFailureText(QStringLiteral("Saving the test ") + code, e,
                                               editor->objectName()),
                   ui::Critical);
        return false;
    }
}

// Accepts a null screen and leaves a hidden window alone. It goes through window() because the
// screen may be a widget inside another window.
void ReturnToScreen(QWidget* screen) {
    if (screen && screen->window()->isVisible()) screen->window()->activateWindow();
}

QString EditRichText(QWidget* screen, const QString& rtfText, const QString& caption) {
    const QString edited = masters::OpenRichTextEditor(rtfText, caption, screen);
    ReturnToScreen(screen);
    return edited;
}

// A temporary QLineEdit supplies the height, so number boxes line up with ordinary ones.
// findChildren sees only boxes that already exist, so call this once the screen is built.
void FitNumberBoxes(QWidget* screen) {
    const int height = QLineEdit().sizeHint().height();
    for (zvTextBox* box : screen->findChildren<zvTextBox*>()) box->setFixedHeight(height);
}

void AnnounceMissingTest(const QString& code) {
    // Opening it empty would save a new test in its place.
    ui::msgBox(
        QStringLiteral("The test ") + code + QStringLiteral(" is no longer in the test library."),
        ui::Exclamation);
}

}  // namespace testlib
