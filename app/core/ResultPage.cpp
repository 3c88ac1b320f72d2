/*
 * Turns what a lab number's result page shows into named texts that can be compared, and condenses
 * them into one digest. A single table of parts decides the columns selected, the names the texts
 * are kept under and the order a page is filled in. Reading follows a fixed course: add the
 * statements, run them together, take their rows by column position, then finish, which reads the
 * stored documents and assembles the pages. Lab numbers and test codes are matched trimmed and
 * upper-cased on the way.
 */
#include "ResultPage.h"

#include <QCryptographicHash>
#include <QSet>
#include <algorithm>

#include "Conversions.h"
#include "ReadsTogether.h"
#include "TextUtilities.h"

namespace core {

namespace {

// Parts of a name: never in a code or a column, so no two names read alike.
constexpr QChar kNameSeparator(0x1f);
// Between the texts of a part that more rows hold (a test booked twice).
constexpr QChar kRowSeparator(0x1e);
// Lab numbers a statement names at most.
constexpr int kPerStatement = 500;

// The letter begins a part's name and PagePartOf matches it back, so no two places may share one.
// Names are hashed with their texts, so another letter also means other versions.
QString placeLetter(PagePlace place) {
    switch (place) {
        case PagePlace::TestRow:
            return QStringLiteral("T");
        case PagePlace::Culture:
            return QStringLiteral("C");
        case PagePlace::Booking:
            return QStringLiteral("B");
        case PagePlace::Patient:
            return QStringLiteral("P");
    }
    return {};
}

// Parts of these places are kept once per test, so their names carry a code and have three pieces;
// the others have two.
bool ofTest(PagePlace place) {
    return place == PagePlace::TestRow || place == PagePlace::Culture;
}

// The parts of a place that come in its row's columns (the documents are read
// apart, the culture's rows as rows).
std::vector<const ResultPagePart*> columnParts(PagePlace place) {
    std::vector<const ResultPagePart*> parts;
    for (const ResultPagePart& p : ResultPageParts())
        if (p.place == place && p.kind != PageText::Document && p.kind != PageText::Rows)
            parts.push_back(&p);
    return parts;
}

// Parts follow the columns of `first` in the order of `parts`, and take() reads the values back by
// that position.
QString columnList(const QString& first, const std::vector<const ResultPagePart*>& parts,
                   const QString& table = {}) {
    QString list = first;
    for (const ResultPagePart* p : parts)
        list += QStringLiteral(", ") + table + QLatin1String(p->column);
    return list;
}

// Gives one letter for each column columnList selects, so `first` needs as many letters as there
// are leading columns: "tt" for labno and tcode. A Flag is read as text, like everything but a
// Number.
QByteArray kindsOf(const char* first, const std::vector<const ResultPagePart*>& parts) {
    QByteArray kinds(first);
    for (const ResultPagePart* p : parts) kinds += p->kind == PageText::Number ? 'n' : 't';
    return kinds;
}

// marks(3) gives "(?, ?, ?)". The number of marks must equal the number of values bound with them.
QString marks(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
    return QLatin1Char('(') + m.join(QLatin1String(", ")) + QLatin1Char(')');
}

// The byte count goes in before the bytes so that neighbouring texts cannot run together: "ab" and
// "c" are hashed as 2:ab1:c, but "a" and "bc" as 1:a2:bc.
void addLength(QCryptographicHash& hash, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    hash.addData(QByteArray::number(bytes.size()) + ':');
    hash.addData(bytes);
}

}  // namespace

const std::vector<ResultPagePart>& ResultPageParts() {
    using P = PagePlace;
    using K = PageText;
    // A column may appear only once within a place, letter case aside, because its upper-cased
    // name is what tells the parts apart; two such entries would overwrite each other's text.
    static const std::vector<ResultPagePart> parts{
        {P::TestRow, "TVAL", "result", K::Text},
        {P::TestRow, "SHORTRES", "short result", K::Text},
        {P::TestRow, "COMMENTS", "comments", K::Text},
        {P::TestRow, "Remarks", "remarks", K::Text},
        {P::TestRow, "Method", "method", K::Text},
        {P::TestRow, "imageaddress", "image", K::Text},
        {P::TestRow, "PWordFile", "document", K::Document},
        {P::TestRow, "ISPERF", "performed", K::Flag},
        // The range and units the result was read against print with it.
        {P::TestRow, "ResLBound", "lower bound of its range", K::Text},
        {P::TestRow, "ResUBound", "upper bound of its range", K::Text},
        {P::TestRow, "ResUnits", "units", K::Text},
        {P::Culture, "culture", "culture findings and antibiotics", K::Rows},
        {P::Booking, "pcode", "patient", K::Text},
        {P::Booking, "patname", "patient's name", K::Text},
        {P::Booking, "PatAge", "age", K::Number},
        {P::Booking, "PatMons", "age in months", K::Number},
        {P::Booking, "Patdays", "age in days", K::Number},
        {P::Booking, "PatSex", "sex", K::Text},
        {P::Booking, "consname", "referred by", K::Text},
        {P::Booking, "sampledate", "sample date", K::Text},
        {P::Booking, "sampletype", "sample type", K::Text},
        {P::Booking, "investigation", "investigation", K::Text},
        {P::Booking, "Bloodsource", "blood source", K::Text},
        {P::Booking, "Performby", "performed by", K::Text},
        {P::Booking, "imageno", "image no.", K::Text},
        {P::Booking, "RepoTimeCap", "report time caption", K::Text},
        {P::Booking, "RepoTimeVal", "report time", K::Text},
        {P::Booking, "manualrefno", "manual ref. no.", K::Text},
        {P::Patient, "pre", "patient's title", K::Text},
        {P::Patient, "name", "patient's name", K::Text},
        {P::Patient, "AGE", "age", K::Number},
        {P::Patient, "mons", "age in months", K::Number},
        {P::Patient, "days", "age in days", K::Number},
        {P::Patient, "SEX", "sex", K::Text},
    };
    return parts;
}

// take() and finish() use the answer without testing it for the culture and PWordFile entries, so
// those two must stay in the table under these names.
const ResultPagePart* FindPagePart(PagePlace place, const QString& column) {
    for (const ResultPagePart& p : ResultPageParts())
        if (p.place == place && column.compare(QLatin1String(p.column), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// Code " glu" with column TVAL gives the pieces T, GLU and TVAL. For a booking or patient part the
// code is ignored, and pcode gives B and PCODE.
QString PagePartName(const ResultPagePart& part, const QString& code) {
    QString name = placeLetter(part.place) + kNameSeparator;
    if (ofTest(part.place)) name += TrimUpper(code) + kNameSeparator;
    return name + QString::fromLatin1(part.column).toUpper();
}

QString PagePartCode(const QString& name) {
    const QStringList bits = name.split(kNameSeparator);
    return bits.size() == 3 ? bits[1] : QString();
}

// The number of pieces must fit the place as well: a test part named without a code, or a booking
// part named with one, matches nothing.
const ResultPagePart* PagePartOf(const QString& name) {
    const QStringList bits = name.split(kNameSeparator);
    if (bits.size() < 2) return nullptr;
    for (const ResultPagePart& p : ResultPageParts())
        if (placeLetter(p.place) == bits.front() &&
            bits.back().compare(QLatin1String(p.column), Qt::CaseInsensitive) == 0 &&
            (bits.size() == 3) == ofTest(p.place))
            return &p;
    return nullptr;
}

QString PagePartText(const ResultPagePart& part, const base::Value& stored) {
    switch (part.kind) {
        case PageText::Number:
            // Passing through a number makes equal values read alike however they are written: 34
            // and 34.0 both give "34".
            return QString::number(ToDbl(stored));
        case PageText::Flag:
            return ToStr(stored).trimmed().toUpper() == QLatin1String("Y") ? QStringLiteral("Y")
                                                                           : QStringLiteral("N");
        case PageText::Document: {
            // A file may come back as bytes or as text; anything else, Null included, counts as no
            // document.
            const QByteArray bytes = stored.isBytes()  ? stored.asBytes()
                                     : stored.isText() ? stored.asText().toUtf8()
                                                       : QByteArray();
            return PageDocumentText(bytes);
        }
        case PageText::Text:
        case PageText::Rows:
            break;
    }
    return ToStr(stored);
}

QString PageDocumentText(const QByteArray& bytes) {
    // Zero bytes would have a digest too. Answering with the empty text keeps a stored empty file
    // equal to a test for which no document was read.
    if (bytes.isEmpty()) return {};
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

QString PageCultureRow(const QString& cultfld, double cultsno, const QString& cultval,
                       const QString& medcode) {
    // Field and medcode are compared without case or outer blanks, while cultval keeps its exact
    // text, so a change of case there counts as a change.
    return TrimUpper(cultfld) + kNameSeparator + QString::number(cultsno) + kNameSeparator +
           cultval + kNameSeparator + TrimUpper(medcode);
}

QString PageCultureText(QStringList rows) {
    // The select gives no order, so without sorting the same rows could give a different text, and
    // a different version, at the next read. The list is a copy; the caller's stays as it was.
    rows.sort();
    return rows.join(kRowSeparator);
}

QStringList ResultPage::codes() const {
    QStringList out;
    for (const auto& [name, text] : texts.fields()) {
        const QString code = PagePartCode(name);
        if (!code.isEmpty() && !out.contains(code)) out << code;
    }
    return out;
}

// An empty code selects the booking's and patient's parts, because PagePartCode gives an empty
// text for those names.
RecordTexts ResultPage::partsOf(const QString& code) const {
    RecordTexts out;
    const QString key = TrimUpper(code);
    for (const auto& [name, text] : texts.fields())
        if (PagePartCode(name) == key) out.set(name, text);
    return out;
}

RecordTexts ResultPage::bookingParts() const {
    RecordTexts out;
    for (const auto& [name, text] : texts.fields())
        if (PagePartCode(name).isEmpty()) out.set(name, text);
    return out;
}

// Parts that `written` does not name keep their texts, so version() afterwards stands for the page
// with the save in it.
void ResultPage::setAll(const RecordTexts& written) {
    for (const auto& [name, text] : written.fields()) texts.set(name, text);
}

ResultsVersion ResultPage::version() const {
    // Sorting a copy makes the digest independent of the order the parts were set in and leaves
    // the page's own order alone. The lab number and `booked` are not hashed, so two pages with
    // equal parts have equal versions.
    std::vector<std::pair<QString, QString>> sorted = texts.fields();
    std::sort(sorted.begin(), sorted.end());
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const auto& [name, text] : sorted) {
        addLength(hash, name);
        addLength(hash, text);
    }
    return hash.result().toHex();
}

// ---- the reads ----

void ResultPageReads::add(ReadsTogether& reads, const QString& labnoMarks, const db::Params& params,
                          bool locking, int waitSeconds) {
    // Nothing is read yet: the reads are only registered, and their numbers kept for take(). The
    // where text and its values are kept too, because finish() needs them again for the documents.
    Added a;
    a.labnoIn = labnoMarks;
    a.params = params;
    const QString where = QStringLiteral("labno in ") + labnoMarks;
    const auto read = [&](const QString& table, const QString& columns, const QByteArray& kinds) {
        return locking
                   ? reads.addLocking(table, columns, kinds.constData(), where, params, waitSeconds)
                   : reads.add(columns, kinds.constData(),
                               QStringLiteral(" from ") + table + QStringLiteral(" where ") + where,
                               params);
    };
    const auto tests = columnParts(PagePlace::TestRow);
    a.tests = read(QStringLiteral("labtest"), columnList(QStringLiteral("labno, tcode"), tests),
                   kindsOf("tt", tests));
    // Six columns and six letters, in step: cultsno, the fourth, is the only number. take() picks
    // the values by these positions.
    a.cultures = read(QStringLiteral("LabTestCult"),
                      QStringLiteral("labno, tcode, cultfld, cultsno, cultval, medcode"),
                      QByteArrayLiteral("tttntt"));
    const auto booking = columnParts(PagePlace::Booking);
    a.booking = read(QStringLiteral("labm"), columnList(QStringLiteral("labno"), booking),
                     kindsOf("t", booking));
    // The patient row is no booking's to lock: read as it stands.
    const auto patient = columnParts(PagePlace::Patient);
    // The inner join yields no row when the booking names no existing patient; finish() then
    // leaves the patient's parts empty.
    a.patient =
        reads.add(columnList(QStringLiteral("labm.labno"), patient, QStringLiteral("patient.")),
                  kindsOf("t", patient).constData(),
                  QStringLiteral(" from labm inner join patient on patient.code = labm.pcode where "
                                 "labm.labno in ") +
                      labnoMarks,
                  params);
    added_.push_back(std::move(a));
}

void ResultPageReads::take(ReadsTogether& reads) {
    // A test with several labtest rows can give one part several texts. Different ones are all
    // kept, equal ones once, and finish() joins them.
    const auto put = [this](const QString& labno, const QString& name, const QString& text) {
        QStringList& texts = collected_[TrimUpper(labno)][name];
        if (!texts.contains(text)) texts << text;
    };
    // Codes are noted from the culture rows as well, so a test that has only those still gets its
    // full set of parts.
    const auto code = [this](const QString& labno, const QString& c) {
        QStringList& codes = codes_[TrimUpper(labno)];
        if (!codes.contains(TrimUpper(c))) codes << TrimUpper(c);
    };
    const auto tests = columnParts(PagePlace::TestRow);
    const ResultPagePart& culture = *FindPagePart(PagePlace::Culture, QStringLiteral("culture"));
    // taken_ lives on between calls, so each call handles just the entries added since the last
    // one. Their read numbers belong to the `reads` they were added to, so that same object,
    // already run, must be passed here before another batch is added.
    for (; taken_ < added_.size(); ++taken_) {
        const Added& a = added_[taken_];
        for (db::Recordset& rs = reads.rows(a.tests); !rs.eof(); rs.moveNext()) {
            const QString labno = ToStr(rs.value(0)), tcode = ToStr(rs.value(1));
            code(labno, tcode);
            // labno and tcode come first, so part i is in column i + 2. The booking and patient
            // reads below have only labno in front, hence i + 1 there.
            for (size_t i = 0; i < tests.size(); ++i)
                put(labno, PagePartName(*tests[i], tcode),
                    PagePartText(*tests[i], rs.value(int(i) + 2)));
        }
        // A test's culture rows are one text; a row is told apart by every column.
        QHash<QString, QHash<QString, QStringList>> cultureRows;
        for (db::Recordset& rs = reads.rows(a.cultures); !rs.eof(); rs.moveNext()) {
            const QString labno = ToStr(rs.value(0)), tcode = ToStr(rs.value(1));
            code(labno, tcode);
            cultureRows[TrimUpper(labno)][TrimUpper(tcode)] << PageCultureRow(
                ToStr(rs.value(2)), ToDbl(rs.value(3)), ToStr(rs.value(4)), ToStr(rs.value(5)));
        }
        // Assigned, not merged: the text covers the culture rows of one batch. A lab number that
        // came in two batches would keep only the later batch's rows.
        for (auto l = cultureRows.cbegin(); l != cultureRows.cend(); ++l)
            for (auto t = l.value().cbegin(); t != l.value().cend(); ++t)
                collected_[l.key()][PagePartName(culture, t.key())] =
                    QStringList{PageCultureText(t.value())};
        for (const auto& [place, read] :
             {std::pair{PagePlace::Booking, a.booking}, std::pair{PagePlace::Patient, a.patient}}) {
            const auto parts = columnParts(place);
            // Fresh for each of the two reads; otherwise a lab number seen in the booking read
            // would have its patient row skipped.
            QSet<QString> first;
            for (db::Recordset& rs = reads.rows(read); !rs.eof(); rs.moveNext()) {
                const QString labno = ToStr(rs.value(0));
                // The first row, as every reader of a booking takes it.
                if (first.contains(TrimUpper(labno))) continue;
                first.insert(TrimUpper(labno));
                // Set from the booking read alone, so a booking whose patient is not found still
                // counts as booked.
                if (place == PagePlace::Booking) booked_.insert(TrimUpper(labno), true);
                for (size_t i = 0; i < parts.size(); ++i)
                    collected_[TrimUpper(labno)][PagePartName(*parts[i])] =
                        QStringList{PagePartText(*parts[i], rs.value(int(i) + 1))};
            }
        }
    }
}

QHash<QString, ResultPage> ResultPageReads::finish(db::Connection& conn) {
    // Call this after the last take(): the pages are made from what has been collected by then,
    // and the document digests are added to the same texts.
    const ResultPagePart& document = *FindPagePart(PagePlace::TestRow, QStringLiteral("PWordFile"));
    for (const Added& a : added_) {
        // Read apart: a file is no text to send with the other reads. The rows are
        // locked already where the caller locks them.
        for (db::Recordset rs = conn.query(
                 QStringLiteral("select labno, tcode, PWordFile from labtest where labno in ") +
                     a.labnoIn,
                 a.params);
             !rs.eof(); rs.moveNext()) {
            QStringList& texts = collected_[TrimUpper(ToStr(rs.value(0)))]
                                           [PagePartName(document, ToStr(rs.value(1)))];
            const QString text = PagePartText(document, rs.value(2));
            if (!texts.contains(text)) texts << text;
        }
    }
    QHash<QString, ResultPage> pages;
    // A lab number for which no read returned a row has no entry here, and so no page in the
    // result.
    for (auto l = collected_.cbegin(); l != collected_.cend(); ++l) {
        ResultPage page;
        page.labno = l.key();
        page.booked = booked_.value(l.key());
        const QHash<QString, QStringList>& texts = l.value();
        // Every part of every test, in the declaration's order: a test without
        // culture rows or a document has them empty, so that the names of a page
        // are the same whatever it holds.
        for (const QString& c : codes_.value(l.key()))
            for (const ResultPagePart& p : ResultPageParts()) {
                if (!ofTest(p.place)) continue;
                QStringList values = texts.value(PagePartName(p, c));
                // Rows "7" and "5" of one test give 5, the row separator, then 7, whichever was
                // read first. A name without texts gives an empty list, which joins to the empty
                // text.
                values.sort();
                page.texts.set(PagePartName(p, c), values.join(kRowSeparator));
            }
        // These parts hold the first row's text at most; value(0) gives an empty text where no row
        // was read.
        for (const ResultPagePart& p : ResultPageParts())
            if (!ofTest(p.place))
                page.texts.set(PagePartName(p), texts.value(PagePartName(p)).value(0));
        pages.insert(l.key(), std::move(page));
    }
    return pages;
}

std::vector<ResultPage> ReadResultPages(const QStringList& labnos, db::Connection& conn) {
    // " a12" and "A12" are one lab number, asked for once and in the spelling given first. This
    // also keeps a lab number within a single batch, as take() needs for the culture rows.
    QStringList distinct;
    QSet<QString> seen;
    for (const QString& l : labnos)
        if (!seen.contains(TrimUpper(l))) {
            seen.insert(TrimUpper(l));
            distinct << l;
        }
    ResultPageReads pageReads;
    // 1,200 lab numbers go in three rounds of 500, 500 and 200. Each round has its own
    // ReadsTogether, while pageReads gathers the rows of them all.
    for (qsizetype start = 0; start < distinct.size(); start += kPerStatement) {
        const QStringList part = distinct.mid(start, kPerStatement);
        db::Params p;
        for (const QString& l : part) p.push_back(l);
        ReadsTogether reads;
        pageReads.add(reads, marks(part.size()), p, false);
        reads.run(conn);
        pageReads.take(reads);
    }
    const QHash<QString, ResultPage> read = pageReads.finish(conn);
    std::vector<ResultPage> pages;
    // Walks the list as given, not the distinct one, so a repeated lab number gets a page at each
    // of its places. One that was not found gets an empty page, and each page carries the caller's
    // spelling.
    for (const QString& l : labnos) {
        ResultPage page = read.value(TrimUpper(l));
        page.labno = l;
        pages.push_back(std::move(page));
    }
    return pages;
}

ResultPage ReadResultPage(const QString& labno, db::Connection& conn) {
    // front() always has a page to return, because one comes back for each lab number given, found
    // or not.
    return ReadResultPages({labno}, conn).front();
}

ResultsVersion ReadResultsVersion(const QString& labno, db::Connection& conn) {
    // A lab number with no rows at all still has a version, the digest of no texts, which is the
    // same for every such number.
    return ReadResultPage(labno, conn).version();
}

}  // namespace core
