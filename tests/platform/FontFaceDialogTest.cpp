#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QListView>
#include <QTimer>

#include "platform/ui/QtPrompter.h"

namespace {

// The settings keep a face and a size only; the dialog must not offer a style or
// effects that nothing would store.
TEST(FontFaceDialog, OffersFaceAndSizeOnly) {
    ui::QtPrompter prompter;
    int visibleChecks = -1, visibleLists = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if ((dialog = qobject_cast<QFontDialog*>(w))) break;
        }
        if (!dialog) {
            ADD_FAILURE() << "no font dialog";
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
            return;
        }
        visibleChecks = visibleLists = 0;
        for (QCheckBox* c : dialog->findChildren<QCheckBox*>())
            visibleChecks += c->isVisibleTo(dialog);
        for (QListView* l : dialog->findChildren<QListView*>())
            visibleLists += l->isVisibleTo(dialog);
        dialog->reject();
    });
    QFont initial("Liberation Sans");
    initial.setPointSizeF(10.5);
    EXPECT_FALSE(prompter.fontFaceAndSize(initial).has_value());
    EXPECT_EQ(visibleChecks, 0);
    EXPECT_EQ(visibleLists, 2);  // the faces and the sizes
}

}  // namespace
