#pragma once
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

// The changes the test library screen and its dialogs make to the catalogue,
// each in one transaction: exchanges of serial numbers, composite members, and
// the counts of bookings that hold a delete back.
namespace testlib {

// Booked rows (LABTEST) that hold each kind of delete back.
double BookedRowsOfHead(const QString& headCode, db::Connection* conn = nullptr);
// A group by the group code of the booked rows, a profile or package by the code
// booked under.
double BookedRowsOfComposite(const QString& code, bool group, db::Connection* conn = nullptr);
bool IsTestBooked(const QString& tcode, db::Connection* conn = nullptr);

// Two heads, or two composites, exchange their serial numbers: each row takes
// the number given for it (isUploaded 0).
void ExchangeHeadSerials(const QString& codeA, double snoA, const QString& codeB, double snoB,
                         db::Connection* conn = nullptr);
void ExchangeCompositeSerials(const QString& codeA, double snoA, const QString& codeB, double snoB,
                              db::Connection* conn = nullptr);
// Two tests take the numbers given, in testlib and in their own membership rows
// (mCode = the test's group-under).
void ExchangeTestSerials(const QString& codeA, double snoA, const QString& codeB, double snoB,
                         db::Connection* conn = nullptr);
// The members of a composite take their running numbers 1, 2, ... in the order
// given (a blank place keeps its number unused).
void RenumberMembers(const QString& composite, const QStringList& membersInOrder,
                     db::Connection* conn = nullptr);

// Booked rows of the test that carry a result: performed or printed.
double BookedRowsWithResults(const QString& tcode, db::Connection* conn = nullptr);
// The bookings holding the test whose approved report would lose it (the complete
// report's approval, or the approval of the test's head), by lab number, as
// stored now: what the user is told before the test is taken out.
QStringList ApprovedBookingsOfTest(const QString& tcode, db::Connection* conn = nullptr);
// Takes the test out of every booking: its booked rows and their culture results,
// in one transaction through the booking door (the save lock, then the bookings).
// The bookings keep their amounts. An approved report that loses the test has its
// approval withdrawn (core::WhatTheChangeWithdraws), as any change of its page
// does; `agreedApproved` are the lab numbers the user was told of: a report
// approved since is not withdrawn unasked, and then nothing is taken out and false
// returned (ask again).
bool RemoveTestFromBookings(const QString& tcode, const QStringList& agreedApproved,
                            db::Connection* conn = nullptr);

void DeleteMember(const QString& composite, const QString& member, db::Connection* conn = nullptr);
// Deletes a composite of the kind (its flag column "ispf", "ispkg" or "isgrp"
// set) with its definition rows and memberships; nothing when the row is of
// another kind.
void DeleteComposite(const QString& code, const QString& flagColumn,
                     db::Connection* conn = nullptr);

// The chain by which the composite would contain itself if these were its
// members ("P1 > G1 > P1"), or "" when it would not: a composite that contains
// itself could never be expanded into tests.
QString CompositeCycle(const QString& composite, const QStringList& members,
                       db::Connection* conn = nullptr);

// The members of a composite are recorded as the list holds them: member i gets
// sno i, rows no longer in the list are deleted; the composite's narration
// becomes "Discount of Rs. " and its discount (the members' total rate minus the
// composite's rate as stored now), a package's DISC that discount (others 0),
// and a profile takes the head of its first member. A list that would make the
// composite contain itself is refused (error 5, with the chain) and nothing is
// written. The discount written.
double SaveCompositeMembers(const QString& composite, const QStringList& members,
                            db::Connection* conn = nullptr);

}  // namespace testlib
