/*
 * Writes a report job as an RTF document: heading lines, a table with captions, group rows and
 * totals, and footer lines. rtfprint is the writer and must be used in order: begin (through
 * startrtf or directly), then paragraphs and table rows, then endrtf, which puts the file in
 * place. printrtf::showreport walks the recordset once, building each row as a list of cell texts
 * that tableRow escapes and lays out. Sums are kept in r_.labelcoll as the rows go by.
 */
#include "printrtf.h"

#include <QFileDevice>
#include "TotalRules.h"

#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/ProgramValues.h"
#include "app/core/TempTables.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/ReportTemplate.h"
#include "frmhtmlfile.h"
#include "platform/base/CodePage.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"
#include "platform/rtf/Writer.h"

namespace printing {

namespace {

// A column of length 12 becomes 1500 twips, a little over an inch at 1440 twips to the inch.
constexpr int twipsPerCharacter = 125;

// The text is split first and escaped line by line, so the backslash of the line control word
// isn't escaped itself. The space after that word ends it and isn't shown by an RTF reader.
QByteArray escaped(const QString& text) {
    // Line breaks inside a value become RTF line breaks.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QByteArray out;
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "\\line ";
        out += rtf::escapedText(lines[i]);
    }
    return out;
}

}  // namespace

bool rtfprint::startrtf(QWidget* parent) {
    frmhtmlfile dialog(parent);
    dialog.setFileName(base::ProgramFolder::file(QStringLiteral("Report.rtf")));
    dialog.exec();
    if (dialog.m_repExp == 5) return false;
    begin(dialog.filenam);
    return true;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a report that
// fails midway leaves an earlier file as it was. out_ is set only once the open has worked, which
// is what write tests.
void rtfprint::begin(const QString& path) {
    file_ = path;
    auto f = std::make_unique<QSaveFile>(path);
    // Private in the program folder; where the user chose, as the user's files are.
    const base::UsualFileMode mode(path);
    if (!f->open(QIODevice::WriteOnly))
        throw base::Error(75, QStringLiteral("Path/File access error ") + path);
    out_ = std::move(f);
    // The outermost brace stays open until endrtf closes it.
    write(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033{\\fonttbl{"
        "\\f0\\froman\\fprq2"
        "\\fcharset0 Arial;}}\\viewkind4\\uc1");
}

// RTF readers skip the CR LF, so it breaks up the file and not the shown text. After endrtf has
// reset out_, a further call throws.
void rtfprint::write(const QByteArray& line) {
    if (!out_) throw base::Error(52, QStringLiteral("Bad file name or number"));
    const QByteArray bytes = line + "\r\n";
    if (out_->write(bytes) != bytes.size())
        throw base::Error(75, QStringLiteral("Path/File access error ") + file_);
}

// 0 is left, 1 right and 2 centred; another value, such as the -1 showreport passes, sets no
// alignment.
void rtfprint::parastart(int align) {
    write(align == 0 ? "\\ql " : align == 1 ? "\\qr " : align == 2 ? "\\qc " : "");
}

void rtfprint::endpara() {
    write("\\par ");
}

// Takes finished RTF: plain text has to go through escaped first, or its backslashes and braces
// would act as control characters.
void rtfprint::printline(const QString& line) {
    write(base::CodePage::encode1252Text(line));
}

// RTF wants the right edge of each cell and not its width, so the widths are summed: 1500 and 2500
// give edges at 1500 and 4000. There should be as many cells as widths. A cell beyond the end of
// aligns is set left.
void rtfprint::tableRow(const QStringList& cells, const std::vector<int>& widths,
                        const std::vector<int>& aligns, bool bold) {
    QByteArray def = "\\trowd\\trgaph60";
    qint64 edge = 0;
    for (int w : widths) {
        edge += w;
        def += "\\cellx" + QByteArray::number(edge);
    }
    write(def);
    for (int i = 0; i < cells.size(); ++i) {
        const int a = i < int(aligns.size()) ? aligns[size_t(i)] : 0;
        QByteArray cell = QByteArray("\\pard\\intbl") + (a == 1   ? "\\qr"
                                                         : a == 2 ? "\\qc"
                                                                  : "\\ql");
        // The space ends the control word; without it the first letters of the text would be read
        // as part of the word.
        cell += bold ? "\\b " : " ";
        cell += escaped(cells[i]);
        cell += bold ? "\\b0\\cell" : "\\cell";
        write(cell);
    }
    write("\\row ");
}

// Resets the paragraph settings, among them the in-table mark, so the footer lines stand outside
// the table.
void rtfprint::Tableend() {
    write("\\pard");
}

void rtfprint::endrtf() {
    write("\\par}");
    if (!out_->commit()) throw base::Error(75, QStringLiteral("Path/File access error ") + file_);
    out_.reset();
}

// A writer passed in must already have been begun, since startrtf is called only for the local
// one.
void printrtf::showreport(rtfprint* prc) {
    rtfprint own;
    rtfprint& w = prc ? *prc : own;
    if (!prc && !w.startrtf()) return;
    db::Recordset& rs = *r_.job.rs;
    const ReportJob& job = r_.job;
    const std::vector<ColumnPlan> plans = PlanColumns(rs, r_.Coll);
    MasterLookups lookups;

    // The first column that names an addhead field adds its value to the heading, read while the
    // recordset still stands on its starting record.
    QString addition;
    for (const prnclass& c : r_.Coll)
        if (!c.addhead.trimmed().isEmpty()) {
            addition = core::ToStr(rs.value(c.addhead));
            break;
        }
    const core::ProgramValues& pv = core::programValues();
    const QString margin(qMax(0, pv.ReportLeftMargin), QLatin1Char(' '));
    auto text = [](const QString& t) { return QString::fromLatin1(escaped(t)); };
    w.parastart(-1);
    w.printline(text(pv.ReportHeaderLines[0]));
    w.printline(QStringLiteral("\\line"));
    w.printline(text(pv.ReportHeaderLines[1]) + QStringLiteral("\\line"));
    for (int i = 2; i < 4; ++i)
        if (!pv.ReportHeaderLines[size_t(i)].trimmed().isEmpty())
            w.printline(text(pv.ReportHeaderLines[size_t(i)]) + QStringLiteral("\\line"));
    w.printline(text(margin + job.repohd() + addition));
    for (int i = 1; i < 8; ++i)
        if (!job.titles[size_t(i)].trimmed().isEmpty())
            w.printline(text(margin + job.titles[size_t(i)]) + QStringLiteral("\\line"));
    w.endpara();

    // Widths in twips, in whole numbers however wide a column is.
    std::vector<int> widths, aligns;
    for (prnclass& c : r_.Coll) {
        c.perc = double(c.length) * twipsPerCharacter;
        widths.push_back(int(c.length) * twipsPerCharacter);
    }
    for (const ColumnPlan& p : plans)
        aligns.push_back(p.kind == ColumnKind::Number || p.kind == ColumnKind::Float ? 1 : 0);
    int total = 0;
    for (int wd : widths) total += wd;

    QStringList captions;
    bool sumOnly = false;
    for (size_t i = 0; i < r_.Coll.size(); ++i) {
        const prnclass& c = r_.Coll[i];
        if (c.sumonly) sumOnly = true;
        const bool numeric = aligns[i] == 1;
        captions << (sumOnly && (!numeric || c.gtotal.trimmed().toUpper() != "Y") ? QString()
                                                                                  : c.caption);
    }
    w.tableRow(captions, widths, aligns, true);

    const QString groupField = r_.Coll.empty() ? QString() : r_.Coll.back().grpfl;
    const bool grouped = !groupField.trimmed().isEmpty();
    // Groups are compared by their exact text, so "A" and "A " are two groups; trimming is done
    // for the caption alone.
    QString g = grouped ? core::ToStr(rs.value(groupField)) : QString();
    bool headerWritten = false;
    int serial = 0;
    // The group line shows columns whose subtotal is exactly "Y", the grand line those that
    // totalled accepts. Other cells stay empty but are still passed, to keep the cells in step
    // with the widths.
    auto totalsRow = [&](bool grand) {
        QStringList cells;
        for (const prnclass& c : r_.Coll) {
            const labelTot* t = r_.labelcoll.find(c.varname);
            if (!t || !(grand ? totalled(c) : c.subtotal == QLatin1String("Y"))) {
                cells << QString();
                continue;
            }
            cells << core::FormatAmount(grand ? t->gtot : t->subtot, core::DecimalForm, false, true,
                                        0, false, std::nullopt, 2);
        }
        w.tableRow(cells, widths, aligns, true);
    };
    // A record of a new group is left unread by the break branch at the end of the loop and
    // handled on the next pass, once g holds its value.
    while (!rs.eof()) {
        if (!grouped || core::ToStr(rs.value(groupField)) == g) {
            if (grouped && !headerWritten) {
                w.tableRow({core::ToStr(rs.value(groupField)).trimmed()}, {total}, {0}, true);
                headerWritten = true;
            }
            QStringList cells;
            ++serial;
            for (size_t i = 0; i < r_.Coll.size(); ++i) {
                const prnclass& c = r_.Coll[i];
                if (plans[i].serial) {
                    cells << QString::number(serial);
                    continue;
                }
                const base::Value& v = CellValue(rs, plans[i], c);
                switch (plans[i].kind) {
                    case ColumnKind::Date:
                        cells << (core::ToStr(v).trimmed().isEmpty()
                                      ? QString()
                                      : core::ToDate(v).format(QStringLiteral("dd/MMM/yy")));
                        break;
                    case ColumnKind::Number:
                    case ColumnKind::Float:
                        cells << core::FormatAmount(v,
                                                    plans[i].kind == ColumnKind::Float || c.showdrcr
                                                        ? core::DecimalForm
                                                        : core::WholeNumberForm,
                                                    c.showdrcr, false, 0, c.showunit);
                        break;
                    default:
                        cells << (c.masttabname.trimmed().isEmpty() ? core::ToStr(v)
                                                                    : lookups.lookup(c, v));
                }
                // Serial columns have left through continue above, so nothing is added for them.
                if (totalled(c))
                    if (labelTot* t = r_.labelcoll.find(c.varname)) {
                        t->subtot += core::ToDbl(v);
                        t->gtot += core::ToDbl(v);
                    }
            }
            w.tableRow(cells, widths, aligns);
            rs.moveNext();
            continue;
        }
        g = core::ToStr(rs.value(groupField));
        headerWritten = false;
        // The line has to be printed before the sums are cleared. gtot is left alone and runs on
        // to the grand total.
        totalsRow(false);
        for (int i = 0; i < r_.labelcoll.count(); ++i) r_.labelcoll.at(i).subtot = 0;
    }
    // No change of value follows the last group, so its totals are printed after the loop.
    if (grouped) totalsRow(false);
    totalsRow(true);
    w.Tableend();

    w.parastart(-1);
    for (int i = 0; i < 8; ++i)
        if (!job.footers[size_t(i)].trimmed().isEmpty())
            w.printline(text(FormatHeaderLine(job.footers[size_t(i)])) + QStringLiteral("\\line"));
    w.endpara();
    if (rs.isOpen()) rs.close();
    if (!job.DELTABNAME.isEmpty()) core::DropRunTable(job.DELTABNAME);
    // The file reaches its path only here, so an exception from an earlier step leaves no
    // half-written report there.
    w.endrtf();
}

}  // namespace printing
