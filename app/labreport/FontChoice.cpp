#include "FontChoice.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <charconv>

#include "app/core/Conversions.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Prompter.h"

namespace labreport {

QString ShortestSizeText(double points) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, float(points)).ptr;
    return QString::fromLatin1(buffer, int(end - buffer));
}

std::optional<FontSetting> ChooseFont(const QString& face, const QString& size, bool bold) {
    // A face this workstation lacks (a stored "Arial") opens the dialog on the font
    // that stands in for it, and keeping that font keeps the stored name: an OK
    // without a change must not rewrite the setting.
    const QString shown =
        face.isEmpty() || QFontDatabase::hasFamily(face) ? face : QFontInfo(QFont(face)).family();
    QFont initial(shown);
    initial.setBold(bold);
    // QFont refuses a size of 0 or less; the dialog then opens on its own size.
    const float points = float(core::ToDbl(base::Value(size)));
    if (points > 0) initial.setPointSizeF(points);
    const std::optional<QFont> chosen = ui::prompter().fontFaceAndSize(initial);
    if (!chosen) return std::nullopt;
    return FontSetting{chosen->family() == shown ? face : chosen->family(),
                       ShortestSizeText(chosen->pointSizeF())};
}

bool ChooseFont(QLabel* sample, zvTextBox* sizeBox) {
    const QFont current = sample->font();
    const std::optional<FontSetting> chosen =
        ChooseFont(current.family(), sizeBox->text(), current.bold());
    if (!chosen) return false;
    QFont shown = current;
    shown.setFamily(chosen->face);
    sample->setFont(shown);
    sizeBox->setText(chosen->size);
    return true;
}

}  // namespace labreport
