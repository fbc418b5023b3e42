#pragma once
// A singleton placed in recording scenes, with no behaviour of its own beyond the singleton's
// (ZKSingletonBehaviour): other code may look for it through I() to know a take is running.

#include "framework/ZKSingletonBehaviour.h"
#include "platform/serialize/ComponentRegistry.h"

class ZKRecordingValidator : public ZKSingletonBehaviour<ZKRecordingValidator> {
public:
    static void DeclareFields(eng::FieldList<ZKRecordingValidator>& f) {
        DeclareSingletonFields(f);
    }
};
