// The file as a whole: its bytes, its objects, its table and trailer, and what
// happens to it when a run fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <ctime>

#include "PdfWriterSupport.h"
#include "app/printing/pdf/PdfSyntax.h"
#include "platform/base/ProgramFolder.h"
#include "support/ErrorOf.h"
#include "support/PdfTools.h"

using pdftest::PdfFile;
using printing::clsPDFCreator;
using testsupport::errorOf;

namespace {

void drawLabel(clsPDFCreator& pdf) {
    pdf.DrawText(36, 800, QStringLiteral("Patient (Mr) A\\B"), QStringLiteral("FontArial"), 10);
}

// Serves as the step after InitPDFFile, since LoadFont is refused while a page is open. The first
// argument is the key that DrawText looks up later; drawing with a key that was not loaded is an
// InvalidCall.
void callersFonts(clsPDFCreator& pdf) {
    pdf.LoadFont(QStringLiteral("FontArial"), QStringLiteral("Arial"), 0);
    pdf.LoadFont(QStringLiteral("FontArialBold"), QStringLiteral("Arial"), 1);
    pdf.LoadFont(QStringLiteral("FontCourierBold"), QStringLiteral("Courier New"), 1);
    pdf.LoadFont(QStringLiteral("FontCourier"), QStringLiteral("Courier New"), 0);
    pdf.LoadFontStandard(QStringLiteral("Fnt4"), QStringLiteral("Courier New"), 3);
}

// The offset after "startxref" and the entries of the table, read from the bytes.
struct XrefTable {
    qsizetype startxref = -1;
    // The index is the object number, because the table starts at object 0: entries.at(5) belongs
    // to object 5, and entry 0 is the free one.
    QStringList entries;
};

XrefTable readXref(const QByteArray& pdf) {
    XrefTable t;
    const qsizetype sx = pdf.lastIndexOf("startxref\r");
    // The keyword and its lone CR are 10 bytes, so the number begins at sx + 10. As no LF follows
    // that CR, the first CR LF after sx is the one behind the number.
    t.startxref = pdf.mid(sx + 10, pdf.indexOf("\r\n", sx) - sx - 10).toLongLong();
    const QStringList lines = pdftest::fileLines(pdf.mid(t.startxref));
    const int count = lines.at(1).section(QLatin1Char(' '), 1).toInt();
    for (int i = 0; i < count; ++i) t.entries << lines.at(2 + i);
    return t;
}

// Each case runs the writer with its own steps and has cmp compare the result with a stored file;
// cmp names the first byte that differs. The creation date is among those bytes, so a match
// depends on the fixed clock under which writePdf runs.
TEST(PdfLayout, GoldenFilesMatchByteForByte) {
    const struct {
        const char* golden;
        pdftest::Step setUp, afterInit;
        std::vector<pdftest::Step> pages;
    } cases[] = {
        {"NoPage.pdf", {}, {}, {}},
        {"TwoEmptyPages.pdf", {}, {}, {{}, {}}},
        {"OneLine.pdf", {}, {}, {[](clsPDFCreator& pdf) { pdf.SetLineWidth(0.5); }}},
        {"CallersPage.pdf",
         [](clsPDFCreator& pdf) {
             // The unit has to come first, because a length is converted with the unit in force
             // when it is set. Set afterwards, it would leave the width at 27.5 points instead of
             // 779.528.
             pdf.setScaleMode(printing::ScaleCentimetres);
             pdf.setPaperWidth(27.5);
             pdf.setPaperHeight(20);
             pdf.setMargin(0);
             pdf.setEncodeASCII85(true);
             pdf.setTitle(QStringLiteral("Collection (daily)"));
         },
         callersFonts,
         {[](clsPDFCreator& pdf) {
              pdf.DrawText(1, 19, QStringLiteral("Collection Report"),
                           QStringLiteral("FontArialBold"), 12);
              pdf.DrawText(1, 18.5, QStringLiteral("Caf\u00e9 \u20ac 12.50 \u2013 paid"),
                           QStringLiteral("FontCourier"), 9);
              pdf.MoveTo(1, 18.3);
              pdf.LineTo(26.5, 18.3, printing::PathStroke);
          },
          [](clsPDFCreator& pdf) {
              pdf.DrawText(1, 19, QStringLiteral("Page 2"), QStringLiteral("Fnt4"), 9);
          }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        PdfFile file;
        pdftest::writePdf(file, c.setUp, c.afterInit, c.pages);
        const QString golden = QStringLiteral(CORV_PDF_GOLDEN "/") + QLatin1String(c.golden);
        // With this variable set, the output becomes the new golden file and nothing is compared.
        // QFile::copy does not overwrite, hence the remove before it, and the added failure keeps
        // such a run from counting as a pass.
        if (qEnvironmentVariableIsSet("CORV_PDF_WRITE_GOLDEN")) {
            QFile::remove(golden);
            ASSERT_TRUE(QFile::copy(file.path(), golden));
            ADD_FAILURE() << "golden file written anew: " << qPrintable(golden);
            continue;
        }
        const testsupport::ToolRun cmp =
            testsupport::runTool(QStringLiteral("cmp"), {golden, file.path()});
        EXPECT_EQ(cmp.exitCode, 0) << qPrintable(cmp.out + cmp.err);
        QString why;
        EXPECT_TRUE(pdftest::readersAccept(file.path(), &why)) << qPrintable(why);
        if (c.pages.empty()) continue;  // poppler refuses a document without a page to show
        const testsupport::PdfInfo info = testsupport::pdfInfo(file.path());
        EXPECT_TRUE(info.raw.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1\\.3"))))
            << qPrintable(info.raw);
        EXPECT_EQ(info.pages, static_cast<int>(c.pages.size()));
    }
}

// Objects 1 to 4 serve the whole document, among them the information (1), the catalog (2) and the
// page tree (3). Each page then takes the next three numbers for the page, its stream and the
// stream's length: 5, 6, 7 for the first page and 8, 9, 10 for the second.
TEST(PdfLayout, TwoEmptyPagesTakeObjectsFiveToTen) {
    PdfFile file;
    const QByteArray pdf = pdftest::writePdf(file, {}, {}, {{}, {}});
    EXPECT_TRUE(pdf.startsWith("%PDF-1.3\r\n1 0 obj\r\n"));
    EXPECT_TRUE(pdf.endsWith("%%EOF\r\r\n"));
    // Every entry of a page and its stream, one dictionary entry after a lone CR.
    EXPECT_TRUE(
        pdf.contains("5 0 obj\r\n<<\r/Type /Page\r/Parent 3 0 R\r/Contents 6 0 R\r>>\r\nendobj\r\n"
                     "6 0 obj\r\n<< /Length 7 0 R >>\rstream\r\nendstream\r\nendobj\r\n"
                     "7 0 obj\r\n0\r\nendobj\r\n8 0 obj\r\n"));
    EXPECT_TRUE(pdf.contains("10 0 obj\r\n0\r\nendobj\r\n"));
    EXPECT_TRUE(pdf.contains("/Kids [5 0 R 8 0 R  ]\r"));
    EXPECT_TRUE(pdf.contains("\r/Count 2\r"));
    // Size is the highest object number plus one: ten objects and the free entry 0 make 11.
    EXPECT_TRUE(pdf.contains("trailer\r<<\r/Size 11\r/Info 1 0 R\r/Root 2 0 R\r>>\r\n"));

    const XrefTable xref = readXref(pdf);
    EXPECT_EQ(pdf.mid(xref.startxref, 6), QByteArray("xref\r\n"));
    EXPECT_TRUE(pdf.mid(xref.startxref).startsWith("xref\r\n0 11\r\n0000000000 65535 f\r\n"));
    ASSERT_EQ(xref.entries.size(), 11);
    // "%PDF-1.3" is 8 bytes and its CR LF 2 more, so object 1 begins at offset 10.
    EXPECT_EQ(xref.entries.at(1), QStringLiteral("0000000010 00000 n"));
    // Each entry names where its object begins, the objects in the order 1, 2,
    // 5 to 10, 4, 3.
    qsizetype before = -1;
    // Entry n belongs to object n however late that object was written; the page tree, 3, stands
    // last, behind the pages it lists. Requiring a strictly greater offset also catches two
    // entries that point to the same place.
    for (int n : {1, 2, 5, 6, 7, 8, 9, 10, 4, 3}) {
        const qsizetype at = xref.entries.at(n).left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(at).startsWith(QByteArray::number(n) + " 0 obj\r\n")) << n;
        EXPECT_GT(at, before) << n;
        before = at;
    }
}

TEST(PdfLayout, FileWithoutPagesHasAnEmptyPageTree) {
    PdfFile file;
    const QByteArray pdf = pdftest::writePdf(file, {}, {}, {});
    EXPECT_TRUE(pdf.contains("\r/Count 0\r"));
    EXPECT_TRUE(pdf.contains("/Kids [ ]\r"));
    // The four document objects and the free entry 0; without a page, no group of three is added.
    EXPECT_EQ(readXref(pdf).entries.size(), 5);
    EXPECT_TRUE(pdf.contains("<<\r/ProcSet [/PDF /Text ]\r>>"));  // no fonts, images or forms
    QString why;
    EXPECT_TRUE(pdftest::readersAccept(file.path(), &why)) << qPrintable(why);
}

TEST(PdfLayout, StreamLengthCountsTheLastLineEnd) {
    PdfFile file;
    const QByteArray pdf =
        pdftest::writePdf(file, {}, {}, {[](clsPDFCreator& pdf) { pdf.SetLineWidth(0.5); }});
    // "0.5 w" is 5 bytes and its CR LF 2 more, so the length object 7 holds 7. A page on which
    // nothing is drawn has no line end to count and gives 0.
    EXPECT_TRUE(pdf.contains("stream\r\n0.5 w\r\nendstream\r\nendobj\r\n7 0 obj\r\n7\r\nendobj"));
}

TEST(PdfLayout, DocumentInformationEscapesTheTitleAndCarriesTheZone) {
    PdfFile file;
    const QByteArray pdf = pdftest::writePdf(
        file, [](clsPDFCreator& pdf) { pdf.setTitle(QStringLiteral("a(b)c\\")); }, {}, {});
    // The title ends in a backslash on purpose: left unescaped, it would turn the closing
    // parenthesis into text and the string would run on into the next entries.
    EXPECT_TRUE(
        pdf.contains("<<\r/Title (a\\(b\\)c\\\\)\r/Author (Corvantis318)\r/Creator  "
                     "(Corvantis318)\r/Producer (Corvantis318 PDF writer)\r"
                     "/CreationDate (D:20240305140509+01'00')\r>>"));
    // The catalog names the documents' language, English.
    EXPECT_TRUE(pdf.contains("/Lang (en) \r"));
    // The same path is written a second time without a title, so the new file replaces the first
    // and the title falls back to Report.
    const QByteArray plain = pdftest::writePdf(file, {}, {}, {});
    EXPECT_TRUE(plain.contains("/Title (Report)\r"));
}

// The zone of the computer's clock, not a fixed one.
TEST(PdfLayout, CreationDateCarriesTheComputersZone) {
    const QByteArray oldTz = qgetenv("TZ");
    // An unset TZ and an empty one both read back as an empty array; this flag tells them apart,
    // so that the variable is removed again if it was not there before.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    // An offset with a half hour shows that the minutes are written too, which a zone of whole
    // hours would not. The C library takes up the changed variable through tzset, here and again
    // when the old value is put back.
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    PdfFile file;
    {
        clsPDFCreator pdf;  // the writer's own clock
        QString name = file.path();
        pdf.InitPDFFile(name);
        pdf.ClosePDFFile();
    }
    if (hadTz)
        qputenv("TZ", oldTz);
    else
        qunsetenv("TZ");
    tzset();
    const QByteArray pdf = file.bytes();
    const QRegularExpression date(QStringLiteral("/CreationDate \\(D:(\\d{14})\\+05'30'\\)\r"));
    EXPECT_TRUE(date.match(QString::fromLatin1(pdf)).hasMatch()) << pdf.left(300).constData();
}

TEST(PdfLayout, TwelveThousandPagesCloseComplete) {
    PdfFile file;
    clsPDFCreator pdf;
    pdftest::fixClock(pdf);
    QString name = file.path();
    pdf.InitPDFFile(name);
    pdf.LoadFont(QStringLiteral("F1"), QStringLiteral("Arial"), 0);
    for (int p = 1; p <= 12000; ++p) {
        // BeginPage returns the number of the new page, counted from 1. ASSERT leaves the test at
        // the first wrong number instead of reporting thousands.
        ASSERT_EQ(pdf.BeginPage(), p);
        pdf.DrawText(36, 800, QStringLiteral("Page %1").arg(p), QStringLiteral("F1"), 10);
        pdf.EndPage();
    }
    EXPECT_EQ(pdf.Pages(), 12000);
    pdf.ClosePDFFile();
    const QByteArray bytes = file.bytes();
    EXPECT_TRUE(bytes.contains("\r/Count 12000\r"));
    EXPECT_TRUE(bytes.contains("/Size 36007\r"));  // 4 + 2 font objects + 3 per page + the free one
    EXPECT_EQ(testsupport::pdfInfo(file.path()).pages, 12000);
    EXPECT_TRUE(testsupport::qpdfCheck(file.path()));
    // Extracts page 12000 alone, with "-" sending its text to standard output, so the far end of
    // the page tree is checked and not merely its count.
    const testsupport::ToolRun last =
        testsupport::runTool(QStringLiteral("pdftotext"),
                             {QStringLiteral("-f"), QStringLiteral("12000"), QStringLiteral("-l"),
                              QStringLiteral("12000"), file.path(), QStringLiteral("-")});
    EXPECT_EQ(last.out.trimmed(), QStringLiteral("Page 12000"));
}

TEST(PdfLayout, UnnamedFileGoesToTheProgramFolderUnderATildeName) {
    QTemporaryDir folder;
    // The program folder is shared by the whole process, so it points to a temporary directory
    // only for this run and is reset before the checks.
    base::ProgramFolder::setPath(folder.path());
    QString name;
    {
        clsPDFCreator pdf;
        pdftest::fixClock(pdf);  // 14:05:09.52
        // The name is empty, so InitPDFFile picks one and hands it back through its argument. The
        // number in it is the seconds since midnight: 14 * 3600 + 5 * 60 + 9.52 = 50709.52.
        pdf.InitPDFFile(name);
        pdf.ClosePDFFile();
    }
    base::ProgramFolder::reset();
    EXPECT_EQ(name, folder.path() + QStringLiteral("/~Report50709.52.pdf"));
    EXPECT_FALSE(name.contains(QLatin1Char('\\')));
    EXPECT_TRUE(QFile::exists(name));
}

TEST(PdfLayout, FileIsPutInPlaceOnlyWhenClosedAndReadableByItsOwnerOnly) {
    PdfFile file;
    // This finished file supplies both the bytes that must survive and the permissions checked at
    // the end, as the second run never gets to its close.
    const QByteArray previous = pdftest::writePdf(file, {}, {}, {{}});
    {
        clsPDFCreator pdf;
        pdftest::fixClock(pdf);
        QString name = file.path();
        pdf.InitPDFFile(name);
        pdf.LoadFont(QStringLiteral("FontArial"), QStringLiteral("Arial"), 0);
        pdf.BeginPage();
        drawLabel(pdf);
        EXPECT_EQ(file.bytes(), previous);  // nothing of the new file shows yet
        // The run ends here without ClosePDFFile, as an export that fails does.
    }
    EXPECT_EQ(file.bytes(), previous);
    // Destroying the unclosed writer must leave no partial file beside the old one. The Hidden
    // filter makes a leftover with a leading dot show up as well.
    EXPECT_EQ(QDir(file.folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Report.pdf")});
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(file.path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(PdfLayout, FileThatCannotBeCreatedIsAnErrorAndWritesNothing) {
    QTemporaryDir folder;
    QString name = folder.filePath(QStringLiteral("missing/Report.pdf"));
    clsPDFCreator pdf;
    try {
        pdf.InitPDFFile(name);
        FAIL() << "a missing folder was accepted";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), base::err::PathFileAccess);
        EXPECT_TRUE(e.description().contains(QLatin1String("Report.pdf")));
    }
    // After the failed start the writer counts as not open, so a page is refused just as before
    // any InitPDFFile. The empty folder shows that the missing directory was not created either.
    EXPECT_EQ(errorOf([&] { pdf.BeginPage(); }), base::err::InvalidCall);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// One writer writes one file; calls out of order are refused before they write.
TEST(PdfLayout, CallsOutOfOrderAreRefusedAndTheFileStaysSound) {
    PdfFile file, second(QStringLiteral("Second.pdf"));
    clsPDFCreator pdf;
    pdftest::fixClock(pdf);
    EXPECT_EQ(errorOf([&] { pdf.BeginPage(); }), base::err::InvalidCall);
    EXPECT_EQ(errorOf([&] { pdf.ClosePDFFile(); }), base::err::InvalidCall);
    QString name = file.path();
    pdf.InitPDFFile(name);
    QString other = second.path();
    EXPECT_EQ(errorOf([&] { pdf.InitPDFFile(other); }), base::err::InvalidCall);
    EXPECT_FALSE(QFile::exists(other));
    // A file is open but no page is, so there is nothing to end or to draw on, and no object was
    // started that EndObject could finish.
    EXPECT_EQ(errorOf([&] { pdf.EndPage(); }), base::err::InvalidCall);
    EXPECT_EQ(errorOf([&] { pdf.MoveTo(1, 1); }), base::err::InvalidCall);
    EXPECT_EQ(errorOf([&] { pdf.EndObject(); }), base::err::InvalidCall);
    pdf.LoadFont(QStringLiteral("F1"), QStringLiteral("Arial"), 0);
    pdf.BeginPage();
    // With a page open, a font, an object, a second page and the closing of the file are all
    // refused.
    EXPECT_EQ(errorOf([&] { pdf.LoadFont(QStringLiteral("F2"), QStringLiteral("Arial"), 0); }),
              base::err::InvalidCall);
    EXPECT_EQ(errorOf([&] { pdf.StartObject(QStringLiteral("Frame"), 7); }),
              base::err::InvalidCall);
    EXPECT_EQ(errorOf([&] { pdf.BeginPage(); }), base::err::InvalidCall);
    EXPECT_EQ(errorOf([&] { pdf.ClosePDFFile(); }), base::err::InvalidCall);
    // F9 was not loaded. The refusal has to come before BT is written, or the stream compared
    // below would hold more than the five lines of the one accepted DrawText.
    EXPECT_EQ(errorOf([&] { pdf.DrawText(1, 1, QStringLiteral("x"), QStringLiteral("F9"), 9); }),
              base::err::InvalidCall);
    pdf.DrawText(1, 1, QStringLiteral("kept"), QStringLiteral("F1"), 9);
    pdf.EndPage();
    pdf.ClosePDFFile();
    // A closed writer does not start again, yet its page count can still be read.
    EXPECT_EQ(errorOf([&] { pdf.BeginPage(); }), base::err::InvalidCall);
    EXPECT_EQ(pdf.Pages(), 1);
    EXPECT_EQ(pdftest::streamLines(file.bytes()),
              (QStringList{"BT", "/F1 9 Tf", "1 1 Td", "(kept) Tj", "ET"}));
    QString why;
    EXPECT_TRUE(pdftest::readersAccept(file.path(), &why)) << qPrintable(why);
}

// Four bytes become five characters, and a remainder of n bytes becomes n + 1: "PDF" is padded to
// 50 44 46 00, whose base 85 digits are 25, 67, 67, 65, 48; adding 33 to the first four gives
// ":ddb". In these vectors four zero bytes shorten to z only at the very end of the data: eight
// give "!!!!!z", while five give seven exclamation marks.
TEST(PdfSyntax, Ascii85OfTheKnownVectorsDecodesWithAnIndependentDecoder) {
    const struct {
        QByteArray bytes;
        const char* text;
    } cases[] = {
        {"PDF", ":ddb~>"},
        {"Page", ":gn!J~>"},
        {"Man ", "9jqo^~>"},
        {QByteArray(4, '\0'), "z~>"},
        {QByteArray(8, '\0'), "!!!!!z~>"},
        {QByteArray(5, '\0'), "!!!!!!!~>"},
        {QByteArray(4, '\xff'), "s8W-!~>"},
        {QByteArray(), "~>"},
    };
    for (const auto& c : cases) {
        // The size is passed along because a view made from the pointer alone would stop at the
        // first zero byte, and the vectors of zeros would look empty.
        const std::string text =
            printing::pdf::ASCII85Text(std::string_view(c.bytes.constData(), c.bytes.size()));
        EXPECT_EQ(text, c.text);
        // Python's decoder of the framed form gives the bytes back.
        const testsupport::ToolRun py = testsupport::runTool(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "import base64,sys; sys.stdout.write(base64.a85decode(sys.argv[1].encode(), "
                 "adobe=True).hex())"),
             QStringLiteral("<~") + QString::fromLatin1(text.c_str())});
        EXPECT_EQ(py.exitCode, 0) << qPrintable(py.err);
        // Compared as hex, since zero bytes and FF would not survive as the text output of a tool.
        EXPECT_EQ(py.out, QString::fromLatin1(c.bytes.toHex())) << c.text;
    }
}

TEST(PdfSyntax, EscapeStringMarksOnlyBackslashesAndParentheses) {
    EXPECT_EQ(printing::pdf::EscapeString("a(b)c\\"), "a\\(b\\)c\\\\");
    // Line ends and bytes above 127 pass through unchanged, so the length grows only by the marked
    // characters: the string above goes from 6 bytes to 9, this one stays as long as it was.
    EXPECT_EQ(printing::pdf::EscapeString("line\r\nnext \xe9"), "line\r\nnext \xe9");
}

}  // namespace
