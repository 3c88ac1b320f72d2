#pragma once
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "../Report.h"
#include "../SectionInstance.h"
#include "TextBlock.h"

namespace report::detail {

// One visible object of a formatted section instance, in twips from the top-left
// corner of its instance.
struct Piece {
    const ReportObject* design = nullptr;  // the object as built: spans are matched by it
    ReportObject props;                    // the instance's copy, as the handler left it
    Twips left = 0, top = 0, width = 0, height = 0;
    std::shared_ptr<const TextBlock> text;
    bool splittable = false;  // a grown text that may be split between its lines
    bool spanning = false;    // a line or box that ends in a later section
    bool special = false;     // page numbers: filled in once every page is known

    Piece() : props(ObjectKind::Text, nullptr) {}
};

// A section instance, formatted once: its handler has run, its objects are
// resolved and measured.
struct Band {
    const Section* section = nullptr;
    QString label;
    int row = -1;  // the row it was formatted with, -1 for none
    Twips height = 0;
    bool suppressed = false;
    bool newPageBefore = false, keepTogether = false, printAtBottom = false;
    bool reportHeader = false;  // the main report's header: printed before the page header
    std::vector<Piece> pieces;
};

// The report in print order: bands, and the marks around groups, records and
// sub-reports that the paginator needs for keep-together and repeated headers.
struct Entry {
    enum class Kind { Band, GroupBegin, GroupEnd, RecordBegin, RecordEnd, IndentBegin, IndentEnd };
    explicit Entry(Kind k = Kind::Band) : kind(k) {}
    Kind kind;
    int band = -1;             // Band entries
    bool keep = false;         // GroupBegin, RecordBegin: keep the range together
    bool repeat = false;       // GroupBegin: repeat the header bands on later pages
    std::vector<int> headers;  // GroupBegin: the group's header bands
    Twips indent = 0;          // IndentBegin: left offset of a sub-report
    Twips total = 0;           // Begin entries: the height of the range up to its end
};

struct Stream {
    std::vector<Band> bands;
    std::vector<Entry> entries;
};

// Formats every section instance of a report once, in print order: the report
// header, per group change the group footers and headers, the details of every
// row, the report footer. Page headers and footers are formatted per page by the
// paginator through formatBand.
class StreamBuilder {
public:
    // `prefix` goes before the section labels of a sub-report ("subrep:").
    explicit StreamBuilder(Report& report, QString prefix = {});
    // Appends the report's flow; `main` when it is the report itself, not a sub-report.
    void build(Stream& out, bool main);
    Band formatBand(const Section& section, int row);
    // Rows that pass the record filter, in order.
    const std::vector<int>& rows() const { return rows_; }

private:
    struct OpenGroup {
        int first = 0, last = 0;  // indices into rows_
    };
    void emitArea(Stream& out, const Area& area, int row);
    void emitBand(Stream& out, Band band);
    QString fieldText(const ReportObject& o, int row);
    QString sumText(const ReportObject& o);
    std::shared_ptr<const TextBlock> block(const QString& text, const ReportObject& o, Twips width);
    void formatPiece(Band& band, const ReportObject& o, int row, bool& blank);

    Report& report_;
    QString prefix_;
    std::vector<int> rows_;
    std::vector<OpenGroup> groups_;  // per group level, the rows of its current group
    int recordNumber_ = 0;
    QHash<QString, std::shared_ptr<const TextBlock>> blocks_;
    QHash<QString, int> columns_;
};

}  // namespace report::detail
