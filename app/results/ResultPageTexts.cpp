/*
 * Turns result fields and the additional information into texts keyed by page part name, the
 * common form in which a save compares what a page showed, what it would write and what is stored.
 * ShowField takes a field's baseline from a page as read, and FieldPageTexts gives the same
 * field's current texts to hold against that baseline later. Both sides take their names through
 * FindPagePart and PagePartName, so texts that belong together meet under one key.
 */
#include "ResultPageTexts.h"

#include <QFile>

#include "ResultSave.h"

namespace results {

namespace {

// The column must be a part the page has at that place, because the result of FindPagePart is
// dereferenced here. The code stays empty for the booking's parts.
QString nameOf(core::PagePlace place, const char* column, const QString& code = {}) {
    return core::PagePartName(*core::FindPagePart(place, QLatin1String(column)), code);
}

}  // namespace

core::RecordTexts FieldPageTexts(const TESTCAPS& f) {
    using core::PagePlace;
    core::RecordTexts t;
    const QString code = f.FLDNAME;
    const auto set = [&](PagePlace place, const char* column, const QString& text) {
        t.set(nameOf(place, column, code), text);
    };
    if (f.isCulture()) {
        // Without both result objects the list stays empty, but the culture part is still set, as
        // the text of no rows.
        QStringList rows;
        if (f.cultureResult && f.cultmedcoll)
            for (const CultureRow& r : CultureRows(*f.cultureResult, *f.cultmedcoll))
                rows << core::PageCultureRow(r.cultfld, r.cultsno, r.cultval, r.medcode);
        set(PagePlace::Culture, "culture", core::PageCultureText(rows));
    } else {
        set(PagePlace::TestRow, "TVAL", f.tval);
        set(PagePlace::TestRow, "COMMENTS", f.comments);
        if (f.typ == QLatin1String("I")) set(PagePlace::TestRow, "imageaddress", f.Imagestring);
    }
    set(PagePlace::TestRow, "ISPERF",
        core::PagePartText(*core::FindPagePart(PagePlace::TestRow, QStringLiteral("ISPERF")),
                           PerformedFlagOf(f)));
    // A document is stored when its file holds one; otherwise the stored one stays.
    if (!f.wordfilename.trimmed().isEmpty()) {
        QFile file(f.wordfilename);
        // A file that does not open or holds no bytes adds no document part, so no document enters
        // the comparison.
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (!bytes.isEmpty())
                set(PagePlace::TestRow, "PWordFile", core::PageDocumentText(bytes));
        }
    }
    return t;
}

const std::vector<InfoColumn>& InfoColumns() {
    using I = AdditionalInformation;
    static const std::vector<InfoColumn> columns{
        {"imageno", &I::imageno},         {"Performby", &I::Performby},
        {"consname", &I::Consname},       {"RepoTimeCap", &I::RepoTimeCap},
        {"RepoTimeVal", &I::RepoTimeVal}, {"sampledate", &I::sampledate},
        {"manualrefno", &I::manualrefno}, {"sampletype", &I::sampletype},
        {"Bloodsource", &I::Bloodsource}, {"investigation", &I::Investigation},
    };
    return columns;
}

core::RecordTexts InfoPageTexts(const AdditionalInformation& info, const QStringList& codes) {
    core::RecordTexts t;
    for (const InfoColumn& c : InfoColumns())
        t.set(nameOf(core::PagePlace::Booking, c.column), info.*c.member);
    for (const QString& code : codes)
        t.set(nameOf(core::PagePlace::TestRow, "Remarks", code), info.remarks);
    return t;
}

bool DiffersFrom(const core::RecordTexts& written, const core::RecordTexts& stored) {
    // One-way comparison: written TVAL "5" against stored TVAL "5" and COMMENTS "x" is no
    // difference, since COMMENTS is not written.
    for (const auto& [name, text] : written.fields()) {
        const QString* now = stored.find(name);
        if (!now || *now != text) return true;
    }
    return false;
}

void ShowField(TESTCAPS& f, const core::ResultPage& page) {
    f.shownStored = page.partsOf(f.FLDNAME);
    // A page stores what it shows where that is not what is stored (a test's
    // default on an empty result, a sub heading performed): the user saw it and
    // saved. Only the dates a page puts into a culture nothing was entered into are
    // no such value.
    const core::RecordTexts own = FieldPageTexts(f);
    const QString culture = nameOf(core::PagePlace::Culture, "culture", f.FLDNAME);
    const QString* storedCulture = f.shownStored.find(culture);
    // Where this holds, the field's own texts become its baseline, so the dates alone do not make
    // the field look changed.
    const bool untouchedCulture =
        f.isCulture() && (!storedCulture || storedCulture->isEmpty()) &&
        !(f.cultureResult && f.cultmedcoll && CultureHasResult(*f.cultureResult, *f.cultmedcoll));
    f.shownTexts = core::RecordTexts();
    for (const auto& [name, text] : own.fields()) {
        const QString* stored = f.shownStored.find(name);
        // With "" stored and a default "Nil" in the field, the baseline is "", so the save sees
        // "Nil" as a change. A part the page has no stored text for starts from the field's own
        // text.
        f.shownTexts.set(name, untouchedCulture || !stored ? text : *stored);
    }
}

QString PartCaption(const QString& name, const std::vector<const TESTCAPS*>& fields) {
    const QString code = core::PagePartCode(name);
    if (!code.isEmpty()) {
        // The field's code is trimmed and upper-cased before it is compared with the code taken
        // from the part name.
        for (const TESTCAPS* f : fields)
            if (f->FLDNAME.trimmed().toUpper() == code) return f->caption.trimmed();
        const core::ResultPagePart* part = core::PagePartOf(name);
        if (part && QLatin1String(part->column) == QLatin1String("Remarks"))
            return QStringLiteral("Remarks");
        return code;
    }
    const core::ResultPagePart* part = core::PagePartOf(name);
    return part ? QString::fromLatin1(part->caption) : name;
}

}  // namespace results
