#include "RichTextMenus.h"

#include "MDIForm1.h"
#include "app/masters/RichTextEditing.h"
#include "app/printing/frmRichtxt.h"
#include "app/results/ResultServices.h"

namespace shell {

void RegisterRichTextMenuActions() {
    printing::RegisterRichTextEditor();
    // Result entry edits a result or a comment with the test's ten detail texts
    // and its code, for the details list and the test-library update.
    results::resultServices().openRichTextEditor = [](const QString& text, const QString& caption,
                                                      const QStringList& detailTexts,
                                                      const QString& testCode, QWidget* parent) {
        masters::RichTextEditorArgs args;
        args.text = text;
        args.caption = caption;
        args.dettab = true;
        for (int i = 0; i < detailTexts.size() && i < 10; ++i) args.det[size_t(i)] = detailTexts[i];
        args.TESTCODE = testCode;
        return masters::OpenRichTextEditor(args, parent);
    };
    // The one shared editor, shown beside the other windows with nothing set; a
    // text kept with OK is there again at the next showing.
    MDIForm1::registerMenuAction(QStringLiteral("a"), [](MDIForm1* w) {
        printing::frmRichtxt* editor = printing::SharedRichTextWindow();
        if (editor->parentWidget() != w) editor->setParent(w, editor->windowFlags());
        editor->Form_Load();
        editor->showMaximized();
        editor->raise();
        editor->activateWindow();
    });
}

}  // namespace shell
