#pragma once
// Registration of the customer, order and coin components for scene files.
#include "platform/serialize/ComponentRegistry.h"

void RegisterCustomerComponents(eng::ComponentRegistry& registry);
