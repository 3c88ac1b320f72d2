#include "ConsoleChallenge.h"

#include <QRandomGenerator>
#include <QStringList>
#include <cmath>
#include <random>

#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "platform/base/Error.h"

namespace dbtools {

namespace {

std::function<ChallengeRule()>& ruleSource() {
    static std::function<ChallengeRule()> source;
    return source;
}

QDateTime workstationNow() {
    const ChallengeSources& s = challengeSources();
    return s.workstationClock ? s.workstationClock() : QDateTime::currentDateTime();
}

}  // namespace

bool ChallengeRule::isUsable() const {
    for (double f : partFactors)
        if (!(f > 0)) return false;
    return largeModulus > smallModulus && smallModulus > 1 && largeFactor > 0 && smallFactor > 0;
}

QString ChallengeRule::toText() const {
    QStringList parts;
    for (double f : partFactors) parts << QString::number(f, 'g', 12);
    parts << QString::number(largeModulus) << QString::number(smallModulus)
          << QString::number(largeFactor) << QString::number(smallFactor);
    return parts.join(QLatin1Char(' '));
}

ChallengeRule ChallengeRule::fromText(const QString& text) {
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ChallengeRule rule;
    if (parts.size() != 10) return {};
    bool ok = true;
    for (size_t i = 0; i < rule.partFactors.size() && ok; ++i)
        rule.partFactors[i] = parts[qsizetype(i)].toDouble(&ok);
    qint64* whole[] = {&rule.largeModulus, &rule.smallModulus, &rule.largeFactor,
                       &rule.smallFactor};
    for (int i = 0; i < 4 && ok; ++i) *whole[i] = parts[6 + i].toLongLong(&ok);
    return ok ? rule : ChallengeRule{};
}

ChallengeRule ChallengeRule::drawNew() {
    QRandomGenerator& g = *QRandomGenerator::system();
    ChallengeRule rule;
    // One decimal, so that the truncation of the sum matters.
    for (double& f : rule.partFactors) f = double(g.bounded(11, 1000)) / 10.0;
    rule.largeModulus = g.bounded(5000, 20000);
    rule.smallModulus = g.bounded(97, 997);
    rule.largeFactor = g.bounded(2, 60);
    rule.smallFactor = g.bounded(2, 60);
    return rule;
}

qint64 ChallengeFromTime(const ChallengeRule& rule, const QDateTime& at) {
    const QDate d = at.date();
    const QTime t = at.time();
    const double parts[] = {double(d.day()),  double(d.month()),  double(d.year()),
                            double(t.hour()), double(t.minute()), double(t.second())};
    double sum = 0;
    for (size_t i = 0; i < rule.partFactors.size(); ++i) sum += parts[i] * rule.partFactors[i];
    return qint64(std::trunc(sum));
}

qint64 ExpectedAnswer(const ChallengeRule& rule, qint64 challenge) {
    return rule.largeFactor * (challenge % rule.largeModulus) +
           rule.smallFactor * (challenge % rule.smallModulus);
}

bool AnswerMatches(const ChallengeRule& rule, qint64 challenge, const QString& typed) {
    return core::ToDbl(base::Value(typed.trimmed())) == double(ExpectedAnswer(rule, challenge));
}

ChallengeSources& challengeSources() {
    static ChallengeSources sources;
    return sources;
}

void SetChallengeRuleSource(std::function<ChallengeRule()> source) {
    ruleSource() = std::move(source);
}

ChallengeRule InstallationChallengeRule() {
    ChallengeRule rule;
    if (ruleSource()) rule = ruleSource()();
    if (!rule.isUsable())
        throw base::Error(5, QStringLiteral("The installation keeps no usable values for the "
                                            "administrator's challenge."));
    return rule;
}

qint64 ConsoleChallenge() {
    return ChallengeFromTime(InstallationChallengeRule(), workstationNow());
}

QString getUniqueNo() {
    const ChallengeRule rule = InstallationChallengeRule();
    const QDateTime now = workstationNow();
    const unsigned seed = unsigned(now.time().msecsSinceStartOfDay() / 10 % 10000);
    const ChallengeSources& s = challengeSources();
    int draw = 0;
    if (s.draw) {
        draw = s.draw(seed);
    } else {
        std::mt19937 generator(seed);
        draw = int(std::lround(std::generate_canonical<double, 32>(generator)));
    }
    const base::DateTime server = s.serverClock ? s.serverClock() : core::ServerNow();
    const qint64 number = qint64(seed) + draw + ChallengeFromTime(rule, server.toQDateTime());
    return QString::number(number);
}

}  // namespace dbtools
