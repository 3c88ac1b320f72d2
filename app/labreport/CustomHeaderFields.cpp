/*
 * Translates between the numbers and names of the custom header grid's fields and gives the order
 * in which the grid offers them. One table serves both directions: a field's number is its
 * position in the table plus one.
 */
#include "CustomHeaderFields.h"

#include <array>

namespace labreport {

namespace {
// The order is tied to stored data: settings keep the number, and the switch in
// CustomPatientGrid.cpp uses the same ones. "PatientName" at index 3 is number 4, and case 4 there
// prints the patient's name. Moving or removing an entry would give stored cells another meaning.
constexpr std::array<const char*, 37> kNames = {"LabRefno",
                                                "LabNo",
                                                "Date",
                                                "PatientName",
                                                "ReferBy",
                                                "Age",
                                                "Panel",
                                                "TelePhoneNo",
                                                "ImageNo",
                                                "ReportTime",
                                                "SampleCollection",
                                                "MrdNo",
                                                "ReciptNo",
                                                "FatherName",
                                                "RegNo",
                                                "CashCredit",
                                                "PerformBy",
                                                "RoomNo",
                                                "IPMRNo",
                                                "ADDRESS",
                                                "PatientCode",
                                                "SampleType",
                                                "BloodSource",
                                                "PerformDate",
                                                "SampleDrawnTime",
                                                "SampleQuantity",
                                                "ConsultantIncharge",
                                                "Remark",
                                                "PreSampleCollection",
                                                "COLLECTIONCENTER",
                                                "DOB",
                                                "NATION",
                                                "SAMPLEDATE",
                                                "PROFILE",
                                                "TOTALTEST",
                                                "TESTDATE",
                                                "INVESTIGATION"};
}  // namespace

QString CustomHeaderFieldName(int number) {
    // Also guards the index below: number 0 would turn into a huge size_t.
    if (number < 1 || number > int(kNames.size())) return {};
    return QString::fromLatin1(kNames[size_t(number - 1)]);
}

int CustomHeaderFieldNumber(const QString& name) {
    const QString wanted = name.trimmed();
    // " patientname " matches index 3 and returns 4. An empty text equals no name and ends at 0.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (wanted.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0) return int(i) + 1;
    return 0;
}

QList<int> CustomHeaderListOrder() {
    // Begins with Date, LabNo and LabRefno and puts BloodSource before SampleType. With the gap
    // after 23 as well, a position in this list is not a field number, so a chosen row has to be
    // translated through the list or by its name.
    QList<int> order{3, 2, 1};
    for (int n = 4; n <= 21; ++n) order << n;
    order << 23 << 22;
    for (int n = 30; n <= 37; ++n) order << n;
    return order;
}

}  // namespace labreport
