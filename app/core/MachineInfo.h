#pragma once
#include <QString>
#include <QStringList>

#include "platform/base/DateTime.h"

namespace core {

// This workstation's host name, or "".
QString LocalHostName();
// This workstation's IPv4 address in dotted decimal (the first that is not a
// loopback address), or "".
QString LocalIpAddress();
// The first of these addresses that is IPv4 and not loopback (127.x.x.x, which
// Debian also gives the host's own name as 127.0.1.1), or "".
QString FirstUsableIpv4(const QStringList& addresses);
// The name of the operating system and its version.
QString WindowsVersionName();

// True when a user whose permitted login hours are these may log in at the server's
// time `serverNow`. Hours are on a 12-hour clock with their half-day texts "AM" or
// "PM"; all four numbers 0 means no limit. The start is included and the end is
// not; a window whose end comes before its start runs across midnight. The hours
// are written back to the caller as 24-hour values, the end of a window across
// midnight 24 hours on.
bool IsWithinTimeWindow(int& startHour, int& startMinute, int& endHour, int& endMinute,
                        const QString& startHalf, const QString& endHalf,
                        const base::DateTime& serverNow);

// True for a manager or administrator (the logged-in user's role); otherwise, when
// asked, says so.
bool RequireManager(bool showMessage);

}  // namespace core
