#pragma once
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class zvTextBox;

namespace core {
class HoverColours;
}
namespace rtf {
class RichTextBox;
}

namespace labreport {

// "Patient Report Setting": the page settings of the patient history report,
// one row for every workstation: the rich-text header and footer, the margins in
// inches, the rules, the row of lab numbers and two widths. OK replaces the row
// and closes; Cancel closes without writing.
class frmsetting : public QWidget {
    Q_OBJECT
public:
    explicit frmsetting(QWidget* parent = nullptr);

    void Defaultcolor();
    // The stored row into the boxes; with none they stay empty.
    void loadSettings();
    // Replaces the row by the boxes' values in one transaction, so that a failed
    // write keeps the row there was; the error goes on to the caller.
    void saveSettings();
    void Command1_Click();  // OK
    void Command2_Click();  // Cancel
    void Command3_Click();  // Change Header
    void Command4_Click();  // change Footer

    QLabel* lblheader;
    rtf::RichTextBox* rtboxhead;
    QPushButton* Command3;
    QLabel* lblfooter;
    rtf::RichTextBox* rtboxfoot;
    QPushButton* Command4;
    QCheckBox* showhorizon;
    QCheckBox* showvertical;
    QCheckBox* showlabno;
    zvTextBox* txtnwidth;
    zvTextBox* txtrwidth;
    zvTextBox* zvtextleft;
    zvTextBox* zvtexttop;
    QPushButton* Command1;
    QPushButton* Command2;

private:
    core::HoverColours* hover_;
};

}  // namespace labreport
