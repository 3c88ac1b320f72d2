// Captions of word-processor documents filled in their zip packages, read back
// by readers of the documents' own kinds (python-docx, unzip and xmllint).
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "app/printing/WordCaptions.h"
#include "support/TempProgramFolder.h"

namespace {

using printing::CaptionValues;
using printing::DocumentKind;

struct Outcome {
    // Stays -1 for a program that crashed, so a check against 0 cannot pass by accident.
    int exitCode = -1;
    QByteArray out;
};

// Runs a program to its end and gives back its exit code and standard output. Its error output is
// not returned, so a failed check shows only what the program printed normally.
Outcome run(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(program, args);
    p.waitForStarted();
    if (!input.isEmpty()) p.write(input);
    // Without this a program that reads its standard input would wait for more until the time runs
    // out.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

// A document made by python-docx: a caption split over a bold and a plain run,
// captions in any case and inside words, a header and a footer.
const char* const makeDocx = R"(
import sys, docx
d = docx.Document()
p = d.add_paragraph()
p.add_run('Name: ')
p.add_run('XCAP').bold = True
p.add_run('NAME')
d.add_paragraph('Refs xcapreferby2, XCAPREFERBY3 and XCAPReferBy.')
d.add_paragraph('inside:abcXCAPLABNOdef')
d.add_paragraph('Age XCAPPATAGE|')
s = d.sections[0]
s.header.paragraphs[0].text = 'Lab XCAPLABNO'
s.footer.paragraphs[0].text = 'Printed for XCAPNAME'
d.save(sys.argv[1])
)";

// Every text of the document, header and footer included, one paragraph a line.
const char* const readDocx = R"(
import sys, docx
d = docx.Document(sys.argv[1])
s = d.sections[0]
for p in list(s.header.paragraphs) + list(d.paragraphs) + list(s.footer.paragraphs):
    print(p.text)
)";

// XCAPREFERBY is the beginning of two other captions, and replacing it first would turn
// XCAPREFERBY2 into "Dr One2". The name holds "<" and "&", which must be escaped in XML, and the
// age ends in two spaces, which must survive.
CaptionValues values() {
    return {{"XCAPREFERBY2", "Dr Two"}, {"XCAPREFERBY3", "Dr Three"}, {"XCAPREFERBY", "Dr One"},
            {"XCAPNAME", "A<B & C"},    {"XCAPLABNO", "LB-0000001"},  {"XCAPPATAGE", "25Yrs  "}};
}

// Member name and CRC of every member as unzip lists them.
QMap<QString, QString> crcs(const QString& path) {
    QMap<QString, QString> out;
    const QList<QByteArray> lines = run("unzip", {"-v", path}).out.split('\n');
    for (const QByteArray& l : lines) {
        const QList<QByteArray> f = l.simplified().split(' ');
        // A member's row in the listing has eight columns with the CRC seventh and the name
        // eighth, while the heading row is dropped by its first word. A name with a space would
        // split into more columns and be passed over, so the test packages use names without
        // spaces.
        if (f.size() == 8 && f[6].size() == 8 && f[0] != "Length") out[QString(f[7])] = f[6];
    }
    return out;
}

class WordCaptions : public testing::Test {
protected:
    testsupport::TempProgramFolder folder;
};

TEST_F(WordCaptions, OfficeDocumentFilledInTextHeaderAndFooter) {
    const QString path = folder.file("report.docx");
    ASSERT_EQ(run("/usr/bin/python3", {"-c", makeDocx, path}).exitCode, 0);
    const QMap<QString, QString> before = crcs(path);
    // Guards the comparisons below: with an empty listing they would hold without checking a
    // single member.
    ASSERT_TRUE(before.contains("word/document.xml"));

    EXPECT_EQ(printing::FillDocumentCaptions(path, values()), DocumentKind::OfficeOpenXml);

    const Outcome read = run("/usr/bin/python3", {"-c", readDocx, path});
    ASSERT_EQ(read.exitCode, 0);
    // The lines come in the reader's order of header, body and footer. They cover a caption split
    // over a bold and a plain run, lower and mixed case, captions inside a word, and the two
    // spaces kept before the bar.
    EXPECT_EQ(QString::fromUtf8(read.out),
              "Lab LB-0000001\n"
              "Name: A<B & C\n"
              "Refs Dr Two, Dr Three and Dr One.\n"
              "inside:abcLB-0000001def\n"
              "Age 25Yrs  |\n"
              "Printed for A<B & C\n");
    // The parts changed are well-formed; every other member is as it was.
    const QMap<QString, QString> after = crcs(path);
    // No member may be added or lost when the package is written again.
    EXPECT_EQ(after.keys(), before.keys());
    for (const QString& name : before.keys()) {
        // Just the main text, headers and footers may differ. For the rest an equal CRC shows that
        // the content was carried over unchanged.
        const bool filled = name == "word/document.xml" || name.startsWith("word/header") ||
                            name.startsWith("word/footer");
        if (!filled) {
            EXPECT_EQ(after[name], before[name]) << name.toStdString();
        } else {
            // Path and member are passed as arguments of the shell and not pasted into the
            // command, so they need no quoting. The pipe's exit code is that of xmllint, so a
            // value put in without escaping fails here.
            EXPECT_EQ(run("sh", {"-c", "unzip -p \"$0\" \"$1\" | xmllint --noout -", path, name})
                          .exitCode,
                      0)
                << name.toStdString();
        }
    }
    EXPECT_EQ(run("stat", {"-c", "%a", path}).out.trimmed(), "600")
        << "a patient's report is readable by its owner only";
}

