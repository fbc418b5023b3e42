/*
 * Hands out the scene's table by reference, or one shared empty table when none is set.
 */
#include "framework/Parameter.h"

#include "platform/serialize/ComponentRegistry.h"

const ParamMasterData& Parameter::Param() const {
    static const ParamMasterData empty;
    return _param ? *_param : empty;
}

void Parameter::DeclareFields(eng::FieldList<Parameter>& f) {
    DeclareSingletonFields(f);
    f.Add("_param", &Parameter::_param);
}
