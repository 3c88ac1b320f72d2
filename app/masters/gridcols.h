#pragma once
#include <QString>

namespace masters {

// One column of the detail grid under the fields.
struct gridcols {
    QString colCaption;
    int colSize = 0;      // characters (x 125 twips); below 1 the grid query's column size decides
    QString colValid;     // leave hook of the cell's text editor
    QString colValidate;  // validate hook of the cell's text or number editor
    int typ = 0;          // 0 text, 1 number, 2 date, 3 drop-down list; other: no editor
    QString comboquery;   // fills the list of a typ 3 column
    bool colenable = false;

    void setGrid(const QString& xcap, int xsize, bool xenable) {
        colCaption = xcap;
        colSize = xsize;
        colenable = xenable;
    }
};

}  // namespace masters
