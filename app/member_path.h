#pragma once
/// Addresses such as "GameManager.TimerForRewarded" or "PlayerMovement.HealthBar.value" that
/// scenarios use to read, write and call the game's members through the type registry.
///
/// "Class.member": the class's static instance when it has one, else the first active
/// component of that class. "path:A/B/C:Class.member" picks the component on that object.
/// Members after the first go through reference fields ("HealthBar" -> its Slider -> "value").
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "platform/registry.h"

namespace bb {

/// A resolved member: the component that holds it and its field or operation name.
struct MemberTarget {
  Component* component = nullptr;
  std::string member;
};

/// Resolves everything but the last member. On failure returns nullopt and says why.
std::optional<MemberTarget> ResolveMember(Engine& engine, const std::string& address, std::string* why);

/// Reads a field; nullopt (with why) when it cannot be found.
std::optional<Value> GetMember(Engine& engine, const std::string& address, std::string* why);
/// Writes a field; false (with why) on failure.
bool SetMember(Engine& engine, const std::string& address, const Value& value, std::string* why);
/// Calls an operation; false (with why) on failure.
bool CallMember(Engine& engine, const std::string& address, const std::vector<Value>& args, std::string* why);

}  // namespace bb
