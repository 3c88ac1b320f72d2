// The hooks of the laboratory masters (the Globalfn table, tried first by every
// screen): pick lists of related codes, the code checks of new consultants,
// samplers and patients, the rich-text editing of a field and the PRO master's
// consultant lines.
#include <QLineEdit>

#include "HookSupport.h"
#include "LookupOrPick.h"
#include "RichTextEditing.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "dbformgrid.h"
#include "detail/HookRegistration.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace masters::detail {

namespace {

// The typed code stays when the table has it, else the list chooses (Esc
// empties the field).
const std::vector<hook::PickHook>& labPicks() {
    using hook::PickWhen;
    static const std::vector<hook::PickHook> picks = {
        {"chkDeptDtyp",
         PickWhen::Enabled,
         {"Code", "DtypMaster", "Select * from DtypMaster", "code", "Code`Name"}},
        {"chkdcodeSettings",
         PickWhen::Enabled,
         {"Code", "DEPT", "Select * from dept", "code", "code"}},
        {"chkccentreSettings",
         PickWhen::Enabled,
         {"Code", "COLLCENTRE", "Select * from COLLCENTRE", "code", "code"}},
        {"chkitemgrp",
         PickWhen::Enabled,
         {"Code", "LABITEMGRP", "Select * from LABITEMGRP", "Name", "Code`Name"}},
        {"chkmedgrp",
         PickWhen::Enabled,
         {"Code", "LAB_Medicen_Group", "Select * from LAB_Medicen_Group", "Name", "Code`Name"}},
        {"chkpatpanel",
         PickWhen::Filled,
         {"code", "panel", "select * from panel", "code", "code`name"}},
        // The performing doctors are consultants of the consultant master.
        {"Chksignatory",
         PickWhen::Filled,
         {"Code", "CONSMAST", "Select Code, Name From CONSMAST", "code", "code`name"}},
    };
    return picks;
}

// Code checks of a new record: a blank code, or one the table holds already,
// is refused (an existing one is cleared).
bool checkNewCode(HookArgs& args, const QString& table) {
    if (!hook::isAdding(args)) return true;
    QString text = hook::textOf(args.control);
    if (text.isEmpty()) {
        ui::msgBox(QStringLiteral("Cannot enter blank value here "));
        return false;
    }
    QString probe = text;
    if (!core::IsValueAbsent(QStringLiteral("S"), probe, QStringLiteral("CODE"), table)) {
        ui::msgBox(QStringLiteral("This value ") + text + QStringLiteral("already exists "));
        hook::setTextOf(args.control, QString());
        return false;
    }
    return true;
}

// The PRO master's consultant column: the code is checked against the
// consultants, its name fills the next column, and a row is added for the
// next consultant.
bool chkProValidate(HookArgs& args) {
    dbformgrid* screen = hook::masterScreen(args);
    if (!screen) return true;
    QLineEdit* edit = screen->txtedit();
    ui::Grid* grid = screen->detailGrid();
    if (!edit || !grid || edit->text().trimmed().isEmpty() || !edit->isEnabled()) return true;
    PickRequest r;
    r.code = edit->text();
    r.keyColumn = QStringLiteral("CODE");
    r.table = QStringLiteral("consmast");
    r.listQuery = QStringLiteral("select * from consmast");
    r.orderColumn = QStringLiteral("CODE");
    r.orderableColumns = QStringLiteral("CODE`NAME");
    r.callingForm = screen;
    const QString code = LookupOrPick(r);
    edit->setText(code);
    const int row = grid->row();
    grid->setTextMatrix(row, grid->col(), code);
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select name from consmast where code = ?"), {base::Value(code)});
    if (!rs.eof()) grid->setTextMatrix(row, 1, core::ToStr(rs.value(0)));
    grid->setRows(grid->rows() + 1);
    return true;
}

}  // namespace

void RegisterLaboratoryHooks() {
    HookRegistry& g = HookRegistry::globalfn();
    hook::AddPickHooks(g, labPicks());
    g.add(QStringLiteral("chkCodeCONSMAST"),
          [](HookArgs& a) { return checkNewCode(a, QStringLiteral("consmast")); });
    g.add(QStringLiteral("chkCodesampMAST"),
          [](HookArgs& a) { return checkNewCode(a, QStringLiteral("SAMpleby")); });
    g.add(QStringLiteral("chkCodePatient"),
          [](HookArgs& a) { return checkNewCode(a, QStringLiteral("PATIENT")); });
    g.add(QStringLiteral("OPENRTB1"), [](HookArgs& a) {
        if (!a.control) return true;
        hook::setTextOf(a.control, OpenRichTextEditor(hook::textOf(a.control),
                                                      QStringLiteral("Rich Text Box"), a.form));
        return true;
    });
    g.add(QStringLiteral("chkProValidate"), &chkProValidate);
    g.add(QStringLiteral("chkuniqueUser"), [](HookArgs& a) {
        hook::UniqueRule rule;
        rule.column = QStringLiteral("username");
        rule.refuseQuote = false;
        rule.icons = false;
        return hook::CheckUniqueValue(a, rule);
    });
}

}  // namespace masters::detail
