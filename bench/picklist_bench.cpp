// The single-select list over a 100,000-row patient table: the time from the
// list statement to the first painted window, and the time of each typed letter
// of the incremental search, beside a plain select of the same rows on the data
// layer. The window shows a model over the buffered rows, so its cost past the
// select stays that of the rows in view.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>

#include "AppState.h"
#include "BenchRatio.h"
#include "Statements.h"
#include "lISTfORM.h"
#include "platform/db/Connection.h"

namespace {

constexpr int kRows = 100000;
const QString kList = QStringLiteral("select code, name, sex, age, mobile from patient");
const QString kOrdered = kList + QStringLiteral(" order by name ASC");

const char* kFirst[] = {"Amit",  "Blake", "Carl",  "Divya", "Emma",  "Farid",  "Gita", "Hari",
                        "Irene", "Jatin", "Kavya", "Leo",   "Meera", "Nikhil", "Omar", "Priya",
                        "Qasim", "Rhea",  "Sunil", "Tara",  "Uma",   "Vikram", "Wen",  "Yash"};
const char* kLast[] = {"Shah", "Rowe", "Binns", "Nair", "Stone", "Khan", "Iyer", "Das"};

QString nameOf(int i) {
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(kFirst[i % 24]), QLatin1String(kLast[(i / 24) % 8]))
        .arg(i % 1000, 4, 10, QLatin1Char('0'));
}

// A name in the last third of the list, typed letter by letter.
const QString kTyped = nameOf(70001).toLower();

struct Database {
    QTemporaryDir dir;
    db::ConnectionPtr conn = std::make_shared<db::Connection>();
    Database() {
        conn->openLocalFile(dir.filePath("Corvantis.mdb"));
        conn->execute(
            "create table patient (code varchar(10), name varchar(50), sex char(1), age integer, "
            "mobile varchar(15))");
        conn->beginTransaction();
        db::Statement st = conn->prepare("insert into patient values (?,?,?,?,?)");
        for (int i = 0; i < kRows; ++i) {
            const QString name =
                QStringLiteral("%1 %2 %3")
                    .arg(QLatin1String(kFirst[i % 24]), QLatin1String(kLast[(i / 24) % 8]))
                    .arg(i % 1000, 4, 10, QLatin1Char('0'));
            st.execute({QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0')), name,
                        i % 2 ? "M" : "F", i % 90,
                        QStringLiteral("98%1").arg(i, 8, 10, QLatin1Char('0'))});
        }
        conn->commit();
        core::app().sharedConnection = conn;
    }
};

Database& database() {
    static Database d;
    return d;
}

// Shows the list and returns once its grid has painted.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

std::unique_ptr<masters::lISTfORM> openList() {
    auto w = std::make_unique<masters::lISTfORM>();
    auto rs = std::make_shared<db::Recordset>();
    core::OpenRecordset(*rs, kOrdered, 3, 1, database().conn.get());
    w->RS1 = rs;
    w->sqlquery = kList;
    w->ordstr = QStringLiteral("code`name");
    w->corder = QStringLiteral("name");
    w->inchkfl = true;
    PaintWatch watch;
    w->grid()->viewport()->installEventFilter(&watch);
    w->show();
    while (!watch.painted) QApplication::processEvents();
    w->grid()->viewport()->removeEventFilter(&watch);
    return w;
}

void BM_open_layer(benchmark::State& state) {
    database();
    for (auto _ : state) {
        auto w = openList();
        benchmark::DoNotOptimize(w->currentRow());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

void BM_openRecordset(benchmark::State& state) {
    database();
    for (auto _ : state) {
        db::Recordset rs;
        core::OpenRecordset(rs, kOrdered, 3, 1, database().conn.get());
        benchmark::DoNotOptimize(rs.recordCount());
    }
}

void BM_open_direct(benchmark::State& state) {
    database();
    for (auto _ : state) {
        db::Recordset rs = database().conn->query(kOrdered);
        benchmark::DoNotOptimize(rs.recordCount());
    }
}

// Each iteration types the whole name, one key event at a time, and lets the
// window repaint after every letter; the time is per letter.
void BM_keystroke(benchmark::State& state) {
    auto w = openList();
    QWidget* grid = w->grid();
    for (auto _ : state) {
        for (QChar c : kTyped) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(grid, &press);
            QApplication::processEvents();
        }
        state.PauseTiming();
        if (w->prkey != kTyped) state.SkipWithError("the typed name was not found");
        for (int i = 0; i < kTyped.size(); ++i) {
            QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(grid, &back);
        }
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTyped.size());
    // Seconds per typed letter.
    state.counters["per_key"] =
        benchmark::Counter(double(state.iterations() * kTyped.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_open_layer)->Name("listOpen100k/layer")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_open_direct)
    ->Name("listOpen100k/direct")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_openRecordset)->Name("listSelect100k")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_keystroke)->Name("listKeystroke100k")->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runWithRatios(argc, argv);
}
