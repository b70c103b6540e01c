// Recast's usual single-tile pipeline: rasterize the ground's top faces, cut the obstacles' footprints
// out of the walkable area, erode by the agent radius (so obstacles and edges keep the agent's
// clearance), then regions, contours, polygons, height detail, and a Detour mesh.
#include "engine/navigation/nav_bake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace bb::nav {
namespace {

/// Recast objects freed when the bake ends, however it ends.
struct Scratch {
  // Each allocation may return null; Bake checks all five before it uses one.
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polys = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  ~Scratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

// Throwing unwinds Bake, which is what frees the Scratch objects. The stage name ends up in the
// message.
void Require(bool ok, const char* stage) {
  if (!ok) throw std::runtime_error(std::string("navigation bake failed at ") + stage);
}

/// The corners of a box shape, world space.
std::vector<Vec3> Corners(const WorldShape& s) {
  std::vector<Vec3> out;
  // The three low bits of i pick the signs of x, y and z: i = 5 (binary 101) gives +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    Vec3 local{(i & 1) ? s.half.x : -s.half.x, (i & 2) ? s.half.y : -s.half.y, (i & 4) ? s.half.z : -s.half.z};
    out.push_back(s.center + s.rotation * local);
  }
  return out;
}

/// The convex hull of points seen from above (x, z), counter-clockwise.
std::vector<Vec3> HullXZ(std::vector<Vec3> pts) {
  // Monotone chain: with the points sorted by x, then z, one pass builds the lower chain and a
  // second pass back builds the upper one.
  std::sort(pts.begin(), pts.end(), [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  // Positive when o, a, b turn left in the (x, z) plane, zero when they lie on a line.
  auto cross = [](Vec3 o, Vec3 a, Vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
  std::vector<Vec3> hull(2 * pts.size());
  std::size_t k = 0;
  // Popping on <= 0 also drops collinear and repeated points. An upright box gives each (x, z)
  // corner twice, and its 8 points come down to 4.
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // t stops the second pass from popping points of the finished lower chain.
  for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The second pass ends on the starting point again, so the last entry is a repeat and is
  // dropped.
  hull.resize(k > 0 ? k - 1 : 0);
  return hull;
}

/// An obstacle's footprint as a convex polygon, with its lowest and highest point.
void Footprint(const WorldShape& s, std::vector<float>& verts, float& low, float& high) {
  std::vector<Vec3> outline;
  if (s.kind == ShapeKind::ObstacleCylinder) {
    // Sixteen sides, pushed out so the polygon holds the whole circle.
    constexpr int kSides = 16;
    // The sides' midpoints are nearest the centre, so they must lie on the circle: a radius of 1
    // puts the corners at 1 / cos(11.25°), about 1.02. Only half.x and half.y are read here; the
    // cylinder's rotation plays no part.
    float r = s.half.x / std::cos(3.14159265f / kSides);
    for (int i = 0; i < kSides; ++i) {
      float a = 2 * 3.14159265f * static_cast<float>(i) / kSides;
      outline.push_back(s.center + Vec3{r * std::cos(a), 0, r * std::sin(a)});
    }
    low = s.center.y - s.half.y;
    high = s.center.y + s.half.y;
  } else {
    std::vector<Vec3> corners = Corners(s);
    low = high = corners[0].y;
    for (Vec3 c : corners) {
      low = std::min(low, c.y);
      high = std::max(high, c.y);
    }
    outline = HullXZ(corners);
  }
  verts.clear();
  for (Vec3 p : outline) verts.insert(verts.end(), {p.x, p.y, p.z});
}

}  // namespace

// Detour allocates the mesh with its own allocator, so a plain delete would not match.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

// Returns a result that holds the input and the time taken in every case. With no ground, or with
// no polygons left, it returns before polygons and mesh are assigned; a failed stage or an
// oversized grid throws instead.
std::shared_ptr<BakedMesh> Bake(BakeInput input, const BakeSettings& settings) {
  auto began = std::chrono::steady_clock::now();
  auto out = std::make_shared<BakedMesh>();
  out->input = std::move(input);
  const BakeInput& in = out->input;
  auto finish = [&] {
    out->milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    return out;
  };
  if (in.ground.empty()) return finish();

  // The ground's top faces, two triangles each, wound so that their normal points up.
  std::vector<float> verts;
  std::vector<int> tris;
  for (const WorldShape& g : in.ground) {
    Vec3 top = g.center + g.rotation * Vec3{0, g.half.y, 0};
    Vec3 ax = g.rotation * Vec3{g.half.x, 0, 0};
    Vec3 az = g.rotation * Vec3{0, 0, g.half.z};
    Vec3 p[4] = {top - ax - az, top - ax + az, top + ax + az, top + ax - az};
    int base = static_cast<int>(verts.size() / 3);
    for (Vec3 v : p) verts.insert(verts.end(), {v.x, v.y, v.z});
    // For an unrotated box this is z cross x, which points up, so the first order is kept. A box
    // turned over needs the other order, because Recast judges walkability by the normal's y and
    // would reject a face wound downwards.
    bool up = Vec3::Cross(p[1] - p[0], p[2] - p[0]).y >= 0;
    if (up)
      tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
      tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  const int nverts = static_cast<int>(verts.size() / 3);
  const int ntris = static_cast<int>(tris.size() / 3);

  rcConfig cfg{};
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.maxSlopeDegrees;
  // Recast wants whole cells, so each value is rounded to the stricter side: height and radius up,
  // climb down. With 0.2 cells, a radius of 0.5 becomes 3 cells (0.6) and a climb of 0.5 becomes 2
  // (0.4).
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  // A length of 12 world units expressed in cells: 48 when a cell is 0.25.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas are counted in cells, so their real size changes with cellSize: 64 cells of 0.25
  // cover 4 square units.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
  // Flat ground has bounds of no height. The padding gives the field some depth, plus headroom for
  // an agent standing on the highest point.
  cfg.bmin[1] -= 1.0f;
  cfg.bmax[1] += settings.agentHeight + 1.0f;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Checked before the height field is created, since its memory grows with width times height.
  if (cfg.width > kMaxCells || cfg.height > kMaxCells)
    throw std::runtime_error("navigation bake refused: the ground spans " + std::to_string(cfg.width) + " x " +
                             std::to_string(cfg.height) + " cells, more than " + std::to_string(kMaxCells) +
                             " a side");

  // The false turns off Recast's logging and timers.
  rcContext ctx(false);
  Scratch s;
  Require(s.solid && s.compact && s.contours && s.polys && s.detail, "allocation");
  Require(rcCreateHeightfield(&ctx, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch),
          "the height field");
  // Starts as all zeros, Recast's null area; the marking call only sets the triangles whose slope
  // is gentle enough.
  std::vector<unsigned char> areas(ntris, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
  Require(rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *s.solid,
                               cfg.walkableClimb),
          "rasterizing the ground");
  // The filters edit the spans of the solid field, so they must run before the compact field is
  // built from it.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.solid);
  Require(rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid, *s.compact),
          "the compact height field");

  // An obstacle takes the ground wherever an agent standing there would reach into it: from
  // an agent's height below its base up to its top.
  std::vector<float> footprint;
  for (const WorldShape& o : in.obstacles) {
    float low = 0, high = 0;
    Footprint(o, footprint, low, high);
    // Nine floats are three points; a footprint with fewer encloses no area.
    if (footprint.size() < 9) continue;
    rcMarkConvexPolyArea(&ctx, footprint.data(), static_cast<int>(footprint.size() / 3), low - settings.agentHeight,
                         high, RC_NULL_AREA, *s.compact);
  }
  Require(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.compact), "eroding by the agent radius");
  Require(rcBuildDistanceField(&ctx, *s.compact), "the distance field");
  // Regions are grown from the distance field, so it has to be built first. The 0 is the border
  // size: a single tile has no neighbours to overlap.
  Require(rcBuildRegions(&ctx, *s.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea), "the regions");
  Require(rcBuildContours(&ctx, *s.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.contours), "the contours");
  Require(rcBuildPolyMesh(&ctx, *s.contours, cfg.maxVertsPerPoly, *s.polys), "the polygons");
  Require(rcBuildPolyMeshDetail(&ctx, *s.polys, *s.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                *s.detail),
          "the height detail");
  if (s.polys->npolys == 0) return finish();  // nothing walkable is left
  // Detour's query filters match on these flags, and a polygon with flag 0 passes none of them.
  for (int i = 0; i < s.polys->npolys; ++i) s.polys->flags[i] = s.polys->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams params{};
  params.verts = s.polys->verts;
  params.vertCount = s.polys->nverts;
  params.polys = s.polys->polys;
  params.polyAreas = s.polys->areas;
  params.polyFlags = s.polys->flags;
  params.polyCount = s.polys->npolys;
  params.nvp = s.polys->nvp;
  params.detailMeshes = s.detail->meshes;
  params.detailVerts = s.detail->verts;
  params.detailVertsCount = s.detail->nverts;
  params.detailTris = s.detail->tris;
  params.detailTriCount = s.detail->ntris;
  // Detour takes these three in world units, unlike the cell counts in cfg, so the unrounded
  // settings go in.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  rcVcopy(params.bmin, s.polys->bmin);
  rcVcopy(params.bmax, s.polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The bounding volume tree lets Detour find nearby polygons without testing each one in the
  // tile.
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  // On success data is a block from Detour's allocator that this function must release with dtFree
  // until the mesh takes it over.
  Require(dtCreateNavMeshData(&params, &data, &size), "the Detour mesh data");
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh) {
    // The unique_ptr covers only the mesh, so the tile data has to be freed by hand before Require
    // throws.
    dtFree(data);
    Require(false, "allocating the Detour mesh");
  }
  // The mesh owns the data once init has taken it (DT_TILE_FREE_DATA); a refused tile is ours.
  if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    Require(false, "the Detour mesh");
  }
  out->polygons = s.polys->npolys;
  // Handed over only after init has succeeded, so a result never carries a half-built mesh.
  out->mesh = std::move(mesh);
  return finish();
}

}  // namespace bb::nav
