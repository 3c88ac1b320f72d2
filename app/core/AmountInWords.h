#pragma once
#include <QString>

namespace core {

// The word after the key in a list of "*<number padded to 3><word>" entries: the
// characters from the fourth after the key up to the next "*".
QString LookupStarList(const QString& list, const QString& key);

// A money amount in English words, in the Indian grouping (Arab, Crore, Lakh,
// Thousand) or the Western one (Billion, Million, Thousand), with the cents after
// " and " and a cent word: 1234567.5 gives "Twelve Lakh Thirty Four Thousand Five
// Hundred Sixty Seven and Fifty Paise ". The amount is rounded to cents first.
// The grouping comes from setting sycurrcomm and the cent word from sycurrcent,
// unless ownWord asks for the caller's `centWord`; `lakhStyle` receives the
// grouping and `centWord` the word used when there were cents.
QString AmountInWords(double amount, QString& centWord, bool& lakhStyle, bool ownWord);

// The same with the two settings given: `centSetting` is the stored sycurrcent
// ("" when none).
QString AmountInWordsWith(double amount, QString& centWord, bool ownWord, bool lakhStyle,
                          const QString& centSetting);

}  // namespace core
