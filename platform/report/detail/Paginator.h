#pragma once
#include <vector>

#include "../Layout.h"
#include "Stream.h"

namespace report::detail {

// Places a report's formatted bands on pages: the report header before the page
// header of the first page, the page header and footer on every page, group
// headers again on the pages where their group goes on, keep-together of
// sections, records and groups, new pages before sections, sections at the foot
// of the page, and bands split between their objects' lines where they may be.
// Lines and boxes that span sections are drawn per page segment. Page numbers
// are filled in once the number of pages is known.
class Paginator {
public:
    static Layout run(Report& report);

private:
    struct Span {
        const ReportObject* design = nullptr;
        ReportObject props{ObjectKind::Line, nullptr};
        Twips x1 = 0, x2 = 0, startY = 0;
        bool openTop = false;
        bool pageFrame = false;  // begun in the page header, ends in a later area
    };
    struct Frame {
        std::vector<int> headers;
        bool repeat = false;
        bool hasBody = false;
        Twips indent = 0;
    };
    struct Special {
        int page = 0;
        size_t item = 0;
        ReportObject props{ObjectKind::Special, nullptr};
    };

    explicit Paginator(Report& report);
    Layout layOut();
    void startPage(int row);
    void finishPage();
    void newPage();
    void placePageHeader(int row);
    void placeBand(const Band& band);
    void placeFixed(const Band& band, Twips indent, bool repeated);
    void emitSlice(const Band& band, Twips from, Twips to, Twips at, Twips indent, bool repeated);
    Twips findBreak(const Band& band, Twips from, Twips limit) const;
    void closeSpan(size_t index, Twips endY, bool openBottom);
    void emitSpanSegment(const Span& span, Twips y1, Twips y2, bool openTop, bool openBottom);
    void closeSpansAt(const Section* end, Twips y);
    void fillSpecials();
    PlacedItem itemFor(const Piece& piece, const Band& band) const;
    Twips indent() const { return indents_.empty() ? 0 : indents_.back(); }

    Report& report_;
    StreamBuilder builder_;
    Stream stream_;
    Layout layout_;
    Twips y_ = 0, bodyTop_ = 0, bodyBottom_ = 0;
    bool pageHasBody_ = false;
    bool pageHeaderPending_ = false;
    int currentRow_ = -1;
    std::vector<Band> pageFooter_;
    std::vector<Span> spans_;
    std::vector<Frame> frames_;
    std::vector<Twips> indents_;
    std::vector<Special> specials_;
};

}  // namespace report::detail
