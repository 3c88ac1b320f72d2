#pragma once
#include <QString>

namespace printing {

// One fixed-width cell of a text report line: the value aligned in `length`
// characters, underlined or double-struck with the printer's codes, then the
// filler. A caller keeps one per column and sets CURRVAL for every line.
class spaceset {
public:
    int length = 0;
    QString FILLER;
    int height = 0;
    bool VISIBLE = false;
    QString CURRVAL;
    bool BOLD = false;
    QString CURRTYPE = QStringLiteral("C");
    bool REQDEC = false;
    QString KeyStr;
    bool showzero = true;
    bool UNDERLINE = false;
    int DECIMALPLACES = -1;
    qint32 leftpos = 0;
    qint32 WIDTHCELL = 0;
    QString SecondLine;

    QString RETSTRING(bool showinstringform = false, bool FORCaptionPurpose = false) const;
    QString RETSTRINGSecondLine(bool showinstringform = false) const;

private:
    QString cell(const QString& value, bool showinstringform, bool forCaption) const;
};

}  // namespace printing
