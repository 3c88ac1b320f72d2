/*
 * Passes Kind::Lab and a window title to ConnectionStrEditor and adds no behaviour of its own.
 */
#include "frmLabConnectionStrSettings.h"

namespace shell {

frmLabConnectionStrSettings::frmLabConnectionStrSettings(QWidget* parent)
    : ConnectionStrEditor(Kind::Lab, QStringLiteral("Connection to Lab Settings"), parent) {
    setObjectName(QStringLiteral("frmLabConnectionStrSettings"));
}

}  // namespace shell
