#include "frontend/frontend_types.h"
#include "frontend/music_manager.h"
#include "platform/registry.h"

namespace bb {

void RegisterStartTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<MusicManager>("MusicManager")
      .Instance([] { return MusicManager::Instance.get(); })
      .Op("PlayMusic", &MusicManager::PlayMusic);
  r.Register<MusicCue>("MusicCue").Field("clip", &MusicCue::clip);
}

}  // namespace bb
