#pragma once
/// The app's native part as the game sees it: classes reached by their fully qualified name,
/// whose static methods are called by name with no arguments and no result. The responsiveness
/// supervisor is one of them; the frame loop feeds it a heartbeat.
#include <string_view>

namespace bb {

/// The responsiveness supervisor's class name in the native part.
inline constexpr std::string_view kAnrSupervisorClass =
    "com.bananabrawl.anrsupervisor.ANRSupervisor";

/// A class of the native part.
class NativeClass {
 public:
  virtual ~NativeClass() = default;

  /// Calls the static method `method` with no arguments; false (and an error line) when the
  /// class has no such method.
  virtual bool CallStatic(std::string_view method) = 0;
};

/// The native part's classes, by name.
class NativeClassRegistry {
 public:
  virtual ~NativeClassRegistry() = default;

  /// The class named `qualifiedName` (e.g. kAnrSupervisorClass); nullptr (and an error line)
  /// when there is none. The class lives as long as the registry.
  virtual NativeClass* FindNativeClass(std::string_view qualifiedName) = 0;
  /// The frame loop's sign of life, sent once per frame from the main thread.
  virtual void Heartbeat() = 0;
};

/// The native-class registry of this run (an empty one that logs lookups when none is
/// installed).
NativeClassRegistry& NativeClasses();
/// Installs the registry; nullptr uninstalls it.
void SetNativeClasses(NativeClassRegistry* registry);

}  // namespace bb
