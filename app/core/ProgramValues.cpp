/*
 * Builds the one shared set of values on the first call.
 */
#include "ProgramValues.h"

namespace core {

ProgramValues& programValues() {
    static ProgramValues values;
    return values;
}

}  // namespace core
