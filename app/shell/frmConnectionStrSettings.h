#pragma once
#include "ConnectionStrEditor.h"

namespace shell {

// The editor of QVCONN.txt, the connection file of the hospital administration database; the
// hospital link reads it as soon as the screen closes.
class frmConnectionStrSettings : public ConnectionStrEditor {
    Q_OBJECT
public:
    explicit frmConnectionStrSettings(QWidget* parent = nullptr);
};

}  // namespace shell
