// The physics world on Bullet.
//
// Each object that has an enabled Rigidbody or enabled colliders is a group. A group is turned
// into Bullet collision objects ("nodes") lazily, before the next step or query, whenever what
// it holds changes:
//  - a dynamic Rigidbody: one btRigidBody whose compound shape holds the object's solid
//    colliders (not triggers, not ground);
//  - every other collider of the group: a node of its own that follows the object's world pose.
// Leaving (a component disabled) drops the group's nodes at once, so no node ever points at a
// component that may be gone by the next step.
//
// Collision groups keep the broadphase from pairing what never needs a contact: the ground
// meets only objects with a Rigidbody; colliders without a body meet bodies and each other,
// except two that nobody hears of: a pair of them is told to the two objects' OnTriggerEnter
// hooks only, so when neither object has one (a thousand bananas heaped round a fighter), the
// pair is left out.
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/component_state.h"
#include "engine/core/engine.h"
#include "engine/core/guard.h"
#include "engine/physics/physics_shapes.h"
#include "platform/log.h"

namespace bb {

/// The world's way into a Rigidbody's pending velocity and forces.
struct RigidbodyAccess {
  static Vec3& Velocity(Rigidbody& r) { return r.velocity_; }
  static bool& VelocitySet(Rigidbody& r) { return r.velocitySet_; }
  static Vec3& Force(Rigidbody& r) { return r.force_; }
};

namespace physics {
namespace {

constexpr int kGround = 1 << 6;
constexpr int kBodies = 1 << 7;
constexpr int kLoose = 1 << 8;
constexpr int kUnheard = 1 << 9;  // loose, on an object with no OnTriggerEnter
constexpr int kEverything = -1;
int MaskOf(int group) {
  if (group == kGround) return kBodies;
  if (group == kBodies) return kGround | kBodies | kLoose | kUnheard;
  if (group == kUnheard) return kBodies | kLoose;
  return kBodies | kLoose | kUnheard;
}

/// Whether a component of `object` (enabled or not) has OnTriggerEnter.
bool Listens(const GameObject& object) {
  for (const auto& c : object.components())
    if (c->state().Has(kHookTrigger)) return true;
  return false;
}

/// Rays of no stated length still need an end point.
constexpr float kLongestRay = 100000.0f;

float SafeMass(float m) { return std::isfinite(m) && m > 0.001f ? m : 0.001f; }
/// Our drag (fraction lost per second, roughly) as Bullet's damping, which is applied as
/// v *= (1 - damping)^dt.
float Damping(float drag) { return std::isfinite(drag) && drag > 0 ? 1.0f - std::exp(-drag) : 0.0f; }

struct Group;

/// One Bullet collision object and the colliders it stands for.
struct Node {
  Group* group = nullptr;
  /// The one collider, or a dynamic body's parts in the compound's child order.
  std::vector<Collider*> colliders;
  std::vector<ColliderShape> shapes;
  std::unique_ptr<btCompoundShape> compound;  // dynamic bodies only
  std::unique_ptr<btCollisionObject> object;
  btRigidBody* body = nullptr;  // dynamic bodies only (the same object)
  bool trigger = false;
  /// The transform's change count the node last matched (~0: never).
  std::uint64_t seen = ~std::uint64_t{0};
  Vec3 scale{1, 1, 1};
  /// What the last write-back put into the transform.
  Vec3 wrotePosition{};
  Quat wroteRotation{};
  float appliedMass = -1;
  /// Built since the last step: it takes part in the next step whether it moved or not.
  bool fresh = false;
  /// The object's root as of Transform::reparents() == rootSeen (~0: not looked up yet);
  /// thousands of trigger pairs a step ask whether their two sides are one fighter.
  const GameObject* root = nullptr;
  std::uint64_t rootSeen = ~std::uint64_t{0};

  const GameObject& Root();

