/*
 * Chooses a field's editor from its column type first and its flags second, and looks up the
 * description shown for a field's code; the two functions share no state.
 */
#include "txprops.h"

#include <QLabel>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/ValueTests.h"
#include "platform/db/Connection.h"
#include "platform/ui/Twips.h"

namespace masters {

// Flags count only within their type: a numeric column with iscombo set is still a NumberBox, and
// a text column with both iscombo and isRTF set becomes a ComboBox.
EditorKind EditorKindOf(int datatype, bool ischeckbox, bool isColorBox, bool iscombo, bool isRTF) {
    if (core::IsNumericType(datatype)) {
        if (ischeckbox) return EditorKind::CheckBox;
        if (isColorBox) return EditorKind::ColorBox;
        return EditorKind::NumberBox;
    }
    if (core::IsDateType(datatype)) return EditorKind::DatePicker;
    if (iscombo) return EditorKind::ComboBox;
    if (isRTF) return EditorKind::RichText;
    return EditorKind::TextBox;
}

void txprops::refreshDecrip(db::Connection* conn) {
    QString text;
    if (!CURRVAL.trimmed().isEmpty()) {
        // The table name has to be joined into the SQL because a placeholder can stand only for a
        // value; the code itself is bound.
        db::Recordset rs = core::ConnOr(conn).query(
            QStringLiteral("select name from ") + mtable + QStringLiteral(" where code = ?"),
            {base::Value(CURRVAL)});
        if (!rs.eof()) text = core::ToStr(rs.value(0)).trimmed();
    }
    if (!descrpcont) return;
    // The label is sized at 125 twips a character, so 10 characters ask for 1250 twips and an
    // empty text for 0.
    descrpcont->setFixedWidth(ui::twipsToPixels(int(text.size()) * 125));
    QFont f = descrpcont->font();
    f.setBold(false);
    descrpcont->setFont(f);
    descrpcont->setText(text);
}

}  // namespace masters
