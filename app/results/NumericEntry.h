#pragma once
#include <QString>
#include <optional>

#include "TESTCAPS.h"

class QWidget;

// What result entry and the worksheet make of a value typed into a numeric test
// (IsNumericTest): one rule for both screens, read as the abnormal rule reads it.
namespace results {

struct NumericEntry {
    enum class Verdict {
        Accept,          // store `value`
        Refuse,          // a number mistyped: `message` says so, nothing is taken
        AskToStore,      // no number: `message` asks whether to store it as typed
        AskWhichNumber,  // "1,500": `message` asks; Yes stores `value`, No `otherValue`
    };
    Verdict verdict = Verdict::Accept;
    QString value;
    QString otherValue;
    QString message;
};

// A number, "<x" or ">x" is taken with a decimal comma made a point ("3,2" is
// stored "3.2"); figures that make no number ("0.10.2") are refused; anything else
// is asked about. A test that is not numeric takes what was typed.
NumericEntry CheckNumericEntry(const TESTCAPS& field, const QString& typed);

// The check with its questions put to the user: the value to store, or nothing
// when the value is refused or the user goes back to it.
std::optional<QString> AcceptTypedResult(const TESTCAPS& field, const QString& typed);

}  // namespace results
