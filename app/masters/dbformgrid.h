#pragma once
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "MasterDefinition.h"
#include "app/core/LabKey.h"
#include "app/core/RowSave.h"
#include "app/core/ShownRecord.h"
#include "platform/base/Value.h"
#include "txprops.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class zvDate;
class zvTextBox;

namespace db {
class Recordset;
}
namespace ui {
class Grid;
}
namespace rtf {
class RichTextBox;
}

namespace masters {

class MasterDetailGrid;
class RecordsetModel;
struct MasterRowEdit;

// The generic master screen: edits one row at a time of a single table, from a
// definition handed over before build() runs. Build is explicit, so the order
// in which a definition sets the members does not matter. Its parts live apart:
// construction in dbformgrid.cpp, records and the buttons that move between them
// in dbformgridRecords.cpp, saving and deleting in dbformgridSave.cpp, field
// events and keys in dbformgridFields.cpp, the detail grid in MasterDetailGrid.
class dbformgrid : public QWidget {
    Q_OBJECT
public:
    explicit dbformgrid(QWidget* parent = nullptr);
    ~dbformgrid() override;

    // The hand-over (set before build()).
    bool tmpnewvar = false;
    QString helpfilename;
    bool showmultientryscreen = false;
    bool hasGrid = false;
    bool showPrintButton = false;
    bool hideadd = false;
    bool hideEDit = false;
    bool hidedel = false;
    int MAXREC = 2000;
    bool hidesidegrid = false;
    bool updateIsuploaded = false;
    QString RSETTYPE = QStringLiteral("S");
    double LEFTLABELWIDTH = 1800;
    bool removepreventry = true;
    GridColumnDefs gridProps;
    bool gridht = false;
    ListColumns rsFields;
    QString tabname;
    QString WhereClause;
    QString Orders;
    FieldDefs fldcoll;
    bool newentry = false;
    QPointer<QWidget> newret;
    QString formCAPTION;
    QString deforder;
    QString hlp;
    QString helptopic;
    QString Tag;  // the master's record-hook tag

    // Built state.
    std::shared_ptr<db::Recordset> RS1;
    std::shared_ptr<db::Recordset> rsGrid;
    bool indisblget = false;
    bool addnew = false;
    QString squery;
    std::vector<txprops> contcol;

    // Builds the screen from the definition; false when it could not (the
    // reason was shown), in which case the screen is of no use and is closed by
    // its opener.
    bool build();
    bool isBuilt() const { return built_; }

    // Record actions (the buttons).
    void New_Click();
    void Edit_Click();
    void Back_Click();
    void Next_Click();
    void List_Click();
    void Delete_Click();
    void Exit_Click();
    void OK_Click();
    void cancel_Click();
    void Cmdprint_Click();
    void cmdmulti_Click();
    void doNewEntry();
    void refrgrid();
    void OPENRECORDSETFORM();
    void ShowRecord(const QString& code = {});
    void showHelp();
    // Moves the list pane, the help strip and the status band to the window's edges.
    void resizeme();
    // The activation step: a one-new-entry screen shows its initialising window
    // once, at its first activation.
    void Form_Activate();

    // Detail grid: starts editing the current cell with a typed character (32
    // for a double click), and lays a cell editor over the current cell.
    void mshflexgrideditcall(int k);
    void MSHFlexGridEdit(QWidget* editor, int k);

