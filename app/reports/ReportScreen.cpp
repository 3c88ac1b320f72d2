/*
 * Builds the window that report screens share and carries a report from filters to output. The
 * constructor lays out dates, output frame and width panel and installs the key layer; a derived
 * screen then adds its rows and calls finishLoad. A print request arrives at printReport, goes to
 * the screen's own report, and from there openReport fetches rows and run passes the job on. The
 * cell helpers at the end turn codes into comparable keys so that patient names can be fetched in
 * bulk. Closing sets a flag that silences the code boxes before the values are stored.
 */
#include "ReportScreen.h"

#include <algorithm>
#include <string_view>

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/ScreenMemory.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/masters/LookupOrPick.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "controls/printframe/PrintFrame.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"

namespace reports {

// One instance, made at the first call and kept for the life of the program. It is handed out by
// reference, so a runJob set through it is seen by run from then on.
ReportServices& reportServices() {
    static ReportServices s;
    return s;
}

QStringList PickSeveral(QWidget* form, const SeveralCodesPick& pick) {
    masters::PickRequest r;
    r.code = pick.neverCode;
    r.keyColumn = pick.keyColumn;
    r.table = pick.table;
    r.listQuery = pick.listQuery;
    r.orderColumn = pick.orderColumn;
    r.orderableColumns = pick.orderableColumns;
    r.caption = pick.caption;
    r.columnWidths = pick.columnWidths;
    r.codeColumn = pick.keyColumn;
    r.multiSelect = true;
    // The collection has to exist before the pick, because the loop below walks it whatever the
    // list handed back.
    r.chosen = std::make_shared<base::Collection>();
    r.callingForm = form;
    // The list hands back the first ticked code and keeps the others.
    QStringList codes;
    const QString first = masters::LookupOrPick(r);
    if (!first.trimmed().isEmpty()) codes << first.trimmed();
    for (const base::Value& v : *r.chosen) codes << v.toText().trimmed();
    return codes;
}

ReportScreen::ReportScreen(const QString& name, const QString& caption, const QString& keysLabel,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* outer = new QVBoxLayout(this);
    // The grid enters the outer layout while still empty, which fixes its place above the output
    // frame. Rows that derived constructors add later therefore still appear there.
    filters_ = new QGridLayout;
    outer->addLayout(filters_);

    zvDate1 = new zvDate(this);
    zvDate1->setObjectName(QStringLiteral("zvDate1"));
    zvDate2 = new zvDate(this);
    zvDate2->setObjectName(QStringLiteral("zvDate2"));
    addFilter(QStringLiteral("From Date"), zvDate1);
    addFilter(QStringLiteral("To Date"), zvDate2);

    PrintFrame1 = new PrintFrame(this);
    PrintFrame1->setObjectName(QStringLiteral("PrintFrame1"));
    // The size the frame has here becomes its minimum, so the layout cannot squeeze it when other
    // rows need room.
    PrintFrame1->setMinimumSize(PrintFrame1->size());
    outer->addWidget(PrintFrame1);
    connect(PrintFrame1, &PrintFrame::funcExit, this, [this] { close(); });

    auto* keys = new QLabel(keysLabel, this);
    keys->setObjectName(QStringLiteral("Label5"));
    outer->addWidget(keys);

    Frame1 = new QGroupBox(QStringLiteral("Adjust Widths"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(Frame1);
    widths_ = new QGridLayout;
    frameLayout->addLayout(widths_);
    auto* hide = new QLabel(QStringLiteral("Press F5 to Hide"), Frame1);
    hide->setObjectName(QStringLiteral("Label4"));
    frameLayout->addWidget(hide);
    outer->addWidget(Frame1);
    // Hidden explicitly, since toggleWidths goes by isHidden: the first F5 then shows the panel.
    Frame1->hide();
    outer->addStretch();

    auto* layer = ui::FocusKeyLayer::install(this);
    layer->setEnterAsTab(true);
    // Escape and F5 (F1 + 4) are taken here while their flags are on. With its flag off, the key
    // goes on to screenKey like any other, so a screen can give it a meaning of its own.
    layer->setKeyDown([this](int& key, int shift) {
        if (key == ui::vbKey::Escape && escapeCloses_) {
            key = 0;
            close();
        } else if (key == ui::vbKey::F1 + 4 && f5Widths_) {
            key = 0;
            toggleWidths();
        } else {
            screenKey(key, shift);
        }
    });
}

// isHidden asks about the panel itself. isVisible would also be false while the window around it
// is not shown, and would then give the wrong direction.
void ReportScreen::toggleWidths() {
    Frame1->setVisible(Frame1->isHidden());
    fitWindow();
}

void ReportScreen::fitWindow() {
    adjustSize();
    // Inside the main window the child window around the screen follows, moved
    // back inside the main window's area where it grew out of it.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // A screen that does not sit in an MDI child window needs no more than its own resizing.
    if (!sub) return;
    sub->adjustSize();
    if (QMdiArea* area = sub->mdiArea()) {
        const QRect room = area->viewport()->rect();
        QRect r = sub->geometry();
        if (r.right() > room.right()) r.moveRight(room.right());
        if (r.bottom() > room.bottom()) r.moveBottom(room.bottom());
        // The top left corner wins over the right and bottom edges. With an area spanning 0 to
        // 799, a window 400 wide at 500 ends at 899 and moves back to 400; one 1000 wide would
        // land at -200 and is put at 0, so its title bar stays in reach.
        r.moveTopLeft(QPoint(std::max(r.left(), 0), std::max(r.top(), 0)));
        sub->move(r.topLeft());
    }
}

// The pickers are hidden but not removed: they keep their grid rows and period() can still read
// them.
void ReportScreen::hideDates() {
    for (QWidget* d : {static_cast<QWidget*>(zvDate1), static_cast<QWidget*>(zvDate2)}) {
        d->hide();
        if (QLabel* caption = filterCaption(d)) caption->hide();
    }
}

ReportScreen::~ReportScreen() = default;

void ReportScreen::setEnterAsTab(bool on) {
    ui::FocusKeyLayer::of(this)->setEnterAsTab(on);
}

void ReportScreen::addFilter(const QString& caption, QWidget* control, QWidget* beside) {
    auto* label = new QLabel(caption, this);
    // The label is tied to its control by a property, so filterCaption finds it without a table of
    // rows. The dates take rows 0 and 1, which puts a screen's first own filter in row 2.
    control->setProperty("captionLabel", QVariant::fromValue<QObject*>(label));
    filters_->addWidget(label, filterRows_, 0);
    filters_->addWidget(control, filterRows_, 1);
    if (beside) filters_->addWidget(beside, filterRows_, 2);
    ++filterRows_;
}

// Gives null for a control that did not come through addFilter, such as a button from addButton,
// so callers test the result.
QLabel* ReportScreen::filterCaption(QWidget* control) const {
    return qobject_cast<QLabel*>(control->property("captionLabel").value<QObject*>());
}

QPushButton* ReportScreen::addButton(const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    filters_->addWidget(b, filterRows_++, 1);
    return b;
}

ReportScreen::DepartmentChoice ReportScreen::addDepartmentChoice(
    const std::function<void()>& pick) {
    auto* FrmDept = new QGroupBox(QStringLiteral("Department"), this);
    FrmDept->setObjectName(QStringLiteral("FrmDept"));
    auto* row = new QHBoxLayout(FrmDept);
    DepartmentChoice c;
    c.all = new QRadioButton(QStringLiteral("All"), FrmDept);
    c.all->setObjectName(QStringLiteral("optall"));
    c.selected = new QRadioButton(QStringLiteral("Selected"), FrmDept);
    c.selected->setObjectName(QStringLiteral("OptSel"));
    c.pick = new QPushButton(QStringLiteral("Select Department"), FrmDept);
    c.pick->setObjectName(QStringLiteral("CmdDept"));
    row->addWidget(c.all);
    row->addWidget(c.selected);
    row->addWidget(c.pick);
    addFilter(QString(), FrmDept);
    c.all->setChecked(true);
    // Disabled by hand, because toggled fires on a change and none has happened yet. From here on
    // the signal keeps the button in step with Selected.
    c.pick->setEnabled(false);
    connect(c.selected, &QRadioButton::toggled, c.pick, &QPushButton::setEnabled);
    // The callback is captured by copy: the click comes long after the caller's argument may have
    // gone.
    ui::connectGuarded(c.pick, &QPushButton::clicked, this, [pick] { pick(); });
    return c;
}

QLineEdit* ReportScreen::addCodeBox(const QString& name, const QString& caption,
                                    const CodeBoxPick& pick, const QString& labelName) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    QLabel* label = nullptr;
    if (!pick.nameTable.isEmpty()) {
        label = new QLabel(this);
        label->setObjectName(labelName);
        label->setMinimumWidth(160);
        box->setProperty("nameLabel", QVariant::fromValue<QObject*>(label));
    }
    addFilter(caption, box, label);
    // The answer is true in every case, so the focus is never held in the box. Once closing has
    // begun the check is skipped; otherwise leaving the box could open a pick list over a closing
    // window.
    ui::FocusKeyLayer::of(this)->setValidator(box, [this, box, pick](bool) {
        if (!closing_) validateCodeBox(box, pick);
        return true;
    });
    return box;
}

QLabel* ReportScreen::nameLabel(const QLineEdit* box) const {
    return qobject_cast<QLabel*>(box->property("nameLabel").value<QObject*>());
}

void ReportScreen::validateCodeBox(QLineEdit* box, const CodeBoxPick& pick) {
    // A blank box skips the lookup unless whenEmpty is set, but the label below is still
    // refreshed, which clears a name left from an earlier code.
    if (pick.whenEmpty || !box->text().trimmed().isEmpty()) {
        masters::PickRequest r;
        r.code = box->text();
        r.keyColumn = pick.keyColumn;
        r.table = pick.table;
        r.listQuery = pick.listQueryNow ? pick.listQueryNow() : pick.listQuery;
        r.orderColumn = pick.orderColumn;
        r.orderableColumns = pick.orderableColumns;
        r.caption = pick.caption;
        r.callingForm = this;
        r.callingControl = box;
        // The result replaces the text even when it is empty, and the label then goes by the new
        // text, not by what was typed.
        box->setText(masters::LookupOrPick(r));
    }
    if (QLabel* label = nameLabel(box))
        label->setText(box->text().trimmed().isEmpty()
                           ? QString()
                           : core::LookupByCode(box->text(), pick.nameTable));
}

zvTextBox* ReportScreen::addWidthBox(const QString& name, const QString& caption,
                                     const QString& defaultWidth) {
    auto* box = new zvTextBox(Frame1);
    box->setObjectName(name);
    box->setIsNumeric(true);
    box->setDecimalPlaces(0);
    box->setAllowNegative(false);
    box->setText(defaultWidth);
    box->setMinimumWidth(60);
    auto* label = new QLabel(caption, Frame1);
    // Three pairs of label and box to a row. The fifth box (widthCount_ 4) goes to row 1, its
    // label in column 2 and the box in column 3.
    const int row = widthCount_ / 3;
    const int col = (widthCount_ % 3) * 2;
    widths_->addWidget(label, row, col);
    widths_->addWidget(box, row, col + 1);
    ++widthCount_;
    return box;
}

// Must come after the last filter and width box is added: a control created later misses its
// remembered value, and a default text set later would overwrite one.
void ReportScreen::finishLoad() {
    core::LoadScreenValues(this);
    PrintFrame1->callform = this;
}

void ReportScreen::printReport(int outputKind) {
    report(outputKind);
}

ReportPeriod ReportScreen::period() const {
    // The pickers are read at each call. From 1 March to 31 March gives 1 March 00:00 up to, not
    // including, 1 April 00:00.
    return DayPeriod(zvDate1->value(), zvDate2->value());
}

base::Value ReportScreen::widthOf(const zvTextBox* box) {
    const QString t = box->text().trimmed();
    // A filled box is passed on as its text, not as a number; a blank one becomes the number 0.
    return t.isEmpty() ? base::Value(0.0) : base::Value(t);
}

printing::ReportJob ReportScreen::standardJob(db::Recordset& rs, const QString& title) {
    printing::ReportJob job;
    // The job keeps the address of the recordset, not a copy, so the caller's recordset must
    // outlive the run.
    job.rs = &rs;
    job.titles[0] = title;
    job.WRAPREPORT = true;
    job.CLOSERS = true;
    job.showgt = true;
    job.firstPageNo = 1;
    return job;
}

void ReportScreen::run(int outputKind, const printing::ReportColumns& columns,
                       const printing::ReportJob& job) {
    if (reportServices().runJob)
        reportServices().runJob(outputKind, columns, job);
    else
        printing::RunTabularReport(outputKind, columns, job);
}

db::Recordset ReportScreen::openReport(const QString& sql, const db::Params& params) {
    // Remembered before it runs, so that a statement that fails is already on record.
    core::RememberQuery(sql, params);
    return core::SharedConnection().query(sql, params);
}

// Three values append "(?,?,?)". Marks are matched by position, so call this when `params` holds
// exactly the values of the marks already in `sql`. The list needs at least one value, as an empty
// one leaves "()".
void ReportScreen::addBoundList(QString& sql, db::Params& params, const QStringList& values) {
    QStringList marks;
    for (const QString& v : values) {
        marks << QStringLiteral("?");
        params.push_back(v);
    }
    sql += QStringLiteral("(") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
}

QString ReportScreen::peekText(const db::Recordset& rs, int row, int field) {
    const db::Recordset::Peek p = rs.peek(row, field);
    return p.isUtf8() ? QString::fromUtf8(p.utf8()) : core::ToStr(p.value());
}

QByteArray ReportScreen::peekUtf8(const db::Recordset& rs, int row, int field, QByteArray& own) {
    const db::Recordset::Peek p = rs.peek(row, field);
    // fromRawData copies nothing and the bytes need not end in a zero, so use the array with its
    // size and not as a C string.
    if (p.isUtf8()) return QByteArray::fromRawData(p.utf8().data(), p.utf8().size());
    own = core::ToStr(p.value()).toUtf8();
    return own;
}

std::string ReportScreen::codeKey(const QString& code) {
    return core::TrimUpper(code).toStdString();
}

std::string ReportScreen::codeKey(const db::Recordset& rs, int row, int field) {
    const db::Recordset::Peek p = rs.peek(row, field);
    if (!p.isUtf8()) return codeKey(core::ToStr(p.value()));
    // A code in plain ASCII, as codes mostly are, is trimmed and upper-cased byte by
    // byte as TrimUpper would; anything else goes through its text.
    const QByteArrayView u = p.utf8();
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    qsizetype from = 0, to = u.size();
    while (from < to && space(u[from])) ++from;
    while (to > from && space(u[to - 1])) --to;
    // For " ab1 " from is 1 and to is 4, giving "AB1". A cell of blanks alone gives an empty key.
    std::string key(size_t(to - from), '\0');
    for (qsizetype i = from; i < to; ++i) {
        const char c = u[i];
        // One byte outside ASCII drops the work so far and redoes the whole cell as text, since
        // neither upper case nor blanks can be judged byte by byte there.
        if (static_cast<unsigned char>(c) >= 0x80) return codeKey(QString::fromUtf8(u));
        key[size_t(i - from)] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    return key;
}

ReportScreen::DistinctKeys ReportScreen::distinctKeys(const std::vector<std::string>& keys) {
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) order[i] = int(i);
    // Positions are sorted instead of the strings, so `keys` stays untouched and each position
    // leads back to its key. The byte order is the one std::string compares by, which the binary
    // search in placeOf relies on.
    std::sort(order.begin(), order.end(), [&keys](int a, int b) {
        return std::string_view(keys[size_t(a)]) < std::string_view(keys[size_t(b)]);
    });
    DistinctKeys d;
    d.placeOf.resize(keys.size());
    // Equal keys are neighbours in this order, so comparing with the last one kept is enough. Keys
    // B, A, B give sorted A, B and placeOf 1, 0, 1.
    for (const int i : order) {
        if (d.sorted.empty() || d.sorted.back() != keys[size_t(i)])
            d.sorted.push_back(keys[size_t(i)]);
        d.placeOf[size_t(i)] = int(d.sorted.size()) - 1;
    }
    return d;
}

namespace {

// The place of a key among keys sorted and distinct, -1 when absent.
int placeOf(const std::vector<std::string>& keys, const std::string& key) {
    const auto at = std::lower_bound(keys.begin(), keys.end(), key);
    return at == keys.end() || *at != key ? -1 : int(at - keys.begin());
}

}  // namespace

ReportScreen::PatientNames ReportScreen::patientNames(const std::vector<std::string>& codes) {
    PatientNames names;
    names.utf8.resize(codes.size());
    names.named.assign(codes.size(), 0);
    if (codes.empty()) return names;
    // Kept apart from `named`: a patient found without a name counts as read and is not asked for
    // again by the second step.
    std::vector<char> read(codes.size(), 0);  // read, with a name or without
    const auto take = [&](const db::Recordset& rs) {
        for (int r = 0; r < rs.recordCount(); ++r) {
            const int at = placeOf(codes, codeKey(rs, r, 0));
            // The range read also brings patients whose codes were not asked for; they are dropped
            // here.
            if (at < 0) continue;
            read[size_t(at)] = 1;
            const db::Recordset::Peek name = rs.peek(r, 1);
            if (name.isUtf8())
                names.utf8[size_t(at)].assign(name.utf8().data(), size_t(name.utf8().size()));
            else if (!name.value().isNull())
                names.utf8[size_t(at)] = core::ToStr(name.value()).toStdString();
            else
                continue;
            // Reached for an empty text too; a null name has already gone on to the next row.
            names.named[size_t(at)] = 1;
        }
    };
    // The first and last codes bound the range, which is why `codes` must be sorted and not empty.
    // For 100 codes at most 200 rows come back, highest code first, so a range holding more loses
    // its low end to the step below.
    take(openReport(core::SqlFirstRows(QStringLiteral("select code, name from patient where "
                                                      "code >= ? and code <= ? order by code desc"),
                                       int(codes.size()) * 2),
                    {QString::fromStdString(codes.front()), QString::fromStdString(codes.back())}));
    QStringList left;
    for (size_t c = 0; c < codes.size(); ++c)
        if (!read[c]) left << QString::fromStdString(codes[c]);
    // With 1200 codes left the statements take 500, 500 and 200. With none left no statement is
    // sent.
    for (qsizetype from = 0; from < left.size(); from += 500)
        take(openReport(QStringLiteral("select code, name from patient where code in ") +
                            core::SqlInList(left.mid(from, 500)),
                        {}));
    return names;
}

void ReportScreen::closeEvent(QCloseEvent* event) {
    // Set before anything else, so that a box losing the focus during the close no longer looks
    // its code up.
    closing_ = true;
    if (!saved_ && remembers_) {
        // Marked before the saving starts, so a further close event does not store the values a
        // second time, even if the first attempt failed.
        saved_ = true;
        ui::guarded(this, [this] { core::SaveScreenValues(this); });
    }
    QWidget::closeEvent(event);
}

}  // namespace reports
