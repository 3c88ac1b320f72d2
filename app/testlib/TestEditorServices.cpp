/*
 * Keeps one shared set of editor callbacks, created on first use.
 */
#include "TestEditorServices.h"

namespace testlib {

TestEditorServices& testEditorServices() {
    static TestEditorServices services;
    return services;
}

}  // namespace testlib