  btCollisionShape* shape() const { return compound ? compound.get() : shapes.front().shape.get(); }
  /// The collider a contact's child index stands for.
  Collider* ColliderAt(int index) const {
    if (colliders.empty()) return nullptr;
    if (compound && index >= 0 && static_cast<std::size_t>(index) < colliders.size()) return colliders[index];
    return colliders.front();
  }
};

/// One object's enabled Rigidbody and colliders.
struct Group {
  GameObject* object = nullptr;
  Rigidbody* rigidbody = nullptr;
  std::vector<Collider*> colliders;
  std::vector<std::unique_ptr<Node>> nodes;
  bool dirty = false;  // waiting in the world's list of groups to rebuild
  bool listens = true;  // as Listens() found it at the last build
  bool Empty() const { return !rigidbody && colliders.empty(); }
};

const GameObject& Node::Root() {
  if (rootSeen != Transform::reparents()) {
    root = &group->object->transform().root();
    rootSeen = Transform::reparents();
  }
  return *root;
}

/// A pair of colliders, the lower address first.
struct PairKey {
  Collider* a;
  Collider* b;
  bool operator==(const PairKey&) const = default;
};
struct PairHash {
  std::size_t operator()(const PairKey& p) const {
    auto h = std::hash<const void*>();
    return h(p.a) * 31 + h(p.b);
  }
};
PairKey KeyOf(Collider* x, Collider* y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

std::uint64_t OrderOf(const Component& c) { return c.state().order; }

btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

}  // namespace

/// Bullet's pools of contact manifolds and collision algorithms, made whole up front: its
/// default of 4,096 each is 3.6 MB, where an arena's fights keep a few dozen contacts. Contacts
/// past a pool are allocated one by one.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::unordered_map<GameObject*, std::unique_ptr<Group>> groups;
  std::vector<Group*> dirty;
  /// Transform::moves() when the last query put every collider in place.
  std::uint64_t syncedMoves = ~std::uint64_t{0};
  /// GameObject::layerChanges() when the shapes last took their objects' layers.
  std::uint64_t syncedLayers = ~std::uint64_t{0};
  /// GameObject::triggerListenersAdded() when the groups last learned who listens.
  std::uint64_t syncedListeners = 0;

  /// Every shape carries its object's layer number beside it, so a query's mask is tested on
  /// the shape itself, without going back to the object for each of hundreds of candidates.
  void TagLayers() {
    syncedLayers = GameObject::layerChanges();
    layersStale = false;
    for (auto& list : byLayer) list.clear();
    for (auto& [object, group] : groups)
      for (auto& node : group->nodes) {
        node->object->setUserIndex(object->layer());
        byLayer[static_cast<std::size_t>(object->layer())].push_back(node->object.get());
      }
  }
  /// The shapes on each layer, as the last TagLayers found them.
  std::array<std::vector<btCollisionObject*>, 32> byLayer;
  /// Shapes were made or dropped since the lists were filled.
  bool layersStale = true;
  /// Trigger pairs overlapping at the last step.
  std::unordered_set<PairKey, PairHash> overlapping, scratch;
  /// Colliders that left the world since the last step, sorted when the step reads them. A
  /// pair of one of them found overlapping again is new (it came back, or a new collider took
  /// its place): going through `overlapping` at every leave costs more than that, thousands of
  /// pairs for each of dozens of eaten bananas.
  std::vector<const Collider*> left;
  bool Left(const Collider* c) const { return std::binary_search(left.begin(), left.end(), c); }
  /// New pairs of the last step, waiting for the Contacts phase.
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> pending;

  Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Still colliders keep their bounds: only active objects' bounds are recomputed, which
    // also lets the broadphase park the still ones where they cost nothing.
    world.setForceUpdateAllAabbs(false);
    // Pairs are looked for once a step, one tree against the other, rather than once for each
    // moved collider as it moves: hundreds of bananas drifting at once share the walk.
    broadphase.m_deferedcollide = true;
  }
  ~Impl() {
    for (auto& [object, group] : groups) DropNodes(*group);
  }

  Group& GroupOf(GameObject& object) {
    auto& slot = groups[&object];
    if (!slot) {
      slot = std::make_unique<Group>();
      slot->object = &object;
    }
    return *slot;
  }
  void MarkDirty(Group& g) {
    if (g.dirty) return;
    g.dirty = true;
    dirty.push_back(&g);
  }
  /// Drops the group's nodes now and rebuilds it later; forgets it when nothing is left.
  void Changed(GameObject& object) {
    auto it = groups.find(&object);
    if (it == groups.end()) return;
    Group& g = *it->second;
    DropNodes(g);
    if (g.Empty()) {
      std::erase(dirty, &g);
      groups.erase(it);
      return;
    }
    MarkDirty(g);
  }
  void DropNodes(Group& g) {
    layersStale = true;
    for (auto& node : g.nodes) {
      if (node->body)
        world.removeRigidBody(node->body);
      else
        world.removeCollisionObject(node->object.get());
    }
    g.nodes.clear();
  }

