#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace masters {

class dbformgrid;
struct RichTextEditorArgs;

// What the masters need of subsystems that are linked after them (the shell's
// rights and window frame, the report designer, the report settings): the
// start-up hands the functions over, so this library names none of their
// headers. Each has a plain default for a program (or test) that set none.
struct MasterServices {
    // Whether the user may do an operation (0 view, 1 add, 2 modify, 3 delete)
    // in an area (3 = masters). Default: allowed.
    std::function<bool(int area, int operation)> isActionAllowed;
    // A report setting's value. Default: "".
    std::function<QString(const QString& code)> getReportValue;
    // Shows a freshly built master screen. Default: a window of its own.
    std::function<void(dbformgrid* screen)> showScreen;
    // The master report designer of the Print button.
    std::function<void(const QString& query, const dbformgrid& screen)> showReportDesigner;
    // The application's rich-text editor: the RTF text and a window caption in,
    // the edited RTF text out. Default: a plain rich-text box in a dialog.
    std::function<QString(const QString& rtfText, const QString& caption)> openRichTextEditor;
    // The same editor with its list of detail texts to copy into the text; when
    // not set, the editor above opens without them.
    std::function<QString(const QString& rtfText, const QString& caption,
                          const QStringList& details)>
        openRichTextEditorWithDetails;
    // The editor on all of its arguments: the text as the editor leaves it, with
    // `edited` false after Exit. Not set: the editors above.
    std::function<QString(const RichTextEditorArgs& args, QWidget* parent, bool* edited)>
        richTextEditor;

    // The postings of the accounting tables' masters (the accounts subsystem):
    // a ledger's opening-balance voucher replaced, an item's opening stock
    // posted, a stock bill taken back. Not set: the hooks that post say so.
    std::function<void(const QString& acode, double balance, const QString& side)>
        createOpeningBalanceVoucher;
    std::function<void(const QString& icode, const QString& account, double quantity)>
        createOpeningStock;
    std::function<void(const QString& billNo, const QString& tc, const QString& icode)>
        reverseBillStock;
};

MasterServices& masterServices();

bool MasterActionAllowed(int operation);
QString MasterSetting(const QString& code, const QString& defaultValue);

}  // namespace masters
