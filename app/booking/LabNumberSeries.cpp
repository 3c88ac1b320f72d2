#include "LabNumberSeries.h"

#include "LabNumbering.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"

namespace booking {

namespace {

bool settingOn(const QString& code, db::Connection& conn) {
    return core::ToBool(core::GetSetting(code, QStringLiteral("N"), nullptr, &conn));
}

int trailingDigitsStart(const QString& number) {
    int i = int(number.size());
    while (i > 0 && number[i - 1] >= QLatin1Char('0') && number[i - 1] <= QLatin1Char('9')) --i;
    return i;
}

// The first number of the series at or after candidate that no booking holds.
QString firstFree(QString candidate, int serialStart, db::Connection& conn, QString& last) {
    while (!candidate.isEmpty() && LabNoExists(candidate, &conn)) {
        last = candidate;
        candidate = NextLabNoInSeries(candidate, serialStart);
    }
    return candidate;
}

// The number that would follow last if its serial started again from zeros: what an
// exhausted series would hand out next, shown so the administrator sees where it stopped.
QString WrappedLabNo(const QString& last) {
    const QString n = last.trimmed();
    const int start = trailingDigitsStart(n);
    return n.left(start) + QString(n.size() - start, QLatin1Char('0'));
}

}  // namespace

QString NextLabNoInSeries(const QString& number, int serialStart) {
    const QString n = number.trimmed();
    QString digits = n.mid(serialStart);
    if (digits.isEmpty() || trailingDigitsStart(n) > serialStart) return {};
    qsizetype i = digits.size() - 1;
    for (; i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            continue;
        }
        digits[i] = QChar(digits[i].unicode() + 1);
        break;
    }
    if (i < 0) digits.prepend(QLatin1Char('1'));
    const QString next = n.left(serialStart) + digits;
    return next.size() > LabNoWidth ? QString() : next;
}

QString NewSeriesLabNo(const base::DateTime& date, const QString& department,
                       db::Connection* connArg, Notices* notices) {
    db::Connection& conn = core::ConnOr(connArg);
    auto tell = [notices](const QString& text) {
        if (notices)
            notices->push_back({text, ui::OkOnly});
        else
            ui::msgBox(text);
    };
    const bool deptWise = settingOn(QStringLiteral("lbdlabno"), conn);
    const bool dayWise = settingOn(QStringLiteral("lbdayno"), conn);
    const LabNoSeries kind = ChooseLabNoSeries(deptWise, dayWise, department.trimmed(), &conn);
    QString largest;
    QString candidate = SeriesLabNo(department, date, deptWise, dayWise, &conn, &largest);
    if (candidate.size() > LabNoWidth) candidate.clear();
    // In the day series the serial follows the department's letter and the date.
    const int serialStart = kind == LabNoSeries::Day || kind == LabNoSeries::DepartmentDay
                                ? int(department.trimmed().left(1).size()) + 6
                                : trailingDigitsStart(candidate);
    // An exhausted series gives no candidate: its last number is the largest it holds.
    QString last = candidate.isEmpty() ? largest : candidate;
    const QString number = firstFree(candidate, serialStart, conn, last);
    if (!number.isEmpty()) return number;

    // The common series, from the number after its largest: widest serials first.
    QString largestCommon;
    for (int digits = LabNoWidth - 2; digits >= 6 && largestCommon.isEmpty(); --digits) {
        db::Recordset rs =
            conn.query(QStringLiteral("select max(labno) from labm where labno like ?"),
                       {QStringLiteral("XX") + QString(digits, QLatin1Char('_'))});
        largestCommon = rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
    }
    QString common =
        largestCommon.isEmpty() ? QStringLiteral("XX000001") : NextLabNoInSeries(largestCommon, 2);
    QString lastCommon = largestCommon;
    common = firstFree(common, 2, conn, lastCommon);
    if (!common.isEmpty()) {
        tell(QStringLiteral("SORRY NO NEW LABNO CAN BE GENERATED. LASTLABNO ") + last +
             QStringLiteral(" Newlabno ") + common +
             QStringLiteral(" so chanfing the series to XX"));
        return common;
    }
    tell(QStringLiteral("SORRY NO NEW LABNO CAN BE GENERATED. LASTLABNO ") + lastCommon +
         QStringLiteral(" Newlabno ") + WrappedLabNo(lastCommon) +
         QStringLiteral(" so making labno as blank. THIS IS A VERY SERIOUS PROBLEM. "
                        "CONSULT ADMINISTRATATOR AS SOON AS POSSIBLE. PLEASE DO NOT ACCEPT ANY "
                        "FURTHER TESTS"));
    return {};
}

}  // namespace booking
