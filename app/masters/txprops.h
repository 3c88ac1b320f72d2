#pragma once
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace db {
class Connection;
}

namespace masters {

// The kind of editor a field got on the master screen.
enum class EditorKind { CheckBox, ColorBox, NumberBox, DatePicker, ComboBox, RichText, TextBox };

// The run-time record of one field of a built master screen: the definition's
// members plus what the screen learnt while it built the field.
struct txprops {
    int CustomWidth = 0;
    bool isColorBox = false;
    int specifiedheight = 0;
    int iFontSize = -1;
    bool isRTF = false;
    bool ischeckbox = false;
    bool AllowNegative = false;
    QString gtag;
    QString dblclickfunction;
    bool iseditable = false;
    QString comboqry;
    bool iscombo = false;
    QString cvalidate;
    QString cwhen;
    QString tip;
    int helpid = 0;
    int topp = 0;
    int lft = 0;
    QString cvalid;
    QString CURRVAL;
    QString mtable;
    QPointer<QLabel> descrpcont;
    bool Key = false;
    QPointer<QWidget> cont;
    bool VISIBLE = false;
    QString caption;
    QString FONTNAME;
    int sno = 0;
    int datatype = 0;
    QString csource;
    int lenc = 0;
    EditorKind kind = EditorKind::TextBox;
    // The column stores a password: the editor masks it.
    bool masked = false;

    // Shows in descrpcont the trimmed `name` of the mtable row whose `code` is
    // CURRVAL; a blank CURRVAL empties it without reading the database.
    void refreshDecrip(db::Connection* conn = nullptr);
};

// The editor a column of this type gets with these flags; the one order every
// routine that walks the fields decides in.
EditorKind EditorKindOf(int datatype, bool ischeckbox, bool isColorBox, bool iscombo, bool isRTF);

}  // namespace masters
