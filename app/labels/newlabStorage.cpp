// The designer's document commands: New, Open, Save, Settings, Print, Preview and
// the automatic label, the loading of a label onto the canvas and its ruler.
#include <QLabel>
#include <QPushButton>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/Statements.h"
#include "app/masters/LookupOrPick.h"
#include "newadd.h"
#include "newlab.h"
#include "newlprn.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace labels {

void newlab::newcomm_Click() {
    copy_.empty();
    newadd dialog(this);
    dialog.ttable = ttable1;
    dialog.exec();
    // Without a code mastcode ends up empty, a state in which savecomm_Click refuses to save and
    // closeEvent lets the window go.
    lcode = dialog.lcode.trimmed();
    mastcode = lcode;
    if (!mastcode.isEmpty()) showLabel(mastcode);
    loadmlabel(ttable1);
    wizcomm->show();
}

void newlab::opencomm_Click() {
    db::Recordset count;
    core::OpenRecordset(count, QStringLiteral("select count(*) from labelmast"));
    // Returns before the working copy is emptied, so the label on the canvas stays as it was.
    if (count.eof() || core::ToDbl(count.value(0)) <= 0) {
        ui::msgBox(QStringLiteral("No Labels are saved. Please add a new label"));
        return;
    }
    copy_.empty();
    masters::PickRequest r;
    r.keyType = QStringLiteral("S");
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("labelmast");
    r.listQuery = QStringLiteral("select * from labelmast");
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("code");
    r.caption = QStringLiteral("Select Label ");
    // No code is looked up first: the list is always shown.
    r.extraCondition = QStringLiteral("1 = 0");
    r.callingForm = this;
    lcode = masters::LookupOrPick(r).trimmed();
    mastcode = lcode;
    if (mastcode.isEmpty()) {
        wizcomm->show();
        return;
    }
    QString tablename;
    // Fills the working tables from the stored label and hands back its source table, which a
    // later save passes on again.
    copy_.copyStored(mastcode, &tablename);
    gridtable = tablename;
    // Must come before the items are loaded, because it deletes the item controls on the canvas.
    showLabel(mastcode);
    loadmlabel(QStringLiteral("labelmast"));
    for (const LabelItem& item : copy_.items(mastcode)) {
        const QString kind = item.type.trimmed().toUpper();
        if (kind == QLatin1String("L") && !item.scaption.trimmed().isEmpty())
            loadtext(item.top, item.left, item.width, item.height, item.code, item.scaption,
                     item.tag);
        else if (kind == QLatin1String("L"))
            loadfield(item.top, item.left, item.width, item.height, item.code, item.tag);
        else if (kind == QLatin1String("I"))
            loadimage(item.top, item.left, item.width, item.height, item.code);
    }
    wizcomm->show();
}

// Clears the canvas and restarts the field codes from their initial value; the code passed in
// plays no part.
void newlab::showLabel(const QString&) {
    clearItemControls();
    lastfldcode = QStringLiteral("MCD00000");
}

// Uses the same dialog as New, but hands it the current code. The items keep their places while
// the canvas and ruler are redrawn at the size read back.
void newlab::settcomm_Click() {
    newadd dialog(this);
    dialog.ttable = ttable1;
    dialog.lcode = lcode;
    dialog.Label11->hide();
    dialog.lmcode->hide();
    dialog.exec();
    lcode = dialog.lcode.trimmed();
    mastcode = lcode;
    loadmlabel(ttable1);
}

// Returns false only when there is no current label; a failing save leaves by exception, so
// callers must allow for both.
bool newlab::savecomm_Click() {
    if (mastcode.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("There is no label to save. Please add a new label or open one"));
        return false;
    }
    copy_.save(mastcode, gridtable);
    ui::msgBox(QStringLiteral("Saved"));
    return true;
}

void newlab::prncomm_Click() {
    // With no label the print screen opens without a save; with one, it opens only after the save
    // has gone through.
    if (!mastcode.trimmed().isEmpty() && !savecomm_Click()) return;
    auto* screen = new newlprn;
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
}

void newlab::prvcomm_Click() {
    if (!savecomm_Click()) return;
    LabelJob job;
    if (!OpenLabelJob(mastcode, QString(), job)) return;
    job.strow = 1;
    job.stcol = 1;
    labelPreview()(job);
}

