/*
 * Lookups scan the rows in order, and the int and bool forms are derived from the float one.
 * FromJson turns a document into rows and throws at the first fault. The scene codec loads a JSON
 * asset, passes its document through FromJson and records the path on the table; writing a scene
 * gives back only that path, not the rows.
 */
#include "framework/ParamMasterData.h"

#include <cmath>
#include <limits>

#include "platform/serialize/FieldCodec.h"
#include "platform/storage/ResourceStore.h"

float ParamMasterData::GetFloat(std::string_view key) const {
    for (const ParamDTO& row : _params)
        if (row.Key == key) return row.Value;
    return 0;
}

int ParamMasterData::GetInt(std::string_view key) const {
    float v = GetFloat(key);
    // NaN compares false with both limits below, so without this test it would reach the cast,
    // which is undefined for it.
    if (std::isnan(v)) return 0;
    // Casting a float beyond the int range is undefined; the table never should hold one.
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    // Floats near here are 256 apart: -2147483904 is the first one below the int minimum, while
    // -2147483648 itself still casts exactly.
    if (v <= -2147483904.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

bool ParamMasterData::GetBool(std::string_view key) const {
    // Tests the untruncated value, so 0.5 is true here although GetInt gives 0; NaN is true as
    // well.
    return GetFloat(key) != 0;
}

ParamMasterData ParamMasterData::FromJson(const nlohmann::json& doc) {
    using eng::FieldError;
    if (!doc.is_object()) throw FieldError("a parameter table is a JSON object with \"_params\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "_params")
            throw FieldError("unknown key \"" + it.key() + "\" in the parameter table");
    std::vector<ParamDTO> rows;
    auto list = doc.find("_params");
    if (list == doc.end()) return ParamMasterData();
    if (!list->is_array()) throw FieldError("\"_params\" must be an array of rows");
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& r = (*list)[i];
        std::string where = "row " + std::to_string(i + 1);
        if (!r.is_object()) throw FieldError(where + ": expected {\"Key\": ..., \"Value\": ...}");
        ParamDTO row;
        for (auto f = r.begin(); f != r.end(); ++f) {
            // The type test is part of the condition, so a "Key" that is not a string falls
            // through to the "must be a string" branch.
            if (f.key() == "Key" && f->is_string())
                row.Key = f->get<std::string>();
            else if (f.key() == "Desc" && f->is_string())
                row.Desc = f->get<std::string>();
            else if (f.key() == "Value") {
                try {
                    row.Value = eng::detail::NumberAs<float>(*f);
                } catch (const FieldError& e) {
                    throw FieldError(where + ": \"Value\": " + e.what());
                }
            } else if (f.key() == "Key" || f.key() == "Desc") {
                throw FieldError(where + ": \"" + f.key() + "\" must be a string");
            } else {
                throw FieldError(where + ": unknown key \"" + f.key() + "\"");
            }
        }
        // Checked after the loop because an absent field would otherwise pass as the row's
        // default, an empty name or 0.
        if (!r.contains("Key")) throw FieldError(where + ": no \"Key\"");
        if (!r.contains("Value")) throw FieldError(where + " (\"" + row.Key + "\"): no \"Value\"");
        rows.push_back(std::move(row));
    }
    return ParamMasterData(std::move(rows));
}

nlohmann::json ParamMasterData::ToJson() const {
    // An explicit array makes an empty table write [] instead of null, which FromJson would
    // reject.
    nlohmann::json list = nlohmann::json::array();
    for (const ParamDTO& r : _params)
        list.push_back({{"Key", r.Key}, {"Value", r.Value}, {"Desc", r.Desc}});
    return {{"_params", list}};
}

namespace eng {

void FieldCodec<std::shared_ptr<const ParamMasterData>>::Read(
    const nlohmann::json& j, std::shared_ptr<const ParamMasterData>& v, LoadContext&) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    // The order matters: j["asset"] is read only once the key is known to exist, as indexing a
    // const object with a missing key is undefined.
    if (!j.is_object() || j.size() != 1 || !j.contains("asset") || !j["asset"].is_string())
        throw FieldError(R"(expected {"asset": "params/Name"} or null)");
    std::string path = j["asset"].get<std::string>();
    std::string why;
    auto asset = std::dynamic_pointer_cast<JsonAsset>(
        ResourceStore::Default().Load(path, AssetKind::Json, &why));
    if (!asset)
        throw FieldError("no parameter table \"" + path + "\"" + (why.empty() ? "" : ": " + why));
    try {
        // Built in a local first, so a table that fails to parse leaves v as it was.
        auto table =
            std::make_shared<ParamMasterData>(ParamMasterData::FromJson(asset->Document()));
        table->SetAssetPath(path);
        v = std::move(table);
    } catch (const FieldError& e) {
        throw FieldError(asset->DisplayName() + ": " + e.what());
    }
}

nlohmann::json FieldCodec<std::shared_ptr<const ParamMasterData>>::Write(
    const std::shared_ptr<const ParamMasterData>& v) {
    // A table made in code has no path to refer to, so it is written as null and its rows are not
    // saved.
    if (!v || v->AssetPath().empty()) return nullptr;
    return nlohmann::json{{"asset", v->AssetPath()}};
}

}  // namespace eng
