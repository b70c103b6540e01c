#include "arena/arena_types.h"

#include "arena/banana_spawner.h"
#include "arena/health_bar_roatation.h"
#include "arena/idle_look_at.h"
#include "arena/rotate.h"
#include "arena/text_rotation.h"
#include "arena/text_rotation2.h"
#include "arena/uv_scroll.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/tween.h"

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

  r.Register<BananaSpawner>("BananaSpawner");
  r.Register<rotate>("rotate")
      .Field("rotationAxis", &rotate::rotationAxis)
      .Field("duration", &rotate::duration)
      .Field("loopType", &rotate::loopType)
      .Field("easeType", &rotate::easeType);
}

}  // namespace bb
