/*
 * Keeps the installation's seed values as one object shared program-wide.
 */
#include "SeedValues.h"

namespace core {

SeedValues& seedValues() {
    static SeedValues values;
    return values;
}

}  // namespace core
