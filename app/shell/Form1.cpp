/*
 * Builds the welcome screen: a grid of large buttons beside a panel with the day, its booking
 * amount, web links and warnings. The buttons come from one constant table, whose Run value
 * decides both whether a button is enabled (refreshButtons) and what a click does (onButton).
 * Other parts of the program add screens through registerScreen, and the main window's menu
 * entries are watched so that the buttons follow the user's rights. Right clicks and link clicks
 * both pass through eventFilter. A timer and showEvent keep the date and amount current.
 */
#include "Form1.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "MDIForm1.h"
#include "MenuEntryState.h"
#include "app/core/AppState.h"
#include "app/core/Backup.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Logs.h"
#include "app/core/MachineInfo.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/settings/frmPassform.h"
#include "frmutil.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"

namespace shell {

namespace {

const char* kNotAvailable = "Not available in this version";

enum class Run {
    Menu,           // a main-menu entry, through the main window's routine
    MenuEntryOnly,  // the same, for an entry whose menu group this button's own check replaces
    Screen,         // a screen another part of the program registers
    Utilities,      // the utility panel
    ReportSettings,
    Exit,
};

}  // namespace

// One table row per push button. The name becomes the widget's object name, by which button()
// finds it. Target and popup must be "" and not null when there is none, since their first
// character is read to test for that.
struct Form1::Button {
    const char* name;
    const char* caption;
    bool managerOnly;
    Run run;
    const char* target;  // menu control or screen name
    const char* popup;   // main-menu group of the right click, "" for none
};

namespace {

// In the order of the screen's grid, three to a row.
const Form1::Button kButtons[] = {
    {"Command1", "Accept Test", false, Run::Menu, "mnuaccpttest", "mnutests"},
    {"Command2", "Perform Test", false, Run::Menu, "mnuperftest", ""},
    {"Command3", "Print Report", true, Run::Menu, "mnuprntrep", "mnutstprnt"},
    {"Command4", "Accounting", true, Run::Menu, "Mnutotcoll", "mnureports"},
    {"Command5", "Utilities", true, Run::Utilities, "", "mnuutils"},
    {"Command6", "Report Settings", true, Run::ReportSettings, "", ""},
    {"Command7", "Masters", true, Run::Screen, "frmmaintainMasters", "mnumast"},
    {"Command8", "Test Library", false, Run::Menu, "mnumaster", ""},
    {"Command11", "Suggestion to Corvantis", false, Run::Screen, "frmsuggestion", ""},
    // The wizards belong to the report settings and the WhatsApp screen to the
    // Settings group, both for managers only.
    {"Command12", "Wizard", true, Run::Screen, "frmWizard", ""},
    {"cmdwhatsApp", "Send Messasge to whatsapp", true, Run::MenuEntryOnly, "mnulinktowhatsapp", ""},
    {"Command9", "Exit", false, Run::Exit, "", ""},
};

QLabel* plainLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace

// A static inside the function exists from its first use, so screens can be registered before any
// Form1 has been created.
QHash<QString, Form1::ScreenOpener>& Form1::screens() {
    static QHash<QString, ScreenOpener> s;
    return s;
}

// A second registration under the same name replaces the first. Registering does not refresh a
// welcome screen already built; its button changes at the next refreshButtons.
void Form1::registerScreen(const QString& name, ScreenOpener open) {
    screens().insert(name, std::move(open));
}

// Returned by reference so that the way pages are opened can be replaced. openPage treats an empty
// function like one that failed.
std::function<bool(const QUrl&)>& Form1::urlOpener() {
    static std::function<bool(const QUrl&)> open = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return open;
}

// Replaceable like urlOpener(). The default asks the event loop to finish with code 0 and returns
// to its caller; it does not end the process on the spot.
std::function<void()>& Form1::programEnd() {
    static std::function<void()> end = [] { QCoreApplication::exit(0); };
    return end;
}

namespace {
QUrl pageOf(const QString& site, const QString& page) {
    QString base = site.trimmed();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return QUrl(base + page);
}
}  // namespace

QUrl Form1::siteAddress(const QString& page) {
    return pageOf(
        core::GetSetting(QStringLiteral("sywebsite"), QStringLiteral("http://localhost/")), page);
}

// The release notes have a setting of their own, so they can be served from another address than
// the pages of siteAddress.
QUrl Form1::releaseNotesAddress() {
    return pageOf(
        core::GetSetting(QStringLiteral("syrelnotes"), QStringLiteral("http://localhost/")),
        QStringLiteral("/QorReleaseNotes/Forms/frmReleaseNotes.aspx?pcode=003"));
}

QString Form1::sizeWarning(double megabytes) {
    // Gigabytes to two places: the full binary fraction (1.5625) says nothing more
    // to the user than 1.56.
    return QStringLiteral("Your database Size is ") +
           base::formatNumber(megabytes / 1024, QStringLiteral("0.00")) +
           QStringLiteral(
               " GB and after 2 GB it may be corrupt..Click here to take backup and compress");
}

// The order matters: build() creates the labels that loadForm() fills, and buttons_ must be
// complete before refreshButtons() walks through it.
Form1::Form1(MDIForm1* mainWindow, QWidget* parent) : QWidget(parent), main_(mainWindow) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Welcome"));
    build();
    loadForm();
    refreshButtons();
    // Menu rights are applied after this screen opens: the buttons follow them.
    for (const Button& b : kButtons)
        if (*b.target && b.run != Run::Screen)
            WatchMenuEntry(main_, QLatin1String(b.target), this, [this] { refreshButtons(); });
    // The search link Label5 depends on this menu entry but is not in the button table, so it
    // needs its own watch.
    WatchMenuEntry(main_, QStringLiteral("mnuservicerates"), this, [this] { refreshButtons(); });
}

// Makes a label act as a link. QLabel has no clicked signal, so the action is kept in clicks_ and
// eventFilter runs it. Callers move the label into the panel afterwards; the event filter stays
// with this screen.
QLabel* Form1::link(const QString& name, const QString& caption, std::function<void()> click) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(name);
    l->setCursor(Qt::PointingHandCursor);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 160));
    l->setPalette(p);
    l->installEventFilter(this);
    clicks_.insert(l, std::move(click));
    return l;
}

