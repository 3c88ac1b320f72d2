#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFileInfo>

#include "platform/base/Error.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/crypto/SecretBox.h"
#include "support/TempProgramFolder.h"

TEST(PasswordHash, VerifiesOnlyTheRightPasswordAndSaltsEveryHash) {
    const QString a = crypto::hashPassword(QStringLiteral("TEMVOK"));
    const QString b = crypto::hashPassword(QStringLiteral("TEMVOK"));
    EXPECT_NE(a, b);
    EXPECT_LT(a.size(), 100);
    EXPECT_TRUE(crypto::isPasswordHash(a));
    EXPECT_TRUE(crypto::verifyPassword(QStringLiteral("TEMVOK"), a));
    EXPECT_FALSE(crypto::verifyPassword(QStringLiteral("temvok"), a));
    EXPECT_FALSE(crypto::verifyPassword(QStringLiteral("TEMVOK"), QStringLiteral("TEMVOK")));
}

TEST(SecretBox, SealedTextOpensWithTheKeyFileThatOnlyTheOwnerReads) {
    testsupport::TempProgramFolder folder;
    crypto::setKeyFilePath(folder.file(QStringLiteral("test.key")));
    const QString sealed = crypto::seal(QStringLiteral("smtp secret"));
    EXPECT_FALSE(sealed.contains(QStringLiteral("smtp")));
    EXPECT_TRUE(crypto::isSealed(sealed));
    EXPECT_EQ(crypto::open(sealed), QStringLiteral("smtp secret"));

    struct stat st {};
    ASSERT_EQ(::stat(folder.file(QStringLiteral("test.key")).toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Another installation's key does not open it.
    crypto::setKeyFilePath(folder.file(QStringLiteral("other.key")));
    EXPECT_THROW(crypto::open(sealed), base::Error);
    crypto::setKeyFilePath({});
}
