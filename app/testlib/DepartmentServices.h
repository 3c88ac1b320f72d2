#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace testlib {

// What the department screens need of subsystems linked after them, handed
// over by the start-up.
struct DepartmentServices {
    // The digital signatory dialog of a department: shown modally, it stores
    // the department's signature row itself and hands back the picture as it
    // holds it. Nothing when it did not open or stored nothing (Exit). Not set: the department
    // master's "&Set Digital Sign" is not available.
    struct Signature {
        bool stretched = false;
        QImage picture;
        QSize size;  // pixels
        // The signature was deleted: the department has none any more.
        bool deleted = false;
    };
    std::function<std::optional<Signature>(QWidget* parent, const QString& dcode)> digitalSignatory;
};

DepartmentServices& departmentServices();

}  // namespace testlib
