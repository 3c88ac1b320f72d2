#pragma once
// The month's bookings as a table, and what each should come to, worked out by
// hand from the catalogue's rates, the panel's rates, the departments' tax and
// the discounts, concession and payments of the table: the figures the reports
// are checked against never come from the database.
#include <QMap>
#include <QString>
#include <QStringList>
#include <cmath>
#include <vector>

namespace labmonth {

inline double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

// A test of the laboratory's catalogue: its library rate, its department and
// head, and what one booking of it needs from the collection desk and the store.
struct CatalogueTest {
    const char* code;
    const char* name;
    double rate;
    const char* dept;
    const char* head;
    const char* labelGroup;  // "" for a test that has a label of its own
    const char* item;        // the stock item one booking of it uses, "" none
};

inline const std::vector<CatalogueTest>& Catalogue() {
    static const std::vector<CatalogueTest> all = {
        {"HB", "Haemoglobin", 100, "BIO", "HAEM", "Blood Tube", ""},
        {"RBC", "Red Cell Count", 120, "BIO", "HAEM", "Blood Tube", ""},
        {"MCH", "Mean Corpuscular Haemoglobin", 80, "BIO", "HAEM", "", ""},
        {"ESR", "Erythrocyte Sedimentation Rate", 60, "BIO", "HAEM", "", "TUBE"},
        {"SMR", "Peripheral Smear", 150, "BIO", "HAEM", "", ""},
        {"URC", "Urine Culture", 400, "BIO", "MICRO", "", ""},
        {"BIOP", "Biopsy Report", 900, "HIS", "HPE", "", ""},
        {"GLU", "Glucose Fasting", 80, "CHE", "CHEM", "Fluoride Vial", "VIAL"},
        {"UREA", "Blood Urea", 120, "CHE", "CHEM", "Serum Tube", ""},
        {"CHOL", "Cholesterol", 200, "CHE", "CHEM", "Serum Tube", ""},
        // The anaemia profile: HB, RBC and MCH for one rate.
        {"ANP", "Anaemia Profile", 250, "BIO", "", "", ""},
    };
    return all;
}

inline const CatalogueTest& TestOf(const QString& code) {
    for (const CatalogueTest& t : Catalogue())
        if (code == QLatin1String(t.code)) return t;
    static const CatalogueTest none{"", "", 0, "", "", "", ""};
    return none;
}

// The tests a booked code stands for: a profile its members.
inline QStringList MembersOf(const QString& code) {
    if (code == QLatin1String("ANP")) return {"HB", "RBC", "MCH"};
    return {code};
}

// Tax of each department, in percent; Biochemistry's is charged on its tests.
inline double TaxPercentOf(const QString& dept) {
    return dept == QLatin1String("CHE") ? 5 : 0;
}

// The panel's own rates, where it has one.
inline double PanelRate(const QString& panel, const QString& code) {
    if (panel != QLatin1String("P1")) return -1;
    if (code == QLatin1String("ANP")) return 200;
    if (code == QLatin1String("GLU")) return 70;
    return -1;
}

struct Line {
    const char* code;
    double discountPct = 0;
};

enum class Desk { Screen, Alternate, Day };

// One booking of the month. `paid` is what the patient pays at the counter; a
// negative figure is the whole net amount.
struct BookingCase {
    const char* who;
    int daysAgo;
    const char* title;
    const char* name;  // as typed; the screen capitalises it
    const char* shownName;
    int age;
    const char* mobile;
    const char* consultant;
    const char* panel;
    std::vector<Line> tests;
    double concessionPct = 0;
    const char* payMode = "CASH";
    double paid = -1;
    Desk desk = Desk::Screen;
};

// The bookings of the month, in the order they are made. Those the day's steps
// book ("Day") are listed with what those steps type, so that every figure of
// the month comes from this one table.
inline const std::vector<BookingCase>& MonthBookings() {
    // clang-format off
    static const std::vector<BookingCase> all = {
        // The day (today), and one booking on each day before it, booked by the
        // day's own steps.
        {"woman", 0, "MRS.", "anita sharma", "Anita Sharma", 34, "", "", "P1",
         {{"ANP"}, {"SMR", 10}, {"BIOP"}}, 0, "CASH", 500, Desk::Day},
        {"boy", 0, "MASTER", "rohan mehta", "Rohan Mehta", 5, "", "", "",
         {{"HB"}, {"URC"}}, 0, "CASH", -1, Desk::Day},
        {"man", 2, "MR.", "vikram singh", "Vikram Singh", 52, "", "DR1", "",
         {{"HB"}, {"RBC", 10}}, 0, "CASH", 100, Desk::Day},
        {"girl", 1, "MISS", "priya nair", "Priya Nair", 19, "", "", "",
         {{"ANP"}, {"SMR"}}, 0, "CASH", -1, Desk::Day},
        // Two days ago: receipts in the Windows style.
        {"arjun", 2, "MR.", "arjun das", "Arjun Das", 45, "9810000001", "DR1", "", {{"HB"}, {"ESR"}}},
        {"kavita", 2, "MRS.", "kavita rao", "Kavita Rao", 38, "9810000002", "", "",
         {{"GLU"}, {"UREA"}}, 0, "CASH", 100},
        {"sanjay", 2, "MR.", "sanjay gupta", "Sanjay Gupta", 60, "9810000003", "DR2", "",
         {{"GLU"}, {"CHOL"}}, 0, "CREDIT", 0},
        {"neha", 2, "MISS", "neha verma", "Neha Verma", 22, "9810000004", "", "P1", {{"ANP"}, {"GLU"}}},
        {"rahul", 2, "MR.", "rahul jain", "Rahul Jain", 30, "9810000005", "DR2", "",
         {{"BIOP", 10}}, 0, "CASH", 500},
        {"sunita", 2, "MRS.", "sunita iyer", "Sunita Iyer", 50, "9810000006", "DR1", "",
         {{"ANP"}, {"ESR"}, {"UREA"}}, 10},
        {"kabir", 2, "MASTER", "kabir khan", "Kabir Khan", 8, "9810000007", "", "", {{"HB"}, {"URC"}}},
        {"deepak", 2, "MR.", "deepak roy", "Deepak Roy", 41, "9810000008", "DR1", "",
         {{"CHOL"}, {"UREA"}, {"GLU"}}, 0, "CREDIT", 200},
        // Yesterday: text receipts on the counter's printer.
        {"lakshmi", 1, "MRS.", "lakshmi menon", "Lakshmi Menon", 65, "9810000011", "", "", {{"GLU"}}},
        {"vijay", 1, "MR.", "vijay patil", "Vijay Patil", 55, "9810000012", "DR1", "",
         {{"HB"}, {"RBC", 10}, {"ESR"}}, 0, "CASH", 200},
        {"pooja", 1, "MISS", "pooja shah", "Pooja Shah", 27, "9810000013", "DR2", "", {{"UREA", 20}}},
        {"amit", 1, "MR.", "amit bose", "Amit Bose", 35, "9810000014", "", "P1",
         {{"GLU"}, {"CHOL"}}, 0, "CREDIT", 0},
        {"farah", 1, "MRS.", "farah ali", "Farah Ali", 29, "9810000015", "", "", {{"SMR"}, {"ESR"}}},
        {"rohit", 1, "MR.", "rohit sen", "Rohit Sen", 48, "9810000016", "DR1", "",
         {{"ANP"}, {"CHOL"}}, 0, "CASH", 300},
        {"anya", 1, "MISS", "anya kulkarni", "Anya Kulkarni", 12, "9810000017", "", "",
         {{"HB"}, {"URC"}, {"GLU"}}},
        {"manoj", 1, "MR.", "manoj tiwari", "Manoj Tiwari", 58, "9810000018", "", "",
         {{"BIOP"}, {"UREA"}}},
        // Today, in the Windows style again.
        {"geeta", 0, "MRS.", "geeta reddy", "Geeta Reddy", 44, "9810000021", "DR2", "",
         {{"GLU"}, {"UREA"}, {"CHOL"}}},
        {"imran", 0, "MR.", "imran sheikh", "Imran Sheikh", 36, "9810000022", "", "",
         {{"HB", 10}, {"ESR"}}},
        {"ritu", 0, "MISS", "ritu bhatt", "Ritu Bhatt", 24, "9810000023", "", "P1",
         {{"ANP"}}, 0, "CREDIT", 0},
        {"suresh", 0, "MR.", "suresh nair", "Suresh Nair", 62, "9810000024", "DR1", "",
         {{"RBC"}, {"MCH"}, {"GLU"}}, 0, "CASH", 100},
        {"divya", 0, "MRS.", "divya joshi", "Divya Joshi", 31, "9810000025", "", "", {{"SMR"}}},
        {"karan", 0, "MR.", "karan malhotra", "Karan Malhotra", 39, "9810000026", "DR2", "",
         {{"URC"}, {"GLU", 10}}},
        {"nisha", 0, "MRS.", "nisha pillai", "Nisha Pillai", 53, "9810000027", "", "",
         {{"ESR"}, {"CHOL"}}},
        // The two ESRs of the cancellation, booked by their own step.
        {"meena", 0, "", "meena joshi", "Meena Joshi", 40, "", "", "", {{"ESR"}}, 0, "CASH", -1, Desk::Day},
        {"ravi", 0, "", "ravi kumar", "Ravi Kumar", 40, "", "", "", {{"ESR"}}, 0, "CASH", -1, Desk::Day},
        // Last, through the second booking screen, which has no mobile number.
        {"ajay", 0, "MR.", "ajay kumar", "Ajay Kumar", 47, "", "", "", {{"HB"}, {"ESR"}}, 0, "CASH",
         -1, Desk::Alternate},
    };
    // clang-format on
    return all;
}

inline const BookingCase& CaseOf(const QString& who) {
    for (const BookingCase& c : MonthBookings())
        if (who == QLatin1String(c.who)) return c;
    static const BookingCase none{};
    return none;
}

// One booked line as the booking screen prices it.
struct LineFigures {
    QString code;
    double rate = 0, discount = 0, tax = 0;
};

// What a booking comes to: the rates, the discounts and concession, the tax on
// what is left of a taxed department's rate, the net amount and its payment.
struct Figures {
    std::vector<LineFigures> lines;
    double rate = 0, discount = 0, tax = 0, net = 0, paid = 0, balance = 0;
};

inline Figures FiguresOf(const BookingCase& c) {
    Figures f;
    for (const Line& l : c.tests) {
        LineFigures lf;
        lf.code = QLatin1String(l.code);
        const double panelRate = PanelRate(QLatin1String(c.panel), lf.code);
        lf.rate = panelRate >= 0 ? panelRate : TestOf(lf.code).rate;
        // A concession of the booking is every line's discount at its percent.
        const double pct = c.concessionPct > 0 ? c.concessionPct : l.discountPct;
        lf.discount = round2(lf.rate * pct / 100);
        lf.tax = round2((lf.rate - lf.discount) *
                        TaxPercentOf(QLatin1String(TestOf(lf.code).dept)) / 100);
        f.rate += lf.rate;
        f.discount += lf.discount;
        f.tax += lf.tax;
        f.lines.push_back(lf);
    }
    f.net = round2(f.rate - f.discount + f.tax);
    f.paid = c.paid < 0 ? f.net : c.paid;
    f.balance = round2(f.net - f.paid);
    return f;
}

// Payments taken later on the Balance Payments screen.
struct LaterPayment {
    const char* who;
    double amount;
};

inline const std::vector<LaterPayment>& LaterPayments() {
    static const std::vector<LaterPayment> all = {{"woman", 735}, {"sanjay", 200}};
    return all;
}

// The booking the laboratory cancels; its amounts go to nought.
inline bool IsCancelled(const BookingCase& c) {
    return QLatin1String(c.who) == QLatin1String("ravi");
}

// An amount as the reports and screens write it: two decimals, thousands
// separated by commas.
inline QString Amount(double v) {
    QString s = QString::number(std::abs(v), 'f', 2);
    for (int i = int(s.indexOf(QLatin1Char('.'))) - 3; i > 0; i -= 3) s.insert(i, QLatin1Char(','));
    return v < 0 ? QLatin1Char('-') + s : s;
}

// ---- what the accounts and the reports hold at the month's end ----

// A booking as the accounts stand: a cancelled one at nought; what was paid at
// the counter and later, and what is still owed.
struct Standing {
    double rate = 0, discount = 0, net = 0, paid = 0, balance = 0;
};

inline double PaidLater(const BookingCase& c) {
    double later = 0;
    for (const LaterPayment& p : LaterPayments())
        if (QLatin1String(p.who) == QLatin1String(c.who)) later += p.amount;
    return later;
}

inline Standing StandingOf(const BookingCase& c) {
    if (IsCancelled(c)) return {};
    const Figures f = FiguresOf(c);
    const double paid = f.paid + PaidLater(c);
    return {f.rate, f.discount, f.net, paid, round2(f.net - paid)};
}

// Whether the booking's receipt is in the payment register: every cash
// booking's, and a credit booking's when money was taken at the counter, on
// either booking screen.
inline bool Registered(const BookingCase& c) {
    const QLatin1String mode(c.payMode);
    return mode == QLatin1String("CASH") ||
           (mode == QLatin1String("CREDIT") && FiguresOf(c).paid > 0);
}

// The payment register: one receipt for what each booking took at the counter,
// and one for each later payment.
struct RegisterReceipt {
    QString who;
    double amount;
    bool later;
};

inline std::vector<RegisterReceipt> PaymentRegister() {
    std::vector<RegisterReceipt> out;
    for (const BookingCase& c : MonthBookings())
        if (Registered(c)) out.push_back({QLatin1String(c.who), FiguresOf(c).paid, false});
    for (const LaterPayment& p : LaterPayments())
        out.push_back({QLatin1String(p.who), p.amount, true});
    return out;
}

// A whole number as the cut statements round it: halves to the even one.
inline double RoundHalfEven(double v) {
    const double r = std::nearbyint(v);  // the default rounding mode is to even
    return r;
}

// The booking's concession as a percent of its rates, as the booking stores it.
inline double ConcessionPercentOf(const BookingCase& c) {
    const Figures f = FiguresOf(c);
    return f.rate > 0 ? round2(f.discount * 100 / f.rate) : 0;
}

// The referring consultant's cut: Dr Mehra 10% of the haematology; Dr Kapoor a
// fifth of each glucose and 25 on each urea. A percent is taken of the rate
// less its share of the concession; an amount is a fixed cut per test.
inline double ReferralCutOf(const BookingCase& c) {
    const QString cons = QLatin1String(c.consultant);
    const double concp = ConcessionPercentOf(c);
    double cut = 0;
    for (const LineFigures& l : FiguresOf(c).lines) {
        double percent = 0, amount = 0;
        if (cons == QLatin1String("DR1") &&
            QLatin1String(TestOf(l.code).dept) == QLatin1String("BIO"))
            percent = 10;
        if (cons == QLatin1String("DR2") && l.code == QLatin1String("GLU")) percent = 20;
        if (cons == QLatin1String("DR2") && l.code == QLatin1String("UREA")) amount = 25;
        cut += percent != 0 ? percent / 100 * (l.rate - concp / 100 * l.rate) : amount;
    }
    return RoundHalfEven(cut);
}

// Dr Mehra's performed-by cut: 5% of the biochemistry done for her patients.
inline double PerformedCutOf(const BookingCase& c) {
    if (QLatin1String(c.consultant) != QLatin1String("DR1")) return 0;
    const double concp = ConcessionPercentOf(c);
    double cut = 0;
    for (const LineFigures& l : FiguresOf(c).lines)
        if (QLatin1String(TestOf(l.code).dept) == QLatin1String("CHE"))
            cut += 5.0 / 100 * (l.rate - concp / 100 * l.rate);
    return RoundHalfEven(cut);
}

// What a booked item adds to its department's column: its rate once; a
// cancelled booking's items add nothing.
inline QMap<QString, double> DepartmentRatesOf(const BookingCase& c) {
    QMap<QString, double> out;
    if (IsCancelled(c)) return out;
    for (const LineFigures& l : FiguresOf(c).lines)
        out[QLatin1String(TestOf(l.code).dept)] += l.rate;
    return out;
}

}  // namespace labmonth
