#include "frmsetting.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/HoverColours.h"
#include "app/core/InTransaction.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "app/masters/RichTextEditing.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/NumberText.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace labreport {

namespace {

zvTextBox* NumberBox(QWidget* parent, const char* name, bool numeric) {
    auto* b = new zvTextBox(parent);
    b->setObjectName(QLatin1String(name));
    b->setIsNumeric(numeric);
    if (numeric) {
        b->setDecimalPlaces(3);
        b->setAllowNegative(false);
        b->setAlignment(1);  // right-aligned
    }
    b->setText(QString());  // empty until a row fills it
    b->setMinimumWidth(120);
    return b;
}

}  // namespace

frmsetting::frmsetting(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmsetting"));
    setWindowTitle(QStringLiteral("Patient Report Setting"));
    setStyleSheet(
        QStringLiteral("#frmsetting, QLabel, QCheckBox { background-color: rgb(232, "
                       "234, 240); }"));
    setAutoFillBackground(true);
    auto* g = new QGridLayout(this);
    lblheader = new QLabel(QStringLiteral("Header :"), this);
    lblheader->setObjectName(QStringLiteral("lblheader"));
    rtboxhead = new rtf::RichTextBox(this);
    rtboxhead->setObjectName(QStringLiteral("rtboxhead"));
    Command3 = new QPushButton(QStringLiteral("Change Header"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    lblfooter = new QLabel(QStringLiteral("Footer :"), this);
    lblfooter->setObjectName(QStringLiteral("lblfooter"));
    rtboxfoot = new rtf::RichTextBox(this);
    rtboxfoot->setObjectName(QStringLiteral("rtboxfoot"));
    Command4 = new QPushButton(QStringLiteral("change Footer"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    // The texts change through the editor only, so that what OK stores is what
    // the editor wrote.
    for (rtf::RichTextBox* b : {rtboxhead, rtboxfoot}) {
        b->setReadOnly(true);
        b->setMinimumHeight(97);
    }
    g->addWidget(lblheader, 0, 0, 1, 6);
    g->addWidget(rtboxhead, 1, 0, 1, 6);
    g->addWidget(Command3, 2, 1);
    g->addWidget(lblfooter, 3, 0, 1, 6);
    g->addWidget(rtboxfoot, 4, 0, 1, 6);
    g->addWidget(Command4, 5, 1);

    showhorizon = new QCheckBox(QStringLiteral("Show Horizontal Lines"), this);
    showhorizon->setObjectName(QStringLiteral("showhorizon"));
    showvertical = new QCheckBox(QStringLiteral("Show vertical Lines"), this);
    showvertical->setObjectName(QStringLiteral("showvertical"));
    showlabno = new QCheckBox(QStringLiteral("Show Lab Numbers"), this);
    showlabno->setObjectName(QStringLiteral("showlabno"));
    txtnwidth = NumberBox(this, "txtnwidth", false);
    txtrwidth = NumberBox(this, "txtrwidth", false);
    zvtextleft = NumberBox(this, "zvtextleft", true);
    zvtexttop = NumberBox(this, "zvtexttop", true);
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QLatin1String(text), this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    g->addWidget(showhorizon, 6, 0);
    g->addWidget(label("lblwidth1", "Name Width"), 6, 2);
    g->addWidget(txtnwidth, 6, 3);
    g->addWidget(label("lblleft", "Left Margin :"), 6, 4);
    g->addWidget(zvtextleft, 6, 5);
    g->addWidget(showvertical, 7, 0);
    g->addWidget(label("lblwidth2", "Report Width"), 7, 2);
    g->addWidget(txtrwidth, 7, 3);
    g->addWidget(label("lbltop", "Top Margin :"), 7, 4);
    g->addWidget(zvtexttop, 7, 5);
    g->addWidget(showlabno, 8, 0);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                               QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {Command1, Command2}) b->setMinimumHeight(48);
    g->addWidget(Command1, 9, 2);
    g->addWidget(Command2, 9, 3);
    g->setRowStretch(10, 1);
    hover_ = new core::HoverColours(this, {Command1, Command2, Command3, Command4},
                                    QColor(255, 192, 128));

    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    ui::connectGuarded(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    ui::connectGuarded(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    ui::guarded(this, [this] { loadSettings(); });
}

void frmsetting::Defaultcolor() {
    hover_->Defaultcolor();
}

void frmsetting::loadSettings() {
    const QString sql = QStringLiteral(
        "select hdr, ftr, lmargin, tmargin, namewidth, reswidth, verline, horline, showlabno "
        "from historypageset");
    core::RememberQuery(sql);
    db::Recordset rs = core::SharedConnection().query(sql);
    if (rs.eof()) return;
    rtboxhead->setTextRTF(core::ToStr(rs.value(0)));
    rtboxfoot->setTextRTF(core::ToStr(rs.value(1)));
    zvtextleft->setText(base::numberText(core::ToDbl(rs.value(2))));
    zvtexttop->setText(base::numberText(core::ToDbl(rs.value(3))));
    txtnwidth->setText(base::numberText(core::ToDbl(rs.value(4))));
    txtrwidth->setText(base::numberText(core::ToDbl(rs.value(5))));
    showvertical->setChecked(qRound(core::ToDbl(rs.value(6))) != 0);
    showhorizon->setChecked(qRound(core::ToDbl(rs.value(7))) != 0);
    showlabno->setChecked(qRound(core::ToDbl(rs.value(8))) != 0);
}

void frmsetting::saveSettings() {
    db::Connection& conn = core::SharedConnection();
    core::ColumnValues cols;
    core::AddColumnValue(cols, QStringLiteral("hdr"), rtboxhead->TextRTF());
    core::AddColumnValue(cols, QStringLiteral("ftr"), rtboxfoot->TextRTF());
    core::AddColumnValue(cols, QStringLiteral("lmargin"), core::ToDbl(zvtextleft->text()));
    core::AddColumnValue(cols, QStringLiteral("tmargin"), core::ToDbl(zvtexttop->text()));
    core::AddColumnValue(cols, QStringLiteral("verline"), showvertical->isChecked() ? 1 : 0);
    core::AddColumnValue(cols, QStringLiteral("horline"), showhorizon->isChecked() ? 1 : 0);
    core::AddColumnValue(cols, QStringLiteral("showlabno"), showlabno->isChecked() ? 1 : 0);
    core::AddColumnValue(cols, QStringLiteral("namewidth"), core::ToDbl(txtnwidth->text()));
    core::AddColumnValue(cols, QStringLiteral("reswidth"), core::ToDbl(txtrwidth->text()));
    // One transaction: a failed insert keeps the row there was, and a report built
    // on another workstation meanwhile never finds the table empty.
    core::InTransaction(conn, [&] {
        core::ExecuteSql(QStringLiteral("delete from historypageset"), &conn);
        core::SaveRecord(QStringLiteral("historypageset"), QStringLiteral("I"), cols, {}, &conn);
    });
}

void frmsetting::Command1_Click() {
    saveSettings();
    ui::msgBox(QStringLiteral("Setting Updated"));
    close();
}

void frmsetting::Command2_Click() {
    close();
}

void frmsetting::Command3_Click() {
    rtboxhead->setTextRTF(
        masters::OpenRichTextEditor(rtboxhead->TextRTF(), QStringLiteral("Rich Text Box"), this));
}

void frmsetting::Command4_Click() {
    rtboxfoot->setTextRTF(
        masters::OpenRichTextEditor(rtboxfoot->TextRTF(), QStringLiteral("Rich Text Box"), this));
}

}  // namespace labreport