TEST_F(WordCaptions, OpenDocumentKeepsItsMimetypeFirstAndStored) {
    // The package is built by hand from a few parts, enough to show captions in the text, in a
    // heading and in the styles, and a member that must stay untouched.
    folder.write("mimetype", "application/vnd.oasis.opendocument.text");
    folder.write("content.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<office:document-content "
                 "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                 "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
                 "<office:body><office:text>"
                 "<text:p>Patient <text:span>XCAP</text:span>name<text:tab/>XCAP</text:p>"
                 "<text:h>XCAPLABNO</text:h>"
                 "</office:text></office:body></office:document-content>");
    folder.write("styles.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<office:document-styles "
                 "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                 "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
                 "<office:master-styles><text:p>Dr XCAPREFERBY2</text:p></office:master-styles>"
                 "</office:document-styles>");
    folder.write("manifest.rdf", "<rdf/>");
    const QString path = folder.file("report.odt");
    // Two calls are needed: the first stores mimetype without compression as the first member, the
    // second adds the others compressed. OpenDocument readers identify the file by finding that
    // member first and stored.
    ASSERT_EQ(run("sh", {"-c",
                         "cd \"$0\" && zip -q -X -0 report.odt mimetype && "
                         "zip -q -X report.odt content.xml styles.xml manifest.rdf",
                         folder.path()})
                  .exitCode,
              0);
    const QMap<QString, QString> before = crcs(path);

    EXPECT_EQ(printing::FillDocumentCaptions(path, values()), DocumentKind::OpenDocument);

    // Gives the text of one element in one member. The expressions match by local-name, so the
    // namespaces need not be declared to xmllint, and trimming drops the line end it prints.
    auto xpath = [&](const char* member, const char* expr) {
        return QString::fromUtf8(
                   run("sh", {"-c", "unzip -p \"$0\" \"$1\" | xmllint --xpath \"$2\" -", path,
                              member, expr})
                       .out)
            .trimmed();
    };
    // The tab parts "XCAP" from what follows it: no caption there.
    EXPECT_EQ(xpath("content.xml", "string(//*[local-name()='p'])"), "Patient A<B & CXCAP");
    EXPECT_EQ(xpath("content.xml", "string(//*[local-name()='h'])"), "LB-0000001");
    // The first "Dr" is the template's own word and the rest is the value, so the doubling is
    // expected.
    EXPECT_EQ(xpath("styles.xml", "string(//*[local-name()='p'])"), "Dr Dr Two");
    const QMap<QString, QString> after = crcs(path);
    EXPECT_EQ(after["manifest.rdf"], before["manifest.rdf"]);
    EXPECT_EQ(after["mimetype"], before["mimetype"]);
    const QByteArray listing = run("unzip", {"-v", path}).out;
    // The listing follows the order in the package, so a smaller offset means an earlier member.
    const int first = int(listing.indexOf("mimetype"));
    EXPECT_LT(first, int(listing.indexOf("content.xml")));
    // Cuts out the part of the listing row that stands before the name, where the method is given.
    // "Stored" must be in that very row, as a search of the whole listing could find it for
    // another member.
    EXPECT_TRUE(
        listing.mid(listing.lastIndexOf('\n', first), first - listing.lastIndexOf('\n', first))
            .contains("Stored"))
        << listing.toStdString();
}

TEST_F(WordCaptions, OldBinaryAndOtherFilesAreLeftAsTheyAre) {
    // The length is given for the first sample so that all 17 bytes are taken. Each sample but the
    // empty one contains a caption, so a filler that replaced text blindly would change the file.
    for (const QByteArray& bytes : {QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 XCAPNAME", 17),
                                    QByteArray("{\\rtf1 XCAPNAME}"), QByteArray()}) {
        folder.write("old.doc", bytes);
        const DocumentKind kind = printing::FillDocumentCaptions(folder.file("old.doc"), values());
        // The test requires only that neither zip kind is reported, not which other kind is.
        EXPECT_NE(kind, DocumentKind::OfficeOpenXml);
        EXPECT_NE(kind, DocumentKind::OpenDocument);
        QFile f(folder.file("old.doc"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The bytes are read back from disk, since the returned kind alone would not show that the
        // file was left alone.
        EXPECT_EQ(f.readAll(), bytes);
    }
    // Four bytes are enough to recognise the old kind, so a caller need not read the whole file.
    EXPECT_EQ(printing::DocumentKindOf(QByteArray("\xD0\xCF\x11\xE0", 4)), DocumentKind::OldBinary);
}

TEST_F(WordCaptions, StartingDocumentHoldsEveryCaptionAndFills) {
    const QString path = folder.file("start.docx");
    folder.write("start.docx", printing::StartingDocument());
    Outcome read = run("/usr/bin/python3", {"-c", readDocx, path});
    ASSERT_EQ(read.exitCode, 0);
    // Runs before filling, while the captions still stand in the text. A field added to the list
    // without a place in the starting document fails here.
    for (const printing::CaptionField& f : printing::WordCaptionFields())
        EXPECT_TRUE(read.out.contains(f.caption)) << f.caption;
    printing::FillDocumentCaptions(path, values());
    read = run("/usr/bin/python3", {"-c", readDocx, path});
    // Filling is checked on two captions with their labels, the name with its special characters
    // and the second referrer, whose caption begins like the first one's.
    EXPECT_TRUE(read.out.contains("Name: A<B & C\n")) << read.out.toStdString();
    EXPECT_TRUE(read.out.contains("Second Referred By: Dr Two\n"));
}

}  // namespace
