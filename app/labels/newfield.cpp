#include "newfield.h"

#include <QLineEdit>

#include "LabelSheet.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"
#include "zvTextBox.h"

namespace labels {

newfield::newfield(QWidget* parent)
    : LabelItemEntry("newfield", "Field Details", "Field Name ::", "E&xit", parent) {}

void newfield::load() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select * from ") + ttable + QStringLiteral(" where code = ? and mcode = ?"),
        {code.trimmed(), mcode.trimmed()});
    // A field item without a font of its own prints in Arial at 10 points.
    ftext->setText(fontText(QStringLiteral("ARial"), 10));
    if (rs.eof()) return;
    const LabelItem item = ItemFromRecord(rs);
    lcaption->setText(item.tag);
    loadCommon(item.top, item.left, item.width, item.height, item.nochar > 0 ? item.nochar : 30,
               item.fontname, item.fontsize);
}

void newfield::rowColumns(core::ColumnValues& cols) {
    core::AddColumnValue(cols, QStringLiteral("type"), QStringLiteral("L"));
    core::AddColumnValue(cols, QStringLiteral("tag"), lcaption->text().trimmed());
}

void newfield::handBack() {
    fcap = QStringLiteral("&") + lcaption->text().trimmed();
    ftop = core::ToDbl(base::Value(ltop->text()));
    fleft = core::ToDbl(base::Value(lleft->text()));
    fwidth = core::ToDbl(base::Value(lwidth->text()));
    fheight = core::ToDbl(base::Value(lheight->text()));
}

QString newfield::emptyCaptionMessage() const {
    return QStringLiteral("Field name cannot be empty");
}

}  // namespace labels
