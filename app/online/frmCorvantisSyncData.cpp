/*
 * Gives each portal call its own button: aligning table structures, sending a day's bookings,
 * fetching a query's rows and sending fixed test rows. The buttons go through run, which turns a
 * base::Error from a call into a log entry and a message. They share client_, whose address is set
 * once, when the screen is built. Rows that come back from the portal are shown in fg1, which
 * showRows lays out anew for each result.
 */
#include "app/online/frmCorvantisSyncData.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "app/online/PortalUpload.h"
#include "app/online/ScreenParts.h"
#include "platform/base/Error.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "zvDate.h"

namespace online {

namespace {

// The rows of a result in the grid, the column names as its header.
void showRows(ui::Grid* grid, const db::Recordset& rows) {
    // Both counts are held to at least 1, so an empty result still leaves one column and one blank
    // row under the header. A result of 3 fields and 5 records gives 3 columns and 6 rows, with
    // record r in grid row r + 1.
    grid->clearCells();
    grid->setCols(std::max(1, rows.fieldCount()));
    grid->setRows(1 + std::max(1, rows.recordCount()));
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    for (int c = 0; c < rows.fieldCount(); ++c) {
        grid->setTextMatrix(0, c, rows.field(c).name);
        for (int r = 0; r < rows.recordCount(); ++r)
            grid->setTextMatrix(r + 1, c, core::ToStr(rows.cell(r, c)));
    }
}

}  // namespace

void syncBookingsOfDay(PortalClient& client, const base::DateTime& day) {
    UploadBookings(client, BookingsOfDay(day), false);
}

frmCorvantisSyncData::frmCorvantisSyncData(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCorvantisSyncData"));
    setWindowTitle(QStringLiteral("Sync Data for Corvantis"));
    lblWebservice = NamedLabel(this, "lblWebservice", QStringLiteral("Service Location"));
    txtservice = NamedBox(this, "txtservice");
    txtservice->setMinimumWidth(380);
    lblDate = NamedLabel(this, "lblDate", QStringLiteral("Date"));
    dtupload = new zvDate(this);
    dtupload->setObjectName(QStringLiteral("dtupload"));
    cmdSync = NamedButton(this, "cmdSync", QStringLiteral("Sync Data"));
    cmdcomparestruct = NamedButton(this, "cmdcomparestruct", QStringLiteral("Compare Structure"));
    Label1 = NamedLabel(this, "Label1", QStringLiteral("Get Query"));
    txtqry = NamedBox(this, "txtqry");
    cmdGet = NamedButton(this, "cmdGet", QStringLiteral("Get Data"));
    Label2 = NamedLabel(this, "Label2", QStringLiteral("Set Data"));
    txtset = NamedBox(this, "txtset");
    cmdSetData = NamedButton(this, "cmdSetData", QStringLiteral("Set Data"));
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setRows(2);
    fg1->setCols(2);

    auto* lay = new QGridLayout(this);
    lay->addWidget(lblWebservice, 0, 0);
    lay->addWidget(txtservice, 0, 1, 1, 2);
    lay->addWidget(lblDate, 1, 0);
    lay->addWidget(dtupload, 1, 1);
    lay->addWidget(cmdSync, 1, 2);
    lay->addWidget(cmdcomparestruct, 1, 3);
    lay->addWidget(Label1, 2, 0);
    lay->addWidget(txtqry, 2, 1, 1, 2);
    lay->addWidget(cmdGet, 2, 3);
    lay->addWidget(Label2, 3, 0);
    lay->addWidget(txtset, 3, 1, 1, 2);
    lay->addWidget(cmdSetData, 3, 3);
    lay->addWidget(fg1, 4, 0, 1, 4);
    lay->setRowStretch(4, 1);
    setMinimumSize(640, 440);

    connect(cmdcomparestruct, &QPushButton::clicked, this, [this] { compareStructure(); });
    connect(cmdSync, &QPushButton::clicked, this, [this] { syncData(); });
    connect(cmdGet, &QPushButton::clicked, this, [this] { getData(); });
    connect(cmdSetData, &QPushButton::clicked, this, [this] { setData(); });

    // The box has to be filled before the client's address is taken from it, or the calls would go
    // out with no address.
    txtservice->setText(StoredUploadAddress());
    // The address read now; editing the box changes nothing.
    client_.serviceUrl = txtservice->text();
}

// Only base::Error is caught; any other exception passes through. Nothing is rolled back here, so
// the steps a call finished before it failed stay done.
void frmCorvantisSyncData::run(const std::function<void()>& call) {
    try {
        call();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Portal sync test: ") + e.description(), false, 1, &e);
        ui::msgBox(QStringLiteral("Error :") + e.description());
    }
}

void frmCorvantisSyncData::compareStructure() {
    run([this] {
        // Tables are handled one after another in the order AlignedTables gives. An error in one
        // ends the loop, and the tables after it are not visited in that run.
        for (const QString& table : AlignedTables()) syncTableStructure(client_, table);
    });
}

void frmCorvantisSyncData::syncData() {
    run([this] { syncBookingsOfDay(client_, dtupload->value()); });
}

void frmCorvantisSyncData::getData() {
    // Looks for the whole word select at the start of the text, after any blanks and in any case:
    // "  Select code" passes, "selection" and "update labm" do not. Being static, the expression
    // is built once and then reused.
    static const QRegularExpression select(QStringLiteral("^\\s*select\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString sql = txtqry->text();
    if (!select.match(sql).hasMatch()) {
        ui::msgBox(QStringLiteral("Only a select can be sent to the portal."),
                   ui::OkOnly + ui::Exclamation);
        return;
    }
    run([&] {
        // The client can come back without a recordset. An empty one is shown in its place, so the
        // rows of the former query do not stay in the grid.
        const std::optional<db::Recordset> rows = client_.getWebData(sql);
        showRows(fg1, rows ? *rows : db::Recordset());
    });
}

void frmCorvantisSyncData::setData() {
    run([this] {
        // The statements travel inside XML, one per Query element. The values are escaped because
        // a bare < or &, as in the patient name here, would break the markup around them.
        client_.callUpdateDataonWeb(
            QueryList(QStringLiteral("<Query>insert into labm(labno) values('") +
                      xmlEscape(QStringLiteral("ttlll")) +
                      QStringLiteral("')</Query><Query>insert into Patient(code,name) values('") +
                      xmlEscape(QStringLiteral("tt001")) + QStringLiteral("','") +
                      xmlEscape(QStringLiteral("RAH< & PL >")) + QStringLiteral("')</Query>")));
    });
}

}  // namespace online
