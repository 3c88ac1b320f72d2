/*
 * Walks a report's filtered rows once and turns them into measured bands, with entries that mark
 * where groups, records and indents begin and end. The walk in build compares each row's group
 * keys with those of the row before and passes the due areas to emitArea, which formats a section
 * and appends the result. A section's handler runs before its objects are measured, so sizes
 * reflect its changes. Sums and record numbers read state that the walk moves forward, so a band
 * must be formatted at its own place in the order. A sub-report gets a nested builder that appends
 * to the same stream.
 */
#include "Stream.h"

#include "../Area.h"
#include "platform/base/Error.h"
#include "platform/base/NumberText.h"

namespace report::detail {

namespace {
// Kinds laid out through a TextBlock. The inner switch of formatPiece treats whatever it doesn't
// name as a special field, so a kind added here needs a case there too.
bool isTextKind(ObjectKind k) {
    return k == ObjectKind::Text || k == ObjectKind::Field || k == ObjectKind::Special ||
           k == ObjectKind::Summary;
}
}  // namespace

StreamBuilder::StreamBuilder(Report& report, QString prefix)
    : report_(report), prefix_(std::move(prefix)) {
    const RowSet& data = report.data();
    const auto& filter = report.recordFilter();
    // The filter runs once, here. rows_ holds row numbers of the data set, while the group ranges
    // index into rows_ itself.
    for (int r = 0; r < data.rowCount(); ++r)
        if (!filter || filter(RowView(&data, r))) rows_.push_back(r);
}

void StreamBuilder::build(Stream& out, bool main) {
    const RowSet& data = report_.data();
    const int groups = report_.groupCount();
    // Group levels count from 1 in the report but from 0 in this vector and in the loops below.
    std::vector<int> keyColumn(static_cast<size_t>(groups), -1);
    for (int g = 1; g <= groups; ++g) {
        keyColumn[size_t(g - 1)] = data.columnIndex(report_.group(g).reference());
        if (keyColumn[size_t(g - 1)] < 0)
            report_.addWarning(
                QStringLiteral("Field %1 not found").arg(report_.group(g).reference().trimmed()));
    }
    // Keys are compared as text, so two values that print alike fall in the same group.
    auto key = [&](int g, int row) { return valueText(data.value(row, keyColumn[size_t(g)])); };
    // With no rows left, the report header and footer are still emitted, formatted with row -1.
    const int first = rows_.empty() ? -1 : rows_.front();

    if (main) {
        const size_t before = out.bands.size();
        emitArea(out, report_.reportHeader(), first);
        // The whole range is flagged, since one section with a sub-report can add several bands.
        for (size_t b = before; b < out.bands.size(); ++b) out.bands[b].reportHeader = true;
    } else {
        emitArea(out, report_.reportHeader(), first);
    }

    groups_.assign(size_t(groups), {});

    for (size_t i = 0; i < rows_.size(); ++i) {
        const int row = rows_[i];
        // The outermost group whose key changed; every group inside it changes too.
        int changed = 0;
        // For the first row changed stays 0, which opens every level and closes none. With keys
        // (A,1), (A,2), (B,2), the second row gives 1 and renews the inner group only; the third
        // gives 0 and renews both, although the inner key is still 2.
        if (i > 0) {
            changed = groups;
            for (int g = 0; g < groups; ++g)
                if (key(g, row) != key(g, rows_[i - 1])) {
                    changed = g;
                    break;
                }
            // Footers run from the innermost group outwards, with the last row of the ended group.
            // They must come before the loop below overwrites groups_, or their sums would cover
            // the new group's rows.
            for (int g = groups - 1; g >= changed; --g) {
                emitArea(out, report_.group(g + 1).footer(), rows_[i - 1]);
                out.entries.push_back(Entry(Entry::Kind::GroupEnd));
            }
        }
        for (int g = changed; g < groups; ++g) {
            OpenGroup& og = groups_[size_t(g)];
            og.first = int(i);
            og.last = int(i);
            // Looks ahead to the group's end, so that a sum in the group header is complete before
            // its details are formatted. All keys from the outermost down to g must match, because
            // a change further out ends this group as well.
            while (size_t(og.last + 1) < rows_.size()) {
                bool same = true;
                for (int h = 0; h <= g && same; ++h)
                    same = key(h, rows_[size_t(og.last + 1)]) == key(h, row);
                if (!same) break;
                ++og.last;
            }
            const Area& header = report_.group(g + 1).header();
            Entry begin{Entry::Kind::GroupBegin};
            begin.keep = header.keepGroupTogether();
            begin.repeat = header.repeatGroupHeader();
            out.entries.push_back(begin);
            // An index is kept instead of a reference: emitArea appends to the same vector and may
            // move its elements.
            const size_t at = out.entries.size() - 1;
            const size_t bandsBefore = out.bands.size();
            emitArea(out, header, row);
            for (size_t b = bandsBefore; b < out.bands.size(); ++b)
                out.entries[at].headers.push_back(int(b));
        }
        // Counted up before the details are formatted, so the first record is number 1. A group
        // header emitted above still sees the number of the previous record.
        ++recordNumber_;
        Entry record{Entry::Kind::RecordBegin};
        record.keep = report_.details().keepTogether();
        out.entries.push_back(record);
        emitArea(out, report_.details(), row);
        out.entries.push_back(Entry(Entry::Kind::RecordEnd));
    }
    // No later key change closes the groups of the last row, so they are closed here, innermost
    // first.
    if (!rows_.empty())
        for (int g = groups - 1; g >= 0; --g) {
            emitArea(out, report_.group(g + 1).footer(), rows_.back());
            out.entries.push_back(Entry(Entry::Kind::GroupEnd));
        }
    // With no open groups, sumText adds up all rows, for the report footer and for bands formatted
    // after build.
    groups_.clear();
    emitArea(out, report_.reportFooter(), rows_.empty() ? -1 : rows_.back());
}

void StreamBuilder::emitArea(Stream& out, const Area& area, int row) {
    for (int s = 1; s <= area.count(); ++s) {
        const Section& section = area.section(s);
        Band band = formatBand(section, row);
        const ReportObject* sub = nullptr;
        Twips subTop = 0;
        // A suppressed band is still appended with its flags, but its sub-report does not run.
        if (!band.suppressed)
            for (const Piece& p : band.pieces)
                if (p.props.kind() == ObjectKind::Subreport) {
                    if (sub) {
                        report_.addWarning(
                            QStringLiteral(
                                "Section %1 holds more than one sub-report; only the first prints")
                                .arg(band.label));
                        continue;
                    }
                    sub = p.design;
                    subTop = p.top;
                }
        if (!sub) {
            emitBand(out, std::move(band));
            continue;
        }
        // The sub-report's own flow goes in at its place; the section's other objects
        // stay above it and may overlap it.
        band.height = subTop;
        // The sub-report's piece has given its top and goes, since its flow takes its place. With
        // a sub-report at 600 in a section 900 high, the band ends at 600 and the flow follows
        // directly. `sub` points to the design object, so it stays valid when the pieces go.
        std::erase_if(band.pieces,
                      [](const Piece& p) { return p.props.kind() == ObjectKind::Subreport; });
        emitBand(out, std::move(band));
        Report& subreport = *sub->subreport();
        Entry indent{Entry::Kind::IndentBegin};
        indent.indent = sub->left() + subreport.leftMargin();
        out.entries.push_back(indent);
        // The left margin went into the indent; the top margin becomes an empty band of that
        // height.
        if (subreport.topMargin() > 0) {
            Band gap;
            gap.section = &section;
            gap.label = prefix_ + section.label();
            gap.row = row;
            gap.height = subreport.topMargin();
            emitBand(out, std::move(gap));
        }
        // The nested builder has its own rows, record numbers and caches. Passing false leaves its
        // report header unflagged, so that header stays in the flow at this point.
        StreamBuilder nested(subreport, prefix_ + sub->name() + QLatin1Char(':'));
        nested.build(out, false);
        out.entries.push_back(Entry(Entry::Kind::IndentEnd));
    }
}

void StreamBuilder::emitBand(Stream& out, Band band) {
    out.bands.push_back(std::move(band));
    Entry e{Entry::Kind::Band};
    // Entries refer to bands by index, which stays right when the vector grows.
    e.band = int(out.bands.size() - 1);
    out.entries.push_back(e);
}

Band StreamBuilder::formatBand(const Section& section, int row) {
    Band band;
    band.section = &section;
    band.label = prefix_ + section.label();
    band.row = row;
    const RowView view(&report_.data(), row);
    const int record = section.area().kind() == AreaKind::Details ? recordNumber_ : 0;
    SectionInstance inst(section, view, record);
    if (const FormatHandler& handler = section.formatHandler()) {
        // A handler that throws costs only a warning: the band is formatted with whatever the
        // handler had set by then.
        try {
            handler(inst);
        } catch (const base::Error& e) {
            report_.addWarning(
                QStringLiteral("Formatting section %1: %2").arg(band.label, e.description()));
        } catch (const std::exception& e) {
            report_.addWarning(QStringLiteral("Formatting section %1: %2")
                                   .arg(band.label, QString::fromUtf8(e.what())));
        }
    }
    band.suppressed = inst.suppress();
    // Suppression and the page break come from the instance, where the handler may have changed
    // them; the next two flags come from the section's design.
    band.newPageBefore = inst.newPageBefore();
    band.keepTogether = section.keepTogether();
    band.printAtBottom = section.printAtBottomOfPage();
    if (band.suppressed) return band;

    bool blank = true;
    const auto& design = section.objects();
    // Instance and design objects are paired by position, so both lists must keep the same order.
    for (size_t i = 0; i < inst.objects().size(); ++i) {
        ReportObject& o = inst.objects()[i];
        if (o.suppress()) continue;
        Piece p;
        p.design = design[i].get();
        p.props = o;
        band.pieces.push_back(std::move(p));
        // The piece is appended first because formatPiece fills the last one in the band. The
        // object passed lies inside that piece, so formatPiece must not add pieces.
        formatPiece(band, band.pieces.back().props, row, blank);
    }
    // The band grows to hold its lowest piece: a section 300 high with a text at 200 grown to 250
    // becomes 450. Spanning pieces don't count, as they end in another section.
    Twips height = inst.height();
    for (const Piece& p : band.pieces)
        if (!p.spanning) height = qMax(height, p.top + p.height);
    band.height = height;
    // Boxes that run to the bottom of their own section know it only now.
    for (Piece& p : band.pieces)
        if (p.props.kind() == ObjectKind::Box && !p.spanning && p.props.extendToBottom())
            p.height = qMax(0, band.height - p.top);
    // Pictures, lines, boxes, sub-reports and page numbers all count as content; only blank texts
    // leave the section blank.
    if (section.suppressIfBlank() && blank) {
        band.suppressed = true;
        band.pieces.clear();
    }
    return band;
}

void StreamBuilder::formatPiece(Band& band, const ReportObject& o, int row, bool& blank) {
    Piece& p = band.pieces.back();
    p.left = o.left();
    p.top = o.top();
    const Section* own = band.section;
    if (isTextKind(o.kind())) {
        QString text;
        switch (o.kind()) {
            case ObjectKind::Text:
                text = o.text();
                break;
            case ObjectKind::Field:
                text = fieldText(o, row);
                break;
            case ObjectKind::Summary:
                text = sumText(o);
                break;
            default: {
                switch (o.specialKind()) {
                    case SpecialKind::RecordNumber:
                        text = QString::number(recordNumber_);
                        break;
                    case SpecialKind::PrintDate:
                        text = report_.printDate()
                                   .value_or(base::DateTime::today())
                                   .format(o.datePattern());
                        break;
                    default:
                        // The placeholder is what gets measured, so the piece has the size of
                        // three-digit page numbers.
                        p.special = true;
                        text = QStringLiteral("Page 888 of 888");  // page numbers come later
                        break;
                }
            }
        }
        const Twips width = o.hasWidth() ? o.width() : 0;
        p.text = block(text, o, width);
        // The object's height, or one line of its font, is the minimum. A text that can't grow
        // keeps it however long the text is; one that can, with height 240 and 720 of text,
        // becomes 720.
        const Twips oneLine = o.hasHeight() ? o.height() : TextBlock::lineHeight(o.font());
        p.height = o.canGrow() ? qMax(oneLine, p.text->height()) : oneLine;
        p.width = width > 0 ? width : p.text->naturalWidth();
        p.splittable = o.canGrow() && !o.keepTogether();
        if (!p.text->blank() || p.special) blank = false;
        return;
    }
    blank = false;
    switch (o.kind()) {
        case ObjectKind::Picture: {
            const QSize natural = naturalSizeInTwips(o.picture());
            p.width = o.hasWidth() ? o.width() : natural.width();
            p.height = o.hasHeight() ? o.height() : natural.height();
            break;
        }
        case ObjectKind::Line:
        case ObjectKind::Box:
            p.spanning = o.endSection() && o.endSection() != own;
            p.width = o.right() - o.left();
            if (!p.spanning) {
                // The end may lie above the start: from 500 to 200 gives top 200 and height 300.
                p.top = qMin(o.top(), o.bottom());
                p.height = qAbs(o.bottom() - o.top());
            }
            break;
        default:
            break;
    }
}

QString StreamBuilder::fieldText(const ReportObject& o, int row) {
    auto it = columns_.constFind(o.field());
    if (it == columns_.constEnd()) {
        const int column = report_.data().columnIndex(o.field());
        if (column < 0)
            report_.addWarning(QStringLiteral("Field %1 not found").arg(o.field().trimmed()));
        // A failed lookup is cached too, so a missing field is reported once per builder and not
        // for every row.
        it = columns_.insert(o.field(), column);
    }
    return valueText(report_.data().value(row, *it));
}

QString StreamBuilder::sumText(const ReportObject& o) {
    const RowSet& data = report_.data();
    const int column = data.columnIndex(o.field());
    if (column < 0)
        report_.addWarning(QStringLiteral("Field %1 not found").arg(o.field().trimmed()));
    size_t from = 0, to = rows_.size();
    const Area& area = o.section()->area();
    // Inside a group area the range narrows to that group's rows; elsewhere it stays the whole
    // filtered set.
    if (area.group() && size_t(area.group()->number()) <= groups_.size()) {
        const OpenGroup& g = groups_[size_t(area.group()->number() - 1)];
        from = size_t(g.first);
        to = size_t(g.last) + 1;
    }
    // Text that doesn't parse as a number adds 0, values of other kinds are skipped, and a missing
    // column gives a sum of 0.
    double sum = 0;
    for (size_t i = from; i < to && column >= 0; ++i) {
        const base::Value& v = data.value(rows_[i], column);
        if (v.isNumber())
            sum += v.toDouble();
        else if (v.isText())
            sum += base::parseNumber(v.asText().trimmed()).value_or(0);
    }
    return o.numberPattern().isEmpty() ? base::numberText(sum)
                                       : base::formatNumber(sum, o.numberPattern());
}

std::shared_ptr<const TextBlock> StreamBuilder::block(const QString& text, const ReportObject& o,
                                                      Twips width) {
    const FontSpec& f = o.font();
    const bool rtf = o.textFormat() == TextFormat::Rtf;
    // Rows repeat the same texts (a header rich text in every row): each is laid out once.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|")
                            .arg(int(rtf))
                            .arg(f.name)
                            .arg(f.size)
                            .arg(int(f.bold) + 2 * int(f.italic) + 4 * int(f.underline))
                            .arg(width)
                            .arg(int(o.alignment()))
                            .arg(int(o.canGrow())) +
                        text;
    auto it = blocks_.constFind(key);
    if (it != blocks_.constEnd()) return *it;
    auto b = rtf ? TextBlock::rich(text, f, width, o.alignment(), o.canGrow())
                 : TextBlock::plain(text, f, width, o.alignment(), o.canGrow());
    blocks_.insert(key, b);
    return b;
}

}  // namespace report::detail
