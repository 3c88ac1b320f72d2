#pragma once
#include <QDialog>
#include <QString>

#include "app/core/ShownRecord.h"
#include "platform/ui/EntryWatch.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class zvTextBox;

namespace testlib {

// The composite's own row: adds a profile, group or health package, or edits
// one (code, name, rate, department, report time, serial number, narration).
// Shown modally; the load runs when it first shows.
class FRMADDPROFILE : public QDialog {
    Q_OBJECT
public:
    explicit FRMADDPROFILE(QWidget* parent = nullptr);

    QString code;  // the composite to edit; empty: a new one
    QString typ;   // "PR" profile, "GP" group, "PK" package

    void load();
    bool tcode_Validate();
    void tdept_Validate();
    // "&OK": saves and closes; false when nothing was saved.
    bool Command1_Click();

    QLabel* Label1;
    QLineEdit* tcode;
    QLineEdit* tname;
    zvTextBox* trate;
    QLineEdit* tdept;
    zvTextBox* trptime;
    zvTextBox* aksno;
    QPlainTextEdit* tnarr;
    QPushButton* Command1;
    QPushButton* Command2;

    // The heading of a kind code ("Profiles", "Groups", "Health Packages"; "" for others).
    static QString KindHeading(const QString& kind);
    // The flag column of a kind code ("ISPF", "ISGRP", "ISPKG"; "" for others).
    static QString KindFlag(const QString& kind);

protected:
    void showEvent(QShowEvent* event) override;
    // Esc and the close box ask before typed work is dropped; Exit drops it at once.
    void reject() override;

private:
    // The columns the editor keeps, and its boxes' texts under them.
    static const QStringList& compositeColumns();
    core::RecordTexts boxTexts() const;

    bool loaded_ = false;
    bool editing_ = false;
    // The composite as stored when shown, and the boxes as they showed it.
    core::ShownRecord shown_;
    core::RecordTexts boxesShown_;
    bool exitClicked_ = false;
    ui::EntryWatch entry_;
};

}  // namespace testlib
