#pragma once
#include <QWidget>
#include <optional>

#include "Departments.h"

class QLineEdit;
class QPushButton;
class zvTextBox;
namespace rtf {
class RichTextBox;
}

namespace testlib {

// The older, smaller "Department Master": code, name, signatory and
// end-of-report texts (stored as plain text), default number and serial.
class frmdeptmast : public QWidget {
    Q_OBJECT
public:
    explicit frmdeptmast(QWidget* parent = nullptr);

    // Shows a department, or for none the message of the way the user moved
    // (forward: the last record, back: the first, else no records at all).
    void load_data(const std::optional<Department>& d, bool forward, bool back);
    // The screen as it opens: the department with the smallest code, browsing.
    void loadScreen();

    void Add_Click();
    void Edit_Click();
    void Back_Click();
    void Next_Click();
    void List_Click();
    void Delete_Click();
    // False when the department was refused or not stored (the user told).
    bool Save_Click();
    void Cancel_Click();

    bool isEditing() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFieldsEnabled(bool on);
    void editRichText(rtf::RichTextBox* box, const QString& caption, QWidget* next);
    void report(const QString& what, const std::exception& e);

    Department fromScreen() const;

    bool adding_ = false;
    // The department shown as stored, and as the screen showed it.
    std::optional<Department> stored_;
    Department shownBefore_;
    QLineEdit* Text1_;
    QLineEdit* Text2_;
    rtf::RichTextBox* RichTextBox1_;
    rtf::RichTextBox* RichTextBox2_;
    QLineEdit* Text5_;
    zvTextBox* txtslno_;
    QPushButton* cmdsave_;
    QPushButton* cmdcancel_;
};

}  // namespace testlib
