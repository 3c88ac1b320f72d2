#include "ReportSettingBindings.h"

#include <QHash>
#include <QStringList>

#include "app/core/Conversions.h"

namespace labreport {
namespace {

using K = SettingKind;
using R = TickRule;

// Appends rows to the frame being filled.
class Rows {
public:
    void frame(int tab, const char* group) {
        tab_ = tab;
        group_ = group;
    }
    SettingBinding& add(SettingBinding b) {
        b.tab = tab_;
        b.group = group_;
        rows.push_back(b);
        return rows.back();
    }
    // A check box, and beside it the caption box it unlocks.
    SettingBinding& check(const char* control, const char* code, const char* caption,
                          R rule = R::YAnyCase, const char* captionBox = nullptr,
                          const char* captionCode = nullptr) {
        SettingBinding b{control, code, K::CheckBox, rule};
        b.caption = caption;
        b.captionBox = captionBox;
        add(b);
        const std::size_t at = rows.size() - 1;
        if (captionBox) text(captionBox, captionCode, "").newLine = false;
        return rows[at];
    }
    SettingBinding& text(const char* control, const char* code, const char* caption) {
        SettingBinding b{control, code, K::TextBox};
        b.caption = caption;
        return add(b);
    }
    SettingBinding& number(const char* control, const char* code, const char* caption,
                           bool asNumber, int decimals = 2) {
        SettingBinding b{control, code, K::NumberBox, R::None, asNumber};
        b.caption = caption;
        b.decimals = decimals;
        return add(b);
    }
    SettingBinding& swatch(const char* control, const char* code, const char* caption = "") {
        SettingBinding b{control, code, K::Swatch};
        b.caption = caption;
        return add(b);
    }
    // A font sample with its size box, and where the item has them its colour
    // swatch and its bold or underline box, on one line.
    void font(const char* sample, const char* fontCode, const char* caption, const char* size,
              const char* sizeCode, bool sizeAsNumber = false, const char* swatchBox = nullptr,
              const char* colourCode = nullptr, const char* box = nullptr,
              const char* boxCode = nullptr, const char* boxCaption = nullptr,
              R rule = R::YAnyCase) {
        SettingBinding f{sample, fontCode, K::FontSample};
        f.caption = caption;
        add(f);
        SettingBinding s{size, sizeCode, K::SizeBox, R::None, sizeAsNumber};
        s.newLine = false;
        add(s);
        if (swatchBox) swatch(swatchBox, colourCode).newLine = false;
        if (box) check(box, boxCode, boxCaption, rule).newLine = false;
    }

