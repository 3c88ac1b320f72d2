#include "HospitalLink.h"

#include <QFile>

#include "DatabaseSelection.h"
#include "InstallationConfig.h"
#include "Startup.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/masters/LookupOrPick.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Prompter.h"

namespace shell {

namespace {
// The type a connection string is opened as: an Access head names its file.
QString typeOfHead(const QString& head) {
    return head.contains(QLatin1String("DBQ="), Qt::CaseInsensitive) ? QStringLiteral("ACCESS")
                                                                     : QStringLiteral("SQL");
}
}  // namespace

bool CanOpenConnection(const QString& connectionString) {
    try {
        db::Connection trial;
        OpenDatabase(trial, connectionString, typeOfHead(connectionString));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::shared_ptr<QVServiceDetails> PickConsultant(QString& code, bool multiSelect,
                                                 base::Collection* more) {
    const QString inUse = QStringLiteral(" (notinuse is null or notinuse=0) ");
    QString listQuery =
        QStringLiteral("select * from consmast where ") + inUse +
        QStringLiteral(" and exists (select code from service where service.code=consmast.code) ");
    auto chosen = std::make_shared<base::Collection>();
    db::Recordset found = core::SharedConnection().query(listQuery + QStringLiteral(" and code=?"),
                                                         {base::Value(code)});
    if (!found.eof()) {
        const QString c = core::ToStr(found.value(QStringLiteral("code")));
        chosen->add(base::Value(c), c);
    } else {
        if (core::ToBool(core::GetSetting(QStringLiteral("SYCHCONS"), QStringLiteral("N")))) {
            masters::PickRequest spl;
            spl.code = QStringLiteral("xxx");
            spl.keyColumn = QStringLiteral("code");
            spl.table = QStringLiteral("SPLMAST");
            spl.listQuery = QStringLiteral(
                "select * from SPLMAST where exists (select 1 from consmast where "
                "consmast.spl=splmast.code and "
                "(consmast.notinuse is null or consmast.notinuse=0) )");
            spl.orderColumn = QStringLiteral("name");
            spl.orderableColumns = QStringLiteral("code`name");
            spl.caption = QStringLiteral("Search Speciality ");
            const QString speciality = masters::LookupOrPick(spl);
            if (!speciality.isEmpty())
                listQuery += QStringLiteral(" and spl=") + db::Connection::quoteLiteral(speciality);
        }
        masters::PickRequest pick;
        pick.code = code;
        pick.keyColumn = QStringLiteral("code");
        pick.table = QStringLiteral("ConsMast");
        pick.listQuery = listQuery;
        pick.orderColumn = QStringLiteral("Name");
        pick.orderableColumns = QStringLiteral("Code`Name");
        pick.extraCondition =
            inUse + QStringLiteral(
                        " and  exists (select code from service where service.code=consmast.code)");
        pick.caption = QStringLiteral("Search Consultant");
        pick.multiSelect = multiSelect;
        pick.chosen = chosen;
        const QString picked = masters::LookupOrPick(pick);
        if (!picked.isEmpty()) {
            code = picked;
            if (!chosen->contains(picked)) chosen->insertBefore(1, base::Value(picked), picked);
        }
    }
    if (chosen->isEmpty()) return nullptr;
    QStringList codes;
    for (const base::Value& v : *chosen) codes << core::ToStr(v);
    QString marks;
    db::Params params;
    for (const QString& c : codes) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        params.push_back(base::Value(c));
    }
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral(" select * from consmast where code in (%1)").arg(marks), params);
    std::shared_ptr<QVServiceDetails> first;
    for (; !rs.eof(); rs.moveNext()) {
        auto d = std::make_shared<QVServiceDetails>();
        d->code = core::ToStr(rs.value(QStringLiteral("code")));
        d->Name = core::ToStr(rs.value(QStringLiteral("Name")));
        d->grp = core::ToStr(rs.value(QStringLiteral("grp")));
        d->rate = core::ToDbl(rs.value(QStringLiteral("rate")));
        if (!first)
            first = d;
        else if (more)
            more->add(base::Value(d));
    }
    return first;
}

bool ConnectHospitalLink() {
    auto& app = core::app();
    if (!base::ProgramFolder::exists(QStringLiteral("QVCONN.txt")) &&
        startupWindows().hospitalConnectDialog)
        startupWindows().hospitalConnectDialog();
    if (!base::ProgramFolder::exists(QStringLiteral("QVCONN.txt")))
        throw base::Error(53,
                          QStringLiteral("File not found: ") + base::ProgramFolder::path() +
                              QStringLiteral("\\QVCONN.txt"),
                          QStringLiteral("ConnectHospitalLink"));
    QFile f(base::ProgramFolder::file(QStringLiteral("QVCONN.txt")));
    if (!f.open(QIODevice::ReadOnly))
        throw base::Error(75, QStringLiteral("Path/File access error"),
                          QStringLiteral("ConnectHospitalLink"));
    const QString content = QString::fromLocal8Bit(f.readAll());
    const QString head = core::TokenMulti(1, content, QStringLiteral("||"));
    const QString type = core::TokenMulti(2, content, QStringLiteral("||")).trimmed().toUpper();
    try {
        // An Access database that opens without a login is not linked.
        if (type == QLatin1String("ACCESS") && CanOpenConnection(head)) return false;
        auto link = std::make_shared<db::Connection>();
        OpenDatabase(*link, head + QStringLiteral(";uid=QV;pwd=") + DatabasePassword(), type);
        if (type == QLatin1String("ORACLE"))
            core::ExecuteSql(
                QStringLiteral("alter session set nls_date_format = 'DD/MM/YYYY HH24:MI:SS'"),
                link.get());
        app.hospitalConnection = link;
        return true;
    } catch (const base::Error& e) {
        core::LogError(QString(), false, 1, &e);
        ui::msgBox(QStringLiteral("No connection can be made based on entry in QVCONN.txt") +
                   e.description());
        return false;
    }
}

}  // namespace shell
