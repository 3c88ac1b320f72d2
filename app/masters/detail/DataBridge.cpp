/*
 * Runs list statements on the given or shared connection, writes list failures as Qt warnings, and
 * prefers a base::Error's own description over what() for display text.
 */
#include "detail/DataBridge.h"

#include <QDebug>

#include "AppState.h"

namespace masters::detail {

void OpenList(db::Recordset& rs, const QString& sql, db::Connection* conn) {
    rs = core::ConnOr(conn).query(sql);
}

void LogListError(const QString& message, const base::Error* err) {
    qWarning().noquote() << message << (err ? err->description() : QString());
}

QString DescriptionOf(const std::exception& e) {
    if (auto* err = dynamic_cast<const base::Error*>(&e)) return err->description();
    return QString::fromUtf8(e.what());
}

}  // namespace masters::detail
