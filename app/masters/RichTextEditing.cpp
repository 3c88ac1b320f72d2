#include "RichTextEditing.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "MasterServices.h"
#include "app/core/Conversions.h"
#include "app/core/ReportValues.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Twips.h"

namespace masters {

QString FixRtfUnderline(const QString& rtfText) {
    if (!rtfText.contains(QLatin1String("\\ulnone"), Qt::CaseInsensitive)) return rtfText;
    // "\ul" starts an underline only as the whole control word: "\ulnone",
    // "\uldb" and the like are other words, and "\\ul" is an escaped backslash.
    static const QRegularExpression word(QStringLiteral(R"((\\\\)|\\(ulnone|ul)(?![a-zA-Z]))"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(rtfText.size() + 16);
    qsizetype last = 0;
    for (auto it = word.globalMatch(rtfText); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(rtfText).mid(last, m.capturedStart() - last);
        if (m.capturedLength(1) > 0)
            out += m.captured(0);
        else if (m.captured(2).compare(QLatin1String("ul"), Qt::CaseInsensitive) == 0)
            out += QLatin1Char('{') + m.captured(0);
        else
            out += m.captured(0) + QLatin1Char('}');
        last = m.capturedEnd();
    }
    out += QStringView(rtfText).mid(last);
    return out;
}

double RichTextBoxWidth() {
    auto inches = [](const char* code) {
        return core::ToDbl(core::GetReportValue(QLatin1String(code)));
    };
    const double width =
        1440 * inches("lbpgwd") - 1440 * inches("lblftmrgn") - 1440 * inches("lbrtmrgn") - 250;
    if (width > 10200) return 10200;
    if (!(width > 2000)) return 2000;  // a width that is no number counts as too small
    return width;
}

QString OpenRichTextEditor(const QString& rtfText, const QString& caption, QWidget* parent) {
    return OpenRichTextEditor(rtfText, caption, QStringList(), parent);
}

QString OpenRichTextEditor(const QString& rtfText, const QString& caption,
                           const QStringList& details, QWidget* parent) {
    bool edited = false;
    const QString text = EditRichText(rtfText, caption, details, parent, &edited);
    return edited ? FixRtfUnderline(text) : text;
}

QString EditRichText(const QString& rtfText, const QString& caption, const QStringList& details,
                     QWidget* parent, bool* edited) {
    if (edited) *edited = true;
    QStringList shown;
    for (const QString& d : details)
        if (!d.trimmed().isEmpty()) shown << d;
    const MasterServices& services = masterServices();
    if (!shown.isEmpty() && services.openRichTextEditorWithDetails)
        return services.openRichTextEditorWithDetails(rtfText, caption, shown);
    if (services.openRichTextEditor) return services.openRichTextEditor(rtfText, caption);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmRichtxt"));
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new rtf::RichTextBox(&dialog);
    box->setObjectName(QStringLiteral("RichTextBox1"));
    box->setTextRTF(rtfText);
    box->setFixedWidth(ui::twipsToPixels(RichTextBoxWidth()));
    layout->addWidget(box);
    if (!shown.isEmpty()) {
        auto* list = new QListWidget(&dialog);
        list->setObjectName(QStringLiteral("lstDetails"));
        list->addItems(shown);
        list->setCurrentRow(0);
        list->setMaximumHeight(90);
        auto* copy = new QPushButton(QStringLiteral("Copy To Main Remark"), &dialog);
        copy->setObjectName(QStringLiteral("Cmdcopydetail"));
        copy->setAutoDefault(false);
        QObject::connect(copy, &QPushButton::clicked, &dialog, [list, box] {
            if (QListWidgetItem* item = list->currentItem()) {
                box->insertPlainText(item->text());
                box->setFocus();
            }
        });
        layout->addWidget(list);
        layout->addWidget(copy);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.resize(dialog.sizeHint().width(), 420);
    if (dialog.exec() != QDialog::Accepted) {
        if (edited) *edited = false;
        return rtfText;
    }
    // A text of blanks only is no text: its column or field is emptied.
    if (box->toPlainText().trimmed().isEmpty()) return QString();
    return box->TextRTF();
}

}  // namespace masters