  void Forget(Collider& c) {
    left.push_back(&c);
    // A paused game steps nothing: colliders toggled meanwhile are kept once each.
    if (left.size() >= 1024 && (left.size() & (left.size() - 1)) == 0) {
      std::sort(left.begin(), left.end());
      left.erase(std::unique(left.begin(), left.end()), left.end());
    }
  }

  // --- Building nodes ---------------------------------------------------------------------

  void Rebuild() {
    // A group built as unheard whose object has gained a listener since is built again, and
    // meets the other unheard colliders from then on.
    if (GameObject::triggerListenersAdded() != syncedListeners) {
      syncedListeners = GameObject::triggerListenersAdded();
      for (auto& [object, group] : groups)
        if (!group->listens && !group->dirty && Listens(*object)) MarkDirty(*group);
    }
    for (Group* g : dirty) {
      g->dirty = false;
      Build(*g);
    }
    dirty.clear();
  }

  void Build(Group& g) {
    DropNodes(g);  // marks the layer lists stale, for the nodes made here too
    bool dynamic = g.rigidbody && !g.rigidbody->isKinematic;
    g.listens = Listens(*g.object);
    int group = g.rigidbody ? kBodies : g.listens ? kLoose : kUnheard;
    std::vector<Collider*> solid;
    for (Collider* c : g.colliders) {
      bool ground = dynamic_cast<MeshCollider*>(c) != nullptr;
      if (dynamic && !c->isTrigger && !ground) {
        solid.push_back(c);
        continue;
      }
      auto node = std::make_unique<Node>();
      node->group = &g;
      node->colliders = {c};
      node->shapes.push_back(MakeShape(*c));
      node->trigger = c->isTrigger;
      node->object = std::make_unique<btCollisionObject>();
      node->object->setCollisionShape(node->shape());
      int flags = ground ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
      if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      node->object->setCollisionFlags(flags);
      node->object->setUserPointer(node.get());
      node->object->setUserIndex(g.object->layer());
      node->fresh = true;
      int ownGroup = ground ? kGround : group;
      Follow(*node, true);
      world.addCollisionObject(node->object.get(), ownGroup, MaskOf(ownGroup));
      g.nodes.push_back(std::move(node));
    }
    if (dynamic) g.nodes.push_back(MakeBody(g, solid));
  }

