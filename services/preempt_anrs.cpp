#include "services/preempt_anrs.h"

#include "platform/supervisor.h"

namespace bb {

void PreemptANRs::Start() {
  GameObject::DontDestroyOnLoad(&gameObject());
  // The supervisor answers nothing the game acts on; a missing class is logged by the registry.
  NativeClass* supervisor = NativeClasses().FindNativeClass(kAnrSupervisorClass);
  if (!supervisor) return;
  supervisor->CallStatic("create");
  supervisor->CallStatic("start");
}

void PreemptANRs::OnTestButtonClicked() {
  NativeClass* supervisor = NativeClasses().FindNativeClass(kAnrSupervisorClass);
  if (!supervisor) return;
  supervisor->CallStatic("start");
  supervisor->CallStatic("generateANROnMainThreadTEST");
}

}  // namespace bb
