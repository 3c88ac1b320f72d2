#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/CodeSeries.h"
#include "app/core/Lookups.h"
#include "app/core/Notices.h"
#include "app/core/ReadsTogether.h"
#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

namespace accounts {

// The next free voucher code of a transaction code: the plain series (prefix and
// six digits, LR000001) or, with setting syvpreset "Y" and no plain switch, the
// daily series (prefix, year digit, month letter, day character, three digits).
// BP/BR share the prefix "BK", CP/CR "CA". Only codes of the series' own form and
// width count. A series that has no more numbers goes on in the common series
// from XX0000001, announced the first time its transaction code moves there: into
// `notices` when given (a caller inside a transaction shows them after it), else
// at once. The date 1 January 1900 stands for today and is replaced by it. A code
// is not reserved: it is taken when its voucher is posted, so callers draw and
// post in one transaction under core::SaveLock.
QString NextVoucherCode(const QString& tc, base::DateTime& date, db::Connection* conn = nullptr,
                        bool plainSeries = false, core::Notices* notices = nullptr);

// NextVoucherCode in steps, for a caller that sends its reads with others of its
// own (the booking save draws two codes): the read of the series' largest code
// (added to the caller's reads, which outlive this), then the look whether the
// code after it is free (VoucherFreeRead, for several draws in one read); code()
// gives the code, reading on by itself where that one is taken or the series is
// full. Codes the caller drew before and has not posted yet count as taken.
class VoucherCodeDraw {
public:
    VoucherCodeDraw(const QString& tc, base::DateTime& date, bool plainSeries = false);
    void addLargestRead(core::ReadsTogether& reads, db::Connection& conn);
    // Once the largest read ran: the code after it ("" when the series is full).
    const QString& candidate(db::Connection& conn);
    // candidateFree: whether the first code is free, when the caller looked it up.
    QString code(std::optional<bool> candidateFree, db::Connection& conn, core::Notices* notices,
                 const QStringList& drawnBefore = {});

private:
    QString tc_, stem_, group_;
    db::Params params_;
    bool daily_ = false;
    int digits_ = 6;
    base::DateTime date_;
    std::unique_ptr<core::SeriesWidthRead> largest_;
    core::ReadsTogether* largestIn_ = nullptr;
    std::optional<QString> candidate_;
};

// The look whether each draw's first code is free, in one read where the codes
// tell the rows apart, added to the caller's reads once every draw's largest read
// ran; codes() then gives each draw's code in turn, a code drawn before it counting
// as taken.
class VoucherFreeRead {
public:
    VoucherFreeRead(const std::vector<VoucherCodeDraw*>& draws, core::ReadsTogether& reads,
                    db::Connection& conn);
    QStringList codes(db::Connection& conn, core::Notices* notices) const;

private:
    std::vector<VoucherCodeDraw*> draws_;
    core::ReadsTogether* reads_;
    QStringList candidates_;
    std::optional<core::CodePlaces> places_;
    int together_ = -1;
    std::vector<int> alone_;
};

// The daily series' first code of a day for a prefix ("LR" on 15 Dec 2026: LR6LF001).
QString DailyVoucherFirstCode(const QString& prefix, const base::DateTime& date);

}  // namespace accounts
