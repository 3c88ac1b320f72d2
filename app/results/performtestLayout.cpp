// The layout of one field of a result entry page, and the removal of a page.
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "FieldColours.h"
#include "Formulas.h"
#include "NormalRange.h"
#include "ResultEntryTexts.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "performtest.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Twips.h"
#include "zvDate.h"

namespace results {

namespace {

// Index is set on each control, but Tag only for a field number above 0; the caption row passes 0
// and so carries no Tag. unload_hdlabel() later picks its labels by an Index above 0.
template <class W>
W* element(QWidget* parent, const char* name, int index, int field, int left, int top, int width,
           int height) {
    auto* w = ui::placeInTwips<W>(parent, name, left, top, width, height);
    w->setProperty("Index", index);
    if (field > 0) w->setProperty("Tag", QString::number(field));
    return w;
}

// Index and Tag both get the field number here, unlike the entry controls, whose Index comes from
// a counter per kind of control.
QLabel* fieldLabel(QWidget* parent, const char* name, int field, int left, int top, int width,
                   const QString& caption, bool centred) {
    auto* l = element<QLabel>(parent, name, field, field, left, top, width, 255);
    l->setText(caption);
    if (centred) l->setAlignment(Qt::AlignCenter);
    l->show();
    return l;
}

}  // namespace

// The trimmed, upper-case code is the cache key, so " bio" and "BIO" share one entry. An empty
// name is cached too, so a code without a head name is looked up once.
QString performtest::headName(const QString& lcode) {
    const QString key = lcode.trimmed().toUpper();
    auto it = headNames_.find(key);
    if (it == headNames_.end())
        it = headNames_.insert(key, core::LookupByCode(lcode, QStringLiteral("TESTLIBHEAD"),
                                                       nullptr, nullptr, QStringLiteral("Name"))
                                        .trimmed());
    return *it;
}

// Works as headName() does: the first request for a code runs the query, and an empty list is kept
// as well, so a test without options costs one query. The reference returned points into options_.
const QStringList& performtest::optionsOf(const QString& code) {
    const QString key = code.trimmed().toUpper();
    auto it = options_.find(key);
    if (it == options_.end()) {
        QStringList list;
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select OPTIONID from TESTLINT where CODE = ?"), {code});
        for (; !rs.eof(); rs.moveNext()) list << core::ToStr(rs.value(0));
        it = options_.insert(key, list);
    }
    return *it;
}

// Judges CURRVAL and not the text in the control, so CURRVAL must be set before this is called.
void performtest::markValue(QWidget* control, const TESTCAPS& f) {
    SetTextColour(control, IsAbnormal(f.CURRVAL, f.LBND, f.UBND) ? kRed : kBlack);
}

// Builds one row in order: head caption, labels, entry control by typ, then the tab order of the
// whole page. A number without a field is ignored. Each control made goes into pageWidgets_, since
// SAVENUNLOAD() clears the page from that list.
void performtest::loaddatai(int index) {
    TESTCAPS* r = field(index);
    if (!r) return;
    // SAVENUNLOAD() leaves tabno at -1, so the first field after it gets 0.
    ++tabno;
    r->pgno = pageno;
    pageFields_.push_back(index);

    // A caption row opens the lab number, every page, and each change of head name.
    const QString head = headName(r->lcode);
    // Made for each field, even when the head name has not changed; it is then hidden below and
    // takes no height.
    auto* caption = element<QLabel>(this, "lblheadname", index, 0, 1080, nexttop, 2295, 255);
    caption->setText(head);
    QFont hf = font();
    hf.setPointSizeF(11.25);
    hf.setUnderline(true);
    caption->setFont(hf);
    // The caption row holds nothing else: a long head name is shown whole.
    caption->resize(
        qMax(caption->width(), QFontMetrics(hf).horizontalAdvance(head) + ui::twipsToPixels(120)),
        qMax(caption->height(), QFontMetrics(hf).height()));
    pageWidgets_.push_back(caption);
    // This field is already in pageFields_, so a size of 1 means it is the first on the page.
    const bool opensPage = pageFields_.size() == 1;
    const TESTCAPS* before = field(index - 1);
    const bool headChanged =
        index == 1 || opensPage || !before ||
        headName(before->lcode).trimmed().toUpper() != head.trimmed().toUpper();
    if (headChanged) {
        caption->show();
        // The caption pushes the row down: on a fresh page the caption sits at 480, the field at
        // 880, and the next field under the same head at 1280.
        nexttop = std::int16_t(nexttop + 400);
        ++headrows;
    } else {
        caption->hide();
    }

    // The working value starts as the stored one. This has to come before the markValue() calls
    // below, and SAVENUNLOAD() copies it back into tval.
    r->CURRVAL = r->tval;
    r->LABELCONTROL = fieldLabel(this, "tname", index, 240, nexttop, 2775, r->caption, false);
    r->LABELCONTROL->setToolTip(r->caption);
    r->LOWCONTROL = fieldLabel(this, "lval", index, 8400, nexttop, 855, r->LBND, true);
    r->HIGHCONTROL = fieldLabel(this, "uval", index, 9240, nexttop, 855, r->UBND, true);
    r->unitcontrol = fieldLabel(this, "lunit", index, 7440, nexttop, 975, r->unit, true);
    for (QWidget* w :
         {static_cast<QWidget*>(r->LABELCONTROL.data()),
          static_cast<QWidget*>(r->LOWCONTROL.data()), static_cast<QWidget*>(r->HIGHCONTROL.data()),
          static_cast<QWidget*>(r->unitcontrol.data())})
        pageWidgets_.push_back(w);
    r->LABELCONTROL->installEventFilter(this);
    const bool subTest = r->ismain == QLatin1String("N");
    // Sub-tests are indented by 100 twips, from 240 to 340, on the same line.
    if (subTest) r->LABELCONTROL->move(ui::twipsToPixels(340), r->LABELCONTROL->y());
    if (subTest || r->typ == QLatin1String("S")) SetTextColour(r->LABELCONTROL, kBlue);
    // Type S is a heading: no branch below matches it, so the row has labels but no entry control.
    if (r->typ == QLatin1String("S")) {
        QFont f = r->LABELCONTROL->font();
        f.setUnderline(true);
        r->LABELCONTROL->setFont(f);
    }

    auto* keys = ui::FocusKeyLayer::install(this);
    QWidget* entry = nullptr;
    const QString& k = r->typ;
    if (k == QLatin1String("C")) {
        auto* box = element<QComboBox>(this, "Combo1", ++cbocnt, index, 3120, nexttop, 2655, 360);
        box->setEditable(true);
        // The user may type a value that is not in the list, and NoInsert keeps that text from
        // becoming a new item.
        box->setInsertPolicy(QComboBox::NoInsert);
        // The field's own options come first, without the blank ones, followed by those stored for
        // its test code. A value in both lists appears twice.
        for (const QString& o : r->Option)
            if (!o.trimmed().isEmpty()) box->addItem(o);
        box->addItems(optionsOf(r->FLDNAME));
        // Adding the first item to an empty box selects it, so the stored value is set after the
        // items. With an empty tval the box then shows blank and not the first option.
        box->setEditText(r->tval);
        markValue(box, *r);
        keys->setValidator(box, [this, box](bool) { return validateCombo1(box); });
        entry = box;
    } else if (k == QLatin1String("P") || k == QLatin1String("I") || k == QLatin1String("Q") ||
               k == QLatin1String("R")) {
        // The three controls of this row share one edtcnt value as Index, while Tag holds the
        // field number.
        ++edtcnt;
        auto* edit = element<QPushButton>(this, "edt", edtcnt, index, 3120, nexttop, 1335, 375);
        edit->setText(k == QLatin1String("I")   ? QStringLiteral("&IMAGE")
                      : k == QLatin1String("Q") ? QStringLiteral("&TABLE")
                      : k == QLatin1String("R") ? QStringLiteral("&CULTURE")
                                                : QStringLiteral("&Edit"));
        edit->setAutoDefault(false);
        edit->installEventFilter(this);
        // A result the user may not change opens no editor; an image still shows.
        edit->setEnabled(!r->locked);
        // The click handlers run long after this call, so they capture the field number by value
        // and fetch nothing from this frame.
        const int n = index;
        connect(edit, &QPushButton::clicked, this,
                [this, n] { ui::guarded(this, [&] { edt_Click(n); }); });
        auto* preview =
            element<QPushButton>(this, "IMGPREV", edtcnt, index, 4440, nexttop, 375, 375);
        preview->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        preview->setToolTip(QStringLiteral("Preview the image"));
        preview->setAutoDefault(false);
        connect(preview, &QPushButton::clicked, this,
                [this, n] { ui::guarded(this, [&] { IMGPREV_Click(n); }); });
        auto* path =
            element<QLabel>(this, "lblimagestring", edtcnt, index, 4920, nexttop, 2565, 240);
        // Types P, Q and R get the preview button and path label too, but hidden.
        const bool image = k == QLatin1String("I");
        path->setText(image ? r->Imagestring.trimmed() : QString());
        edit->show();
        preview->setVisible(image);
        path->setVisible(image);
        pageWidgets_.push_back(edit);
        pageWidgets_.push_back(preview);
        pageWidgets_.push_back(path);
        // CURRENTCONTROL is the preview button even where it is hidden, while the focus candidate
        // is the edit button. entry stays null in this branch, so the shared steps further down
        // are skipped and the three controls are shown and listed here.
        r->CURRENTCONTROL = preview;
        if (!firstctl) firstctl = edit;
    } else if (k == QLatin1String("T")) {
        auto* box = element<QLineEdit>(this, "Text1", ++txtcnt, index, 3120, nexttop, 2655, 375);
        box->setText(r->tval);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->installEventFilter(this);
        markValue(box, *r);
        keys->setValidator(box, [this, box](bool) { return validateText1(box); });
        entry = box;
        // The note runs from 5820 to 7400 twips; the box ends at 5775 and the units start at 7440,
        // so a wider note would cover the units.
        if (!r->FORMULA.trimmed().isEmpty()) {
            // Between the box and the units: a value kept over the formula says so.
            r->formulaNote =
                element<QLabel>(this, "lblformula", index, index, 5820, nexttop, 1580, 255);
            SetTextColour(r->formulaNote, kRed);
            pageWidgets_.push_back(r->formulaNote.data());
            showFormulaNote(*r, workFormula(*r), box);
        }
    } else if (k == QLatin1String("M")) {
        auto* box = element<QLineEdit>(this, "Text2", ++timecnt, index, 3120, nexttop, 2655, 375);
        // The box shows the text form of the time, while CURRVAL still holds tval as stored. Times
        // are not coloured against the bounds.
        box->setText(TimeResultText(r->tval));
        keys->setValidator(box, [this, box](bool) { return validateText2(box); });
        entry = box;
    } else if (k == QLatin1String("D")) {
        // Dates draw on the same counter as Text1: a text, a date and a text field in turn get
        // Index 1, 2 and 3.
        auto* picker = element<zvDate>(this, "zvDate1", ++txtcnt, index, 3120, nexttop, 1815, 285);
        const base::DateTime stored = core::ToDate(base::Value(r->tval));
        // A date never entered stays blank until the user sets one; the picker
        // offers today.
        if (stored.serial() < 3) {
            picker->setValue(base::DateTime::today());
            // Today is only displayed; CURRVAL keeps the stored text, so leaving the page without
            // touching the picker saves no date.
            r->CURRVAL = r->tval.trimmed().isEmpty() ? QString() : r->tval;
            picker->setProperty("untouched", true);
        } else {
            picker->setValue(stored);
            // The stored date is rewritten in this format, and SAVENUNLOAD() puts that form into
            // tval even when the user changes nothing.
            r->CURRVAL = stored.format(QStringLiteral("dd/MMM/yyyy"));
        }
        // Connected after setValue(), so filling the boxes above does not count as a change by the
        // user; the first edit in one of the three boxes clears the mark.
        for (int b = 1; b <= 3; ++b)
            connect(picker->box(b), &QLineEdit::textChanged, picker,
                    [picker] { picker->setProperty("untouched", false); });
        entry = picker;
    }
    // A line edit is made read-only, so its text can still be selected and copied; the other
    // controls have no such common mode and are disabled.
    if (entry && r->locked) {
        // Shown as stored, not taken: the page says why.
        if (auto* box = qobject_cast<QLineEdit*>(entry))
            box->setReadOnly(true);
        else
            entry->setEnabled(false);
        entry->setToolTip(lblreadonly->text());
    }
    if (entry) {
        entry->show();
        pageWidgets_.push_back(entry);
        r->CURRENTCONTROL = entry;
        // Only the first control made takes this place, which is why reloadResults() sets firstctl
        // back to null.
        if (!firstctl) firstctl = entry;
    }
    nexttop = std::int16_t(nexttop + 400);

    // Top to bottom, then the commands.
    QWidget* previous = nullptr;
    // Redone over the whole page at each field, because a new control must come before the command
    // buttons that ended the previous chain. Plain labels take no focus and drop out.
    for (const QPointer<QWidget>& w : pageWidgets_)
        if (w && w->focusPolicy() != Qt::NoFocus) {
            if (previous) setTabOrder(previous, w);
            previous = w;
        }
    // The Tab key follows this list, not the numbers in the names: Command4 comes last.
    for (QWidget* c : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2),
                       static_cast<QWidget*>(Command3), static_cast<QWidget*>(Command5),
                       static_cast<QWidget*>(Command7), static_cast<QWidget*>(Command6),
                       static_cast<QWidget*>(Command8), static_cast<QWidget*>(Command4)}) {
        if (previous) setTabOrder(previous, c);
        previous = c;
    }
}

