#pragma once
#include <deque>
#include <optional>

#include "BookingLibrary.h"
#include "app/booking/BookingMessages.h"
#include "app/booking/BookingSave.h"
#include "app/booking/BookingServices.h"

namespace bookingtest {

// The booking screen's side of a save, as a test plays it: the numbers typed
// into the re-entry dialog, and what the error details window was given.
class ScreenHost : public booking::BookingSaveHost {
public:
    std::deque<std::optional<QString>> typedNumbers;
    QStringList asked;
    QStringList errors;

    std::optional<QString> askNewNumber(const QString& message, const QString&,
                                        const QString&) override {
        asked << message;
        if (typedNumbers.empty()) {
            ADD_FAILURE() << "unexpected re-entry dialog: " << message.toStdString();
            return std::nullopt;
        }
        auto answer = typedNumbers.front();
        typedNumbers.pop_front();
        return answer;
    }
    void showErrorDetails(const QString& description) override { errors << description; }
};

class SaveTest : public BookingTest {
protected:
    void SetUp() override {
        BookingTest::SetUp();
        // Records the messages the save hands on, in order ("event:labno").
        booking::bookingServices().sendWhatsAppForLab = [this](const QString& labNo, int event) {
            messages << QString::number(event) + QLatin1Char(':') + labNo;
            return true;
        };
    }
    void TearDown() override {
        booking::bookingServices().sendWhatsAppForLab = nullptr;
        BookingTest::TearDown();
    }

    // A new cash booking of the codes as the screen holds it after Add, with the
    // provisional lab number it shows.
    booking::BookingEntry entry(const QStringList& codes, const QString& labNo = "LB-0000001") {
        booking::BookingEntry e;
        e.frmstatus = "A";
        e.txtlabno = labNo;
        e.TxtPatientID = "P0000001";
        e.precombo = "MRS";
        e.Text3 = "Asha Rao";
        e.SEXCOMBO = "FEMALE";
        e.txtage = "34";
        e.txtmon = "0";
        e.txtday = "0";
        e.txtmobileno = "9800000001";
        e.zvDate1 = day().datePart();
        e.zvhours = "10";
        e.zvminutes = "30";
        e.Text4 = "DR1";
        e.lreff = "Dr One";
        double total = 0;
        for (const QString& c : codes) {
            booking::BookingGridRow r;
            r.testId = c;
            r.testName = lab.text("select name from testlib where code = ?", {c});
            const double rate = lab.number("select rate from testlib where code = ?", {c});
            r.rate = QString::number(rate);
            r.dept = lab.text("select dcode from testlib where code = ?", {c});
            r.discPerc = r.discAmt = r.taxPerc = r.taxAmt = "0";
            total += rate;
            e.fg1.push_back(r);
        }
        e.Testamt = e.amttot = e.tamtPAID = QString::number(total);
        e.balamt = "0";
        return e;
    }

    bool save(booking::BookingEntry& e) {
        booking::SaveBtn(e, host);
        return e.entrySaved;
    }

    ScreenHost host;
    QStringList messages;
};

}  // namespace bookingtest
