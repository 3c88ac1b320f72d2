#include "frmadjustserialno.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "LibraryScreens.h"
#include "TestLibRecords.h"
#include "TestLibServices.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/MachineInfo.h"
#include "app/core/Statements.h"
#include "app/masters/LookupOrPick.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

void adjustslno(const QString& thead) {
    if (!core::RequireManager(true)) return;
    QString head = thead;
    if (head.trimmed().isEmpty()) {
        masters::PickRequest r;
        r.code = QStringLiteral("dfdsafs");
        r.keyColumn = QStringLiteral("code");
        r.table = QStringLiteral("testlibhead");
        r.listQuery = QStringLiteral("Select code,name,dcode from testlibhead");
        r.orderColumn = QStringLiteral("code");
        r.orderableColumns = QStringLiteral("code`name`dcode");
        r.caption = QStringLiteral("Search The Test Head");
        head = masters::LookupOrPick(r);
        // No head picked: a list of the tests without a head would only invite
        // rewriting them.
        if (head.trimmed().isEmpty()) return;
    }
    auto* screen = new frmadjustserialno;
    screen->code = head;
    ShowLibraryScreen(screen);
}

frmadjustserialno::frmadjustserialno(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmadjustserialno"));
    setWindowTitle(QStringLiteral("Adjust Serial No. Of Test"));
    fg2 = new ui::Grid(this);
    fg2->setObjectName(QStringLiteral("fg2"));
    zvtxt = NewNumberBox(this, "zvtxt", 2, QString());
    zvtxt->hide();
    Label4 =
        new QLabel(QStringLiteral("Change The Serial No. By entering the changed Serial no. in "
                                  "the column ahead of test name"),
                   this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Command1 = NewButton(this, "Command1", QStringLiteral("&Save"));
    Command2 = NewButton(this, "Command2", QStringLiteral("E&xit"));
    setMinimumSize(ui::twipsToPixels(9000), ui::twipsToPixels(7000));

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            CloseScreen(this);
        } else if (key == ui::vbKey::Return && zvtxt->isVisible() &&
                   zvtxt->isAncestorOf(focusWidget())) {
            key = 0;
            commitEdit();
        }
    });
    fg2->installEventFilter(this);
    connect(fg2, &ui::Grid::keyAscii, this, [this](int ascii) { fg1edit(ascii); });
    connect(fg2, &QTableWidget::cellDoubleClicked, this, [this] { fg1edit(ui::vbKey::Space); });
    connect(fg2, &QTableWidget::currentCellChanged, this, [this] { commitEdit(); });
    connect(Command1, &QPushButton::clicked, this, &frmadjustserialno::saveAndClose);
    connect(Command2, &QPushButton::clicked, this, &frmadjustserialno::saveAndClose);
}

void frmadjustserialno::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (loaded_) return;
    loaded_ = true;
    try {
        fillfg();
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("frmadjustserialno"));
    }
}

void frmadjustserialno::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double w = ui::pixelsToTwips(width());
    const double h = ui::pixelsToTwips(height());
    const double gridH = std::max(h - 3000, 5000.0);
    auto place = [](QWidget* c, double l, double t, double wd, double ht) {
        c->setGeometry(ui::twipsToPixels(l), ui::twipsToPixels(t), ui::twipsToPixels(wd),
                       ui::twipsToPixels(ht));
    };
    place(fg2, 200, 200, std::max(w - 400, 1000.0), gridH);
    const double below = 200 + gridH + 200;
    place(Label4, 200, below, std::max(w - 4000, 2000.0), 600);
    Label4->setWordWrap(true);
    const double right = 200 + std::max(w - 400, 1000.0) - 100;
    place(Command2, right - 1200, below, 1200, 450);
    place(Command1, right - 1200 - 100 - 1200, below, 1200, 450);
}

bool frmadjustserialno::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fg2 && event->type() == QEvent::FocusIn) commitEdit();
    return QWidget::eventFilter(watched, event);
}

void frmadjustserialno::Mshflexgridload() {
    fg2->setFixedCols(0);
    fg2->setFixedRows(1);
    fg2->setCols(7);
    const char* headings[] = {"S.No.", "Code", "Name", "Rate", "LBound", "UBound", "Units"};
    const double widths[] = {1000, 1500, 3000, -1, 1000, 1000, 1000};
    for (int c = 0; c < 7; ++c) {
        fg2->setTextMatrix(0, c, QLatin1String(headings[c]));
        if (widths[c] > 0) fg2->setColWidth(c, widths[c]);
    }
}

void frmadjustserialno::fillfg() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select sno, code, name, rate, lbound, ubound, units from testlib where "
                       "lcode = ? order by sno"),
        {code});
    fg2->setRows(qMax(2, rs.recordCount() + 1));
    Mshflexgridload();
    fg2->clearData();
    shownSerials_.clear();
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        fg2->setTextMatrix(r, 0, rs.value(0).isNull() ? QString() : core::ToStr(rs.value(0)));
        shownSerials_.insert(r, fg2->textMatrix(r, 0));
        for (int c = 1; c < 7; ++c)
            fg2->setTextMatrix(
                r, c, c == 3 ? PlainNumber(core::ToDbl(rs.value(3))) : core::ToStr(rs.value(c)));
    }
}

void frmadjustserialno::fg1edit(int key) {
    if (fg2->col() != 0 || fg2->row() < 1) return;
    if (key == ui::vbKey::Return || key == ui::vbKey::Escape) return;
    editRow_ = fg2->row();
    core::BeginGridCellEdit(fg2, zvtxt, key);
}

void frmadjustserialno::commitEdit() {
    if (editRow_ < 0 || !zvtxt->isVisible()) return;
    fg2->setTextMatrix(editRow_, 0, zvtxt->text());
    editRow_ = -1;
    zvtxt->hide();
    fg2->setFocus();
}

void frmadjustserialno::saveAndClose() {
    // A number still being typed is part of what is saved.
    commitEdit();
    if (ui::msgBox(QStringLiteral("Do You Want To Save Data"), ui::YesNo + ui::DefaultButton2) ==
        ui::Yes) {
        try {
            std::vector<TestSerial> tests;
            for (int r = 1; r < fg2->rows(); ++r) {
                if (fg2->textMatrix(r, 1).trimmed().isEmpty()) continue;
                tests.push_back(
                    {fg2->textMatrix(r, 1), shownSerials_.value(r), fg2->textMatrix(r, 0)});
            }
            SaveTestSerials(code, tests);
        } catch (const base::Error& e) {
            if (core::ShownAsMasterRefusal(e, QStringLiteral("frmadjustserialno"))) return;
            ReportError(e, QStringLiteral("frmadjustserialno"));
            return;
        }
    }
    CloseScreen(this);
}

}  // namespace testlib
