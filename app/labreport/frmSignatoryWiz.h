#pragma once
#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace rtf {
class RichTextBox;
}

namespace labreport {

// The signatory block of each department (dept.Signatory, printed at the foot
// of its lab reports), one department at a time, changed through the
// application's rich-text editor.
class frmSignatoryWiz : public QDialog {
    Q_OBJECT
public:
    explicit frmSignatoryWiz(QWidget* parent = nullptr);

    // Fills the department list; the department is each entry's data, never
    // read back out of the shown text.
    void LoadCombo();
    // The rich-text editor on a text, with the two placeholders offered as
    // details; the edited text, or nothing when the user left the editor.
    std::optional<QString> showrtfform(const QString& text);
    // "Change Signatory" (also a double-click in the signatory box).
    void changeSignatory();

    // The department shown, "" for none.
    QString shownCode() const { return code_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowDepartmentSignatory(const QString& code);
    bool SaveDepartmentSignatory(const QString& code, const QString& text);
    void departmentChosen(int index);

    QLabel* lblHead;
    QComboBox* cmbList;
    QLabel* lblCode;
    QLabel* lblDepartent;
    rtf::RichTextBox* txtRichSignatory;
    QPushButton* Command5;
    QPushButton* Command4;

    QString code_;
    QString stored_;  // the shown department's signatory as stored
};

// Opens a new signatory wizard: modally (the report settings editor's
// Signatory tab) or beside the other windows (the wizard start page).
void ShowSignatoryWizard(QWidget* parent, bool modal);

}  // namespace labreport
