// The label printing window as the designer's Print shows it: the user chooses the
// label, the data table and its range, the order and the start cell, picks records
// or edits their label quantities, and prints or previews.
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/KeyHandling.h"
#include "app/core/Logs.h"
#include "app/core/ScreenMemory.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/UpdatableRows.h"
#include "app/core/frmcmdupdt.h"
#include "app/masters/LookupOrPick.h"
#include "frmlabelget.h"
#include "newlprn.h"
#include "platform/base/Error.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "zvTextBox.h"

namespace labels {

namespace {

// Range values are written into the statement as quoted literals because entqy stores that
// statement as the label's query, and a stored query is later run without bound values.
QString literal(const QString& value) {
    return db::Connection::quoteLiteral(value);
}

bool blank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Returns the list's own spelling, not the typed one: " items " gives "ITEMS" when the catalogue
// has it so. Table, field and order names are pasted into statements, so going through this list
// keeps free text out of those places. An empty result means the name is unknown.
QString catalogueName(const QStringList& names, const QString& name) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) return {};
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0) return n;
    return {};
}

}  // namespace

// Runs from the constructor, so the boxes exist even when the window is not shown; Load and
// formmain read and write them in the automatic use too. The order at the end matters: the table
// list first, then the remembered values, then the columns of the remembered table.
void newlprn::buildScreen() {
    setMinimumSize(ui::twipsToPixels(9000), ui::twipsToPixels(7200));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    int row = 0;
    auto caption = [&](const char* text, int r, int c) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        grid->addWidget(l, r, c);
    };
    auto line = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(ui::twipsToPixels(2400));
        return e;
    };
    auto combo = [&](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        // Without this, pressing Enter would add the typed text to the list, which is meant to
        // hold catalogue names only.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(ui::twipsToPixels(2400));
        return c;
    };
    auto number = [&](const char* name, const char* design) {
        auto* z = new zvTextBox(this);
        z->setObjectName(QLatin1String(name));
        z->setIsNumeric(true);
        z->setText(QString::fromLatin1(design));
        // Laid out beside text boxes, as tall as they are.
        z->setMinimumSize(ui::twipsToPixels(1200), QLineEdit().sizeHint().height());
        return z;
    };
    caption("Label", row, 0);
    labsel = line("labsel");
    grid->addWidget(labsel, row++, 1);
    caption("Data Table", row, 0);
    ttabname = combo("ttabname");
    grid->addWidget(ttabname, row++, 1);
    caption("Field", row, 0);
    tfield = combo("tfield");
    grid->addWidget(tfield, row++, 1);
    caption("From", row, 0);
    tfldfrom = line("tfldfrom");
    grid->addWidget(tfldfrom, row, 1);
    caption("To", row, 2);
    tfldto = line("tfldto");
    grid->addWidget(tfldto, row++, 3);
    caption("Order by", row, 0);
    torderby = combo("torderby");
    grid->addWidget(torderby, row++, 1);
    caption("Starting row", row, 0);
    tstartrow = number("tstartrow", "1");
    grid->addWidget(tstartrow, row, 1);
    caption("Starting col", row, 2);
    tstartcol = number("tstartcol", "1");
    grid->addWidget(tstartcol, row++, 3);
    caption("Wait after Pages", row, 0);
    twaitpage = number("twaitpage", "1");
    grid->addWidget(twaitpage, row, 1);
    caption("No. of labels per item", row, 2);
    tnoitem = number("tnoitem", "0");
    grid->addWidget(tnoitem, row++, 3);

    auto* buttons = new QGridLayout;
    outer->addLayout(buttons);
    auto button = [&](const char* name, const char* text, int r, int c) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b, r, c);
        return b;
    };
    BtnSelrecords = button("BtnSelrecords", "Select Records", 0, 0);
    Command4 = button("Command4", "Edit Qty", 0, 1);
    Command3 = button("Command3", "&Show Printer", 0, 2);
    Command1 = button("Command1", "&Print", 1, 0);
    Command2 = button("Command2", "&Preview", 1, 1);
    cmdexit = button("cmdexit", "&Exit", 1, 2);

    labelprcap = new QLabel(this);
    labelprcap->setObjectName(QStringLiteral("labelprcap"));
    outer->addWidget(labelprcap);
    auto* hint = new QLabel(QStringLiteral("F6: Additonal Options"), this);
    hint->setObjectName(QStringLiteral("Label10"));
    outer->addWidget(hint);
    outer->addStretch(1);

    // Placed by F6 over the window, not in its layout.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(Frame1);
    frame->addWidget(new QLabel(QStringLiteral("Additional Options"), Frame1));
    auto* zero = new QLabel(QStringLiteral("Show Items with more than Zero Balance only"), Frame1);
    frame->addWidget(zero);
    txtzerobalance = new QLineEdit(Frame1);
    txtzerobalance->setObjectName(QStringLiteral("txtzerobalance"));
    // One character is enough: BtnSelrecords_Click looks for Y in either case and takes anything
    // else as no.
    txtzerobalance->setMaxLength(1);
    txtzerobalance->setMaximumWidth(ui::twipsToPixels(600));
    frame->addWidget(txtzerobalance);
    // The frame is in no layout, so nothing else would give it a size that fits its contents.
    Frame1->adjustSize();
    Frame1->hide();

    ui::connectGuarded(BtnSelrecords, &QPushButton::clicked, this,
                       [this] { BtnSelrecords_Click(); });
    ui::connectGuarded(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    ui::connectGuarded(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(cmdexit, &QPushButton::clicked, this, &newlprn::cmdexit_Click);

    lconn = &core::SharedConnection();
    // A failure here does not stop the window from opening. The names read before it are kept, and
    // with none at all allowprin refuses to print.
    try {
        tables_ = lconn->tables();
        // A view whose name is already listed, in any case, is not added a second time.
        for (const QString& v : lconn->views())
            if (catalogueName(tables_, v).isEmpty()) tables_ << v;
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Listing the tables for labels"), false, 1, &e);
    }
    ttabname->addItems(tables_);
    // Filling an empty combo box selects its first item; -1 takes that back, so no table is chosen
    // that the user did not pick.
    ttabname->setCurrentIndex(-1);
    core::LoadScreenValues(this);
    // The remembered table's columns, keeping the remembered field and order.
    const QString field = tfield->currentText();
    const QString order = torderby->currentText();
    // Refilling the two lists drops what the field and order boxes show, hence the texts taken
    // before this call and put back after it.
    ttabnameLeft();
    tfield->setEditText(field);
    torderby->setEditText(order);
}

void newlprn::showEvent(QShowEvent* event) {
    // The keys and field checks are the shown screen's: the automatic use, which is
    // never shown, often starts inside another screen's key handler, where a new
    // application filter would see that same key again.
    if (!keysWired_) {
        // A show event comes each time the window is shown again; the flag keeps the key handler
        // and the checks from being installed twice.
        keysWired_ = true;
        wireKeys();
    }
    QWidget::showEvent(event);
}

void newlprn::wireKeys() {
    auto* keys = ui::FocusKeyLayer::install(this);
    // Keys dealt with here are set to 0 through the reference and return early, so only the
    // remaining ones reach EnterAsTab.
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            close();  // without remembering the values
            return;
        }
        // Function key codes follow one another, so F1 + 5 is F6, the key the hint label names.
        if (key == ui::vbKey::F1 + 5) {
            key = 0;
            Frame1->setVisible(!Frame1->isVisible());
            Frame1->move(ui::twipsToPixels(3360), ui::twipsToPixels(4680));
            Frame1->raise();
            return;
        }
        core::EnterAsTab(this, key);
    });
    // The checks correct or fill in boxes but do not judge them: each of these validators returns
    // true whatever its check found.
    keys->setValidator(labsel, [this](bool) {
        labselLeft();
        return true;
    });
    keys->setValidator(ttabname, [this](bool) {
        ttabnameLeft();
        return true;
    });
    keys->setValidator(tfield, [this](bool) {
        tfieldLeft();
        return true;
    });
    // The range boxes are watched both ways: the event filter sees the focus arrive and asks for a
    // table and a field, the validator looks the value up when the focus leaves.
    for (QLineEdit* box : {tfldfrom, tfldto}) {
        box->installEventFilter(this);
        keys->setValidator(box, [this, box](bool) {
            rangeLeft(box);
            return true;
        });
    }
    // The number of labels per item is not among these; it is read when Print or Preview is
    // pressed.
    for (zvTextBox* box : {tstartrow, tstartcol, twaitpage})
        keys->setValidator(box, [this](bool) {
            startLeft();
            return true;
        });
}

