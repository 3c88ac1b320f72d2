#pragma once
#include <QString>

namespace masters {

// One field of a master screen as a definition describes it. The members keep
// the system's names; the defaults are what every definition passes unless it
// says otherwise.
struct FldProps {
    int CustomWidth = 0;       // width of a combo box in twips; 0 = from the column size
    bool isColorBox = false;   // a numeric column shown as a colour box
    int specifiedheight = 0;   // height of the caption label; the rows below move down
    int iFontSize = -1;        // font size of a text box, used above 8
    bool isRTF = false;        // a text column edited as rich text
    QString gtag;              // spare
    QString dblclickfunction;  // hook of the bulk-edit grid on Enter or double click
    bool iseditable = true;    // the bulk-edit grid lets the user change the column
    QString comboqry;          // a select whose first column fills the combo box
    bool ischeckbox = false;   // a numeric column edited as a check box
    bool AllowNegative = false;  // a numeric column that may hold a negative number
    bool iscombo = false;      // a text column edited with a drop-down list
    int lasttop = 0;           // row number as AddFieldDef counts it
    QString cvalidate;         // validate hook; "name{parameter" hands the parameter over
    QString cwhen;             // enter hook
    int topp = 0;              // 0 = the row below the previous field, n = row n
    int lft = 0;               // left edge of the caption label on an explicit row
    QString tip;
    int helpid = 0;
    QString cvalid;  // leave hook
    QString mtable;  // table whose `name` describes the typed code
    bool VISIBLE = true;
    bool Key = false;  // the master's code column
    QString FLDNAME;
    QString caption;
    QString FONTNAME = QStringLiteral("Arial");
};

}  // namespace masters
