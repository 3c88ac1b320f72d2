/*
 * Lets the user write a heading and a body and insert tags picked from two grids, one for each
 * text. The constructor only builds and connects the widgets; the first show runs load, which
 * fills the grids and copies MessageString and SubjectString into the editors. The copy methods
 * insert the current row's tag into an editor. ok writes both texts back to the members and cancel
 * leaves them alone; both set quite and hide the dialog, so the caller reads quite to learn which
 * one ran.
 */
#include "app/messaging/FrmCreateMessage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/messaging/NamedControls.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"

namespace messaging {

namespace {

// The predefined tags with their captions, in the order the grids list them.
const std::pair<const char*, const char*> kTags[] = {
    {"<<AdmissionAmount>>", "Submitted Amount"},
    {"<<AdmissionDate>>", "Admission Date"},
    {"<<Amount>>", "Bill Amount"},
    {"<<BalanceAmount>>", "Balance Amount"},
    {"<<CancelRedundNo>>", "Cancel Refund No"},
    {"<<Concession Amount>>", "Concession Amount"},
    {"<<Consultant Incharge Name>>", "Consultant Incharge Name"},
    {"<<Consultant Incharge>>", "Consultant Incharge Code"},
    {"<<Credit Note No>>", "Credit Note No."},
    {"<<DischargeDate>>", "Discharge Date"},
    {"<<DischargeOrderIssueDate>>", "Discharge Order Date"},
    {"<<DischargeTime>>", "Discharge Timr"},
    {"<<ExtensionString>>", "Extension No"},
    {"<<Labno>>", "Lab No"},
    {"<<FloorString>>", "Floor String"},
    {"<<IPDNo>>", "IPD No"},
    {"<<NewClass>>", "New Pstient Class"},
    {"<<NewName>>", "New Patient Name"},
    {"<<NewRoomNo>>", "New Room No"},
    {"<<OldName>>", "Old Patient Name"},
    {"<<OPDNo>>", "OPD No"},
    {"<<PaidAmount>>", "Paid Amount"},
    {"<<PanelString>>", "Panel String"},
    {"<<PatientCode>>", "Patient Code"},
    {"<<PatientMobileNoString>>", "Patient Mobile No."},
    {"<<PatientName>>", "Patient Name"},
    {"<<Patno>>", "OPD/IPD No"},
    {"<<PreviosClass>>", "Previous Patient Class"},
    {"<<PreviousRoomNo>>", "Previous Room No"},
    {"<<Receipt Amount>>", "Receipt Amount"},
    {"<<Receipt No>>", "Receipt No."},
    {"<<ReceiptDate>>", "Receipt Date"},
    {"<<Refund Amount>>", "Refund Amount"},
    {"<<Refund No>>", "Refund No"},
    {"<<RefundDate>>", "RefundDate"},
    {"<<Registation No>>", "Registation No"},
    {"<<Remark>>", "Remark"},
    {"<<RoomNo>>", "Room No"},
    {"<<RoomtrasferTime>>", "Transfer Time"},
    {"<<User>>", "User"},
    {"<<ExtensionNmberOnly>>", "Extension Nmber Only"},
    {"<<Concession Authority>>", "Concession Authority"},
    {"<<ModifyBy>>", "Modify By"},
    {"<<PRONo>>", "PRO Number"},
    {"<<RoomType>>", "Room Type"},
    {"<<PatientAge>>", "Patient Age"},
    {"<<PayMode>>", "Payment Mode"},
    {"<<TestHead>>", "Test Head"},
    {"<<TestDepartment>>", "Test Department"},
};

// 2600 twips at 15 twips a pixel.
constexpr int kCaptionWidth = 173;

// Column 0 shows the caption and column 1 carries the tag that currentTag reads back, so the two
// must stay in step.
void appendRow(QTableWidget* grid, const QString& caption, const QString& tag) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    auto* cap = new QTableWidgetItem(caption);
    cap->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->setItem(row, 0, cap);
    grid->setItem(row, 1, new QTableWidgetItem(tag));
    // The newest row becomes the current one, so after loading the last listed tag is current
    // before the user has clicked anything.
    grid->setCurrentCell(row, 0);
}

QTableWidget* tagGrid(QWidget* parent, const char* name) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QLatin1String(name));
    // Rows can be picked but not edited; otherwise a double click would let the user change a
    // caption.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

// The tag of the grid's current row; the heading row counts as row 0 in the
// grid's rows, so nothing is current before the first tag.
QString currentTag(const QTableWidget* grid) {
    // With no current row the index is -1, for which item returns null, and the result is an empty
    // text.
    const QTableWidgetItem* item = grid->item(grid->currentRow(), 1);
    return item ? item->text() : QString();
}

}  // namespace

