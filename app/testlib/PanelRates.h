#pragma once
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "platform/db/Connection.h"

namespace testlib {

// Table PanelRate, as the panel-wise rates screen keeps it: per panel and
// test the panel's own rate (-1 stored: none, the test's own rate applies),
// the panel's code for the test and a note. The booking reads a test's rate
// through its own lookup.
constexpr double kNoPanelRate = -1;

// The panel's own rate of a test; nothing when the panel has none (no row, a
// null rate or the stored -1).
std::optional<double> PanelRateOf(const QString& panel, const QString& tcode,
                                  db::Connection* conn = nullptr);
// The panel's own code of a test ("" when none).
QString PanelTestCodeOf(const QString& panel, const QString& tcode, db::Connection* conn = nullptr);

// One bookable test as the panel-rates screen lists it.
struct PanelRateLine {
    QString code;
    QString name;
    QString ownRate;                  // the test's own rate as text, "" for none
    std::optional<double> panelRate;  // nothing: the panel has no rate of its own
    QString ptestcode;
    QString descr;
};

// Which tests are listed and in which order.
struct PanelRateFilter {
    QString panel;
    QString head;               // Lcode; blank: all heads
    QString dept;               // dcode; blank: all departments
    bool showProfiles = false;  // only main profiles and health packages
    // "lcode,sno" (head and serial), or one of the columns Code, Name, Rate.
    QString order = QStringLiteral("lcode,sno");
};

// The listed tests with the panel's rates, read at once.
std::vector<PanelRateLine> ReadPanelRates(const PanelRateFilter& filter,
                                          db::Connection* conn = nullptr);

// Every stored row of a panel: code (upper-cased, trimmed) to rate (null rates
// left out).
QHash<QString, double> StoredPanelRates(const QString& panel, db::Connection* conn = nullptr);

}  // namespace testlib
