/*
 * Writes a report as an HTML file that browsers, Word and Excel can open. starthtml settles the
 * kind and path, from a preset or the dialog, and for the HTML, Word and Excel kinds begin opens
 * the file and writes its head. The paragraph, line and table calls then add markup in the order
 * they are made, so the caller has to pair each start with its end. Everything gathers in
 * pending_, which flush passes on in blocks, and endhtml must come last because only its commit
 * puts the file in place.
 */
#include "htmlprint.h"

#include <QFileDevice>
#include <utility>

#include "ReportCells.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/ReportTemplate.h"
#include "frmhtmlfile.h"
#include "platform/base/CodePage.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"

namespace printing {

namespace {

QLatin1StringView alignText(int align) {
    switch (align) {
        case 0:
            return QLatin1StringView(" Align=left ");
        case 1:
            return QLatin1StringView(" Align=RIGHT ");
        case 2:
            return QLatin1StringView(" Align=Center ");
        default:
            return {};
    }
}

// Removes the bold and enlarged codes; true when there was one.
bool takeBoldCodes(QString& text) {
    const QString* codes[] = {&PrinterCode(14), &PrinterCode(15), &PrinterCode(17)};
    // A text holding no code's first character holds no code: one look decides. (An
    // empty code is found in every text.)
    QChar starts[3];
    // Counts only the codes that are not empty, so the view over starts never reaches an unset
    // entry.
    qsizetype count = 0;
    bool possible = false;
    for (const QString* code : codes) {
        if (code->isEmpty())
            possible = true;
        else
            starts[count++] = code->front();
    }
    if (!possible && !HoldsAnyOf(text, QStringView(starts, count))) return false;
    bool found = false;
    // Goes through all the codes even after a find, since one text may hold several and none may
    // reach the file.
    for (const QString* code : codes) {
        if (text.contains(*code)) {
            found = true;
            text.remove(*code);
        }
    }
    return found;
}

// Up to 15 significant digits without trailing zeros: 12.5 stays 12.5 and 20 gives 20.
QString widthText(double w) {
    return QString::number(w, 'g', 15);
}

}  // namespace

QString HtmlText(const QString& text) {
    // Most texts hold nothing to escape: they go out as they are.
    bool plain = true;
    for (QChar c : text)
        if (c == QLatin1Char('<') || c == QLatin1Char('&') || c == QLatin1Char('>') ||
            c == QLatin1Char('"')) {
            plain = false;
            break;
        }
    if (plain) return text;
    QString out;
    out.reserve(text.size() + 8);
    static const QString dosFont = QStringLiteral("<DOSFONT>");
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The marker passes unescaped because printline looks for it later to choose the
        // fixed-width font. It has nine characters: i moves on by eight here and the loop adds the
        // ninth.
        if (c == QLatin1Char('<') && QStringView(text).mid(i).startsWith(dosFont)) {
            out += dosFont;
            i += int(dosFont.size()) - 1;
        } else if (c == QLatin1Char('&')) {
            out += QStringLiteral("&amp;");
        } else if (c == QLatin1Char('<')) {
            out += QStringLiteral("&lt;");
        } else if (c == QLatin1Char('>')) {
            out += QStringLiteral("&gt;");
        } else if (c == QLatin1Char('"')) {
            out += QStringLiteral("&quot;");
        } else {
            out += c;
        }
    }
    return out;
}

int htmlprint::starthtml(QWidget* parent) {
    if (presetKind_ >= 0) {
        // The preset is used up by this call, so the next one shows the dialog again unless a new
        // preset is set.
        const int choice = std::exchange(presetKind_, -1);
        if (choice == ExportCancelled) return choice;
        filen = presetPath_;
        if (choice == ExportHtml || choice == ExportWord || choice == ExportExcel) begin(filen);
        return choice;
    }
    frmhtmlfile dialog(parent);
    dialog.setFileName(base::ProgramFolder::file(QStringLiteral("Report.html")));
    dialog.exec();
    const int choice = dialog.m_repExp;
    if (choice == ExportCancelled) return choice;
    filen = dialog.filenam;
    // PDF and mail only need the path; no HTML file is opened for them, and a write without an
    // earlier file open would raise error 52.
    if (choice == ExportPdf || choice == ExportMail) return choice;
    begin(filen);
    return choice;
}

void htmlprint::begin(const QString& path) {
    filen = path;
    // QSaveFile collects the output in a temporary file and replaces the target only on commit, so
    // a run that breaks off leaves an existing report as it was.
    auto f = std::make_unique<QSaveFile>(path);
    // Private in the program folder; where the user chose, as the user's files are.
    const base::UsualFileMode mode(path);
    if (!f->open(QIODevice::WriteOnly))
        throw base::Error(75, QStringLiteral("Path/File access error ") + path);
    // Taken over only once the open has succeeded. Text left over from an earlier run is dropped
    // so that it cannot lead the new file.
    file_ = std::move(f);
    pending_.clear();
    // The xl34 class carries the text number format that Tablecolprint asks for with
    // MarkinStringFormat, and the br rule keeps a line break inside one spreadsheet cell.
    for (const char* line :
         {"<HTML>", "<style>", "<!--table", "br", "    {mso-data-placement:same-cell;}", ".xl34",
          "{mso-style-parent:style0;", "mso-number-format:\"\\@\";", "mso-pattern:auto none;",
          "white-space:normal;}", "-->", "</style>", "<TITLE> </TITLE>", "<BODY>"})
        write(QLatin1String(line));
}