QString newlprn::knownTable(const QString& name) const {
    return catalogueName(tables_, name);
}

QString newlprn::knownColumn(const QString& name) const {
    return catalogueName(columns_, name);
}

// The typed code is replaced by what the pick returns. If that label exists and names a table, the
// table goes into the data table box and its columns are loaded, so the field and order have to be
// chosen again.
void newlprn::labselLeft() {
    if (blank(labsel->text())) return;
    labsel->setText(PickLabelToPrint(this, labsel));
    LabelSheet sheet;
    if (blank(labsel->text()) || !ReadLabelSheet(labsel->text(), sheet, lconn)) return;
    if (blank(sheet.tablename)) return;
    ttabname->setEditText(sheet.tablename.trimmed());
    ttabnameLeft();
}

// Everything belonging to the former table is cleared before the new name is looked up. With an
// unknown table columns_ therefore stays empty, knownColumn finds nothing and allowprin refuses
// the field.
void newlprn::ttabnameLeft() {
    tfield->clear();
    torderby->clear();
    columns_.clear();
    const QString table = knownTable(ttabname->currentText());
    if (table.isEmpty()) return;
    // A failed read is logged and leaves no columns, which has the same effect as an unknown
    // table.
    try {
        for (const db::ColumnInfo& c : lconn->columns(table)) columns_ << c.name;
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Reading the columns of ") + table, false, 1, &e);
    }
    tfield->addItems(columns_);
    torderby->addItems(columns_);
    tfield->setCurrentIndex(-1);
    torderby->setCurrentIndex(-1);
}

