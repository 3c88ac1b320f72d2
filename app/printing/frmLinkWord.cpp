#include "frmLinkWord.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "WordDocuments.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Prompter.h"

namespace printing {

frmLinkWord::frmLinkWord(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLinkWord"));
    setWindowTitle(QStringLiteral("Word Editing"));
    lbcap = new QLabel(this);
    lbcap->setObjectName(QStringLiteral("lbcap"));
    lbcap->setWordWrap(true);
    auto* formats = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        cmdFormat[size_t(i)] = new QPushButton(QString::number(i + 1), this);
        cmdFormat[size_t(i)]->setObjectName(QStringLiteral("cmdFormat%1").arg(i + 1));
        cmdFormat[size_t(i)]->setFixedWidth(28);
        cmdFormat[size_t(i)]->hide();
        formats->addWidget(cmdFormat[size_t(i)]);
        connect(cmdFormat[size_t(i)], &QPushButton::clicked, this, [this, i] {
            wordfilename = file[size_t(i)];
            cmdopen_Click();
        });
    }
    formats->addStretch(1);
    auto button = [this](const char* name, const char* caption, const char* tip) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAutoDefault(false);
        return b;
    };
    cmdBlank = button("cmdBlank", "Blank", "A new document");
    cmdBlank->hide();
    cmdopen = button("cmdopen", "Open", "Open");
    cmdsave = button("cmdsave", "Save", "Save");
    // The desktop's word processor saves with its own command; nothing here can
    // make it save.
    cmdsave->setEnabled(false);
    cmdsave->setToolTip(QStringLiteral("Save the document with the word processor's own Save"));
    cmdexit = button("cmdexit", "Exit", "Exit");
    auto* hint = new QLabel(
        QStringLiteral("Edit and save the document in the word processor, then press Exit."), this);
    hint->setObjectName(QStringLiteral("lblhint"));
    hint->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdBlank, cmdopen, cmdsave, cmdexit}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbcap);
    layout->addLayout(formats);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    connect(cmdopen, &QPushButton::clicked, this, &frmLinkWord::cmdopen_Click);
    connect(cmdexit, &QPushButton::clicked, this, &QDialog::accept);
}

void frmLinkWord::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (loaded_) return;
    loaded_ = true;
    lbcap->setText(repcap);
    cmdopen->setEnabled(!wordfilename.trimmed().isEmpty());
    for (int i = 0; i < 6; ++i)
        cmdFormat[size_t(i)]->setVisible(!file[size_t(i)].trimmed().isEmpty());
}

bool frmLinkWord::cmdopen_Click() {
    if (wordfilename.trimmed().isEmpty()) return false;
    if (!QFileInfo::exists(wordfilename)) {
        const QString sample = base::ProgramFolder::file(QStringLiteral("sample.doc"));
        if (QFileInfo::exists(sample)) {
            QFile::copy(sample, wordfilename);
        } else {
            ui::msgBox(QStringLiteral("Sample File not found at ") + base::ProgramFolder::path());
            // An empty file, which the word processor opens as a new document of
            // the file's kind.
            QFile blank(wordfilename);
            if (!blank.open(QIODevice::WriteOnly)) {
                ui::msgBox(QStringLiteral("Cannot write the document file ") + wordfilename,
                           ui::Critical);
                return false;
            }
        }
    }
    if (!documentOpener()(wordfilename)) {
        ui::msgBox(QStringLiteral("Cannot open Microsoft Word"), ui::Critical);
        return false;
    }
    return true;
}

}  // namespace printing