  std::unique_ptr<Node> MakeBody(Group& g, const std::vector<Collider*>& solid) {
    auto node = std::make_unique<Node>();
    node->group = &g;
    node->colliders = solid;
    node->compound = std::make_unique<btCompoundShape>();
    for (Collider* c : solid) {
      node->shapes.push_back(MakeShape(*c));
      node->compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(node->shapes.back().offset)),
                                    node->shapes.back().shape.get());
    }
    Transform& t = g.object->transform();
    node->scale = UsableScale(t.lossyScale());
    node->compound->setLocalScaling(ToBt(node->scale));
    Rigidbody& rb = *g.rigidbody;
    float mass = SafeMass(rb.mass);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, node->compound.get(), Inertia(*node, mass));
    auto body = std::make_unique<btRigidBody>(info);
    node->body = body.get();
    node->appliedMass = rb.mass;
    body->setWorldTransform(PoseOf(t));
    body->setInterpolationWorldTransform(body->getWorldTransform());
    body->setUserPointer(node.get());
    body->setUserIndex(g.object->layer());
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setLinearVelocity(ToBt(RigidbodyAccess::Velocity(rb)));
    node->object = std::move(body);
    node->seen = t.changeCount();
    node->wrotePosition = t.position();
    node->wroteRotation = t.rotation();
    world.addRigidBody(node->body, kBodies, MaskOf(kBodies));
    Tune(*node, rb);
    return node;
  }

  static btVector3 Inertia(Node& node, float mass) {
    btVector3 inertia(0, 0, 0);
    if (node.compound->getNumChildShapes() > 0)
      node.compound->calculateLocalInertia(mass, inertia);
    else
      inertia = btVector3(1, 1, 1) * (0.4f * mass);  // a body with no shape spins like a unit ball
    return inertia;
  }

  /// Brings a dynamic body's settings in line with its Rigidbody's fields.
  void Tune(Node& node, Rigidbody& rb) {
    btRigidBody& body = *node.body;
    if (rb.mass != node.appliedMass) {
      float mass = SafeMass(rb.mass);
      body.setMassProps(mass, Inertia(node, mass));
      body.updateInertiaTensor();
      node.appliedMass = rb.mass;
    }
    body.setDamping(Damping(rb.drag), Damping(rb.angularDrag));
    body.setAngularFactor(btVector3(rb.freezeRotationX ? 0 : 1, rb.freezeRotationY ? 0 : 1, rb.freezeRotationZ ? 0 : 1));
    body.setLinearFactor(btVector3(rb.freezePositionX ? 0 : 1, rb.freezePositionY ? 0 : 1, rb.freezePositionZ ? 0 : 1));
    int flags = body.getFlags();
    if (rb.useGravity) {
      body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(world.getGravity());
    } else {
      body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
  }

  // --- Transforms in and out --------------------------------------------------------------

  /// Puts a follower where its object is (when the object moved, or `always`).
  void Follow(Node& node, bool always) {
    const Transform& t = node.group->object->transform();
    if (!always && t.changeCount() == node.seen) return;
    node.seen = t.changeCount();
    Vec3 scale = UsableScale(t.lossyScale());
    bool ball = dynamic_cast<SphereCollider*>(node.colliders.front()) != nullptr;
    if (ball) scale = Vec3::One() * std::max({scale.x, scale.y, scale.z});
    if (always || !(scale == node.scale)) {
      node.shape()->setLocalScaling(ToBt(scale));
      node.scale = scale;
    }
    Vec3 offset = node.shapes.front().offset;
    Vec3 scaled{offset.x * scale.x, offset.y * scale.y, offset.z * scale.z};
    Quat rotation = t.rotation();
    btTransform pose(ToBt(rotation), ToBt(t.position() + rotation * scaled));
    node.object->setWorldTransform(pose);
    node.object->setInterpolationWorldTransform(pose);
    if (node.object->getBroadphaseHandle()) world.updateSingleAabb(node.object.get());
  }

  /// Before a step: followers follow; dynamic bodies moved by game code are warped there and
  /// take what game code asked of them since the last step.
  void TakeIn() {
    Rebuild();
    for (auto& [object, group] : groups) {
      for (auto& node : group->nodes) {
        if (!node->body) {
          // Only followers that moved (or are new) take part in this step: Bullet skips pairs
          // in which neither side is active, and a pair of still colliders has nothing new to
          // tell. Their contact points stay as the last step that looked left them, so a pair
          // that stays overlapping stays known.
          bool moved = node->fresh || object->transform().changeCount() != node->seen;
          node->fresh = false;
          if (moved) Follow(*node, false);
          node->object->forceActivationState(moved ? ACTIVE_TAG : ISLAND_SLEEPING);
          continue;
        }
        Rigidbody& rb = *group->rigidbody;
        const Transform& t = object->transform();
        if (t.changeCount() != node->seen) Warp(*node, t);
        Tune(*node, rb);
        if (RigidbodyAccess::VelocitySet(rb)) {
          node->body->setLinearVelocity(ToBt(RigidbodyAccess::Velocity(rb)));
          RigidbodyAccess::VelocitySet(rb) = false;
        }
        Vec3& force = RigidbodyAccess::Force(rb);
        if (!(force == Vec3::Zero())) {
          node->body->applyCentralForce(ToBt(force));
          force = Vec3::Zero();
        }
      }
    }
  }

  /// Before a query: new groups built, and every node put where its object is now. Unlike
  /// TakeIn it leaves the bodies' settings and the step's activation alone (a query needs
  /// neither), so the dozens of queries a frame's hooks make stay cheap; a follower moved here
  /// is marked fresh, so the next step still counts it as moved.
  void Sync() {
    const bool rebuilt = !dirty.empty();
    Rebuild();
    if (rebuilt || layersStale || GameObject::layerChanges() != syncedLayers) TagLayers();
    // Back-to-back queries (every rival's two sight tests) see nothing new to put in place.
    if (!rebuilt && Transform::moves() == syncedMoves) return;
    syncedMoves = Transform::moves();
    for (auto& [object, group] : groups) {
      const Transform& t = object->transform();
      const std::uint64_t now = t.changeCount();
      for (auto& node : group->nodes) {
        if (now == node->seen) continue;
        if (node->body) {
          Warp(*node, t);
        } else {
          Follow(*node, false);
          node->fresh = true;
        }
      }
    }
  }

  void Warp(Node& node, const Transform& t) {
    node.seen = t.changeCount();
    Vec3 scale = UsableScale(t.lossyScale());
    if (!(scale == node.scale)) {
      node.compound->setLocalScaling(ToBt(scale));
      node.scale = scale;
      float mass = SafeMass(node.group->rigidbody->mass);
      node.body->setMassProps(mass, Inertia(node, mass));
      node.body->updateInertiaTensor();
    }
    btTransform pose = PoseOf(t);
    node.body->setWorldTransform(pose);
    node.body->setInterpolationWorldTransform(pose);
    world.updateSingleAabb(node.body);
    node.wrotePosition = t.position();
    node.wroteRotation = t.rotation();
  }

  /// After a step: dynamic bodies' poses go to their transforms, and the change counts that
  /// writing makes are noted, so the next step does not take them for game code's moves.
  void WriteBack() {
    for (auto& [object, group] : groups) {
      for (auto& node : group->nodes) {
        if (!node->body) continue;
        Rigidbody& rb = *group->rigidbody;
        const btTransform& pose = node->body->getWorldTransform();
        Vec3 position = FromBt(pose.getOrigin());
        Quat rotation = FromBt(pose.getRotation());
        bool locked = rb.freezeRotationX && rb.freezeRotationY && rb.freezeRotationZ;
        Transform& t = object->transform();
        if (!(position == node->wrotePosition)) {
          t.SetPosition(position);
          node->wrotePosition = position;
        }
        if (!locked && !(rotation == node->wroteRotation)) {
          t.SetRotation(rotation);
          node->wroteRotation = rotation;
        }
        node->seen = t.changeCount();
        RigidbodyAccess::Velocity(rb) = FromBt(node->body->getLinearVelocity());
      }
    }
  }

  // --- Contacts ---------------------------------------------------------------------------

  /// The pairs with a trigger in them that overlap after this step; the new ones wait in
  /// `pending`.
  void FindContacts() {
    scratch.clear();
    std::sort(left.begin(), left.end());
    auto known = [&](const PairKey& key) {
      return overlapping.contains(key) && (left.empty() || (!Left(key.a) && !Left(key.b)));
    };
    std::vector<PairKey> fresh;
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      auto* n0 = static_cast<Node*>(m->getBody0()->getUserPointer());
      auto* n1 = static_cast<Node*>(m->getBody1()->getUserPointer());
      if (!n0 || !n1 || (!n0->trigger && !n1->trigger)) continue;
      if (&n0->Root() == &n1->Root()) continue;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        if (p.getDistance() > 0) continue;
        Collider* a = n0->ColliderAt(p.m_index0);
        Collider* b = n1->ColliderAt(p.m_index1);
        if (!a || !b) break;
        PairKey key = KeyOf(a, b);
        if (scratch.insert(key).second && !known(key)) fresh.push_back(key);
        break;
      }
    }
    overlapping.swap(scratch);
    left.clear();
    // In the engine's order, so that a run reports the same way every time.
    auto first = [](const PairKey& p) { return std::min(OrderOf(*p.a), OrderOf(*p.b)); };
    auto second = [](const PairKey& p) { return std::max(OrderOf(*p.a), OrderOf(*p.b)); };
    std::sort(fresh.begin(), fresh.end(), [&](const PairKey& x, const PairKey& y) {
      return first(x) != first(y) ? first(x) < first(y) : second(x) < second(y);
    });
    for (const PairKey& p : fresh) {
      bool aFirst = OrderOf(*p.a) < OrderOf(*p.b);
      pending.emplace_back(aFirst ? p.a : p.b, aFirst ? p.b : p.a);
    }
  }
};

