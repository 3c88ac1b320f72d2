#pragma once
// The laboratory key as the tests meet it: the questions of its first making, and
// the passwords sealed with it opened again.
#include "app/core/LabKey.h"
#include "support/ScriptedPrompter.h"

namespace testsupport {

inline const QString kLabPassphrase = QStringLiteral("north wing 42");

// The questions of a first save of a password on a database without a laboratory
// key: the manager chooses the passphrase and types it again.
inline void expectLabKeyMade(ScriptedPrompter& prompts,
                             const QString& passphrase = kLabPassphrase) {
    prompts.expectPassword(QStringLiteral("Choose the laboratory passphrase"), passphrase)
        .expectPassword(QStringLiteral("Type the laboratory passphrase again."), passphrase);
}

// The question of a workstation that does not hold the key yet.
inline void expectLabPassphrase(ScriptedPrompter& prompts,
                                const QString& passphrase = kLabPassphrase) {
    prompts.expectPassword(QStringLiteral("Type the laboratory passphrase"), passphrase);
}

// The password a stored text holds, as this installation opens it (nothing asked).
inline QString OpenedLabSecret(const QString& stored) {
    return core::OpenStoredSecret(stored, {{}, {}, {}, {}, QStringLiteral("the stored value")},
                                  core::KeyAsk::No);
}

}  // namespace testsupport
