// Navigation surfaces', obstacles' and agents' fields, by name.
#include <string>

#include "engine/core/engine_types.h"
#include "platform/navigation.h"
#include "platform/registry.h"

namespace bb {

// Binds three component types to names in the global registry, so that their state can be read and
// written without knowing the C++ members. Plain numbers and vectors are bound by member pointer
// and get no range check here. Shapes and the destination go through setters that throw FieldError
// on a value they can't take.
void RegisterNavigationTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<NavMeshSurface>("NavMeshSurface")
      .Property<std::string>(
          "shape", [](const NavMeshSurface& s) { return std::string(s.shape == NavMeshSurface::Shape::Plane ? "plane" : "box"); },
          [](NavMeshSurface& s, std::string v) {
            // The match is exact, so "Box" throws; the throw comes before any assignment, and the
            // surface keeps its old shape.
            if (v == "box")
              s.shape = NavMeshSurface::Shape::Box;
            else if (v == "plane")
              s.shape = NavMeshSurface::Shape::Plane;
            else
              throw FieldError("not a surface shape (box, plane): '" + v + "'");
          })
      .Field("size", &NavMeshSurface::size)
      .Field("center", &NavMeshSurface::center);
  r.Register<NavMeshObstacle>("NavMeshObstacle")
      .Property<std::string>(
          "shape",
          [](const NavMeshObstacle& o) { return std::string(o.shape == NavMeshObstacle::Shape::Cylinder ? "cylinder" : "box"); },
          [](NavMeshObstacle& o, std::string v) {
            // The words differ from a surface's: "plane" throws here. Changing shape leaves size,
            // radius and height as they were.
            if (v == "box")
              o.shape = NavMeshObstacle::Shape::Box;
            else if (v == "cylinder")
              o.shape = NavMeshObstacle::Shape::Cylinder;
            else
              throw FieldError("not an obstacle shape (box, cylinder): '" + v + "'");
          })
      .Field("size", &NavMeshObstacle::size)
      .Field("radius", &NavMeshObstacle::radius)
      .Field("height", &NavMeshObstacle::height)
      .Field("center", &NavMeshObstacle::center);
  // Placed agents have these members read again each navigation phase, where ParamsOf clamps some:
  // a speed of -3 stays -3 here but moves the crowd agent at 0. Properties with a getter alone,
  // such as velocity, are results and take no setter.
  r.Register<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Property<Vec3>("destination", [](const NavMeshAgent& a) { return a.destination(); },
                      [](NavMeshAgent& a, Vec3 v) {
                        // SetDestination reports refusal only by its return value, which would be
                        // lost without this throw. RequestPath later replaces an accepted
                        // destination_ with the nearest mesh point.
                        if (!a.SetDestination(v)) throw FieldError("destination is not a finite point");
                      })
      .Property<bool>("isStopped", [](const NavMeshAgent& a) { return a.isStopped(); },
                      [](NavMeshAgent& a, bool v) { a.SetIsStopped(v); })
      .Property<Vec3>("velocity", [](const NavMeshAgent& a) { return a.velocity(); })
      .Property<float>("remainingDistance", [](const NavMeshAgent& a) { return a.remainingDistance(); })
      .Property<bool>("hasPath", [](const NavMeshAgent& a) { return a.hasPath(); })
      .Property<bool>("pathPending", [](const NavMeshAgent& a) { return a.pathPending(); })
      .Property<bool>("isOnNavMesh", [](const NavMeshAgent& a) { return a.isOnNavMesh(); })
      .Op("ResetPath", &NavMeshAgent::ResetPath)
      .Op("Warp", &NavMeshAgent::Warp);
}

}  // namespace bb
