#pragma once
#include <QWidget>

#include "app/core/ShownRecord.h"

class QFrame;
class QLineEdit;
class QPushButton;
namespace rtf {
class RichTextBox;
}

namespace testlib {

// "Collection Centre Master": a collection centre's code and name with the
// receipt header and footer (RTF) its bookings print.
class frmcollcentmast : public QWidget {
    Q_OBJECT
public:
    explicit frmcollcentmast(QWidget* parent = nullptr);

    void enable_txt();
    void disable_txt();

    void loadScreen();
    // Shows the centre of the code box; the fields stay as they are for a
    // code no centre has.
    void showCentre();
    void Add_Click();
    void Edit_Click();
    void Back_Click();
    void Next_Click();
    void List_Click();
    // False when the centre was refused or not stored (the user told).
    bool OK_Click();
    void Cancel_Click();
    void Del_Click();
    void updateBlock(rtf::RichTextBox* box);

    bool isEditing() const;

private:
    void report(const QString& what, const std::exception& e);
    void moveTo(const char* sql);

    // The boxes' texts under their columns.
    core::RecordTexts boxTexts() const;

    bool adding_ = false;
    // The centre as stored when shown, and its boxes as they showed it.
    core::ShownRecord shown_;
    core::RecordTexts boxesShown_;
    QLineEdit* tcode_;
    QLineEdit* tname_;
    rtf::RichTextBox* rtb1_;
    rtf::RichTextBox* rtb2_;
    QFrame* fraBrowse_;
    QFrame* fraEdit_;
};

}  // namespace testlib
