#pragma once
#include <QWidget>
#include <functional>

#include <vector>
#include "platform/db/Connection.h"

#include "app/core/ShownRecord.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class zvTextBox;
namespace rtf {
class RichTextBox;
}

namespace core {

// "Tunnig Settings": the manager's page-by-page editor of the laboratory's
// everyday switches. Most controls are bound to one setting each through their
// Tag (the setting's code) and are loaded and saved by one mechanism; the company
// details go to Companysetting and the booking slip header and footer to
// BookSlipFormat.
class frmLabtunset : public QWidget {
    Q_OBJECT
public:
    explicit frmLabtunset(QWidget* parent = nullptr);

    // The window's load: fonts, lists, every bound control, the slip texts and the
    // company details.
    void loadWindow();
    // The booking slip header and footer from BookSlipFormat.
    void loadData();
    // The whole save, in one transaction under the save lock: only what the user
    // changed since the window showed it is written, and nothing where another
    // workstation changed one of those since (the user is told which). False when
    // nothing was saved (reported).
    bool savedata();
    void saveClicked();
    // Loads / saves one bound control.
    void updtcheckbox(QWidget* control, const QString& code);
    void updtvars(QWidget* control, const QString& code);
    void setFontandSizeforLabel(const QString& fontName, double size, QLabel* label);
    void loadcompanysetting();
    // Writes the one Companysetting row: the stored row with the columns named
    // taken from their boxes.
    void companysetting(const QStringList& changed);
    // Edits and stores the slip header ("Header") or footer ("Footer") at once.
    void UpdateRepHeadFoot(const QString& column);
    void fourInchOk();
    void setCounterClicked();

    // The bound controls in the window's order.
    const std::vector<QWidget*>& boundControls() const { return bound_; }

    // What other subsystems offer: the rich-text editor, the counters window and
    // the receipt logo window. Without a hook the rich text stays as typed in its box.
    static void setRichTextEditorHook(
        std::function<QString(const QString& rtf, const QString& caption)> hook);
    static void setCountersWindowHook(std::function<void()> hook);
    static void setLogoWindowHook(std::function<void()> hook);

private:
    enum class Kind { Check, Text, Number, FontLabel };
    QWidget* bind(QWidget* page, const QString& code, Kind kind, const QString& caption);
    QWidget* page(const QString& title);
    void approvalToggled(QCheckBox* changed, QCheckBox* other);
    void fontClicked(QLabel* label, QLineEdit* size);
    // What the window would store now, each setting and company column as its text
    // (a company column under kCompany + its name).
    RecordTexts boxTexts() const;
    // The stored texts of the fields named, read on conn.
    RecordTexts storedTexts(db::Connection& conn, const QStringList& names) const;
    void noteShown();
    void storeOnce(const RecordTexts& edited, const QStringList& changed);

    QTabWidget* SSTab1;
    std::vector<QWidget*> bound_;
    QComboBox* cmbRcptStyle;
    QComboBox* cmbCommaStyle;
    QComboBox* cmbCurrSymbol;
    QComboBox* cmbCurrCent;
    QComboBox* cmbSlipStyle;
    rtf::RichTextBox* rtfHeader;
    rtf::RichTextBox* rtfFooter;
    QFrame* fraFourInch;
    QLabel* picSample;
    QPushButton* cmdSave;
    QPushButton* cmdExit;
    std::vector<std::pair<QString, QLineEdit*>> company_;
    // The settings and company details as stored when the window showed them.
    ShownRecord shown_;
};

// The items of "Receipt Print Style" and the letters stored for them.
QString ReceiptStyleLetter(int item);
int ReceiptStyleItem(const QString& letter);

}  // namespace core
