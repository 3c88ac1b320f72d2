#pragma once
#include <QWidget>
#include <optional>

#include "Departments.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class zvTextBox;

namespace testlib {

class DepartmentReportPages;

// "Department Master": one department of table dept at a time, with its
// reporting type, numbering switches, tax percent and, on the pages below,
// its report texts, page set-up, widths and digital signature.
class FrmDepartmentMaster : public QWidget {
    Q_OBJECT
public:
    explicit FrmDepartmentMaster(QWidget* parent = nullptr);

    // The buttons.
    void Add_Click();
    void Edit_Click();
    void Back_Click();
    void Next_Click();
    void List_Click();
    void Delete_Click();
    void Ok_Click();
    void Cancel_Click();

    void ShowLastDepartment();
    // Shows the department of the code now in "Code" (a blank screen when
    // there is none), then browse mode.
    void LoadDepartment();
    // Stores the department; false when it was refused or failed (the user
    // told), the entry then stays open.
    bool SaveDepartment();

    bool isEditing() const { return editing_; }
    bool isAdding() const { return adding_; }
    DepartmentReportPages* pages() const { return pages_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ClearDepartmentFields();
    void SetDepartmentEditMode(bool editing);
    void fillphoto();
    // Back and Next: the neighbouring code, or the message at the end.
    void moveTo(QString (*neighbour)(const QString&, db::Connection*), const QString& atTheEnd);
    Department fromScreen() const;
    // A failure of a handler: logged, shown with the error details window.
    void reportFailure(const QString& intro, const base::Error& e);

    bool editing_ = false;
    bool adding_ = false;
    // The department shown as stored, and as the screen showed it.
    std::optional<Department> stored_;
    Department shownBefore_;

    QLineEdit* txtcode_;
    QLineEdit* txtname_;
    QLineEdit* txtdno_;
    QLineEdit* txtdsno_;
    QLabel* lbldsno_;
    QLineEdit* txtsno_;
    zvTextBox* txttax_;
    QCheckBox* chkspecific_;
    QCheckBox* chknotinuse_;
    QFrame* fraType_;
    QRadioButton* optTabular_;
    QRadioButton* optParagraph_;
    DepartmentReportPages* pages_;
    QFrame* fraBrowse_;
    QFrame* fraEdit_;
    QPushButton* cmdadd_;
    QPushButton* cmdedit_;
    QPushButton* cmdback_;
    QPushButton* cmdnext_;
    QPushButton* cmdlist_;
    QPushButton* cmddelete_;
    QPushButton* cmdexit_;
    QPushButton* cmdok_;
    QPushButton* cmdcancel_;
};

}  // namespace testlib
