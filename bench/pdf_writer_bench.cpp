// The PDF writer on a long tabular report: pages of 60 text lines, each with a
// rule under it, as the tabular PDF renderer writes them. Beside it:
//   direct      the same bytes written by a bare buffered fwrite loop that formats
//               its own numbers (the floor any writer of this file stands on);
//   qpdfwriter  Qt's PDF writer drawing the same texts and rules (for information).
// "rss_growth_kb" is how much the process grew while the writer wrote: only the
// cross-reference entries and the page references grow with the pages.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "app/printing/pdf/clsPDFCreator.h"

namespace {

constexpr int kLines = 60;

// Created on the first call and kept for the whole run. QTemporaryDir deletes the directory with
// its contents when it is destroyed at exit, so no report outlives the process.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

struct Line {
    float y;
    QString text;
    std::string bytes;  // the same text as the file carries it
};

// Built once, on the first call, so later pages reuse the same strings and neither writer formats
// the text again.
const std::vector<Line>& pageLines() {
    static const std::vector<Line> lines = [] {
        std::vector<Line> v;
        for (int i = 0; i < kLines; ++i) {
            Line l;
            // Baselines run from 800 down to 62.5 on the last line. Multiples of 12.5 are exact in
            // a float, so the value printed later carries no rounding error.
            l.y = 800.f - 12.5f * i;
            l.text = QStringLiteral("%1  PATIENT NAME %2   LB%3   Haemogram   1,250.00   Paid")
                         .arg(i + 1, 3)
                         .arg(i * 7)
                         .arg(240000 + i);
            // The text is plain ASCII without parentheses or backslashes, so its UTF-8 bytes can
            // stand unescaped inside a PDF string.
            l.bytes = l.text.toStdString();
            v.push_back(std::move(l));
        }
        return v;
    }();
    return lines;
}

// The second number in statm is the resident set in pages; the factor 4 turns it into kilobytes
// for 4 KB pages.
long rssKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

void writeWithWriter(const QString& path, int pages, long* growthKb) {
    printing::clsPDFCreator pdf;
    pdf.setScaleMode(printing::ScalePoints);
    pdf.setMargin(0);
    pdf.setEncodeASCII85(true);
    // A fixed time in place of the current one keeps the clock from making one run's output differ
    // from the next.
    pdf.setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 0)); });
    QString name = path;
    pdf.InitPDFFile(name);
    pdf.LoadFont(QStringLiteral("FontArial"), QStringLiteral("Arial"), 0);
    // Read after the font is loaded, so that what loading it costs is not counted as growth.
    const long before = rssKb();
    long most = before;
    for (int p = 0; p < pages; ++p) {
        pdf.BeginPage();
        for (const Line& l : pageLines()) {
            pdf.DrawText(36, l.y, l.text, QStringLiteral("FontArial"), 9);
            pdf.MoveTo(36, l.y - 3);
            pdf.LineTo(559.2f, l.y - 3, printing::PathStroke);
        }
        pdf.EndPage();
        // Sampling once in 100 pages keeps the reads of /proc from weighing on the measured time.
        // The last reading comes after the file is closed, so closing it is covered too.
        if (p % 100 == 0) most = std::max(most, rssKb());
    }
    pdf.ClosePDFFile();
    if (growthKb) *growthKb = std::max(most, rssKb()) - before;
}

// The file as a plain loop writes it: the same lines, numbers formatted on the spot.
struct Plain {
    explicit Plain(std::FILE* file) : f(file) {}
    std::FILE* f;
    // Bytes sent so far, which is also the position of the next byte in the file. Offsets and
    // stream lengths come from it, so output has to go through put() to be counted.
    std::uint64_t written = 0;
    std::vector<std::uint64_t> offsets;
    char num[32] = {};

