#include "testsupto.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "LabReportServices.h"
#include "OpenLabReport.h"
#include "PrintTest.h"
#include "ReportSettingValues.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/MachineInfo.h"
#include "app/core/ScreenMemory.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/masters/LookupOrPick.h"
#include "app/testlib/LibraryScreens.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace labreport {

namespace {

zvDate* DateBox(QWidget* parent, const char* name) {
    auto* d = new zvDate(parent);
    d->setObjectName(QLatin1String(name));
    return d;
}

void Unavailable(QWidget* w) {
    w->setEnabled(false);
    w->setToolTip(NotAvailableText());
}

// A clickable label.
class LinkLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent*) override {
        if (clicked) clicked();
    }
};

QString OrderedLabNumbers(const QString& where) {
    return QStringLiteral("select labno from labm where ") + where +
           QStringLiteral(" order by labno");
}

}  // namespace

testsupto::testsupto(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("testsupto"));
    setWindowTitle(QStringLiteral("Print Reports"));
    Option1 = new QRadioButton(QStringLiteral("LAB NO."), this);
    Option2 = new QRadioButton(QStringLiteral("MRD NO."), this);
    Option3 = new QRadioButton(QStringLiteral("PATIENT CODE"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3->setObjectName(QStringLiteral("Option3"));

    // Placed, not laid out: a date control drops its month calendar over the
    // screen, which a layout would squeeze into its cell.
    Option1->setGeometry(12, 8, 140, 24);
    Option2->setGeometry(162, 8, 140, 24);
    Option3->setGeometry(312, 8, 140, 24);
    auto label = [this](const QString& text, int x, int y, int w, std::vector<QWidget*>& group) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, 24);
        group.push_back(l);
    };
    int frameWidth = 0;
    auto frame = [this, &frameWidth](const char* name, std::vector<QWidget*>& group) {
        auto* f = new QFrame(this);
        f->setObjectName(QLatin1String(name));
        f->setFrameShape(QFrame::StyledPanel);
        f->setGeometry(8, 38, frameWidth, 84);
        group.push_back(f);
    };
    // Columns of the two groups, from the date control's own width.
    const int dateWidth = zvDate(this).width();
    const int firstColumn = 130, secondCaption = firstColumn + dateWidth + 14;
    const int secondColumn = secondCaption + 100, right = secondColumn + dateWidth + 14;
    auto dates = [&](zvDate*& from, zvDate*& to, const char* fromName, const char* toName,
                     std::vector<QWidget*>& group) {
        label(QStringLiteral("Date From"), 18, 48, 110, group);
        from = DateBox(this, fromName);
        from->move(firstColumn, 48);
        label(QStringLiteral("Date To"), secondCaption, 48, 90, group);
        to = DateBox(this, toName);
        to->move(secondColumn, 48);
        group.push_back(from);
        group.push_back(to);
    };
    auto range = [&](QLineEdit*& from, QLineEdit*& to, const char* fromName, const char* toName,
                     const QString& fromCaption, const QString& toCaption,
                     std::vector<QWidget*>& group) {
        label(fromCaption, 18, 86, 112, group);
        from = testlib::NewTextBox(this, fromName);
        from->setGeometry(firstColumn, 86, dateWidth, 24);
        label(toCaption, secondCaption, 86, 100, group);
        to = testlib::NewTextBox(this, toName);
        to->setGeometry(secondColumn, 86, dateWidth, 24);
        group.push_back(from);
        group.push_back(to);
    };
    frameWidth = right - 8;
    frame("Frame1", labControls);
    dates(zvDate1, zvDate2, "zvDate1", "zvDate2", labControls);
    range(Text1, Text2, "Text1", "Text2", QStringLiteral("Lab No. From"),
          QStringLiteral("Lab No. To"), labControls);
    frame("Frame2", patientControls);
    dates(zvDate3, zvDate4, "zvDate3", "zvDate4", patientControls);
    range(Text4, Text3, "Text4", "Text3", QStringLiteral("Patient Code From"),
          QStringLiteral("Patient Code To"), patientControls);

    Command6 = testlib::NewButton(this, "Command6", QStringLiteral("&Select Patient no"));
    Command6->setGeometry(18, 60, 160, 28);
    auto* typeLabel = new QLabel(QStringLiteral("Printing Type"), this);
    typeLabel->setGeometry(12, 134, 100, 24);
    printcombo = new QComboBox(this);
    printcombo->setObjectName(QStringLiteral("printcombo"));
    printcombo->addItems({QStringLiteral("Windows"), QStringLiteral("Draft")});
    printcombo->setGeometry(112, 132, 110, 26);
    auto* link = new LinkLabel(QStringLiteral("<u>Custom Header</u>"), this);
    link->setObjectName(QStringLiteral("cmdcustomheader"));
    link->setGeometry(right - 120, 134, 110, 24);
    link->setCursor(Qt::PointingHandCursor);
    link->clicked = [this] { ui::guarded(this, [this] { CustomHeader_Click(); }); };
    cmdcustomheader = link;
    Command1 = testlib::NewButton(this, "Command1", QStringLiteral("Print"));
    Command4 = testlib::NewButton(this, "Command4", QStringLiteral("Preview"));
    Cmdsettings = testlib::NewButton(this, "Cmdsettings", QStringLiteral("&Settings"));
    searchbut = testlib::NewButton(this, "searchbut", QStringLiteral("Search"));
    const int buttonWidth = (right - 10 - 3 * 8) / 4;
    int x = 10;
    for (QPushButton* b : {Command1, Command4, Cmdsettings, searchbut}) {
        b->setGeometry(x, 172, buttonWidth, 30);
        x += buttonWidth + 8;
    }
    // At least the size that shows every control; a maximised window keeps them
    // in its top-left corner rather than in the middle of its height.
    setMinimumSize(right + 8, 214);
    // The tab order runs down the screen.
    QWidget* order[] = {Option1,    Option2,  Option3,  zvDate1,     zvDate2,  Text1,
                        Text2,      zvDate3,  zvDate4,  Text4,       Text3,    Command6,
                        printcombo, Command1, Command4, Cmdsettings, searchbut};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        if (key == 27) {
            key = 0;
            close();
        }
    });
    // A typed number or code becomes one the bookings have, or one picked from them.
    for (QLineEdit* box : {Text1, Text2})
        keys->setValidator(box, [this, box](bool) {
            if (!closing_) lookUpLabNumber(box);
            return true;
        });
    for (QLineEdit* box : {Text4, Text3})
        keys->setValidator(box, [this, box](bool) {
            if (!closing_) lookUpPatientCode(box);
            return true;
        });

    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setMode(Mode::LabNumbers);
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setMode(Mode::Patients);
    });
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setMode(Mode::PatientCodes);
    });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { Print_Click(); });
    ui::connectGuarded(Command4, &QPushButton::clicked, this, [this] { Preview_Click(); });
    ui::connectGuarded(Command6, &QPushButton::clicked, this, [this] { SelectPatients_Click(); });
    ui::connectGuarded(Cmdsettings, &QPushButton::clicked, this, [this] { Settings_Click(); });
    ui::connectGuarded(searchbut, &QPushButton::clicked, this, [this] { Search_Click(); });
    ui::connectGuarded(printcombo, &QComboBox::currentIndexChanged, this,
                       [this](int index) { printTypeChosen(index); });

    // Load.
    core::LoadScreenValues(this);
    const base::DateTime now = core::ServerNow();
    for (zvDate* d : {zvDate1, zvDate2, zvDate3, zvDate4}) d->setValue(now);
    comboLoading = true;
    printcombo->setCurrentIndex(0);
    comboLoading = false;
    printcombo->setCurrentIndex(
        core::GetSetting(QStringLiteral("lbprinttyp"), QStringLiteral("W")).toUpper() ==
                QLatin1String("W")
            ? 0
            : 1);
    comboLoading = false;
    const bool manager = core::RequireManager(true);
    cmdcustomheader->setVisible(manager);
    // The printing type is a setting of the whole system.
    if (!manager) {
        printcombo->setEnabled(false);
        printcombo->setToolTip(QStringLiteral("You need Manager password to access this option"));
    }
    const LabReportServices& s = labReportServices();
    if (!s.openReportingStyles) Unavailable(Cmdsettings);
    if (!s.openBookingSearch) Unavailable(searchbut);
    Option1->setChecked(true);
    setMode(Mode::LabNumbers);
}

