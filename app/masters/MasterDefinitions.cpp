#include "MasterDefinitions.h"

#include "MasterServices.h"
#include "app/core/Conversions.h"
#include "dbformgrid.h"

namespace masters {

namespace {

FldProps field(const char* caption, const char* column, const char* cvalidate = "",
               const char* tip = "") {
    FldProps f;
    f.caption = QString::fromUtf8(caption);
    f.FLDNAME = QString::fromUtf8(column);
    f.cvalidate = QString::fromUtf8(cvalidate);
    f.tip = QString::fromUtf8(tip);
    return f;
}

FldProps keyField(const char* caption, const char* column, const char* cvalidate,
                  const char* tip = "") {
    FldProps f = field(caption, column, cvalidate, tip);
    f.Key = true;
    return f;
}

struct Screen {
    const char* caption;
    const char* table;
    const char* tag;
    const char* deforder = "Name";
    const char* orders = "CODE`NAME";
    bool rights = true;  // the add, modify and delete rights hide the buttons
    bool updateIsuploaded = false;
};

dbformgrid* open(const Screen& s, FieldDefs fields, bool newentry = false,
                 QWidget* newret = nullptr, GridColumnDefs grid = {}, const char* savetype = "S") {
    auto* screen = new dbformgrid;
    screen->fldcoll = std::move(fields);
    AddListColumn(screen->rsFields, QStringLiteral("*"));
    screen->deforder = QString::fromUtf8(s.deforder);
    screen->Orders = QString::fromUtf8(s.orders);
    screen->tabname = QString::fromUtf8(s.table);
    screen->formCAPTION = QString::fromUtf8(s.caption);
    screen->RSETTYPE = QString::fromUtf8(savetype);
    screen->updateIsuploaded = s.updateIsuploaded;
    screen->hasGrid = !grid.empty();
    screen->gridProps = std::move(grid);
    if (s.rights) {
        screen->hideadd = !MasterActionAllowed(1);
        screen->hideEDit = !MasterActionAllowed(2);
        screen->hidedel = !MasterActionAllowed(3);
    }
    screen->newentry = newentry;
    screen->newret = newret;
    screen->Tag = QString::fromUtf8(s.tag);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (!screen->build()) {
        delete screen;
        return nullptr;
    }
    if (masterServices().showScreen)
        masterServices().showScreen(screen);
    else
        screen->show();
    return screen;
}

bool settingOn(const char* code, const char* def) {
    return core::ToBool(MasterSetting(QString::fromUtf8(code), QString::fromUtf8(def)));
}

FieldDefs codeNameFields(const char* codeHook) {
    FieldDefs f;
    AddFieldDef(f, keyField("Code", "code", codeHook));
    AddFieldDef(f, field("Name", "Name"));
    return f;
}

}  // namespace

dbformgrid* ShowDepartmentMaster(bool newentry, QWidget*) {
    FieldDefs f;
    AddFieldDef(f, keyField("Code", "code", "chkunique"));
    AddFieldDef(f, field("Name", "Name"));
    AddFieldDef(f, field("Signatory", "Signatory", "OPENRTB1"));
    AddFieldDef(f, field("End Of Report", "eor", "OPENRTB1"));
    if (settingOn("lbdlabno", ""))
        AddFieldDef(f, field("Daily Nos.", "Dsno", "", "Require Day wise Serial No."));
    AddFieldDef(f, field("Default Dept. No.", "dno"));
    AddFieldDef(f, field("Dept. SNo.", "sno"));
    FldProps dtyp = field("Reporting Type", "Dtyp", "chkDeptDtyp");
    dtyp.mtable = QStringLiteral("DTypMaster");
    AddFieldDef(f, dtyp);
    AddFieldDef(f, field("Not in Use", "NotInUse", "",
                         "Please type (Y) if this Department is no longer in Use"));
    dbformgrid* s = open({"", "dept", "DEPT", "Name", "Code`name"}, std::move(f), newentry);
    if (s) s->setWindowTitle(QStringLiteral("Department Master"));
    return s;
}

dbformgrid* ShowPanelMaster(bool newentry, QWidget*) {
    FieldDefs f;
    AddFieldDef(f, keyField("Code", "code", "chkunique"));
    AddFieldDef(f, field("Name", "Name"));
    AddFieldDef(f, field("Description", "panelline", "",
                         "This description will be displayed on lab reports"));
    AddFieldDef(f, field("Address", "Address"));
    AddFieldDef(f, field("Address2", "Address2"));
    AddFieldDef(f, field("Address3", "Address3"));
    AddFieldDef(f, field("Tinno", "Tinno"));
    return open({"Panel Master", "Panel", "PANEL", "Name", "Code`name", true, true}, std::move(f),
                newentry);
}

dbformgrid* ShowCollectionCentreMaster(bool newentry, QWidget*) {
    return open({"Collection Center", "COLLCENTRE", "COLLCENTRE", "Name", "Code`name", false},
                codeNameFields("chkunique"), newentry);
}

dbformgrid* ShowConcessionMaster(bool newentry, QWidget*) {
    FieldDefs f = codeNameFields("chkunique");
    AddFieldDef(f, field("Conc(%)", "concp"));
    AddFieldDef(f, field("Descr.", "descr"));
    return open({"Concession Master", "CONCAUTH", "CONC", "Name", "Code`name"}, std::move(f),
                newentry);
}

dbformgrid* ShowProMaster() {
    FieldDefs f;
    AddFieldDef(
        f, keyField("Code", "CODE", "chkunique", "Enter the unique code which defines this PRO"));
    AddFieldDef(f, field("Name", "NAME"));
    GridColumnDefs g;
    AddGridColumnDef(g, QStringLiteral("Consultant Code"), true, QString(), 0, 0,
                     QStringLiteral("Chkprovalidate"), QString());
    AddGridColumnDef(g, QStringLiteral("Consultant Name"), false, QString(), 40, 0, QString(),
                     QString());
    return open({"PRO Master", "promast", "PRO"}, std::move(f), false, nullptr, std::move(g), "U");
}

dbformgrid* ShowPatientMaster(bool newentry, QWidget* newret) {
    FieldDefs f;
    FldProps code = keyField("Patient Code", "CODE", "");
    code.cvalid = QStringLiteral("chkCodePatient");
    AddFieldDef(f, code);
    AddFieldDef(f, field("Prefix ", "PRE"));
    FldProps name = field("Name  ", "NAME");
    name.lft = 3500;
    AddFieldDef(f, name, true);
    if (settingOn("lbpatregion", "N")) {
        FldProps region = field("Name (Regional)", "NAMEREGION");
        QString font = masterServices().getReportValue
                           ? masterServices().getReportValue(QStringLiteral("lbfntpname"))
                           : QString();
        region.FONTNAME = font.trimmed().isEmpty() ? QStringLiteral("Arial") : font;
        AddFieldDef(f, region);
    }
    AddFieldDef(f, field("Age (yrs)", "AGE"));
    FldProps mons = field("Months", "Mons");
    mons.lft = 3500;
    AddFieldDef(f, mons, true);
    FldProps days = field("Days", "Days");
    days.lft = 6000;
    AddFieldDef(f, days, true);
    AddFieldDef(f, field("Sex   ", "SEX"));
    AddFieldDef(f, field("Father/Husband Name", "GNAME"));
    AddFieldDef(f, field("Address", "ADDR1"));
    AddFieldDef(f, field("", "ADDR2"));
    AddFieldDef(f, field("", "ADDR3"));
    if (settingOn("syasnation", "N")) AddFieldDef(f, field("Nationality", "nation"));
    AddFieldDef(f, field("Phones", "PHONE1"));
    AddFieldDef(f, field("Mobile", "Mobile"));
    AddFieldDef(f, field("Panel", "panel", "chkpatpanel"));
    return open({"Patient Master", "PATIENT", "PATIENT"}, std::move(f), newentry, newret);
}

namespace {
FieldDefs personFields(const char* codeHook) {
    FieldDefs f;
    AddFieldDef(f,
                keyField("Consultant Code", "CODE", codeHook, "Code to identify the consultant"));
    AddFieldDef(f, field("Name", "NAME"));
    AddFieldDef(f, field("Address", "ADDR1"));
    AddFieldDef(f, field("", "ADDR2"));
    AddFieldDef(f, field("", "ADDR3"));
    AddFieldDef(f, field("Phone(s) ", "PHONE1"));
    AddFieldDef(f, field("", "PHONE2"));
    AddFieldDef(f, field("Cell", "CELL"));
    return f;
}
}  // namespace

dbformgrid* ShowConsultantMaster() {
    FieldDefs f = personFields("chkCodeCONSMAST");
    AddFieldDef(f, field("LoginID", "LoginID"));
    AddFieldDef(f, field("MP No.", "MPNo"));
    AddFieldDef(f, field("Pr No.", "Prno"));
    AddFieldDef(f, field("E-Mail", "email"));
    AddFieldDef(f, field("Password", "passwd"));
    AddFieldDef(f, field("Cons Remark", "addText"));
    return open({"Consultant Master", "CONSMAST", "CONSMAST", "Name", "CODE`NAME", true, true},
                std::move(f));
}

dbformgrid* ShowSampleByMaster() {
    return open({"Sample By Master", "SAMpleby", "SAMPLE"}, personFields("chkCodesampMAST"));
}

dbformgrid* ShowCollectionCentreSettings(bool newentry, QWidget*) {
    FieldDefs f;
    AddFieldDef(f, keyField("Code", "code", "chkunique"));
    AddFieldDef(f, field("Department", "dcode", "chkdcodeSettings"));
    AddFieldDef(f, field("Centre", "ccentre", "chkccentreSettings"));
    AddFieldDef(f, field("Series Start", "stno"));
    AddFieldDef(f, field("Daily Reset", "reset"));
    AddFieldDef(f, field("Max. no.", "maxno"));
    return open({"Collection Center Settings", "COLLCENTRESETT", "COLLCENTRESETT", "code", "Code"},
                std::move(f), newentry);
}

dbformgrid* ShowLabItemMaster() {
    FieldDefs f;
    AddFieldDef(f, keyField("Code", "code", "chkunique"));
    AddFieldDef(f, field("Name", "name"));
    AddFieldDef(f, field("Group Name", "grp", "chkitemgrp"));
    AddFieldDef(f, field("Rate", "prate"));
    // More issued than received leaves a stock balance below zero.
    FldProps balance = field("Balance", "balance");
    balance.AllowNegative = true;
    AddFieldDef(f, balance);
    return open({"Item Master", "LabItemmast", "LabItemmast"}, std::move(f));
}

dbformgrid* ShowLabItemGroupMaster() {
    FieldDefs f;
    AddFieldDef(f, keyField("Code", "code", "chkunique"));
    AddFieldDef(f, field("Name", "name"));
    return open({"Item Group", "LabItemgrp", "LabItemgrp"}, std::move(f));
}

dbformgrid* ShowMedicineGroupMaster() {
    FieldDefs f;
    AddFieldDef(f, keyField("Code", "code", "chkunique"));
    AddFieldDef(f, field("Name", "name"));
    return open({"Medicen Group", "LAB_Medicen_Group", "LabMedGrp"}, std::move(f));
}

dbformgrid* ShowMedicineMaster() {
    FieldDefs f;
    AddFieldDef(f, keyField("Code", "code", "chkunique"));
    AddFieldDef(f, field("Name", "name"));
    AddFieldDef(f, field("Group", "groupmed", "chkmedgrp"));
    return open({"Medicen Master", "AntiBiotics", "AntiBiotics"}, std::move(f));
}

dbformgrid* ShowVendorMaster() {
    FieldDefs f;
    AddFieldDef(f, keyField("Vendor code", "CODE", "chkunique"));
    AddFieldDef(f, field("Name", "NAME"));
    AddFieldDef(f, field("Address", "ADDR1"));
    AddFieldDef(f, field("", "ADDR2"));
    AddFieldDef(f, field("", "ADDR3"));
    AddFieldDef(f, field("Phone(s) ", "telno1"));
    AddFieldDef(f, field("", "telno2"));
    AddFieldDef(f, field("Cell", "CELLno"));
    AddFieldDef(f, field("Email-Id", "emailid"));
    return open({"Vendor Detail", "labvendor", "labvendor"}, std::move(f));
}

namespace {
FieldDefs sampleFields(const char* tip) {
    FieldDefs f;
    AddFieldDef(f, keyField("Code", "CODE", "CHKUNIQUE", tip));
    AddFieldDef(f, field("Name", "NAME", "chkuniqueName"));
    return f;
}
}  // namespace

dbformgrid* ShowSampleTypeMaster() {
    return open({"Sample Type Master", "VODUR_Sample_type", "VODUR_Sample_type"}, sampleFields(""));
}

dbformgrid* ShowBloodSourceMaster() {
    return open({"Source Of Blood Master", "LAB_Blood_Source", "VODUR_Blood_Source"},
                sampleFields("Code to identify the Source Of Bolood"));
}

dbformgrid* ShowPartyGroupMaster(bool newentry, QWidget* newret) {
    FieldDefs f;
    AddFieldDef(f, keyField("Code", "CODE", "chkunique", "ENTER PARTY Group Here"));
    AddFieldDef(f, field("Name", "NAME"));
    AddFieldDef(f, field("Sub Group", "subgrp", "chksubgrpPGROUP", "ENTER SUB GROUP"));
    dbformgrid* s = open({"Group Master", "PGROUP", "PGROUP", "Name", "CODE`NAME"}, std::move(f),
                         newentry, newret);
    if (s && newentry) s->doNewEntry();
    return s;
}

dbformgrid* ShowItemGroupMaster(bool newentry, QWidget* newret) {
    FieldDefs f;
    AddFieldDef(f, keyField("Code", "CODE", "chkunique", "ENTER PARTY CODE"));
    AddFieldDef(f, field("Name", "NAME"));
    AddFieldDef(f, field("Is Main", "ismain", "chkmainigroup"));
    FldProps main = field("Main Grp", "sgrp");
    main.cwhen = QStringLiteral("chkwhensgrp");
    AddFieldDef(f, main);
    if (settingOn("syisexigbas", "N")) AddFieldDef(f, field("Excise Duty(%)", "exdutperc"));
    dbformgrid* s = open({"Item Group Master", "igroup", "IGROUP", "Name", "CODE`NAME"},
                         std::move(f), newentry, newret);
    if (s && newentry) s->doNewEntry();
    return s;
}

const std::vector<MasterMenuEntry>& MasterMenuEntries() {
    static const std::vector<MasterMenuEntry> entries = {
        {"mnupanel", [] { return ShowPanelMaster(); }},
        {"mnucollcentre", [] { return ShowCollectionCentreMaster(); }},
        {"MNUCAM", [] { return ShowConcessionMaster(); }},
        {"mnupro", &ShowProMaster},
        {"mnupatmast", [] { return ShowPatientMaster(); }},
        {"Mnuconsmast", &ShowConsultantMaster},
        {"mnusam", &ShowSampleByMaster},
        {"mnuDeptSnoSett", [] { return ShowCollectionCentreSettings(); }},
        {"mnuitemmast", &ShowLabItemMaster},
        {"mnuitemgrp", &ShowLabItemGroupMaster},
        {"mnumg", &ShowMedicineGroupMaster},
        {"mnumed", &ShowMedicineMaster},
        {"mnulabvendor", &ShowVendorMaster},
        {"mnusampletype", &ShowSampleTypeMaster},
        {"mnusampletypemaster", &ShowSampleTypeMaster},
        {"mnusourceofblood", &ShowBloodSourceMaster},
    };
    return entries;
}

}  // namespace masters
