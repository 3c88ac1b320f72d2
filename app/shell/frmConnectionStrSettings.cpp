/*
 * Fixes the hospital kind and the title of ConnectionStrEditor, whose behaviour it otherwise
 * keeps.
 */
#include "frmConnectionStrSettings.h"

namespace shell {

frmConnectionStrSettings::frmConnectionStrSettings(QWidget* parent)
    : ConnectionStrEditor(Kind::Hospital, QStringLiteral("Connection to QV Settings"), parent) {
    setObjectName(QStringLiteral("frmConnectionStrSettings"));
}

}  // namespace shell
