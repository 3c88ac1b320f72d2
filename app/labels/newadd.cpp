#include "newadd.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "LabelSheet.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "zvTextBox.h"

namespace labels {

namespace {

// The sheet's number columns, in the order of the boxes.
constexpr const char* kColumns[] = {"topmargin", "leftmargin", "horzdiff", "vertdiff",
                                    "width",     "height",     "horzlnum", "vertlnum"};

}  // namespace

zvTextBox* newadd::numberBox(const char* name) {
    auto* box = new zvTextBox(this);
    box->setObjectName(QLatin1String(name));
    box->setIsNumeric(true);
    box->setDecimalPlaces(2);
    box->setAllowNegative(false);
    box->setAlignment(1);
    box->setText(QStringLiteral("0"));
    // As tall as a text box beside it, so its digits show whole.
    box->setMinimumSize(ui::twipsToPixels(1200), QLineEdit().sizeHint().height());
    return box;
}

newadd::newadd(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("newadd"));
    setWindowTitle(QStringLiteral("Add New Label"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    Label11 = new QLabel(QStringLiteral("Enter Code ::"), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    lmcode = new QLineEdit(this);
    lmcode->setObjectName(QStringLiteral("lmcode"));
    lmcode->setMaxLength(30);
    auto* nameCaption = new QLabel(QStringLiteral("Enter Name ::"), this);
    lmname = new QLineEdit(this);
    lmname->setObjectName(QStringLiteral("lmname"));
    lmname->setMaxLength(30);
    lmname->setMinimumWidth(ui::twipsToPixels(3000));
    top->addWidget(Label11, 0, 0);
    top->addWidget(lmcode, 0, 1);
    top->addWidget(nameCaption, 1, 0);
    top->addWidget(lmname, 1, 1);
    layout->addLayout(top);

    auto* frame = new QGroupBox(QStringLiteral("Label Parameters In Inches  ::"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    ltopmargin = numberBox("ltopmargin");
    lsidemargin = numberBox("lsidemargin");
    lhorzpitch = numberBox("lhorzpitch");
    lvertpitch = numberBox("lvertpitch");
    lwidth = numberBox("lwidth");
    lheight = numberBox("lheight");
    lnbacross = numberBox("lnbacross");
    lNbDown = numberBox("lNbDown");
    struct Placed {
        const char* caption;
        zvTextBox* box;
    };
    const Placed left[] = {{"Top Margin:", ltopmargin},
                           {"Side Margin:", lsidemargin},
                           {"Horizontal Pitch:", lhorzpitch},
                           {"Vertical Pitch:", lvertpitch}};
    const Placed right[] = {{"Label Width:", lwidth},
                            {"Label Height:", lheight},
                            {"Number Across:", lnbacross},
                            {"Number Down:", lNbDown}};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QLatin1String(left[i].caption), frame), i, 0);
        grid->addWidget(left[i].box, i, 1);
        grid->addWidget(new QLabel(QLatin1String(right[i].caption), frame), i, 2);
        grid->addWidget(right[i].box, i, 3);
    }
    layout->addWidget(frame);
    statuslabel = new QLabel(this);
    statuslabel->setObjectName(QStringLiteral("statuslabel"));
    layout->addWidget(statuslabel);
    auto* buttons = new QHBoxLayout;
    savecomm = new QPushButton(QStringLiteral("Save"), this);
    savecomm->setObjectName(QStringLiteral("savecomm"));
    exitcomm = new QPushButton(QStringLiteral("Exit"), this);
    exitcomm->setObjectName(QStringLiteral("exitcomm"));
    for (QPushButton* b : {savecomm, exitcomm}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // Entry order: code, name, then the numbers down the left column and the right.
    QWidget* order[] = {lmcode,     lmname, ltopmargin, lsidemargin, lhorzpitch,
                        lvertpitch, lwidth, lheight,    lnbacross,   lNbDown};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    ui::connectGuarded(savecomm, &QPushButton::clicked, this, [this] { savecomm_Click(); });
    connect(exitcomm, &QPushButton::clicked, this, &QDialog::reject);
}

int newadd::exec() {
    if (!lcode.trimmed().isEmpty()) ui::guarded(this, [this] { upformdata(); });
    return QDialog::exec();
}

void newadd::upformdata() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select * from ") + ttable + QStringLiteral(" where code = ?"),
        {lcode.trimmed()});
    if (rs.eof()) return;
    lmname->setText(core::ToStr(rs.value(QStringLiteral("name"))));
    zvTextBox* boxes[] = {ltopmargin, lsidemargin, lhorzpitch, lvertpitch,
                          lwidth,     lheight,     lnbacross,  lNbDown};
    for (std::size_t i = 0; i < std::size(boxes); ++i)
        boxes[i]->setText(
            QString::number(core::ToDbl(rs.value(QLatin1String(kColumns[i]))), 'g', 15));
}

void newadd::savecomm_Click() {
    // A count past what a sheet can hold is refused where it is typed, the box
    // left to mend: nothing is saved that no page could be laid out for.
    const std::pair<zvTextBox*, const char*> counts[] = {{lnbacross, "Number Across"},
                                                         {lNbDown, "Number Down"}};
    for (const auto& [box, caption] : counts) {
        if (core::ToDbl(base::Value(box->text())) <= LabelSheet::kMostCells) continue;
        ui::msgBox(QLatin1String(caption) + QStringLiteral(" can be at most ") +
                       QString::number(LabelSheet::kMostCells) + QStringLiteral(" labels."),
                   ui::Exclamation);
        box->setFocus();
        return;
    }
    const bool typed = lcode.trimmed().isEmpty();
    const QString code = (typed ? lmcode->text() : lcode).trimmed();
    core::ColumnValues cols;
    core::AddColumnValue(cols, QStringLiteral("code"), code);
    core::AddColumnValue(cols, QStringLiteral("name"), lmname->text());
    zvTextBox* boxes[] = {ltopmargin, lsidemargin, lhorzpitch, lvertpitch,
                          lwidth,     lheight,     lnbacross,  lNbDown};
    for (std::size_t i = 0; i < std::size(boxes); ++i)
        core::AddColumnValue(cols, QLatin1String(kColumns[i]),
                             core::ToDbl(base::Value(boxes[i]->text())));
    // The old row goes only with the new one in its place.
    core::InTransaction(core::SharedConnection(), [&] {
        core::ExecuteSqlWith(
            QStringLiteral("delete from ") + ttable + QStringLiteral(" where code = ?"), {code});
        core::SaveRecord(ttable, QStringLiteral("I"), cols);
    });
    if (typed) lcode = code;
    accept();
}

}  // namespace labels
