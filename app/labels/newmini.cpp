/*
 * Lets a user edit one text or barcode item of a label on top of the shared fields of
 * LabelItemEntry. load() fills the fields from the item's stored row, rowColumns() and
 * addBarcodeColumns() turn them back into column values, and handBack() copies them into plain
 * members that outlast the editing. Two members steer this: mtype picks the column that takes the
 * caption, and sf3 decides whether the barcode fields are read and written. Both must be set
 * before the row is loaded or its columns are collected.
 */
#include "newmini.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "LabelSheet.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"
#include "app/core/TextUtilities.h"
#include "zvTextBox.h"

namespace labels {

newmini::newmini(QWidget* parent)
    : LabelItemEntry("newmini", "Mini Entry", "Caption ::", "Exit", parent) {
    barcodeSection = new QWidget(Frame1);
    barcodeSection->setObjectName(QStringLiteral("barcodeSection"));
    auto* grid = new QGridLayout(barcodeSection);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Select Symbology ::"), barcodeSection), 0, 0);
    Combo1 = new QComboBox(barcodeSection);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("0-bcCode39"), QStringLiteral("3-bcCodebar"),
                      QStringLiteral("4-bcCode93"), QStringLiteral("5-bcCode128"),
                      QStringLiteral("18-bcMaxicode")});
    Combo1->setCurrentIndex(0);
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Enter Narrow Bar Width ::"), barcodeSection), 1, 0);
    nbarwidth = new QLineEdit(barcodeSection);
    nbarwidth->setObjectName(QStringLiteral("nbarwidth"));
    grid->addWidget(nbarwidth, 1, 1);
    // Starts hidden because sf3 is still false while the constructor runs; load() shows the
    // section once the flag is known.
    frameGrid()->addWidget(barcodeSection, 7, 0, 1, 2);
    barcodeSection->hide();
}

void newmini::load() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select * from ") + ttable + QStringLiteral(" where code = ? and mcode = ?"),
        {code.trimmed(), mcode.trimmed()});
    // Without a stored row the fields keep what they already hold.
    if (rs.eof()) return;
    const LabelItem item = ItemFromRecord(rs);
    // An item with a blank caption shows its tag instead, the column where rowColumns() keeps the
    // text of an "I" item.
    lcaption->setText(item.scaption.trimmed().isEmpty() ? item.tag.trimmed() : item.scaption);
    // A text item made by "Text" has no character count yet: it would print nothing,
    // so it opens with as many as a field item. A stored 0 stays.
    const bool counted = !rs.value(QStringLiteral("nochar")).isNullOrEmpty();
    loadCommon(item.top, item.left, item.width, item.height, counted ? item.nochar : 30,
               item.fontname, item.fontsize);
    if (!sf3) return;
    barcodeSection->show();
    nbarwidth->setText(QString::number(item.nbarwidth));
    const QString symb = core::ToStr(rs.value(QStringLiteral("symb"))).trimmed();
    if (symb.isEmpty()) return;
    // From the first entry on, stopping at the last when no entry has the code.
    int i = 0;
    // The stored code is brought to integer text and compared with the part before the dash: 5
    // matches "5-bcCode128" at i = 3, while a code not in the list, such as 7, ends at i = 4.
    while (i < Combo1->count() - 1 && core::Token(1, Combo1->itemText(i), QLatin1Char('-')) !=
                                          QString::number(int(core::ToDbl(base::Value(symb)))))
        ++i;
    Combo1->setCurrentIndex(i);
}

void newmini::rowColumns(core::ColumnValues& cols) {
    core::AddColumnValue(cols, QStringLiteral("type"), mtype);
    // The comparison ignores case and outer blanks. A type other than "L" or "I" adds no caption
    // column.
    const QString kind = mtype.trimmed().toUpper();
    if (kind == QLatin1String("L"))
        core::AddColumnValue(cols, QStringLiteral("scaption"), lcaption->text());
    else if (kind == QLatin1String("I"))
        core::AddColumnValue(cols, QStringLiteral("tag"), lcaption->text().trimmed());
}

void newmini::addBarcodeColumns(core::ColumnValues& cols) {
    if (!sf3) return;
    // A blank width adds no column at all, which keeps it apart from an entered 0.
    if (!nbarwidth->text().trimmed().isEmpty())
        core::AddColumnValue(cols, QStringLiteral("nbarwidth"),
                             core::ToDbl(base::Value(nbarwidth->text())));
    // Just the number before the dash is stored, 18 for "18-bcMaxicode"; load() finds the entry
    // again by it.
    core::AddColumnValue(
        cols, QStringLiteral("symb"),
        core::ToDbl(base::Value(core::Token(1, Combo1->currentText(), QLatin1Char('-')))));
}

void newmini::handBack() {
    mcap = lcaption->text();
    mtop = core::ToDbl(base::Value(ltop->text()));
    mleft = core::ToDbl(base::Value(lleft->text()));
    mwidth = core::ToDbl(base::Value(lwidth->text()));
    mheight = core::ToDbl(base::Value(lheight->text()));
}

QString newmini::emptyCaptionMessage() const {
    return QStringLiteral("Caption cannot be empty");
}

}  // namespace labels
