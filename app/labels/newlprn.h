#pragma once
#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "LabelPage.h"
#include "platform/base/Collection.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class zvTextBox;

namespace labels {

// The dots an inch label pages are drawn at for a printer (by default the
// program's): what its queue reports (a 300 dpi label printer gets bars of whole
// 300 dpi dots), else the resolution stored with the label printer's choice, else
// kLabelDotsPerInch (decided: the common thermal printer's).
int LabelPrinterDpi();
int LabelPrinterDpi(const QString& queue);

// The label printing engine. The automatic use: set labname, labquery and the
// others, then Load(): it selects printerName, reads the label and the records and
// prints them (or hands them to the preview), every page a print job of its own.
// Shown with neither, it is the interactive screen of the designer's Print command:
// a label, a data table with a range of one field, an order and hand-picked records.
class newlprn : public QWidget {
    Q_OBJECT
public:
    explicit newlprn(QWidget* parent = nullptr);
    ~newlprn() override;

    base::Collection collcount;  // kept for the print request; not read
    int labelqty = 0;            // copies a record; 0 or less: one
    QString printerName;         // blank keeps the program's printer
    int strow = 0;               // first cell's row on the first page; 0: the box
    int stcol = 0;               // its column; 0: the box
    int pagewait = 1;            // pages between two questions whether to go on
    QString labname;
    QString labquery;
    db::Params recordParams;  // values bound to labquery's "?" marks, when it has any
    bool forPreview = false;
    double noofitemperlabel = 0;

    db::Connection* lconn;  // whose tables the screen lists and picks from

    QLineEdit* labsel;     // "Label"
    QComboBox* ttabname;   // "Data Table"
    QComboBox* tfield;     // "Field"
    QLineEdit* tfldfrom;   // "From"
    QLineEdit* tfldto;     // "To"
    QComboBox* torderby;   // "Order by"
    zvTextBox* tstartrow;  // "Starting row"
    zvTextBox* tstartcol;  // "Starting col"
    zvTextBox* twaitpage;  // "Wait after Pages"
    zvTextBox* tnoitem;    // "No. of labels per item"
    QLabel* labelprcap;
    QPushButton* BtnSelrecords;  // "Select Records"
    QPushButton* Command4;       // "Edit Qty"
    QPushButton* Command3;       // "&Show Printer"
    QPushButton* Command1;       // "&Print"
    QPushButton* Command2;       // "&Preview"
    QPushButton* cmdexit;        // "&Exit"
    QFrame* Frame1;              // "Additional Options"
    QLineEdit* txtzerobalance;

    // Where each finished page goes: by default a PDF job on the program's printer.
    // True when the printer took it; otherwise the reason in `error`.
    std::function<bool(const QByteArray& pdf, QString* error)> sendPage;
    // Whether pages sent by this job still wait in the printer's queue without
    // printing (held, or the queue stopped): only then does the job ask the user,
    // once, to let them print before more are sent. By default the queue of the
    // pages the default sendPage sent is asked.
    std::function<bool()> pagesWaiting;

    // Algorithm A, the window's loading: the automatic job when labname and labquery
    // are both set. True when every label reached the printer (or the preview took
    // the job); false when nothing was to print by that label, a statement failed,
    // the printer refused a page or the user stopped at the question between pages.
    bool Load();
    // Prints the job opened by Load (F).
    bool formmain();
    // Hands the job to the label preview (H).
    void PreviewForm();

    // The screen's statement: "select " + fldnames (blank: "*") + " from " + the data
    // table, its range and record selection as conditions, and " order by " + the
    // order column when one is chosen. The names are the catalogue's spelling of
    // what allowprin accepted.
    QString getquery(const QString& fldnames) const;
    // Prepares the job of the label in "Label" from the screen, storing the screen's
    // statement as the label's query first.
    void entqy();
    // The data table and the field name a table and a column of the catalogue (and
    // the order column, when given); otherwise says which to choose and moves there.
    bool allowprin();

    void Command1_Click();       // Print
    void Command2_Click();       // Preview
    void Command3_Click();       // Show Printer
    void Command4_Click();       // Edit Qty
    void BtnSelrecords_Click();  // Select Records
    void cmdexit_Click();

    // The field checks as the focus leaves (or enters) the boxes.
    void labselLeft();
    void ttabnameLeft();
    void tfieldLeft();
    bool rangeEntered();
    void rangeLeft(QLineEdit* box);
    void startLeft();

    // The record selection's condition ("" when none was made).
    const QString& recordSelection() const { return selection_; }

    // Pages sent by the last job, and why it stopped short (empty when it did not).
    int pagesSent() const { return pagesSent_; }
    const QString& lastError() const { return lastError_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildScreen();
    void wireKeys();
    // The catalogue's spelling of a table (views included) or of a column of the
    // data table; "" when it has none of that name.
    QString knownTable(const QString& name) const;
    QString knownColumn(const QString& name) const;
    QStringList rangeConditions() const;

    LabelJob job_;
    QString queue_;            // where the default sendPage sends this job's pages
    std::vector<int> jobIds_;  // the print system's jobs of those pages
    bool opened_ = false;
    int pagesSent_ = 0;
    QString lastError_;
    QStringList tables_;
    QStringList columns_;  // of the data table, as the catalogue lists them
    QString selection_;
    bool hasCode_ = false;
    bool keysWired_ = false;
};

// The label preview that PreviewForm hands its job to: the preview window
// (`newprn`) by default.
std::function<void(const LabelJob&)>& labelPreview();

// Sends one label page to the program's printer as a job of its own; false with the
// reason in `error` when there is no printer or it refused the page. `jobId` gets
// the print system's number of the job.
bool PrintLabelPageOnProgramPrinter(const QByteArray& pdf, QString* error, int* jobId = nullptr);

// True when the statement is one SELECT: no second statement after a semicolon and
// no comment, outside quoted texts and names.
bool IsSingleSelect(const QString& sql);
// Opens a label's records. A stored query runs only when it is one SELECT; any
// other is refused, logged and said, and nothing of it runs.
bool OpenLabelRecords(db::Recordset& records, const QString& query, const db::Params& params = {});
// A job of the stored label of that code: its sheet, its items and the records of
// `query`, or of the sheet's own query when `query` is blank (a label without a
// query has no records). False when there is no such label (the job's sheet code
// stays blank) or the query was refused.
bool OpenLabelJob(const QString& code, const QString& query, LabelJob& job,
                  const db::Params& params = {}, db::Connection* conn = nullptr);

}  // namespace labels
