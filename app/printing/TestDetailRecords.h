#pragma once
#include <QString>

#include "platform/db/Connection.h"

namespace printing {

// The rich-text editor's one write of the test library: one of a test's ten detail
// texts (INT1 to INT10) replaced by the edited text, under the save lock, in one
// transaction committed through core::CommitFindingOut. Refused with nothing
// written: another desk changed that detail since the editor read it (`shown`, as
// stored then; core::kChangedSinceShown), or deleted the test (core::kRecordGone).
void ReplaceTestDetail(const QString& testCode, int view, const QString& shown, const QString& text,
                       db::Connection* conn = nullptr);

}  // namespace printing
