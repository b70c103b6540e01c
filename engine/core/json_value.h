#pragma once
/// Conversion between JSON documents and the registry's plain values.
#include <nlohmann/json.hpp>

#include "platform/registry.h"

namespace bb {

Value ValueFromJson(const nlohmann::json& j);
nlohmann::json ValueToJson(const Value& v);

}  // namespace bb
