// The report benches measure bookings filled in bulk: each shape of that fill must
// be what the program writes for the same booking (the booking save, the later
// payment's posting, the cancellation), column by column, or the benches measure
// reports over rows no laboratory holds.
#include <map>

#include "app/accounts/BalancePayment.h"
#include "app/booking/LabCancellation.h"
#include "app/core/Conversions.h"
#include "app/core/Notices.h"
#include "bench/SavedBookings.h"
#include "booking/SaveFixture.h"

namespace {

using Row = std::map<QString, QString>;  // column (lower case) -> text

// The numbers that tell one copy of a booking from another; rows() swaps them for placeholders so
// that two copies can be compared. A field left empty means the booking has no such document. Both
// makers fill it by position, so the order of the fields matters.
struct Identity {
    QString labNo, patient, receipt, laterReceipt, refund, laterRefund;
};

class SavedBookings : public bookingtest::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so this
        // one has to stop by itself before it uses the connection.
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"CONSMAST", "Panel", "PROMAST", "PROTR", "Dept"});
        benchsupport::AddReportMasters(*lab.conn);
        benchsupport::SavedFill fill;
        // The highest booking compared below is 50, so the fill has to reach it.
        fill.count = 50;
        // The fill writes under the user the program is running as, so a column that holds the
        // user's name can match.
        fill.user = core::app().currentUserName;
        benchsupport::FillSavedBookings(*lab.conn, fill);
    }

    // Booking n of the fill, saved again through the program as LB-00009nn.
    Identity saveLike(int n) {
        // The number is padded to seven digits: 15 is LB-0000015 in the fill and LB-0000915 for
        // the program's copy, so both stand side by side in the same tables.
        const QString bulk = QStringLiteral("LB-%1").arg(n, 7, 10, QLatin1Char('0'));
        // The moment is read back from the filled row instead of being worked out again, so the
        // dates of the two copies can be compared.
        const base::DateTime when = core::ToDate(
            lab.conn->query(QStringLiteral("select tdate from labm where labno = ?"), {bulk})
                .value(0));
        // 15 gives a profile and a concession, 10 and 50 a concession alone, 1 neither.
        const bool profile = n % 10 == 5, concession = n % 5 == 0;
        booking::BookingEntry e = entry(
            profile ? QStringList{"T1", "T2", "PF1"} : QStringList{"T1", "T2", "T3", "T4", "T5"},
            QStringLiteral("LB-%1").arg(900 + n, 7, 10, QLatin1Char('0')));
        e.TxtPatientID = QStringLiteral("P9%1").arg(n, 6, 10, QLatin1Char('0'));
        e.precombo.clear();
        e.Text3 = QStringLiteral("Patient %1").arg(n);
        e.SEXCOMBO = "MALE";
        e.txtage = "40";
        e.txtmobileno.clear();
        e.zvDate1 = when.datePart();
        e.zvhours = QString::number(when.hour());
        e.zvminutes = QString::number(when.minute());
        e.Text4 = benchsupport::consultantCode(n % 200);
        e.lreff = QStringLiteral("Dr ") + e.Text4;
        // Every third booking has a panel, twenty codes in turn: 15 / 3 = 5, 5 % 20 + 1 = 6, so
        // P06. Of the bookings tested, 15 alone gets one.
        if (n % 3 == 0)
            e.tpanel = QStringLiteral("P%1").arg(n / 3 % 20 + 1, 2, 10, QLatin1Char('0'));
        // The concession is 10 percent of 1000, so 900 is due; with 400 paid the balance is 500,
        // or 600 without the concession.
        const double net = concession ? 900 : 1000;
        e.Testamt = "1000";
        e.amttot = QString::number(net);
        if (concession) {
            e.tconcp = "10";
            e.tconcamt = "100";
        }
        e.tamtPAID = "400";
        e.balamt = QString::number(net - 400);
        EXPECT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        Identity saved{e.txtlabno, e.TxtPatientID, e.trectno, {}, {}, {}};
        // Bookings 10 and 50 get a later payment. Its receipt number is kept in the identity too,
        // so that rows() can mark it.
        if (n % 10 == 0) {
            accounts::BalancePayment p;
            p.labNo = saved.labNo;
            p.receiptNo = saved.laterReceipt = QStringLiteral("PR-%1").arg(n);
            p.amount = 100;
            p.date = when.datePart();  // the payment screen's date box
            p.patientCode = saved.patient;
            core::Notices notices;
            accounts::SaveBalancePayment(p, notices);
        }
        // This has to follow the later payment: booking 50 then has two receipts when it is
        // cancelled, and so two refunds to look for.
        if (n % 100 == 50) {
            booking::CancelLabBooking(saved.labNo, "duplicate", lab.conn.get());
            const QStringList refunds =
                lab.rowsOf("select rectno from payment where labno = ? and amt < 0 order by sno",
                           {saved.labNo});
            // The refunds are told apart by their place in sno order; value() gives an empty
            // string when there is no such row, and rows() then skips it.
            saved.refund = refunds.value(0);
            saved.laterRefund = refunds.value(1);
        }
        return saved;
    }

    // Worked out from n alone, so the formats must stay those of the fill: 15 has receipt
    // R-00000015. Receipts are named even for a booking that has none, because a number that
    // occurs nowhere replaces nothing.
    static Identity bulkIdentity(int n) {
        return {QStringLiteral("LB-%1").arg(n, 7, 10, QLatin1Char('0')),
                QStringLiteral("P%1").arg(n, 7, 10, QLatin1Char('0')),
                QStringLiteral("R-%1").arg(n, 8, 10, QLatin1Char('0')),
                QStringLiteral("P-%1").arg(n, 8, 10, QLatin1Char('0')),
                QStringLiteral("Q-%1").arg(n, 8, 10, QLatin1Char('0')),
                QStringLiteral("S-%1").arg(n, 8, 10, QLatin1Char('0'))};
    }

    // The rows of a table for one booking, its own numbers written as placeholders,
    // in the order of `order` (columns), without the columns the program draws or
    // stamps anew each time.
    std::vector<Row> rows(const QString& table, const QString& keyColumn, const Identity& id,
                          const QStringList& order) {
        const QStringList drawn{"vcode", "canceldate"};
        // The cancellation's stamp, wherever it stands (the refund's date).
        const QString cancelled = core::ToStr(
            lab.conn->query("select canceldate from labm where labno = ?", {id.labNo}).value(0));
        std::vector<Row> out;
        // Table and column names cannot be bound as parameters, so they are joined into the
        // statement; they come from the fixed list in expectSameRows. The patient table is keyed
        // by the patient's code, the others by the lab number.
        db::Recordset rs =
            lab.conn->query(QStringLiteral("select * from ") + table + QStringLiteral(" where ") +
                                keyColumn + QStringLiteral(" = ?"),
                            {keyColumn == "code" ? id.patient : id.labNo});
        for (; !rs.eof(); rs.moveNext()) {
            Row r;
            for (int f = 0; f < rs.fieldCount(); ++f) {
                // The columns named in drawn and in the sort orders are lower case, so the names
                // have to be lowered before they are looked up.
                const QString column = rs.field(f).name.toLower();
                if (drawn.contains(column)) continue;
                // Null gets a text of its own, so a null on one side and an empty string on the
                // other count as a difference.
                QString text =
                    rs.value(f).isNull() ? QStringLiteral("<null>") : core::ToStr(rs.value(f));
                const std::pair<QString, const char*> own[] = {
                    {id.labNo, "<labno>"},     {id.laterReceipt, "<later>"},
                    {id.refund, "<refund>"},   {id.laterRefund, "<later refund>"},
                    {id.receipt, "<receipt>"}, {id.patient, "<patient>"},
                    {cancelled, "<cancelled>"}};
                // The numbers are replaced wherever they occur, also inside a longer text. An
                // empty one must be passed over, since replacing an empty string would put the
                // mark between all the characters.
                for (const auto& [value, mark] : own)
                    if (!value.isEmpty()) text.replace(value, QLatin1String(mark));
                r[column] = text;
            }
            out.push_back(r);
        }
        // Sorting follows the replacement, so the placeholders cannot upset the order. Values
        // compare as text, \"10\" before \"2\", which does no harm as both sides are sorted alike.
        // With no columns given, all rows count as equal.
        std::sort(out.begin(), out.end(), [&](const Row& a, const Row& b) {
            for (const QString& c : order)
                if (a.at(c) != b.at(c)) return a.at(c) < b.at(c);
            return false;
        });
        return out;
    }

    void expectSameRows(int n) {
        const Identity saved = saveLike(n);
        const Identity bulk = bulkIdentity(n);
        struct Table {
            const char* name;
            const char* key;
            QStringList order;
        };
        // Name, key column and the columns that order the rows; labm and patient need no order
        // where a booking has a single row there.
        const Table tables[] = {{"labm", "labno", {}},
                                {"labtest", "labno", {"booksno"}},
                                {"accounts", "refno", {"tc", "drcr"}},
                                {"payment", "labno", {"sno"}},
                                {"patient", "code", {}}};
        for (const Table& t : tables) {
            const std::vector<Row> expected = rows(t.name, t.key, saved, t.order);
            const std::vector<Row> filled = rows(t.name, t.key, bulk, t.order);
            // The sizes must agree before the loop, which indexes the filled rows by the count of
            // the expected ones. A failure leaves this function, and the test goes on to its next
            // booking.
            ASSERT_EQ(filled.size(), expected.size()) << t.name << " of booking " << n;
            for (size_t i = 0; i < expected.size(); ++i)
                for (const auto& [column, value] : expected[i]) {
                    const auto found = filled[i].find(column);
                    EXPECT_EQ(
                        found == filled[i].end() ? QStringLiteral("<no column>") : found->second,
                        value)
                        << t.name << "." << column.toStdString() << ", row " << i << " of booking "
                        << n;
                }
        }
    }
};

}  // namespace

// Booking 1 is plain; 15 has a panel, a concession and the profile; 10 a later
// payment and a concession; 50 a later payment and the cancellation.
TEST_P(SavedBookings, EachShapeOfTheFillIsWhatTheProgramWritesForIt) {
    // The saved copies stay in the database from one round to the next; their numbers, 901, 915,
    // 910 and 950, do not meet.
    for (int n : {1, 15, 10, 50}) {
        SCOPED_TRACE(n);
        expectSameRows(n);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SavedBookings,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
