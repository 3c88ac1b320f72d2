/*
 * Puts a script in place of the program's dialogs: the expect calls append steps to script_, and
 * every dialog call goes through next(), which records the prompt in asked_ and uses up the front
 * step if its kind and text match. Steps are therefore used strictly in the order they were
 * scripted. On a mismatch the test fails, the front step stays where it is, and the dialog call
 * returns a refusing or empty answer. The object is installed for its whole lifetime, so nested
 * prompters must be destroyed in reverse order.
 */
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {
// Where an expected prompt was scripted, for the failure to point at it.
std::string placeOf(const std::source_location& at) {
    // Only the two message expectations fill in a step's place; for the other kinds it is a
    // default source_location, and an empty name there adds nothing to the failure.
    if (!at.file_name() || !*at.file_name()) return {};
    return std::string(" (scripted at ") + at.file_name() + ":" + std::to_string(at.line()) + ")";
}

// For kind "message" and text "Saved" this gives: message reading "Saved", or message containing
// "Saved" when `whole` is false. The three values go into one arg() call, so a "%1" inside the
// text is left as it is.
QString expectation(const char* kind, const QString& text, bool whole) {
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QLatin1String(kind), whole ? QStringLiteral("reading") : QStringLiteral("containing"),
             text);
}

const char* kindName(ScriptedPrompter::Kind k) {
    switch (k) {
        case ScriptedPrompter::Kind::Message:
            return "message";
        case ScriptedPrompter::Kind::Input:
            return "input box";
        case ScriptedPrompter::Kind::Password:
            return "password box";
        case ScriptedPrompter::Kind::OpenFile:
            return "open-file dialog";
        case ScriptedPrompter::Kind::SaveFile:
            return "save-file dialog";
        case ScriptedPrompter::Kind::Folder:
            return "folder dialog";
        case ScriptedPrompter::Kind::Font:
            return "font dialog";
        case ScriptedPrompter::Kind::Colour:
            return "colour dialog";
        case ScriptedPrompter::Kind::Printer:
            return "printer dialog";
        case ScriptedPrompter::Kind::PrintSetup:
            return "print dialog";
    }
    return "?";
}
}  // namespace

