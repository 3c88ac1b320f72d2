#pragma once
// An exported HTML page read back by independent readers, as the laboratory's
// programs read it: the rows of its tables as Python's HTML parser gives them,
// and as the spreadsheet gives them once LibreOffice has converted the file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace testsupport {

// Debian's own interpreter, whose standard library holds html.parser.
inline QString SystemPython() {
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
               ? QStringLiteral("/usr/bin/python3")
               : QString();
}

// Every table row of the file as html.parser reads it: each cell's text, its
// character references resolved, whitespace kept as the file holds it. The file
// is read with no encoding of the page's own (it declares none), as 1252.
inline QList<QStringList> HtmlParserRows(const QString& path, QString* error = nullptr) {
    static const char* script = R"(import sys, html.parser
class Rows(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell = [], None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.rows.append([])
        elif tag == 'td' and self.rows: self.cell = ''
    def handle_endtag(self, tag):
        if tag == 'td' and self.cell is not None:
            self.rows[-1].append(self.cell); self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
p = Rows()
p.feed(open(sys.argv[1], encoding='cp1252').read())
p.close()
for r in p.rows:
    sys.stdout.buffer.write(('\x1f'.join(r) + '\x1e').encode('utf-8'))
)";
    QList<QStringList> rows;
    QProcess python;
    python.start(SystemPython(), {QStringLiteral("-c"), QLatin1String(script), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        if (error) *error = QString::fromUtf8(python.readAllStandardError());
        return rows;
    }
    for (const QString& row :
         QString::fromUtf8(python.readAllStandardOutput()).split(QChar(0x1e), Qt::SkipEmptyParts))
        rows << row.split(QChar(0x1f));
    return rows;
}

// The rows of the file as LibreOffice's spreadsheet takes it, converted to CSV in
// UTF-8 beside it (a profile of the run's own); each row's cells as the
// spreadsheet holds them, unquoted.
inline QList<QStringList> SpreadsheetRows(const QString& path, QString* error = nullptr) {
    QList<QStringList> rows;
    const QString folder = QFileInfo(path).absolutePath();
    const QString profile =
        QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("office-profile"))).toString();
    QProcess office;
    office.setWorkingDirectory(folder);
    office.start(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
         QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):9,34,76"),
         QStringLiteral("--outdir"), folder, path});
    if (!office.waitForFinished(180000) || office.exitCode() != 0) {
        if (error) *error = QString::fromUtf8(office.readAllStandardError());
        return rows;
    }
    QFile csv(QDir(folder).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".csv")));
    if (!csv.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("no CSV from LibreOffice");
        return rows;
    }
    // Tab-separated: no cell of a report holds a tab, and quotes only around a
    // cell that holds one.
    for (QString line : QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.isEmpty()) continue;
        QStringList cells = line.split(QLatin1Char('\t'));
        for (QString& c : cells)
            if (c.size() >= 2 && c.startsWith(QLatin1Char('"')) && c.endsWith(QLatin1Char('"')))
                c = c.mid(1, c.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        rows << cells;
    }
    return rows;
}

// The first row holding the text as one whole cell; empty when none does.
inline QStringList RowHolding(const QList<QStringList>& rows, const QString& cell) {
    for (const QStringList& r : rows)
        if (r.contains(cell)) return r;
    return {};
}

}  // namespace testsupport
