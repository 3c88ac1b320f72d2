#pragma once
#include "app/core/LabKey.h"

// Where messaging keeps the passwords it hands to its services, each in the one
// settings row of its table, sealed with the laboratory key.
namespace messaging {

core::StoredSecret MailPasswordPlace();
core::StoredSecret WhatsAppPasswordPlace();

}  // namespace messaging
