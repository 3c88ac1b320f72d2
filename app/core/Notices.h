#pragma once
#include <QString>
#include <vector>

#include "platform/ui/Prompter.h"

namespace core {

// A message of a save that does not stop it. The save shows them once its
// transaction is over, so that no message box holds the database for the other
// workstations while it waits for the user.
struct Notice {
    QString text;
    int style = ui::OkOnly;
};
using Notices = std::vector<Notice>;

inline void ShowNotices(const Notices& notices) {
    for (const Notice& n : notices) ui::msgBox(n.text, n.style);
}

}  // namespace core
