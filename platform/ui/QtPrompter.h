/*
 * Puts the questions of a running program to the user through Qt dialogs, as overrides of the
 * Prompter interface, so that callers can ask without knowing about Qt's dialog classes. Where the
 * result is an optional, no answer can be told apart from an empty text or a default value; the
 * file, folder and printer methods return a plain QString and have only its value to tell that by.
 */
#pragma once
#include "Prompter.h"

namespace ui {

// The prompter of a running program: Qt's standard dialogs over the active window.
class QtPrompter : public Prompter {
public:
    Answer message(const QString& prompt, int style, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    std::optional<QString> password(const QString& prompt, const QString& title) override;
    QString openFile(const QString& title, const QString& filter, const QString& folder) override;
    QString saveFile(const QString& title, const QString& filter, const QString& folder,
                     const QString& fileName) override;
    QString folder(const QString& title, const QString& start) override;
    std::optional<QFont> font(const QFont& initial) override;
    std::optional<QFont> fontFaceAndSize(const QFont& initial) override;
    std::optional<QColor> colour(const QColor& initial) override;
    QString printer(const QString& current) override;
    std::optional<PrintChoice> printSetup(const PrintChoice& initial, int pageCount) override;

    // "Text (*.txt)|*.txt|All|*.*" becomes "Text (*.txt);;All (*.*)".
    static QString qtFilter(const QString& filter);
};

}  // namespace ui
