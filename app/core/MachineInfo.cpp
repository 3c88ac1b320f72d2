/*
 * Answers questions about the workstation and about who may use it. The address comes in two
 * steps: a walk over the network interfaces collects their IPv4 texts, then a filter picks the
 * first fit for use. The login window is worked out in minutes of the day, from hours turned to a
 * 24-hour clock. The role check reads the shared application state and tells the user of a refusal
 * only when asked.
 */
#include "MachineInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <unistd.h>

#include <QSysInfo>
#include <array>

#include "AppState.h"
#include "platform/ui/Prompter.h"

namespace core {

QString LocalHostName() {
    // The last byte is never offered to gethostname, so the zero fill ends a name cut to the
    // buffer's length.
    std::array<char, 256> buf{};
    if (gethostname(buf.data(), buf.size() - 1) != 0) return QString();
    return QString::fromLocal8Bit(buf.data());
}

QString FirstUsableIpv4(const QStringList& addresses) {
    for (const QString& a : addresses) {
        in_addr addr{};
        if (inet_pton(AF_INET, a.trimmed().toLatin1().constData(), &addr) != 1) continue;
        if ((ntohl(addr.s_addr) >> 24) == 127) continue;
        if (addr.s_addr == 0) continue;
        return a.trimmed();
    }
    return QString();
}

QString LocalIpAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return QString();
    QStringList addresses;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // An interface without an address has a null ifa_addr, which must be tested before its
        // family is read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* sin = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text))
            addresses << QString::fromLatin1(text);
    }
    freeifaddrs(list);
    return FirstUsableIpv4(addresses);
}

QString WindowsVersionName() {
    return QSysInfo::prettyProductName();
}

namespace {

// Hours of a 12-hour clock as 24-hour ones: 12 AM is midnight, 12 PM noon.
int to24(int hour, const QString& half) {
    const bool pm = half.trimmed().compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
    if (hour == 12) return pm ? 12 : 0;
    return pm ? hour + 12 : hour;
}

}  // namespace

bool IsWithinTimeWindow(int& startHour, int& startMinute, int& endHour, int& endMinute,
                        const QString& startHalf, const QString& endHalf,
                        const base::DateTime& serverNow) {
    if (startHour == 0 && startMinute == 0 && endHour == 0 && endMinute == 0) return true;
    // One reading of the clock, so hour and minute belong together.
    const int now = serverNow.hour() * 60 + serverNow.minute();
    // These overwrite the caller's hours, which must be 12-hour values at each call. 10 PM to 6 AM
    // gives start 1320 and end 360, and endHour goes back as 30, while the comparison keeps 360:
    // 23:00 (1380) passes by the start, 05:00 (300) by the end.
    startHour = to24(startHour, startHalf);
    endHour = to24(endHour, endHalf);
    const int start = startHour * 60 + startMinute;
    const int end = endHour * 60 + endMinute;
    if (end < start) endHour += 24;
    if (start == end) return true;  // a whole day
    if (start < end) return now >= start && now < end;
    return now >= start || now < end;  // across midnight
}

bool RequireManager(bool showMessage) {
    const QString role = app().currentUserRole.trimmed().toUpper();
    if (role == QLatin1String("MANAGER") || role == QLatin1String("ADMIN")) return true;
    if (showMessage)
        ui::msgBox(QStringLiteral("You need Manager password to access this option"), ui::OkOnly);
    return false;
}

}  // namespace core