// The order follows the field whenever the field box is left, replacing an order chosen earlier; a
// different order has to be picked after the field.
void newlprn::tfieldLeft() {
    torderby->setEditText(tfield->currentText());
}

// Only asks that something was entered; whether the catalogue knows the names is left to
// allowprin. The event filter ignores the result, as the message and the moved focus are all it
// needs.
bool newlprn::rangeEntered() {
    if (blank(ttabname->currentText())) {
        ui::msgBox(QStringLiteral("Please select table name"));
        ttabname->setFocus();
        return false;
    }
    if (blank(tfield->currentText())) {
        ui::msgBox(QStringLiteral("Please select field name"));
        tfield->setFocus();
        return false;
    }
    return true;
}

// Looks the entered value up in the chosen field and puts the picked one in its place. Both names
// go into the list's statement, so with either unknown, or an empty box, the text is left as
// typed.
void newlprn::rangeLeft(QLineEdit* box) {
    const QString table = knownTable(ttabname->currentText());
    const QString field = knownColumn(tfield->currentText());
    if (table.isEmpty() || field.isEmpty() || blank(box->text())) return;
    masters::PickRequest r;
    r.keyType = QStringLiteral("S");
    r.code = box->text();
    r.keyColumn = field;
    r.table = table;
    r.listQuery = QStringLiteral("select * from ") + table;
    r.orderColumn = field;
    r.orderableColumns = field;
    r.caption = QStringLiteral("Select from");
    r.conn = lconn;
    r.callingForm = this;
    r.callingControl = box;
    box->setText(masters::LookupOrPick(r));
}

void newlprn::startLeft() {
    // Corrected before it is read into pagewait below: a box showing 0 or -2 becomes 1. The start
    // boxes are not corrected, since formmain takes a 0 in strow or stcol as not set.
    if (core::ToDbl(base::Value(twaitpage->text())) <= 0) twaitpage->setText(QStringLiteral("1"));
    strow = int(core::ToDbl(base::Value(tstartrow->text())));
    stcol = int(core::ToDbl(base::Value(tstartcol->text())));
    pagewait = int(core::ToDbl(base::Value(twaitpage->text())));
}

