#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "LabNumberLoad.h"
#include "TESTCAPS.h"
#include "app/core/ResultPage.h"

// What result entry and the worksheet write of a lab number, named as the page
// (core::ResultPage) names its parts: so a save knows, part by part, what its user
// changed (against what the page first held), what another desk changed since
// (against what the page read as stored) and what it changes of an approved report
// (against what is stored now).
namespace results {

// A field's texts as its save writes them (WriteResultField), as the page reads
// them once stored: its result, comments and performed flag, an image's file, a
// culture's rows, a document's file where one is to be stored.
core::RecordTexts FieldPageTexts(const TESTCAPS& field);

// The additional information as result entry's save writes it: the booking's
// columns, and its one remarks text on every test row of `codes`.
core::RecordTexts InfoPageTexts(const AdditionalInformation& info, const QStringList& codes);

// The booking's columns of the additional information, as the page names them, and
// the member each is kept in.
struct InfoColumn {
    const char* column;
    QString AdditionalInformation::*member;
};
const std::vector<InfoColumn>& InfoColumns();

// Whether writing the texts would change what `stored` holds (a name it lacks
// counts as changed).
bool DiffersFrom(const core::RecordTexts& written, const core::RecordTexts& stored);

// The field as the page showed it: its test's parts as `page` read them
// (TESTCAPS::shownStored) and what its save is compared with to know what the
// user changed (TESTCAPS::shownTexts): the same, but for a culture nothing was
// entered into, whose dates the page gives it.
void ShowField(TESTCAPS& field, const core::ResultPage& page);

// The captions a refusal names the parts by: the test's name for its parts, the
// part's caption for the booking's.
QString PartCaption(const QString& name, const std::vector<const TESTCAPS*>& fields);

}  // namespace results
