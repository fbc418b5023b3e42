#pragma once
// The designer's table of named numbers (key, value, description), shipped as a data file
// under content/params/ and referenced by the Parameter component. Lookups by key as float,
// int or bool; the first row with the key wins, a missing key gives 0 / 0 / false.
//
// File (content/params/<Name>.json; a new table is named "ParamMasterData"):
//   {"_params": [{"Key": "CoinPerJar", "Value": 1, "Desc": "coins paid per finished jar"}, ...]}
// "Key" (string) and "Value" (number within float range) are required, "Desc" (string) is
// optional; other keys are errors. A scene names a table as {"asset": "params/ParamMasterData"}.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serialize/FieldListFwd.h"

/// One row of the table.
struct ParamDTO {
    std::string Key;  ///< the name the value is looked up by (exact, case-sensitive)
    float Value = 0;
    std::string Desc;  ///< for the person editing the table; code never reads it
};

class ParamMasterData {
public:
    /// The name a new table file gets.
    static constexpr const char* kDefaultAssetName = "ParamMasterData";

    ParamMasterData() = default;
    explicit ParamMasterData(std::vector<ParamDTO> params) : _params(std::move(params)) {}

    /// The first row's value for `key`, or 0.
    float GetFloat(std::string_view key) const;
    /// GetFloat truncated toward zero (2.9 gives 2, -2.9 gives -2); values beyond the int
    /// range give the nearest int limit, NaN gives 0.
    int GetInt(std::string_view key) const;
    /// GetFloat is not 0.
    bool GetBool(std::string_view key) const;

    const std::vector<ParamDTO>& Params() const { return _params; }

    /// Reads a table document (see the top of this file); throws eng::FieldError naming the
    /// row and key at fault.
    static ParamMasterData FromJson(const nlohmann::json& doc);
    nlohmann::json ToJson() const;

    /// The resource path it was loaded from (empty for a table made in code).
    const std::string& AssetPath() const { return assetPath_; }
    void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

private:
    std::vector<ParamDTO> _params;  // in the designer's order
    std::string assetPath_;
};

namespace eng {
/// A table reference in a scene: {"asset": "params/Name"} (loaded from ResourceStore::Default()
/// as a Json asset) or null. A missing or broken table is an error of the scene.
template <>
struct FieldCodec<std::shared_ptr<const ParamMasterData>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<const ParamMasterData>& v,
                     LoadContext& ctx);
    static nlohmann::json Write(const std::shared_ptr<const ParamMasterData>& v);
};
}  // namespace eng
