/*
 * Builds a hidden widget around a rich-text box that is its child, so Qt deletes the box together
 * with the widget.
 */
#include "RtfFormat.h"

#include "platform/rtf/RichTextBox.h"

namespace printing {

RtfFormat::RtfFormat(QWidget* parent) : QWidget(parent), rt1_(new rtf::RichTextBox(this)) {
    setObjectName(QStringLiteral("RtfFormat"));
    rt1_->setObjectName(QStringLiteral("RT1"));
    setVisible(false);
}

}  // namespace printing
