#pragma once
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/core/ShownRecord.h"
#include "app/testlib/FormulaSyntax.h"
#include "platform/base/DateTime.h"

// The in-memory records of result entry: one per booked test's field, and the
// culture result a culture field carries. Records without behaviour: what they
// hold is decided by the screens that load and edit them.
namespace results {

// One antibiotic of a culture result: its code and name, and the sensitivity typed
// for it (stored as a LabTestCult row "MED").
struct MedClass {
    QString code;
    QString Name;
    QString tval;
};

// The antibiotics of a culture field in the order of the test's list, each code
// once, found by its code trimmed and upper-cased.
class MedCollection {
public:
    static QString keyOf(const QString& code) { return code.trimmed().toUpper(); }
    bool contains(const QString& code) const { return find(code) != nullptr; }
    // False (nothing added) when the code is there already.
    bool add(MedClass med);
    MedClass* find(const QString& code);
    const MedClass* find(const QString& code) const;
    int count() const { return int(items_.size()); }
    // 1-based, as the dialog numbers its rows.
    MedClass& item(int i) { return items_[size_t(i - 1)]; }
    const MedClass& item(int i) const { return items_[size_t(i - 1)]; }
    std::vector<MedClass>::iterator begin() { return items_.begin(); }
    std::vector<MedClass>::iterator end() { return items_.end(); }
    std::vector<MedClass>::const_iterator begin() const { return items_.begin(); }
    std::vector<MedClass>::const_iterator end() const { return items_.end(); }

private:
    std::vector<MedClass> items_;
};

// The culture result of one culture field; each member is stored as a LabTestCult
// row under its key (RD, SD, ORG, CC, ST, AD, SPEC, GS, CR).
struct CultClass {
    QString RDate;     // report date
    QString SDate;     // sample date
    QString oiso;      // organism isolated
    QString colcount;  // colony count
    QString sterile;   // sterile report (rich text)
    QString comments;  // comments (rich text)
    QString spec;      // specimen
    QString gs;        // Gram stain
    QString cr;        // culture report
};

// One booked test's field on a result screen. The entry control of the field
// carries the record's number in its "Tag" property.
struct TESTCAPS {
    std::int16_t pgno = 0;  // page on which the field was laid out last
    // Of a culture field only; empty (no object) for every other kind.
    std::shared_ptr<QStringList> collspec;  // specimen names offered
    std::shared_ptr<CultClass> cultureResult;
    std::shared_ptr<MedCollection> cultmedcoll;
    QString SHORTRESULT;
    QPointer<QLabel> unitcontrol;
    QString unit;
    QString wordfilename;  // temporary file of the booked test's own document
    bool hasWord = false;
    std::array<QString, 6> file;  // temporary copies of the test's six templates
    // The worksheet's grid cell of the field.
    std::int16_t inWorksheetViewRowno = 0;
    std::int16_t inWorksheetViewColno = 0;
    QString inWorksheetViewPatname;
    QString inWorksheetViewTestName;
    bool inWorksheetViewisUpdated = false;
    QString shortname;

    QString condition;
    QString ismain;
    QString Deftable;             // table layout text of a table test
    std::array<QString, 10> Int;  // the test's detail texts int1 .. int10
    QString comments;             // of the booked test (rich text)
    QString CURRVAL;              // the value on screen
    QPointer<QWidget> CURRENTCONTROL;
    QPointer<QLabel> LOWCONTROL;
    QPointer<QLabel> HIGHCONTROL;
    QPointer<QLabel> LABELCONTROL;
    QString ISPERF;
    std::array<QString, 5> Option;  // option1 .. OPTION5
    QString DEFVAL;
    std::int16_t no = 0;  // field number, the record's key
    QString lcode;        // test head
    QString caption;      // test name
    QString Imagestring;  // image file of an image result
    QString labno;
    QString FORMULA;
    // A value the user typed over the formula's result (or stored so): the save
    // keeps it instead of computing the formula again, and the page says so.
    bool formulaTypedOver = false;
    QPointer<QLabel> formulaNote;
    QString HIGHVAL;
    QString LOWVAL;
    QString UBND;  // the patient's normal range
    QString LBND;
    QString tval;     // the value as loaded, kept between pages, saved
    QString typtest;  // test type as stored
    QString typ;      // entry kind: T C P S Q D M R I
    QString FLDNAME;  // test code

    // What the page read of the field's test (its parts of core::ResultPage, as
    // stored) and what its save is compared with (ShowField): a save writes the
    // field only where its texts (FieldPageTexts) differ from the latter, and leaves
    // it where another desk moved the former since. Empty for a field no page read.
    core::RecordTexts shownStored;
    core::RecordTexts shownTexts;
    // The test's row counts as printed (its report left), and when it last left
    // (zero when not known); a field the user may not change is shown read-only.
    bool printed = false;
    base::DateTime printedOn;
    bool locked = false;

    // The formula and condition as the test library's parser reads them, kept
    // with the texts so a field is not parsed again at every key.
    testlib::ParsedFormula parsedFormula;
    testlib::ParsedCondition parsedCondition;

    QString key() const { return QString::number(no); }
    // The ten detail texts, as the editors offer them.
    QStringList detailTexts() const { return QStringList(Int.begin(), Int.end()); }
    bool isCulture() const { return typ == QLatin1String("R"); }
};

using TestcapsPtr = std::shared_ptr<TESTCAPS>;
// The fields of a result screen in layout order; field n is at index n - 1.
using FieldCollection = std::vector<TestcapsPtr>;

}  // namespace results