void Form1::build() {
    auto* root = new QBoxLayout(QBoxLayout::LeftToRight, this);
    root_ = root;
    // The arrangement follows the width (resizeEvent), so the frame may give less
    // than the side-by-side minimum.
    root->setSizeConstraint(QLayout::SetNoConstraint);
    root->setContentsMargins(16, 16, 16, 16);
    root->setSpacing(16);

    auto* left = new QVBoxLayout;
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    QFont big = font();
    big.setPointSize(big.pointSize() + 1);
    big.setBold(true);
    // Every caption whole on one line: the buttons of a column are as wide as its
    // longest caption, not of all three, so that the screen fits a 1024-pixel
    // monitor beside its panel.
    const QFontMetrics metrics(big);
    int widths[3] = {150, 150, 150};
    int i = 0;
    for (const Button& b : kButtons) {
        // The column is the index modulo 3: Command4, index 3, shares column 0 with Command1. Each
        // column ends up at its longest caption plus 32 pixels, and at least 150.
        int& width = widths[i++ % 3];
        width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8(b.caption)) + 32);
    }
    i = 0;
    for (const Button& b : kButtons) {
        auto* btn = new QPushButton(QString::fromUtf8(b.caption), this);
        btn->setObjectName(QLatin1String(b.name));
        btn->setFont(big);
        btn->setMinimumSize(widths[i % 3], 64);
        btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        btn->installEventFilter(this);
        // Only the address of the table row is kept, and the click handler below holds a reference
        // to it. Both stay valid because the table is constant and lives as long as the program.
        buttons_.insert(btn, &b);
        connect(btn, &QPushButton::clicked, this, [this, &b] { onButton(b); });
        // Index 7, Command8, goes to row 2, column 1.
        grid->addWidget(btn, i / 3, i % 3);
        ++i;
    }
    for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
    left->addLayout(grid, 1);
    Label1 = plainLabel(this, "Label1",
                        QStringLiteral("Right Click on the Buttons for Additional Options"));
    QFont hint = Label1->font();
    hint.setItalic(true);
    Label1->setFont(hint);
    left->addWidget(Label1);
    root->addLayout(left, 3);
    buttonsColumn_ = left;

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("infoPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* info = new QVBoxLayout(panel);
    info->setSpacing(8);
    auto* values = new QGridLayout;
    values->setHorizontalSpacing(8);
    Label4 = plainLabel(panel, "Label4", QStringLiteral("Today's  Date:"));
    datecap = plainLabel(panel, "datecap", QString());
    Label2 = plainLabel(panel, "Label2", QStringLiteral("Today's Booking Amount ::"));
    AmtCap = plainLabel(panel, "AmtCap", QStringLiteral("0.00"));
    auto* versionCaption = plainLabel(panel, "lblVersionCaption", QStringLiteral("Version :"));
    VERCAP = plainLabel(panel, "VERCAP", QString());
    QFont bold = datecap->font();
    bold.setBold(true);
    for (QLabel* l : {datecap, AmtCap, VERCAP}) l->setFont(bold);
    values->addWidget(Label4, 0, 0);
    values->addWidget(datecap, 0, 1);
    values->addWidget(Label2, 1, 0);
    values->addWidget(AmtCap, 1, 1);
    values->addWidget(versionCaption, 2, 0);
    values->addWidget(VERCAP, 2, 1);
    values->setColumnStretch(1, 1);
    info->addLayout(values);

    auto* line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    info->addWidget(line);

    Label5 = link(QStringLiteral("Label5"), QStringLiteral("F3-Search For Test"),
                  [this] { searchForTEsts(); });
    Label5->setParent(panel);
    info->addWidget(Label5);
    // A null page marks the release notes, which have their own address routine. The address is
    // put together at the click, not here, so the setting is read at that moment.
    const struct {
        const char* name;
        const char* caption;
        const char* page;
    } pages[] = {
        {"Label3", "Release Notes", nullptr},
        {"Label7", "Want to Interface your Lab equipment with Corvantis",
         "/lab-software-machine.htm"},
        {"lblPortal", "Enable patient to see  reports online. Click here for details.",
         "/labPortal.htm"},
        {"lblhelp", "Help", "/Corvantishelp.htm"},
    };
    for (const auto& p : pages) {
        const QString page = p.page ? QLatin1String(p.page) : QString();
        QLabel* l = link(QLatin1String(p.name), QLatin1String(p.caption), [this, page] {
            openPage(page.isEmpty() ? releaseNotesAddress() : siteAddress(page));
        });
        l->setParent(panel);
        info->addWidget(l);
    }
    lblUp = link(QStringLiteral("lblUp"), QStringLiteral("Upgrade to new version from web site"),
                 [this] {
                     // The opener is looked up at the click, so a screen registered after this one
                     // was built is found too.
                     const auto open = screens().value(QStringLiteral("frmupdatecorvantis"));
                     if (open) open(main_);
                 });
    lblUp->setParent(panel);
    info->addWidget(lblUp);
    info->addStretch(1);

    const QColor warning(192, 0, 0);
    lblDbSizeMsg = link(QStringLiteral("lblDbSizeMsg"), QString(), [this] { onDbSizeClicked(); });
    lblDbSizeMsg->setParent(panel);
    QPalette wp = lblDbSizeMsg->palette();
    wp.setColor(QPalette::WindowText, warning);
    lblDbSizeMsg->setPalette(wp);
    info->addWidget(lblDbSizeMsg);
    lblDiskspaceMsg = plainLabel(panel, "lblDiskspaceMsg", QString());
    lblDiskspaceMsg->setWordWrap(true);
    lblDiskspaceMsg->setPalette(wp);
    lblDiskspaceMsg->setFont(bold);
    info->addWidget(lblDiskspaceMsg);
    root->addWidget(panel, 2);
    panel_ = panel;
}

