#pragma once
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class zvDate;
class zvTextBox;

namespace rtf {
class RichTextBox;
}
namespace ui {
class Grid;
}

namespace online {

// Loads a control bound to a setting: a check box ticked for a true value, a text
// or numeric box given the text, a date picker the date.
void updtcheckbox(QWidget* control, const QString& code);
// Saves a bound control's value: "Y"/"N", the text, or the date as text.
void updtvars(QWidget* control, const QString& code);

// "Web Header Footer": the web report's header, footer, logo, login and display
// settings, one row of WebReportSettings and six settings; Advance opens the
// packages of the hospital product whose out-patient reports are hidden.
class frmWebHeadFoot : public QWidget {
    Q_OBJECT
public:
    explicit frmWebHeadFoot(QWidget* parent = nullptr);

    void loadpackdata();
    void loadGridPack();

    // The settings, the row: one transaction. True when saved.
    bool save();
    void updateHeader();
    void updateFooter();
    void showPackages();
    bool savePackages();
    // F6 in the package grid.
    void deletePackage();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void enableLogo();
    void editPackage(int key);
    void endPackageEdit();
    QList<QWidget*> boundControls() const;

    rtf::RichTextBox* rtfHeader;
    rtf::RichTextBox* rtfFooter;
    QPushButton* cmdUpdateHeader;
    QPushButton* cmdUpdateFooter;
    QCheckBox* chkshowonly;
    QCheckBox* chkdays;
    zvTextBox* zvdays;
    QCheckBox* chkhdipd;
    QCheckBox* chkwebrepsetting;
    zvDate* zvuptodate;
    QLineEdit* txtwebreff;
    QRadioButton* optpatno;
    QRadioButton* optpcode;
    QRadioButton* optboth;
    QCheckBox* chkreqlogo;
    zvTextBox* zvlogoheight;
    zvTextBox* zvlogowid;
    zvTextBox* zvLogoTop;
    zvTextBox* zvlogoleft;
    QPushButton* cmdadv;
    QGroupBox* frmpack;
    ui::Grid* fgpack;
    QLineEdit* txtpack;
    QCheckBox* chkhidepack;
    QPushButton* cmdsavepack;
    QPushButton* cmdcancelpack;
    QPushButton* cmdsave;
    QPushButton* cmdcancel;
    bool saved_ = false;
};

// The older variant, which nothing opens: header, footer, logo, login and address.
class frmwebreport : public QWidget {
    Q_OBJECT
public:
    explicit frmwebreport(QWidget* parent = nullptr);
    bool save();

private:
    rtf::RichTextBox* rtfHeader;
    rtf::RichTextBox* rtfFooter;
    QCheckBox* chkreqlogo;
    zvTextBox* zvlogoheight;
    zvTextBox* zvlogowid;
    zvTextBox* zvLogoTop;
    zvTextBox* zvlogoleft;
    QLineEdit* txtwebreff;
    QRadioButton* optpatno;
    QRadioButton* optpcode;
    QRadioButton* optboth;
};

}  // namespace online
