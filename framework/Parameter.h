#pragma once
// The manager that holds the designer's parameter table for the game (Parameter::I()->Param()).

#include <memory>

#include "framework/ParamMasterData.h"
#include "framework/ZKSingletonBehaviour.h"

class Parameter : public ZKSingletonBehaviour<Parameter> {
public:
    /// The table in use; an empty table (every lookup 0 / 0 / false) when the scene sets none.
    const ParamMasterData& Param() const;

    /// Tests and tools: puts a table in place of the scene's.
    void SetParam(std::shared_ptr<const ParamMasterData> table) { _param = std::move(table); }

    static void DeclareFields(eng::FieldList<Parameter>& f);

private:
    std::shared_ptr<const ParamMasterData> _param;
};
