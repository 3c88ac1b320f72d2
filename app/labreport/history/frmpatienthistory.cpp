/*
 * Shows a patient's results of a period in a grid, a column per lab number, and prints what the
 * grid holds. Leaving the patient box looks the patient up and locks the box, the refresh button
 * fills and shows the grid, and Reset unlocks both for another run. Preview takes its rows from
 * the grid's text, not from the database. A hidden grid therefore counts as not yet filled, and
 * Preview fills it first. Screen values are loaded at the end of construction and saved once on
 * closing.
 */
#include "frmpatienthistory.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "app/core/AppState.h"
#include "app/core/ChildWindowFit.h"
#include "app/core/Conversions.h"
#include "app/core/HoverColours.h"
#include "app/core/ScreenMemory.h"
#include "app/core/Settings.h"
#include "app/masters/LookupOrPick.h"
#include "controls/datepicker/zvDate.h"
#include "frmViewHistory.h"
#include "frmsetting.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"

namespace labreport {

namespace {

bool HospitalLinkOn() {
    // Blanks and case do not matter: " y" counts as on.
    return core::GetSetting(QStringLiteral("LBLINKLAB")).trimmed().toUpper() == QLatin1String("Y");
}

}  // namespace

frmpatienthistory::frmpatienthistory(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmpatienthistory"));
    setWindowTitle(QStringLiteral("Patient History Report"));
    auto* grid = new QGridLayout(this);
    Label5 = new QLabel(QStringLiteral("Patient History Report"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont big = Label5->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    Label5->setFont(big);
    grid->addWidget(Label5, 0, 0, 1, 6);

    optpcode = new QRadioButton(QStringLiteral("Pat. Code"), this);
    optpcode->setObjectName(QStringLiteral("optpcode"));
    optpno = new QRadioButton(QStringLiteral("MRD No."), this);
    optpno->setObjectName(QStringLiteral("optpno"));
    auto* options = new QHBoxLayout;
    options->addWidget(optpcode);
    options->addWidget(optpno);
    options->addStretch();
    grid->addLayout(options, 1, 0, 1, 3);

    Label1 = new QLabel(QStringLiteral("Patient"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setMinimumWidth(260);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(Text1, 2, 1);
    grid->addWidget(Label2, 2, 2, 1, 4);

    auto* from = new QLabel(QStringLiteral("From"), this);
    from->setObjectName(QStringLiteral("Label3"));
    fromdte = new zvDate(this);
    fromdte->setObjectName(QStringLiteral("fromdte"));
    auto* to = new QLabel(QStringLiteral("To"), this);
    to->setObjectName(QStringLiteral("Label4"));
    todte = new zvDate(this);
    todte->setObjectName(QStringLiteral("todte"));
    // Both dates start at today without a time, which makes a period of one whole day.
    for (zvDate* d : {fromdte, todte}) d->setValue(base::DateTime::now().datePart());
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    Command1->setToolTip(QStringLiteral("Refresh Report"));
    cmdReset = new QPushButton(QStringLiteral("Reset"), this);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    grid->addWidget(from, 3, 0);
    grid->addWidget(fromdte, 3, 1);
    grid->addWidget(to, 3, 2);
    grid->addWidget(todte, 3, 3);
    grid->addWidget(Command1, 3, 4);
    grid->addWidget(cmdReset, 3, 5);

    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    // Preview prints the cell texts, so the cells are not open to typing.
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->setMinimumSize(720, 320);
    grid->addWidget(fg1, 4, 0, 1, 6);
    // Hidden until the first refresh; savedataintmp relies on this to know that the grid has to be
    // filled.
    fg1->hide();

    cmdsetting = new QPushButton(QStringLiteral("Settings"), this);
    cmdsetting->setObjectName(QStringLiteral("cmdsetting"));
    cmdsetting->setToolTip(QStringLiteral("Setting"));
    Command4 = new QPushButton(QStringLiteral("Preview"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolTip(QStringLiteral("Preview"));
    Label6 = new QLabel(QStringLiteral("F5:Print Settings"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    grid->addWidget(Label6, 5, 0, 1, 2);
    grid->addWidget(cmdsetting, 5, 4);
    grid->addWidget(Command4, 5, 5);

    Frame1 = new QGroupBox(QStringLiteral("Settings"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frame = new QHBoxLayout(Frame1);
    Label7 = new QLabel(QStringLiteral("Print Report on same pages."), Frame1);
    Label7->setObjectName(QStringLiteral("Label7"));
    cmbrep = new QComboBox(Frame1);
    cmbrep->setObjectName(QStringLiteral("cmbrep"));
    // The text can also be typed; Command4_Click turns whatever stands here into a yes or no.
    cmbrep->setEditable(true);
    cmbrep->addItems({QStringLiteral("y"), QStringLiteral("N")});
    frame->addWidget(Label7);
    frame->addWidget(cmbrep);
    grid->addWidget(Frame1, 6, 0, 1, 6);
    Frame1->hide();
    grid->setRowStretch(4, 1);

    hover_ = new core::HoverColours(this, {cmdsetting, Command4, Command1});

    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    ui::connectGuarded(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    ui::connectGuarded(cmdsetting, &QPushButton::clicked, this, [this] { cmdsetting_Click(); });
    ui::connectGuarded(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    auto* layer = ui::FocusKeyLayer::install(this);
    // Enter moves on like Tab, so pressing it in Text1 leaves the box and starts the lookup.
    layer->setEnterAsTab(true);
    layer->setValidator(Text1, [this](bool) {
        // Without this test, closing the window from inside the box could still open the pick
        // list.
        if (!closing_) Text1_Validate();
        return true;  // the box never keeps the focus
    });
    layer->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            closing_ = true;  // leaving the box on the way out picks nothing
            close();
        } else if (key == ui::vbKey::F1 + 4) {
            // F1 + 4 is F5, the key Label6 names; pressing it again hides the frame. isHidden
            // reads the frame's own flag, which does not depend on whether the window itself is
            // showing.
            key = 0;
            Frame1->setVisible(Frame1->isHidden());
            fitWindow();
        }
    });

    // Set before the remembered values are loaded, so that a remembered choice can replace it.
    cmbrep->setCurrentText(QStringLiteral("N"));
    core::LoadScreenValues(this, {}, true);
    // Neither remembered: the patient code, first in the tab order.
    if (!optpcode->isChecked() && !optpno->isChecked()) optpcode->setChecked(true);
    // Comes last so that it wins over the remembered option and the default: with the hospital
    // link on, the screen opens on the MRD number. The user can still switch.
    if (HospitalLinkOn()) optpno->setChecked(true);
}

frmpatienthistory::~frmpatienthistory() = default;

void frmpatienthistory::Defaultcolor() {
    hover_->Defaultcolor();
}

// Read from the controls at each call, so the name lookup and the grid both use what is on screen
// at that moment.
HistoryPatient frmpatienthistory::patient() const {
    return {optpno->isChecked(), Text1->text().trimmed()};
}

void frmpatienthistory::Text1_Validate() {
    // A disabled box means the patient has been settled; nothing is looked up again until Reset
    // enables it.
    if (!Text1->isEnabled()) return;
    masters::PickRequest r;
    r.code = Text1->text();
    if (optpno->isChecked()) {
        r.keyColumn = QStringLiteral("patno");
        r.table = QStringLiteral("labm");
        // The outer join keeps bookings in the list whose patient row is missing.
        r.listQuery = QStringLiteral(
            "select patno,name from labm left outer join patient on labm.pcode=patient.code ");
        r.orderColumn = QStringLiteral("patno");
        r.orderableColumns = QStringLiteral("patno`code");
    } else {
        r.keyColumn = QStringLiteral("code");
        r.table = QStringLiteral("patient");
        r.listQuery = QStringLiteral("select * from patient");
        r.orderColumn = QStringLiteral("code");
        r.orderableColumns = QStringLiteral("code`name");
    }
    r.callingForm = this;
    r.callingControl = Text1;
    // The chosen code has to be in the box before the name is looked up, since patient() reads it
    // from there. The box is then locked whatever the outcome.
    Text1->setText(masters::LookupOrPick(r));
    Label2->setText(HistoryPatientName(patient()));
    Text1->setEnabled(false);
}

// Column 0 holds the test name, column 1 the test code at width 0, and lab number i stands in
// column 2 + i. Row 0 holds the dates, row 1 the lab numbers, and test r stands in row 2 + r.
// Three lab numbers and ten tests make 5 columns and 12 rows. gridText and Command4_Click count on
// the same offsets.
void frmpatienthistory::fillfg() {
    // Read before the grid is touched, so a failing statement leaves it as it was, with redrawing
    // still on.
    const PatientHistoryData h = ReadPatientHistory(patient(), fromdte->value(), todte->value());
    const int labs = int(h.labs.size());
    const int tests = int(h.tests.size());
    fg1->setRedraw(false);
    // Empty results are skipped further down, so text from the previous patient would stay in
    // those cells if it were not cleared here.
    fg1->clearCells();
    fg1->setFixedCols(1);
    fg1->setFixedRows(2);
    fg1->setCols(2 + labs);
    fg1->setRows(2 + tests);
    fg1->setColWidth(0, 3000);
    fg1->setColWidth(1, 0);
    fg1->setColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 2; c < 2 + labs; ++c) fg1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < labs; ++i) {
        const int c = 2 + i;
        fg1->setTextMatrix(0, c, HistoryDateHeading(h.labs[i].tdate));
        fg1->setTextMatrix(1, c, h.labs[i].labno);
        fg1->setColWidth(c, 1450);
    }
    // Lab columns start right aligned and turn left once they hold a result; a lab number without
    // results stays on the right.
    std::vector<bool> hasResult(labs, false);
    for (int r = 0; r < tests; ++r) {
        const HistoryTest& t = h.tests[r];
        fg1->setTextMatrix(2 + r, 0, t.tname);
        fg1->setTextMatrix(2 + r, 1, t.tcode);
        for (int i = 0; i < labs; ++i) {
            if (t.values[i].isEmpty()) continue;
            fg1->setTextMatrix(2 + r, 2 + i, t.values[i]);
            hasResult[i] = true;
        }
    }
    for (int i = 0; i < labs; ++i)
        if (hasResult[i]) fg1->setColAlignment(2 + i, Qt::AlignLeft | Qt::AlignVCenter);
    fg1->setRedraw(true);
}

void frmpatienthistory::Command1_Click() {
    // Filling comes first: if it fails, the button stays enabled and the grid's visibility is
    // unchanged, so the user can try again.
    fillfg();
    Command1->setEnabled(false);
    Text1->setEnabled(false);
    fg1->show();
    fitWindow();
}

void frmpatienthistory::cmdReset_Click() {
    // The grid keeps its old contents but is hidden, which makes the next refresh or Preview read
    // anew. The patient's number and name stay on screen.
    Text1->setEnabled(true);
    Command1->setEnabled(true);
    fg1->hide();
    fitWindow();
}

void frmpatienthistory::fitWindow() {
    core::FitChildWindow(this);
}

void frmpatienthistory::cmdsetting_Click() {
    // One settings window serves all history screens. It has no parent, so it outlives the screen
    // that opened it, and it deletes itself on closing; the QPointer then turns null and the next
    // click creates a new one.
    static QPointer<frmsetting> shared;
    if (!shared) {
        shared = new frmsetting;
        shared->setAttribute(Qt::WA_DeleteOnClose);
    }
    shared->showMaximized();
    shared->raise();
    shared->activateWindow();
}

// Starts at column 2 and row 2, which leaves out the hidden test code. The cells are trimmed
// because HistoryPrintTable takes a blank one as no result.
HistoryGridText frmpatienthistory::gridText() const {
    HistoryGridText g;
    for (int c = 2; c < fg1->cols(); ++c) {
        g.heads << fg1->textMatrix(0, c);
        g.labs << fg1->textMatrix(1, c);
    }
    for (int r = 2; r < fg1->rows(); ++r) {
        g.names.push_back(fg1->textMatrix(r, 0));
        std::vector<QString> cells;
        for (int c = 2; c < fg1->cols(); ++c) cells.push_back(fg1->textMatrix(r, c).trimmed());
        g.cells.push_back(std::move(cells));
    }
    return g;
}

std::vector<HistoryPrintRow> frmpatienthistory::savedataintmp() {
    // A visible grid is printed as it stands, without reading again.
    if (fg1->isHidden()) Command1_Click();
    return HistoryPrintTable(gridText());
}

frmViewHistory* frmpatienthistory::Command4_Click() {
    HistoryReportInput in;
    // Has to run first: it may fill the grid, and the lab numbers and the column count below are
    // taken from the filled grid.
    in.rows = savedataintmp();
    for (int c = 2; c < fg1->cols(); ++c) in.lcoll << fg1->textMatrix(1, c);
    in.groupsOnSamePages = core::ToBool(cmbrep->currentText());
    // The count of all lab columns, which can exceed five: with seven, BuildHistoryReport lays out
    // five and the rest follow as a second group.
    in.noofcols = fg1->cols() - 2;
    auto* w = new frmViewHistory(in);
    // The preview has no parent and deletes itself on closing, so the returned pointer is good
    // only until then.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->showMaximized();
    return w;
}

void frmpatienthistory::closeEvent(QCloseEvent* event) {
    // Set here too, for a window closed by other means than Escape.
    closing_ = true;
    if (!saved_) {
        // Raised before saving, so a second close event does not save again, even when the first
        // attempt failed.
        saved_ = true;
        ui::guarded(this, [this] { core::SaveScreenValues(this); });
    }
    QWidget::closeEvent(event);
}

}  // namespace labreport