    std::vector<SettingBinding> rows;

private:
    int tab_ = 0;
    const char* group_ = "";
};

// The controls whose code is part of the window's design carry no description.
SettingBinding& fixed(SettingBinding& b) {
    b.tooltip = false;
    return b;
}

std::vector<SettingBinding> buildBindings() {
    Rows r;
    // "&Header"
    r.frame(0, "");
    r.check("chkrqhd", "lbrqhd", "Require Header");
    r.check("chkrqbd", "lbrqbrd", "Require Border").newLine = false;
    r.check("chkbrdpname", "lbbdpname", "Require Investigation Border");
    r.check("chkrqheadfirst", "lbrqhfpg", "Require Header only on First Page").newLine = false;
    r.check("chklogo", "lbrqlogo", "Require Logo");
    r.frame(0, "Patient Details");
    r.check("chkname", "lbrqname", "Print Name As", R::YAnyCase, "txtname", "lbasname");
    r.check("chkreffby", "lbrqreffby", "Print Reff By As", R::YAnyCase, "txtreffby", "lbasreffby")
        .newLine = false;
    r.check("chkdate", "lbrqdate", "Print Date As", R::YAnyCase, "txtdate", "lbasdate");
    r.check("chkregno", "lbrqregno", "Print LAB No. As", R::YAnyCase, "txtregno", "lbasregno")
        .newLine = false;
    r.check("chksex", "lbrqsex", "Print Sex As", R::YAnyCase, "txtsex", "lbassex");
    r.check("chkpanel", "LBrqpanel", "Print Panel As", R::YExact, "txtpanel", "LBaspanel").newLine =
        false;
    r.check("chkage", "lbrqage", "Print Age As", R::YAnyCase, "txtage", "lbasage");
    fixed(r.check("chkmobileno", "ispriMobil", "Print Mobile No", R::YesWord, "txtmobileno",
                  "mobileas"))
        .newLine = false;
    fixed(r.rows.back());
    r.check("chksampl", "lbrqsmptm", "Print Sample Time", R::YExact, "txtsampletime", "lbassamtme");
    r.check("chkreqsampletype", "lbrqsamtyp", "Print Sample Type", R::YAnyCase, "txtsampletype",
            "typsampas")
        .newLine = false;
    r.check("chkbloodsource", "lbrqBloSor", "Print Blood Source", R::YAnyCase, "TxtBloodSource",
            "bloodsoras");
    r.check("chkinvesti", "lbrqInv", "Print Investigtion (Clinical Details)", R::YAnyCase,
            "txtinvesti", "InvestiCap")
        .newLine = false;
    r.check("chkfname", "lbrqfname", "Print Father's Name As", R::YAnyCase, "txtfname",
            "lbasfname");
    r.check("chktelno", "lbrqtelno", "Print Telephone No As", R::YAnyCase, "txttelno", "lbastelno")
        .newLine = false;
    r.check("chkrctno", "lbrqrctno", "Print Recipt No. As", R::YAnyCase, "txtrctno", "lbasrctno");
    r.check("chkprofile", "lbrqpfl", "Print Profile As", R::YAnyCase, "txtprofile", "lbaspfl")
        .newLine = false;
    r.check("chkpatno", "lbrqpatno", "Print Patient No. As", R::YAnyCase, "txtpatno", "lbaspatno");
    r.check("chkreg", "lbrqqvpat", "Print Regn No. As", R::YExact, "txtreg", "lbasqvpat").newLine =
        false;
    r.check("chkNationality", "lbrqnation", "Print Nationality", R::YExact, "txtNationality",
            "lbasnation");
    r.check("chkprinted", "lbrqpdate", "Printed Date ", R::YAnyCase, "txtprinted", "pdateas")
        .newLine = false;
    fixed(r.check("chkreqTotalTest", "lbreqtotal", "Print Total No of Tests As  ", R::YesWord,
                  "txtTotalTestas", "lbastotal"));
    fixed(r.rows.back());
    r.check("Chkdateofbirth", "lbrqdob", "Print Date of Birth").newLine = false;
    fixed(r.text("txtlocation", "pdflocapat", "Location Of PDF File Saving"));

    // "&Detail Part"
    r.frame(1, "Normal Values");
    r.swatch("lnormal", "lbnoclr");
    r.check("chknobold", "lbnobold", "Bold").newLine = false;
    r.check("chknoul", "lbnoul", "Underline").newLine = false;
    r.frame(1, "Abnormal Values");
    r.swatch("labnormal", "lbabclr");
    r.check("chkabBold", "lbabbold", "Bold").newLine = false;
    r.check("chkabul", "lbabul", "Underline").newLine = false;
    r.check("chkabast", "lbabast", "*").newLine = false;
    r.frame(1, "Detail Font and Colours");
    r.font("lfont", "lbfntdt", "Font Of Detail", "tfont", "lbszedt");
    r.swatch("ltnamecolor", "lbcltname", "Testname");
    r.check("chktnameBl", "lbrqbltst", "Bold").newLine = false;
    r.swatch("lunitcolor", "lbclunits", "UnitsColor");
    r.check("chkunitBl", "lbrqblunt", "Bold").newLine = false;
    r.swatch("lrangecolor", "lbclnorng", "RangeColor");
    r.check("chkrangeBl", "lbrqblnrg", "Bold").newLine = false;
    r.frame(1, "Pages");
    r.check("chkhdsepPage", "lbrqhdsppg", "Print Each Head on Seperate Page");
    r.check("chktraRefSepPg", "lbrqexrp", "Transfer New Head Report To Next Page (If Excessive)");
    fixed(r.check("chkcommentTogeteher", "Chktestto",
                  "Transfer Test Comments To Next Page (If Excessive)", R::YesWord));
    r.check("chkXraySepPg", "lbrqXrPg", "Print EachXray/US/Others in Seprate Page");
    r.check("chkheadrepeate", "headrepete", "Repeat the Test Head  on every Page");
    r.check("chkMergeUnit", "MergeUnit", "Merge Unit WithResult Value");
    fixed(r.check("chkreplacebr", "rembrnorm", "Remove The Brackets on Normal Range", R::YesWord));
    r.frame(1, "Column Captions");
    r.check("chktestname", "lbrqtname", "Print TestName As ", R::YAnyCase, "txttestname",
            "lbastname");
    r.check("chkresult", "lbrqresult", "Print Result As", R::YAnyCase, "txtresult", "lbasresult");
    r.check("chkunits", "lbrqunits", "Print Units As", R::YAnyCase, "txtunits", "lbasunits");
    r.check("chknormalrange", "lbrqnorng", "Print Normal Range As", R::YAnyCase, "txtnormalrange",
            "lbasnorng");
    r.check("chkDeptSnoas", "lbrqdptsno", "Print Department Sno as", R::YAnyCase, "txtDepSnoAs",
            "lbasdptsno");
    fixed(r.check("chksampleby", "IsprSampby", "Print Sample By", R::YesWord, "txtsamplebyas",
                  "SamplCap"));
    fixed(r.rows.back());
    fixed(r.check("chkreqMethod", "lbreqmethd", "Print Method As", R::YesWord, "txtmethodas",
                  "lbasMethod"));
    fixed(r.rows.back());
    r.frame(1, "All Parameter In Inches");
    r.number("txttopmargin", "lbtopmrgn", "Top Margin", true);
    r.number("txtleftmargin", "lblftmrgn", "Left Margin", true).newLine = false;
    r.number("txtRightMargin", "lbrtmrgn", "Right Margin", true);
    r.number("txtBottomMargin", "lbbotmrgn", "Bottom Margin", true).newLine = false;
    r.number("txtpght", "lbpght", "Page Height", true);
    r.number("txtpgwd", "lbpgwd", "Page Width", true).newLine = false;
    r.number("txthdht", "lbhdht", "Header Height", true);
    r.number("txtftht", "lbftht", "Footer Height", true).newLine = false;
    r.number("txtresultWD", "lbreswd", "Result Width", false);
    r.number("txthnametop", "lbhntop", "Headname Top", false).newLine = false;
    r.number("txtinvbrdtop", "lbinvbtop", "Investigation Border Top", false);
    r.number("txtdettop", "lbdettop", "Details Top", false).newLine = false;
    r.number("txtTnameWD", "lbtnamewd", "TestName Width", false);
    r.number("txtdistbettst", "LBDISBETTS", "Distance Between Tests", false).newLine = false;
    r.number("txtunitwd", "lbtUNITwd", "Unit Width", false);
    r.number("txtNormwid", "lbNORwd", "Normal Range Width", false).newLine = false;
    fixed(r.number("akpageno", "PageNofM", "Set the Page No", true));

    // "&Fonts": left column, then right column
    r.frame(2, "");
    r.font("lpatname", "lbfntpname", "Patient Name", "Tpatname", "lbszepname", false, "Ppatname",
           "lbclpname", "chkPatientlineBold", "lbnamebold", "Bold");
    r.font("linterpretations", "lbfntint", "Interpretations", "Tinterpretations", "lbszeint");
    r.font("ldetails", "lbfntcmnt", "Comments", "Tdetails", "lbszecmnt");
    r.font("lsubhead", "lbfntsh", "Subhead", "tsubhead", "lbszesh", false, "psubhead", "lbclsh",
           "chkulsubhead", "lbrqulsh", "Underline Subhead", R::YExact);
    r.font("Lheader", "lbfnthd", "Header", "theader", "lbszehd", false, "pheader", "lbclhd",
           "chkHeaderBl", "lbrqblhdr", "Bold");
    r.font("lPanelLine", "lbpnllfn", "Panel Description", "TPanelLine", "lbpnllfsz", false,
           "pPanelLine", "lbpnllfcol", "ChkPanelLineBl", "lbpnllftyp", "Bold");
    r.font("lprofile", "lbfntpfl", "Profile's Name", "Tprofile", "lbszepfl");
    r.font("lpathsign(4)", "lbfntrb", "Reff. By", "Treffby", "lbszerb", false, "PREFFBY", "lbclRB");
    r.font("lpathsign(3)", "lbfnteor", "End Of Report", "Tendrep", "lbszeeor");
    r.font("lpathsign(0)", "lbfntps", "Result", "Tpathsign", "lbszeps");
    r.font("lpathsign(1)", "lbfntft", "Footer", "Tfooter", "lbszeft");
    r.font("lmethod", "lbmthdfn", "Panel Description", "tmethod", "lbmthdfsz", false, "Pmethod",
           "lbmthdfcol", "Chkmethod", "lbmthdftyp", "Bold");

    // "Head&Name "
    r.frame(3, "");
    r.font("ltestheadname", "lbfnttname", "Test Head Name", "Ttestheadname", "lbszetname", false,
           "Ptestheadname", "lbclthname", "chkUnderLine", "luhname", "UnderLine");
    r.text("txtprnteachHd", "lbprnthd", "Print After Each Head");
    r.frame(3, "Header Positions");
    r.number("txt1lft", "lbfstlft", "First Left", false, 0);
    r.number("txt1wd", "lbfstwd", "First Width", false, 0).newLine = false;
    r.number("txt2lft", "lbscdlft", "Second Left", false, 0);
    r.number("txt2wd", "lbscdwd", "Second Width", false, 0).newLine = false;
    r.number("txt3lft", "lbthdlft", "Third Left", false, 0);
    r.number("txt3wd", "lbthdwd", "Third Width", false, 0).newLine = false;
    r.number("txt4lft", "lbfthlft", "Fourth Left", false, 0);
    r.number("txt4wd", "lbfthwd", "Fourth Width", false, 0).newLine = false;

    // "&Investigations"
    r.frame(4, "");
    r.check("ChkInv", "lbrqinvest", "Ask Investigation");
    {
        SettingBinding w{"weekdaycombo", "LBWKDYOFF", K::WeekDay};
        w.caption = "Week Day Off";
        w.tooltip = false;
        r.add(w);
    }
    r.text("txtabovinv", "lbaboveinv", "Line Above Investigation");
    r.text("txtbelowInv", "lbbelowinv", "Line Below Investigation");
    r.font("linvestigation", "lbfntinv", "Investigation", "Tinvestigation", "lbszeinv");
    r.check("chkbordershadow", "lbrqbrdsha", "Border Shadow");
    r.swatch("pborder", "lbbrdclr").newLine = false;

    // "Re&ciept"
    r.frame(6, "");
    r.check("chkreceiptat", "lbchkrcft", "Footer at Page Footer");
    r.text("txtcapreceipt", "lbcrcpcap", "Show Receipt As");
    r.check("chkdoubleprint", "lbrcpdoubl", "Double Column in Receipt Printing");

    // "Footer"
    r.frame(7, "");
    r.check("chkrqft", "lbrqft", "Require Report Footer");
    r.check("chkReqDigitalSig", "lbrqdifgsi", "Required Digital Signature");
    r.check("chkprnftatbottom", "lbrqftbot", "Print Auth. Signatory at Bottom of the Last Page");
    r.check("chkauthsignpf", "lbaspf", "Print Auth. Signatory At Every Page's Footer", R::YExact);
    {
        SettingBinding& line =
            r.number("txtrepfootline", "lbrfatline", "Report Footer Line", false, 0);
        line.allowNegative = true;
    }
    r.check("ChkPGNO", "lbrqpgno", "Require Page No at Bottom of Page", R::YExact);

    // "Culture Settings"
    r.frame(8, "");
    r.text("TxtHighSen", "lbshowhias", "Show Highly Sensitive as");
    r.text("txtmodsens", "lshowmodas", "Show Moderately Sensitive as");
    r.text("txtSlightsens", "lshowsenas", "Show Slightly Sensitive as");
    r.text("txtResistant", "lshowresas", "Show Resistant as");
    r.frame(8, "Culture Fonts");
    r.font("lblSentfont", "lculsenfnt", "Font for Sensitivity Heading", "txtSizesens", "lculsensiz",
           true, "picSens", "lculsencol");
    r.font("lblMedfont", "lculmedfnt", "Font for Culture Medicines", "txtmed", "lculmedsiz", true,
           "picMed", "lculmedcol");
    r.font("lblculheadfont", "lbculhdfnt", "Font for Culture Test Headings", "txtculthead",
           "lbculhdsiz", true, "picculthead", "lbculhdcol");
    r.font("lblcultres", "lculresfnt", "Font for Culture Test Results", "txtcultres", "lculressiz",
           true, "piccultres", "lculrescol");

    // "Additional Header"
    r.frame(9, "");
    r.check("chkreqadhd", "reqadhdr", "Show Additional Header In Report");
    return r.rows;
}

}  // namespace

const std::vector<SettingBinding>& ReportSettingBindings() {
    static const std::vector<SettingBinding> rows = buildBindings();
    return rows;
}

const SettingBinding* BindingOfControl(const QString& control) {
    static const QHash<QString, const SettingBinding*> byControl = [] {
        QHash<QString, const SettingBinding*> h;
        for (const SettingBinding& b : ReportSettingBindings())
            h.insert(QString::fromUtf8(b.control), &b);
        return h;
    }();
    return byControl.value(control);
}

const SettingBinding* BindingOfCode(const QString& code) {
    static const QHash<QString, const SettingBinding*> byCode = [] {
        QHash<QString, const SettingBinding*> h;
        for (const SettingBinding& b : ReportSettingBindings())
            h.insert(QString::fromUtf8(b.code).toUpper(), &b);
        return h;
    }();
    return byCode.value(code.trimmed().toUpper());
}

const QStringList& SettingsNotOnTheWindow() {
    static const QStringList codes{"lbmethodwd", "lblrechedh", "lblrecfoth", "lblrectop",
                                   "lblrecleft", "lblrecrht",  "lblrecbot",  "reppagesty"};
    return codes;
}

bool Ticks(TickRule rule, const QString& value) {
    switch (rule) {
        case TickRule::YAnyCase:
            return value.toUpper() == QLatin1String("Y");
        case TickRule::YExact:
            return value == QLatin1String("Y");
        case TickRule::YesWord:
            return core::ToBool(QString(value));
        case TickRule::None:
            break;
    }
    return false;
}

const std::vector<FontButton>& FontButtons() {
    static const std::vector<FontButton> buttons{
        {"Command9", "lfont", "tfont"},
        {"command10", "lpatname", "Tpatname"},
        {"Command11", "linterpretations", "Tinterpretations"},
        {"Command12", "ldetails", "Tdetails"},
        {"Command13", "lsubhead", "tsubhead"},
        {"Command14", "lprofile", "Tprofile"},
        {"Command15", "lpathsign(4)", "Treffby"},
        {"Command16", "lpathsign(3)", "Tendrep"},
        {"Command17", "lpathsign(0)", "Tpathsign"},
        {"Command18", "lpathsign(1)", "Tfooter"},
        {"Command24", "Lheader", "theader"},
        {"Command28", "lPanelLine", "TPanelLine"},
        {"Command31", "lmethod", "tmethod"},
        {"Command19", "ltestheadname", "Ttestheadname"},
        {"Command20", "linvestigation", "Tinvestigation"},
        {"cmdFontSens", "lblSentfont", "txtSizesens"},
        {"Command41", "lblMedfont", "txtmed"},
        {"Command43", "lblculheadfont", "txtculthead"},
        {"Command45", "lblcultres", "txtcultres"},
    };
    return buttons;
}

const std::vector<ColourButton>& ColourButtons() {
    static const std::vector<ColourButton> buttons{
        {"Command4", "lnormal", "Color"},     {"Command5", "labnormal", "Color"},
        {"Command6", "ltnamecolor", "Color"}, {"Command7", "lunitcolor", "Color"},
        {"Command8", "lrangecolor", "Color"}, {"Command21", "Ptestheadname", "Color"},
        {"Command22", "Ppatname", "Color"},   {"Command23", "pheader", "Color"},
        {"Command29", "pPanelLine", "Color"}, {"Command30", "Pmethod", "Color"},
        {"Command34", "PREFFBY", "Color"},    {"Command35", "psubhead", "Color"},
        {"Command36", "pborder", "&Color"},   {"cmdColorSens", "picSens", "Color"},
        {"Command40", "picMed", "Color"},     {"Command42", "picculthead", "Color"},
        {"Command44", "piccultres", "Color"},
    };
    return buttons;
}

const QStringList& ReportSettingsTabCaptions() {
    static const QStringList captions{"&Header",           "&Detail Part",    "&Fonts",
                                      "Head&Name ",        "&Investigations", "Do&s Rep",
                                      "Re&ciept",          "Footer",          "Culture Settings",
                                      "Additional Header", "Signatory"};
    return captions;
}

}  // namespace labreport