// Stacks the panel below the buttons when both do not fit side by side. With a button column of
// 600, a panel of 300 and margins and spacing of 16, the limit is 16 + 600 + 16 + 300 + 16 = 948:
// a width of 948 stays side by side, 947 stacks. Before build() has set root_ there is nothing to
// arrange.
void Form1::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!root_) return;
    const QMargins m = root_->contentsMargins();
    const int sideBySide = m.left() + buttonsColumn_->minimumSize().width() + root_->spacing() +
                           panel_->minimumSizeHint().width() + m.right();
    const auto direction = width() < sideBySide ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (root_->direction() != direction) root_->setDirection(direction);
}

void Form1::loadForm() {
    const auto& app = core::app();
    lblDbSizeMsg->hide();
    // 1536 MB is 1.5 GB, so the warning comes before the 2 GB it speaks of. Exactly 1536 does not
    // show it yet.
    if (app.databaseSizeMB > 1536) {
        lblDbSizeMsg->setText(sizeWarning(app.databaseSizeMB));
        lblDbSizeMsg->show();
    }
    // Checked only for an Access database. A free space of 0 or less gives no warning, and neither
    // does 500 or more.
    if (core::IsAccess() && app.freeDiskSpaceMB > 0 && app.freeDiskSpaceMB < 500)
        lblDiskspaceMsg->setText(QStringLiteral("Low Disk Space ,Check your harddisk space.."));
    lblUp->show();
    VERCAP->setText(app.versionText);
    showToday();
    // Hiding AmtCap also switches the query off: the timer and showEvent ask isHidden(), which
    // tells the label's own state and not whether the window is on the screen.
    if (core::GetSetting(QStringLiteral("lbshowrev"), QStringLiteral("Y")) == QLatin1String("N")) {
        Label2->hide();
        AmtCap->hide();
    } else {
        getfacevalue();
    }
    // The day shown, and the day's amount, follow the clock while the screen stays
    // open, past midnight too: a workstation left running overnight showed the day
    // it was opened.
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    connect(timer, &QTimer::timeout, this, [this] {
        // No queries are made while the screen is out of sight; showEvent catches up when it
        // returns.
        if (!isVisible()) return;
        showToday();
        if (!AmtCap->isHidden()) getfacevalue();
    });
    timer->start(60 * 1000);
}

