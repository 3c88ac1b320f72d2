/*
 * Picks the editor for a test from its department's reporting type and its head's culture flag,
 * then runs it in one of two ways. The standard and culture editors run modally and hand back the
 * saved code, while the paragraph editor and the head editor go up as library screens and return
 * at once. A screen that passes itself as opener has those editors remembered in one shared list,
 * which CloseEditorsOpenedBy walks when the screen wants to close.
 */
#include "EditorOpeners.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "LibraryScreens.h"
#include "TestLibServices.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "frmAddtestdetails.h"
#include "frmCulture.h"
#include "frmaddNewtest.h"
#include "frmothertestdetail.h"
#include "platform/ui/Prompter.h"

namespace testlib {

namespace {

const char* kTypeNotSet =
    "Reporting type for this Department is not set correctly. Please goto Masters->Department "
    "Master and set the Reporting type there.";

// The modal editors: the members set in their order, shown, read back, unloaded.
template <class Editor>
QString runModalEditor(const QString& headCode, const QString& departmentCode,
                       const QString& testCode, const QString& status, double position,
                       bool subTest, const QString& mainTest) {
    Editor editor;
    editor.status = status;
    editor.lcode = headCode;
    editor.code = testCode;
    editor.dcode = departmentCode;
    // Half positions round to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4; the result
    // must fit 16 bits.
    editor.sno = std::int16_t(RoundHalfEven(position));
    editor.subtest = subTest;
    if (subTest) editor.subTestMain = mainTest;
    editor.exec();
    return editor.quit ? QString() : editor.newcode;
}

// The editors not modal that are open, with the screen that opened each.
struct OpenedEditor {
    // A QPointer turns null when its widget is destroyed, so an entry can outlive either screen
    // without dangling.
    QPointer<QWidget> opener, editor;
};
QList<OpenedEditor>& openedEditors() {
    static QList<OpenedEditor> list;
    return list;
}

void show(QWidget* editor, QWidget* opener) {
    if (opener) {
        // Dead pairs are dropped on each tracked opening, which keeps the list from growing for
        // the whole session.
        openedEditors().removeIf([](const OpenedEditor& e) { return !e.opener || !e.editor; });
        openedEditors().append(OpenedEditor{opener, editor});
    }
    ShowLibraryScreen(editor);
}

}  // namespace

bool CloseEditorsOpenedBy(QWidget* opener) {
    // The loop runs over a copy, because closing an editor can run code that opens or closes
    // others and so changes the shared list.
    const QList<OpenedEditor> open = openedEditors();
    for (const OpenedEditor& e : open) {
        if (e.opener != opener || !e.editor || !e.editor->isVisible()) continue;
        auto* sub = qobject_cast<QMdiSubWindow*>(e.editor->parentWidget());
        // In front first: a question it asks is about the screen in sight.
        if (sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
        // A refused close leaves the entries in place, so the next call meets the remaining
        // editors again.
        if (!(sub ? sub->close() : e.editor->close())) return false;
    }
    openedEditors().removeIf(
        [opener](const OpenedEditor& e) { return !e.editor || !e.opener || e.opener == opener; });
    return true;
}

TestEditorKind EditorKindFor(const QString& headCode, const QString& departmentCode) {
    const QString dtyp = core::LookupWhere(QStringLiteral("code"), departmentCode,
                                           QStringLiteral("dept"), QStringLiteral("dtyp"))
                             .trimmed()
                             .toUpper();
    if (dtyp == QLatin1String("X")) return TestEditorKind::Paragraph;
    // Blank or unknown types end here, before the head is looked up.
    if (dtyp != QLatin1String("L")) return TestEditorKind::None;
    const double culture = core::ToDbl(core::LookupWhere(QStringLiteral("code"), headCode,
                                                         QStringLiteral("testlibhead"),
                                                         QStringLiteral("isculturetype")));
    // The flag is rounded first, so 0.5 still gives Standard and 1 gives Culture.
    return RoundHalfEven(culture) != 0 ? TestEditorKind::Culture : TestEditorKind::Standard;
}

void OpenHeadEditor(const QString& status, const QString& headCode, const QString& departmentCode,
                    QWidget* opener) {
    auto* editor = new frmaddNewtest;
    editor->status = status;
    editor->dcode = departmentCode;
    editor->TESTCODE = headCode;
    show(editor, opener);
}

QString OpenTestEditor(const QString& headCode, const QString& departmentCode,
                       const QString& testCode, const QString& status, double position,
                       bool subTest, const QString& mainTest, QWidget* opener) {
    switch (EditorKindFor(headCode, departmentCode)) {
        case TestEditorKind::Standard:
            return runModalEditor<frmAddtestdetails>(headCode, departmentCode, testCode, status,
                                                     position, subTest, mainTest);
        case TestEditorKind::Culture:
            return runModalEditor<frmCulture>(headCode, departmentCode, testCode, status, position,
                                              subTest, mainTest);
        case TestEditorKind::Paragraph: {
            auto* editor = new frmothertestdetail;
            editor->status = status;
            editor->lcode = headCode;
            editor->code = testCode;
            editor->dcode = departmentCode;
            show(editor, opener);
            // The editor is still open here, so there is no saved code to hand back yet.
            return {};
        }
        case TestEditorKind::None:
            break;
    }
    ui::msgBox(QLatin1String(kTypeNotSet));
    return {};
}

}  // namespace testlib
