#include "dbformgrid.h"

#include <QFrame>
#include <QLineEdit>

#include "MasterDetailGrid.h"
#include "MasterRecordHooks.h"
#include "MasterRecords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/MasterSave.h"
#include "app/core/QueryError.h"
#include "app/core/RowSave.h"
#include "detail/MasterScreenLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace masters {

using detail::comparableKey;

bool dbformgrid::refuseKey(const QString& key) {
    if (keyField() < 0) return false;
    if (key.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Cannot enter blank value here "), ui::Information);
        return true;
    }
    if (addnew) {
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select count(*) from ") + tabname + QStringLiteral(" where code = ?"),
            {base::Value(comparableKey(key))});
        if (!rs.eof() && core::ToDbl(rs.value(0)) > 0) {
            ui::msgBox(QStringLiteral("This value ") + key + QStringLiteral(" already exists "),
                       ui::Information);
            return true;
        }
    }
    return false;
}

bool dbformgrid::rowEdit(MasterRowEdit& edit, QString& savedKey) {
    // An edit writes only the fields its user changed: another desk's change of
    // any other field since the record was shown stays stored.
    const QStringList changed =
        addnew ? QStringList() : core::ShownRecord::changedIn(shownEditors_, editorTexts());
    edit = MasterRowEdit{};
    edit.table = tabname;
    edit.adding = addnew;
    edit.shown = shownRecord_;
    edit.changed = changed;
    edit.code = addnew ? QString() : editKey_;
    edit.subject = QStringLiteral("The record ") + edit.code.trimmed();
    core::RowValues& row = edit.row;
    QStringList seen;
    for (size_t i = 0; i < contcol.size(); ++i) {
        const txprops& f = contcol[i];
        seen << f.csource.toUpper();
        const bool isCode =
            f.kind == EditorKind::TextBox && f.csource.trimmed().toUpper() == QLatin1String("CODE");
        if (addnew && isCode) edit.code = core::ToStr(editorValue(f));
        if (!addnew && !changed.contains(f.csource, Qt::CaseInsensitive)) continue;
        base::Value v = editorValue(f);
        const bool sealed = f.masked && v.isText();
        if (sealed) {
            // A password that must be read back is kept sealed with the laboratory
            // key, never in the clear; one this workstation could not show stays as
            // stored while its box is left empty.
            try {
                const auto shown = passwords_.find(i);
                if (shown != passwords_.end())
                    v = base::Value(shown->second.toStore(v.asText()));
                else if (!v.asText().isEmpty())
                    v = base::Value(core::SealLabSecret(v.asText()));
            } catch (const base::Error& e) {
                core::LogError(QStringLiteral("Sealing a password of ") + tabname, false, 1, &e);
                ui::msgBox(e.number() == core::kLabKeyUnavailable
                               ? e.description()
                               : QStringLiteral("The password cannot be stored safely on this "
                                                "workstation; the record was not saved."),
                           ui::Critical);
                return false;
            }
        }
        if (isCode) savedKey = v.isText() ? v.asText() : QString();
        // A sealed password cut short could never be opened again.
        row.push_back({f.csource, v, sealed});
    }
    // Rows the portal receives carry their upload flags: any save makes the row
    // due again, and an edit marks it as changed.
    auto hasColumn = [this](const char* name) {
        return RS1 && RS1->fieldIndex(QString::fromLatin1(name)) >= 0;
    };
    if (hasColumn("isuploaded") && !seen.contains(QStringLiteral("ISUPLOADED")))
        row.push_back({QStringLiteral("isuploaded"), base::Value(0)});
    if (hasColumn("ismodified") && !seen.contains(QStringLiteral("ISMODIFIED")))
        row.push_back({QStringLiteral("isModified"), base::Value(addnew ? 0 : 1)});
    if (!addnew) savedKey = editKey_;
    return true;
}

QStringList dbformgrid::detailCodes() const {
    QStringList codes;
    if (!hasGrid) return codes;
    const ui::Grid* g = details_->grid();
    for (int r = 1; r < g->rows(); ++r)
        if (!g->textMatrix(r, 0).trimmed().isEmpty()) codes << g->textMatrix(r, 0);
    return codes;
}

bool dbformgrid::writeRow(QString& savedKey) {
    MasterRowEdit edit;
    if (!rowEdit(edit, savedKey)) return false;
    const QString what = addnew ? QStringLiteral("Adding a record to ") + tabname
                                : QStringLiteral("Saving a record of ") + tabname;
    try {
        SaveMasterRow(edit);
    } catch (const core::QueryError&) {
        // Logged where the row was written, the database's reason with it; the user
        // is told where to find it.
        ui::msgBox(core::FailureMessage(QStringLiteral("Error has ocurred in execution query.")),
                   ui::Critical);
        return false;
    } catch (const base::Error& e) {
        // Refused (another desk's change, a row gone or a code taken meanwhile, a
        // wait until the bound): its own words, what was typed kept in the editors.
        if (!core::ShownAsMasterRefusal(e, what))
            ui::msgBox(core::LoggedFailureText(what, e, objectName()), ui::Critical);
        return false;
    }
    return true;
}

