// The online services' two heavy paths, on the local file and on MariaDB when
// CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a server:
//   upload    one day's 500 bookings (ten tests, a culture row and a payment each)
//             sent to a portal inside this process that answers at once and keeps
//             its connection open, the marks of what it accepted included, beside
//             as many bare posts: each an envelope as large as that booking's query
//             list, through a request made once. Goal 1.5x: reading the rows and
//             building the statements cost little beside the calls.
//   document  the online report document of the last 30 days (300 bookings a day,
//             ten tests each), beside the bare selects of its rows (the columns it
//             writes), as the database grows from 30,000 to 300,000 bookings. Goal
//             2x, and flat.
// CORV_BENCH_SIZES (comma-separated) replaces the sizes of the document.
// Measured as medians of 9 (upload) or 5 (document) repetitions interleaved
// (--benchmark_enable_random_interleaving=true), machine at load 6-10 on 15 cores:
//   upload    local 2.8-3.2x, MariaDB 4.0-4.5x with five selects a booking; then
//             1.1-2.0x and 1.3-2.2x with 25 bookings read together, against a
//             peer that closed every connection and bare posts that read the web
//             settings from the database each time. That spread was the bench: a
//             post's wait for the peer's thread (and, a connection a post, the
//             search for a free port among tens of thousands left waiting) is
//             most of its time and swings with the machine's load, so the ratio
//             went down as the load went up. With one kept connection, the web
//             settings read once a run and 100 bookings read together: local
//             1.8-2.3x, MariaDB 3.5-4.3x: the rows read twice (the marks' locked
//             reading) and the statements built are what remain. Then the cells
//             written and compared as the recordsets keep them (no Value made for
//             each), MariaDB's texts kept as UTF-8 until read, and each key worked
//             out once for its run of rows: the layer's own medians went from
//             local 154-182 ms and MariaDB 310-334 ms (ratios 1.77-1.87 and
//             3.29-4.21) to local 114-129 ms and MariaDB 226-279 ms, but the bare
//             posts swung from 65 to 139 ms between runs at load 6-7, so the
//             ratios read local 0.82-1.95 and MariaDB 3.57-3.93. Measured in the
//             process for 100 bookings (local / MariaDB): the first reading
//             3.6-4.0 / 17-18 ms (MariaDB: 6.5-7 of them in this process, the rest
//             the server's), the statements 3.6-4.0 / 4.1-4.4 ms, the marks'
//             locked reading and its comparison 22-25 ms on MariaDB, beside posts
//             of about 14 ms. On MariaDB the server's producing of the rows,
//             twice, is what is left: md5 checksums of the rows in place of the
//             locked rows cost the server as much (7.0-9.5 ms for the tests of
//             100 bookings, beside 7.9-10.4 for their rows), and with this day's
//             bookings alone in the database it scans and locks the whole test
//             table for each group. Then MariaDB's change mark (the other
//             sessions' commits, rows written and tables altered, read from the
//             server's status in one statement of about 0.7 ms): a group is marked
//             without its second reading while no other session committed since
//             its first, a read's commit included. On the shared test server the
//             other sessions commit about 2,000 times a second, so the mark moves
//             within every group and the ratio stays (before / after, three runs:
//             MariaDB 3.70/3.73/3.63 / 3.69/3.27/3.71; local 1.58/1.89/1.87 /
//             1.68/1.35/1.75); on a server of its own (CORV_MARIADB_SOCKET at a
//             private mariadbd started as the test server is) MariaDB went from
//             3.48/3.18/3.49 to 2.22/2.40/2.25. What is left there is the first
//             reading: with the day alone in the database the server scans the
//             5,000 test rows and sorts the 1,000 of the group (3.5 ms of server
//             time; 1.6-2.3 ms by the labno index, which it takes once the table
//             holds some history), and in this process the driver's fetch, row by
//             row, is most of the rest. Then the statements written straight into
//             the booking's one text (no append for each piece of a row, the column
//             names and a date written once for a run of rows that share them) and
//             a group's rows read at the mark the last marks left (two status
//             readings a group in place of three). Measured in the process for the
//             day's 500 bookings (local / private MariaDB): the statements from
//             9.8-12.5 / 10.5-11.3 ms to 5.7-7.3 / 5.8-6.5 ms; the first reading,
//             unchanged, 10.5-13.9 / 57-67 ms (22-28 ms of MariaDB's in this
//             process; the server's per group: labtest 4.0 ms scanning the day's
//             5,000 test rows, the marks 1.8, labm 1.0, cultures 0.9, payments 0.8,
//             patients 0.5, each status reading 0.5). Ratios, before / after, three
//             runs each at load 3-5: private MariaDB 2.36/2.12/2.25 /
//             2.36/2.05/2.38 and 2.09/1.91/1.99 (local beside it 1.84/1.67/1.71 /
//             1.82/1.63/1.56 and 1.55/1.69/1.53);
//             shared MariaDB 3.30/3.91/3.79 / 2.43/2.77/2.78, as busy as its other
//             sessions are, which decide whether the second reading runs (local
//             beside it 1.74/1.96/1.89 / 1.73/1.65/1.42). On MariaDB what is left is the
//             server's producing of the rows and of the marks, about 40 ms of the
//             run beside bare posts of about 50.
//   document  local 5.2x, MariaDB 3.7x (30,000); 2.0-2.9x local and 1.65-2.2x
//             MariaDB once written in place, each date and amount formatted once
//             and the bookings sorted rather than their rows; growth 0.97-1.1.
//             Beside selects of the document's 22 columns of its bookings and
//             tests (the bench had selected 7): local 1.03-1.32x, growth 0.93-1.08.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/messaging/WebSettings.h"
#include "app/messaging/WhatsAppMessages.h"
#include "app/online/OnlineReportDocument.h"
#include "app/online/PortalClient.h"
#include "app/online/PortalUpload.h"

