#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/ui/QtPrompter.h"

namespace {

// Runs `act` on the font dialog once it is open; closes whatever is modal when
// none opened.
void onFontDialog(const std::function<void(QFontDialog*)>& act) {
    QTimer::singleShot(0, [act] {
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
        act(dialog);
    });
}

// The settings keep a face and a size only; the dialog must not offer a style or
// effects that nothing would store.
TEST(FontFaceDialog, OffersFaceAndSizeOnly) {
    ui::QtPrompter prompter;
    int visibleChecks = -1, visibleLists = -1;
    onFontDialog([&](QFontDialog* dialog) {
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

// Sizes such as 10.5 are kept: the size box takes a point, and its text is the
// size chosen (Qt's own box takes whole numbers, turning a typed 10.5 into 105).
TEST(FontFaceDialog, TakesASizeWithAPoint) {
    ui::QtPrompter prompter;
    QString opened;
    onFontDialog([&](QFontDialog* dialog) {
        QLineEdit* size = nullptr;
        for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
            if (e->validator()) size = e;
        ASSERT_NE(size, nullptr);
        opened = size->text();
        size->setFocus();
        size->selectAll();
        QTest::keyClicks(size, "11.5");
        dialog->accept();
    });
    QFont initial("Liberation Sans");
    initial.setPointSizeF(10.5);
    const std::optional<QFont> chosen = prompter.fontFaceAndSize(initial);
    EXPECT_EQ(opened, "10.5");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->pointSizeF(), 11.5);
    EXPECT_EQ(chosen->family(), "Liberation Sans");
}

}  // namespace

namespace {

// A long question in the text and password boxes (the laboratory key's are 300
// characters) wraps: the window fits a 1366x768 monitor with its title bar and
// border, and its buttons lie inside it; what was typed comes back.
TEST(TextPrompt, ALongQuestionWrapsAndTheWindowFitsTheMonitor) {
    const QString question = QStringLiteral(
        "A new laboratory key seals every stored password again, and the old passphrase opens "
        "nothing any more. Choose the passphrase of the new key (at least 10 characters): the "
        "manager types it once on every other workstation. Keep it safe; the program keeps no "
        "copy of it, and the database holds the key only locked under it.");
    for (const bool password : {false, true}) {
        SCOPED_TRACE(password ? "password" : "text");
        QSize size;
        bool buttonsInside = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no input dialog";
                if (QWidget* m = QApplication::activeModalWidget()) m->close();
                return;
            }
            size = dialog->size();
            buttonsInside = true;
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                buttonsInside = buttonsInside &&
                                dialog->rect().contains(QRect(b->mapTo(dialog, QPoint()), b->size()));
            QTest::keyClicks(dialog->findChild<QLineEdit*>(), QStringLiteral("north wing 42"));
            dialog->accept();
        });
        ui::QtPrompter prompter;
        const std::optional<QString> typed =
            password ? prompter.password(question, QStringLiteral("Laboratory key"))
                     : prompter.input(question, QStringLiteral("Laboratory key"), QString());
        EXPECT_EQ(typed, QStringLiteral("north wing 42"));
        EXPECT_LE(size.width() + 2 * 4, 1366) << size.width();
        EXPECT_LE(size.height() + 30 + 4, 768) << size.height();
        EXPECT_TRUE(buttonsInside);
    }
}

}  // namespace
