#pragma once
#include <QString>
#include <deque>
#include <source_location>
#include <vector>

#include "platform/ui/Prompter.h"
#include "support/QtPrint.h"

namespace testsupport {

// Answers every prompt from a script, records what was asked, and fails the test
// on a prompt nobody expected, answering it with Cancel (or OK when that is the
// only button) so that no test waits on a box.
class ScriptedPrompter : public ui::Prompter {
public:
    enum class Kind {
        Message,
        Input,
        Password,
        OpenFile,
        SaveFile,
        Folder,
        Font,
        Colour,
        Printer,
        PrintSetup
    };
    struct Prompt {
        Kind kind;
        QString text;
        int style = 0;
        QString title;
    };

    ScriptedPrompter();            // installs itself
    ~ScriptedPrompter() override;  // restores the previous prompter; fails on unused answers

    // Expect a message whose text is `text`, whole, answered with `answer`.
    ScriptedPrompter& expectMessage(const QString& text, ui::Answer answer = ui::Ok,
                                    std::source_location at = std::source_location::current());
    // Expect a message whose text contains `fragment`: for a message that carries what a
    // test cannot know in full (a temporary path, today's date, a driver's error text).
    ScriptedPrompter& expectMessageContaining(
        const QString& fragment, ui::Answer answer = ui::Ok,
        std::source_location at = std::source_location::current());
    // Expect an input box; std::nullopt answers Cancel.
    ScriptedPrompter& expectInput(const QString& contains, std::optional<QString> answer);
    ScriptedPrompter& expectPassword(const QString& contains, std::optional<QString> answer);
    ScriptedPrompter& expectFile(Kind kind, QString answer);
    ScriptedPrompter& expectFont(std::optional<QFont> answer);
    ScriptedPrompter& expectColour(std::optional<QColor> answer);
    ScriptedPrompter& expectPrinter(QString answer);
    // Expect the print dialog; std::nullopt answers Cancel. Its prompt is recorded as
    // "printer <initial printer>, <page count> pages", followed by ", selection
    // offered" when the dialog offers to print the selection.
    ScriptedPrompter& expectPrintSetup(std::optional<ui::PrintChoice> answer);
    // Answer every message with `answer` from now on without expecting it.
    void allowAnyMessage(ui::Answer answer = ui::Ok) { anyMessage_ = answer; }

    const std::vector<Prompt>& asked() const { return asked_; }
    // Texts of the messages shown, in order.
    QStringList messages() const;
    bool pending() const { return !script_.empty(); }

    ui::Answer message(const QString& prompt, int style, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    std::optional<QString> password(const QString& prompt, const QString& title) override;
    QString openFile(const QString& title, const QString& filter, const QString& folder) override;
    QString saveFile(const QString& title, const QString& filter, const QString& folder,
                     const QString& fileName) override;
    QString folder(const QString& title, const QString& start) override;
    std::optional<QFont> font(const QFont& initial) override;
    std::optional<QColor> colour(const QColor& initial) override;
    QString printer(const QString& current) override;
    std::optional<ui::PrintChoice> printSetup(const ui::PrintChoice& initial,
                                              int pageCount) override;

private:
    struct Step {
        Kind kind = Kind::Message;
        QString contains;
        bool whole = false;  // the text must equal `contains`, not merely contain it
        std::source_location at;
        ui::Answer answer = ui::Ok;
        std::optional<QString> text;
        std::optional<QFont> font;
        std::optional<QColor> colour;
        std::optional<ui::PrintChoice> print;
    };
    const Step* next(Kind kind, const QString& text, int style, const QString& title);

    std::deque<Step> script_;
    Step current_;
    std::vector<Prompt> asked_;
    std::optional<ui::Answer> anyMessage_;
    ui::Prompter* previous_ = nullptr;
};

}  // namespace testsupport
