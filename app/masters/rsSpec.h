#pragma once
#include <QString>

namespace masters {

// One column that the master screen selects ("*" for all of them).
struct rsSpec {
    QString rscol;
    QString rscap;
};

}  // namespace masters
