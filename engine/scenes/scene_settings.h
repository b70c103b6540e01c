#pragma once
/// Values that scene files take from the settings file rather than spelling them out: keys,
/// ad units and addresses. A field written as {"setting": "ads.sdk_key"} gets the value the app
/// stored under that name at start-up, so no key is ever committed inside a scene.
#include <nlohmann/json.hpp>

#include <string>

namespace bb::SceneSettings {

/// Stores `value` under `name` for every scene built from now on.
void Set(const std::string& name, nlohmann::json value);
void Clear();
/// `field` with every {"setting": NAME} replaced by its stored value; raises
/// std::runtime_error naming the setting when none is stored under that name.
nlohmann::json Substitute(const nlohmann::json& field);

}  // namespace bb::SceneSettings
