/*
 * Holds the one shared DepartmentServices, created empty at first call.
 */
#include "DepartmentServices.h"

namespace testlib {

DepartmentServices& departmentServices() {
    static DepartmentServices services;
    return services;
}

}  // namespace testlib
