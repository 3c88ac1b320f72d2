#pragma once
#include <QSaveFile>
#include <QString>
#include <memory>
#include <string>

class QWidget;

namespace printing {

// Export choices of the export dialog.
enum HtmlExportKind : int {
    ExportHtml = 0,
    ExportWord = 1,
    ExportExcel = 2,
    ExportPdf = 3,
    ExportMail = 4,
    ExportCancelled = 5,
};

// Writes the HTML document of a tabular report, one construct a call, every line
// ended by CR LF, its text through base::CodePage::appendHtml (ASCII, every other
// character a character reference), so that no name loses a letter and every
// reader takes the same letters whatever code page it assumes. The same document
// serves the browser, the spreadsheet and the word processor. The file is written beside its name
// and put in place by endhtml, so a run that fails leaves the last good file as it was.
class htmlprint {
public:
    QString filen;

    // Shows the export dialog (proposing Report.html in the program folder) and
    // returns the choice; for HTML, Word and Excel the file is begun and its head
    // written. Error 75 when the file cannot be made.
    int starthtml(QWidget* parent = nullptr);
    // Begins on a file without the dialog (the dialog's choice made already).
    void begin(const QString& path);
    // The choice and file the next starthtml takes without showing the dialog, for
    // a caller that has asked already.
    void preset(int kind, const QString& path) {
        presetKind_ = kind;
        presetPath_ = path;
    }

    void parastart(int align);
    void endpara();
    void Tablestart();
    void Tableend();
    // A line: "@#" removed, bold codes into <B>, a <DOSFONT> line in a fixed font.
    void printline(QString line, int fontsize = 0);
    void Tablerowstart();
    void Tablerowend();
    // One cell; perc -1 for no width, colspan -1 for none. The text is markup:
    // callers escape data texts (HtmlText). It stands between the tags with no
    // blank added on either side.
    void Tablecolprint(QString line, double perc, int align, const QString& backcol, bool colinperc,
                       const QString& repfontname, int colspan, bool MarkinStringFormat);
    void endhtml();

private:
    void write(const QString& text);

    std::unique_ptr<QSaveFile> file_;
    std::string pending_;  // encoded lines not yet handed to the file
    void flush();
    void put(QStringView text);         // part of the current line
    void put(QLatin1StringView ascii);  // markup of the writer's own, plain ASCII
    void endLine();
    int presetKind_ = -1;
    QString presetPath_;
};

// A data text as HTML shows it as typed: "&", "<", ">" and quotes escaped, the
// printer's bold codes and the <DOSFONT> marker kept for the writer.
QString HtmlText(const QString& text);

}  // namespace printing
