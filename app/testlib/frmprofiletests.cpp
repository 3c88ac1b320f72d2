#include "frmprofiletests.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "LibraryChanges.h"
#include "LibraryScreens.h"
#include "TestLibRecords.h"
#include "TestLibServices.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

frmprofiletests::frmprofiletests(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmprofiletests"));
    setWindowTitle(QStringLiteral("Add Test in Profile"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    Command1 = NewButton(this, "Command1", QStringLiteral("&Add"));
    Command5 = NewButton(this, "Command5", QStringLiteral("&Save"));
    Command6 = NewButton(this, "Command6", QStringLiteral("E&xit"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command5);
    buttons->addWidget(Command6);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(fg1, 1);
    layout->addLayout(buttons);
    resize(ui::twipsToPixels(8000), ui::twipsToPixels(6000));
    setTabOrder(Command6, Command5);
    setTabOrder(Command5, fg1);
    setTabOrder(fg1, Command1);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            reject();
        } else if (key == kF6 && ui::focusWidgetIn(this) == fg1) {
            key = 0;
            removeCurrentMember();
        }
    });
    connect(Command1, &QPushButton::clicked, this, &frmprofiletests::Command1_Click);
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, &QDialog::reject);
}

void frmprofiletests::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (loaded_) return;
    try {
        load();
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("frmprofiletests"));
    }
    Command6->setFocus();
}

void frmprofiletests::load() {
    if (loaded_) return;
    loaded_ = true;
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select ispkg, isgrp, ispf from testlib where code = ?"), {code});
    kind_.clear();
    if (!rs.eof()) {
        if (FlagSet(core::ToStr(rs.value(0))))
            kind_ = QStringLiteral("PK");
        else if (FlagSet(core::ToStr(rs.value(1))))
            kind_ = QStringLiteral("GP");
        else if (FlagSet(core::ToStr(rs.value(2))))
            kind_ = QStringLiteral("PR");
    }
    Label1->setText(QStringLiteral("Add Profile Tests For ") + code.trimmed());
    fillfg();
}

void frmprofiletests::Mshflexgridload() {
    fg1->setFixedCols(0);
    fg1->setFixedRows(1);
    fg1->setCols(3);
    fg1->setTextMatrix(0, 0, QStringLiteral("Test Code"));
    fg1->setTextMatrix(0, 1, QStringLiteral("Test Name"));
    fg1->setTextMatrix(0, 2, QStringLiteral("Rate"));
    fg1->setColWidth(0, 1300);
    fg1->setColWidth(1, 3500);
    fg1->setColWidth(2, 1000);
}

void frmprofiletests::fillfg() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select scode from testlibtr where mcode = ? order by sno, scode"), {code});
    QStringList codes;
    for (; !rs.eof(); rs.moveNext()) codes << core::ToStr(rs.value(0)).trimmed();
    showMembers(codes);
    shownMembers_ = codes;
}

void frmprofiletests::reject() {
    QStringList now;
    for (const QString& m : memberRows())
        if (!m.isEmpty()) now << m;
    if (now != shownMembers_ &&
        ui::msgBox(QStringLiteral("The tests added or removed are not saved. Close without "
                                  "saving them?"),
                   ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
        return;
    QDialog::reject();
}

void frmprofiletests::showMembers(const QStringList& codes) {
    Mshflexgridload();
    fg1->setRows(int(codes.size()) + 1);
    fg1->clearData();
    for (int i = 0; i < codes.size(); ++i) {
        fg1->setTextMatrix(i + 1, 0, codes[i]);
        db::Recordset t = core::SharedConnection().query(
            QStringLiteral("select name, rate from testlib where code = ?"), {codes[i]});
        if (t.eof()) continue;  // a member no longer in the library: its code alone
        fg1->setTextMatrix(i + 1, 1, core::ToStr(t.value(0)));
        fg1->setTextMatrix(i + 1, 2, PlainNumber(core::ToDbl(t.value(1))));
    }
}

QStringList frmprofiletests::memberRows() const {
    QStringList rows;
    for (int r = 1; r < fg1->rows(); ++r) rows << fg1->textMatrix(r, 0).trimmed();
    return rows;
}

void frmprofiletests::Command1_Click() {
    try {
        QStringList present;
        for (const QString& m : memberRows())
            if (!m.isEmpty()) present << m;
        const QString heading = core::LookupByCode(code, QStringLiteral("testlib"));
        const auto chosen = PickCompositeMembers(this, kind_, heading, present);
        if (chosen) showMembers(*chosen);
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("frmprofiletests"));
    }
}

void frmprofiletests::removeCurrentMember() {
    const int r = fg1->row();
    if (r < 1 || r >= fg1->rows()) return;
    if (ui::msgBox(QStringLiteral("Are you sure you want to delete ") + fg1->textMatrix(r, 1),
                   ui::YesNo + ui::DefaultButton2) == ui::No)
        return;
    fg1->setFocus();
    fg1->setTextMatrix(r, 0, QString());
    fg1->setTextMatrix(r, 1, QString());
}

bool frmprofiletests::Command5_Click() {
    if (ui::msgBox(
            QStringLiteral("Are You Sure You Want To Save All The Tests In Grid Under Profile ") +
                code,
            ui::YesNo + ui::Question + ui::DefaultButton2) == ui::No)
        return false;
    try {
        SaveCompositeMembers(code, memberRows());
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("frmprofiletests"));
        return false;
    }
    accept();
    return true;
}

}  // namespace testlib
