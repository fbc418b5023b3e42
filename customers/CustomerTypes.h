#pragma once
// Registration of the customer, order and coin components for scene files.
#include "platform/serialize/FieldListFwd.h"

void RegisterCustomerComponents(eng::ComponentRegistry& registry);
