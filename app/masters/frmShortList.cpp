/*
 * Lets the user enter a field, an operator and a value, and holds the test that applies them to a
 * cell. load fills the boxes once, on the first show, so rsdata must be set before that.
 * Afterwards the caller can read quit and the three texts; meets is static, needs no window, and
 * leaves the comparison itself to compare.
 */
#include "frmShortList.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/base/NumberText.h"
#include "platform/ui/Twips.h"

namespace masters {

namespace {
// Serves numbers and upper-cased text alike; an operator not listed gives false, so a mistyped one
// selects nothing.
template <class T>
bool compare(const T& a, const T& b, const QString& op) {
    if (op == QLatin1String("=")) return a == b;
    if (op == QLatin1String(">")) return a > b;
    if (op == QLatin1String(">=")) return a >= b;
    if (op == QLatin1String("<")) return a < b;
    if (op == QLatin1String("<=")) return a <= b;
    return false;
}
}  // namespace

frmShortList::frmShortList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmShortList"));
    setWindowTitle(QStringLiteral("ShortList"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedSize(ui::twipsToPixels(6180), ui::twipsToPixels(3645));
    auto* caption = ui::placeInTwips<QLabel>(this, "Label1", 1320, 480, 2895, 255);
    caption->setText(QStringLiteral("ShortList the values"));
    txtfld_ = ui::placeInTwips<QComboBox>(this, "txtfld", 720, 1200, 1935, 315);
    txtfld_->setEditable(true);
    txoperator_ = ui::placeInTwips<QComboBox>(this, "txoperator", 3000, 1200, 975, 315);
    txoperator_->setEditable(true);
    txval_ = ui::placeInTwips<QLineEdit>(this, "txval", 4320, 1200, 1575, 375);
    auto* ok = ui::placeInTwips<QPushButton>(this, "Command1", 2040, 2160, 1095, 495);
    ok->setText(QStringLiteral("&Ok"));
    auto* back = ui::placeInTwips<QPushButton>(this, "Command2", 3240, 2160, 1095, 495);
    back->setText(QStringLiteral("&Back"));
    ok->setAutoDefault(false);
    back->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] {
        quit = false;
        accept();
    });
    connect(back, &QPushButton::clicked, this, [this] {
        quit = true;
        reject();
    });
    setTabOrder(txtfld_, txoperator_);
    setTabOrder(txoperator_, txval_);
}

void frmShortList::showEvent(QShowEvent* event) {
    load();
    QDialog::showEvent(event);
    txtfld_->setFocus();
}

void frmShortList::load() {
    if (loaded_) return;
    loaded_ = true;
    quit = true;
    txoperator_->clear();
    txoperator_->addItems(
        {QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">=")});
    // Adding the first item to an empty box selects it; this puts the box back to blank.
    txoperator_->setCurrentIndex(-1);
    txtfld_->clear();
    if (rsdata)
        for (int f = 0; f < rsdata->fieldCount(); ++f) txtfld_->addItem(rsdata->field(f).name);
    txtfld_->setCurrentIndex(-1);
}

QString frmShortList::fieldName() const {
    return txtfld_->currentText();
}
QString frmShortList::operatorText() const {
    return txoperator_->currentText();
}
QString frmShortList::value() const {
    return txval_->text();
}

bool frmShortList::meets(const QString& cell, const QString& op, const QString& value) {
    const auto a = base::parseNumber(cell.trimmed());
    const auto b = base::parseNumber(value.trimmed());
    // Cell 100 > value 20 holds as numbers, while as text 10 > 20 would fail. For cell Amit and
    // value am, the start AM equals AM, so = holds; a cell shorter than the value is used whole,
    // so Am < Amit holds.
    if (a && b) return compare(*a, *b, op);
    const QString start = cell.left(value.size()).toUpper();
    return compare(start, value.toUpper(), op);
}

}  // namespace masters