// Works directly on the stored tables under the fixed code lab2*1, so the label open in the
// designer is not touched.
void newlab::cmdautolabel_Click() {
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("select * from labelmast where code = 'lab2*1'"));
    if (rs.eof() || rs.recordCount() <= 0) {
        core::InTransaction(core::SharedConnection(), [] {
            SaveAutoLabelSheet();
            SaveAutoLabelItems();
        });
        ui::msgBox(QStringLiteral("Data Saved Successfully"));
        return;
    }
    if (ui::msgBox(QStringLiteral("Auto Label is already exists \r\n Do you want to override?"),
                   ui::YesNo + ui::Question) != ui::Yes)
        return;
    // The old label goes only with the new one in its place.
    core::InTransaction(core::SharedConnection(), [] {
        core::ExecuteSql(QStringLiteral("delete from minilabel where mcode = 'lab2*1'"));
        core::ExecuteSql(QStringLiteral("delete from labelmast where code = 'lab2*1'"));
        SaveAutoLabelSheet();
        SaveAutoLabelItems();
    });
}

// The name labelmast selects the stored sheet, and other names lead to the working copy. If no row
// is found, the previous size and ruler stay.
void newlab::loadmlabel(const QString& table) {
    LabelSheet sheet;
    const bool found = table.compare(QLatin1String("labelmast"), Qt::CaseInsensitive) == 0
                           ? ReadLabelSheet(lcode, sheet)
                           : copy_.readSheet(lcode, sheet);
    if (!found) return;
    mainlabwid = sheet.width * 1440;
    mainlabht = sheet.height * 1440;
    scaledraw();
}

void newlab::scaledraw() {
    Frame2->setGeometry(0, ui::twipsToPixels(kCanvasTop), ui::twipsToPixels(mainlabwid),
                        ui::twipsToPixels(mainlabht));
    Frame2->show();
    ruler_.clear();
    // Steps are 144 twips, a tenth of an inch: a full inch gets a tick of 480, a half inch 240,
    // the rest 120.
    auto tick = [](int step) { return step % 1440 == 0 ? 480 : step % 720 == 0 ? 240 : 120; };
    const int width = int(std::lround(mainlabwid));
    const int height = int(std::lround(mainlabht));
    ruler_.emplace_back(0, 2880, width, 2880);
    // A width of 5000 gives 35 ticks, the last at 4896. The longest reach 2880 + 480 = 3360, one
    // twip above the canvas.
    for (int x = 0; x <= width; x += 144) ruler_.emplace_back(x, 2880, x, 2880 + tick(x));
    for (int y = 0; y <= height; y += 144)
        ruler_.emplace_back(width, 3360 + y, width + tick(y), 3360 + y);
    ruler_.emplace_back(width, 3360, width, 3360 + height);
    lcount = int(ruler_.size());
    rulerShown_ = true;
    // Needs Frame2 shown and the new size set, since both enter the window's height.
    layOut();
    update();
}

// Takes inches and makes only the control, as the row is already in the working copy. A blank
// caption falls back to the tag with "&" in front.
void newlab::loadtext(double top, double left, double width, double height, const QString& code,
                      const QString& caption, const QString& tag) {
    ++labcount;
    QLabel* item =
        newItem(minilab, caption.trimmed().isEmpty() ? QStringLiteral("&") + tag : caption, code);
    place(item, top * 1440, left * 1440, width * 1440, height * 1440);
}

void newlab::loadfield(double top, double left, double width, double height, const QString& code,
                       const QString& tag) {
    ++fldcount;
    QLabel* item = newItem(fieldlab, QStringLiteral("&") + tag, code);
    place(item, top * 1440, left * 1440, width * 1440, height * 1440);
}

// The canvas has a single barcode control, which is reused here instead of a new one being made
// through newItem; smcode is therefore set by hand.
void newlab::loadimage(double top, double left, double width, double height, const QString& code) {
    talbar->setText(QStringLiteral("Barcode"));
    talbar->setFont(itemFont_);
    talbar->setProperty("itemTag", code.trimmed());
    place(talbar, top * 1440, left * 1440, width * 1440, height * 1440);
    talbar->show();
    smcode = code.trimmed();
}

}  // namespace labels
