/*
 * Turns the stream of bands made by the builder into pages of placed items. A first pass totals
 * the heights of groups and records; a second walks the stream, moves y_ down the page and starts
 * a new page when something does not fit. Lines and boxes that cross sections are held in spans_
 * while open and drawn as one segment a page. Page numbers are filled in last, when the page count
 * is known. Each page runs from startPage(), which fixes the body's limits, to finishPage(), which
 * places the footer.
 */
#include "Paginator.h"

#include <algorithm>

#include "../Area.h"

namespace report::detail {

namespace {
bool isRule(const Piece& p) {
    return p.props.kind() == ObjectKind::Line || p.props.kind() == ObjectKind::Box;
}
}  // namespace

Paginator::Paginator(Report& report) : report_(report), builder_(report) {}

Layout Paginator::run(Report& report) {
    Paginator p(report);
    return p.layOut();
}

Layout Paginator::layOut() {
    builder_.build(stream_, true);
    // The height of every group and record, for keeping them together.
    std::vector<size_t> open;
    // Open groups and records form a stack, and a band adds its height to each of them, so an
    // outer group's total includes its inner groups. A header of 300, two records of 240 and a
    // footer of 300 give 1080. The second pass needs these totals at the begin entries, before the
    // bands themselves are reached.
    for (size_t i = 0; i < stream_.entries.size(); ++i) {
        Entry& e = stream_.entries[i];
        switch (e.kind) {
            case Entry::Kind::GroupBegin:
            case Entry::Kind::RecordBegin:
                open.push_back(i);
                break;
            case Entry::Kind::GroupEnd:
            case Entry::Kind::RecordEnd:
                if (!open.empty()) open.pop_back();
                break;
            case Entry::Kind::Band: {
                const Band& b = stream_.bands[size_t(e.band)];
                if (!b.suppressed)
                    for (size_t o : open) stream_.entries[o].total += b.height;
                break;
            }
            default:
                break;
        }
    }

    layout_.pageWidth = report_.pageWidth();
    layout_.pageHeight = report_.pageHeight();
    const auto& rows = builder_.rows();
    // A row of -1 stands for a report without rows.
    startPage(rows.empty() ? -1 : rows.front());
    for (const Entry& e : stream_.entries) {
        // The first page's header comes after the report header, before anything else.
        const bool reportHeader =
            e.kind == Entry::Kind::Band && stream_.bands[size_t(e.band)].reportHeader;
        // If the report header itself runs on to a second page, startPage() places the page header
        // there and clears the flag, so it is not placed again here.
        if (pageHeaderPending_ && !reportHeader) placePageHeader(rows.empty() ? -1 : rows.front());
        switch (e.kind) {
            case Entry::Kind::GroupBegin:
                // Unlike a record, a group moves to a new page even when its total is more than
                // one page holds. The move comes before the frame is pushed, so the group's own
                // header is not among those repeated on that page.
                if (e.keep && pageHasBody_ && y_ + e.total > bodyBottom_) newPage();
                frames_.push_back({e.headers, e.repeat, false, indent()});
                break;
            case Entry::Kind::GroupEnd:
                if (!frames_.empty()) frames_.pop_back();
                break;
            case Entry::Kind::RecordBegin:
                // A record taller than the body would not fit on the next page either, so it stays
                // here and its bands break where they can.
                if (e.keep && pageHasBody_ && y_ + e.total > bodyBottom_ &&
                    e.total <= bodyBottom_ - bodyTop_)
                    newPage();
                break;
            case Entry::Kind::IndentBegin:
                indents_.push_back(indent() + e.indent);
                break;
            case Entry::Kind::IndentEnd:
                if (!indents_.empty()) indents_.pop_back();
                break;
            case Entry::Kind::Band: {
                const int index = e.band;
                // A group has body once a band other than its header prints: from then
                // on its header repeats on a new page, also one this band starts.
                if (!frames_.empty()) {
                    Frame& top = frames_.back();
                    if (std::find(top.headers.begin(), top.headers.end(), index) ==
                        top.headers.end())
                        top.hasBody = true;
                    // For the outer groups any band of an inner group counts as body, its header
                    // included. The flags must be set before placeBand(), which may start the page
                    // that reads them.
                    for (size_t f = 0; f + 1 < frames_.size(); ++f) frames_[f].hasBody = true;
                }
                placeBand(stream_.bands[size_t(index)]);
                break;
            }
            case Entry::Kind::RecordEnd:
                break;
        }
    }
    // Reached when the stream is empty or holds nothing after the report header; the page still
    // gets its header.
    if (pageHeaderPending_) placePageHeader(rows.empty() ? -1 : rows.front());
    // Whatever is still open ends where the report ends.
    while (!spans_.empty()) closeSpan(spans_.size() - 1, y_, false);
    finishPage();
    // Must come after the last page is finished, since the total is taken from the number of
    // pages.
    fillSpecials();
    // The layout is moved out, so a paginator serves one run.
    return std::move(layout_);
}

// The footer sections are formatted first because their height sets the body's lower limit; they
// are kept in pageFooter_ until finishPage() places them. With a page height of 15840, a bottom
// margin of 720 and footers of 300 and 240, the body ends at 14580. Page header, repeated group
// headers and carried spans follow in that order, each starting where the one before left y_.
void Paginator::startPage(int row) {
    layout_.pages.emplace_back();
    y_ = report_.topMargin();
    pageFooter_.clear();
    Twips footer = 0;
    const Area& pf = report_.pageFooter();
    for (int s = 1; s <= pf.count(); ++s) {
        pageFooter_.push_back(builder_.formatBand(pf.section(s), row));
        if (!pageFooter_.back().suppressed) footer += pageFooter_.back().height;
    }
    bodyBottom_ = report_.pageHeight() - report_.bottomMargin() - footer;
    // Spans carried over from the page before start again below the page's headers;
    // the page header's own frames start again with it.
    std::vector<Span> carried;
    // The page frames are left out because placing the page header opens them anew; carrying them
    // too would draw them twice.
    for (Span& s : spans_)
        if (!s.pageFrame) carried.push_back(std::move(s));
    spans_.clear();
    if (layout_.pages.size() == 1)
        pageHeaderPending_ = true;  // after the report header
    else
        placePageHeader(row);
    // Frames are stacked from the outermost group inwards, so the repeated headers print in that
    // order, each at the indent its group began with.
    for (const Frame& f : frames_)
        if (f.repeat && f.hasBody)
            for (int b : f.headers) placeFixed(stream_.bands[size_t(b)], f.indent, true);
    for (size_t i = spans_.size(); i-- > 0;)
        if (!spans_[i].pageFrame) closeSpan(i, y_, false);
    for (Span& s : carried) {
        // The new segment begins below the headers, and its open top marks a box as continued from
        // the page before.
        s.startY = y_;
        s.openTop = true;
        spans_.push_back(std::move(s));
    }
    // Taken after the repeated headers, so the keep-together tests measure the room that is really
    // left for bands on such a page.
    bodyTop_ = y_;
    // Many page breaks depend on this flag: without body on the page, a further break would leave
    // an empty page or repeat without end.
    pageHasBody_ = false;
}

void Paginator::placePageHeader(int row) {
    pageHeaderPending_ = false;
    const Area& ph = report_.pageHeader();
    std::vector<Span> carried;
    // Spans already open are set aside so that the loops below see only those the header itself
    // opens; they are put back at the end.
    carried.swap(spans_);
    for (int s = 1; s <= ph.count(); ++s)
        placeFixed(builder_.formatBand(ph.section(s), row), 0, false);
    // A span that ends in a later area frames the page below the header: it stays
    // open until its end section or the page's end, and is drawn again on each page.
    for (size_t i = spans_.size(); i-- > 0;) {
        const Section* end = spans_[i].props.endSection();
        bool inHeader = end == nullptr;
        // A span without an end section counts as ending in the header.
        for (int s = 1; s <= ph.count() && !inHeader; ++s) inHeader = &ph.section(s) == end;
        if (inHeader)
            closeSpan(i, y_, false);
        else
            spans_[i].pageFrame = true;
    }
    for (Span& s : carried) spans_.push_back(std::move(s));
    // On the first page startPage() measured the body's top before the header was there, so it is
    // measured again.
    if (layout_.pages.size() == 1) bodyTop_ = y_;
}

// The open spans are copied first because closeSpan() removes them from spans_. Each is drawn down
// to y_, an ordinary box with an open bottom and a page frame with a closed one. The footer then
// starts with an empty list, so what it opens ends with it, and the copy is handed to startPage().
void Paginator::finishPage() {
    // Spans going on to the next page end here for this page.
    std::vector<Span> carried = spans_;
    for (size_t i = spans_.size(); i-- > 0;) closeSpan(i, y_, !spans_[i].pageFrame);
    // The footer sits at the foot of the page however little the body filled.
    y_ = bodyBottom_;
    for (const Band& b : pageFooter_) placeFixed(b, 0, false);
    while (!spans_.empty()) closeSpan(spans_.size() - 1, y_, false);
    spans_ = std::move(carried);
}

void Paginator::newPage() {
    finishPage();
    startPage(currentRow_);
}

void Paginator::placeBand(const Band& band) {
    // Set before any newPage() below, so that the new page's header and footer are formatted with
    // the row of the band that starts it. A band without a row keeps the last one.
    if (band.row >= 0) currentRow_ = band.row;
    if (band.suppressed) {
        // A span that ends in a dropped section ends where the section would have been.
        closeSpansAt(band.section, y_);
        return;
    }
    if (band.newPageBefore && pageHasBody_) newPage();
    if (band.printAtBottom) {
        // With the body ending at 14000, a band of 600 must start at 13400; if y_ is already 13600
        // it goes to the next page.
        if (bodyBottom_ - band.height < y_ && pageHasBody_) newPage();
        // The maximum keeps a band taller than the room from being moved up over what is already
        // placed.
        y_ = qMax(y_, bodyBottom_ - band.height);
    }
    // Moving helps only if the whole band fits into an empty body; a taller one is split from
    // here.
    if (band.height > bodyBottom_ - y_ && band.keepTogether && pageHasBody_ &&
        band.height <= bodyBottom_ - bodyTop_)
        newPage();
    // The part of the band above offset is already placed. A band of 1000 with 600 left and a
    // break at 480 prints 0 to 480 here and 480 to 1000 on the next page.
    Twips offset = 0;
    for (;;) {
        const Twips avail = bodyBottom_ - y_;
        if (band.height - offset <= avail) {
            emitSlice(band, offset, band.height, y_, indent(), false);
            y_ += band.height - offset;
            break;
        }
        Twips cut = findBreak(band, offset, offset + avail);
        if (cut <= offset) {
            // Without an allowed break the same offset is tried again on a fresh page. That page
            // has no body yet, so a second failure falls through to the forced cut.
            if (pageHasBody_) {
                newPage();
                continue;
            }
            // At least one twip is taken even when no room is left, so the loop moves on.
            cut = offset + qMax(avail, Twips(1));  // taller than a page: cut where the page ends
        }
        emitSlice(band, offset, cut, y_, indent(), false);
        y_ += cut - offset;
        pageHasBody_ = true;
        newPage();
        offset = cut;
    }
    // An empty band of height 0 does not count as body and so causes no page break later.
    if (band.height > 0 || !band.pieces.empty()) pageHasBody_ = true;
}

// Places a band whole, without testing the room. The header and footer code relies on this: a page
// break from here would call startPage() or finishPage() while they are still running.
void Paginator::placeFixed(const Band& band, Twips indent, bool repeated) {
    if (band.suppressed) {
        // A repeated header leaves the open spans alone, since its end was dealt with where it
        // first printed.
        if (!repeated) closeSpansAt(band.section, y_);
        return;
    }
    emitSlice(band, 0, band.height, y_, indent, repeated);
    y_ += band.height;
}

// Gives the lowest cut after from and up to limit that goes through no piece except between two
// text lines, or from itself when there is none.
Twips Paginator::findBreak(const Band& band, Twips from, Twips limit) const {
    // A text kept together that is taller than a whole page starts a page of its own
    // and is split from there all the same.
    const Twips pageRoom = bodyBottom_ - bodyTop_;
    auto splittable = [&](const Piece& p) {
        return p.text && (p.splittable || (p.height > pageRoom && (p.top < from || !pageHasBody_)));
    };
    // The limit is tried as well, since it may fall in a gap between pieces.
    std::vector<Twips> candidates{limit};
    for (const Piece& p : band.pieces) {
        // Lines, boxes and spans may be cut at any height, because emitSlice() clips them or draws
        // them in segments.
        if (p.spanning || isRule(p)) continue;
        candidates.push_back(p.top);
        candidates.push_back(p.top + p.height);
        if (splittable(p))
            for (Twips b : p.text->lineBottoms()) candidates.push_back(p.top + b);
    }
    Twips best = from;
    for (Twips c : candidates) {
        if (c <= best || c > limit) continue;
        bool ok = true;
        for (const Piece& p : band.pieces) {
            if (p.spanning || isRule(p)) continue;
            // A cut exactly at a piece's top or bottom does not go through it.
            if (!(p.top < c && c < p.top + p.height)) continue;
            if (!splittable(p)) {
                ok = false;
                break;
            }
            const std::vector<Twips>& lines = p.text->lineBottoms();
            // The search needs the line bottoms in ascending order. For a text at top 100 with
            // lines ending at 240 and 480, a cut at 340 is allowed, but a picture reaching from 0
            // to 400 beside it rules that cut out.
            if (!std::binary_search(lines.begin(), lines.end(), c - p.top)) {
                ok = false;
                break;
            }
        }
        if (ok) best = c;
    }
    return best;
}

PlacedItem Paginator::itemFor(const Piece& p, const Band& band) const {
    PlacedItem item;
    item.section = band.label;
    item.name = p.props.name();
    item.font = p.props.font();
    return item;
}

// Places the part of a band between from and to, with from landing at page height at; a height h
// in the band therefore becomes at + h - from. New spans are opened before the ending ones are
// closed.
void Paginator::emitSlice(const Band& band, Twips from, Twips to, Twips at, Twips indent,
                          bool repeated) {
    Page& page = layout_.pages.back();
    const Twips x0 = report_.leftMargin() + indent;
    const bool last = to >= band.height;
    for (const Piece& p : band.pieces) {
        const ReportObject& o = p.props;
        if (p.spanning) {
            // A span opens in the slice that holds its top, so a split band opens it once; the
            // last slice also takes tops at or below the band's bottom.
            if (repeated || p.top < from || (p.top >= to && !last)) continue;
            Span s;
            s.design = p.design;
            s.props = o;
            s.x1 = x0 + o.left();
            s.x2 = x0 + o.right();
            s.startY = at + p.top - from;
            spans_.push_back(s);
            continue;
        }
        const Twips top = p.top, bottom = p.top + p.height;
        const bool horizontalLine = o.kind() == ObjectKind::Line && o.top() == o.bottom();
        // A piece with height is drawn in every slice it overlaps. One without height belongs to a
        // single slice: at 480 with a cut at 480 it goes to the second, and at the band's very
        // bottom to the last.
        const bool include = p.height > 0 ? top < to && bottom > from
                                          : top >= from && (top < to || (last && top == to));
        if (!include) continue;
        const Twips vs = qMax(top, from), ve = qMin(bottom, to);
        PlacedItem item = itemFor(p, band);
        const Twips x = x0 + o.left();
        switch (o.kind()) {
            case ObjectKind::Line: {
                item.kind = PlacedItem::Kind::Line;
                item.colour = o.lineColour();
                item.thickness = o.lineThickness();
                item.style = o.lineStyle();
                if (horizontalLine) {
                    const Twips ly = at + top - from;
                    item.line = QLine(x, ly, x0 + o.right(), ly);
                } else {
                    item.line = QLine(x, at + vs - from, x, at + ve - from);
                }
                item.rect = QRect(item.line.p1(), item.line.p2()).normalized();
                break;
            }
            case ObjectKind::Box: {
                item.kind = PlacedItem::Kind::Box;
                const Twips x2 = x0 + o.right();
                item.rect = QRect(qMin(x, x2), at + vs - from, qAbs(x2 - x), ve - vs);
                item.colour = o.lineColour();
                item.backColour = o.fillColour();
                item.thickness = o.lineThickness();
                item.style = o.lineStyle();
                item.shadow = o.dropShadow();
                item.cornerWidth = o.cornerWidth();
                item.cornerHeight = o.cornerHeight();
                // The edge where a box was cut is marked open, so the parts on two pages read as
                // one box.
                item.openTop = top < from;
                item.openBottom = bottom > to;
                break;
            }
            case ObjectKind::Picture:
                item.kind = PlacedItem::Kind::Picture;
                item.rect = QRect(x, at + vs - from, p.width, ve - vs);
                // How far into the picture this slice starts: a picture at top 100 in a slice from
                // 480 starts 380 down. The full height is kept beside it, as the rectangle covers
                // the slice alone.
                item.sliceTop = vs - top;
                item.picture = o.picture();
                item.pictureHeight = p.height;
                break;
            default:
                item.kind = PlacedItem::Kind::Text;
                item.rect = QRect(x, at + vs - from, p.width, ve - vs);
                item.text = p.text;
                item.sliceTop = vs - top;
                item.plainText = p.text ? p.text->plainText() : QString();
                item.colour = o.textColour();
                item.backColour = o.backColour();
                if (p.special) {
                    item.special = true;
                    item.specialKind = o.specialKind();
                    // The item is pushed after the switch, so the current size is the index it
                    // will get. Its text is replaced in fillSpecials().
                    specials_.push_back({int(layout_.pages.size() - 1), page.items.size(), o});
                }
                break;
        }
        page.items.push_back(std::move(item));
    }
    if (repeated) return;
    // Spans that end in this section end here, at their bottom within it.
    for (size_t i = spans_.size(); i-- > 0;) {
        // Walking backwards keeps the indexes still to come valid when closeSpan() erases one.
        const Span& s = spans_[i];
        if (s.props.endSection() != band.section) continue;
        const Twips end = s.props.extendToBottom() ? band.height : s.props.bottom();
        // An end below this slice waits for a later one, but the last slice takes it and cuts it
        // off at the band's bottom.
        if (end < from || (end > to && !last)) continue;
        closeSpan(i, at + qMin(end, to) - from, false);
    }
}

void Paginator::closeSpansAt(const Section* end, Twips y) {
    for (size_t i = spans_.size(); i-- > 0;)
        if (spans_[i].props.endSection() == end) closeSpan(i, y, false);
}

void Paginator::closeSpan(size_t index, Twips endY, bool openBottom) {
    // Copied because the erase removes the original. The maximum below keeps a segment from ending
    // above its start.
    const Span s = spans_[index];
    spans_.erase(spans_.begin() + std::ptrdiff_t(index));
    emitSpanSegment(s, s.startY, qMax(endY, s.startY), s.openTop, openBottom);
}

// The open edges apply to boxes only. The box's corners may be given in either order, so its left
// edge and width are worked out here.
void Paginator::emitSpanSegment(const Span& s, Twips y1, Twips y2, bool openTop, bool openBottom) {
    PlacedItem item;
    item.section = s.design->section()->label();
    item.name = s.props.name();
    item.colour = s.props.lineColour();
    item.thickness = s.props.lineThickness();
    item.style = s.props.lineStyle();
    if (s.props.kind() == ObjectKind::Line) {
        // Lines that span sections run down at their left end.
        item.kind = PlacedItem::Kind::Line;
        item.line = QLine(s.x1, y1, s.x1, y2);
        item.rect = QRect(QPoint(s.x1, y1), QPoint(s.x1, y2)).normalized();
    } else {
        item.kind = PlacedItem::Kind::Box;
        item.rect = QRect(qMin(s.x1, s.x2), y1, qAbs(s.x2 - s.x1), y2 - y1);
        item.backColour = s.props.fillColour();
        item.shadow = s.props.dropShadow();
        item.cornerWidth = s.props.cornerWidth();
        item.cornerHeight = s.props.cornerHeight();
        item.openTop = openTop;
        item.openBottom = openBottom;
    }
    layout_.pages.back().items.push_back(std::move(item));
}

void Paginator::fillSpecials() {
    const int total = layout_.pageCount();
    // Page indexes start at 0: the third of five pages gives 3, 5 or "Page 3 of 5", depending on
    // the kind.
    for (const Special& s : specials_) {
        PlacedItem& item = layout_.pages[size_t(s.page)].items[s.item];
        const int n = s.page + 1;
        QString text;
        switch (s.props.specialKind()) {
            case SpecialKind::PageNumber:
                text = QString::number(n);
                break;
            case SpecialKind::TotalPages:
                text = QString::number(total);
                break;
            default:
                text = QStringLiteral("Page %1 of %2").arg(n).arg(total);
                break;
        }
        const Twips width = s.props.hasWidth() ? s.props.width() : 0;
        auto block = TextBlock::plain(text, s.props.font(), width, s.props.alignment(), false);
        item.plainText = text;
        // Without a set width the rectangle takes the width of the final text; its left edge and
        // height stay as they were placed.
        if (width == 0) item.rect.setWidth(block->naturalWidth());
        item.text = block;
    }
}

}  // namespace report::detail