namespace {
/// Calls OnTriggerEnter(other) on every enabled component of `object` whose class has it.
void Tell(GameObject& object, const Ref<Collider>& other) {
  auto components = object.components();  // a hook may add or remove components
  for (auto& c : components) {
    Collider* o = other.get();
    if (!o) return;
    if (!c->state().Has(kHookTrigger) || !c->isActiveAndEnabled()) continue;
    Component* self = c.get();
    GuardHook("OnTriggerEnter", self, [self, o] { self->OnTriggerEnter(*o); });
  }
}
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* w = engine.GetSubsystem<PhysicsWorld>()) return *w;
  return engine.AddSubsystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld* PhysicsWorld::Current() {
  Engine* e = Engine::Current();
  return e ? &Of(*e) : nullptr;
}

void PhysicsWorld::Run(Phase phase, float step) {
  if (phase == Phase::FixedStep) Step(step);
  if (phase == Phase::Contacts) DispatchContacts();
}

void PhysicsWorld::Shutdown() { impl_->pending.clear(); }

void PhysicsWorld::Join(Collider& collider) {
  Group& g = impl_->GroupOf(collider.gameObject());
  if (std::find(g.colliders.begin(), g.colliders.end(), &collider) == g.colliders.end())
    g.colliders.push_back(&collider);
  impl_->Changed(collider.gameObject());
}

