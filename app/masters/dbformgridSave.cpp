#include "dbformgrid.h"

#include <QFrame>
#include <QLineEdit>

#include "MasterDetailGrid.h"
#include "MasterRecordHooks.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/Logs.h"
#include "app/core/QueryError.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/SaveLock.h"
#include "detail/MasterScreenLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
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

bool dbformgrid::writeRow(QString& savedKey) {
    // An edit writes only the fields its user changed: another desk's change of
    // any other field since the record was shown stays stored.
    const QStringList changed =
        addnew ? QStringList() : core::ShownRecord::changedIn(shownEditors_, editorTexts());
    core::RowValues row;
    QStringList seen;
    for (size_t i = 0; i < contcol.size(); ++i) {
        const txprops& f = contcol[i];
        seen << f.csource.toUpper();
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
        if (f.kind == EditorKind::TextBox && f.csource.trimmed().toUpper() == QLatin1String("CODE"))
            savedKey = v.isText() ? v.asText() : QString();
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

    if (!addnew) {
        if (!writeChanged(row, changed)) return false;
        savedKey = editKey_;
        return true;
    }
    const QString what = QStringLiteral("Adding a record to ") + tabname;
    try {
        // One statement: the server ends it alone for a conflict, and it runs again.
        core::SaveAgainOnConflict(core::SharedConnection(), what,
                                  [&] { core::WriteRow(tabname, row); });
    } catch (const core::QueryError& e) {
        // Logged where the row was written, the database's reason with it; the user
        // is told where to find it.
        ui::msgBox(core::FailureMessage(QStringLiteral("Error has ocurred in execution query.")),
                   ui::Critical);
        return false;
    } catch (const base::Error& e) {
        // Refused after waiting for another session until the bound, or after every
        // try lost to another save: its own words, nothing stored.
        ui::msgBox(core::LoggedFailureText(what, e, objectName()), ui::Critical);
        return false;
    }
    return true;
}

bool dbformgrid::writeChanged(const core::RowValues& row, const QStringList& changed) {
    db::Connection& conn = core::SharedConnection();
    bool found = true;
    try {
        core::SaveAgainOnConflict(conn, QStringLiteral("Saving a record of ") + tabname, [&] {
            // Under the save lock the record read again is the one another desk's
            // save left, and none comes between the check and the write.
            core::SaveLock lock(conn);
            core::InTransaction(conn, [&] {
                lock.take();
                const base::Value key(comparableKey(editKey_));
                db::Recordset rs = conn.query(recordSql(), {key});
                found = !rs.eof();
                if (!found) return;
                core::RecordTexts stored;
                for (const txprops& f : contcol)
                    stored.set(f.csource, core::ToStr(rs.value(f.csource)));
                shownRecord_.refuseOverwrite(stored, changed);
                if (!row.empty())
                    core::WriteRow(tabname, row, QStringLiteral("code = ?"), {key}, &conn);
            });
        });
    } catch (const core::QueryError&) {
        // Logged where the row was written, the database's reason with it; the user
        // is told where to find it.
        ui::msgBox(core::FailureMessage(QStringLiteral("Error has ocurred in execution query.")),
                   ui::Critical);
        return false;
    } catch (const base::Error& e) {
        if (e.number() == core::kChangedSinceShown) {
            // What was typed stays in the editors; the other desk's values stay stored.
            ui::msgBox(e.description(), ui::Exclamation);
            return false;
        }
        ui::msgBox(core::LoggedFailureText(QStringLiteral("Saving a record of ") + tabname, e,
                                           objectName()),
                   ui::Critical);
        return false;
    }
    if (!found) {
        ui::msgBox(QStringLiteral("The record ") + editKey_ +
                       QStringLiteral(" was not found; it may have been deleted elsewhere. "
                                      "Nothing was saved."),
                   ui::Exclamation);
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
        db::Connection& conn = core::SharedConnection();
        core::SaveAgainOnConflict(conn, what, [&] {
            conn.execute(
                QStringLiteral("delete from ") + tabname + QStringLiteral(" where code = ?"),
                {base::Value(comparableKey(currentKey()))});
        });
    } catch (const base::Error& e) {
        // The database's own words (the driver's text, the statement) go to the log.
        ui::msgBox(core::LoggedFailureText(what, e, objectName()), ui::Critical);
        ShowRecord(QString());
        return;
    }
    requeryList(QString());
    ShowRecord(QString());
    setStatus(QStringLiteral("Record Deleted"));
}

}  // namespace masters
