/*
 * Builds a fixed row of buttons and turns a click on an output button into one call to the host
 * screen. The constructor lays the row out from a single table and ties each output button to its
 * kind. A click then runs output(), which records the kind, calls the host through callform and
 * shows a message box if that throws. Exit bypasses this path: its click is passed on as the
 * funcExit signal.
 */
#include "PrintFrame.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <exception>
#include <map>

#include "platform/base/Error.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace {

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(ui::controlPixels(left), ui::controlPixels(top), ui::controlPixels(width),
                 ui::controlPixels(height));
}

// The style's picture, read from its file once per style: every report screen
// shows the frame, and some open a new window at each choice.
QIcon buttonIcon(const QStyle* style, QStyle::StandardPixmap picture) {
    // The style's name is part of the key, so a change of style fetches that style's own icon. An
    // entry that came back null is asked for again at the next call.
    static std::map<std::pair<QString, int>, QIcon> made;
    QIcon& icon = made[{style->name(), int(picture)}];
    if (icon.isNull()) icon = style->standardIcon(picture);
    return icon;
}

}  // namespace

PrintFrame::PrintFrame(QWidget* parent) : QWidget(parent) {
    resize(ui::controlPixels(5805), ui::controlPixels(1185));

    // Created before its siblings, because Qt stacks later children on top: the label and buttons
    // stay visible and clickable above it.
    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::Box);
    shape->setGeometry(twipsRect(120, 0, 5415, 1095));

    auto* label = new QLabel(QStringLiteral("Output Mode"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(twipsRect(1995, 75, 1215, 255));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(128, 64, 0));
    label->setPalette(pal);

    struct Spec {
        const char* name;
        const char* caption;
        int left;
        const char* tip;
        QStyle::StandardPixmap picture;  // SP_CustomBase: none
        int kind;                        // -1: Exit
    };
    // Each left is the previous one plus the button width of 855, so the buttons touch without
    // overlapping: 240 + 855 = 1095. The last ends at 4515 + 855 = 5370, inside the box's right
    // edge at 120 + 5415 = 5535.
    const Spec specs[] = {
        {"cmdPrint", "&Print", 240, "Print on Printer", QStyle::SP_DialogSaveButton, qorPrint},
        {"cmdDosPrint", "&Draft Print", 1095, "Print in Draft Mode (for Dot Matrix Printer Only)",
         QStyle::SP_FileIcon, qorDraftPrint},
        {"cmdPreview", "Pre&view", 1950, "Preview the Document", QStyle::SP_FileDialogContentsView,
         qorPreview},
        {"cmdFile", "D&raft Preview", 2805, "Draft preview for report file", QStyle::SP_CustomBase,
         qorFile},
        {"cmdHTML", "&HTML", 3660, "Save Report as HTML Page", QStyle::SP_CustomBase, qorHtmL},
        {"cmdExit", "E&xit", 4515, "Back ", QStyle::SP_DialogCloseButton, -1},
    };
    for (const Spec& s : specs) {
        auto* b = new QPushButton(QString::fromLatin1(s.caption), this);
        b->setObjectName(QString::fromLatin1(s.name));
        b->setToolTip(QString::fromLatin1(s.tip));
        b->setGeometry(twipsRect(s.left, 360, 855, 495));
        if (s.picture != QStyle::SP_CustomBase) {
            b->setIcon(buttonIcon(style(), s.picture));
            b->setIconSize(QSize(16, 15));
        }
        // The lambda copies the kind, since the table is a local that is gone once the constructor
        // returns.
        if (s.kind < 0)
            connect(b, &QPushButton::clicked, this, &PrintFrame::funcExit);
        else
            connect(b, &QPushButton::clicked, this,
                    [this, k = s.kind] { output(QorOutDevice(k)); });
    }
}

QPushButton* PrintFrame::button(const QString& name) const {
    return findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
}

void PrintFrame::output(QorOutDevice kind) {
    // Recorded before the call, so the host already reads the new kind; it stays recorded if the
    // output fails.
    outputtype = qint16(kind);
    QString description;
    // Exceptions must end here, as Qt does not support one leaving a slot. A missing host is
    // thrown inside the block to reach the same message box.
    try {
        if (!callform)
            throw base::Error(91, QStringLiteral("Object variable or With block variable not set"));
        callform->printReport(outputtype);
        return;
    } catch (const base::Error& e) {
        description = e.description();
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    } catch (...) {
        description = base::Error::standardText(0);
    }
    ui::msgBox(QStringLiteral("Sorry there is some error ") + description, ui::OkOnly);
}
