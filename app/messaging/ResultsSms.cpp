#include "app/messaging/ResultsSms.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Counters.h"
#include "app/core/Logs.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/core/frmDetailError.h"
#include "platform/base/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompter.h"

namespace messaging {

QString SmsXmlEscaped(const QString& text) {
    QString s = text;
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    s.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return s;
}

QString ComposeSmsText(const QString& provider, const QString& mobile, const QString& name,
                       const QString& resultText) {
    QString text = provider;
    text.replace(QLatin1String("{MOBILE}"), mobile);
    const QString message = QStringLiteral("Dear ") + name.trimmed().toUpper() +
                            QStringLiteral(" Your Result for test on ") + resultText;
    text.replace(QLatin1String("{SMS}"), message);
    return SmsXmlEscaped(text);
}

QString SmsStatus(const QString& mobile) {
    return mobile.trimmed().size() <= 10 ? QStringLiteral("Y") : QStringLiteral("N");
}

QString PlainResultText(const QString& tval) {
    return tval.trimmed().startsWith(QLatin1String("{\\rtf")) ? core::RtfToText(tval) : tval;
}

QString BookingResultText(const QString& labno) {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select tdate, tcode, tval from labtest where labno = ? order by tcode"),
        {base::Value(labno)});
    QString date, list;
    for (; !rs.eof(); rs.moveNext()) {
        date = core::ToDate(rs.value(0)).format(QStringLiteral("dd/MMM/yyyy"));
        const QString item = core::ToStr(rs.value(1)).trimmed() + QStringLiteral("   ") +
                             PlainResultText(core::ToStr(rs.value(2))).trimmed();
        list = list.trimmed().isEmpty() ? item : list + QStringLiteral(", ") + item;
    }
    return QStringLiteral("Date :") + date + QStringLiteral(" is ") + list;
}

QString StoredSmsProvider(bool* found) {
    db::Recordset rs = core::SharedConnection().query(QStringLiteral("select * from SMS_Setting"));
    if (found) *found = !rs.eof();
    return rs.eof() ? QString() : core::ToStr(rs.value(0));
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
        db::Recordset existing = core::SharedConnection().query(
            QStringLiteral("select code from smstab where code = ?"), {base::Value(code)});
        const bool absent = code.isEmpty() || existing.eof();
        existing.close();
        if (absent)
            core::WriteRow(QStringLiteral("smstab"), row);
        else
            core::WriteRow(QStringLiteral("smstab"), row, QStringLiteral("code = ?"),
                           {base::Value(code)});
        return true;
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("SendSms ") + labno, false, 1, &e);
        ui::msgBox(e.description());
        core::ShowErrorDetails(e.description(), QString(), nullptr);
        return false;
    }
}

}  // namespace messaging