testsupto::~testsupto() = default;

testsupto::Mode testsupto::mode() const {
    if (Option2->isChecked()) return Mode::Patients;
    if (Option3->isChecked()) return Mode::PatientCodes;
    return Mode::LabNumbers;
}

void testsupto::setMode(Mode m) {
    QRadioButton* option = m == Mode::LabNumbers ? Option1
                           : m == Mode::Patients ? Option2
                                                 : Option3;
    if (!option->isChecked()) option->setChecked(true);
    for (QWidget* w : labControls) w->setVisible(m == Mode::LabNumbers);
    for (QWidget* w : patientControls) w->setVisible(m == Mode::PatientCodes);
    Command6->setVisible(m == Mode::Patients);
}

void testsupto::printTypeChosen(int index) {
    if (comboLoading) {
        comboLoading = false;
        return;
    }
    if (!core::RequireManager(false)) return;
    if (core::SettingsHasKey(QStringLiteral("lbprinttyp")))
        core::SaveSetting(QStringLiteral("lbprinttyp"),
                          index == 0 ? QStringLiteral("W") : QStringLiteral("D"));
}

bool testsupto::printTypeWindows() const {
    return core::GetSetting(QStringLiteral("lbprinttyp"), QStringLiteral("W")).toUpper() ==
           QLatin1String("W");
}

