// The rich-text editor at the sizes the laboratory works with: opening it on a
// paragraph result of 50 KB of RTF with ten detail texts, beside reading the
// same RTF into a bare rich-text box; and the spell check of a text of 3,000
// words, all known, against a dictionary of 20,000 words, beside one select of
// the dictionary and a set lookup of each word. The ratios are printed at the end
// (the bare box is shown at the size of the editor's box, so that both lay out
// and paint the same text on the same area).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include "BenchRatio.h"
#include "QuietPrompter.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/masters/RichTextEditing.h"
#include "app/printing/frmRichtxt.h"
#include "platform/db/Connection.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/rtf/Writer.h"

namespace {

// A paragraph report of about `bytes` bytes of RTF: headed paragraphs of
// running text with some emphasis.
QString paragraphReport(int bytes) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain, bold;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    bold = plain;
    bold.setFontWeight(QFont::Bold);
    int n = 0;
    while (int(rtf::Writer::write(doc).size()) < bytes) {
        for (int k = 0; k < 10; ++k, ++n) {
            c.insertBlock();
            c.insertText(QStringLiteral("Section %1: ").arg(n), bold);
            c.insertText(QStringLiteral("sections show a benign lesion lined by cuboidal "
                                        "epithelium; no atypia or mitoses are seen. "),
                         plain);
        }
    }
    return QString::fromLatin1(rtf::Writer::write(doc));
}

masters::RichTextEditorArgs editorArguments() {
    masters::RichTextEditorArgs args;
    args.text = paragraphReport(50 * 1024);
    args.caption = QStringLiteral("Editing Biopsy Report for  L1");
    args.dettab = true;
    for (int i = 0; i < 10; ++i)
        args.det[size_t(i)] =
            QStringLiteral("{\\rtf1\\ansi\\b Detail %1\\b0  text of the test.\\par}").arg(i + 1);
    return args;
}

void BM_OpenEditor_layer(benchmark::State& state) {
    const masters::RichTextEditorArgs args = editorArguments();
    for (auto _ : state) {
        printing::frmRichtxt window;
        window.setArguments(args);
        window.Form_Load();
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.rtb1->document()->characterCount());
    }
}

void BM_OpenEditor_direct(benchmark::State& state) {
    const masters::RichTextEditorArgs args = editorArguments();
    for (auto _ : state) {
        rtf::RichTextBox box;
        box.resize(680, 400);  // the editor's box, on a window of the design's size
        box.setTextRTF(args.text);
        box.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(box.document()->characterCount());
    }
}

struct Dictionary {
    QTemporaryDir dir;
    QStringList words;
    QString text;
};

QString wordOf(int n) {
    QString w;
    for (int k = n + 26; k > 0; k /= 26) w += QLatin1Char(char('a' + k % 26));
    return QStringLiteral("w") + w;
}

Dictionary& dictionary() {
    static Dictionary d = [] {
        Dictionary d;
        auto conn = std::make_shared<db::Connection>();
        conn->openLocalFile(d.dir.filePath(QStringLiteral("Corvantis.mdb")));
        core::app().sharedConnection = conn;
        core::app().databaseType = QStringLiteral("ACCESS");
        conn->execute(QStringLiteral("create table SPELLCHECK (code varchar(40) null)"));
        conn->beginTransaction();
        for (int i = 0; i < 20000; ++i) {
            d.words << wordOf(i);
            conn->execute(QStringLiteral("insert into SPELLCHECK (code) values (?)"),
                          {d.words.last()});
        }
        conn->commit();
        QStringList text;
        for (int i = 0; i < 3000; ++i) text << d.words[(i * 7) % 20000];
        d.text = text.join(QStringLiteral(", "));
        return d;
    }();
    return d;
}

void BM_SpellCheck_layer(benchmark::State& state) {
    Dictionary& d = dictionary();
    benchsupport::QuietPrompter quiet;
    printing::frmRichtxt window;
    window.Form_Load();
    window.rtb1->setText(d.text);
    for (auto _ : state) window.cmdspell_Click();
}

void BM_SpellCheck_direct(benchmark::State& state) {
    Dictionary& d = dictionary();
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]+"));
    for (auto _ : state) {
        QSet<QString> known;
        db::Recordset rs =
            core::app().sharedConnection->query(QStringLiteral("select code from SPELLCHECK"));
        for (; !rs.eof(); rs.moveNext()) known.insert(core::ToStr(rs.value(0)).toLower());
        int unknown = 0;
        for (auto it = letters.globalMatch(d.text); it.hasNext();)
            if (!known.contains(it.next().captured(0).toLower())) ++unknown;
        benchmark::DoNotOptimize(unknown);
    }
}

BENCHMARK(BM_OpenEditor_layer)->Name("OpenEditor/layer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEditor_direct)->Name("OpenEditor/direct")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpellCheck_layer)->Name("SpellCheck/layer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpellCheck_direct)->Name("SpellCheck/direct")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runWithRatios(argc, argv);
}
