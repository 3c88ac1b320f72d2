#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "LibraryScreens.h"
#include "app/core/ShownRecord.h"

class QLabel;
class QLineEdit;
class QWidget;

// The pieces the test editors share beside those of LibraryScreens.h.
namespace testlib {

// A label with the system's caption (and its control name, when it has one).
QLabel* NewLabel(QWidget* parent, const char* caption, const char* name = nullptr);

// The large title across the top of an editor ("Label1").
QLabel* NewTitleLabel(QWidget* parent, const char* caption);

// The main test of the department that the group-under box names, or one picked
// from the list of the department's main tests ("" after Esc).
QString PickMainTest(QWidget* form, QLineEdit* box, const QString& dcode);
// The same into the box; a failure is reported and the box keeps its text.
void PickGroupUnder(QWidget* form, QLineEdit* box, const QString& dcode);
// Leaving the group-under box: a text is turned into a main test (a blank box is
// left alone). Never keeps the focus.
bool GroupUnderLeft(QWidget* form, QLineEdit* box, const QString& dcode);

// The code checks of a save: a blank code gives "Please Enter a Code", a new test
// (its code box enabled) with a code the library holds gives existsMessage; the
// focus goes to the box. duplicateFirst checks the code's existence first. True
// when the code may be stored.
bool CodeMayBeSaved(QLineEdit* codeBox, const QString& existsMessage, bool duplicateFirst = false);

// Runs an editor's save in one transaction, the group-under box holding what the
// save stores: true when it was stored; otherwise nothing of it was, the user is
// told why in plain words and the box shows what was typed again. Inside the
// transaction, under core::SaveLock, it looks again: a new test (its code box
// enabled) whose code another desk stored meanwhile is refused with existsMessage,
// an edited one another desk deleted is refused, and one whose fields another
// desk changed since the editor showed it (shownAs, StoredTestDefinition) is
// refused where the save would store them otherwise, so neither overwrites the
// other's test. A save the server ended for another workstation's at the same
// moment runs again whole (core::SaveAgainOnConflict).
bool SaveTestEditor(QWidget* editor, QLineEdit* codeBox, QLineEdit* groupBox,
                    const std::function<void()>& save,
                    const std::optional<core::RecordTexts>& shownAs, const QString& existsMessage);

// Makes the screen the active window again after a modal list or dialog of its
// own has closed, so that its keys (Enter as Tab, the function keys) work at once
// also where no window manager hands the activation back.
void ReturnToScreen(QWidget* screen);

// The rich-text editor on a text, back on the screen afterwards.
QString EditRichText(QWidget* screen, const QString& rtfText, const QString& caption);

// The numeric boxes of a screen as high as its text boxes.
void FitNumberBoxes(QWidget* screen);

// The test an editor was opened for is gone: says so; the caller closes.
void AnnounceMissingTest(const QString& code);

// The declared sizes of testlib's code, name and GRP columns as the maximum
// lengths of the boxes that type them.
void LimitTestCodeBoxes(QLineEdit* codeBox, QLineEdit* nameBox, QLineEdit* groupBox);

}  // namespace testlib
