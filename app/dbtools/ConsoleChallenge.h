#pragma once
#include <QDateTime>
#include <QString>
#include <array>
#include <functional>

#include "platform/base/DateTime.h"

namespace dbtools {

// The rule behind the console's two challenges: the challenge is a weighted sum of
// parts of a date and time (day, month, year, hour, minute, second, each with its
// own factor, the sum truncated), the answer a weighted sum of the challenge's
// remainders by a larger and a smaller modulus. The values belong to the
// installation (each installation draws its own), so an answer worked out for one
// installation opens no other.
struct ChallengeRule {
    std::array<double, 6> partFactors{};
    qint64 largeModulus = 0;
    qint64 smallModulus = 0;
    qint64 largeFactor = 0;
    qint64 smallFactor = 0;

    bool isUsable() const;
    // One line of numbers, as the installation keeps it; an unreadable text gives an
    // unusable rule.
    QString toText() const;
    static ChallengeRule fromText(const QString& text);
    // Fresh values for a new installation.
    static ChallengeRule drawNew();
};

// The truncated weighted sum of the parts of `at`.
qint64 ChallengeFromTime(const ChallengeRule& rule, const QDateTime& at);
qint64 ExpectedAnswer(const ChallengeRule& rule, qint64 challenge);
// The typed answer read as a number (a text that is none counts as 0), compared exactly.
bool AnswerMatches(const ChallengeRule& rule, qint64 challenge, const QString& typed);

// Where the challenges read their clocks and their one random draw, so that a test
// fixes them.
struct ChallengeSources {
    std::function<QDateTime()> workstationClock;
    std::function<base::DateTime()> serverClock;
    // One draw of a generator seeded with `seed`, rounded: 0 or 1.
    std::function<int(unsigned seed)> draw;
};
// The sources in use; setting a member to empty restores the program's own.
ChallengeSources& challengeSources();

// The installation's rule, as the shell's registration hands it over.
void SetChallengeRuleSource(std::function<ChallengeRule()> source);
// Raises error 5 when nothing handed a usable rule over: the console never goes on
// with values of its own.
ChallengeRule InstallationChallengeRule();

// The console's F3 challenge: the workstation's date and time.
qint64 ConsoleChallenge();
// The settings import's challenge: a four-digit number of the workstation's clock
// with the draw of a generator seeded with it, and the weighted server date and time.
QString getUniqueNo();

}  // namespace dbtools
