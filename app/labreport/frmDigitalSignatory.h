#pragma once
#include <QDialog>
#include <QImage>
#include <QString>
#include <optional>

#include "app/testlib/DepartmentServices.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class zvTextBox;

namespace labreport {

// The digital signature of one department: its picture, the size and place it
// prints at, stored in QV_DigtSign. Opened modally by the department master for
// the department in its code box.
class frmDigitalSignatory : public QDialog {
    Q_OBJECT
public:
    explicit frmDigitalSignatory(QWidget* parent = nullptr);

    // Set by the opener before the window is shown.
    QString dcode;
    // Read by the opener: True unless "Save" or "Delete" changed the stored
    // signature, so the opener's preview only ever shows what is stored.
    bool quit = true;
    // The preview's stretch state when the window closed.
    bool ISSTRECH = false;
    // True after "Change Picture" until "As It Is" copied the picture's own size
    // into the size boxes.
    bool IsFrist = false;
    // After "Delete": the department has no signature any more.
    bool deleted = false;

    // The preview as the window holds it, and its size in screen pixels.
    QImage picture() const { return picture_; }
    QSize pictureSize() const;

    // The steps behind the buttons, for the buttons and for tests.
    void changePicture();
    void ApplyStretchOption();
    void ResizePreview();
    void SaveSignatureRow();
    void deleteClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void LoadSignatureRow();
    void showPicture();

    QScrollArea* Picture1;
    QLabel* picdigital;
    zvTextBox* zvleft;
    zvTextBox* zvlentop;
    zvTextBox* zvlentwid;
    zvTextBox* zvlenht;
    QRadioButton* optasitis;
    QRadioButton* optStrech;
    QPushButton* cmdPhoto;
    QPushButton* cmdsave;
    QPushButton* cmdDelete;
    QPushButton* cmdcancel;
    QLabel* lblPhoto;
    QLabel* lblCode;
    QLabel* Label4;

    QImage picture_;
    bool pictureChanged_ = false;
    // Where the printed signature goes is the report settings' choice; the row's
    // stored value is kept as it stands.
    bool locawithsignatory_ = false;
    bool loaded_ = false;
};

// The department master's "&Set Digital Sign": behind the manager right or the
// settings password, the window for the department; what the master's preview
// is to show afterwards, or nothing when the stored signature did not change.
std::optional<testlib::DepartmentServices::Signature> OpenDigitalSignatory(QWidget* parent,
                                                                           const QString& dcode);

}  // namespace labreport