void testsupto::lookUpLabNumber(QLineEdit* box) {
    lookUp(box, box == Text1 ? Text2 : nullptr, zvDate1, zvDate2, QStringLiteral("labno"),
           QStringLiteral("select Labno,Tdate,Pcode,Rctno,patname,consname,PATNO,TestNames from "
                          "labm where "));
}

void testsupto::lookUpPatientCode(QLineEdit* box) {
    lookUp(
        box, box == Text4 ? Text3 : nullptr, zvDate3, zvDate4, QStringLiteral("Pcode"),
        QStringLiteral("select Pcode,Labno,Tdate,Rctno,patname,consname,PATNO from labm where "));
}

void testsupto::lookUp(QLineEdit* box, QLineEdit* copyTo, zvDate* fromDate, zvDate* toDate,
                       const QString& keyColumn, const QString& listQuery) {
    const QString range =
        QStringLiteral("tdate >= ") + core::SqlDateTime(core::DayStart(fromDate->value())) +
        QStringLiteral(" and tdate <= ") + core::SqlDateTimeSeconds(core::DayEnd(toDate->value()));
    masters::PickRequest r;
    r.code = box->text();
    r.keyColumn = keyColumn;
    r.table = QStringLiteral("labm");
    // In lab number order the first screen is read along that index.
    r.listQuery = listQuery + range +
                  (keyColumn == QLatin1String("labno") ? core::PeriodLabNoRange(range) : QString());
    r.orderColumn = keyColumn;
    r.orderableColumns = QStringLiteral("Labno`Tdate`Pcode`Rctno`patname`PATNO");
    r.extraCondition = range;
    r.direction = QStringLiteral("Desc");
    r.callingForm = this;
    r.callingControl = box;
    box->setText(masters::LookupOrPick(r));
    // The upper bound starts as the lower one.
    if (copyTo && copyTo->text().trimmed().isEmpty()) copyTo->setText(box->text());
}

void testsupto::SelectPatients_Click() {
    masters::PickRequest r;
    // The list always opens: the typed code is one no booking has.
    r.code = QStringLiteral("\x01");
    r.keyColumn = QStringLiteral("patno");
    r.table = QStringLiteral("labm");
    r.listQuery = QStringLiteral("Select patno,patname,rctno,labno,tdate from labm");
    r.orderColumn = QStringLiteral("patno");
    r.orderableColumns = QStringLiteral("patno`patname`rctno`labno`tdate");
    r.caption = QStringLiteral("Select Patients Regn no.");
    r.multiSelect = true;
    r.codeColumn = QStringLiteral("patno");
    r.chosen = std::make_shared<base::Collection>();
    r.callingForm = this;
    const QString first = masters::LookupOrPick(r);
    selectedPatients.clear();
    if (!first.trimmed().isEmpty()) selectedPatients << first;
    for (int i = 1; i <= r.chosen->count(); ++i) {
        const QString code = core::ToStr(r.chosen->item(i));
        if (!code.trimmed().isEmpty() && !selectedPatients.contains(code)) selectedPatients << code;
    }
}

