#include "app/messaging/ResultsSms.h"

#include <QHash>

#include "app/core/AppState.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/Counters.h"
#include "app/core/InTransaction.h"
#include "app/core/Logs.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/core/frmDetailError.h"
#include "platform/base/Error.h"
#include "platform/base/XmlCharacters.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompter.h"

namespace messaging {

QString SmsXmlEscaped(const QString& text) {
    // What XML cannot carry is left out: the queued text stands in an XML document.
    QString s = base::xmlCarriable(text);
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    s.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return s;
}

QString ResultSmsMessage(const QString& name, const QString& resultText) {
    return QStringLiteral("Dear ") + name.trimmed().toUpper() +
           QStringLiteral(" Your Result for test on ") + resultText;
}

QString ComposeSmsText(const QString& provider, const QString& mobile, const QString& name,
                       const QString& resultText) {
    QString text = provider;
    text.replace(QLatin1String("{MOBILE}"), mobile);
    text.replace(QLatin1String("{SMS}"), ResultSmsMessage(name, resultText));
    return SmsXmlEscaped(text);
}

QString SmsStatus(const QString& mobile) {
    return mobile.trimmed().size() <= 10 ? QStringLiteral("Y") : QStringLiteral("N");
}

QString PlainResultText(const QString& tval) {
    return tval.trimmed().startsWith(QLatin1String("{\\rtf")) ? core::RtfToText(tval) : tval;
}

namespace {

// The result text of a booking's test rows (date, code, value), read in code order.
struct ResultText {
    QString date, list;
    void add(const base::Value& tdate, const base::Value& tcode, const base::Value& tval) {
        date = core::ToDate(tdate).format(QStringLiteral("dd/MMM/yyyy"));
        const QString item = core::ToStr(tcode).trimmed() + QStringLiteral("   ") +
                             PlainResultText(core::ToStr(tval)).trimmed();
        list = list.trimmed().isEmpty() ? item : list + QStringLiteral(", ") + item;
    }
    QString text() const { return QStringLiteral("Date :") + date + QStringLiteral(" is ") + list; }
};

}  // namespace

QString StoredSmsProvider(bool* found) {
    db::Recordset rs = core::SharedConnection().query(QStringLiteral("select * from SMS_Setting"));
    if (found) *found = !rs.eof();
    return rs.eof() ? QString() : core::ToStr(rs.value(0));
}

std::vector<SmsListRow> LoadSmsList(const base::DateTime& from, const base::DateTime& to,
                                    const QString& provider) {
    db::Connection& conn = core::SharedConnection();
    const db::Params range{from.datePart(), to.datePart().addDays(1)};
    db::Recordset rs =
        conn.query(QStringLiteral("select labm.labno, patient.name, patient.mobile from labm "
                                  "left outer join patient on labm.pcode = patient.code "
                                  "where labm.tdate >= ? and labm.tdate < ? order by labm.labno"),
                   range);
    std::vector<SmsListRow> rows;
    QHash<QString, size_t> at;
    for (; !rs.eof(); rs.moveNext()) {
        rows.push_back({core::ToStr(rs.value(0)),
                        core::ToStr(rs.value(1)),
                        core::ToStr(rs.value(2)),
                        {},
                        {},
                        {},
                        {}});
        at.insert(rows.back().labno.trimmed().toUpper(), rows.size() - 1);
    }
    rs.close();
    // The range's test rows and queue rows in one read each, not one per booking.
    std::vector<ResultText> results(rows.size());
    db::Recordset tests = conn.query(
        QStringLiteral("select labtest.labno, labtest.tdate, labtest.tcode, labtest.tval "
                       "from labtest inner join labm on labtest.labno = labm.labno "
                       "where labm.tdate >= ? and labm.tdate < ? "
                       "order by labtest.labno, labtest.tcode"),
        range);
    for (; !tests.eof(); tests.moveNext()) {
        const auto it = at.constFind(core::ToStr(tests.value(0)).trimmed().toUpper());
        if (it != at.cend()) results[*it].add(tests.value(1), tests.value(2), tests.value(3));
    }
    tests.close();
    std::vector<base::DateTime> latest(rows.size());
    std::vector<bool> queued(rows.size(), false);
    // Only each booking's latest queue row (one without a date where it has none
    // with one), its date and status read from the end of its entries in smstab
    // (labno, sentdate, status) alone: a booking sent again and again costs the same,
    // however long the queue grows.
    const QString latestOf = QStringLiteral(
        " from smstab q where q.labno = labm.labno order by q.sentdate desc, q.status desc "
        "limit 1)");
    db::Recordset queue = conn.query(
        QStringLiteral("select labm.labno, (select q.sentdate") + latestOf +
            QStringLiteral(", (select q.status") + latestOf +
            QStringLiteral(" from labm where labm.tdate >= ? and labm.tdate < ? and exists "
                           "(select 1 from smstab q where q.labno = labm.labno)"),
        range);
    for (; !queue.eof(); queue.moveNext()) {
        const auto it = at.constFind(core::ToStr(queue.value(0)).trimmed().toUpper());
        if (it == at.cend() || !rows[*it].hasMobile()) continue;
        const base::DateTime sent = core::ToDate(queue.value(1));
        // The latest queue row of the lab number.
        if (queued[*it] && !(latest[*it] < sent)) continue;
        queued[*it] = true;
        latest[*it] = sent;
        rows[*it].sentOn = sent.format(QStringLiteral("dd/MMM/yyyy"));
        rows[*it].status = core::ToStr(queue.value(2));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        SmsListRow& r = rows[i];
        if (!r.hasMobile()) continue;
        r.result = results[i].text();
        if (!provider.trimmed().isEmpty())
            r.sms = ComposeSmsText(provider, r.mobile, r.name, r.result);
    }
    return rows;
}

bool QueueSms(const QString& labno, const QString& mobile, const QString& sms) {
    try {
        QString previous;
        // Each queued message carries its own code, so whatever delivers the queue
        // can tell the rows apart.
        const QString code = core::NextCounterValue(QStringLiteral("SMS"), previous);
        core::RowValues row{{QStringLiteral("labno"), base::Value(labno)},
                            {QStringLiteral("mobile"), base::Value(mobile)},
                            {QStringLiteral("sms"), base::Value(sms)},
                            {QStringLiteral("sentdate"), base::Value(core::ServerNow())},
                            {QStringLiteral("status"), base::Value(SmsStatus(mobile))},
                            {QStringLiteral("code"), base::Value(code)}};
        db::Connection& conn = core::SharedConnection();
        // A queue row belongs to its booking: written through the door, it is never
        // left for a booking another desk deleted meanwhile, which the next booking
        // of the number would show as its own.
        core::SaveAgainOnConflict(conn, QStringLiteral("QueueSms"), [&] {
            core::BookingDoor door(conn);
            core::InTransaction(conn, [&] {
                const core::BookingState booking = door.enter(labno);
                if (!booking.exists())
                    throw core::BookingRefused(core::BookingRefusal::Deleted, booking,
                                               QStringLiteral("QueueSms"));
                db::Recordset existing = conn.query(
                    QStringLiteral("select code from smstab where code = ?"), {base::Value(code)});
                const bool absent = code.isEmpty() || existing.eof();
                existing.close();
                if (absent)
                    core::WriteRow(QStringLiteral("smstab"), row, {}, {}, &conn);
                else
                    core::WriteRow(QStringLiteral("smstab"), row, QStringLiteral("code = ?"),
                                   {base::Value(code)}, &conn);
            });
        });
        return true;
    } catch (const core::BookingRefused& e) {
        ui::msgBox(e.description(), ui::Exclamation);
        return false;
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("SendSms ") + labno, false, 1, &e);
        ui::msgBox(e.description());
        core::ShowErrorDetails(e.description(), QString(), nullptr);
        return false;
    }
}

}  // namespace messaging