void dbformgrid::handBack(const QString& text) {
    if (newret) {
        if (auto* le = qobject_cast<QLineEdit*>(newret.data()))
            le->setText(text);
        else
            newret->setProperty("text", text);
        if (newret->isHidden()) newret->show();
    }
    QPointer<QWidget> target = newret;
    close();
    if (target) target->setFocus();
}

void dbformgrid::OK_Click() {
    if (!inEntry()) return;
    // A cell still open in its editor is part of what is saved; a value its
    // check refuses keeps the entry open instead.
    if (QWidget* e = openCellEditor(); e && !details_->leaveEditor(e, false)) {
        setStatus(QStringLiteral("Record not saved"));
        return;
    }
    setStatus(QStringLiteral("Saving  record . "));
    const int kf = keyField();
    const QString typedKey =
        kf >= 0 ? text_[size_t(contcol[size_t(kf)].sno - 1)]->text() : QString();
    try {
        if (refuseKey(typedKey)) {
            setStatus(QStringLiteral("Record not saved"));
            return;
        }
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Key check of ") + tabname, false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
        setStatus(QStringLiteral("Record not saved"));
        return;
    }
    const QString r = MasterRecordHook(*this, QStringLiteral("OK"));
    setStatus(QStringLiteral("Saving  record .. "));
    const QString firstText = text_.empty() ? QString() : text_.front()->text();
    if (r == QLatin1String("E")) {
        // Nothing was written; the entry stays for the user to correct or cancel.
        ui::msgBox(
            QStringLiteral("Sorry there is some error, Changes are not saved, Pls try later"));
        setStatus(QStringLiteral("Record not saved"));
        return;
    }
    if (r == QLatin1String("R")) {
        setStatus(QStringLiteral("Record not saved"));
        return;
    }
    if (r == QLatin1String("X")) {
        const bool wasAdding = addnew;
        addnew = false;
        showBrowseState();
        if (newentry) {
            handBack(firstText);
            return;
        }
        requeryList(wasAdding ? firstText : editKey_.isEmpty() ? firstText : editKey_);
        ShowRecord(firstText);
        setStatus(QStringLiteral("Record Saved"));
        return;
    }
    QString savedKey;
    if (!writeRow(savedKey)) {
        setStatus(QStringLiteral("Record not saved"));
        return;
    }
    setStatus(addnew ? QStringLiteral("Record Added") : QStringLiteral("Record Updated"));
    addnew = false;
    if (newentry) {
        frame2_->hide();
        handBack(firstText);
        return;
    }
    requeryList(savedKey);
    showBrowseState();
    ShowRecord(savedKey);
}

void dbformgrid::Delete_Click() {
    if (!RS1 || RS1->eof() || RS1->bof()) return;
    const QString r = MasterRecordHook(*this, QStringLiteral("DEL"));
    if (r == QLatin1String("E")) {
        hookFailed();
        return;
    }
    if (r == QLatin1String("R")) {
        ShowRecord(QString());
        return;
    }
    if (r == QLatin1String("X")) {
        addnew = false;
        requeryList(QString());
        showBrowseState();
        ShowRecord(QString());
        setStatus(QStringLiteral("Record Deleted"));
        return;
    }
    if (ui::msgBox(QStringLiteral("Are you sure you want to delete this record"), ui::YesNo,
                   QStringLiteral("Delete Confirmation")) != ui::Yes) {
        ShowRecord(QString());
        return;
    }
    if (RSETTYPE != QLatin1String("U")) {
        ui::msgBox(QStringLiteral(
            "Sorry this entry cannot be deleted from here, Please contact vendor. "));
        ShowRecord(QString());
        return;
    }
    const QString what = QStringLiteral("Deleting a row of ") + tabname;
    try {
        DeleteMasterRecord({tabname}, currentKey());
    } catch (const base::Error& e) {
        // The database's own words (the driver's text, the statement) go to the log.
        if (!core::ShownAsMasterRefusal(e, what))
            ui::msgBox(core::LoggedFailureText(what, e, objectName()), ui::Critical);
        ShowRecord(QString());
        return;
    }
    requeryList(QString());
    ShowRecord(QString());
    setStatus(QStringLiteral("Record Deleted"));
}

}  // namespace masters
