#pragma once
#include <QString>
#include <vector>

#include "platform/db/Connection.h"

namespace core {

// The settings editor's writes of table systun (the settings store's own writes are
// SaveSetting's).

// A setting as the editor listed it and as its user left it.
struct SettingEdit {
    QString code;
    QString caption;
    QString shown;  // the value as stored when listed
    QString value;  // as it stands now
};

// Stores the values its user changed, in one transaction under the save lock;
// nothing is written where another desk changed one of those settings since they
// were listed to a value other than this one (kChangedSinceShown, the settings named
// by their captions).
void SaveSettingValues(const std::vector<SettingEdit>& settings, db::Connection* conn = nullptr);

}  // namespace core
