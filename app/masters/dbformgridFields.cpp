#include "dbformgrid.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "HookDispatch.h"
#include "HookRegistry.h"
#include "RichTextEditing.h"
#include "app/core/KeyHandling.h"
#include "app/core/Logs.h"
#include "app/core/TextUtilities.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "detail/MasterScreenLayout.h"
#include "frmdbformHelp.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FieldValidator.h"
#include "platform/ui/Focus.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace masters {

using detail::fromVbColour;
using detail::toVbColour;

txprops* dbformgrid::fieldOf(const QWidget* editor) {
    for (const QWidget* w = editor; w; w = w->parentWidget()) {
        const QVariant key = w->property("fieldKey");
        if (key.isValid()) {
            const int i = key.toString().toInt();
            return i >= 0 && i < int(contcol.size()) ? &contcol[size_t(i)] : nullptr;
        }
    }
    return nullptr;
}

bool dbformgrid::validateField(QWidget* editor) {
    if (indisblget || !inEntry()) return true;
    txprops* f = fieldOf(editor);
    if (!f || f->cvalidate.trimmed().isEmpty()) return true;
    HookArgs args{this, f->cont, QString(), nullptr};
    const HookCall call =
        CallFieldHook(f->kind == EditorKind::NumberBox ? HookSite::MasterNumberValidate
                                                       : HookSite::MasterTextValidate,
                      f->cvalidate, args);
    // A check that raises an error has not accepted the value: the error is shown
    // and the field keeps the focus, Cancel still leaves. A check that no table
    // has is a fault of the definition, not of the value: the value stands,
    // except on the code field, where the screen's own test of a code (not blank,
    // not taken) stands in for it.
    const bool accepted =
        AcceptsValue(call, f->cvalidate.trimmed(), f->csource + QStringLiteral(" of ") + tabname);
    if (!call.missing() || !f->Key || f->kind != EditorKind::TextBox) return accepted;
    bool free = false;
    ui::guarded(this, [&] { free = !refuseKey(text_[size_t(f->sno - 1)]->text()); });
    return free;
}

void dbformgrid::callFocusHook(QWidget* editor, bool entering) {
    // A leave that a check refused, and the focus it puts back, are no entering
    // or leaving.
    if (ui::FieldValidator::checking() || ui::FieldValidator::returning()) return;
    txprops* f = fieldOf(editor);
    if (!f) return;
    const QString name = entering ? f->cwhen : f->cvalid;
    if (name.isEmpty()) return;
    HookArgs args{this, f->cont, QString(), nullptr};
    const HookSite site = f->kind == EditorKind::NumberBox    ? HookSite::MasterNumberFocus
                          : f->kind == EditorKind::DatePicker ? HookSite::MasterDateFocus
                          : entering                          ? HookSite::MasterTextEnter
                                                              : HookSite::MasterTextLeave;
    RunFieldHook(site, name, args, f->csource + QStringLiteral(" of ") + tabname);
}

