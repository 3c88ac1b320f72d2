#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class zvDate;

namespace labreport {

// "Print Reports": prints or previews the lab reports of a range of lab numbers,
// of chosen patients (MRD numbers) or of a range of patient codes, in Windows or
// text mode.
//
// Controls: Option1 "LAB NO.", Option2 "MRD NO.", Option3 "PATIENT CODE";
// zvDate1, zvDate2, Text1, Text2 (lab numbers); zvDate3, zvDate4, Text4, Text3
// (patient codes); Command6 "&Select Patient no"; printcombo (Windows, Draft);
// Command1 "Print", Command4 "Preview", Cmdsettings "&Settings",
// cmdcustomheader "Custom Header", searchbut "Search".
class testsupto : public QWidget {
    Q_OBJECT
public:
    explicit testsupto(QWidget* parent = nullptr);
    ~testsupto() override;

    enum class Mode { LabNumbers, Patients, PatientCodes };
    Mode mode() const;
    void setMode(Mode mode);

    // The commands; a test drives them as the buttons do.
    void Print_Click();
    void Preview_Click();
    void SelectPatients_Click();
    void Settings_Click();
    void CustomHeader_Click();
    void Search_Click();
    // The lab numbers the chosen selection gives, in lab number order.
    QStringList selectedLabNumbers();
    // The look-ups made when a box is left.
    void lookUpLabNumber(QLineEdit* box);
    void lookUpPatientCode(QLineEdit* box);

    // MRD numbers chosen with "Select Patient no".
    QStringList selectedPatients;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool commonChecks(bool preview);
    bool printTypeWindows() const;
    void printTypeChosen(int index);
    void run(bool preview);
    void lookUp(QLineEdit* box, QLineEdit* copyTo, zvDate* fromDate, zvDate* toDate,
                const QString& keyColumn, const QString& listQuery);

    QRadioButton *Option1, *Option2, *Option3;
    // The controls of each selection, shown with it.
    std::vector<QWidget*> labControls, patientControls;
    zvDate *zvDate1, *zvDate2, *zvDate3, *zvDate4;
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    QPushButton *Command6, *Command1, *Command4, *Cmdsettings, *searchbut;
    QLabel* cmdcustomheader;
    QComboBox* printcombo;
    bool comboLoading = false;
    bool closing_ = false;  // from the close until the window shows again
};

}  // namespace labreport
