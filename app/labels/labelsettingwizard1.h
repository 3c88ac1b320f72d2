#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/base/Error.h"

class QPushButton;
class QRadioButton;

namespace labels {

// "Label Setting Wizard", step 1: the source of a new label's fields (patients,
// consultants or lab bookings). One window for the program's whole run; every
// showing starts again from "Patients" and no fields.
class labelsettingwizard1 : public QDialog {
    Q_OBJECT
public:
    static labelsettingwizard1& instance();

    QString tabname = QStringLiteral("PATIENT");
    QStringList mycoll;  // the fields picked in step 2
    // What stopped step 2 from opening, for the caller to report.
    std::optional<base::Error> failure;

    QRadioButton* Option1;  // "Patients"
    QRadioButton* Option2;  // "Consultants"
    QRadioButton* Option3;  // "LabBookings"
    QPushButton* Command1;  // "&Next"
    QPushButton* Command2;  // "&Cancel"

    int exec() override;
    void Command1_Click();
    void Command2_Click();

private:
    explicit labelsettingwizard1(QWidget* parent = nullptr);
};

}  // namespace labels
