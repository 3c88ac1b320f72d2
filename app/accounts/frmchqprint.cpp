/*
 * Lets the user arrange ten fields on a picture of a bank's cheque and stores the arrangement for
 * that bank. Leaving the bank box runs Text1_Validate, which loads the stored layout, or the first
 * layout, into the labels and into a work table made for this dialog. Dragging and the field
 * dialog change a label, its entry in places_ and its work row together. Save replaces the bank's
 * BankSetting rows with the work rows and puts the screen back in its first state. Positions are
 * held in twips throughout; the labels only show them in pixels.
 */
#include "frmchqprint.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/RowSave.h"
#include "app/core/TableDeclarations.h"
#include "app/core/TempTables.h"
#include "app/core/schema/TableKeys.h"
#include "app/masters/LookupOrPick.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/NumberText.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

namespace accounts {

namespace {

// The starting caption and place of one field, in twips measured from the corner of Frame2.
struct FirstField {
    const char* caption;
    int left, top, width, height;
};
// The position in this array is the field's number: it is the index of the label, the code in the
// work table and codeValue in BankSetting. Reordering the entries would attach stored layouts to
// other fields.
constexpr FirstField kFirstFields[10] = {
    {"Name", 480, 480, 555, 240},
    {"Date", 2760, 360, 435, 240},
    {"Amount", 480, 1320, 735, 240},
    {"Amount in words", 2400, 1200, 1605, 240},
    {"a/c Payee", 2520, 2160, 945, 240},
    {"______________________", 1920, 1800, 2310, 345},
    {"______________________", 1920, 2280, 2310, 240},
    {"Not Over Rupees", 2280, 2760, 1590, 240},
    {"new label1", 4920, 2880, 1050, 240},
    {"new label 2", 5640, 2400, 1110, 240},
};
// Also in twips. Width and height serve a second time as the upper limits in the field dialog.
constexpr int kFrameLeft = 240, kFrameTop = 1200, kFrameWidth = 11295, kFrameHeight = 4215;

// Reads a stored flag in several spellings: " yes " and "True" are bold, while "1", "False" and an
// empty text are not.
bool boldText(const QString& t) {
    const QString u = t.trimmed().toUpper();
    return u == QLatin1String("Y") || u == QLatin1String("YES") || u == QLatin1String("TRUE");
}

// The caption, place, size and font of one field, edited in a small dialog of
// the designer's own: the label designer's item dialog edits its own item table.
class ChequeFieldDialog : public QDialog {
public:
    // The place is passed in separately because the label knows its geometry only in whole pixels.
    // The dialog changes nothing itself; after OK the caller reads the public boxes.
    ChequeFieldDialog(QWidget* parent, const QLabel* field, int left, int top, int width,
                      int height)
        : QDialog(parent) {
        setObjectName(QStringLiteral("frmchqfield"));
        setWindowTitle(QStringLiteral("Cheque Field"));
        auto* form = new QFormLayout(this);
        caption = new QLineEdit(field->text(), this);
        caption->setObjectName(QStringLiteral("txtcaption"));
        form->addRow(QStringLiteral("Caption"), caption);
        auto number = [this, form](const char* name, const char* label, int value, int max) {
            auto* s = new QSpinBox(this);
            s->setObjectName(QLatin1String(name));
            // The range has to be set before the value, since a spin box starts with a maximum of
            // 99 and would cut 480 down to it. A field dragged partly off the left edge has a
            // negative place and shows here as 0.
            s->setRange(0, max);
            s->setValue(value);
            form->addRow(QString::fromLatin1(label), s);
            return s;
        };
        txtleft = number("txtleft", "Left", left, kFrameWidth);
        txttop = number("txttop", "Top", top, kFrameHeight);
        txtwidth = number("txtwidth", "Width", width, kFrameWidth);
        txtheight = number("txtheight", "Height", height, kFrameHeight);
        font = new QLineEdit(field->font().family(), this);
        font->setObjectName(QStringLiteral("txtfont"));
        form->addRow(QStringLiteral("Font"), font);
        // The fraction is dropped, so 8.25 shows as 8. A value of 0 tells the caller to leave the
        // size alone.
        size = number("txtsize", "Size", int(field->font().pointSizeF()), 72);
        bold = new QCheckBox(QStringLiteral("Bold"), this);
        bold->setObjectName(QStringLiteral("chkbold"));
        bold->setChecked(field->font().bold());
        form->addRow(bold);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdok"));
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdcancel"));
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    QLineEdit* caption;
    QSpinBox *txtleft, *txttop, *txtwidth, *txtheight, *size;
    QLineEdit* font;
    QCheckBox* bold;
};

}  // namespace

frmchqprint::frmchqprint(QWidget* parent, db::Connection* connection)
    : QDialog(parent), conn_(&core::ConnOr(connection)) {
    setObjectName(QStringLiteral("frmchqprint"));
    setWindowTitle(QStringLiteral("Cheque Setting Form"));
    setFixedSize(ui::twipsToPixels(11760), ui::twipsToPixels(6240));
    auto* label2 = ui::placeInTwips<QLabel>(this, "Label2", 240, 240, 1800, 285);
    label2->setText(QStringLiteral("Enter Bank Name"));
    Text1 = ui::placeInTwips<QLineEdit>(this, "Text1", 2160, 240, 1800, 285);
    auto* label4 = ui::placeInTwips<QLabel>(this, "Label4", 4320, 240, 1200, 285);
    label4->setText(QStringLiteral("Top Margin"));
    txttop = ui::placeInTwips<zvTextBox>(this, "txttop", 5520, 240, 1000, 285);
    auto* label3 = ui::placeInTwips<QLabel>(this, "Label3", 6840, 240, 1200, 285);
    label3->setText(QStringLiteral("Left Margin"));
    txtleft = ui::placeInTwips<zvTextBox>(this, "txtleft", 8040, 240, 1000, 285);
    for (zvTextBox* b : {txttop, txtleft}) b->setIsNumeric(true);
    auto* caption = ui::placeInTwips<QLabel>(this, "Label5", kFrameLeft, 840, 3000, 285);
    caption->setText(QStringLiteral("Cheque Format"));
    Frame2 =
        ui::placeInTwips<QFrame>(this, "Frame2", kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight);
    Frame2->setFrameShape(QFrame::Box);
    // The labels share one event filter, and the "index" property tells it which field was
    // touched.
    for (int i = 0; i < 10; ++i) {
        Label1[i] = new QLabel(Frame2);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setProperty("index", i);
        Label1[i]->setCursor(Qt::OpenHandCursor);
        Label1[i]->installEventFilter(this);
    }
    Command1 = ui::placeInTwips<QPushButton>(this, "Command1", 6840, 5580, 1200, 435);
    Command1->setText(QStringLiteral("&Save"));
    Command2 = ui::placeInTwips<QPushButton>(this, "Command2", 8160, 5580, 1200, 435);
    Command2->setText(QStringLiteral("&New Code"));
    Command3 = ui::placeInTwips<QPushButton>(this, "Command3", 9480, 5580, 1200, 435);
    Command3->setText(QStringLiteral("E&xit"));
    // In a QDialog, Enter presses an auto-default button. Here Enter moves to the next box, so the
    // three buttons give that up.
    for (QPushButton* b : {Command1, Command2, Command3}) b->setAutoDefault(false);

    work_ = core::TempTableName(QStringLiteral("chq"));
    // A server's table is keyed like every other the program writes there.
    QString key = core::RowKeyDeclaration(core::DatabaseTypeOf(conn()));
    // The separating comma is added only when there is a key to declare; otherwise the column list
    // would end in a stray comma and the statement would fail.
    if (!key.isEmpty()) key.prepend(QStringLiteral(", "));
    conn().execute(QStringLiteral("create table ") + work_ +
                   QStringLiteral(" (BLcode varchar(20), code varchar(5), frmcap varchar(100), "
                                  "frmlab varchar(10), frmtop float, frmleft float, frmwidth "
                                  "float, frmheight float, frmfont varchar(50), frmsize float, "
                                  "frmbold varchar(5)") +
                   key + QLatin1Char(')'));
    // Needs the ten labels, the margin boxes and Command2 to exist already, as it sets them all.
    firstState();

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setValidator(Text1, [this](bool) {
        // Once a bank is loaded its box is disabled, and this test keeps a further validation from
        // reloading the layout over the user's changes.
        if (Text1->isEnabled()) ui::guarded(this, [this] { Text1_Validate(); });
        return true;
    });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, &frmchqprint::Command1_Click);
    ui::connectGuarded(Command2, &QPushButton::clicked, this, &frmchqprint::Command2_Click);
    ui::connectGuarded(Command3, &QPushButton::clicked, this, &frmchqprint::Command3_Click);
}

// An exception leaving a destructor ends the program, so a failed drop is swallowed here.
frmchqprint::~frmchqprint() {
    try {
        core::DropRunTable(work_, conn_);
    } catch (...) {
        // The work table goes with the run's clean-up when it cannot go now.
    }
}

// QDialog sends both accept and reject through done, which makes this the one place that sees the
// dialog end either way. A failing delete is ignored so that it cannot keep the window open.
void frmchqprint::done(int result) {
    // Esc and Exit alike end the screen's work rows.
    try {
        clearWork();
    } catch (...) {
    }
    QDialog::done(result);
}

// Resets captions, bold and places as well as the bank and margin boxes, and unlocks the bank
// code. The work rows are left as they are; the next Text1_Validate deletes them.
void frmchqprint::firstState() {
    Text1->clear();
    Text1->setEnabled(true);
    Command2->hide();
    txttop->setText(QString());
    txtleft->setText(QString());
    for (int i = 0; i < 10; ++i) {
        const FirstField& f = kFirstFields[i];
        Label1[i]->setText(QString::fromLatin1(f.caption));
        QFont font = Label1[i]->font();
        font.setBold(false);
        Label1[i]->setFont(font);
        placeField(i, {f.left, f.top, f.width, f.height});
    }
}

// Sets the stored place and the visible label together, so the two cannot drift apart. places_
// keeps the exact twips: at 15 to the pixel, 1325 would come back from the label's geometry as
// 1320.
void frmchqprint::placeField(int index, const Place& p) {
    places_[index] = p;
    Label1[index]->setGeometry(ui::twipsToPixels(p.left), ui::twipsToPixels(p.top),
                               ui::twipsToPixels(p.width), ui::twipsToPixels(p.height));
}

void frmchqprint::clearWork() {
    conn().execute(QStringLiteral("delete from ") + work_);
}

// Writes the present state of a label and its place, so both must be up to date before the call.
// With insert false the row must already exist, and kind is not used, so frmlab keeps its value.
void frmchqprint::writeWorkRow(int index, const QString& kind, bool insert) {
    const QLabel* l = Label1[index];
    const Place& p = places_[index];
    // The order serves both statements. The first eight values are the changeable columns, and
    // bank and field number come last because they form the where clause of the update. For an
    // insert, kind is added as the eleventh value, matching frmlab at the end of the column list.
    const db::Params values{l->text(),
                            double(p.top),
                            double(p.height),
                            double(p.left),
                            double(p.width),
                            l->font().family().trimmed(),
                            l->font().pointSizeF(),
                            l->font().bold() ? QStringLiteral("True") : QStringLiteral("False"),
                            Text1->text(),
                            QString::number(index)};
    if (insert) {
        db::Params all = values;
        all.push_back(kind);
        conn().execute(QStringLiteral("insert into ") + work_ +
                           QStringLiteral(" (frmcap, frmtop, frmheight, frmleft, frmwidth, "
                                          "frmfont, frmsize, frmbold, BLcode, code, frmlab) "
                                          "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       all);
    } else {
        conn().execute(QStringLiteral("update ") + work_ +
                           QStringLiteral(" set frmcap = ?, frmtop = ?, frmheight = ?, frmleft "
                                          "= ?, frmwidth = ?, frmfont = ?, frmsize = ?, "
                                          "frmbold = ? where BLcode = ? and code = ?"),
                       values);
    }
}

void frmchqprint::Text1_Validate() {
    // Rows of a bank loaded earlier go first; otherwise a field could end up with two rows or a
    // stale one.
    clearWork();
    masters::PickRequest r;
    r.code = Text1->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("client");
    // Limits the lookup to clients in the BANK group; the list query below repeats the same
    // condition for the picking list.
    r.extraCondition = QStringLiteral("sgrp = 'BANK'");
    r.listQuery = QStringLiteral("select * from client where sgrp='BANK'");
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("code`name");
    r.caption = QStringLiteral("Search form");
    r.callingForm = this;
    r.callingControl = Text1;
    r.conn = conn_;
    Text1->setText(masters::LookupOrPick(r));
    // Read again after the lookup, because the code picked may differ from the one typed. Work
    // rows and the BankSetting query both use this code.
    const QString bank = Text1->text();
    db::Recordset rs = conn().query(
        QStringLiteral("select * from BankSetting where Bcode = ? order by codeValue"), {bank});
    // The transaction groups the work rows only. Captions, fonts and places changed on the screen
    // along the way are not part of it.
    core::InTransaction(conn(), [&] {
        // A bank without a layout starts with margins of 0 and ten work rows made from what the
        // labels show. The return leaves only the lambda, so the box is still locked and New Code
        // still appears.
        if (rs.eof()) {
            txttop->setText(QStringLiteral("0"));
            txtleft->setText(QStringLiteral("0"));
            for (int i = 0; i < 10; ++i) writeWorkRow(i, QStringLiteral("CAPTION"), true);
            return;
        }
        // Save writes the margins into each of the bank's rows, so the first row is enough to read
        // them.
        txttop->setText(base::numberText(core::ToDbl(rs.value(QStringLiteral("ptop")))));
        txtleft->setText(base::numberText(core::ToDbl(rs.value(QStringLiteral("pleft")))));
        for (; !rs.eof(); rs.moveNext()) {
            bool ok = false;
            const QString value = core::ToStr(rs.value(QStringLiteral("codeValue"))).trimmed();
            // The number must be whole and from 0 to 9, as it becomes an array index. "3" is field
            // 3, while "2.5", "12" or an empty text stops the loop; the fields loaded before it
            // stay.
            const double n = value.toDouble(&ok);
            // A row that names no field ends the loading there.
            if (!ok || n < 0 || n > 9 || n != int(n)) break;
            const int i = int(n);
            Label1[i]->setText(core::ToStr(rs.value(QStringLiteral("Name"))));
            QFont font = Label1[i]->font();
            const QString family = core::ToStr(rs.value(QStringLiteral("frmfont"))).trimmed();
            // A missing family or a size of 0 keeps the label's present font, since Qt accepts
            // only point sizes above zero.
            if (!family.isEmpty()) font.setFamily(family);
            if (const double size = core::ToDbl(rs.value(QStringLiteral("frmsize"))); size > 0)
                font.setPointSizeF(size);
            font.setBold(boldText(core::ToStr(rs.value(QStringLiteral("frmbold")))));
            Label1[i]->setFont(font);
            placeField(i, {int(core::ToDbl(rs.value(QStringLiteral("frmleft")))),
                           int(core::ToDbl(rs.value(QStringLiteral("frmtop")))),
                           int(core::ToDbl(rs.value(QStringLiteral("frmwidth")))),
                           int(core::ToDbl(rs.value(QStringLiteral("frmheight"))))});
            // Comes last because writeWorkRow takes its values from the label and from places_,
            // both set just above.
            writeWorkRow(i, QStringLiteral("caption"), true);
        }
    });
    // The work rows are keyed by the text of this box, so changing it during the editing would
    // make the later lookups miss them.
    Text1->setEnabled(false);
    Command2->show();
}

// Remembers where inside the label it was grabbed, so that the drop can place the corner and not
// the pointer.
void frmchqprint::Label1_MouseDown(int index, int x, int y) {
    dragging_ = index;
    offsetX_ = x;
    offsetY_ = y;
}

void frmchqprint::Frame2_DragDrop(int index, int x, int y) {
    if (index < 0 || index > 9) return;
    Place p = places_[index];
    // The drop point less the grab point gives the new corner. A label grabbed 150 twips in and
    // dropped at 2000 gets a left of 1850. The result may be negative near the left or top edge.
    p.left = x - offsetX_;
    p.top = y - offsetY_;
    placeField(index, p);
    db::Recordset rs = conn().query(QStringLiteral("select code from ") + work_ +
                                        QStringLiteral(" where BLcode = ? and code = ?"),
                                    {Text1->text(), QString::number(index)});
    // A stored layout can hold fewer than ten fields, so the dropped field may have no work row
    // yet. An empty result then asks for an insert, and an existing row is updated.
    writeWorkRow(index, QString(), rs.eof());
}

void frmchqprint::Label1_DblClick(int index) {
    db::Recordset rs = conn().query(QStringLiteral("select code from ") + work_ +
                                        QStringLiteral(" where BLcode = ? and code = ?"),
                                    {Text1->text(), QString::number(index)});
    // Only a field with a work row can be edited, so nothing opens before a bank is loaded. A
    // field absent from the stored layout becomes editable once a drop has given it a row.
    if (rs.eof()) return;
    const Place& p = places_[index];
    ChequeFieldDialog d(this, Label1[index], p.left, p.top, p.width, p.height);
    if (d.exec() != QDialog::Accepted) return;
    Label1[index]->setText(d.caption->text());
    QFont font = Label1[index]->font();
    // A blank font name or a size of 0 leaves that part of the font unchanged.
    if (!d.font->text().trimmed().isEmpty()) font.setFamily(d.font->text().trimmed());
    if (d.size->value() > 0) font.setPointSize(d.size->value());
    font.setBold(d.bold->isChecked());
    Label1[index]->setFont(font);
    placeField(index,
               {d.txtleft->value(), d.txttop->value(), d.txtwidth->value(), d.txtheight->value()});
    // An update is enough here, as the query at the top has shown that the row exists.
    writeWorkRow(index, QString(), false);
}

void frmchqprint::Command1_Click() {
    const QString bank = Text1->text();
    // The code column is text, but the codes are the single digits 0 to 9, so text order and
    // number order agree.
    db::Recordset rows = conn().query(QStringLiteral("select * from ") + work_ +
                                          QStringLiteral(" where BLcode = ? order by code"),
                                      {bank});
    // The bank's old layout goes only when the new one is stored whole.
    core::InTransaction(conn(), [&] {
        conn().execute(QStringLiteral("delete from BankSetting where Bcode = ?"), {bank});
        for (; !rows.eof(); rows.moveNext()) {
            // Reads from the row rows stands on at that moment, so it must be used before
            // moveNext. The text code "3" becomes the number 3 on its way to codeValue.
            auto number = [&rows](const char* column) {
                return core::ToDbl(rows.value(QString::fromLatin1(column)));
            };
            core::ColumnValues cols;
            auto add = [&cols](const char* column, const base::Value& v) {
                core::AddColumnValue(cols, QString::fromLatin1(column), v);
            };
            add("Bcode", bank);
            add("codeValue", number("code"));
            add("Name", core::ToStr(rows.value(QStringLiteral("frmcap"))));
            add("frmtop", number("frmtop"));
            add("frmheight", number("frmheight"));
            add("frmleft", number("frmleft"));
            add("frmwidth", number("frmwidth"));
            add("frmsize", number("frmsize"));
            add("frmfont", core::ToStr(rows.value(QStringLiteral("frmfont"))));
            add("frmbold", boldText(core::ToStr(rows.value(QStringLiteral("frmbold"))))
                               ? QStringLiteral("True")
                               : QStringLiteral("False"));
            // The margins belong to the bank as a whole but are repeated in each field's row,
            // which is what lets the loading take them from the first.
            add("ptop", core::ToDbl(base::Value(txttop->text())));
            add("pleft", core::ToDbl(base::Value(txtleft->text())));
            core::SaveRecord(QStringLiteral("BankSetting"), QStringLiteral("I"), cols, {}, conn_);
        }
    });
    // The screen starts again in place, in its first state.
    firstState();
    Text1->setFocus();
}

void frmchqprint::Command2_Click() {
    // Enabling comes first, because a disabled box cannot take the focus. The labels and work rows
    // stay until the bank box is validated again.
    Text1->setEnabled(true);
    Text1->setFocus();
    Command2->hide();
}

void frmchqprint::Command3_Click() {
    // An error here skips reject and leaves the dialog open, whereas done ignores one. On the
    // normal path done deletes again from a table that is already empty.
    clearWork();
    reject();
}

// Turns raw mouse events on the ten labels into grab, drop and edit. The handled events return
// true, so the label itself does not process them further.
bool frmchqprint::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    const int index = label ? label->property("index").toInt() : -1;
    // A label without the property would read as index 0, so the parent test is what tells the
    // cheque fields from other labels.
    if (label && label->parent() == Frame2) {
        // The cast happens before the type is known, but me is used only in the press and release
        // cases, where the event really is a mouse event.
        auto* me = static_cast<QMouseEvent*>(event);
        auto toTwips = [](double px) { return int(std::lround(ui::pixelsToTwips(int(px)))); };
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                Label1_MouseDown(index, toTwips(me->position().x()), toTwips(me->position().y()));
                return true;
            case QEvent::MouseButtonRelease: {
                // A double-click arrives as press, release, double-click, release. The
                // double-click case resets dragging_, so the last release ends here and is not
                // taken for a drop.
                if (dragging_ != index) return true;
                // Reset before the checks below, so a refused drop ends the drag as well and
                // leaves the field where it was.
                dragging_ = -1;
                // Qt keeps sending mouse events to the label that was pressed, even with the
                // pointer elsewhere, so the point has to be converted to the frame's coordinates.
                // A click without movement passes through here too, as a drop on the same spot.
                const QPoint at = label->mapTo(Frame2, me->position().toPoint());
                // Only a drop on the free cheque area places the field.
                if (!Frame2->rect().contains(at)) return true;
                // The dragged label is left out of the test, since a short move often ends within
                // its own old area.
                for (QLabel* other : Label1)
                    if (other != label && other->geometry().contains(at)) return true;
                ui::guarded(this,
                            [&] { Frame2_DragDrop(index, toTwips(at.x()), toTwips(at.y())); });
                return true;
            }
            case QEvent::MouseButtonDblClick:
                dragging_ = -1;
                ui::guarded(this, [&] { Label1_DblClick(index); });
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace accounts
