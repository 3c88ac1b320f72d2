// Reading and writing stored RTF texts of typical sizes, beside QTextDocument's
// own HTML reader on the same text as the yardstick: a 5 KB report header and a
// 200 KB paragraph report. The ratios to setHtml are printed at the end.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <map>
#include <string>

#include "platform/rtf/Reader.h"
#include "platform/rtf/Writer.h"

namespace {

// Times the RTF reader and writer on generated documents of two sizes and relates them to
// QTextDocument::setHtml. A document is built once per size and kept as both RTF and HTML, so both
// readers load the same text, while the writer works on a document read back from the RTF. The
// reporter collects the times under the benchmark names while the runs go on and prints the ratios
// after the last one. The sizes in the registrations and in the reporter must therefore agree.
QTextCharFormat fmt(const char* font, double size, bool bold = false, bool italic = false) {
    QTextCharFormat f;
    f.setFontFamilies({QString::fromLatin1(font)});
    f.setFontPointSize(size);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    return f;
}

// A document of about `bytes` bytes of RTF, in the shape of the system's texts:
// short centred heading lines with bold and colour, then paragraphs of
// running text with some emphasis.
void build(QTextDocument& doc, int bytes) {
    QTextCursor c(&doc);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    // A new document already has one empty block, so the first heading line formats that block
    // instead of inserting another.
    c.setBlockFormat(centre);
    QTextCharFormat title = fmt("Arial", 16, true);
    title.setForeground(QColor(0, 0, 128));
    c.insertText(QStringLiteral("City Pathology Laboratory"), title);
    c.insertBlock(centre);
    // The accented letter and the dash lie outside ASCII, so the samples also exercise the
    // conversion of such characters.
    c.insertText(QStringLiteral("12 Caf\u00e9 Road \u2013 Phone 0471 2345678"), fmt("Arial", 10));
    QTextBlockFormat body;
    body.setAlignment(Qt::AlignJustify);
    body.setLeftMargin(24);
    int n = 0;
    // The size is checked by writing the whole document again after each batch of 8 paragraphs.
    // The result is thus at least the wanted size and overshoots by less than one batch; n runs on
    // across batches, so the paragraph numbers do not repeat.
    while (int(rtf::Writer::write(doc).size()) < bytes) {
        for (int k = 0; k < 8; ++k, ++n) {
            c.insertBlock(body);
            c.insertText(QStringLiteral("Peripheral smear %1: ").arg(n),
                         fmt("Times New Roman", 11, true));
            c.insertText(QStringLiteral("red cells are normocytic and normochromic, with mild "
                                        "anisocytosis;\tplatelets adequate. "),
                         fmt("Times New Roman", 11));
            c.insertText(QStringLiteral("No abnormal cells seen."),
                         fmt("Times New Roman", 11, false, true));
        }
    }
}

struct Sample {
    QByteArray rtf;
    QString html;
};

// Builds a sample at the first request for its size and returns the kept one afterwards. The
// reference stays valid when other sizes are added, because std::map does not move its elements.
const Sample& sample(int bytes) {
    static std::map<int, Sample> samples;
    auto it = samples.find(bytes);
    if (it == samples.end()) {
        QTextDocument doc;
        build(doc, bytes);
        it = samples.emplace(bytes, Sample{rtf::Writer::write(doc), doc.toHtml()}).first;
    }
    return it->second;
}

void BM_RtfRead(benchmark::State& state) {
    const Sample& s = sample(int(state.range(0)));
    for (auto _ : state) {
        // A new document for each pass, so nothing is left over from the last read. Its creation
        // and destruction are timed too, as they are in BM_HtmlRead, which keeps the two
        // comparable.
        QTextDocument doc;
        rtf::Reader::read(s.rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    // Uses the real length of the RTF, which can be somewhat more than the size asked for.
    state.SetBytesProcessed(state.iterations() * s.rtf.size());
}

void BM_RtfWrite(benchmark::State& state) {
    const Sample& s = sample(int(state.range(0)));
    QTextDocument doc;
    rtf::Reader::read(s.rtf, doc);
    for (auto _ : state) benchmark::DoNotOptimize(rtf::Writer::write(doc));
}

void BM_HtmlRead(benchmark::State& state) {
    const Sample& s = sample(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(s.html);
        benchmark::DoNotOptimize(doc.characterCount());
    }
}

// The arguments become part of the names, 5 * 1024 giving BM_RtfRead/5120. Finalize looks the
// times up by these texts.
BENCHMARK(BM_RtfRead)->Arg(5 * 1024)->Arg(200 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RtfWrite)->Arg(5 * 1024)->Arg(200 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HtmlRead)->Arg(5 * 1024)->Arg(200 * 1024)->Unit(benchmark::kMicrosecond);

// Keeps each run's time so that the ratios to setHtml can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* size : {"5120", "204800"}) {
            double html = times_[std::string("BM_HtmlRead/") + size];
            // Looking up a name that did not run yields 0, so a size without an HTML time is
            // skipped instead of dividing by zero. With 400 for setHtml and 600 for the RTF read,
            // the line shows 1.50x; the unit cancels out because all three use microseconds.
            if (html <= 0) continue;
            std::printf("%s bytes: RTF read %.2fx, RTF write %.2fx the time of setHtml\n", size,
                        times_[std::string("BM_RtfRead/") + size] / html,
                        times_[std::string("BM_RtfWrite/") + size] / html);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The text documents need a GUI application for their fonts, so it is created before any
    // benchmark runs.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Passing the reporter puts it in place of the default console output; it still prints the
    // usual table through its base class.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
