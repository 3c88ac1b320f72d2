/*
 * Sets the size of a code prompt and the places of its box, buttons and caption, which build
 * receives.
 */
#include "frmstax.h"

namespace accounts {

frmstax::frmstax(QWidget* parent) : CodePrompt(parent) {
    setObjectName(QStringLiteral("frmstax"));
    const int text1[4] = {1440, 240, 1815, 285};
    const int ok[4] = {960, 1200, 855, 435};
    const int cancel[4] = {1800, 1200, 855, 435};
    const int label1[4] = {120, 240, 975, 255};
    build(4020, 1890, text1, ok, cancel, label1);
}

}  // namespace accounts
