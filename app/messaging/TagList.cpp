#include "app/messaging/TagList.h"

#include "platform/ui/Grid.h"

namespace messaging {

void ListTags(ui::Grid* grid, double captionTwips,
              std::initializer_list<std::pair<const char*, const char*>> tags) {
    grid->setCols(2);
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    grid->setTextMatrix(0, 0, QStringLiteral("Tags"));
    grid->setTextMatrix(0, 1, QStringLiteral("Value"));
    grid->setColWidth(0, captionTwips);
    grid->setColWidth(1, 0);
    for (const auto& [caption, tag] : tags)
        grid->addItem(QLatin1String(caption) + QLatin1Char('\t') + QLatin1String(tag));
}

}  // namespace messaging
