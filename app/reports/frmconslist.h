#pragma once
#include <QWidget>
#include <functional>

#include "ReferralCuts.h"

class QLabel;
class QPushButton;
class QRadioButton;
namespace ui {
class Grid;
}

namespace reports {

// "Consultants List": every consultant, marked yellow where he already has
// department cuts of the list's kind; a double-click opens his cut editor.
class frmconslist : public QWidget {
    Q_OBJECT
public:
    // Set by the opener before the list is shown: "REFER" or "PERFORM", and the
    // title. `openWindow` puts an editor where the list lives (a window of its
    // own when left empty).
    explicit frmconslist(const QString& cutfor, const QString& heading, QWidget* parent = nullptr);

    const QString cutfor, heading;
    std::function<void(QWidget*)> openWindow;

    void LoadFLEXGRID();
    void HasCuts();
    void HighLightROW(int row);
    // A key typed on the grid: the next row whose cell begins with it.
    void searchcol(int ascii);
    // Opens the editor of the current row's consultant.
    void fg1_DblClick();

    QLabel *txthead, *lblinstruction;
    QRadioButton *optcode, *optname;
    ui::Grid* fg1;
    QPushButton *cmdreload, *cmdexit;

private:
    DeptCutKind kind() const;

    bool byName_ = false;
    bool searched_ = false;
};

// The list of the performed-by cuts, as its menu entry opens it, and of the
// referred-by cuts, which no entry opens.
frmconslist* OpenConsultantList(DeptCutKind kind, const std::function<void(QWidget*)>& openWindow);

}  // namespace reports
