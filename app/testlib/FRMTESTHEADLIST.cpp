/*
 * Finds the test heads for the codes booked under one lab number and offers them as a list with
 * check boxes. The caller sets labno before the dialog is first shown, because the first show
 * event runs the queries and fills the list. Ticks reach headcodes only through the button;
 * leaving with Escape keeps headcodes as it was.
 */
#include "FRMTESTHEADLIST.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "LibraryScreens.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

namespace testlib {

QList<QPair<QString, QString>> HeadsOfLabNumber(const QString& labno, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    db::Recordset booked =
        c.query(QStringLiteral("SELECT DISTINCT(BCODE) FROM LABTEST WHERE LABNO = ?"), {labno});
    db::Params codes;
    for (; !booked.eof(); booked.moveNext())
        if (!booked.value(0).isNull()) codes.push_back(booked.value(0));
    QList<QPair<QString, QString>> heads;
    // No booked code: no head, and no statement with an empty list.
    if (codes.empty()) return heads;
    QStringList marks;
    // One placeholder for each code, so three codes give "?,?,?" and the values stay bound
    // parameters. The count must match the size of codes.
    for (size_t i = 0; i < codes.size(); ++i) marks << QStringLiteral("?");
    db::Recordset rs =
        c.query(QStringLiteral(
                    "SELECT CODE, NAME FROM TESTLIBHEAD WHERE CODE IN (SELECT LCODE FROM TESTLIB "
                    "WHERE CODE IN (%1))")
                    .arg(marks.join(QLatin1Char(','))),
                codes);
    for (; !rs.eof(); rs.moveNext())
        heads << qMakePair(core::ToStr(rs.value(0)), core::ToStr(rs.value(1)).trimmed());
    return heads;
}

FRMTESTHEADLIST::FRMTESTHEADLIST(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRMTESTHEADLIST"));
    setWindowTitle(QStringLiteral("LIST OF TEST HEADS"));
    HEADLIST = new QListWidget(this);
    HEADLIST->setObjectName(QStringLiteral("HEADLIST"));
    // Entries move to their sorted place as they are added, so a row number says nothing about the
    // order of the query.
    HEADLIST->setSortingEnabled(true);
    Command1 = NewButton(this, "Command1", QStringLiteral("&BACK"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HEADLIST, 1);
    layout->addWidget(Command1, 0, Qt::AlignRight);
    resize(ui::twipsToPixels(4800), ui::twipsToPixels(5000));
    setTabOrder(HEADLIST, Command1);
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            reject();
        }
    });
    connect(Command1, &QPushButton::clicked, this, &FRMTESTHEADLIST::Command1_Click);
}

void FRMTESTHEADLIST::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Showing the dialog again keeps the list and its ticks; after a change of labno the caller
    // has to call load() itself.
    if (loaded_) return;
    try {
        load();
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("FRMTESTHEADLIST"));
    }
}

void FRMTESTHEADLIST::load() {
    // Set ahead of the queries, so a load that throws is not repeated by the next show event.
    loaded_ = true;
    HEADLIST->clear();
    // Each entry keeps its own head's code, so two heads of one name stay apart.
    for (const auto& [code, name] : HeadsOfLabNumber(labno)) {
        auto* item = new QListWidgetItem(name);
        item->setData(Qt::UserRole, code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The check box appears only once a check state is set; the flag alone draws none.
        item->setCheckState(Qt::Unchecked);
        HEADLIST->addItem(item);
    }
    if (HEADLIST->count() > 0) HEADLIST->setCurrentRow(0);
}

// Rebuilds headcodes in the order of the sorted list. With nothing ticked the dialog is still
// accepted and headcodes is empty.
void FRMTESTHEADLIST::Command1_Click() {
    headcodes.clear();
    for (int i = 0; i < HEADLIST->count(); ++i)
        if (HEADLIST->item(i)->checkState() == Qt::Checked)
            headcodes << HEADLIST->item(i)->data(Qt::UserRole).toString();
    accept();
}

}  // namespace testlib
