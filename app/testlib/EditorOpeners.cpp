#include "EditorOpeners.h"

#include "LibraryScreens.h"
#include "TestLibServices.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "frmaddNewtest.h"
#include "platform/ui/Prompter.h"

namespace testlib {

namespace {

const char* kTypeNotSet =
    "Reporting type for this Department is not set correctly. Please goto Masters->Department "
    "Master and set the Reporting type there.";

}  // namespace

TestEditorKind EditorKindFor(const QString& headCode, const QString& departmentCode) {
    const QString dtyp = core::LookupWhere(QStringLiteral("code"), departmentCode,
                                           QStringLiteral("dept"), QStringLiteral("dtyp"))
                             .trimmed()
                             .toUpper();
    if (dtyp == QLatin1String("X")) return TestEditorKind::Paragraph;
    if (dtyp != QLatin1String("L")) return TestEditorKind::None;
    const double culture = core::ToDbl(core::LookupWhere(QStringLiteral("code"), headCode,
                                                         QStringLiteral("testlibhead"),
                                                         QStringLiteral("isculturetype")));
    return RoundHalfEven(culture) != 0 ? TestEditorKind::Culture : TestEditorKind::Standard;
}

void OpenHeadEditor(const QString& status, const QString& headCode, const QString& departmentCode) {
    auto* editor = new frmaddNewtest;
    editor->status = status;
    editor->dcode = departmentCode;
    editor->TESTCODE = headCode;
    ShowLibraryScreen(editor);
}

QString OpenTestEditor(const QString& headCode, const QString& departmentCode,
                       const QString& testCode, const QString& status, double position,
                       bool subTest, const QString& mainTest) {
    (void)testCode;
    (void)status;
    (void)position;
    (void)subTest;
    (void)mainTest;
    switch (EditorKindFor(headCode, departmentCode)) {
        case TestEditorKind::None:
            ui::msgBox(QLatin1String(kTypeNotSet));
            return {};
        default:
            // The test editors are built apart from the library.
            ui::msgBox(QStringLiteral("Not available in this version"));
            return {};
    }
}

}  // namespace testlib
