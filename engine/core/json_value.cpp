/*
 * Copies a value tree depth first from JSON to the registry's Value or back. Each list item and
 * map entry is converted by a recursive call, so stack use grows with nesting depth.
 */
#include "engine/core/json_value.h"

namespace bb {

Value ValueFromJson(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return Value();
    case nlohmann::json::value_t::boolean: return Value(j.get<bool>());
    case nlohmann::json::value_t::number_integer: return Value(j.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: return Value(static_cast<std::int64_t>(j.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float: return Value(j.get<double>());
    case nlohmann::json::value_t::string: return Value(j.get<std::string>());
    case nlohmann::json::value_t::array: {
      Value::List list;
      for (auto& item : j) list.push_back(ValueFromJson(item));
      return Value(std::move(list));
    }
    case nlohmann::json::value_t::object: {
      Value::Map map;
      for (auto& [k, v] : j.items()) map.emplace_back(k, ValueFromJson(v));
      return Value(std::move(map));
    }
    // Binary and discarded JSON nodes have no counterpart in Value and come out as null.
    default: return Value();
  }
}

nlohmann::json ValueToJson(const Value& v) {
  if (v.IsNull()) return nullptr;
  if (v.IsBool()) return v.AsBool();
  // Integers leave here as JSON integers, so 3 is written as 3 and not 3.0.
  if (v.IsInt()) return v.AsInt();
  if (v.IsNumber()) return v.AsNumber();
  if (v.IsText()) return v.AsText();
  if (v.IsList()) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& item : v.AsList()) out.push_back(ValueToJson(item));
    return out;
  }
  // Whatever passed none of the tests above is read as a map.
  nlohmann::json out = nlohmann::json::object();
  for (auto& [k, item] : v.AsMap()) out[k] = ValueToJson(item);
  return out;
}

}  // namespace bb
