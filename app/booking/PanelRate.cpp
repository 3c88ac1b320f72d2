/*
 * Settles a panel's price for a test and a typed panel code, reading the database on each call and
 * keeping nothing between calls.
 */
#include "PanelRate.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/masters/LookupOrPick.h"

namespace booking {

double LookupPanelRate(const QString& panel, const QString& testCode, double defaultRate,
                       db::Connection* conn) {
    // Without a panel there is no row to find, so the query is saved.
    if (panel.trimmed().isEmpty()) return defaultRate;
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select rate from panelrate where panel = ? and tcode = ?"),
        {panel, testCode});
    if (rs.eof()) return defaultRate;
    const base::Value& rate = rs.value(0);
    // An empty rate means the panel has no price of its own for the test, as -1 does.
    if (rate.isNull() || core::ToStr(rate).trimmed().isEmpty()) return defaultRate;
    const double v = core::ToDbl(rate);
    // With a default of 250, a stored 180 gives 180, a stored 0 gives 0 and a stored -1 gives 250.
    return v == -1 ? defaultRate : v;
}

QString PickPanel(QWidget* screen, const QString& typed) {
    // A blank code goes back before the request is built, so leaving the field empty opens no
    // list.
    if (typed.trimmed().isEmpty()) return typed;
    masters::PickRequest r;
    r.code = typed;
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("panel");
    r.listQuery = QStringLiteral("Select code,name from panel");
    r.orderColumn = QStringLiteral("name");
    r.orderableColumns = QStringLiteral("code`Name");
    r.callingForm = screen;
    return masters::LookupOrPick(r);
}

}  // namespace booking