namespace {

constexpr int kPerDay = 300;
constexpr int kUploadDay = 500;
// The upload's day is the last of ten, as a laboratory's database holds days before
// it: with the day alone in it, the servers scan the whole test table for each group
// where they take the index over any history.
constexpr int kUploadDays = 10;

// A portal on loopback that answers every post at once with "true", keeping each
// connection open for the next post as a web server does.
class InstantPortal {
public:
    InstantPortal() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 64);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~InstantPortal() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
        {
            std::lock_guard lock(mutex_);
            for (const int c : open_) ::shutdown(c, SHUT_RDWR);
        }
        for (std::thread& t : connections_) t.join();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/portal.asmx").arg(port_); }

private:
    void serve() {
        static const QByteArray body =
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
            "<updateDataonWebResponse><updateDataonWebResult>true</updateDataonWebResult>"
            "</updateDataonWebResponse></soap:Body></soap:Envelope>";
        static const QByteArray reply =
            "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body;
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            const int on = 1;
            ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            // Each connection is served by a thread of its own, as a web server does:
            // the bare posts keep theirs open while the run posts from its own thread.
            std::lock_guard lock(mutex_);
            open_.push_back(c);
            connections_.emplace_back([this, c] { answer(c, reply); });
        }
    }
    void answer(int c, const QByteArray& reply) {
        {
            // The client posts one request at a time; each is read whole, by its
            // Content-Length, before the reply goes.
            QByteArray in;
            char buf[65536];
            for (;;) {
                const qsizetype end = in.indexOf("\r\n\r\n");
                if (end >= 0) {
                    const QByteArray head = in.left(end).toLower();
                    const qsizetype at = head.indexOf("content-length:");
                    const qsizetype eol = head.indexOf("\r\n", at);
                    const qsizetype need = end + 4 +
                                           (at < 0 ? 0
                                                   : head.mid(at + 15, eol < 0 ? -1 : eol - at - 15)
                                                         .trimmed()
                                                         .toLongLong());
                    if (in.size() >= need) {
                        static const bool closing = qEnvironmentVariableIsSet("XCLOSE");
                        static const QByteArray closeReply = QByteArray(reply).replace(
                            "Content-Type: text/xml\r\n",
                            "Content-Type: text/xml\r\nConnection: close\r\n");
                        const QByteArray& r = closing ? closeReply : reply;
                        ::send(c, r.constData(), size_t(r.size()), MSG_NOSIGNAL);
                        in.remove(0, need);
                        if (closing) break;
                        continue;
                    }
                }
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                in.append(buf, n);
            }
        }
        std::lock_guard lock(mutex_);
        std::erase(open_, c);
        ::close(c);
    }
    int fd_ = -1;
    std::mutex mutex_;
    std::vector<int> open_;
    std::vector<std::thread> connections_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