    void put(const char* s, size_t n) {
        std::fwrite(s, 1, n, f);
        written += n;
    }
    void put(const std::string& s) { put(s.data(), s.size()); }
    void put(const char* s) { put(s, std::strlen(s)); }
    // Prints three decimals, then drops trailing zeros and a bare point: 787.5 becomes "787.500"
    // and then "787.5", while 800 becomes "800". The point stops the loop before it can eat zeros
    // of the whole part. to_chars writes no terminator, hence the explicit length.
    void number(double v) {
        auto r = std::to_chars(num, num + sizeof num, v, std::chars_format::fixed, 3);
        char* end = r.ptr;
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
        put(num, static_cast<size_t>(end - num));
    }
    void integer(std::uint64_t v) {
        auto r = std::to_chars(num, num + sizeof num, v);
        put(num, static_cast<size_t>(r.ptr - num));
    }
    // Notes where object n starts before writing its first digit. Numbers begin at 1, so object n
    // sits in slot n - 1, and the table grows when n is new.
    void object(int n) {
        if (offsets.size() < static_cast<size_t>(n)) offsets.resize(static_cast<size_t>(n));
        offsets[static_cast<size_t>(n - 1)] = written;
        integer(static_cast<std::uint64_t>(n));
        put(" 0 obj\r\n");
    }
};

// The head (catalog, information, the font) as the writer wrote it, with the
// offsets of its objects.
struct Head {
    std::string bytes;
    std::vector<std::uint64_t> offsets;
};