bool newlprn::eventFilter(QObject* watched, QEvent* event) {
    // Closing a message box or a popup gives the focus back to the same box, which would bring the
    // question up again; these reasons are left out for that, as is focus moving while a validator
    // is at work. The event itself is passed on in either case.
    if ((watched == tfldfrom || watched == tfldto) && event->type() == QEvent::FocusIn &&
        !ui::FieldValidator::checking() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
        rangeEntered();
    return QWidget::eventFilter(watched, event);
}

// Table and field are both checked without stopping at the first refusal, so two messages can
// follow one another and the focus ends on the last box refused. The order is looked at only when
// the field is known, and may be blank.
bool newlprn::allowprin() {
    bool allowed = true;
    if (knownTable(ttabname->currentText()).isEmpty()) {
        ui::msgBox(QStringLiteral("Please select table name"));
        ttabname->setFocus();
        allowed = false;
    }
    if (knownColumn(tfield->currentText()).isEmpty()) {
        ui::msgBox(QStringLiteral("Please select field name"));
        tfield->setFocus();
        allowed = false;
    } else if (!blank(torderby->currentText()) && knownColumn(torderby->currentText()).isEmpty()) {
        // An order column the table lacks would fail the statement at printing: it is
        // refused here, as the field is.
        ui::msgBox(QStringLiteral("Please select field name"));
        torderby->setFocus();
        allowed = false;
    }
    return allowed;
}

// Each end is optional and included in the range: field CODE with "A10" in From and nothing in To
// gives one condition, CODE >= 'A10'. Needs a field that allowprin accepted, since an unknown one
// would leave the condition without a name.
QStringList newlprn::rangeConditions() const {
    QStringList conditions;
    const QString field = knownColumn(tfield->currentText());
    if (!blank(tfldfrom->text()))
        conditions << field + QStringLiteral(" >= ") + literal(tfldfrom->text());
    if (!blank(tfldto->text()))
        conditions << field + QStringLiteral(" <= ") + literal(tfldto->text());
    return conditions;
}

// Call it after allowprin, as an unknown table would leave nothing after "from". For table ITEMS,
// field CODE from A to M and order NAME it gives: select * from ITEMS where CODE >= 'A' and CODE
// <= 'M' order by NAME. A record selection is added as one more condition, so it narrows the range
// and does not replace it.
QString newlprn::getquery(const QString& fldnames) const {
    QStringList conditions = rangeConditions();
    if (!selection_.isEmpty()) conditions << selection_;
    QString sql = QStringLiteral("select ") + (blank(fldnames) ? QStringLiteral("*") : fldnames) +
                  QStringLiteral(" from ") + knownTable(ttabname->currentText());
    if (!conditions.isEmpty())
        sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    // No order column: no order clause, rather than one that names nothing.
    const QString order = knownColumn(torderby->currentText());
    if (!order.isEmpty()) sql += QStringLiteral(" order by ") + order;
    return sql;
}

void newlprn::entqy() {
    // Reset first, so that each early return leaves the callers with nothing to print instead of
    // the job opened before.
    opened_ = false;
    const QString code = labsel->text();
    LabelSheet sheet;
    if (blank(code) || !ReadLabelSheet(code, sheet, lconn)) return;
    // Overwrites the label's stored query, for a preview as well as for printing. The statement
    // holds quotes of its own, so it is bound as a value and not written into the update.
    core::ExecuteSqlWith(QStringLiteral("update labelmast set lquery = ? where code = ?"),
                         {getquery({}), code}, lconn);
    // The blank query makes OpenLabelJob take the sheet's own one, which is the statement just
    // stored; the update therefore has to come first.
    opened_ = OpenLabelJob(code, QString(), job_, {}, lconn);
}

void newlprn::Command1_Click() {
    if (!allowprin()) return;
    // The copies are what "No. of labels per item" shows when Print is pressed.
    labelqty = int(core::ToDbl(base::Value(tnoitem->text())));
    entqy();
    // entqy returns nothing, so opened_ is what tells whether a label was found and its query ran.
    if (!opened_) return;
    formmain();
}

void newlprn::Command2_Click() {
    if (!allowprin()) return;
    labelqty = int(core::ToDbl(base::Value(tnoitem->text())));
    entqy();
    if (opened_) PreviewForm();
}

void newlprn::Command3_Click() {
    const QString chosen = ui::prompter().printer(ui::ProgramPrinter::effectiveName());
    // An empty answer means no printer was chosen and keeps the present one. The choice is the
    // program's printer, not one for labels alone.
    if (!chosen.isEmpty()) core::SelectPrinterByName(chosen);
}

void newlprn::BtnSelrecords_Click() {
    if (!allowprin()) return;
    const QString table = knownTable(ttabname->currentText());
    const QString field = knownColumn(tfield->currentText());
    // Dropped before the list is built, so the user picks from the whole range again, and each
    // early return or error leaves no selection behind.
    selection_.clear();
    try {
        QStringList conditions = rangeConditions();
        // The balance condition applies only when the table has a BALANCE column; without one the
        // statement would fail, so the Y is passed over.
        if (txtzerobalance->text().trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) ==
                0 &&
            !knownColumn(QStringLiteral("BALANCE")).isEmpty())
            conditions << QStringLiteral("balance > 0");
        QString list = QStringLiteral("select * from ") + table;
        if (!conditions.isEmpty())
            list += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
        db::Recordset rs;
        core::OpenRecordset(rs, list, 3, 1, lconn);
        if (rs.eof()) {
            // An empty list would only open to nothing: the user is told, and no
            // selection is left from before.
            ui::msgBox(QStringLiteral("No records found"));
            return;
        }
        hasCode_ = rs.fieldIndex(QStringLiteral("CODE")) >= 0;
        const bool hasBarcode = rs.fieldIndex(QStringLiteral("BARCODE")) >= 0;
        // The selection is made on the code when the table has one, else on the chosen field. In
        // the second case picking one row takes in every record with the same value in that field.
        const QString key = hasCode_ ? QStringLiteral("code") : field;
        const QString order =
            blank(torderby->currentText()) ? field : knownColumn(torderby->currentText());
        masters::PickRequest r;
        r.keyType = QStringLiteral("S");
        r.code = QStringLiteral("\x01no record\x01");  // matches none: the list always opens
        r.keyColumn = key;
        r.codeColumn = key;
        r.table = table;
        r.listQuery = list;
        r.orderColumn = order;
        // The columns are joined with backquotes: order NAME and field CODE in a table with a
        // BARCODE column give NAME`CODE`BARCODE.
        r.orderableColumns = order + QLatin1Char('`') + field +
                             (hasBarcode ? QStringLiteral("`BARCODE") : QString());
        r.caption = QStringLiteral("Select from list");
        r.multiSelect = true;
        r.chosen = std::make_shared<base::Collection>();
        r.conn = lconn;
        r.callingForm = this;
        const QString first = masters::LookupOrPick(r);
        // The pick returns one key and puts its choices into the collection, which counts from 1.
        // A key present in both does no harm, as a repeated value in an "in" list matches no
        // further rows.
        QStringList values{first};
        for (int i = 1; i <= r.chosen->count(); ++i) values << r.chosen->item(i).toText();
        selection_ = key + QStringLiteral(" in ") + core::SqlInList(values);
    } catch (const base::Error& e) {
        selection_.clear();
        ui::msgBox(e.description());
    }
}

