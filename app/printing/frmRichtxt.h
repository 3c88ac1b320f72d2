#pragma once
#include <QDialog>
#include <QStringList>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class zvTextBox;

namespace rtf {
class RichTextBox;
}
namespace ui {
class Grid;
}
namespace masters {
struct RichTextEditorArgs;
}

namespace printing {

// The one window in which the system edits formatted text: the opener sets the
// members, shows the window and reads txtrtf back after it closed. The window's
// commands live in files of their own by their subjects: files, printing and the
// toolbar, formatting and the clipboard (frmRichtxtCommands), find, replace and
// the spell check (frmRichtxtFind), the details and the test-library update
// (frmRichtxtDetails).
class frmRichtxt : public QDialog {
    Q_OBJECT
public:
    explicit frmRichtxt(QWidget* parent = nullptr);
    ~frmRichtxt() override;

    // In: the text to edit. Out: after OK the box's RTF ("" for a box without
    // visible text); after Exit or a close what the opener set.
    QString txtrtf;
    double maxwid = 10920;  // the box's width in twips, kept within 2000 .. 10200 at loading
    QString TESTCODE;
    bool detcapvisible = false;
    std::array<QString, 12> det;
    std::array<QString, 12> detcap;
    QStringList Colldetcap;
    // The number (1 .. 10) of the test's detail that "Update Test Library"
    // replaces as the opener gave it; 0: the detail chosen in the details list.
    int viewno = 0;
    bool dettab = false;
    // Whether the window was left with OK.
    bool acceptedWithOk() const { return leftWithOk_; }

    // Sets the members from an opener's arguments.
    void setArguments(const masters::RichTextEditorArgs& args);
    // Loading: every showing loads the window afresh from its members.
    void Form_Load();

    // The commands, by their handlers' names, so that tests and the toolbar
    // reach the same code.
    void cmdok_Click();
    void cmdcancel_Click();
    void cmdnew_Click();
    void cmdopen_Click();
    void cmdsave_Click();
    void PRINTTXT();
    void toolbarButtonClick(const QString& tag);
    void cmd_bold_Click();
    void cmd_italic_Click();
    void cmd_underline_Click();
    void cmd_left_jus_Click();
    void cmd_right_jus_Click();
    void cmd_color_Click();
    void cmd_bullet_Click();
    void cmdCopy_Click();
    void cmdCut_Click();
    void cmdPaste_Click();
    void cmdspecial_Click();
    void cmdspecialchar_Click(int index);
    void cmdfind_Click();
    void cmdreplace_Click();
    void cmdspell_Click();
    void Cmdcopydetail_Click();
    void cmdupdate_Click();

    // The RTF or plain text's plain text, as the hidden box gives it.
    QString PlainTextOf(const QString& text);
    // The number of the test's detail that the update replaces now (0: none).
    int updateViewNumber() const;

    rtf::RichTextBox* rtb1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    // The test's ten details as the library stored them when the list was filled.
    std::array<QString, 10> storedDetails_;
    void buildWindow();
    void buildToolbar();
    void buildFindFrame();
    void buildDetailsFrame();
    void buildSpecialCharacters();
    void Form_Resize();
    void Form_KeyDown(int& keyCode, int shift);
    void rtb1_KeyDown(int keyCode);
    void rtb1_SelChange();
    void fontcombo_Click();
    void sizecombo_Click();
    void saveToChosenFile(bool emptyAfterwards, bool sayWhenCancelled);
    void FillDetailGrid();
    void ShowDetailPreview();
    void showUpdateButton();
    int blanksOfKeys() const;

    // Controls by the system's names.
    QToolBar* Toolbar1 = nullptr;
    QFrame* Frame1 = nullptr;
    QComboBox* fontcombo = nullptr;
    QComboBox* sizecombo = nullptr;
    QPushButton* cmdspecial = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdcancel = nullptr;
    QFrame* Frame2 = nullptr;
    QLineEdit* txtfind = nullptr;
    QLineEdit* txtreplace = nullptr;
    QPushButton* cmdfind = nullptr;
    QPushButton* cmdreplace = nullptr;
    QCheckBox* Check1 = nullptr;  // Match Case
    QCheckBox* Check2 = nullptr;  // Find whole word only
    QGroupBox* Frame4 = nullptr;
    ui::Grid* fg1 = nullptr;
    rtf::RichTextBox* Detailtxt = nullptr;
    QComboBox* cmbdetail = nullptr;
    QPushButton* Cmdcopydetail = nullptr;
    QFrame* Frame8 = nullptr;
    QPushButton* cmdupdate = nullptr;
    QGroupBox* Frame6 = nullptr;
    zvTextBox* zvspaces = nullptr;
    QFrame* frmadvance = nullptr;
    rtf::RichTextBox* RichTextBox1 = nullptr;

    bool loading_ = false;
    bool focusPending_ = false;
    bool leftWithOk_ = false;
    bool updateFrameWanted_ = false;
};

// A fresh editor window on the arguments, shown modally: the text as the
// window leaves it, with `edited` false after Exit, Esc or the close box.
QString EditInRichTextWindow(const masters::RichTextEditorArgs& args, QWidget* parent,
                             bool* edited);

// The program's one shared editor of the main menu's "Richtextbox".
frmRichtxt* SharedRichTextWindow();

// The text without the blanks at its two ends (only blanks: line breaks stay).
QString TrimSpaces(const QString& text);

// Registers the editor for every screen that edits formatted text.
void RegisterRichTextEditor();

}  // namespace printing