void PhysicsWorld::Leave(Collider& collider) {
  auto it = impl_->groups.find(&collider.gameObject());
  impl_->Forget(collider);
  if (it == impl_->groups.end()) return;
  std::erase(it->second->colliders, &collider);
  impl_->Changed(collider.gameObject());
}

void PhysicsWorld::Join(Rigidbody& body) {
  Group& g = impl_->GroupOf(body.gameObject());
  if (g.rigidbody && g.rigidbody != &body) {
    Log::Error("'" + body.gameObject().Path() + "' has a second Rigidbody; the first one moves it");
    return;
  }
  g.rigidbody = &body;
  impl_->Changed(body.gameObject());
}

void PhysicsWorld::Leave(Rigidbody& body) {
  auto it = impl_->groups.find(&body.gameObject());
  if (it == impl_->groups.end() || it->second->rigidbody != &body) return;
  it->second->rigidbody = nullptr;
  impl_->Changed(body.gameObject());
}

void PhysicsWorld::Join(PhysicsLayers& layers) {
  if (std::find(layers_.begin(), layers_.end(), &layers) == layers_.end()) layers_.push_back(&layers);
}
void PhysicsWorld::Leave(PhysicsLayers& layers) { std::erase(layers_, &layers); }

int PhysicsWorld::NameToLayer(std::string_view name) const {
  if (name.empty()) return -1;
  for (PhysicsLayers* l : layers_)
    for (std::size_t i = 0; i < l->names.size() && i < 32; ++i)
      if (l->names[i] == name) return static_cast<int>(i);
  return -1;
}

void PhysicsWorld::Step(float seconds) {
  impl_->TakeIn();
  impl_->world.stepSimulation(seconds, 0, seconds);
  impl_->WriteBack();
  impl_->FindContacts();
  ++steps_;
}