void newlprn::Command4_Click() {
    if (!allowprin()) return;
    db::Recordset rs;
    core::OpenRecordset(rs, getquery({}), 3, 1, lconn);
    // The statement is opened once just to see which columns it has. Without both CODE and BARQTY
    // there is nothing to edit, and the button does nothing.
    hasCode_ = rs.fieldIndex(QStringLiteral("CODE")) >= 0;
    if (!hasCode_ || rs.fieldIndex(QStringLiteral("BARQTY")) < 0) return;
    // Without a barcode column the code is selected twice, so barqty is the third column in both
    // cases and the column numbers given to the grid below fit either statement.
    const bool hasBarcode = rs.fieldIndex(QStringLiteral("BARCODE")) >= 0;
    auto rows = std::make_shared<core::UpdatableRows>(
        getquery(hasBarcode ? QStringLiteral("CODE,barcode,barqty")
                            : QStringLiteral("CODE,code,barqty")),
        core::SharedConnectionPtr());
    core::frmcmdupdt grid(this);
    grid.RS1 = rows;
    // Columns are counted from 0, so these are the two that identify the record; barqty, column 2,
    // is left out of the list.
    grid.colsdisable = {QStringLiteral("0"), QStringLiteral("1")};
    grid.exec();
}

void newlprn::cmdexit_Click() {
    // This is where the values that buildScreen loads next time are stored; closing with Escape
    // skips it.
    core::SaveScreenValues(this);
    close();
}

}  // namespace labels