bool dbformgrid::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonDblClick && w && w->parentWidget()) {
        for (rtf::RichTextBox* r : rich_) {
            if (r->viewport() != w) continue;
            if (r->isEnabled()) openRichText(r);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && w && w->isEnabled()) {
        for (QLabel* c : colours_) {
            if (c != w) continue;
            chooseColour(c);
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool in = event->type() == QEvent::FocusIn;
        if (dateFocusEvent(w, in)) {
            // a box of a date picker: its hooks ran above
        } else if (auto* t = qobject_cast<QLineEdit*>(w);
                   t && std::find(text_.begin(), text_.end(), t) != text_.end()) {
            QFont f = t->font();
            f.setBold(in);
            t->setFont(f);
            callFocusHook(t, in);
        } else {
            for (zvTextBox* n : numbers_)
                if (n->textBox() == w) callFocusHook(n, in);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool dbformgrid::dateFocusEvent(QWidget* w, bool in) {
    zvDate* date = nullptr;
    for (zvDate* d : dates_)
        if (w && d->isAncestorOf(w)) date = d;
    // A date picker is one field of several boxes: its enter and leave hooks
    // run when the focus comes into it from another control of this window and
    // when it goes to one, not on every box and not for its calendar or a
    // message box.
    if (in && datePickerWithFocus_ && datePickerWithFocus_ != date) {
        zvDate* from = datePickerWithFocus_;
        datePickerWithFocus_ = nullptr;
        callFocusHook(from, false);
    }
    if (!date) return false;
    QWidget* now = QApplication::focusWidget();
    if (in && datePickerWithFocus_ != date) {
        datePickerWithFocus_ = date;
        callFocusHook(date, true);
    } else if (!in && now && now->window() == window() && now != date && !date->isAncestorOf(now)) {
        datePickerWithFocus_ = nullptr;
        callFocusHook(date, false);
    }
    return true;
}

void dbformgrid::chooseColour(QLabel* c) {
    const QColor current = fromVbColour(c->property("colour").toLongLong());
    if (auto chosen = ui::prompter().colour(current)) {
        c->setProperty("colour", qlonglong(toVbColour(*chosen)));
        QPalette pal = c->palette();
        pal.setColor(QPalette::Window, *chosen);
        c->setPalette(pal);
    }
}

void dbformgrid::handleKeyDown(int& key, int shift) {
    try {
        core::ExpandKeyMacro(this, key, shift);
    } catch (const std::exception&) {
    }
    if (key == ui::vbKey::Escape) {
        key = 0;
        escapePressed();
    } else if (key == ui::vbKey::F1) {
        key = 0;
        showHelp();
    } else if (key == ui::vbKey::F1 + 2) {
        auto* t = qobject_cast<QLineEdit*>(ui::focusWidgetIn(this));
        if (!t || indisblget || std::find(text_.begin(), text_.end(), t) == text_.end()) return;
        txprops* f = fieldOf(t);
        if (!f || f->cvalidate.trimmed().isEmpty()) return;
        key = 0;
        t->setText(QStringLiteral("..x"));
        ui::focusNextField(t);
    }
}

void dbformgrid::escapePressed() {
    if (!inEntry()) {
        close();
        return;
    }
    if (ui::msgBox(QStringLiteral("Do you want to save data "), ui::YesNo) == ui::Yes) {
        OK_Click();
        // A refused save keeps the entry, and the window, for the user to correct.
        if (inEntry()) return;
    } else {
        cancel_Click();
    }
    close();
}

void dbformgrid::showHelp() {
    // No help viewer of topics: the built-in text serves every screen.
    QString text;
    const char* lines[] = {
        "This screen is used to enter the required data ",
        "",
        "Please press New Button if you want to add a NEW Record",
        "Use Next/BAck Button to move to next or previuos record",
        "Use List to select the record from the list of previously entered records",
        "To edit existing record you select the existing record and then press EDIT (You can "
        "choose the previous record either moving through using Next/BAck Button or using the "
        "List Button to select the record from the list",
        "",
        "",
        "Press Enter or {TAB} key to move to next field",
        "Press Shift+{TAB} to move to previous item",
        "",
        "Press Esc: to come out of this screen",
    };
    for (const char* l : lines) text += QString::fromUtf8(l) + QStringLiteral("\r\n");
    frmdbformHelp help(this);
    help.hlpstr = text + hlp;
    help.exec();
}

void dbformgrid::onListRowChanged() {
    if (inEntry() || !RS1 || dataGrid_->isHidden()) return;
    const QModelIndex idx = dataGrid_->currentIndex();
    if (!idx.isValid() || idx.row() >= RS1->recordCount()) return;
    RS1->setAbsolutePosition(idx.row() + 1);
    ShowRecord(QString());
}

void dbformgrid::openRichText(rtf::RichTextBox* box) {
    const QString before = box->TextRTF();
    const QString after = OpenRichTextEditor(before, QStringLiteral("Rich Text Box"), this);
    if (after == before) return;
    box->setTextRTF(after);
    box->document()->setModified(true);
}

}  // namespace masters
