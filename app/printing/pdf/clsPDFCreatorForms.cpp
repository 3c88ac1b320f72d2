// Form objects: content written once and painted at the start of the pages their
// options select, or wherever DrawObject names them.
#include "PdfSyntax.h"
#include "clsPDFCreator.h"
#include "platform/base/Error.h"

namespace printing {

namespace {

// Bits 1, 2 and 4 together win over bit 8, so 15 still paints page 1. Otherwise parity decides: 12
// (4 + 8) gives false for page 1, true for page 3 and false for page 2. Options 0 leaves the form
// to DrawObject alone.
bool paintedOn(int options, int page) {
    if ((options & 7) == 7) return true;
    if (page % 2 == 0) return (options & 2) != 0;
    return (options & 4) != 0 && !((options & 8) != 0 && page == 1);
}

}  // namespace

void clsPDFCreator::StartObject(const QString& Name, int Options) {
    requireState(State::Open, "StartObject");
    const std::string name = checkedName(Name, "form object");
    checkNewXObjectName(name, Name);
    requireObjects(2);
    const int n = BeginIndirectObject(0);
    std::string& o = out();
    o.append("<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /").append(name);
    o.append("\r/BBox ");
    putMarginBox();
    o.append("\r/Matrix [1 0 0 1 0 0]\r/Length ");
    // The stream's size is unknown until its content is written, so Length refers to the next
    // object number. No other object may be begun before endStream, or n + 1 would name the wrong
    // one.
    pdf::appendInteger(o, n + 1);
    o.append(" 0 R >>\rstream");
    endLine();
    beginStream();
    appendResource(formResources_, name, n);
    formObjects_.push_back({name, Options});
    xobjects_.emplace(name, XObject::Form);
    openForm_ = name;
    state_ = State::FormOpen;
}

void clsPDFCreator::EndObject() {
    requireState(State::FormOpen, "EndObject");
    endStream();
    openForm_.clear();
    state_ = State::Open;
}

void clsPDFCreator::DrawObject(const QString& Name) {
    requireContent("DrawObject");
    const std::string name = checkedName(Name, "form object");
    const auto it = xobjects_.find(name);
    if (it == xobjects_.end() || it->second != XObject::Form)
        refuse(QStringLiteral("DrawObject: no form object is started under the name %1").arg(Name));
    // Testing the open form is enough to rule out cycles: a form can name only forms started
    // earlier, and those are already closed.
    if (name == openForm_)  // a form painting itself would never end in a viewer
        refuse(QStringLiteral("DrawObject: the form object %1 cannot paint itself").arg(Name));
    out().append("/").append(name).append(" Do");
    endLine();
}

void clsPDFCreator::DrawPageObjects() {
    // Forms are painted in the order they were started, so a later one covers an earlier one. The
    // choice rests on pages_ already being the number of the page begun.
    for (const FormObject& f : formObjects_) {
        if (!paintedOn(f.Options, pages_)) continue;
        out().append("/").append(f.Name).append(" Do");
        endLine();
    }
}

}  // namespace printing
