#include "framework/FrameworkTypes.h"

void RegisterFrameworkComponents(eng::ComponentRegistry& /*registry*/) {}
