#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "ReportPeriod.h"
#include "app/printing/tabular/ReportJob.h"
#include "controls/printframe/IReportHost.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class PrintFrame;
class zvDate;
class zvTextBox;

namespace reports {

// Where a report screen's job goes. Left empty, to RunTabularReport; a bench sets
// it to walk the rows without rendering them.
struct ReportServices {
    std::function<void(int outputKind, const printing::ReportColumns& columns,
                       const printing::ReportJob& job)>
        runJob;
};
ReportServices& reportServices();

// What leaving a master code box looks the code up in.
struct CodeBoxPick {
    QString keyColumn, table, listQuery, orderColumn, orderableColumns;
    QString caption = QStringLiteral("Search form");
    bool whenEmpty = false;  // an empty box opens the list too
    QString nameTable;       // the table whose name the label beside the box shows
    // The list query as it stands when the box is left, where it follows other boxes.
    std::function<QString()> listQueryNow;
};

// A multi-select pick list that always opens (the code is one that never exists):
// every code ticked, in the list's order of ticking; none after Esc.
struct SeveralCodesPick {
    QString neverCode, keyColumn, table, listQuery, orderColumn, orderableColumns, caption,
        columnWidths;
};
QStringList PickSeveral(QWidget* form, const SeveralCodesPick& pick);

// The frame every report screen shares: the From and To date pickers, the screen's
// own filters below them, the output frame, and the hidden "Adjust Widths" panel of
// width boxes that F5 shows and hides. Esc closes from any control; Enter moves on.
// What the user typed is remembered in tagmemo at the close and put back at the
// next opening (check boxes and option buttons open as designed).
//
// A screen adds its filters and width boxes in its constructor, then calls
// finishLoad(), and builds its report in report(kind).
class ReportScreen : public QWidget, public IReportHost {
    Q_OBJECT
public:
    ~ReportScreen() override;

    zvDate* zvDate1 = nullptr;
    zvDate* zvDate2 = nullptr;
    PrintFrame* PrintFrame1 = nullptr;
    QGroupBox* Frame1 = nullptr;

    void printReport(int outputKind) override;
    // The whole days between the two pickers.
    ReportPeriod period() const;

protected:
    ReportScreen(const QString& name, const QString& caption, const QString& keysLabel,
                 QWidget* parent = nullptr);

    virtual void report(int outputKind) = 0;

    // The rows of the screen's own filters, under the dates: a caption and a control
    // (and, where given, a third widget beside it).
    void addFilter(const QString& caption, QWidget* control, QWidget* beside = nullptr);
    // The caption label of a filter row.
    QLabel* filterCaption(QWidget* control) const;
    QPushButton* addButton(const QString& name, const QString& caption);
    // The "Department" frame: All, or the Selected ones that the button beside them
    // picks (enabled only while Selected is); `pick` runs on the button's click.
    struct DepartmentChoice {
        QRadioButton *all, *selected;
        QPushButton* pick;
    };
    DepartmentChoice addDepartmentChoice(const std::function<void()>& pick);
    // A code box with its pick list; with a nameTable, a label beside it named
    // `labelName` that shows the code's name.
    QLineEdit* addCodeBox(const QString& name, const QString& caption, const CodeBoxPick& pick,
                          const QString& labelName = {});
    QLabel* nameLabel(const QLineEdit* box) const;
    zvTextBox* addWidthBox(const QString& name, const QString& caption,
                           const QString& defaultWidth);
    // The remembered values over the defaults; then the output frame calls this screen.
    void finishLoad();

    void setEscapeCloses(bool on) { escapeCloses_ = on; }
    void setF5ShowsWidths(bool on) { f5Widths_ = on; }
    // A screen that remembers nothing: its values are not stored at the close.
    void setRemembersValues(bool on) { remembers_ = on; }
    // A screen without a period: the two pickers and their captions are not shown.
    void hideDates();
    // F5: the width panel shown when hidden, hidden when shown.
    virtual void toggleWidths();
    // The window grown or shrunk to what its controls now need.
    void fitWindow();
    // A key the frame does not handle itself (set to 0 when taken).
    virtual void screenKey(int& /*key*/, int /*shift*/) {}
    void setEnterAsTab(bool on);

    // The width a box holds, as AddReportColumn takes it (blank counts as 0).
    static base::Value widthOf(const zvTextBox* box);
    // The standard call: grand total, page numbers, wrapped texts, the recordset
    // closed at the end.
    static printing::ReportJob standardJob(db::Recordset& rs, const QString& title);
    static void run(int outputKind, const printing::ReportColumns& columns,
                    const printing::ReportJob& job);
    // A select with bound values, remembered for the error log.
    static db::Recordset openReport(const QString& sql, const db::Params& params);
    // Appends "(?,?,...)" to `sql`, one mark per value, and the values to `params`.
    static void addBoundList(QString& sql, db::Params& params, const QStringList& values);
    // A code as the database matches it, core::TrimUpper of its text, as UTF-8: the
    // key of a cell (a plain code without a text made of it) or of a text.
    static std::string codeKey(const db::Recordset& rs, int row, int field);
    static std::string codeKey(const QString& code);
    // The distinct keys of `keys`, sorted, and the place of each of `keys` among them:
    // the keys are compared in the sort alone, none looked up again.
    struct DistinctKeys {
        std::vector<std::string> sorted;
        std::vector<int> placeOf;  // in the order of `keys`
    };
    static DistinctKeys distinctKeys(const std::vector<std::string>& keys);
    // The names of the patients of these codes (keys sorted and distinct, as codeKey
    // gives them), as UTF-8 at the codes' places; `named` is false where the patient
    // table lacks the code or the patient has no name. Read by the table's key: a
    // period's new patients lie together at the top of the codes, so they come as one
    // range from its highest code down, for at most twice as many rows as codes are
    // asked (a patient who came back years later does not stretch the read over the
    // history); the codes that read leaves are read by code, 500 a statement.
    struct PatientNames {
        std::vector<std::string> utf8;
        std::vector<char> named;
    };
    static PatientNames patientNames(const std::vector<std::string>& codes);
    // A cell of many rows read once, without the recordset keeping a value of it:
    // its text, or its UTF-8 in place where the recordset keeps it so (it lasts as
    // long as the recordset; any other cell is put into `own` through its text).
    static QString peekText(const db::Recordset& rs, int row, int field);
    static QByteArray peekUtf8(const db::Recordset& rs, int row, int field, QByteArray& own);

    void closeEvent(QCloseEvent* event) override;

private:
    void validateCodeBox(QLineEdit* box, const CodeBoxPick& pick);

    QGridLayout* filters_;
    QGridLayout* widths_;
    int filterRows_ = 0;
    int widthCount_ = 0;
    bool escapeCloses_ = true;
    bool f5Widths_ = true;
    bool remembers_ = true;
    bool closing_ = false;
    bool saved_ = false;
};

}  // namespace reports