bool testsupto::commonChecks(bool preview) {
    if (mode() == Mode::LabNumbers &&
        (Text1->text().trimmed().isEmpty() || Text2->text().isEmpty())) {
        ui::msgBox(QStringLiteral(" Please enter the tests"));
        QWidget* next = preview ? static_cast<QWidget*>(Text1) : zvDate1;
        if (next->isVisible()) next->setFocus();
        return false;
    }
    if (mode() == Mode::PatientCodes &&
        (Text4->text().trimmed().isEmpty() || Text3->text().isEmpty())) {
        ui::msgBox(QStringLiteral(" Please enter the tests"));
        if (Text4->isVisible()) Text4->setFocus();
        return false;
    }
    if (mode() == Mode::Patients && selectedPatients.isEmpty()) {
        ui::msgBox(QStringLiteral("Please Select Patient's Regn no."));
        return false;
    }
    return true;
}

QStringList testsupto::selectedLabNumbers() {
    db::Recordset rs;
    db::Connection& conn = core::SharedConnection();
    switch (mode()) {
        case Mode::LabNumbers:
            rs = conn.query(OrderedLabNumbers(QStringLiteral("labno >= ? and labno <= ?")),
                            {base::Value(Text1->text()), base::Value(Text2->text())});
            break;
        case Mode::PatientCodes:
            rs = conn.query(OrderedLabNumbers(QStringLiteral("pcode >= ? and pcode <= ?")),
                            {base::Value(Text4->text()), base::Value(Text3->text())});
            break;
        case Mode::Patients: {
            QStringList marks;
            db::Params params;
            for (const QString& p : selectedPatients) {
                marks << QStringLiteral("?");
                params.push_back(base::Value(p));
            }
            rs = conn.query(
                OrderedLabNumbers(
                    QStringLiteral("patno in (%1)").arg(marks.join(QStringLiteral(", ")))),
                params);
            break;
        }
    }
    QStringList labnos;
    for (; !rs.eof(); rs.moveNext()) labnos << core::ToStr(rs.value(0));
    return labnos;
}

void testsupto::Print_Click() {
    run(false);
}

void testsupto::Preview_Click() {
    run(true);
}

void testsupto::run(bool preview) {
    if (!commonChecks(preview)) return;
    if (!PrintReportAllowed()) {
        ui::msgBox(NoPrintRightMessage());
        return;
    }
    if (SettingSwitch(QStringLiteral("lbreptyp"), SwitchTest::ReadsTrue)) {
        ui::msgBox(LabReport::OutsideDesignMessage());
        return;
    }
    Command1->setEnabled(false);
    Command4->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The buttons and the pointer come back whatever happens inside.
    struct Restore {
        testsupto* s;
        ~Restore() {
            QApplication::restoreOverrideCursor();
            s->Command1->setEnabled(true);
            s->Command4->setEnabled(true);
        }
    } restore{this};
    const QStringList labnos = selectedLabNumbers();
    if (labnos.isEmpty()) return;
    if (!printTypeWindows()) {
        const auto& text = labReportServices().printTextLabReport;
        if (!text) {
            ui::msgBox(QStringLiteral("Text-mode reports are not available in this version."));
            return;
        }
        const QStringList patients = mode() == Mode::Patients ? selectedPatients : QStringList();
        if (preview) {
            for (const QString& labno : labnos) text(true, labno, labno, {});
        } else {
            text(false, labnos.first(), labnos.last(), patients);
        }
        return;
    }
    PrintRun printRun;
    for (const QString& labno : labnos) {
        LabReportRequest request;
        request.labno = labno;
        request.prev = preview;
        OpenLabReport(request, preview ? nullptr : &printRun, this);
        if (printRun.cancelled) break;
    }
    printRun.showWarnings();
}

void testsupto::Settings_Click() {
    if (!core::RequireManager(true)) return;
    if (labReportServices().openReportingStyles) labReportServices().openReportingStyles(this);
}

void testsupto::CustomHeader_Click() {
    if (!core::RequireManager(true)) return;
    if (labReportServices().openCustomReportSettings)
        labReportServices().openCustomReportSettings(this);
    else
        ui::msgBox(NotAvailableText());
}

void testsupto::Search_Click() {
    if (labReportServices().openBookingSearch) labReportServices().openBookingSearch(this);
}

void testsupto::showEvent(QShowEvent* event) {
    closing_ = false;
    QWidget::showEvent(event);
}

void testsupto::closeEvent(QCloseEvent* event) {
    // The focus leaves a lookup box as the window goes: its list must not open
    // then, or the window would be deleted under the list's own loop.
    closing_ = true;
    core::SaveScreenValues(this);
    QWidget::closeEvent(event);
}

}  // namespace labreport
