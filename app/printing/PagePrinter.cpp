#include "app/printing/PagePrinter.h"

#include "app/core/Logs.h"

namespace printing {

MemberNotFound::MemberNotFound(const QString& member)
    : base::Error(438, QStringLiteral("Object doesn't support this property or method: ") + member,
                  QStringLiteral("PagePrinter")) {}

ReportHeading::ReportHeading(std::initializer_list<QString> first) {
    size_t i = 0;
    for (const QString& line : first) {
        if (i == lines.size()) break;
        lines[i++] = line;
    }
}

void PagePrinter::setpageno(int) {
    throw MemberNotFound(QStringLiteral("setpageno"));
}

void PagePrinter::setrepheader(const ReportHeading& heading) {
    repline = heading.lines;
    Collrepheader = heading.colladdheader;
}

void PagePrinter::setheaderLine(int lineno, const QString& linedesc) {
    if (lineno >= 1 && lineno <= 32)
        repline[size_t(lineno - 1)] = linedesc;
    else
        repline[32] = linedesc;
}

void PagePrinter::ReplaceHeaderLine(int lineno, const QString& strcaption) {
    if (lineno >= 1 && lineno <= 19) repline[size_t(lineno - 1)] = strcaption;
}

void PagePrinter::setcustheader(const QStringList& lines) {
    for (size_t i = 0; i < custhd.size(); ++i)
        custhd[i] = qsizetype(i) < lines.size() ? lines.at(qsizetype(i)) : QString();
    customhead = true;
}

void PagePrinter::setpagefooter(const PageFooterLines& footer) {
    haspagefooter = true;
    Rflines = footer.RepFtLines;
    RFexist = footer.IsReportFooter;
    pgft = footer.lines;
    int nonBlank = 0;
    for (const QString& line : footer.lines)
        if (!line.trimmed().isEmpty()) ++nonBlank;
    pagefooterlines = nonBlank;
    if (nonBlank == 0) {
        pagefooterlines = 0;
        haspagefooter = false;
    }
    if (footer.IsReportFooter) {
        pagefooterlines = std::max(Rflines, nonBlank);
        haspagefooter = false;
    }
}

void PagePrinter::setpagelen(int cglen) {
    SETPRINTERPAGELEN(cglen);
    pglen = cglen;
}

void PagePrinter::changecollitem(const QString& iname, const QString& ival) {
    if (valcoll->contains(iname)) valcoll->remove(iname);
    valcoll->add(base::Value(ival), iname);
}

int PagePrinter::PrinterPageLengthInRange(int lines) {
    return lines >= 1 && lines <= 127 ? lines : 0;
}

void PagePrinter::SETPRINTERPAGELEN(int PRINTERPGLINES) {
    // An ESC C outside 1 to 127 lines would set the length in inches (0) or a
    // length the printer cannot take: no command is sent for it.
    if (PrinterPageLengthInRange(PRINTERPGLINES) == 0) {
        core::LogError(
            QStringLiteral("Printer page length of %1 lines refused: ESC C takes 1 to 127")
                .arg(PRINTERPGLINES),
            true);
        return;
    }
    ISPRINTERPAGELEN = true;
    PRINTERPAGELEN = PRINTERPGLINES;
}

void PagePrinter::printBarcode(const QString&, double, double) {}

void PagePrinter::SetLogoDetails(double, double, double, double, const QString&, bool) {}

}  // namespace printing