// Moves the page's working values into tval, in memory, and takes its controls down. The values
// must be copied before pageFields_ is cleared, as that list says which fields are on the page.
// pagestart and lastfld are left alone, so the caller decides which page comes next.
void performtest::SAVENUNLOAD() {
    for (int n : pageFields_)
        if (TESTCAPS* r = field(n)) r->tval = r->CURRVAL;
    lastText1_.clear();
    for (const QPointer<QWidget>& w : pageWidgets_)
        if (w) {
            // Out of the window at once, deleted once its events are done (the key
            // that started the command may still be on its way through it).
            w->hide();
            // Without a parent the control is no longer found by findChildren(), so
            // unload_hdlabel() below does not meet it again.
            w->setParent(nullptr);
            w->deleteLater();
        }
    pageWidgets_.clear();
    pageFields_.clear();
    unload_hdlabel();
    nexttop = 480;
    txtcnt = edtcnt = cbocnt = timecnt = 0;
    tabno = -1;
}

// Goes back to the first page and builds it anew through Form_Load(). The reset values must be in
// place before that call.
void performtest::reloadResults() {
    SAVENUNLOAD();
    pagestart = 0;
    lastfld = 0;
    firstctl = nullptr;
    dirty_ = false;
    Form_Load();
}

// Sweeps up caption and image path labels that are still children of the window. A label without
// an Index property reads as 0 and stays. Hiding comes first because deleteLater() waits for the
// event loop.
void performtest::unload_hdlabel() {
    for (QLabel* l : findChildren<QLabel*>())
        if ((l->objectName() == QLatin1String("lblheadname") ||
             l->objectName() == QLatin1String("lblimagestring")) &&
            l->property("Index").toInt() > 0) {
            l->hide();
            l->deleteLater();
        }
}

}  // namespace results
