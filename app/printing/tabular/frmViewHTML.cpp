#include "frmViewHTML.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/base/CodePage.h"

namespace printing {

frmViewHTML::frmViewHTML(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmViewHTML"));
    setWindowTitle(QStringLiteral("View Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    back->setObjectName(QStringLiteral("Command1"));
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(WebBrowser1, 1);
    layout->addWidget(back, 0, Qt::AlignLeft);
    resize(900, 640);
}

namespace {

QString ViewableHtml(QString html) {
    // The reports write their shades as browsers and spreadsheets read them,
    // bgcolor=E9E9E9 without its '#'; the viewer's own HTML reader knows no such
    // colour and drew the rows black, so the '#' is added here, not in the file.
    static const QRegularExpression bare(
        QStringLiteral("(\\b(?:bg)?color\\s*=\\s*[\"']?)([0-9A-Fa-f]{6})\\b"),
        QRegularExpression::CaseInsensitiveOption);
    html.replace(bare, QStringLiteral("\\1#\\2"));
    return html;
}

}  // namespace

void frmViewHTML::load() {
    Label1->setText(labcap);
    QFile f(filen);
    if (f.open(QIODevice::ReadOnly))
        WebBrowser1->setHtml(ViewableHtml(base::CodePage::decode(f.readAll(), 1252)));
}

void frmViewHTML::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace printing
