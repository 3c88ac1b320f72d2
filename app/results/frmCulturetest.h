#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "TESTCAPS.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class zvDate;

namespace results {

// "Perform Culture Test": the culture report of one culture test of a lab number:
// specimen, sample and report dates, organism, colony count, Gram's stain, culture
// report, sterile report and comments, and a sensitivity per antibiotic (up to 60,
// in four columns of fifteen). OK copies the boxes into the records the opener
// shares with it and adds new organism and colony-count names to their lists;
// Cancel leaves the records as they were. It writes no result row itself.
class frmCulturetest : public QDialog {
    Q_OBJECT
public:
    explicit frmCulturetest(QWidget* parent = nullptr);
    ~frmCulturetest() override;

    std::shared_ptr<CultClass> cultureResult;
    std::shared_ptr<MedCollection> cultmedcoll;
    QStringList colSpec;
    std::array<QString, 10> Int;  // the test's detail texts for the editor
    bool boolOk = false;

    static constexpr int kRows = 60;

    QComboBox* cboSpec;
    zvDate* SDate;
    zvDate* RDate;
    QComboBox* cboOI;
    QComboBox* txtCC;
    QLineEdit* txtgsv;
    QLineEdit* txtcr;
    QPushButton* Command1;
    QPushButton* Command2;
    QLineEdit* txtS;
    QLineEdit* txtinter;
    std::array<QLabel*, kRows + 1> lblHead{};  // 1 .. 60
    std::array<QLineEdit*, kRows + 1> Text1{};
    QLabel* lblHigh;
    QLabel* lblMod;
    QLabel* lblslight;
    QLabel* lblRes;
    QPushButton* cmdok;
    QPushButton* cmdcancel;

    void LoadCboIo();
    void ShowCon();
    void savedata();
    void Command1_Click();
    void Command2_Click();
    void cmdok_Click();
    // Whether a sensitivity is accepted: empty, or its first letter (blanks
    // aside) one of H, M, S, R, + and -.
    static bool SensitivityAccepted(const QString& value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void highlight(QWidget* now, QWidget* old);
    QString richText(const QString& held, const QString& caption);
    QHash<QWidget*, QLabel*> captions_;
    QTime reportTime_;
    QTime sampleTime_;
    bool loaded_ = false;
};

}  // namespace results
