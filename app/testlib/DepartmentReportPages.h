#pragma once
#include <QTabWidget>
#include <vector>

#include "Departments.h"

class QCheckBox;
class QLabel;
class QPushButton;
class zvTextBox;
namespace rtf {
class RichTextBox;
}

namespace testlib {

// The department's report furniture below its record fields: eleven pages of
// header, footer, signatory and end-of-report texts (RTF) with their web
// variants (plain text), the page set-up, the column widths and the digital
// signature. Six pages are hidden; their values still load and save.
class DepartmentReportPages : public QTabWidget {
    Q_OBJECT
public:
    enum Page {
        Header,
        Footer,
        Detail,
        SignatoryPage,
        EndOfReport,
        WebHeader,
        WebFooter,
        WebSignatory,
        WebEndOfReport,
        DigitalSignature,
        SeparateWidth
    };

    explicit DepartmentReportPages(QWidget* parent = nullptr);

    // The pages' values into and out of a department.
    void showDepartment(const Department& d);
    void storeInto(Department& d) const;
    // Empties the texts, the page set-up and the heights (web heights "0")
    // and unticks "Has Digital Signature"; the widths and the picture stay.
    void clearTexts();
    void setEditing(bool on);
    bool isEditing() const { return editing_; }

    // The department's stored signature, or none (the picture is hidden and
    // the size line keeps the last size).
    void showSignature(const std::optional<DepartmentSignature>& s);
    void showSignaturePicture(const QImage& picture, bool stretched, QSize size);
    QString signatureSizeLine() const;

    // The buttons' work, callable without a click.
    void editBlock(rtf::RichTextBox* block, bool withDetails);
    void restoreDefaultSettings();
    void setDigitalSign(const QString& code);

    rtf::RichTextBox* block(Page page) const;

signals:
    // "&Set Digital Sign" was pressed: the screen hands its code to setDigitalSign.
    void digitalSignRequested();

private:
    QWidget* page(const char* caption);
    // A page of one text block with its editor button and, when asked, a height box.
    rtf::RichTextBox* textPage(const char* caption, const char* blockName, const char* buttonName,
                               const char* buttonCaption, bool withDetails,
                               const char* heightCaption = nullptr,
                               const char* heightName = nullptr, zvTextBox** height = nullptr);
    zvTextBox* numberBox(QWidget* parent, const char* name);
    void addEditorButton(QWidget* parent, const char* name, const char* caption,
                         rtf::RichTextBox* target, bool withDetails);
    void onTabClicked(int index);
    void writeSizeLine();

    bool editing_ = false;
    std::vector<QWidget*> editable_;  // what the mode switch enables

    rtf::RichTextBox* rtbheader_;
    rtf::RichTextBox* rtbfooter_;
    rtf::RichTextBox* rtbsignatory_;
    rtf::RichTextBox* rtbeor_;
    rtf::RichTextBox* rtbwebhead_;
    rtf::RichTextBox* rtbwebfoot_;
    rtf::RichTextBox* rtbwebsignatory_;
    rtf::RichTextBox* rtbwebeor_;
    zvTextBox* txtheaderh_;
    zvTextBox* txtfooterh_;
    zvTextBox* txtwebheaderh_;
    zvTextBox* txtwebfooterh_;
    zvTextBox* txttop_;
    zvTextBox* txtleft_;
    zvTextBox* txtbottom_;
    zvTextBox* txtright_;
    zvTextBox* txtpageh_;
    zvTextBox* txtpagew_;
    zvTextBox* txtnamewid_;
    zvTextBox* txtresultwid_;
    zvTextBox* txtunitwid_;
    zvTextBox* txtnorrange_;
    QCheckBox* chkdigsign_;
    QCheckBox* chksepwidth_;
    QLabel* picdigital_;
    QLabel* lblimgsize_;
    QPushButton* cmdsignatory_;
    QPushButton* cmdeor_;
    QPushButton* cmdsetdigital_;
    bool stretched_ = false;
};

}  // namespace testlib
