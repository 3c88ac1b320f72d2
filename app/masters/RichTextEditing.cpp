#include "RichTextEditing.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "MasterServices.h"
#include "app/core/Conversions.h"
#include "app/core/ReportValues.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Twips.h"

namespace masters {

namespace {
bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
bool& exitNoted() {
    static bool noted = false;
    return noted;
}
}  // namespace

void NoteRichTextEditorExit() {
    exitNoted() = true;
}

QString FixRtfUnderline(const QString& rtfText) {
    if (!rtfText.contains(QLatin1String("\\ulnone"), Qt::CaseInsensitive)) return rtfText;
    // Every underline switch opens a group of its own that its end closes. The
    // end is whatever ends the underline in the text: "\ulnone", "\ul0", "\plain"
    // (the group is closed before it, which leaves the same state) or the end of
    // the group the "\ul" stood in; so the output is balanced whatever the text,
    // and a reader finds the same characters underlined. A "\ul" while one of
    // these groups is open at the same depth opens none, since one end ends both.
    // "\ul" counts only as the whole control word: "\uldb" and the like are
    // other words, and "\\ul" is an escaped backslash.
    QString out;
    out.reserve(rtfText.size() + 16);
    std::vector<int> opened;  // depths of the groups put in
    int depth = 0;
    const qsizetype n = rtfText.size();
    auto openHere = [&] { return !opened.empty() && opened.back() == depth; };
    auto closeHere = [&] {
        while (openHere()) {
            out += QLatin1Char('}');
            opened.pop_back();
        }
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = rtfText[i];
        if (c == QLatin1Char('{')) {
            ++depth;
            out += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('}')) {
            closeHere();
            --depth;
            out += c;
            ++i;
            continue;
        }
        if (c != QLatin1Char('\\') || i + 1 >= n || !isAsciiLetter(rtfText[i + 1])) {
            // Text, or a control symbol ("\\", "\{", "\}", "\'hh") taken whole.
            const qsizetype len = (c == QLatin1Char('\\') && i + 1 < n) ? 2 : 1;
            out += QStringView(rtfText).mid(i, len);
            i += len;
            continue;
        }
        const qsizetype at = i;
        qsizetype j = i + 1;
        while (j < n && isAsciiLetter(rtfText[j])) ++j;
        const QStringView name = QStringView(rtfText).mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < n && rtfText[k] == QLatin1Char('-')) ++k;
        while (k < n && rtfText[k].isDigit()) ++k;
        const QStringView param = QStringView(rtfText).mid(j, k - j);
        const bool delimiter = k < n && rtfText[k] == QLatin1Char(' ');
        const QStringView word = QStringView(rtfText).mid(i, k - i + (delimiter ? 1 : 0));
        i = k + (delimiter ? 1 : 0);
        const bool ul = name.compare(QLatin1String("ul"), Qt::CaseInsensitive) == 0;
        const bool ulOff = (ul && !param.isEmpty() && param.toInt() == 0) ||
                           name.compare(QLatin1String("ulnone"), Qt::CaseInsensitive) == 0;
        if (ul && !ulOff) {
            if (!openHere()) {
                out += QLatin1Char('{');
                opened.push_back(depth);
            }
            out += word;
        } else if (ulOff) {
            // The blank that ended the word goes with it: behind the "}" it would
            // be a character of the text.
            out += QStringView(rtfText).mid(at, k - at);
            if (openHere()) {
                out += QLatin1Char('}');
                opened.pop_back();
            } else if (delimiter) {
                out += QLatin1Char(' ');
            }
        } else if (name.compare(QLatin1String("plain"), Qt::CaseInsensitive) == 0) {
            closeHere();
            out += word;
        } else {
            out += word;
        }
    }
    while (!opened.empty()) {
        out += QLatin1Char('}');
        opened.pop_back();
    }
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

QString OpenRichTextEditor(const RichTextEditorArgs& args, QWidget* parent) {
    bool edited = false;
    QString text;
    if (masterServices().richTextEditor) {
        text = masterServices().richTextEditor(args, parent, &edited);
    } else {
        QStringList details;
        if (args.dettab)
            for (const QString& d : args.det) details << d;
        text = EditRichText(args.text, args.caption, details, parent, &edited);
    }
    return edited ? FixRtfUnderline(text) : text;
}

QString EditRichText(const QString& rtfText, const QString& caption, const QStringList& details,
                     QWidget* parent, bool* edited) {
    if (edited) *edited = true;
    QStringList shown;
    for (const QString& d : details)
        if (!d.trimmed().isEmpty()) shown << d;
    const MasterServices& services = masterServices();
    // The editor numbers the details by their place, so it gets them all.
    exitNoted() = false;
    auto leftWith = [&](const QString& text) {
        if (exitNoted() && edited) *edited = false;
        exitNoted() = false;
        return text;
    };
    if (!shown.isEmpty() && services.openRichTextEditorWithDetails)
        return leftWith(services.openRichTextEditorWithDetails(rtfText, caption, details));
    if (services.openRichTextEditor) return leftWith(services.openRichTextEditor(rtfText, caption));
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
