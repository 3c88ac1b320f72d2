#include "app/online/frmsuggestion.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/Logs.h"
#include "app/online/PortalClient.h"
#include "app/online/ScreenParts.h"
#include "platform/base/Error.h"
#include "platform/ui/Prompter.h"

namespace online {

namespace {

std::optional<QString> between(const QString& reply, const QString& marker) {
    const qsizetype start = reply.indexOf(marker);
    const qsizetype end = reply.indexOf(QLatin1Char('/') + marker);
    if (start < 0 || end < 0) return std::nullopt;
    const qsizetype from = start + marker.size() + 4;  // the marker and "&gt;"
    const qsizetype to = end - 4;                      // before "&lt;"
    if (to < from) return std::nullopt;
    return reply.mid(from, to - from);
}

}  // namespace

std::optional<QString> SuggestionAnswer(const QString& reply) {
    const QString success = QStringLiteral("SuggectionXMLSuccess");
    if (reply.contains(success, Qt::CaseInsensitive)) return between(reply, success);
    return between(reply, QStringLiteral("SuggectionXMLError"));
}

frmsuggestion::frmsuggestion(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmsuggestion"));
    setWindowTitle(QStringLiteral("Suggestion and Modification"));
    Label2 = NamedLabel(this, "Label2", QStringLiteral("Suggestions / Modifications"));
    QFont big = Label2->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    Label2->setFont(big);
    Label1 = NamedLabel(this, "Label1", QStringLiteral("What Do you want to Say:- "));
    txtSuggection = new QPlainTextEdit(this);
    txtSuggection->setObjectName(QStringLiteral("txtSuggection"));
    Label5 = NamedLabel(this, "Label5", QStringLiteral("Email ID :"));
    txtemail = NamedBox(this, "txtemail");
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    rdbModification =
        new QRadioButton(QStringLiteral("Need Urgently I am ready to pay for it"), frame);
    rdbModification->setObjectName(QStringLiteral("rdbModification"));
    rdbSuggestion = new QRadioButton(QStringLiteral("Only a suggestion"), frame);
    rdbSuggestion->setObjectName(QStringLiteral("rdbSuggestion"));
    rdbSuggestion->setChecked(true);
    auto* options = new QVBoxLayout(frame);
    options->addWidget(rdbModification);
    options->addWidget(rdbSuggestion);
    Label3 = NamedLabel(this, "Label3", QStringLiteral("(Our modification Charges  USD 8/hour )"));
    command10 = NamedButton(this, "command10", QStringLiteral("Suggestion To Corvantis"));

    auto* lay = new QGridLayout(this);
    lay->addWidget(Label2, 0, 0, 1, 2);
    lay->addWidget(Label1, 1, 0, 1, 2);
    lay->addWidget(txtSuggection, 2, 0, 1, 2);
    lay->addWidget(Label5, 3, 0);
    lay->addWidget(txtemail, 3, 1);
    lay->addWidget(frame, 4, 0, 1, 2);
    lay->addWidget(Label3, 5, 0, 1, 2);
    lay->addWidget(command10, 6, 1, Qt::AlignRight);
    setMinimumSize(480, 420);
    connect(command10, &QPushButton::clicked, this, [this] { send(); });
}

void frmsuggestion::send() {
    const QString suggestion = txtSuggection->toPlainText();
    const QString email = txtemail->text();
    const bool modification = rdbModification->isChecked();
    if (suggestion.trimmed().isEmpty())
        ui::msgBox(QStringLiteral(" Fill Suggestion if you have any "));
    if (email.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Email ID CanNot be blank "));
        return;
    }
    try {
        const QString reply = CallOnlineService(
            kSuggestionUrlSetting, kReportNamespaceSetting, QStringLiteral("SaveSuggestion"),
            {{QStringLiteral("Suggestion"), suggestion},
             {QStringLiteral("Email"), email},
             {QStringLiteral("IsMod"), modification ? QStringLiteral("1") : QStringLiteral("0")},
             {QStringLiteral("IsSugg"), modification ? QStringLiteral("0") : QStringLiteral("1")}});
        const std::optional<QString> answer = SuggestionAnswer(reply);
        if (!answer)
            throw base::Error(kServiceError,
                              QStringLiteral("The suggestion service's answer could not be read; "
                                             "the suggestion may not have arrived."));
        ui::msgBox(*answer);
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Suggestion: ") + e.description(), false, 1, &e);
        ui::msgBox(e.description());
    }
}

}  // namespace online
