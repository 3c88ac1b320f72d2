/*
 * Builds a filter screen and turns its settings into one grouped print job. The constructor lays
 * out the options, six footer lines and the column width boxes; printreport reads them afresh on
 * each run, so a change counts from the next print. A run computes the statement first, then
 * describes its columns, then fills in the job and hands both to run(). The footer editor stays
 * hidden until screenKey lets a manager open it.
 */
#include "FRMCONSULTANCUTS.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/core/MachineInfo.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/KeyCodes.h"

namespace reports {

FRMCONSULTANCUTS::FRMCONSULTANCUTS(QWidget* parent)
    : CutStatementScreen(QStringLiteral("FRMCONSULTANCUTS"),
                         QStringLiteral("Consultant Wise Cuts Report"),
                         QStringLiteral("Referred by Consultant Cuts Report"),
                         QStringLiteral("F5: Adjust Widths"), parent) {
    auto check = [this](const char* name, const char* caption) {
        auto* c = new QCheckBox(QLatin1String(caption), this);
        c->setObjectName(QLatin1String(name));
        addFilter(QString(), c);
        return c;
    };
    chkpagebreak = check("chkpagebreak", "Consultant wise Page Break");
    chkshowdatewithcons = check("chkshowdatewithcons", "Show Date with Every Consultant");
    Chkextraspace = check("Chkextraspace", "Extra Space between Consultants");
    auto* footerKey = new QLabel(QStringLiteral("F6: Set Footer"), this);
    footerKey->setObjectName(QStringLiteral("lblsetfooter"));
    addFilter(QString(), footerKey);

    // The frame is only the editor for the footer: printreport reads the six boxes directly, so
    // their text prints whether the frame is open or hidden.
    frameFooter = new QGroupBox(QStringLiteral("Footer"), this);
    frameFooter->setObjectName(QStringLiteral("frameFooter"));
    auto* lines = new QGridLayout(frameFooter);
    // Names and labels count from 1 and the array from 0: i = 0 makes txtf1 beside "Line1", i = 5
    // makes txtf6 beside "Line6".
    for (int i = 0; i < 6; ++i) {
        txtf[i] = new QLineEdit(frameFooter);
        txtf[i]->setObjectName(QStringLiteral("txtf%1").arg(i + 1));
        lines->addWidget(new QLabel(QStringLiteral("Line%1").arg(i + 1), frameFooter), i, 0);
        lines->addWidget(txtf[i], i, 1);
    }
    // Goes in just before the layout's last item, which keeps its place at the bottom. With
    // another kind of layout the frame would exist but be in no layout.
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout()))
        outer->insertWidget(outer->count() - 1, frameFooter);
    frameFooter->hide();

    addCommonWidths();
    txtBalance = addWidthBox(QStringLiteral("txtBalance"), QStringLiteral("Balance"), QString());
    txttotamt =
        addWidthBox(QStringLiteral("txttotamt"), QStringLiteral("Total Amt"), QStringLiteral("10"));
    txtconcession = addWidthBox(QStringLiteral("txtconcession"), QStringLiteral("Concession"),
                                QStringLiteral("5"));
    txtnetamt = addWidthBox(QStringLiteral("txtnetamt"), QStringLiteral("Net Amount"),
                            QStringLiteral("10"));
    zvpftest = addWidthBox(QStringLiteral("zvpftest"), QStringLiteral("Profile Test"),
                           QStringLiteral("12"));
    zvcut = addWidthBox(QStringLiteral("zvcut"), QStringLiteral("Cut"), QStringLiteral("8"));
    // Comes after the last filter and width box has been added, so that the finished set of
    // controls is there when loading ends.
    finishLoad();
    lightButtons();
}

void FRMCONSULTANCUTS::screenKey(int& key, int) {
    // F1 + 5 is F6, the key named on the footer label; other keys pass through unchanged.
    if (key != ui::vbKey::F1 + 5) return;
    // Cleared before the manager check, so the key counts as handled even when the manager is
    // refused.
    key = 0;
    if (!core::RequireManager(true)) return;
    // Tests isHidden, the frame's own flag, since isVisible would also depend on its parents being
    // shown. Closing the frame needs a manager too.
    frameFooter->setVisible(frameFooter->isHidden());
    adjustSize();
}

void FRMCONSULTANCUTS::printreport(int outputKind) {
    std::optional<CutStatement> st = compute(CutStatementKind::ReferredBy);
    // Without a statement nothing is printed.
    if (!st) return;

    printing::ReportColumns cols;
    printing::ColumnOptions o;
    o.group = QStringLiteral("CONSNAME");
    o.newpage = chkpagebreak->isChecked();
    o.sumonly = Check1->isChecked();
    auto add = [&](const char* caption, const char* field, const zvTextBox* width, bool totals,
                   bool zero) {
        // Works on a copy, so one column's totals and zero flags reach neither the next column nor
        // the department columns, which get o itself.
        printing::ColumnOptions c = o;
        c.totals = totals;
        c.showzero = zero;
        printing::AddReportColumn(cols, QLatin1String(caption), QLatin1String(field),
                                  widthOf(width), c);
    };
    add("Lab No.", "LABNO", txtlab, false, true);
    add("Date", "TDATE", txtdate, false, true);
    add("Name", "pNAME", txtcons, false, true);
    add("Test Codes", "TESTCODES", txttest, false, true);
    add("Test Names", "testnames", txttname, false, true);
    add("Total Amt", "AMT", txttotamt, true, true);
    add("Conc.", "camt", txtconcession, true, false);
    add("Net Amt", "namt", txtnetamt, true, true);
    add("Balance", "balance", txtBalance, true, true);
    add("CUT", "CUT", zvcut, true, true);
    // Present only when the statement used profiles; like the concession, its zeros are not shown.
    if (st->profileUsed) add("Profile Test", "Profile", zvpftest, true, false);
    addDepartmentColumns(cols, *st, o, txtdcode);

    const base::DateTime from = zvDate1->value(), to = zvDate2->value();
    printing::ReportJob job = standardJob(
        st->rows, QStringLiteral("STATEMENT FROM ") + from.format(QStringLiteral("dd/MMM/yyyy")) +
                      QStringLiteral(" TO ") + to.format(QStringLiteral("dd/MMM/yyyy")));
    // The dates are appended outside the braces, so they are the same for every consultant:
    // {[.CONSNAME]|r_trim} (01/Mar/24 to 31/Mar/24).
    job.GRPCAP = QStringLiteral("{[.CONSNAME]|r_trim}");
    if (chkshowdatewithcons->isChecked())
        job.GRPCAP += QStringLiteral(" (") + from.format(QStringLiteral("dd/MMM/yy")) +
                      QStringLiteral(" to ") + to.format(QStringLiteral("dd/MMM/yy")) +
                      QStringLiteral(")");
    // A line left blank is passed on as empty text, so the later lines keep their positions.
    for (int i = 0; i < 6; ++i) job.footers[size_t(i)] = txtf[i]->text();
    job.extraspaceingrp = Chkextraspace->isChecked() ? 1 : 0;
    run(outputKind, cols, job);
}

}  // namespace reports
