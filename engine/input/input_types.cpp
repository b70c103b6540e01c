// The on-screen joystick's fields, by name.
#include "engine/core/engine_types.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace bb {

// Registers the joystick's fields so that code working by name can reach them. The axes and the
// touched flag are given a getter and no setter, as they are results of input and not settings.
void RegisterInputTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<Joystick>("Joystick")
      .Field("deadZone", &Joystick::deadZone)
      .Field("handleRange", &Joystick::handleRange)
      .Field("snapX", &Joystick::snapX)
      .Field("snapY", &Joystick::snapY)
      .Field("handle", &Joystick::handle)
      .Field("onTouched", &Joystick::onTouched)
      .Property<float>("Horizontal", [](const Joystick& j) { return j.Horizontal(); })
      .Property<float>("Vertical", [](const Joystick& j) { return j.Vertical(); })
      .Property<bool>("touched", [](const Joystick& j) { return j.touched(); });
}

}  // namespace bb
