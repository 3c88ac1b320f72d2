#include "SettingCatalogues.h"

#include <QHash>

#include "CommonFunctions.h"
#include "Logs.h"
#include "SettingDefinition.h"
#include "Settings.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"

namespace core {

namespace {

struct DefinedSetting {
    QString type;
    QString defaultValue;
};

const QHash<QString, DefinedSetting>& definedSettings() {
    static const QHash<QString, DefinedSetting> all = [] {
        QHash<QString, DefinedSetting> h;
        for (const QStringList& list :
             {GeneralSettingDefinitions(), PrintSettingDefinitions(), LabSettingDefinitions()})
            for (const QString& text : list) {
                const SettingDefinition d = SettingDefinition::parse(text);
                h.insert(d.code.toLower(), {d.type.trimmed().toUpper(), d.value.trimmed()});
            }
        return h;
    }();
    return all;
}

}  // namespace

SettingKind KindOfSetting(const QString& code) {
    // Texts of the tuning window whose catalogue default is an N.
    static const QStringList textsWithFlagDefault = {
        QStringLiteral("lbdosdchd1"), QStringLiteral("lbdosdchd2"), QStringLiteral("lbdosdcft1"),
        QStringLiteral("lbdosdcft2"), QStringLiteral("txttomail")};
    const QString key = code.trimmed().toLower();
    const auto it = definedSettings().constFind(key);
    if (it == definedSettings().constEnd()) return SettingKind::Text;
    if (it->type == QLatin1String("N") && base::parseNumber(it->defaultValue))
        return SettingKind::Number;
    const QString d = it->defaultValue.toUpper();
    if ((d == QLatin1String("Y") || d == QLatin1String("N")) && !textsWithFlagDefault.contains(key))
        return SettingKind::Flag;
    return SettingKind::Text;
}

QString CheckSettingValue(const QString& code, const QString& caption, QString& value) {
    const QString v = value.trimmed();
    if (v.isEmpty()) return {};
    switch (KindOfSetting(code)) {
        case SettingKind::Number:
            if (base::parseNumber(v)) return {};
            return QStringLiteral("The value of ") + caption.trimmed() +
                   QStringLiteral(" must be a number; ") + value + QStringLiteral(" is not.");
        case SettingKind::Flag:
            if (v.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ||
                v.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) {
                value = v.toUpper();
                return {};
            }
            return QStringLiteral("The value of ") + caption.trimmed() +
                   QStringLiteral(" must be Y or N; ") + value + QStringLiteral(" is neither.");
        case SettingKind::Text:
            break;
    }
    return {};
}

QStringList GeneralSettingDefinitions() {
    return {
        QStringLiteral("sydbms`Different Database Option `N`N`1"),
        QStringLiteral("syprntype`Printer type`1`C`8"),
        QStringLiteral("syhead1`Company Name`Corvantis Laboratory `C`1"),
        QStringLiteral("syhead2`Address Line1`.`C`2"),
        QStringLiteral("syhead3`Address Line2` `C`3"),
        QStringLiteral("syhead4`Address Line3` `C`4"),
        QStringLiteral("syhead5`CST,LST NO.` `C`4"),
        QStringLiteral("sybilltop`BIlltop`10`N`5"),
        QStringLiteral("syobilltop`otherBILLTOP`1200`N`5"),
        QStringLiteral("sybillleft`BIll Left`10`N`5"),
        QStringLiteral("sybillitems`BIll Items`10`N`5"),
        QStringLiteral("sybilllen`BIll Length`14440`N`5"),
        QStringLiteral("sybilltype`Save BillType With Bill`N`N`5"),
        QStringLiteral("syexpdays`Item expiry Days`0`C`5"),
        QStringLiteral("sypass`Password` `C`9"),
        QStringLiteral("symanpass`Manager Password` `C`9"),
        QStringLiteral("sydefftrep`Default Font for Report`Arial`C`9"),
        QStringLiteral("sydefftszrp`Default Font Size for Report`9`C`9"),
        QStringLiteral("syreprtchr`Extra spaces in right align in reports`1`C`9"),
        QStringLiteral("sygnopbalac`Difference in opbal A/c`DIFFOPBA`N`5"),
        QStringLiteral("sygncashac`Default Cash A/c`CASH `N`5"),
        QStringLiteral("sygnbankac`Default BANK A/c`BANK `N`5"),
        QStringLiteral("sygnsaleac`Default Sale A/c`SALE `N`5"),
        QStringLiteral("sygncardac`Default Credit Card A/c`CREDIT CARD `N`5"),
        QStringLiteral("sygnappac`Default Approval A/c`SELF `N`5"),
        QStringLiteral("sygnpurchac`Default Purchase A/c`PURC `N`5"),
        QStringLiteral("syrcpt`Receipt Type`S`C`5"),
        QStringLiteral("syrcpttop`Receipt Top Margin`2`C`5"),
        QStringLiteral("syrcptleft`Receipt Left Margin`1`C`5"),
        QStringLiteral("syrcptpg`Receipt Page Length`1`C`5"),
        QStringLiteral("sylettop` Letter Top margin`2`N`5"),
        QStringLiteral("syletleft` Letter Left Margin`4`N`6"),
        QStringLiteral("syletheader` Letter Header Height`4`N`7"),
        QStringLiteral("syletcenter` Letter Center Height`4`N`8"),
        QStringLiteral("syletdata` Letter DataLoad Height`4`N`8"),
        QStringLiteral("syletfooter` Letter Footer Height`4`N`9"),
        QStringLiteral("syconstop`Consign.Bill Top margin`2`N`5"),
        QStringLiteral("sylkallprev`Lock All previous Entries`N`C`5"),
        QStringLiteral("sylklstnody`Lock All previous Entries upto last days`-1`C`5"),
        QStringLiteral("syprogtype`Program Type` `C`5"),
        QStringLiteral("SYLMCACODE`Fill Second Account by default`Y`C`1"),
        QStringLiteral("sylmclosing`Ask for Ledger wise Closing Date`N`C`10"),
        QStringLiteral("syqryrq`Require Query Log File`Y`C`1"),
        QStringLiteral("sydruglic`Show Drug License No. in Ledger Account`N`C`1"),
        QStringLiteral("sycrlimit`Show Credit Limit in Ledger Account`N`C`1"),
        QStringLiteral("syisection`Show List of Sections in Item Master`N`C`1"),
        QStringLiteral("SYSERVDATE`Require DATE FROM SERVER`N`C`0"),
        QStringLiteral("syRqpic`Require Picture other than Default`N`C`0"),
        QStringLiteral("sydefpic`Default Picture Path` `C`0"),
        QStringLiteral("syrqddonly`Require only DD for bank receipt`N`C`0"),
        QStringLiteral("syconfirmpr`Don't confirm before print`N`C`0"),
        QStringLiteral("SYUTTPNO`SHOW UTTPNo. in ledger acct.`N`C`0"),
        QStringLiteral("SYVITINVOIC`Heading for valid input tax invoice`TAX INVOICE`C`0"),
        QStringLiteral(
            "SYINVITINVO`Heading for invalid input tax invoice`RETAIL INVOICE/CASH MEMO/BILL`C`0"),
        QStringLiteral("syisnegstck`Show negative stock also`N`C`0"),
        QStringLiteral("sysrdclient`Default client` `C`1"),
        QStringLiteral("sysrdsac`Default Sale Return A/c` `C`1"),
        QStringLiteral("sysrdconsul`Default consultant` `C`1"),
        QStringLiteral("sysrdroomno`Default Room No.` `C`1"),
        QStringLiteral("sysrstaxcat`Default Sales tax category` `C`1"),
        QStringLiteral("sysrcredita`Default Sales Credit Acct.` `C`1"),
        QStringLiteral("SYSrBLANK`Allow blank expiry date`N`C`20"),
        QStringLiteral("SYPAYABLEAT`Discount PAYABLE AT ` `C`20"),
        QStringLiteral("SYORDERBILL`Sale Order/Purchase Order bill type `W`C`1"),
        QStringLiteral("syvatenable`Vat Enabled`Y`C`20"),
        QStringLiteral("shwcnname`Show Consultant in perform By report`Y`C`1"),
        QStringLiteral("shwtstnames`Show Test Name in perform By report`N`C`1"),
        QStringLiteral(
            "reqsctitot`Required Sample Collection Time In Test Turn Around Report`N`C`1"),
        QStringLiteral("SYSRCBA`Required Check By Before Approval`N`C`1"),
        QStringLiteral("SYRADICC`Remove Approval Details In Case Of Any Change`N`C`1"),
        QStringLiteral("showapprep`Show Only Approved Report in Web`N`C`1"),
        QStringLiteral("reqhdipdr`Hide IPD Reports In Web`N`C`1"),
        QStringLiteral("txtrptld`Show Report Of Last No of days`0`C`1"),
        QStringLiteral("shwrptld`Show Report of Last Days`N`C`1"),
        QStringLiteral("sysetpwd`Password for Settings`TEMVOK`C`9"),
    };
}

QStringList PrintSettingDefinitions() {
    return {
        QStringLiteral("sydefftrep`Default Font for Report`Arial`C`9"),
        QStringLiteral("sydefftszrp`Default Font Size for Report`9`C`9"),
        QStringLiteral("syreprtchr`Extra spaces in right align in reports`1`C`9"),
        QStringLiteral("syrepltnum`Left allign numerics`N`C`9"),
        QStringLiteral("syrepltfnt`Font of numeric in leftallign`Courier New`C`9"),
        QStringLiteral("syrepltsz`Size of numeric in left allign`9`C`9"),
        QStringLiteral("sytop` Top margin`0`N`5"),
        QStringLiteral("syleft` Left Margin`1`N`6"),
        QStringLiteral("synolpp` No of lines in Page` 72`N`7"),
        QStringLiteral("synolnpd` No of lines in Next Page Detail` 72`N`7"),
        QStringLiteral("syinseprn`Ask for printer Type indvidually`N`C`9"),
        QStringLiteral("sygnrquser`Require user/password to logon`N`C`9"),
        QStringLiteral("sybakdir`BAckup Directory` `C`20"),
        QStringLiteral("sypg12inch`Enable Page Length to 12 inches`N`C`0"),
        QStringLiteral("syrepwdlndo`Report width in No of Character`75`C`20"),
        QStringLiteral("syreprundat`Require Run Date in Every Report`N`C`20"),
        QStringLiteral("sylogdirec`Log directory` `C`20"),
        QStringLiteral("syenablelog`Enable Logs`Y`C`20"),
        QStringLiteral("syFDate`Date Format`B`C`0"),
        QStringLiteral("sycurrcomm`Comma Style in Lakhs`Y`C`10"),
        QStringLiteral("sysweekoff`Week Off`Sunday`C`10"),
        QStringLiteral("sycurrsymb`Enter Currency symbol to be used`Rs.`C`10"),
        QStringLiteral("sycurrcent`Enter Currency Cent symbol`Paise`C`11"),
        QStringLiteral("sycurrsname`Enter Currency Name to be used`Rupees`C`10"),
        QStringLiteral("syhdcommxl`Hide Commas in Excel Export`N`C`10"),
        QStringLiteral("cncAthMnd`Is Concession Authority Mandatory In deduction`N`C`10"),
        QStringLiteral("sydylimit`Apply day Limit`N`C`10"),
        QStringLiteral("SysRndsvch`Make Service Charge Round off`N`C`10"),
        QStringLiteral("SysModVw`For New View Of Rooms`N`C`10"),
        QStringLiteral("SysTmBil`For Time With Bill Date`N`C`10"),
        QStringLiteral("sysRMvct`For Room Vacant Date`N`C`10"),
        QStringLiteral("syfontname`Font Name`Arial`C`8"),
        QStringLiteral("syfontsize`Font Size`10`C`19"),
        QStringLiteral("sysrqSur`For Surgery Type`Y`C`10"),
        QStringLiteral("updtPathfr`Update Path for Software` `C`10"),
        QStringLiteral("syrmvdecam`Hide Decimals from Printing`N`C`10"),
        QStringLiteral("reqdisreff`Req Disable Reffer By Field`N`C`10"),
        QStringLiteral("reqhmcoll`Require Home Collection in Total Collection report`N`C`10"),
        QStringLiteral("reqzoneinbp`Req Require Zone in balance payment`N`C`10"),
        QStringLiteral("Shuptodate`Show only Web Report After Date`N`C`50"),
        QStringLiteral("uptodate`Up to Date`01/01/1900`C`50"),
        QStringLiteral("reqadhdr`Require Additional Header`N`N`5"),
        QStringLiteral("alwpsddbp`Allow user To print Customized Bill`N`N`5"),
        QStringLiteral("srcgsrgrytyp`Search Surgery On Behallf of Type`N`N`5"),
    };
}

QStringList LabSettingDefinitions() {
    return {
        QStringLiteral("LBLINKLAB`LINKING WITH QV REQUIRED`N`C`0"),
        QStringLiteral("LBMDTEST`ALLOW MODIFYING TEST `N`C`0"),
        QStringLiteral("lbsupp`Suppress investigation`N`C`0"),
        QStringLiteral("LBCONACPER`Connect Accept With Perform`N`C`0"),
        QStringLiteral("LBCONACRCTD`Connect Accept With Dos Reciept Printing`N`C`0"),
        QStringLiteral("LBCONACRCTW`Connect Accept With Windows Reciept Printing`N`C`0"),
        QStringLiteral("lbrqmrdno`Require MRD NO.`N`C`0"),
        QStringLiteral("lbnotest`No. Of Test in Patient History`5`N`0"),
        QStringLiteral("Reqrepdate`Require Rep date In Windows Receipt Format`N`N`0"),
        QStringLiteral("LBRQCAT`Require Category wise test in Accept Test`N`C`0"),
        QStringLiteral("lbrctAC`Require Auto-Receipt generation After Accepting Tests`N`C`0"),
        QStringLiteral("lbConc`Require Concession While Accepting Tests`N`C`0"),
        QStringLiteral("lbdlabno`Require Department wise Lab No.`N`C`0"),
        QStringLiteral("lbdayno`Require Lab No. On Day Basis`N`C`0"),
        QStringLiteral("lbchlabno`Allow Changing Lab No.`Y`C`0"),
        QStringLiteral("lbendelbtn`Allow Deleting Lab No.`N`C`0"),
        QStringLiteral("lbrqsampleby`Require Sample By in Accept Test`Y`C`0"),
        QStringLiteral("LBSHOWBAL`SHOW BALANCE WITH LAB NO.`N`C`0"),
        QStringLiteral("lbcashval`Show Cash Credit Value`N`C`0"),
        QStringLiteral("lbrqpay`Enable Payment Option`N`C`0"),
        QStringLiteral("lbrqPARTpay`Enable Part Payment Option`N`C`0"),
        QStringLiteral("LBPNAMEENL`Enlarge Patient name in dos print`N`C`0"),
        QStringLiteral("lbprinttyp`Printing Typ For Corvantis`W`C`0"),
        QStringLiteral("lbcutaftconc`Cut After Concession`Y`C`0"),
        QStringLiteral("lbrqseltst`Require Selective Test Printing`N`C`0"),
        QStringLiteral("lbnmnxtline`Req. Name In Next Line`N`C`0"),
        QStringLiteral("Iscolcentr`Req. CollCenter in Accept Test`N`C`0"),
        QStringLiteral("lbHeadtype`Report Header type`1`N`0"),
        QStringLiteral("lbreptyp`Require report from outside`N`C`0"),
        QStringLiteral("lbwrrefby`Wrap Ref By In Report`N`C`0"),
        QStringLiteral("lbpreRefby`Prefix Of Ref By`Dr.`C`0"),
        QStringLiteral("lbdeford`Default Order of Chkfld in Accept Test`Name`C`0"),
        QStringLiteral("SYCHKVERSION`Check Version Of Exe Before Starting`N`C`0"),
        QStringLiteral("lbdno`Require Department nos in collective Booking`N`C`0"),
        QStringLiteral("LBopvemra`Require Vemra Options`N`C`0"),
        QStringLiteral("lbjmpref`Jump from Name to Ref by`N`C`0"),
        QStringLiteral("lbrqdwise`Require Accept Test Dept Wise`N`C`0"),
        QStringLiteral("lbrctnarr`Require Narration in Receipt`N`C`0"),
        QStringLiteral("lbshowrev`Show Collection on Main`Y`C`0"),
        QStringLiteral("lbADDNEWtst`Allow New Accept Test`Y`C`0"),
        QStringLiteral("lbroconctst`Allow Round Off for Concession Amount`N`C`0"),
        QStringLiteral("lbroconcamt`Round Off Amount for Concession`1`N`0"),
        QStringLiteral("lbreqpatno`Required Patient No. in Accept Test`Y`C`1"),
        QStringLiteral("lbreqsamrc`Required Sample By Print in Lab Receipt`N`C`1"),
        QStringLiteral("lbprefixdr`Prefix Dr. before the Consultant's Name`N`C`1"),
        QStringLiteral("lbreqrctno`Required Receipt No. in Receipt`Y`C`1"),
        QStringLiteral("lbreqlabno`Required Lab No. in Receipt`Y`C`1"),
        QStringLiteral("lbcrdtcomnt`Text Printed For Credit Patients``C`0"),
        QStringLiteral("lbreqrcpanl`Required Panel in Receipt`N`C`1"),
        QStringLiteral("lbdepwisegp`Required Department Wise Groups`N`C`1"),
        QStringLiteral("syrevreplab`InterChange Labno and Date in Print`N`C`1"),
        QStringLiteral("syrqhdnmprf`Require Head Names in Profile Printing`Y`C`1"),
        QStringLiteral("sylmTordpr`Order of Tests Printing in Profile in Order of Booking`N`C`1"),
        QStringLiteral("sylmAllordT`Order of Tests Printing Order of Booking`N`C`1"),
        QStringLiteral("syreqpasset`Require Password for Setting`N`C`1"),
        QStringLiteral("syprordbook`Order of Perform Tests as in Booking`N`C`10"),
        QStringLiteral("syuseWord`Use Word for Xray/Ultrasound etc`N`C`10"),
        QStringLiteral("syfrmlhelp`Address of the Help on Formulas``C`10"),
        QStringLiteral(
            "lbcalcprog`Calculator Program for F5 (full path)`/usr/bin/gnome-calculator`C`10"),
        QStringLiteral("lbimgdir`Folder of Result Images``C`10"),
        QStringLiteral("DptCounter`Use Deaprtment Wise Lab Counter`Y`C`10"),
        QStringLiteral("UseCounter`Use Counter System`N`C`10"),
        QStringLiteral("lbrcprnstyl`Receipt Printing Style`W`C`10"),
        QStringLiteral("lbreqbktime`Time required in Booking`N`C`10"),
        QStringLiteral("sybksreqlb`Lab No required in Booking Slip`Y`C`10"),
        QStringLiteral("sybkssepbs`Separate Booking Slip for each Department in collective Booking "
                       "Slip`Y`C`10"),
        QStringLiteral("sybksreqamt`Print Test amount in Booking Slip`Y`C`10"),
        QStringLiteral("sybkshead`Print Booking Slip Heading`BOOKING SLIP`C`10"),
        QStringLiteral("lbdblclmbl`Print double column bill`N`C`10"),
        QStringLiteral("lbsiteupld`Enter web site name`localhost`C`10"),
        QStringLiteral("sycurrsymb`Enter Currency symbol to be used`Rs.`C`10"),
        QStringLiteral("sycurrcomm`Comma Style in Lakhs`Y`C`10"),
        QStringLiteral("sycurrcent`Enter Currency Cent symbol`Paise`C`11"),
        QStringLiteral("syasnation`Ask Nationality in Accept Test`N`C`12"),
        QStringLiteral("lbpatregion`Ask for Patient Name in Regional font`N`C`13"),
        QStringLiteral(
            "sysrefcut`For Booking with Sample Collection make Refer By Cut as Zero`Y`C`14"),
        QStringLiteral("syspatdob`Show Date of Birth in Accept Test`N`C`11"),
        QStringLiteral("sysadvbtn`Show Advance Information in Accept Test`N`C`11"),
        QStringLiteral("theadapprove`Require Approval Test Library Head Wise`N`C`11"),
        QStringLiteral("reqappsig`Required Approved By Signature`N`C`11"),
        QStringLiteral("reqappas`Print Approved By Signature As `Approved By`C`11"),
        QStringLiteral("apprepprit`Allow To Print Report Without Apporovals`Y`C`11"),
        QStringLiteral("syconsamt`Show Concession in Accept Test`Y`C`10"),
        QStringLiteral("sylbcntlbn`Use Counter System for LabNos`N`C`11"),
        QStringLiteral("sylbcntrct`Use Counter System for Receipts`N`C`11"),
        QStringLiteral("chnuserdat`Allow to Change the Date in Accept Test`N`C`"),
        QStringLiteral("compapprove`Require Approval Based on Complete Report`N`C`11"),
        QStringLiteral("reqaproval`Require Approval in Reports`N`C`11"),
        QStringLiteral("reqindi`Require Individual Test Rates in Receipt`N`C`11"),
        QStringLiteral("Reqrepbold`Require Bold In Draft 4 Inch Report`N`N`0"),
        QStringLiteral("reqtestcode`Require Test Code in Receipt`N`C`11"),
        QStringLiteral("reqdptno`Require Department Code in Receipt`N`C`11"),
        QStringLiteral("shwregnoas`Require to Show Registration as`N`C`11"),
        QStringLiteral("txtregno`Show Registration as`Regn No.`C`11"),
        QStringLiteral("reqbox`Require Boundry in Receipt`Y`C`11"),
        QStringLiteral("shwsdc`Show Senstivity in Diffrent Column`N`C`11"),
        QStringLiteral("shwmed`Show Medicen As`MEDICEN`C`11"),
        QStringLiteral("shwsens`Show Senstivity As`SENS`C`11"),
        QStringLiteral("shwhd1`Show Header1 As``C`11"),
        QStringLiteral("shwhd2`Show Header2 As``C`11"),
        QStringLiteral("shwfr`Show Footer As``C`11"),
        QStringLiteral("gsfont`GS Font Name`Arial`C`11"),
        QStringLiteral("gssize`GS Font Size`9`C`11"),
        QStringLiteral("frfont`Footer Row Font Name`Arial`C`11"),
        QStringLiteral("frsize`Footer Row Font Size`9`C`11"),
        QStringLiteral("reqlogorcpt`Required logo for Recipt`N`C`11"),
        QStringLiteral("shwuh`Show Upper Header As``C`11"),
        QStringLiteral("uhsz`Upper Header Font Size`10`C`11"),
        QStringLiteral("uhfont`Upper Header Row Font Name`Arial`C`11"),
        QStringLiteral("reqbill`Print Bill as``C`11"),
        QStringLiteral("reqdp`Require Duplicate caption in Receipt`N`C`11"),
        QStringLiteral("lbdosdchd1`Dos Print double column bill header1`N`C`10"),
        QStringLiteral("lbdosdchd2`Dos Print double column bill header2`N`C`10"),
        QStringLiteral("lbdosdcft1`Dos Print double column bill footer1`N`C`10"),
        QStringLiteral("lbdosdcft2`Dos Print double column bill footer2`N`C`10"),
        QStringLiteral("reqpidr`Require Patient ID in Receipt`N`C`11"),
        QStringLiteral("shwvider`Show vide instead of via in Receipt`N`C`11"),
        QStringLiteral("srchemail`Search patient with existing Email ID`N`C`11"),
        QStringLiteral("chktomailtx`Req Email Text From Setting`N`c`1"),
        QStringLiteral("txttomail`Text To Email From Setting`N`c`1"),
        QStringLiteral("isRepTime`Is Require Report Printing Time`Y`c`1"),
        QStringLiteral("BSlipstyle`BSlipstyle Booking slip Style`Normal`C`20"),
        QStringLiteral("BSliptop`BSliptop Top Margin Booking slip `0.1`C`10"),
        QStringLiteral("BSlipbtm`BSlipbtm Bottum margin Booking slip `0.1`C`10"),
        QStringLiteral("BSliplft`BSliplft Left Margin Booking slip `0.1`C`10"),
        QStringLiteral("BSliprgt`BSliprgt Right Margin Booking slip `0.1`C`10"),
        QStringLiteral("BSliphdhgt`BSliphdhgt Header Height Booking slip `1`C`10"),
        QStringLiteral("BSlipfthgt`BSlipfthgt Footer Height Booking slip `1`C`10"),
        QStringLiteral("BSlipsfnts`BSlipsfnts Font Size Booking slip `9`C`10"),
    };
}

void DefineGeneralSettings() {
    EnsureSettings(GeneralSettingDefinitions());
    // An older database may hold its passwords in clear; from here on they are hashes.
    try {
        ProtectSecretSettings();
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("Error in Setting tunning variables ") + e.description(),
                   ui::Critical);
        LogError(QStringLiteral(" Inside tunning vars "), false, 1, &e);
    }
}

void DefinePrintSettings() {
    EnsureSettings(PrintSettingDefinitions());
}

void DefineLabSettings() {
    EnsureSettings(LabSettingDefinitions());
}

}  // namespace core