// Takes the day from ServerNow and not from the workstation's clock directly, and sets the label
// only when the text has changed. A failure is logged without a message box, since this runs every
// minute, and the label keeps its last text.
void Form1::showToday() {
    try {
        const QString today = core::ServerNow().format(QStringLiteral("dd/MMM/yyyy"));
        if (datecap->text() != today) datecap->setText(today);
    } catch (const base::Error& e) {
        // The screen opens without the date rather than not at all.
        core::LogError(QStringLiteral("Welcome date"), false, 0, &e);
    }
}

void Form1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Each time the screen comes back into sight, the day and its amount as they stand.
    showToday();
    if (!AmtCap->isHidden()) getfacevalue();
}

// Sums the day's bookings that are not cancelled; a null CancelLab counts as not cancelled. The
// range is half open: for 5 March it runs from 00:00 on the 5th up to, but not including, 00:00 on
// the 6th, so bookings at any time of the day count once. On failure the last amount stays on
// show.
void Form1::getfacevalue() {
    try {
        const base::DateTime day = core::DayStart(core::ServerNow());
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select sum(amt) from LabM where tdate >= ? and tdate < ? and "
                           "(CancelLab is null or CancelLab <> 1)"),
            {base::Value(day), base::Value(day.addDays(1))});
        // In SQL a sum over no rows is still one row, holding NULL, so eof() alone does not tell a
        // day without bookings.
        const double total = rs.eof() ? 0 : core::ToDbl(rs.value(0));
        AmtCap->setText(core::FormatAmount(base::Value(total)));
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Welcome booking amount"), false, 0, &e);
    }
}

// Null when no push button has this object name.
QPushButton* Form1::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

// Brings the buttons and the two panel links in line with the menu and the registered screens. It
// computes everything afresh and so may be called at any time after build(). What is unavailable
// is disabled and says so in its tooltip; Utilities and Exit always stay enabled.
void Form1::refreshButtons() {
    for (auto it = buttons_.constBegin(); it != buttons_.constEnd(); ++it) {
        const Button& b = *it.value();
        bool available = true;
        switch (b.run) {
            case Run::Menu:
                available = MenuEntryAvailable(main_, QLatin1String(b.target));
                break;
            case Run::MenuEntryOnly:
                // The false leaves the state of the menu group out of the answer. This button's
                // managerOnly check in onButton takes its place.
                available = MenuEntryAvailable(main_, QLatin1String(b.target), false);
                break;
            case Run::Screen:
                available = bool(screens().value(QLatin1String(b.target)));
                break;
            case Run::ReportSettings:
                // The report settings window is there when its menu entry is; the
                // button opens it directly, since the Settings group is MANAGER's.
                available = MenuEntryAvailable(main_, QStringLiteral("mnurepset"), false);
                break;
            case Run::Utilities:
            case Run::Exit:
                break;
        }
        it.key()->setEnabled(available);
        it.key()->setToolTip(available ? QString() : QLatin1String(kNotAvailable));
    }
    const bool search = MenuEntryAvailable(main_, QStringLiteral("mnuservicerates"));
    Label5->setEnabled(search);
    Label5->setToolTip(search ? QString() : QLatin1String(kNotAvailable));
    const bool update = bool(screens().value(QStringLiteral("frmupdatecorvantis")));
    lblUp->setEnabled(update);
    lblUp->setToolTip(update ? QString() : QLatin1String(kNotAvailable));
}