void htmlprint::write(const QString& text) {
    put(text);
    endLine();
}

// Encodes the text on its way into the buffer but adds no line end, so a line can be built from
// several calls.
void htmlprint::put(QStringView text) {
    if (!file_) throw base::Error(52, QStringLiteral("Bad file name or number"));
    base::CodePage::appendHtml(text, pending_);
}

// Copies the bytes unchanged, so it is meant for plain ASCII markup; report text goes through the
// other overload.
void htmlprint::put(QLatin1StringView ascii) {
    if (!file_) throw base::Error(52, QStringLiteral("Bad file name or number"));
    pending_.append(ascii.data(), size_t(ascii.size()));
}

void htmlprint::endLine() {
    if (!file_) throw base::Error(52, QStringLiteral("Bad file name or number"));
    pending_ += "\r\n";
    // The size is checked only at a line's end, so the buffer may pass 64 KB by the rest of one
    // line.
    if (pending_.size() >= 64 * 1024) flush();
}

// Relies on its callers having checked file_. A short write counts as a failure, and the buffer is
// cleared only after a full one.
void htmlprint::flush() {
    const qint64 size = qint64(pending_.size());
    if (file_->write(pending_.data(), size) != size)
        throw base::Error(75, QStringLiteral("Path/File access error ") + filen);
    pending_.clear();
}

void htmlprint::parastart(int align) {
    write(QStringLiteral("<P ") + QString(alignText(align)) + QLatin1Char('>'));
}

void htmlprint::endpara() {
    write(QStringLiteral("</P>"));
}

void htmlprint::Tablestart() {
    write(QStringLiteral("<TABLE  >"));
}

void htmlprint::Tableend() {
    write(QStringLiteral("</TABLE>"));
}

void htmlprint::printline(QString line, int fontsize) {
    line.remove(QStringLiteral("@#"));
    if (fontsize > 0) write(QStringLiteral("<font size=%1 >").arg(fontsize));
    // The bold tags go on first and so end up inside the fixed-width span, with the font tag
    // around both.
    if (takeBoldCodes(line)) line = QStringLiteral("<B>") + line + QStringLiteral(" </B>");
    if (line.contains(QLatin1String("<DOSFONT>"), Qt::CaseInsensitive)) {
        line.remove(QStringLiteral("<DOSFONT>"));
        line = QStringLiteral("<span style='font-family:\"Courier New\"'>") + line +
               QStringLiteral(" </span>");
    }
    write(line);
    if (fontsize > 0) write(QStringLiteral("</font>"));
}

void htmlprint::Tablerowstart() {
    write(QStringLiteral("<TR>"));
}

void htmlprint::Tablerowend() {
    // The text brings its own line end and write adds another, which leaves a blank line after
    // each row.
    write(QStringLiteral("</TR> \r\n"));
}

void htmlprint::Tablecolprint(QString line, double perc, int align, const QString& backcol,
                              bool colinperc, const QString& repfontname, int colspan,
                              bool MarkinStringFormat) {
    const bool bold = takeBoldCodes(line);
    const QString span =
        colspan != -1 ? QStringLiteral(" colspan=\"%1\" ").arg(colspan) : QString();
    // The cell goes to the file piece by piece, as one line.
    put(QLatin1StringView("<TD "));
    put(alignText(align));
    if (MarkinStringFormat) put(QLatin1StringView(" class=xl34 "));
    // A perc of -1 means no width and a colspan of -1 no span. Otherwise the width is written
    // twice, as a style and as an attribute: 12.5 with colinperc gives 12.5% in both, without it
    // 12.5px and 12.5.
    if (perc == -1) {
        put(QLatin1StringView(" "));
        put(backcol);
        put(span);
        put(QLatin1StringView(" >"));
    } else {
        const QString width = widthText(perc);
        put(span);
        put(QLatin1StringView(" "));
        // backcol goes in as it stands, so it has to be a complete attribute or empty.
        put(backcol);
        put(u" style=\"WIDTH: ");
        put(width);
        put(colinperc ? QLatin1StringView("%\" width=\"") : QLatin1StringView("px\" width=\""));
        put(width);
        put(colinperc ? QLatin1StringView("%\" >") : QLatin1StringView("\" >"));
    }
    // The text stands in the cell as it is, with no blank on either side: a
    // spreadsheet keeps a text cell's blanks, and a lab number with one no longer
    // matches itself in a lookup against another sheet.
    if (bold) put(QLatin1StringView("<B>"));
    const bool font = !repfontname.trimmed().isEmpty();
    if (font) {
        put(u"<font face=\"");
        put(repfontname);
        put(u"\">");
    }
    put(line);
    if (font) put(QLatin1StringView("</font>"));
    if (bold) put(QLatin1StringView("</B>"));
    put(QLatin1StringView("</TD>"));
    endLine();
}

void htmlprint::endhtml() {
    write(QStringLiteral("</BODY>"));
    write(QStringLiteral("</HTML>"));
    // Sends the last block, which is usually below the size that endLine waits for; commit would
    // otherwise save a file without its end.
    flush();
    if (!file_->commit()) throw base::Error(75, QStringLiteral("Path/File access error ") + filen);
    // From here on every write raises error 52 until begin opens another file.
    file_.reset();
}

}  // namespace printing
