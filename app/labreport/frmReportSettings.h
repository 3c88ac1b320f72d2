#pragma once
#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>

#include "ReportSettingBindings.h"
#include "ReportSettingsServices.h"

class QGridLayout;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
namespace rtf {
class RichTextBox;
}
namespace ui {
class Grid;
}

namespace labreport {

// The header-position boxes: the left and width of each patient-block column.
inline constexpr const char* kHeaderPositionBoxes[] = {"txt1lft", "txt1wd", "txt2lft", "txt2wd",
                                                       "txt3lft", "txt3wd", "txt4lft", "txt4wd"};

// "Report Settings": the laboratory's editor of every report setting, of the rich
// texts of the lab report and the receipt, and of the text-mode report heading.
// Every setting control is a row of ReportSettingBindings(); the window keeps
// what it loaded, so "&OK" writes only what the user changed.
class frmreportsettings : public QWidget {
    Q_OBJECT
public:
    explicit frmreportsettings(QWidget* parent = nullptr);

    // Fills every control from the report settings in memory and the two layout
    // tables; a failed table read is reported once and the rest still loads.
    void loadexistingdata();
    // The opening: first tab, loading, sample grid, the length of the line boxes.
    void openWindow();

    // "&OK": checks the layout, writes the changed settings in one transaction and
    // reloads the settings in memory; True when it wrote (or had nothing to write)
    // and closed. A refusal or a failure is reported once and the window stays.
    bool saveSettings();
    // The settings whose value on screen differs from the one loaded: code, value.
    QList<QPair<QString, QString>> changedSettings() const;
    // The check of the layout boxes: "" when they make a usable page, else why not.
    QString layoutProblem() const;
    // "&Restore Factory Settings": asks, needs a manager or the settings password,
    // then rewrites every report setting in one transaction and shows the window
    // again on its first tab.
    void restoreFactorySettings();
    void exitWindow();
    void previewClicked();

    // The layout sample grid from the header-position boxes, and back.
    void fillSampleGrid();
    void readSampleGrid();
    // Leaving the result width box: False (and a message) when it is outside 1 to 3.
    bool checkResultWidth();

    // The value a control stands for, as "&OK" writes it.
    QString valueOf(const SettingBinding& b) const;
    QWidget* control(const QString& name) const { return controls_.value(name); }
    QTabWidget* tabs() const { return SSTab1; }

protected:
    // Esc, the close box and the program's end ask before changed settings are
    // dropped; Exit and a save close at once.
    void closeEvent(QCloseEvent* event) override;

private:
    void closeAtOnce();
    bool closingAtOnce_ = false;
    bool closed_ = false;
    void buildWindow();
    QWidget* makeControl(const SettingBinding& b, QWidget* parent);
    void placeTabControls(int tab, QGridLayout* layout, QWidget* page);
    QWidget* buildPage(int tab);
    void addTabExtras(int tab, QGridLayout* layout, QWidget* page, int& row);
    // False when the control refuses the value (a colour beyond 32 bits): it
    // keeps what it showed.
    bool showValue(const SettingBinding& b, const QString& value);
    void captionBoxFollows(const SettingBinding& b);
    void loadRichTexts(QStringList& problems);
    void limitLineBoxes();
    void nextTab();
    void tabChanged(int index);
    void wireButton(QPushButton* b, const std::function<void()>& action, bool available);
    void wireTextButtons();
    void storeText(const std::function<void()>& store);
    QPushButton* button(const char* name, const QString& caption, QWidget* parent);

    QTabWidget* SSTab1 = nullptr;
    QPushButton* Command1 = nullptr;   // &OK
    QPushButton* Command2 = nullptr;   // E&xit
    QPushButton* Command37 = nullptr;  // Preview
    QPushButton* Command25 = nullptr;  // &Restore Factory Settings
    rtf::RichTextBox* headerBox = nullptr;
    rtf::RichTextBox* Footerbox = nullptr;
    rtf::RichTextBox* rtb1 = nullptr;
    rtf::RichTextBox* rtb2 = nullptr;
    rtf::RichTextBox* adhdrbox = nullptr;
    QPlainTextEdit* doshead = nullptr;
    ui::Grid* FG1 = nullptr;

    QHash<QString, QWidget*> controls_;
    QHash<QString, QString> loaded_;  // control name -> its value as loaded
    bool fillingGrid_ = false;
    QString gridSource_;  // the header positions the grid shows
    QString headerPositions() const;
    bool inWizard_ = false;
    int lastTab_ = 0;
};

}  // namespace labreport