void writePlain(const QString& path, const Head& head, int firstObject, int pages) {
    Plain w(std::fopen(path.toLocal8Bit().constData(), "wb"));
    // The buffer has to be set before anything is written to the stream.
    std::setvbuf(w.f, nullptr, _IOFBF, 1 << 18);
    w.put(head.bytes);
    w.offsets = head.offsets;
    // Leaves one slot for each object below firstObject. Those of 3 and 4 stay zero until these
    // objects are written after the pages.
    w.offsets.resize(static_cast<size_t>(firstObject - 1));
    std::string kids;
    int n = firstObject;
    for (int p = 0; p < pages; ++p) {
        w.object(n);
        // A page takes three objects: the page n, its content n + 1 and the content's length n +
        // 2. With firstObject 7, the pages are 7, 10, 13 and so on.
        w.put("<<\r/Type /Page\r/Parent 3 0 R\r/Contents ");
        w.integer(static_cast<std::uint64_t>(n + 1));
        w.put(" 0 R\r>>\r\nendobj\r\n");
        kids += std::to_string(n) + " 0 R ";
        w.object(n + 1);
        w.put("<< /Length ");
        // The length is a reference because the stream's size is known only once it has been
        // written.
        w.integer(static_cast<std::uint64_t>(n + 2));
        w.put(" 0 R >>\rstream\r\n");
        const std::uint64_t start = w.written;
        for (const Line& l : pageLines()) {
            w.put("BT\r\n/FontArial 9 Tf\r\n36 ");
            w.number(l.y);
            w.put(" Td\r\n(");
            w.put(l.bytes);
            w.put(") Tj\r\nET\r\n36 ");
            w.number(l.y - 3);
            w.put(" m\r\n559.2 ");
            w.number(l.y - 3);
            w.put(" l\r\nS\r\n");
        }
        // Taken before "endstream" goes out, so only the drawing operators are counted.
        const std::uint64_t length = w.written - start;
        w.put("endstream\r\nendobj\r\n");
        w.object(n + 2);
        w.integer(length);
        w.put("\r\nendobj\r\n");
        n += 3;
    }
    // The page tree needs the full list of pages, so it comes last; the cross-reference table lets
    // objects stand in any order.
    w.object(4);
    w.put("<<\r/Font <<\r/FontArial 5 0 R \r>>\r/ProcSet [/PDF /Text ]\r>>\r\nendobj\r\n");
    w.object(3);
    w.put("<<\r/Type /Pages\r/Count ");
    w.integer(static_cast<std::uint64_t>(pages));
    w.put("\r/MediaBox [0 0 595.2 842]\r/CropBox [0 0 595.2 842]\r\r/Kids [");
    w.put(kids);
    w.put(" ]\r/Resources 4 0 R\r>>\r\nendobj\r\n");
    const std::uint64_t xref = w.written;
    w.put("xref\r\n0 ");
    // One more than the objects, for the free entry 0: a single page gives 9 objects and a count
    // of 10.
    w.integer(w.offsets.size() + 1);
    w.put("\r\n0000000000 65535 f\r\n");
    for (std::uint64_t o : w.offsets) {
        // An entry is exactly 20 bytes, line end included, as the format requires; with the
        // terminator it still fits the 32 bytes of num.
        std::snprintf(w.num, sizeof w.num, "%010llu 00000 n\r\n",
                      static_cast<unsigned long long>(o));
        w.put(w.num, 20);
    }
    w.put("trailer\r<<\r/Size ");
    w.integer(w.offsets.size() + 1);
    w.put("\r/Info 1 0 R\r/Root 2 0 R\r>>\r\nstartxref\r");
    w.integer(xref);
    w.put("\r\n%%EOF\r\r\n");
    std::fclose(w.f);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The writer's bytes up to its first page, for the plain loop to start from; and
// a check that both write the same file.
const Head& head() {
    static const Head h = [] {
        const QString path = folder().filePath(QStringLiteral("head.pdf"));
        writeWithWriter(path, 1, nullptr);
        const QByteArray bytes = readAll(path);
        Head head;
        // The cut falls after the line end and before the "7" of the first page object, so the
        // plain loop continues exactly there.
        head.bytes.assign(bytes.constData(),
                          static_cast<size_t>(bytes.indexOf("\r\n7 0 obj\r\n") + 2));
        head.offsets.resize(6);
        // Objects 3 and 4 are left out because they follow the pages, and writePlain records their
        // places itself.
        for (int n : {1, 2, 5, 6}) {
            const QByteArray mark = "\n" + QByteArray::number(n) + " 0 obj\r\n";
            // The match begins at the preceding newline, so adding 1 gives the object's first
            // digit.
            head.offsets[static_cast<size_t>(n - 1)] =
                static_cast<std::uint64_t>(bytes.indexOf(mark) + 1);
        }
        const QString plainPath = folder().filePath(QStringLiteral("plain.pdf"));
        writePlain(plainPath, head, 7, 1);
        // A difference is only reported; the benchmarks still run.
        if (readAll(plainPath) != bytes)
            std::fprintf(stderr,
                         "pdf_writer_bench: the plain loop's file differs from the writer's\n");
        return head;
    }();
    return h;
}

void BM_PdfReport_layer(benchmark::State& state) {
    const QString path = folder().filePath(QStringLiteral("writer.pdf"));
    long growth = 0;
    // growth is overwritten in each iteration, so the counter shows the last one.
    for (auto _ : state) writeWithWriter(path, static_cast<int>(state.range(0)), &growth);
    state.counters["rss_growth_kb"] = static_cast<double>(growth);
    state.SetBytesProcessed(state.iterations() * readAll(path).size());
}

void BM_PdfReport_direct(benchmark::State& state) {
    const QString path = folder().filePath(QStringLiteral("plain.pdf"));
    // Fetched before the loop, so that making and checking the head is not timed.
    const Head& h = head();
    for (auto _ : state) writePlain(path, h, 7, static_cast<int>(state.range(0)));
    state.SetBytesProcessed(state.iterations() * readAll(path).size());
}

void BM_PdfReport_qpdfwriter(benchmark::State& state) {
    const QString path = folder().filePath(QStringLiteral("qt.pdf"));
    for (auto _ : state) {
        QPdfWriter out(path);
        out.setPageSize(QPageSize(QPageSize::A4));
        // At 72 dots per inch one unit is one point, so the coordinates match those of the other
        // two writers.
        out.setResolution(72);
        out.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Declared after the writer and therefore destroyed first, which ends the painting while
        // the writer still exists. Both go within the iteration, so finishing the file is timed.
        QPainter painter(&out);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
        for (int p = 0; p < state.range(0); ++p) {
            // The writer starts with a page open, so only later pages need a new one.
            if (p) out.newPage();
            for (const Line& l : pageLines()) {
                // Qt measures y from the top and PDF from the bottom: 800 becomes 42, and the rule
                // under it lies at 45.
                painter.drawText(QPointF(36, 842 - l.y), l.text);
                painter.drawLine(QPointF(36, 842 - l.y + 3), QPointF(559.2, 842 - l.y + 3));
            }
        }
    }
}

// "pdfN/layer" beside "pdfN/direct" gives the ratio of each size.
void registerAll() {
    for (int pages : {200, 2000}) {
        const std::string size = "pdf" + std::to_string(pages) + "pages";
        benchmark::RegisterBenchmark((size + "/layer").c_str(), BM_PdfReport_layer)
            ->Arg(pages)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((size + "/direct").c_str(), BM_PdfReport_direct)
            ->Arg(pages)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((size + "/qpdfwriter").c_str(), BM_PdfReport_qpdfwriter)
            ->Arg(pages)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Has to precede the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerAll();
    return benchsupport::runWithRatios(argc, argv);
}
