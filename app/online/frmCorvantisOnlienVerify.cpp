#include "app/online/frmCorvantisOnlienVerify.h"

#include "app/online/PortalUpload.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/core/ValueTests.h"
#include "platform/base/Error.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "zvDate.h"

namespace online {

namespace {

const QString kBookingSelect = QStringLiteral(
    "select Labm.*,Patient.Name,Patient.Age,Patient.Mons,Patient.Days from labm Left outer "
    "join Patient on labm.pcode=patient.code where ");

// The day of a date value; an empty one is the zero date, as the upload sends it.
std::optional<base::DateTime> dayOf(const base::Value& v) {
    if (v.isDate()) return v.toDate().datePart();
    const QString text = core::ToStr(v).trimmed();
    if (text.isEmpty()) return base::DateTime::zero();
    if (auto d = base::DateTime::parse(text)) return d->datePart();
    const QByteArray iso = text.toLatin1();
    if (auto d = base::DateTime::fromIso(iso.constData(), int(iso.size()))) return d->datePart();
    return std::nullopt;
}

bool isUploadFlag(const QString& column) {
    return column.compare(QLatin1String("isuploaded"), Qt::CaseInsensitive) == 0 ||
           column.compare(QLatin1String("ismodified"), Qt::CaseInsensitive) == 0;
}

void ShowVerifyHeadings(ui::Grid* grid) {
    grid->setTextMatrix(0, 0, QStringLiteral("Lab No."));
    grid->setTextMatrix(0, 1, QStringLiteral("Check Status"));
    grid->setColWidth(0, 1500);
    grid->setColWidth(1, 1000);
    // The drawn widths cut "Check Status" at this system's fonts.
    core::WidenColumnsToTexts(grid);
}

}  // namespace

bool SameAsPortal(const db::Recordset& local, const db::Recordset& portal) {
    for (int i = 0; i < local.fieldCount(); ++i) {
        const db::Field& field = local.field(i);
        const QString name = field.name.trimmed().toUpper();
        if (isUploadFlag(name)) continue;
        const int at = core::RecordsetFieldIndex(portal, name);
        if (at == 0) return false;  // a column the portal lacks cannot hold the value
        const base::Value& mine = local.value(i);
        const base::Value& theirs = portal.value(at - 1);
        if (core::IsDateType(field.type)) {
            if (dayOf(mine) != dayOf(theirs)) return false;
        } else if (core::IsNumericType(field.type) && !core::ToStr(theirs).trimmed().isEmpty()) {
            // The portal writes numbers in its own form ("100.0").
            if (core::ToDbl(mine) != core::ToDbl(core::ToStr(theirs).trimmed())) return false;
        } else if (core::ToStr(mine).trimmed().toUpper() !=
                   core::ToStr(theirs).trimmed().toUpper()) {
            return false;
        }
    }
    return true;
}

frmCorvantisOnlienVerify::frmCorvantisOnlienVerify(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCorvantisOnlienVerify"));
    setWindowTitle(QStringLiteral("Corvantis Online Verify"));
    Label1 = new QLabel(QStringLiteral("Choose Date for Verify  Data to Corvantis Portal"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    dtValue = new zvDate(this);
    dtValue->setObjectName(QStringLiteral("dtValue"));
    cmdVerify = new QPushButton(QStringLiteral("Verify Data"), this);
    cmdVerify->setObjectName(QStringLiteral("cmdVerify"));
    Label2 = new QLabel(QStringLiteral("No of Records to be uploaded"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    grd_Show = new ui::Grid(this);
    grd_Show->setObjectName(QStringLiteral("grd_Show"));
    grd_Show->setCols(2);
    grd_Show->setRows(2);
    grd_Show->setFixedRows(1);
    grd_Show->setFixedCols(0);
    ShowVerifyHeadings(grd_Show);

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(dtValue);
    top->addWidget(cmdVerify);
    top->addStretch();
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(Label2);
    all->addWidget(grd_Show, 1);
    setMinimumSize(520, 400);
    connect(cmdVerify, &QPushButton::clicked, this, [this] { verify(dtValue->value()); });
    // No Exit button: Esc closes the window, as its close box does.
    ui::FocusKeyLayer::install(this)->setEscape([this] { close(); });

    // Its own address, not the upload's.
    client_.serviceUrl = OnlineSetting(kDefaultPortalUrlSetting);
    client_.addressSetting = QLatin1String(kDefaultPortalUrlSetting);
}

QString frmCorvantisOnlienVerify::checkBooking(const QString& labno, const base::DateTime& day) {
    const base::DateTime from = day.datePart();
    const base::DateTime to = from.addDays(1);
    const QString sql = kBookingSelect + QStringLiteral("labno = ? and tdate >= ? and tdate < ?");
    core::RememberQuery(sql, {labno, from, to});
    const db::Recordset local = core::SharedConnection().query(sql, {labno, from, to});
    const QString portalSql = kBookingSelect + QStringLiteral("labno='") +
                              core::EscapeQuotes(labno) + QStringLiteral("' and tdate>=") +
                              PortalDate(from) + QStringLiteral(" and tdate<") + PortalDate(to);
    const std::optional<db::Recordset> portal = client_.getWebData(portalSql);
    if (!portal || !portal->isOpen() || portal->eof()) return QLatin1String(kNotOnPortal);
    if (local.eof()) return QLatin1String(kValueNotSame);
    return QLatin1String(SameAsPortal(local, *portal) ? kValueSame : kValueNotSame);
}

void frmCorvantisOnlienVerify::verify(const base::DateTime& day) {
    grd_Show->clearCells();
    grd_Show->setRows(2);
    grd_Show->setCols(2);
    ShowVerifyHeadings(grd_Show);
    try {
        int row = 1;
        for (const QString& labno : BookingsOfDay(day)) {
            const QString status = checkBooking(labno, day);
            if (row >= grd_Show->rows()) grd_Show->setRows(row + 1);
            grd_Show->setTextMatrix(row, 0, labno.trimmed());
            grd_Show->setTextMatrix(row, 1, status);
            ++row;
            grd_Show->repaint();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        core::WidenColumnsToTexts(grd_Show);
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Portal verification: ") + e.description(), false, 1, &e);
        ui::msgBox(QStringLiteral("Error :") + e.description());
    }
}

}  // namespace online
