#pragma once
#include <initializer_list>
#include <utility>

namespace ui {
class Grid;
}

namespace messaging {

// The predefined tags of a message settings screen: a heading row, then a row a
// tag with its caption in the first column and the tag itself in a hidden second
// one, the caption column `captionTwips` wide.
void ListTags(ui::Grid* grid, double captionTwips,
              std::initializer_list<std::pair<const char*, const char*>> tags);

}  // namespace messaging
