#include "app/printing/spaceset.h"

#include "app/core/Formatting.h"
#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"

namespace printing {

QString spaceset::cell(const QString& value, bool showinstringform, bool forCaption) const {
    const int width = std::max(0, length);
    QString v = value;
    if (UNDERLINE) {
        // The codes count towards the width, but the value is cut, never its
        // closing code: an underline left on would run on through the rest of the
        // line and into later jobs. The stored value is left as it is, so asking
        // twice gives the same cell. A cell too narrow for both codes goes plain.
        const QString& on = PrinterCode(UnderlineOn);
        const QString& off = PrinterCode(UnderlineOff);
        const int room = width - int(on.size()) - int(off.size());
        v = room > 0 ? on + value.trimmed().left(room) + off : value.trimmed();
    }
    QString aligned;
    if (CURRTYPE != QLatin1String("N"))
        aligned = core::LeftJustify(base::Value(v), width);
    else if (forCaption)
        aligned = core::RightJustify(base::Value(v), width);
    else if (showinstringform)
        aligned = core::LeftJustify(base::Value(v), width);
    else if (REQDEC)
        aligned = core::FormatAmount(base::Value(v), core::DecimalForm, false, showzero, width,
                                     false, true, -1, false, false);
    else
        aligned = core::RightJustify(base::Value(v), width);
    return aligned + FILLER;
}

QString spaceset::RETSTRING(bool showinstringform, bool FORCaptionPurpose) const {
    const QString result = cell(CURRVAL, showinstringform, FORCaptionPurpose);
    if (BOLD && !result.trimmed().isEmpty())
        return PrinterCode(DoubleStrikeOn) + result + PrinterCode(DoubleStrikeOff);
    return result;
}

QString spaceset::RETSTRINGSecondLine(bool showinstringform) const {
    const QString result = cell(SecondLine, showinstringform, false);
    if (BOLD) return PrinterCode(DoubleStrikeOn) + result + PrinterCode(DoubleStrikeOff);
    return result;
}

}  // namespace printing
