#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace masters {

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
