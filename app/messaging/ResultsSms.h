#pragma once
#include <QString>
#include <vector>

#include "platform/base/DateTime.h"

namespace messaging {

// A text as the queue holds it: "&", "<", ">", the double quote and "'" as XML
// entities, what XML cannot carry left out (base::xmlCarriable).
QString SmsXmlEscaped(const QString& text);
// "Dear " + the upper-cased name + " Your Result for test on " + the result text.
QString ResultSmsMessage(const QString& name, const QString& resultText);
// The provider text with every "{MOBILE}" and "{SMS}" filled (case-sensitive),
// the message being ResultSmsMessage; the whole escaped for XML.
QString ComposeSmsText(const QString& provider, const QString& mobile, const QString& name,
                       const QString& resultText);
// "Y" for a trimmed mobile number of 10 characters or fewer, else "N".
QString SmsStatus(const QString& mobile);
// A stored result as its plain text: a paragraph result is rich text.
QString PlainResultText(const QString& tval);
// The provider text of SMS_Setting's first row; `found` false without a row.
QString StoredSmsProvider(bool* found = nullptr);

// One booking of the "Send SMS" listing. A booking without a mobile number has
// only its lab number, name and mobile.
struct SmsListRow {
    QString labno, name, mobile, result, sentOn, status, sms;
    bool hasMobile() const { return !mobile.trimmed().isEmpty(); }
};
// The bookings booked from the first day to the end of the last, in lab number
// order, with their result texts, their SMS texts in the provider text (none
// while it is blank) and their latest queue row.
std::vector<SmsListRow> LoadSmsList(const base::DateTime& from, const base::DateTime& to,
                                    const QString& provider);

// Queues one message in smstab with its own code from the counter "SMS"; a
// failure is shown and gives false.
bool QueueSms(const QString& labno, const QString& mobile, const QString& sms);

}  // namespace messaging
