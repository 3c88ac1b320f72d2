/*
 * Edits nine booking texts through boxes built in code. The public strings and the boxes are two
 * separate copies: showEvent fills the boxes from the strings on the first showing, and
 * hideClicked writes them back and accepts. In between, the doctor's code can be picked from
 * consmast, and showDoctorName puts the matching name beside it.
 */
#include "frmadvanceaccepttest.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/masters/LookupOrPick.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/NamedWidgets.h"

namespace booking {

namespace {}  // namespace

frmadvanceaccepttest::frmadvanceaccepttest(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmadvanceaccepttest"));
    setWindowTitle(QStringLiteral("Advance  Details"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Diagnosis"), this), 0, 0);
    txtdiag = ui::NamedLineEdit(this, "txtdiag");
    g->addWidget(txtdiag, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Treating Doctor"), this), 1, 0);
    txttreatdr = ui::NamedLineEdit(this, "txttreatdr");
    g->addWidget(txttreatdr, 1, 1);
    cmdsearch = new QPushButton(this);
    cmdsearch->setObjectName(QStringLiteral("cmdsearch"));
    cmdsearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdsearch->setToolTip(QStringLiteral("Search"));
    // As an auto-default button of a dialog it would be pressed by Enter in a text box; here Enter
    // is to move on like Tab.
    cmdsearch->setAutoDefault(false);
    g->addWidget(cmdsearch, 1, 2);
    lbltreatingdoctor = new QLabel(this);
    lbltreatingdoctor->setObjectName(QStringLiteral("lbltreatingdoctor"));
    g->addWidget(lbltreatingdoctor, 1, 3);

    frmscheme = new QGroupBox(QStringLiteral("Scheme Details"), this);
    frmscheme->setObjectName(QStringLiteral("frmscheme"));
    auto* s = new QGridLayout(frmscheme);
    // Each entry pairs a caption with the address of the member pointer it fills. The names array
    // below runs parallel to it, so a field added or moved here must be added or moved there at
    // the same position.
    const std::pair<const char*, QLineEdit**> rows[] = {
        {"Scheme     ", &txtscheme}, {"Plan", &txtplan},      {"Option", &txtoption},
        {"Main Member", &txtmm},     {"Member No.", &txtmno}, {"Authorisation", &txtautho}};
    const char* names[] = {"txtscheme", "txtplan", "txtoption", "txtmm", "txtmno", "txtautho"};
    int r = 0;
    for (const auto& [caption, field] : rows) {
        s->addWidget(new QLabel(QString::fromLatin1(caption), frmscheme), r, 0);
        *field = ui::NamedLineEdit(frmscheme, names[r]);
        // The increment stands in the last use of r, after the caption and names[r] have used the
        // same row.
        s->addWidget(*field, r++, 1);
    }
    g->addWidget(frmscheme, 2, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Dep No"), this), 3, 0);
    txtdepno = ui::NamedLineEdit(this, "txtdepno");
    g->addWidget(txtdepno, 3, 1);
    cmdhide = new QPushButton(QStringLiteral("Hide"), this);
    cmdhide->setObjectName(QStringLiteral("cmdhide"));
    cmdhide->setAutoDefault(false);
    g->addWidget(cmdhide, 4, 3);
    setMinimumWidth(460);

    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    connect(cmdsearch, &QPushButton::clicked, this, &frmadvanceaccepttest::searchDoctor);
    connect(cmdhide, &QPushButton::clicked, this, &frmadvanceaccepttest::hideClicked);
}

void frmadvanceaccepttest::showEvent(QShowEvent* event) {
    // A dialog can get further show events, and a reload would then overwrite what was typed. The
    // strings must therefore be set before the first showing; later changes to them don't reach
    // the boxes.
    if (!loaded_) {
        loaded_ = true;
        txtdiag->setText(diagnosis);
        txttreatdr->setText(treatdoctor);
        txtscheme->setText(scheme);
        txtplan->setText(plan);
        txtoption->setText(optionn);
        txtmm->setText(mainmember);
        txtmno->setText(memberno);
        txtautho->setText(authorisation);
        txtdepno->setText(depno);
        showDoctorName();
    }
    QDialog::showEvent(event);
}

void frmadvanceaccepttest::showDoctorName() {
    const QString code = txttreatdr->text();
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select name from consmast where code = ?"), {code});
    // An unknown or empty code clears the label, so the name of the previous doctor doesn't stay
    // beside it.
    lbltreatingdoctor->setText(rs.eof() ? QString() : core::ToStr(rs.value(0)));
}

void frmadvanceaccepttest::searchDoctor() {
    masters::PickRequest r;
    r.code = txttreatdr->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("consmast");
    r.listQuery = QStringLiteral("select * from consmast");
    r.orderColumn = QStringLiteral("Name");
    r.orderableColumns = QStringLiteral("code`name");
    r.caption = QStringLiteral("Search form");
    r.callingForm = this;
    r.callingControl = txttreatdr;
    // Setting the text in code looks up no name by itself, hence the explicit showDoctorName after
    // it.
    txttreatdr->setText(masters::LookupOrPick(r));
    showDoctorName();
}

// The one place where edits reach the public strings. Accepting lets the caller tell this way out
// from closing the window, which ends as rejected.
void frmadvanceaccepttest::hideClicked() {
    diagnosis = txtdiag->text();
    treatdoctor = txttreatdr->text();
    scheme = txtscheme->text();
    plan = txtplan->text();
    optionn = txtoption->text();
    mainmember = txtmm->text();
    memberno = txtmno->text();
    authorisation = txtautho->text();
    depno = txtdepno->text();
    accept();
}

}  // namespace booking