    // True while a row is added or edited (the edit bar is shown).
    bool inEntry() const;
    QString statusText() const;
    int recordCount() const { return recordCount_; }
    // Editors by kind and element number (from 1), nullptr when there is none.
    QLineEdit* textBox(int sno) const;
    zvTextBox* numberBox(int sno) const;
    zvDate* datePicker(int sno) const;
    QComboBox* comboBox(int sno) const;
    QCheckBox* checkBox(int sno) const;
    QLabel* colorBox(int sno) const;
    rtf::RichTextBox* richTextBox(int sno) const;
    // The field record of an editor (its tag), or nullptr.
    txprops* fieldOf(const QWidget* editor);
    // The detail grid and its cell editors.
    MasterDetailGrid& details() const { return *details_; }
    ui::Grid* detailGrid() const;
    QLineEdit* txtedit() const;
    zvTextBox* gridzvtext() const;
    zvDate* gridzvdate() const;
    QComboBox* gridcombo() const;
    // The cell editor on show, or nullptr.
    QWidget* openCellEditor() const;
    QTableView* listGrid() const { return dataGrid_; }
    // The key of the row on show ("" without one).
    QString currentKey() const;
    // Moves RS1 to the row of this code (as the database compares codes).
    bool moveToCode(const QString& code);
    // Runs the validate hook of an editor as leaving it would; false keeps the focus.
    bool validateField(QWidget* editor);
    // What OK hands the master's records routine of the record on show: an addition's
    // every column, an edit's changed columns (MasterRowEdit), with the upload flags and
    // the password boxes sealed; false when a password could not be sealed (the user
    // told). `savedKey` is the code the record is saved under.
    bool rowEdit(MasterRowEdit& edit, QString& savedKey);
    // The codes of the detail grid's rows (its first column), as it holds them now and
    // as it showed them with the record.
    QStringList detailCodes() const;
    const QStringList& shownDetailCodes() const { return shownDetails_; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFixedControls();
    void buildField(txprops& f, int& y, int& k);
    QLabel* newLabel(const QString& text);
    void setStatus(const QString& text);
    // Fits the list's code and name columns (or the widths the user left) and the pane.
    void fitListPane();
    QList<int> listWidths() const;
    void showBrowseState();
    void keepFocusInScreen();
    // A record hook failed: says so and goes back to the record on show.
    void hookFailed();
    // Shows the record RS1 moved to; when it cannot be read, RS1 goes back.
    void showMovedRecord(int previousPosition);
    void showEntryState();
    void bindList();
    void EnableEditors();
    void DisableEditors();
    void setNavigationEnabled(bool on);
    void clearEditors();
    base::Value editorValue(const txprops& f) const;
    void showValue(txprops& f, const base::Value& v);
    void callFocusHook(QWidget* editor, bool entering);
    void handleKeyDown(int& key, int shift);
    void escapePressed();
    bool writeRow(QString& savedKey);
    // What the editors hold, each field as the text of its value.
    core::RecordTexts editorTexts() const;
    // The statement that reads one record by its code, as the screen shows it.
    QString recordSql() const;
    bool refuseKey(const QString& key);
    void requeryList(const QString& keepKey);
    void handBack(const QString& text);
    void showPicture(const QString& path);
    void onListRowChanged();
    void openRichText(rtf::RichTextBox* box);
    // The colour dialog of a colour box.
    void chooseColour(QLabel* box);
    // A date picker's enter and leave hooks for a focus event; false when the
    // widget is no box of a date picker.
    bool dateFocusEvent(QWidget* box, bool in);
    int keyField() const;

    bool built_ = false;
    int leftShift_ = 0;  // twips the caption column grew by for its widest caption
    int recordCount_ = 0;
    bool recordShown_ = false;    // the last ShowRecord found its row
    bool askingToClose_ = false;  // the close question is on screen
    int closings_ = 0;            // closes carried out, to tell one made under the question
    int listWidth_ = 2900;        // twips the list pane's columns need
    QList<int> fittedWidths_;     // the list's column widths as fitListPane left them
    QString currentOrder_;
    QString recordQuery_;
    QString listQuery_;
    QString editKey_;  // key of the row being edited
    // Fields whose stored value was Null when shown and whose editor still shows
    // the stand-in value: saved as Null again.
    std::vector<std::optional<base::Value>> nullShown_;
    // The password boxes of the shown row, by field, and the row's code they are
    // stored under.
    std::map<size_t, core::StoredPasswordField> passwords_;
    QString shownCode_;
    // The shown row as stored, and its editors as they showed it: an edit writes
    // only the fields whose editors changed, and none that another desk changed
    // since.
    core::ShownRecord shownRecord_;
    core::RecordTexts shownEditors_;
    QStringList shownDetails_;

    QFrame* frame1_ = nullptr;
    QFrame* frame2_ = nullptr;
    QFrame* frame3_ = nullptr;
    QFrame* frmtopHelp_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* list_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* exit_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* multi_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* statusCaption_ = nullptr;
    QLabel* rccount_ = nullptr;
    QLabel* image1_ = nullptr;
    QFrame* shape1_ = nullptr;
    QFrame* shape2_ = nullptr;
    QTableView* dataGrid_ = nullptr;
    RecordsetModel* model_ = nullptr;
    MasterDetailGrid* details_ = nullptr;
    QPointer<zvDate> datePickerWithFocus_;
    QPointer<QWidget> tmpnew_;

    std::vector<QLineEdit*> text_;
    std::vector<zvTextBox*> numbers_;
    std::vector<zvDate*> dates_;
    std::vector<QComboBox*> combos_;
    std::vector<QCheckBox*> checks_;
    std::vector<QLabel*> colours_;
    std::vector<rtf::RichTextBox*> rich_;
    std::vector<QLabel*> labels_;
};

}  // namespace masters
