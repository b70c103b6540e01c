#pragma once
/// Addresses such as "GameManager.TimerForRewarded" or "PlayerMovement.HealthBar.value" that
/// scenarios use to read, write and call the game's members through the type registry. This is
/// the one place that turns an address into a member; every scenario step that names one
/// (call, set, get, until, snapshot) comes here.
///
/// "Class.member": the class's static instance when it has one, else the first component of
/// that class (or of a type registered as derived from it) on an object active in hierarchy,
/// in creation order. "path:A/B/C:Class.member" picks the first such component on that object,
/// active or not. Members between the first and the last go through reference fields: a
/// component reference leads to that component ("HealthBar" -> its Slider -> "value"); an
/// object reference is followed by the class to take on that object
/// ("Class.objectField.OtherClass.member"). A reference that holds nothing, or whose
/// target is destroyed, ends the walk with a reason, never a crash.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "platform/registry.h"

namespace bb {

/// A resolved member: the component that holds it, its registered type and the last name.
struct MemberTarget {
  Component* component = nullptr;
  const TypeInfo* type = nullptr;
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