ScriptedPrompter::ScriptedPrompter() {
    previous_ = ui::installedPrompter();
    ui::setPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter() {
    ui::setPrompter(previous_);
    // ADD_FAILURE does not stop the test, so each step left over gets its own report.
    for (const auto& s : script_)
        ADD_FAILURE() << "Expected "
                      << expectation(kindName(s.kind), s.contains, s.whole).toStdString()
                      << " was never shown" << placeOf(s.at);
}

ScriptedPrompter& ScriptedPrompter::expectMessage(const QString& text, ui::Answer answer,
                                                  std::source_location at) {
    Step s;
    s.kind = Kind::Message;
    s.contains = text;
    s.whole = true;
    s.at = at;
    s.answer = answer;
    script_.push_back(s);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectMessageContaining(const QString& fragment,
                                                            ui::Answer answer,
                                                            std::source_location at) {
    Step s;
    s.kind = Kind::Message;
    s.contains = fragment;
    // `whole` keeps its default of false, which makes next() look for the fragment anywhere in the
    // text.
    s.at = at;
    s.answer = answer;
    script_.push_back(s);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectInput(const QString& contains,
                                                std::optional<QString> answer) {
    Step s;
    s.kind = Kind::Input;
    s.contains = contains;
    // The answer is stored as given: std::nullopt later reaches the caller unchanged, as Cancel,
    // while an empty string counts as text that was entered.
    s.text = std::move(answer);
    script_.push_back(s);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectPassword(const QString& contains,
                                                   std::optional<QString> answer) {
    Step s;
    s.kind = Kind::Password;
    s.contains = contains;
    s.text = std::move(answer);
    script_.push_back(s);
    return *this;
}

// `kind` should be OpenFile, SaveFile or Folder, the kinds whose handlers return `text` as a path;
// it is not checked here. With no text to look for, a dialog with any title matches.
ScriptedPrompter& ScriptedPrompter::expectFile(Kind kind, QString answer) {
    Step s;
    s.kind = kind;
    s.contains = QString();
    s.text = std::move(answer);
    script_.push_back(s);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectFont(std::optional<QFont> answer) {
    Step s;
    s.kind = Kind::Font;
    s.contains = QString();
    s.font = std::move(answer);
    script_.push_back(s);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectColour(std::optional<QColor> answer) {
    Step s;
    s.kind = Kind::Colour;
    s.contains = QString();
    s.colour = std::move(answer);
    script_.push_back(s);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectPrintSetup(std::optional<ui::PrintChoice> answer) {
    Step s;
    s.kind = Kind::PrintSetup;
    s.print = std::move(answer);
    script_.push_back(s);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectPrinter(QString answer) {
    Step s;
    s.kind = Kind::Printer;
    s.contains = QString();
    s.text = std::move(answer);
    script_.push_back(s);
    return *this;
}

// Reads asked_, not the script, so messages that were unexpected or answered through
// allowAnyMessage are listed too.
QStringList ScriptedPrompter::messages() const {
    QStringList out;
    for (const auto& p : asked_)
        if (p.kind == Kind::Message) out << p.text;
    return out;
}

// Returns the step that answers this prompt, or nullptr after failing the test. The pointer is to
// current_, which the next matched prompt overwrites, so callers copy the answer out at once.
const ScriptedPrompter::Step* ScriptedPrompter::next(Kind kind, const QString& text, int style,
                                                     const QString& title) {
    // Recorded before matching, so asked() also holds the prompts that fail.
    asked_.push_back({kind, text, style, title});
    const auto matches = [&](const Step& s) {
        return s.whole ? text == s.contains : text.contains(s.contains);
    };
    if (script_.empty() || script_.front().kind != kind || !matches(script_.front())) {
        // The blanket answer applies only when no message is next in the script. With an input box
        // next, a message "Saved" gets the blanket answer and the input box stays expected; with
        // the message "Deleted" next, "Saved" still fails.
        if (kind == Kind::Message && anyMessage_ &&
            (script_.empty() || script_.front().kind != kind)) {
            // Starts from a blank step so that no answer from an earlier prompt is carried over.
            current_ = Step();
            current_.kind = kind;
            current_.answer = *anyMessage_;
            return &current_;
        }
        const QString expected = script_.empty()
                                     ? QStringLiteral("nothing")
                                     : expectation(kindName(script_.front().kind),
                                                   script_.front().contains, script_.front().whole);
        ADD_FAILURE() << "Unexpected " << kindName(kind) << ": \"" << text.toStdString()
                      << "\" (expected " << expected.toStdString() << ")"
                      << (script_.empty() ? std::string() : placeOf(script_.front().at));
        return nullptr;
    }
    // Copied before pop_front(), which destroys the front element.
    current_ = script_.front();
    script_.pop_front();
    return &current_;
}

ui::Answer ScriptedPrompter::message(const QString& prompt, int style, const QString& title) {
    const Step* s = next(Kind::Message, prompt, style, title);
    if (s) return s->answer;
    // No step matched and the failure is already recorded; the answer must still be a button the
    // box has, so Yes/No gets No and Abort/Retry/Ignore gets Abort.
    const int b = ui::buttonsOf(style);
    if (b == ui::OkOnly) return ui::Ok;
    if (b == ui::YesNo) return ui::No;
    if (b == ui::AbortRetryIgnore) return ui::Abort;
    return ui::Cancel;
}

std::optional<QString> ScriptedPrompter::input(const QString& prompt, const QString& title,
                                               const QString&) {
    const Step* s = next(Kind::Input, prompt, 0, title);
    // std::nullopt comes back both for a scripted Cancel and for an unexpected prompt; only the
    // latter fails the test.
    return s ? s->text : std::nullopt;
}

std::optional<QString> ScriptedPrompter::password(const QString& prompt, const QString& title) {
    const Step* s = next(Kind::Password, prompt, 0, title);
    return s ? s->text : std::nullopt;
}

QString ScriptedPrompter::openFile(const QString& title, const QString&, const QString&) {
    // A file dialog has no prompt text, so its title is both matched and recorded as the text. The
    // filter and starting folder are ignored.
    const Step* s = next(Kind::OpenFile, title, 0, title);
    return s && s->text ? *s->text : QString();
}

QString ScriptedPrompter::saveFile(const QString& title, const QString&, const QString&,
                                   const QString&) {
    const Step* s = next(Kind::SaveFile, title, 0, title);
    return s && s->text ? *s->text : QString();
}

QString ScriptedPrompter::folder(const QString& title, const QString&) {
    const Step* s = next(Kind::Folder, title, 0, title);
    return s && s->text ? *s->text : QString();
}

std::optional<QFont> ScriptedPrompter::font(const QFont& initial) {
    // The font the dialog opens on, as "<face> <points>[ bold]", for tests to compare.
    const QString text =
        QStringLiteral("%1 %2%3").arg(initial.family(), QString::number(initial.pointSizeF()),
                                      initial.bold() ? QStringLiteral(" bold") : QString());
    const Step* s = next(Kind::Font, text, 0, QString());
    return s ? s->font : std::nullopt;
}

std::optional<QColor> ScriptedPrompter::colour(const QColor& initial) {
    // The colour the dialog opens on ("#rrggbb"), for tests to compare.
    const Step* s = next(Kind::Colour, initial.name(), 0, QString());
    return s ? s->colour : std::nullopt;
}

std::optional<ui::PrintChoice> ScriptedPrompter::printSetup(const ui::PrintChoice& initial,
                                                            int pageCount) {
    // The text starts with the printer and page count, such as "printer Laser, 3 pages"; the step
    // expected here has no text to match, so tests compare this through asked().
    QString text = QStringLiteral("printer %1, %2 pages").arg(initial.printer).arg(pageCount);
    if (initial.selection) text += QStringLiteral(", selection offered");
    const Step* s = next(Kind::PrintSetup, text, 0, QString());
    return s ? s->print : std::nullopt;
}

QString ScriptedPrompter::printer(const QString&) {
    // The current printer is not recorded; the prompt's text stays empty.
    const Step* s = next(Kind::Printer, QString(), 0, QString());
    return s && s->text ? *s->text : QString();
}

}  // namespace testsupport
