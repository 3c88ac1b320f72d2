#pragma once
#include <QWidget>

namespace rtf {
class RichTextBox;
}

namespace printing {

// The hidden form of the conversions: one rich-text box, RT1, and nothing else.
// A caller creates an instance, assigns RTF to RT1, reads RT1's Text and
// destroys the instance; the form is never shown. Code that only wants the
// plain text calls rtf::toPlainText, which gives the same text without a widget.
class RtfFormat : public QWidget {
    Q_OBJECT
public:
    explicit RtfFormat(QWidget* parent = nullptr);

    rtf::RichTextBox& RT1() const { return *rt1_; }

private:
    rtf::RichTextBox* rt1_;
};

}  // namespace printing
