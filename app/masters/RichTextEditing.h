#pragma once
#include <QString>
#include <QStringList>
#include <array>

class QWidget;

namespace masters {

// What a screen hands the rich-text editor: the text and the window's title,
// whether the editor offers its details and the test-library update (dettab),
// the detail texts det1 .. det12 (RTF or plain, "" for none), the code of the
// test the text belongs to, the captions detcap1 .. detcap12 (kept, shown
// nowhere), the further details (only their number counts) and the number 1 to
// 10 of the test's detail that "Update Test Library" replaces (0: the detail
// chosen in the details list).
struct RichTextEditorArgs {
    QString text;
    QString caption;
    bool dettab = false;
    std::array<QString, 12> det;
    QString TESTCODE;
    std::array<QString, 12> detcap;
    QStringList Colldetcap;
    int viewno = 0;
};

// The editor on these arguments: the edited text, its underlined runs grouped;
// after Exit the text given, unchanged.
QString OpenRichTextEditor(const RichTextEditorArgs& args, QWidget* parent = nullptr);

// Opens the rich-text editor on an RTF text under a window caption and gives
// back the edited text with its underlined runs grouped. The application-wide
// editor is handed over by the start-up (MasterServices::openRichTextEditor);
// without it a plain rich-text box in a dialog edits the text. Cancel gives the
// text back unchanged.
QString OpenRichTextEditor(const QString& rtfText, const QString& caption,
                           QWidget* parent = nullptr);
// The same with the editor's list of detail texts (placeholders such as
// "[XUSER] For User"): "Copy To Main Remark" puts the chosen one into the text.
// Blank details are left out; none at all opens the plain editor.
QString OpenRichTextEditor(const QString& rtfText, const QString& caption,
                           const QStringList& details, QWidget* parent = nullptr);

// The same editor, its text given back exactly as the editor wrote it (Cancel:
// the text given, with `edited` false), for texts that must not be rewritten.
QString EditRichText(const QString& rtfText, const QString& caption, const QStringList& details,
                     QWidget* parent = nullptr, bool* edited = nullptr);

// The application's editor, registered for the services above, calls this when
// it was left with Exit, so that the text given comes back as it was.
void NoteRichTextEditorExit();

// The width in twips of the editor's text box, so that a line breaks where it
// breaks on the printed report: the report's page width less its left and right
// margins less 250, kept between 2000 and 10200 so that odd settings (a page no
// wider than its margins, settings not loaded) still leave an editor to type in.
double RichTextBoxWidth();

// Every underlined run becomes a group of its own ("\ul" -> "{\ul", "\ulnone"
// -> "\ulnone}") when the text ends an underline anywhere; otherwise the text
// comes back unchanged.
QString FixRtfUnderline(const QString& rtfText);

}  // namespace masters
