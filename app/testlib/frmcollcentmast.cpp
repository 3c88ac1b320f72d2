#include "frmcollcentmast.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/MasterSave.h"
#include "app/masters/LookupOrPick.h"
#include "app/masters/MasterRecordHooks.h"
#include "app/masters/MasterRecords.h"
#include "app/masters/MasterServices.h"
#include "app/masters/RichTextEditing.h"
#include "app/masters/detail/ErrorText.h"
#include "detail/NamedButton.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace testlib {

frmcollcentmast::frmcollcentmast(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmcollcentmast"));
    setWindowTitle(QStringLiteral("Collection Centre Master"));
    tcode_ = new QLineEdit(this);
    tcode_->setObjectName(QStringLiteral("tcode"));
    tcode_->setMaxLength(10);
    tname_ = new QLineEdit(this);
    tname_->setObjectName(QStringLiteral("tname"));
    tname_->setMaxLength(50);
    rtb1_ = new rtf::RichTextBox(this);
    rtb1_->setObjectName(QStringLiteral("rtb1"));
    rtb2_ = new rtf::RichTextBox(this);
    rtb2_->setObjectName(QStringLiteral("rtb2"));
    QPushButton* update1 = detail::NamedButton(this, "cmdupdate1", "Update");
    QPushButton* update2 = detail::NamedButton(this, "cmdupdate2", "Update");
    connect(update1, &QPushButton::clicked, this, [this] { updateBlock(rtb1_); });
    connect(update2, &QPushButton::clicked, this, [this] { updateBlock(rtb2_); });

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Code"), this), 0, 0);
    fields->addWidget(tcode_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Name"), this), 1, 0);
    fields->addWidget(tname_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Header"), this), 2, 0);
    fields->addWidget(rtb1_, 2, 1);
    fields->addWidget(update1, 2, 2);
    fields->addWidget(new QLabel(QStringLiteral("Footer"), this), 3, 0);
    fields->addWidget(rtb2_, 3, 1);
    fields->addWidget(update2, 3, 2);

    fraBrowse_ = new QFrame(this);
    fraBrowse_->setObjectName(QStringLiteral("fraBrowse"));
    auto* browse = new QHBoxLayout(fraBrowse_);
    auto add = [this](QFrame* frame, QHBoxLayout* row, const char* name, const char* caption,
                      auto slot) {
        QPushButton* b = detail::NamedButton(frame, name, caption);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    add(fraBrowse_, browse, "cmdadd", "&Add", [this] { Add_Click(); });
    add(fraBrowse_, browse, "cmdedit", "&Edit", [this] { Edit_Click(); });
    add(fraBrowse_, browse, "cmdback", "&Back", [this] { Back_Click(); });
    add(fraBrowse_, browse, "cmdnext", "&Next", [this] { Next_Click(); });
    add(fraBrowse_, browse, "cmdlist", "&List", [this] { List_Click(); });
    add(fraBrowse_, browse, "cmdexit", "&Exit", [this] { close(); });
    add(fraBrowse_, browse, "cmddel", "&Del", [this] { Del_Click(); });
    fraEdit_ = new QFrame(this);
    fraEdit_->setObjectName(QStringLiteral("fraEdit"));
    auto* edit = new QHBoxLayout(fraEdit_);
    add(fraEdit_, edit, "cmdok", "&OK", [this] { OK_Click(); });
    QPushButton* cancel = add(fraEdit_, edit, "cmdcancel", "&Cancel", [this] { Cancel_Click(); });
    ui::setCausesValidation(cancel, false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(fraBrowse_);
    layout->addWidget(fraEdit_);
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setValidator(tcode_, [this](bool strict) {
        if (strict) showCentre();
        return true;
    });
    loadScreen();
}

void frmcollcentmast::report(const QString& what, const std::exception& e) {
    core::LogError(what, false, 1, dynamic_cast<const base::Error*>(&e), objectName());
    ui::msgBox(masters::detail::DescriptionOf(e), ui::Critical);
}

bool frmcollcentmast::isEditing() const {
    return !fraEdit_->isHidden();
}

void frmcollcentmast::enable_txt() {
    for (QWidget* w : std::initializer_list<QWidget*>{tcode_, tname_, rtb1_, rtb2_})
        w->setEnabled(true);
    fraBrowse_->hide();
    fraEdit_->show();
}

void frmcollcentmast::disable_txt() {
    for (QWidget* w : std::initializer_list<QWidget*>{tcode_, tname_, rtb1_, rtb2_})
        w->setEnabled(false);
    fraEdit_->hide();
    fraBrowse_->show();
}

void frmcollcentmast::loadScreen() {
    adding_ = false;
    for (QLineEdit* t : {tcode_, tname_}) t->clear();
    rtb1_->clear();
    rtb2_->clear();
    try {
        db::Recordset rs =
            core::SharedConnection().query(QStringLiteral("select min(code) from collcentre"));
        if (!rs.eof() && !rs.value(0).isNull()) {
            tcode_->setText(core::ToStr(rs.value(0)));
            showCentre();
        }
    } catch (const std::exception& e) {
        report(QStringLiteral("Loading the collection centres"), e);
    }
    disable_txt();
}

void frmcollcentmast::showCentre() {
    try {
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select name, header, footer from collcentre where code = ?"),
            {base::Value(tcode_->text())});
        if (rs.eof()) return;
        tname_->setText(core::ToStr(rs.value(0)));
        rtb1_->setTextRTF(core::ToStr(rs.value(1)));
        rtb2_->setTextRTF(core::ToStr(rs.value(2)));
        shown_ =
            core::ShownRecord(QStringLiteral("The collection centre ") + tcode_->text().trimmed());
        const char* captions[] = {"\"Name\"", "\"Header\"", "\"Footer\""};
        for (int c = 0; c < 3; ++c)
            shown_.show(rs.field(c).name, core::ToStr(rs.value(c)), QLatin1String(captions[c]));
        boxesShown_ = boxTexts();
    } catch (const std::exception& e) {
        report(QStringLiteral("Showing a collection centre"), e);
    }
}

core::RecordTexts frmcollcentmast::boxTexts() const {
    core::RecordTexts t;
    t.set(QStringLiteral("name"), tname_->text());
    t.set(QStringLiteral("header"), rtb1_->TextRTF());
    t.set(QStringLiteral("footer"), rtb2_->TextRTF());
    return t;
}

void frmcollcentmast::moveTo(const char* sql) {
    try {
        db::Recordset rs =
            core::SharedConnection().query(QString::fromLatin1(sql), {base::Value(tcode_->text())});
        if (rs.eof() || rs.value(0).isNull()) return;
        tcode_->setText(core::ToStr(rs.value(0)));
        showCentre();
    } catch (const std::exception& e) {
        report(QStringLiteral("Moving between collection centres"), e);
    }
}

void frmcollcentmast::Back_Click() {
    moveTo("select max(code) from collcentre where code < ?");
}

void frmcollcentmast::Next_Click() {
    moveTo("select min(code) from collcentre where code > ?");
}

void frmcollcentmast::List_Click() {
    masters::PickRequest r;
    r.code = tcode_->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("collcentre");
    r.listQuery = QStringLiteral("select * from collcentre");
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("code`name");
    r.callingForm = this;
    try {
        tcode_->setText(masters::LookupOrPick(r));
    } catch (const std::exception& e) {
        report(QStringLiteral("Listing the collection centres"), e);
        return;
    }
    showCentre();
}

void frmcollcentmast::Add_Click() {
    if (!masters::MasterActionAllowed(1)) {
        ui::msgBox(
            QStringLiteral("Sorry, You Don't Have The Power To Add the Collection Center Master"));
        return;
    }
    adding_ = true;
    enable_txt();
    for (QLineEdit* t : {tcode_, tname_}) t->clear();
    rtb1_->clear();
    rtb2_->clear();
    tcode_->setFocus();
}

void frmcollcentmast::Edit_Click() {
    if (!masters::MasterActionAllowed(2)) {
        ui::msgBox(
            QStringLiteral("Sorry, You Don't Have The Power To Edit the Collection Center Master"));
        return;
    }
    if (tcode_->text().trimmed().isEmpty()) return;
    adding_ = false;
    enable_txt();
    // A changed code would store a second centre beside the first.
    tcode_->setEnabled(false);
    tname_->setFocus();
}

void frmcollcentmast::updateBlock(rtf::RichTextBox* box) {
    box->setTextRTF(
        masters::OpenRichTextEditor(box->TextRTF(), QStringLiteral("Rich Text Box"), this));
}

bool frmcollcentmast::OK_Click() {
    const QString code = tcode_->text();
    db::Connection& c = core::SharedConnection();
    try {
        db::Recordset rs = c.query(QStringLiteral("select count(*) from collcentre where code = ?"),
                                   {base::Value(code)});
        const bool exists = !rs.eof() && core::ToDbl(rs.value(0)) > 0;
        if (adding_ && code.trimmed().isEmpty()) {
            ui::msgBox(QStringLiteral("Cannot enter blank value here "), ui::Information);
            tcode_->setFocus();
            return false;
        }
        if (adding_ && exists) {
            ui::msgBox(QStringLiteral("This value ") + code + QStringLiteral(" already exists "),
                       ui::Information);
            tcode_->setFocus();
            return false;
        }
        // An edit writes only what its user changed here; another desk's change of
        // the centre's other fields since it was shown stays.
        masters::MasterRowEdit edit;
        edit.table = QStringLiteral("collcentre");
        edit.code = code;
        edit.adding = adding_;
        edit.shown = shown_;
        edit.subject = QStringLiteral("The collection centre ") + code.trimmed();
        const core::RecordTexts boxes = boxTexts();
        if (!adding_) edit.changed = core::ShownRecord::changedIn(boxesShown_, boxes);
        if (adding_) edit.row.push_back({QStringLiteral("code"), base::Value(code)});
        for (const auto& [column, text] : boxes.fields())
            if (adding_ || edit.changed.contains(column, Qt::CaseInsensitive))
                edit.row.push_back({column, base::Value(text)});
        masters::SaveMasterRow(edit);
    } catch (const base::Error& e) {
        if (!core::ShownAsMasterRefusal(e, QStringLiteral("Saving a collection centre")))
            report(QStringLiteral("Saving a collection centre"), e);
        return false;
    } catch (const std::exception& e) {
        report(QStringLiteral("Saving a collection centre"), e);
        return false;
    }
    // The centre is stored: the entry goes on as an edit of what is stored now.
    adding_ = false;
    showCentre();
    tcode_->setEnabled(false);
    ui::msgBox(QStringLiteral("Record Saved"));
    return true;
}

void frmcollcentmast::Cancel_Click() {
    loadScreen();
}

void frmcollcentmast::Del_Click() {
    if (!masters::MasterActionAllowed(3)) {
        ui::msgBox(QStringLiteral(
            "Sorry, You Don't Have The Power To Delete the Collection Center Master"));
        return;
    }
    const QString code = tcode_->text();
    try {
        // A centre that bookings or numbering settings still name stays.
        const QString refused = masters::FindDeleteReference(QStringLiteral("COLLCENTRE"), code);
        if (!refused.isEmpty()) {
            ui::msgBox(refused);
            return;
        }
        if (ui::msgBox(QStringLiteral("Do You really want to delete this record"),
                       ui::YesNo + ui::DefaultButton2) != ui::Yes)
            return;
        masters::DeleteMasterRecord({QStringLiteral("collcentre")}, code);
    } catch (const std::exception& e) {
        report(QStringLiteral("Deleting a collection centre"), e);
        return;
    }
    ui::msgBox(QStringLiteral("Record Deleted"));
    loadScreen();
}

}  // namespace testlib
