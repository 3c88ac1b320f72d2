#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "ShownRecord.h"
#include "platform/db/Connection.h"

namespace core {

class ReadsTogether;

// A version of what a lab number's result page and its printed report show: it
// changes whenever one of their parts changes, and is the same for the same parts
// whatever order they are read in. A window keeps the version of what it showed;
// an approval compares it with the version under the door.
using ResultsVersion = QByteArray;

// Where a part of the page is stored.
enum class PagePlace {
    TestRow,  // the lab number's labtest row of each test
    Culture,  // the test's LabTestCult rows, one text for all of them
    Booking,  // its LABM row
    Patient,  // the patient row the booking names (PATIENT by LABM.pcode)
};

// How a part's stored value reads as its text.
enum class PageText {
    Text,      // as stored; Null reads as empty
    Number,    // as a number
    Flag,      // "Y" when it is "Y" (trimmed, any case), else "N"
    Document,  // a stored file, by the digest of its bytes (empty for none)
    Rows,      // the culture's rows
};

// One part of what a result page and the printed report show of a lab number: the
// one declaration every reader and comparer of a lab number's results goes by
// (the door's version, the approvals, the saves that write only what their user
// changed and refuse what another desk changed since).
struct ResultPagePart {
    PagePlace place;
    const char* column;   // as its table names it (the culture's: "culture")
    const char* caption;  // what the user calls it
    PageText kind;
};

// Every part, in the order the page shows them.
const std::vector<ResultPagePart>& ResultPageParts();
// The part of that place and column; nullptr when none.
const ResultPagePart* FindPagePart(PagePlace place, const QString& column);

// The name of a part in a page's texts: a test's parts by its code (trimmed, upper-
// cased), the booking's and the patient's by their column.
QString PagePartName(const ResultPagePart& part, const QString& code = {});
// The code of the test a name belongs to ("" for the booking's and the patient's).
QString PagePartCode(const QString& name);
// The part a name stands for; nullptr for a name no part gives.
const ResultPagePart* PagePartOf(const QString& name);

// A part's text as the page reads it from its stored value (not for Rows and
// Document).
QString PagePartText(const ResultPagePart& part, const base::Value& stored);
// The text of a document's bytes, as the page reads the stored file.
QString PageDocumentText(const QByteArray& bytes);
// One culture row as the page reads it; PageCultureText makes the part's text of
// a test's rows, whatever their order.
QString PageCultureRow(const QString& cultfld, double cultsno, const QString& cultval,
                       const QString& medcode);
QString PageCultureText(QStringList rows);

// What the page of one lab number shows, as stored: each part under its name.
class ResultPage {
public:
    QString labno;
    // Whether the booking row was there.
    bool booked = false;
    RecordTexts texts;

    // The codes of its tests, trimmed and upper-cased, in the order first read.
    QStringList codes() const;
    // The parts of one test.
    RecordTexts partsOf(const QString& code) const;
    // The booking's and the patient's parts.
    RecordTexts bookingParts() const;
    // Puts the texts over the page's (a save's, once stored).
    void setAll(const RecordTexts& written);
    ResultsVersion version() const;
};

// Reads the pages of the lab numbers, in the order given, each once as given (a
// lab number without a booking gives an empty page). Meant for one read: inside a
// transaction every part is read in its snapshot.
std::vector<ResultPage> ReadResultPages(const QStringList& labnos, db::Connection& conn);
ResultPage ReadResultPage(const QString& labno, db::Connection& conn);

// The version of the lab number's page as stored now (a plain read).
ResultsVersion ReadResultsVersion(const QString& labno, db::Connection& conn);

// The reads of ReadResultPages, for a caller that sends them with reads of its own
// (the booking door, which locks the rows): add() the statements of some lab
// numbers (a where text on `labno` and its values), run the reads, take() their
// rows, and finish() on the same connection for the documents.
class ResultPageReads {
public:
    void add(ReadsTogether& reads, const QString& labnoIn, const db::Params& params, bool locking,
             int waitSeconds = 0);
    void take(ReadsTogether& reads);
    // The pages of the lab numbers read, by lab number trimmed and upper-cased.
    QHash<QString, ResultPage> finish(db::Connection& conn);

private:
    struct Added {
        int tests = -1, cultures = -1, booking = -1, patient = -1;
        QString labnoIn;
        db::Params params;
    };
    std::vector<Added> added_;
    size_t taken_ = 0;
    QHash<QString, QHash<QString, QStringList>> collected_;
    QHash<QString, QStringList> codes_;
    QHash<QString, bool> booked_;
};

}  // namespace core
