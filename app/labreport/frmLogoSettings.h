#pragma once
#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class zvTextBox;
namespace rtf {
class RichTextBox;
}

namespace labreport {

// The picture of a printed report and its place: a file, a size and offsets in
// inches, kept as the one row of a logo table and previewed over the report text
// it will stand on. The header logo, the receipt logo and the footer picture use
// the same window.
class LogoPlacementWindow : public QDialog {
    Q_OBJECT
public:
    // Reads the table and the backdrop again; runs when the window is first shown.
    void load();
    // Lays the preview out; with fromFile the Width and Height boxes first take
    // the picture's own size. True when laid out or when there is no file to show.
    bool showFileinIamgeBox(bool fromFile);
    // "&Select File": a chosen file is previewed at its own size.
    void selectFile();
    // "&Ok": stores the one row and closes; a failure leaves the window open.
    void save();

    // The picture's own size as the boxes show it: three decimals, no leading
    // zero below 1 (".750").
    static QString inchesText(double inches);

protected:
    LogoPlacementWindow(const QString& caption, const QString& title, QWidget* parent);
    virtual QString table() const = 0;
    virtual QString backdropColumn() const = 0;
    void showEvent(QShowEvent* event) override;

private:
    bool loadPicture(QString* problem);

    zvTextBox* zvleft;
    zvTextBox* zvlenht;
    zvTextBox* zvlentop;
    zvTextBox* zvlentwid;
    QLineEdit* txtLogoFile;
    QPushButton* cmdSelfile;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    rtf::RichTextBox* txtrtbox;
    QWidget* picFrame;
    QLabel* imgLogo;
    bool loaded_ = false;
    QString picturePath_;
    QImage picture_;
};

// "Logo Settings": the lab report header's logo (LogoSettings), or with chk the
// receipts' logo (LogoSettingsRcpt). Set chk before showing the window.
class frmLogoSettings : public LogoPlacementWindow {
    Q_OBJECT
public:
    explicit frmLogoSettings(QWidget* parent = nullptr);
    bool chk = false;

protected:
    QString table() const override;
    QString backdropColumn() const override;
};

// " Digital Signature Setting": the picture of the lab report footer (LogoSettingsFooter).
class frmLogoSettingFooter : public LogoPlacementWindow {
    Q_OBJECT
public:
    explicit frmLogoSettingFooter(QWidget* parent = nullptr);

protected:
    QString table() const override;
    QString backdropColumn() const override;
};

// The header logo (or with receipt the receipts' logo), modal.
void OpenLogoSettings(bool receipt, QWidget* parent = nullptr);
// The footer picture, modeless: the report settings stay usable beside it.
void OpenFooterImageSettings(QWidget* parent = nullptr);

}  // namespace labreport
