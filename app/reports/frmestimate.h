#pragma once
#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace ui {
class Grid;
}

namespace core {
class HoverColours;
}

namespace reports {

// "Estimate Report": the tests of a prospective patient priced for a panel, typed
// by code or picked, with a header and a footer, printed as the estimate document.
// Nothing of a booking is written.
class frmestimate : public QWidget {
    Q_OBJECT
public:
    explicit frmestimate(QWidget* parent = nullptr);
    ~frmestimate() override;

    QLineEdit *txtname, *txtage, *txtsex, *tpanel;
    ui::Grid* fg1;
    QLineEdit* txt;  // the cell editor
    QPushButton *cmdhd, *cmdft, *Command1;

    QString headerText, footerText;

    void Defaultcolor();
    void fg1edit(int keyCode);
    void gridfocus();
    void new_system();
    void PrintEstimate();
    void cmdhd_Click();
    void cmdft_Click();
    void deleteEntry();

    static constexpr int ColCode = 0, ColName = 1, ColRate = 2, ColPrecaution = 3;

private:
    // The row's name, rate for the panel and precautions from the library; empty
    // cells for a code it does not hold.
    void fillRow(int row, const QString& code);
    void pickTests();
    bool filled(int row) const;

    core::HoverColours* hover_;
    bool taking_ = false;
    bool dropping_ = false;  // the cell editor's code is being dropped (Esc)
};

// A rate as the estimate shows it: plain decimal text, one blank before a number
// that is not negative.
QString EstimateRateText(double rate);

}  // namespace reports
