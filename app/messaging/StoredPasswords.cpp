#include "StoredPasswords.h"

namespace messaging {

core::StoredSecret MailPasswordPlace() {
    return {QStringLiteral("MailSend"),
            QStringLiteral("Password"),
            QStringLiteral("1 = 1"),
            {},
            QStringLiteral("the mail password")};
}

core::StoredSecret WhatsAppPasswordPlace() {
    return {QStringLiteral("whatsappMsgSetting"),
            QStringLiteral("pass"),
            QStringLiteral("1 = 1"),
            {},
            QStringLiteral("the WhatsApp service password")};
}

}  // namespace messaging