InstantPortal& portal() {
    static InstantPortal p;
    return p;
}

// Ten tests, a culture row for each booking, and the online settings.
void prepare(benchsupport::BulkBookings& b, bool server) {
    db::Connection& c = *b.conn;
    for (const core::TableDeclaration& t : core::PermanentTables())
        if (t.name.compare(QLatin1String("labtestcult"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("culturetest"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("WebReportSettings"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("AntiBiotics"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("reposettings"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("consmast"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("dept"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("testlibhead"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("systun"), Qt::CaseInsensitive) == 0)
            core::EnsureTable(t.fields, t.name);
    core::EnsureListIndexes();
    c.beginTransaction();
    const QString concat = server ? QStringLiteral("concat('T', 5 + right(tcode, 1))")
                                  : QStringLiteral("'T' || (5 + substr(tcode, 2))");
    c.execute(QStringLiteral("insert into labtest (labno, pcode, bcode, tcode, rate, tdate, "
                             "isperf, isuploaded, ismodified) select labno, pcode, bcode, ") +
              concat + QStringLiteral(", rate, tdate, isperf, 0, 0 from labtest"));
    c.execute(
        QStringLiteral("insert into labtestcult (labno, tcode, cultfld, cultval) select "
                       "labno, 'T1', 'ORG', 'E. coli' from labm"));
    c.commit();
    if (server) c.query(QStringLiteral("analyze table labtest, labtestcult"));
    b.use();
    core::EnsureSettings(online::OnlineSettingDefinitions());
    core::LoadSettings();
    core::SaveSetting(QLatin1String(online::kPortalNamespaceSetting),
                      QStringLiteral("http://portal.bench.test/"));
}

benchsupport::BulkBookings* database(bool server, int size, int perDay) {
    static std::map<std::tuple<bool, int, int>, std::unique_ptr<benchsupport::BulkBookings>> made;
    auto& slot = made[{server, size, perDay}];
    if (!slot) {
        slot = std::make_unique<benchsupport::BulkBookings>(server);
        if (slot->conn) {
            slot->fill(size, perDay);
            prepare(*slot, server);
        }
    }
    if (!slot->conn) return nullptr;
    slot->use();
    return slot.get();
}

// The size of each booking's query list, as the run sends it, read once for each
// database: the bare posts send as many characters for each booking.
const std::vector<qsizetype>& querySizes(bool server, const QStringList& day) {
    static std::map<bool, std::vector<qsizetype>> made;
    std::vector<qsizetype>& sizes = made[server];
    if (sizes.empty())
        for (const QString& labno : day)
            sizes.push_back(online::QueryList(online::BookingStatements(labno)).size());
    return sizes;
}

void upload(benchmark::State& state, bool server, int, bool layer) {
    auto* db = database(server, kUploadDay * kUploadDays, kUploadDay);
    if (!db) return state.SkipWithError("no MariaDB server");
    online::PortalClient client;
    client.serviceUrl = portal().url();
    const QStringList day = online::BookingsOfDay(base::DateTime::today());
    const std::vector<qsizetype>& sizes = querySizes(server, day);
    const QString ns = QStringLiteral("http://portal.bench.test/");
    for (auto _ : state) {
        int accepted = 0;
        if (layer) {
            // The run as the screen makes it, the marks of what was accepted included.
            online::BookingRunTold told;
            told.after = [&](const QString&, bool ok, const QString&) { accepted += ok ? 1 : 0; };
            online::UploadBookings(client, day, true, told);
        } else {
            // Bare posts: the request made once, as a run makes it, then for each
            // booking an envelope of its size posted and its reply read.
            const net::HttpRequest request = messaging::WebRequest(client.serviceUrl, "POST");
            for (const qsizetype size : sizes) {
                const QString reply = messaging::PostSoapEnvelope(
                    request, ns + QStringLiteral("updateDataonWeb"),
                    online::SoapEnvelope(
                        ns, QStringLiteral("updateDataonWeb"),
                        {{QStringLiteral("ipXML"), QString(size, QLatin1Char('x')), true},
                         {QStringLiteral("stDataName"), QStringLiteral("aa")}}));
                accepted += reply.contains(QLatin1String(">true<")) ? 1 : 0;
            }
        }
        if (accepted != int(day.size())) state.SkipWithError("save failed: a call was refused");
    }
    state.counters["bookings"] = double(day.size());
}

size_t cells(db::Recordset rs) {
    size_t n = 0;
    for (; !rs.eof(); rs.moveNext())
        for (int c = 0; c < rs.fieldCount(); ++c) n += size_t(core::ToStr(rs.value(c)).size());
    return n;
}

void document(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size, kPerDay);
    if (!db) return state.SkipWithError("no MariaDB server");
    db::Connection& c = *db->conn;
    const base::DateTime to = base::DateTime::today();
    const base::DateTime from = to.addDays(-29);
    size_t length = 0;
    for (auto _ : state) {
        if (layer) {
            length = size_t(online::BuildOnlineReportDocument(from, to).request.size());
        } else {
            const db::Params range{from, to.addDays(1)};
            // The document's own columns of its bookings and tests.
            length = cells(c.query(
                QStringLiteral(
                    "select labm.labno, labm.pcode, labm.refcon, labm.tdate, labm.consname, "
                    "labm.ramt, labm.patno, labm.sampledate, labm.isuploaded, labm.approvedby, "
                    "labm.approvaldate, labtest.pcode as tpcode, labtest.bcode, labtest.tcode, "
                    "labtest.tval, labtest.rate, labtest.isperf, labtest.isprnt, "
                    "labtest.booksno, labtest.imageaddress, labtest.remarks, labtest.comments "
                    "from labm left outer join labtest on labm.labno = labtest.labno "
                    "where labm.tdate >= ? and labm.tdate < ?"),
                range));
            length += cells(c.query(
                QStringLiteral("select patient.* from patient inner join labm on patient.code = "
                               "labm.pcode where labm.tdate >= ? and labm.tdate < ?"),
                range));
            length += cells(
                c.query(QStringLiteral("select labtestcult.* from labtestcult inner join labm on "
                                       "labtestcult.labno = labm.labno where labm.tdate >= ? and "
                                       "labm.tdate < ?"),
                        range));
        }
        benchmark::DoNotOptimize(length);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The upload's pairs warm up first: the first posts of a run meet cold caches on
    // both sides of the loopback.
    for (bool server : {false, true})
        for (bool layer : {true, false})
            benchmark::RegisterBenchmark(
                benchsupport::familyLabel("upload", server, kUploadDay, layer).c_str(),
                [=](benchmark::State& s) { upload(s, server, kUploadDay, layer); })
                ->Unit(benchmark::kMillisecond)
                ->MinWarmUpTime(benchsupport::quick() ? 0 : 0.2);
    const std::vector<int> sizes = benchsupport::sizes({30000, 300000});
    benchsupport::registerFamily("document", document, sizes);
    return benchsupport::runWithGrowth(argc, argv, sizes);
}
