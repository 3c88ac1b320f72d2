#pragma once
#include <QString>

class QWidget;

// The openers of the catalogue's editors.
namespace testlib {

// The editor a test of a head in a department gets.
enum class TestEditorKind {
    Standard,   // tabular department
    Culture,    // tabular department, culture head
    Paragraph,  // paragraph department: the text-report editor, not modal
    None,       // the department's reporting type is not set
};
TestEditorKind EditorKindFor(const QString& headCode, const QString& departmentCode);

// Opens the head editor (not modal) for status "N" (a new head) or "E" (the head
// headCode) of a department, and returns at once. The screen that opens it, when
// given, closes it when it closes itself (CloseEditorsOpenedBy).
void OpenHeadEditor(const QString& status, const QString& headCode, const QString& departmentCode,
                    QWidget* opener = nullptr);

// Opens the editor of a test: status "N" a new test at a position of the head
// (0: after its last test), "E" the test testCode. A new sub test names its
// main test. The standard and culture editors are modal; the result is the
// code saved, "" when nothing was saved or the editor is not modal.
// A screen given as opener closes a text-report editor it opened when it closes
// itself (CloseEditorsOpenedBy).
QString OpenTestEditor(const QString& headCode, const QString& departmentCode,
                       const QString& testCode, const QString& status, double position,
                       bool subTest, const QString& mainTest = {}, QWidget* opener = nullptr);

// Closes the editors not modal that the screen opened and that are still open, each
// as its own closing does (one with something typed asks first); false, with the
// others left open, when one of them stays.
bool CloseEditorsOpenedBy(QWidget* opener);

}  // namespace testlib
