#pragma once
// Texts pasted from elsewhere (a word processor, a spreadsheet, another program's
// screen) that hold characters XML cannot carry, with what each becomes in what is
// sent: such a character left out, a vertical tab or form feed a blank; the
// characters XML does carry stay. And xmllint's word on a document.
#include <QProcess>
#include <QString>
#include <vector>

namespace testsupport {

struct PastedText {
    const char* what;
    QString text;
    QString sent;
};

inline std::vector<PastedText> PastedTexts() {
    const auto with = [](char16_t c) {
        return QStringLiteral("Asha") + QChar(c) + QStringLiteral("Rao");
    };
    const QString joined = QStringLiteral("AshaRao");
    const QString parted = QStringLiteral("Asha Rao");
    const QString c1 =
        QStringLiteral("Asha") + QChar(0x007F) + QChar(0x0085) + QStringLiteral("Rao");
    return {
        {"NUL", with(0x0000), joined},
        {"start of heading", with(0x0001), joined},
        {"backspace", with(0x0008), joined},
        {"vertical tab", with(0x000B), parted},
        {"form feed", with(0x000C), parted},
        {"escape", with(0x001B), joined},
        {"unit separator", with(0x001F), joined},
        {"U+FFFE", with(0xFFFE), joined},
        {"U+FFFF", with(0xFFFF), joined},
        {"a lone high surrogate", with(0xD83D), joined},
        {"a lone low surrogate", with(0xDE00), joined},
        {"a high surrogate at the end", QStringLiteral("Asha") + QChar(0xD83D),
         QStringLiteral("Asha")},
        {"several", QStringLiteral("\x01") + with(0x0002) + QChar(0x0003), joined},
        // What XML carries stays as it is.
        {"tab", with(0x0009), with(0x0009)},
        {"delete and a C1 control", c1, c1},
        {"a pair", QStringLiteral("Asha \U0001F600 Rao"), QStringLiteral("Asha \U0001F600 Rao")},
    };
}

// True when xmllint reads the text as a well-formed document.
inline bool WellFormed(const QString& text) {
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
    p.write(text.toUtf8());
    p.closeWriteChannel();
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace testsupport
