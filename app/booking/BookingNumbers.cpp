/*
 * Lists the columns that a drawn patient code, receipt number or lab number is checked against,
 * and settles in two steps which counter a lab number comes from. AddBookedDepartmentsRead queues
 * a query and returns its index; DepartmentCounterOf must later get that index with the same reads
 * object.
 */
#include "BookingNumbers.h"

#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"

namespace booking {

std::vector<core::CounterDraws::HeldIn> PatientCodesHeldIn() {
    return {{QStringLiteral("patient"), QStringLiteral("code")}};
}

std::vector<core::CounterDraws::HeldIn> ReceiptNumbersHeldIn() {
    // Where accounts::ReceiptNoUsed looks.
    return {{QStringLiteral("labm"), QStringLiteral("rctno")},
            {QStringLiteral("payment"), QStringLiteral("rectno")},
            {QStringLiteral("accounts"), QStringLiteral("rectno")}};
}

std::vector<core::CounterDraws::HeldIn> LabNumbersHeldIn() {
    return {{QStringLiteral("labm"), QStringLiteral("labno")}};
}

int AddBookedDepartmentsRead(const QStringList& bookedCodes, core::ReadsTogether& reads) {
    QStringList codes;
    for (const QString& c : bookedCodes) {
        const QString k = c.trimmed().toUpper();
        // Codes are compared trimmed and in upper case, so "cbc" and " CBC" make one entry.
        if (!k.isEmpty() && !codes.contains(k)) codes << k;
    }
    if (codes.isEmpty() ||
        !core::ToBool(core::GetSetting(QStringLiteral("DptCounter"), QStringLiteral("Y"))))
        return -1;
    // Grouped rather than distinct, which a read among others cannot begin with.
    return reads.add(QStringLiteral("dcode"), "t",
                     QStringLiteral(" from testlib where code in ") + core::SqlInList(codes) +
                         QStringLiteral(" group by dcode"),
                     {});
}

std::optional<QString> DepartmentCounterOf(core::ReadsTogether& reads, int read) {
    if (read < 0) return std::nullopt;
    db::Recordset& rs = reads.rows(read);
    // Grouping gives one row per department: two rows mean a mixed booking, none means no code was
    // found in testlib.
    if (rs.recordCount() != 1) return std::nullopt;
    return core::ToStr(rs.value(0)).trimmed();
}

}  // namespace booking