FrmCreateMessage::FrmCreateMessage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmCreateMessage"));
    setWindowTitle(QStringLiteral("Create Message"));
    setModal(true);
    txtmainsub = new QTextEdit(this);
    txtmainsub->setObjectName(QStringLiteral("txtmainsub"));
    // Pasted formatting is dropped, which suits ok, since it reads the editors back as plain text.
    txtmainsub->setAcceptRichText(false);
    txtMainMesssage = new QTextEdit(this);
    txtMainMesssage->setObjectName(QStringLiteral("txtMainMesssage"));
    txtMainMesssage->setAcceptRichText(false);
    fg1 = tagGrid(this, "fg1");
    fg2 = tagGrid(this, "fg2");
    txtSubject = NamedBox(this, "txtSubject");
    TxtSubMeassage = NamedBox(this, "TxtSubMeassage");
    cmdcopySubject = NamedButton(this, "cmdcopySubject", "Copy To Heading");
    cmdCopy = NamedButton(this, "cmdCopy", "Copy To Body");
    cmdok = NamedButton(this, "cmdok", "F2:Ok");
    cmdcancel = NamedButton(this, "cmdcancel", "F8:Cancel");

    // Stacks a grid, the box showing the clicked tag and its copy button in one titled group; the
    // layout moves the three widgets from the dialog into that group.
    auto frame = [this](const char* title, QTableWidget* grid, QLineEdit* shown, QPushButton* b) {
        auto* box = new QGroupBox(QLatin1String(title), this);
        auto* lay = new QVBoxLayout(box);
        lay->addWidget(grid);
        lay->addWidget(shown);
        lay->addWidget(b);
        return box;
    };
    auto* texts = new QVBoxLayout;
    texts->addWidget(
        new QLabel(QStringLiteral("Mail Heading /  Subject (Applicable for Email only)"), this));
    texts->addWidget(txtmainsub, 1);
    texts->addWidget(new QLabel(QStringLiteral("Mail Body / SMS Text"), this));
    texts->addWidget(txtMainMesssage, 3);
    auto* frames = new QVBoxLayout;
    frames->addWidget(frame("Pre Defined Tags that can be used in Mail Heading / Subject", fg2,
                            txtSubject, cmdcopySubject));
    frames->addWidget(
        frame("Pre defined Tags that can be used in Body ", fg1, TxtSubMeassage, cmdCopy));
    auto* top = new QHBoxLayout;
    top->addLayout(texts, 3);
    top->addLayout(frames, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdcancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
    resize(820, 600);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    // The codes count up from F1, so F1 + 1 is F2 and F1 + 7 is F8, as the two button captions
    // say.
    keys->setKeyDown([this](int& key, int /*shift*/) {
        if (key == ui::vbKey::F1 + 1) {
            key = 0;
            ok();
        } else if (key == ui::vbKey::F1 + 7) {
            key = 0;
            cancel();
        }
    });
    // This box only displays the tag. The copy buttons read the grid's current row, so text typed
    // into the box is not what gets inserted.
    connect(fg1, &QTableWidget::cellClicked, this,
            [this](int, int) { TxtSubMeassage->setText(currentTag(fg1)); });
    connect(fg2, &QTableWidget::cellClicked, this,
            [this](int, int) { txtSubject->setText(currentTag(fg2)); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { copyToBody(); });
    connect(cmdcopySubject, &QPushButton::clicked, this, [this] { copyToHeading(); });
    connect(cmdok, &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdcancel, &QPushButton::clicked, this, [this] { cancel(); });
}

void FrmCreateMessage::showEvent(QShowEvent* event) {
    // Loading waits for the first show so the caller can set the texts and further tags after
    // construction. Later shows keep the editors as they were, and members changed in between are
    // not read again.
    if (!loaded_) load();
    QDialog::showEvent(event);
}

// Empties both grids and sets up their columns again without putting any tags back; load adds
// those afterwards.
void FrmCreateMessage::fgload() {
    for (QTableWidget* grid : {fg1, fg2}) {
        grid->clear();
        grid->setRowCount(0);
        grid->setColumnCount(2);
        // Empty labels replace the column numbers Qt would otherwise show in the header.
        grid->setHorizontalHeaderLabels({QString(), QString()});
        grid->setColumnWidth(0, kCaptionWidth);
        // The tag column is hidden but still readable, which currentTag depends on.
        grid->setColumnHidden(1, true);
    }
}

void FrmCreateMessage::addGrid1_capDet(const QString& tag, const QString& caption) {
    // A blank caption is shown as "1", so the row stays visible and can be clicked; the tag is
    // stored unchanged.
    const QString shown = caption.trimmed().isEmpty() ? QStringLiteral("1") : caption;
    appendRow(fg1, shown, tag);
    appendRow(fg2, shown, tag);
}

void FrmCreateMessage::load() {
    loaded_ = true;
    fgload();
    for (const auto& [tag, caption] : kTags)
        addGrid1_capDet(QLatin1String(tag), QLatin1String(caption));
    txtMainMesssage->setPlainText(MessageString);
    txtmainsub->setPlainText(SubjectString);
    // The caller's tags follow the predefined ones in both grids. An entry with a blank tag is
    // skipped, and one with a blank caption is listed as "12". The tag is trimmed only for the
    // test and stored with its spaces, while the caption is stored trimmed.
    for (QTableWidget* grid : {fg2, fg1})
        for (const RtfCaption& c : subcolldetcap) {
            if (c.Det.trimmed().isEmpty()) continue;
            const QString cap = c.Detcap.trimmed();
            appendRow(grid, cap.isEmpty() ? QStringLiteral("12") : cap, c.Det);
        }
}

void FrmCreateMessage::copyToBody() {
    if (fg1->rowCount() == 0) return;
    // The tag goes in at the text cursor and replaces any selected text.
    txtMainMesssage->insertPlainText(currentTag(fg1));
}

void FrmCreateMessage::copyToHeading() {
    // Nothing while the current row is the last one.
    if (fg2->currentRow() >= fg2->rowCount() - 1) return;
    txtmainsub->insertPlainText(currentTag(fg2));
}

void FrmCreateMessage::ok() {
    // The members are updated before hiding, because hiding ends a modal exec and the caller may
    // read them at once. Hiding does not set an accepted result, so quite carries the answer.
    MessageString = txtMainMesssage->toPlainText();
    SubjectString = txtmainsub->toPlainText();
    quite = true;
    hide();
}

void FrmCreateMessage::cancel() {
    // The members keep their earlier texts, but what was typed stays in the editors and reappears
    // if the same dialog is shown again.
    quite = false;
    hide();
}

}  // namespace messaging
