#include "LabConsumables.h"

#include <QHash>

#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/RowSave.h"

namespace accounts {

namespace {

struct Consumable {
    QString icode;
    double qty = 0;
};

}  // namespace

void AddToItemBalance(db::Connection& conn, const QString& icode, double amount) {
    conn.execute(
        QStringLiteral("update labitemmast set balance = coalesce(balance, 0) + ? where code = ?"),
        {amount, icode});
}

void issueLabConsumables(const std::vector<qvlabbbook>& records, bool deleteOnly,
                         const QString& labNo, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    db::Recordset issued =
        conn.query(QStringLiteral("select icode, qty, ri from labbilltr where labno = ?"), {labNo});
    // The rows read are the ones taken back; a booking that had none (every new one)
    // has nothing to delete, and a server is spared the round trip.
    const bool hadRows = !issued.eof();
    for (; !issued.eof(); issued.moveNext()) {
        const double qty = core::ToDbl(issued.value(1));
        const bool issue = core::ToStr(issued.value(2)) == QLatin1String("I");
        AddToItemBalance(conn, core::ToStr(issued.value(0)), issue ? qty : -qty);
    }
    if (hadRows) conn.execute(QStringLiteral("delete from labbilltr where labno = ?"), {labNo});
    if (deleteOnly) return;

    // A test booked twice is issued twice; its consumables are read once, for
    // all the tests in one statement where their codes tell the rows apart.
    QHash<QString, std::vector<Consumable>> perTest;
    QStringList codes;
    for (const qvlabbbook& r : records)
        if (!codes.contains(r.labtestcode)) codes << r.labtestcode;
    if (const auto places = core::CodePlaces::of(codes); places && !codes.isEmpty()) {
        std::vector<std::vector<Consumable>> items(size_t(codes.size()));
        db::Recordset rs = conn.query(
            QStringLiteral("select tcode, icode, qty from labitemtest where tcode in (") +
                places->marks() + QLatin1Char(')'),
            places->values());
        bool apart = true;
        for (; !rs.eof() && apart; rs.moveNext()) {
            const int at = places->placeOf(rs.value(0));
            apart = at >= 0;
            if (apart)
                items[size_t(at)].push_back({core::ToStr(rs.value(1)), core::ToDbl(rs.value(2))});
        }
        if (apart)
            for (int i = 0; i < codes.size(); ++i) perTest.insert(codes[i], items[size_t(i)]);
    }
    for (const qvlabbbook& r : records) {
        auto it = perTest.find(r.labtestcode);
        if (it == perTest.end()) {
            std::vector<Consumable> items;
            db::Recordset rs =
                conn.query(QStringLiteral("select icode, qty from labitemtest where tcode = ?"),
                           {r.labtestcode});
            for (; !rs.eof(); rs.moveNext())
                items.push_back({core::ToStr(rs.value(0)), core::ToDbl(rs.value(1))});
            it = perTest.insert(r.labtestcode, std::move(items));
        }
        for (const Consumable& c : *it) {
            AddToItemBalance(conn, c.icode, -c.qty);
            core::ColumnValues cols;
            core::AddColumnValue(cols, QStringLiteral("billno"), r.labno);
            core::AddColumnValue(cols, QStringLiteral("tc"), QStringLiteral("PT"));
            core::AddColumnValue(cols, QStringLiteral("labno"), r.labno);
            core::AddColumnValue(cols, QStringLiteral("RI"), QStringLiteral("I"));
            core::AddColumnValue(cols, QStringLiteral("labtestcode"), r.labtestcode);
            core::AddColumnValue(cols, QStringLiteral("icode"), c.icode);
            core::AddColumnValue(cols, QStringLiteral("qty"), c.qty);
            core::AddColumnValue(cols, QStringLiteral("bdate"), r.labdate);
            core::SaveRecord(QStringLiteral("labbilltr"), QStringLiteral("I"), cols, {}, &conn);
        }
    }
}

}  // namespace accounts