void PhysicsWorld::DispatchContacts() {
  auto pending = std::move(impl_->pending);
  impl_->pending.clear();
  for (auto& [a, b] : pending) {
    // A pair one of whose colliders left the world in an earlier pair's hook is dropped; a
    // pair under way finishes (the second side hears of the first even if the first went
    // inactive in its own hook, as an eaten banana does), unless one of them is gone.
    if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
    Tell(a->gameObject(), b);
    if (a && b && b->isActiveAndEnabled()) Tell(b->gameObject(), a);
  }
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask) {
  std::vector<Collider*> out;
  if (!(radius >= 0) || !std::isfinite(radius)) {
    Log::Error("OverlapSphere: the radius must be a number at or above zero, not " + std::to_string(radius));
    return out;
  }
  impl_->Sync();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  struct Collect : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    std::uint32_t mask = 0;
    std::vector<Collider*>* out = nullptr;
    // Colliders off the mask are left out before the narrowphase: a rival's sight sphere
    // takes in every rival nearby, and only the player's layer is asked for.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (other == self) return false;
      return other && other->getUserPointer() && (mask & LayerMask::Of(other->getUserIndex()));
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      if (p.getDistance() > 0) return 0;
      bool firstIsProbe = w0->getCollisionObject() == self;
      const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
      auto* node = static_cast<Node*>(other->getUserPointer());
      Collider* c = node ? node->ColliderAt(firstIsProbe ? i1 : i0) : nullptr;
      if (c && (mask & LayerMask::Of(c->gameObject().layer())) &&
          std::find(out->begin(), out->end(), c) == out->end())
        out->push_back(c);
      return 0;
    }
  } collect;
  collect.self = &probe;
  collect.mask = layerMask;
  collect.out = &out;
  collect.m_collisionFilterGroup = kEverything;
  collect.m_collisionFilterMask = kEverything;
  // A mask that selects few shapes (a rival's sight looking for the one player among a
  // thousand bananas) tests those few one by one instead of walking the broadphase's tree.
  constexpr std::size_t kFewShapes = 32;
  std::size_t selected = 0;
  for (std::size_t l = 0; l < impl_->byLayer.size(); ++l)
    if (layerMask & LayerMask::Of(static_cast<int>(l))) selected += impl_->byLayer[l].size();
  if (selected <= kFewShapes) {
    btVector3 probeMin, probeMax;
    sphere.getAabb(probe.getWorldTransform(), probeMin, probeMax);
    for (std::size_t l = 0; l < impl_->byLayer.size(); ++l) {
      if (!(layerMask & LayerMask::Of(static_cast<int>(l)))) continue;
      for (btCollisionObject* other : impl_->byLayer[l]) {
        btVector3 otherMin, otherMax;
        other->getCollisionShape()->getAabb(other->getWorldTransform(), otherMin, otherMax);
        if (TestAabbAgainstAabb2(probeMin, probeMax, otherMin, otherMax))
          impl_->world.contactPairTest(&probe, other, collect);
      }
    }
  } else {
    impl_->world.contactTest(&probe, collect);
  }
  std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) { return OrderOf(*x) < OrderOf(*y); });
  return out;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit* hit) {
  float length = direction.Length();
  if (!(length > 1e-6f) || !std::isfinite(length) || !(maxDistance > 0)) return false;
  impl_->Sync();
  float reach = std::min(maxDistance, kLongestRay);
  Vec3 dir = direction / length;
  // The ray starts a little behind its origin, so a surface it starts on (feet on the ground)
  // is met at distance 0 instead of slipping past the ray.
  constexpr float kSurfaceSlack = 0.05f;  // beyond the shapes' collision margin
  const Vec3 start = origin - dir * kSurfaceSlack;
  const float cast = reach + kSurfaceSlack;
  btVector3 from = ToBt(start), to = ToBt(origin + dir * reach);
  struct Nearest : btCollisionWorld::RayResultCallback {
    std::uint32_t mask = 0;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      auto* node = static_cast<Node*>(r.m_collisionObject->getUserPointer());
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = node ? node->ColliderAt(child) : nullptr;
      if (!c || !(mask & LayerMask::Of(c->gameObject().layer())) || r.m_hitFraction > m_closestHitFraction)
        return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      collider = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } nearest;
  nearest.mask = layerMask;
  nearest.m_collisionFilterGroup = kEverything;
  nearest.m_collisionFilterMask = kEverything;
  impl_->world.rayTest(from, to, nearest);
  if (!nearest.collider) return false;
  if (hit) {
    hit->collider = nearest.collider;
    hit->distance = std::max(0.0f, nearest.m_closestHitFraction * cast - kSurfaceSlack);
    hit->point = origin + dir * hit->distance;
    hit->normal = FromBt(nearest.normal.safeNormalize());
  }
  return true;
}

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(Vec3 g) { impl_->world.setGravity(ToBt(g)); }

std::size_t PhysicsWorld::objectCount() const {
  impl_->Rebuild();
  return static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
}

}  // namespace physics
}  // namespace bb