// The manager check comes before any action, so a refusal leaves everything as it was. Errors are
// caught here because this runs as a Qt slot, and an exception must not escape into the event
// loop.
void Form1::onButton(const Button& b) {
    try {
        if (b.managerOnly && !core::RequireManager(true)) return;
        switch (b.run) {
            case Run::Menu:
            case Run::MenuEntryOnly:
                if (main_) main_->runMenu(QLatin1String(b.target));
                break;
            case Run::Screen:
                if (const auto open = screens().value(QLatin1String(b.target))) open(main_);
                break;
            case Run::Utilities: {
                // The panel lives on the stack and exec() blocks, so the click is finished only
                // when the panel is closed.
                frmutil panel(main_, main_);
                panel.exec();
                break;
            }
            case Run::ReportSettings:
                core::OpenReportSettings();
                break;
            case Run::Exit:
                if (main_) main_->close();
                break;
        }
    } catch (const base::Error& e) {
        core::LogError(QString(), false, 1, &e);
        ui::msgBox(QStringLiteral("%1 : %2").arg(e.number()).arg(e.description()), ui::Critical);
    }
}

void Form1::searchForTEsts() {
    if (main_) main_->mnuservicerates_Click();
}

void Form1::openPage(const QUrl& url) {
    // Only web pages: an address from the settings must not open local files or
    // programs through the desktop.
    const QString scheme = url.scheme().toLower();
    // An address without a scheme is refused as well: a setting of "localhost" gives
    // "localhost/labPortal.htm", whose scheme is empty.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        ui::msgBox(QStringLiteral("The web site address is not valid: ") + url.toString());
        return;
    }
    if (!urlOpener() || !urlOpener()(url))
        ui::msgBox(QStringLiteral("Unable to open ") + url.toString());
}

// The warning stays after a No or a failed compaction, so that it can be clicked again.
void Form1::onDbSizeClicked() {
    if (ui::msgBox(QStringLiteral("Do you want to take backup And Compress your database ?"),
                   ui::YesNo) != ui::Yes)
        return;
    // The compaction opens the database again and tells the sizes: the program goes on
    // on the compacted file, and the warning has done its work.
    if (core::BackupAndCompact()) lblDbSizeMsg->hide();
}

void Form1::keyPressEvent(QKeyEvent* e) {
    // Plain F3 only; with Shift, Ctrl or Alt the key goes on to the base class. The key arrives
    // here only when the focused child has not used it.
    if (e->key() == Qt::Key_F3 && e->modifiers() == Qt::NoModifier) {
        searchForTEsts();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Form1::popupGroup(const Button& b, const QPoint& globalPos) {
    if (!*b.popup || !main_) return;
    // The popup is the main window's own menu and not a copy, so it is neither filled nor deleted
    // here.
    QMenu* group = main_->menuGroup(QLatin1String(b.popup));
    // A group the user's menu rights hide stays hidden here too; its entries keep
    // their own checks, being the menu's own actions.
    if (!group || !group->menuAction()->isVisible()) return;
    group->popup(globalPos);
}

// Serves two kinds of watched widget: a right press on a button opens its menu group, and a left
// release on a link runs its action. Events handled here go no further; the rest, such as a
// button's left click, take their normal way.
bool Form1::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        // Seen here even on a disabled button, which passes no mouse event on.
        auto* me = static_cast<QMouseEvent*>(e);
        // For a link label the cast gives null, which is not a key of buttons_, so the search ends
        // without a match.
        const auto it = buttons_.constFind(qobject_cast<QPushButton*>(watched));
        if (it != buttons_.constEnd() && me->button() == Qt::RightButton) {
            popupGroup(*it.value(), me->globalPosition().toPoint());
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        auto* w = qobject_cast<QWidget*>(watched);
        const auto it = clicks_.constFind(watched);
        // A link acts on release, and only with the pointer still over it, so dragging off the
        // label cancels the click. The enabled state must be tested here because the filter also
        // sees events of disabled labels.
        if (it != clicks_.constEnd() && me->button() == Qt::LeftButton && w && w->isEnabled() &&
            w->rect().contains(me->position().toPoint())) {
            (*it)();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace shell
