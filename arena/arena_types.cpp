#include "arena/arena_types.h"

#include "arena/banana_spawner.h"
#include "arena/banna_attractor.h"
#include "arena/health_bar_roatation.h"
#include "arena/idle_look_at.h"
#include "arena/rotate.h"
#include "arena/text_rotation.h"
#include "arena/text_rotation2.h"
#include "arena/uv_scroll.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/tween.h"

#include <vector>

namespace bb {

void RegisterArenaTypes() {
  auto& r = TypeRegistry::Global();

  r.Register<HealthBarRoatation>("HealthBarRoatation").Field("CameraTransform", &HealthBarRoatation::CameraTransform);

  r.Register<TextRotation>("TextRotation")
      .Instance([] { return TextRotation::instance.get(); })
      .Field("CameraTransform", &TextRotation::CameraTransform);
  r.Register<TextRotation2>("TextRotation2")
      .Instance([] { return TextRotation2::instance.get(); })
      .Field("CameraTransform", &TextRotation2::CameraTransform);

  r.Register<IdleLookAt>("IdleLookAt").Field("LookAt", &IdleLookAt::LookAt);

  // The renderer is found by the component itself; scenarios may read it, not set it.
  r.Register<UVscroll>("UVscroll")
      .Field("materialId", &UVscroll::materialId)
      .Field("scrollSpeedX", &UVscroll::scrollSpeedX)
      .Field("scrollSpeedY", &UVscroll::scrollSpeedY)
      .Property<Ref<MeshRenderer>>("rend", [](const UVscroll& u) { return u.renderer(); });

  // The spawning and respawning operations take an object, which operations called by name
  // cannot be given; the eaters and the spawner's own start call them directly.
  r.Register<BananaSpawner>("BananaSpawner")
      .Instance([] { return BananaSpawner::Instance.get(); })
      .Field("SingleBanna", &BananaSpawner::SingleBanna)
      .Field("Bunch_Of_Banana", &BananaSpawner::Bunch_Of_Banana)
      .Field("PlanSize", &BananaSpawner::PlanSize)
      .Field("instantiateValue", &BananaSpawner::instantiateValue);
  // The fighters are found at start; scenarios may read them, copies never carry them.
  r.Register<BannaAttractor>("BannaAttractor")
      .Field("attractionRange", &BannaAttractor::attractionRange)
      .Field("speed", &BannaAttractor::speed)
      .Property<Ref<GameObject>>("player", [](const BannaAttractor& a) { return Ref<GameObject>(a.player()); })
      .Property<std::vector<Ref<GameObject>>>("AI", [](const BannaAttractor& a) { return a.AI(); });
  r.Register<rotate>("rotate")
      .Field("rotationAxis", &rotate::rotationAxis)
      .Field("duration", &rotate::duration)
      .Field("loopType", &rotate::loopType)
      .Field("easeType", &rotate::easeType);
}

}  // namespace bb
