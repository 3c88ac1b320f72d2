#pragma once
#include "ConnectionStrEditor.h"

namespace shell {

// The editor of LabConn.txt, the connection file of the laboratory's own database. The file takes
// effect at the next start.
class frmLabConnectionStrSettings : public ConnectionStrEditor {
    Q_OBJECT
public:
    explicit frmLabConnectionStrSettings(QWidget* parent = nullptr);
};

}  // namespace shell
