/*
 * Builds a tiled Detour navmesh from level triangles with Recast, and answers path queries on it.
 * Build checks the settings, divides the level's ground plan into square tiles, sorts the
 * triangles into them, runs BuildTile on each and adds the results to one dtNavMesh. Cached wraps
 * Build and keeps the most recently used meshes, keyed by geometry hash and settings. The query
 * methods share one dtNavMeshQuery, whose search nodes are overwritten by a path search even
 * though the methods are const, so they must not run at the same time on several threads.
 */
#include "kits/npc/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace kits::npc {
using engine::Vector3;

namespace {

// The default query filter refuses a polygon with no flags, so BuildTile gives this one to the
// walkable ones.
constexpr unsigned short kWalkFlag = 1;
// Limits how many nodes one path search may hold; a search that runs out ends with a partial path.
constexpr int kQueryNodes = 4096;
// Caps the polygons in a path and also its corners. A longer path is cut short, and FindPath then
// reports it as incomplete.
constexpr int kMaxPath = 512;

// Frees a Recast object when it goes out of scope, so the many early returns in BuildTile need no
// clean-up. Copying is disabled because two owners would free the same object twice.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* q) : p(q) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

// The triangles that touch each tile's footprint (with its border), so a tile rasterises only its own.
struct TileBuckets {
    // Tile (x, z) is at z * columns + x. A triangle is listed in several tiles when it spans them
    // or lies near an edge.
    int columns = 0, rows = 0;
    std::vector<std::vector<int>> triangles;
};

struct TileInput {
    // Geometry and triangle list are borrowed and must outlive the call. The config is a copy,
    // because the bounds differ from tile to tile.
    const NavGeometry* geometry;
    const std::vector<int>* triangles;
    rcConfig config;
};

// One tile's Detour data (owned by the caller) or null when the tile has nothing walkable.
unsigned char* BuildTile(rcContext& ctx, const TileInput& in, int tx, int ty, int& size, std::string& error) {
    // An empty tile returns null and leaves error alone, while a failure returns null and fills
    // it. Build relies on that difference to skip the one and stop at the other.
    const rcConfig& cfg = in.config;
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid.p || !rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for a navmesh tile";
        return nullptr;
    }
    const NavGeometry& g = *in.geometry;
    std::vector<int> tris;
    tris.reserve(in.triangles->size() * 3);
    // Only the indices are picked out; they still point into the whole level's vertex array.
    // Triangle 5 supplies entries 15 to 17.
    for (int t : *in.triangles) tris.insert(tris.end(), g.triangles.begin() + t * 3, g.triangles.begin() + t * 3 + 3);
    const int nt = static_cast<int>(tris.size() / 3);
    if (nt == 0) return nullptr;
    // Zero means not walkable. The marking below changes just the triangles within the slope
    // limit; steeper ones are still rasterised, and so stand as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), g.vertexCount(), tris.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), g.vertexCount(), tris.data(), areas.data(), nt, *solid.p,
                              cfg.walkableClimb)) {
        error = "could not rasterise the level's triangles";
        return nullptr;
    }
    // This filter has to come first: it makes low obstacles such as kerbs walkable again, and
    // would undo ledges that the next filter has ruled out. The last one removes spans without
    // headroom for the agent.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    // Erosion pulls the walkable area back from walls by the agent's radius, so the agent can be
    // treated as a point afterwards. It must precede the distance field and regions, which are
    // computed from what it leaves. The chain stops at the first step that fails.
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p) || !rcBuildDistanceField(&ctx, *chf.p) ||
        !rcBuildRegions(&ctx, *chf.p, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not build the walkable regions";
        return nullptr;
    }
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours.p || !rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours.p,
                                        RC_CONTOUR_TESS_WALL_EDGES)) {
        error = "could not trace the walkable outlines";
        return nullptr;
    }
    // No outline means nothing to walk on here, which is not an error.
    if (contours.p->nconts == 0) return nullptr;
    Owned<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    if (!poly.p || !rcBuildPolyMesh(&ctx, *contours.p, cfg.maxVertsPerPoly, *poly.p)) {
        error = "could not build the walkable polygons";
        return nullptr;
    }
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail.p ||
        !rcBuildPolyMeshDetail(&ctx, *poly.p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail.p)) {
        error = "could not build the navmesh heights";
        return nullptr;
    }
    if (poly.p->npolys == 0) return nullptr;
    // Recast leaves the flags for the caller to set. Without this step the default filter would
    // reject the polygons and queries would find nothing.
    for (int i = 0; i < poly.p->npolys; ++i) poly.p->flags[i] = poly.p->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = poly.p->verts;
    params.vertCount = poly.p->nverts;
    params.polys = poly.p->polys;
    params.polyAreas = poly.p->areas;
    params.polyFlags = poly.p->flags;
    params.polyCount = poly.p->npolys;
    params.nvp = poly.p->nvp;
    params.detailMeshes = detail.p->meshes;
    params.detailVerts = detail.p->verts;
    params.detailVertsCount = detail.p->nverts;
    params.detailTris = detail.p->tris;
    params.detailTriCount = detail.p->ntris;
    // Detour takes world units, so the cell counts are turned back, with their rounding: 8 cells
    // of 0.25 become 2.0.
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    params.tileX = tx;
    params.tileY = ty;
    // The polygon mesh's bounds no longer include the border. Those in cfg do, and would put the
    // tile out of line with its neighbours.
    rcVcopy(params.bmin, poly.p->bmin);
    rcVcopy(params.bmax, poly.p->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    // Copies everything into one block allocated by Detour, so the Recast objects can be freed on
    // return. The block passes to the caller.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "a navmesh tile has too many polygons; lower tileSize";
        return nullptr;
    }
    return data;
}

// The bits needed to number v items: 1 gives 0, 12 gives 4 and 16 gives 4.
int Log2Ceil(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

// An entry shares ownership, so a mesh stays alive here even when no level is using it.
struct CacheEntry {
    uint64_t hash;
    NavMeshSettings settings;
    std::shared_ptr<const NavMesh> mesh;
};
std::vector<CacheEntry>& Cache() {
    // Kept in order of use, with the least recently used entry first.
    static std::vector<CacheEntry> cache;
    return cache;
}
// Counts the times Cached had to call Build, including builds that failed.
int cacheBuilds_ = 0;
constexpr size_t kCacheLevels = 4;

bool SameSettings(const NavMeshSettings& a, const NavMeshSettings& b) {
    // Exact comparison, so the slightest change means a new build. A setting added to
    // NavMeshSettings has to be compared here too, or Cached would hand out a mesh built with
    // another value.
    return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight && a.maxClimb == b.maxClimb &&
           a.maxSlope == b.maxSlope && a.cellSize == b.cellSize && a.cellHeight == b.cellHeight &&
           a.tileSize == b.tileSize;
}

} // namespace

std::string NavMeshSettings::Check() const {
    // Check reports the first problem it meets, and an empty string means the settings are usable.
    auto bad = [](const char* name, float v) {
        return std::string(name) + " must be above 0, not " + std::to_string(v);
    };
    // Written as a negated test so that NaN fails as well; a plain agentRadius <= 0 would let it
    // through.
    if (!(agentRadius > 0)) return bad("agentRadius", agentRadius);
    if (!(agentHeight > 0)) return bad("agentHeight", agentHeight);
    if (!(cellSize > 0.01f)) return "cellSize must be above 0.01, not " + std::to_string(cellSize);
    if (!(cellHeight > 0.01f)) return "cellHeight must be above 0.01, not " + std::to_string(cellHeight);
    if (!(maxClimb >= 0)) return "maxClimb must not be negative";
    if (!(maxSlope > 0 && maxSlope < 90))
        return "maxSlope must be between 0 and 90 degrees, not " + std::to_string(maxSlope);
    if (tileSize < 16 || tileSize > 1024) return "tileSize must be 16 to 1024 cells, not " + std::to_string(tileSize);
    return {};
}

NavMesh::~NavMesh() {
    // The query refers to the mesh, so it goes first. Either may be null when Build gave up early.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::shared_ptr<const NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavMeshSettings& s,
                                              std::string& error) {
    // Also clears whatever the caller left in error, which matters because the tile loop treats a
    // non-empty error as a failure.
    error = s.Check();
    if (!error.empty()) return nullptr;
    if (geometry.triangleCount() == 0) {
        error = "the level has no static colliders to walk on";
        return nullptr;
    }
    const engine::Bounds b = geometry.bounds();
    const Vector3 lo = b.min(), hi = b.max();
    const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
    // A tile of 64 cells of 0.25 is 16 wide, so a level 40 wide needs ceil(2.5) = 3 columns. The
    // minimum of 1 covers a level with no extent along an axis.
    const int columns = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / tileWorld)));
    const int rows = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / tileWorld)));
    const int tileBits = Log2Ceil(static_cast<unsigned>(columns * rows));
    if (tileBits > 14) {
        error = "the level is too large for its tile size (" + std::to_string(columns) + "x" + std::to_string(rows) +
                " tiles); raise tileSize";
        return nullptr;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Rounding goes against the agent, so the mesh does not promise room that is missing. With
    // cells of 0.25, height 1.8 becomes 8 cells, climb 0.6 becomes 2 and radius 0.4 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // The limit is 12 world units expressed in cells: 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are in cells: isolated regions under 64 are dropped, and those under 400 are merged
    // into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // Each tile also sees a strip of its neighbours' ground, so erosion and regions come out right
    // at the seams. The 3 cells are on top of what erosion eats away: radius 2 gives a border of
    // 5, and a 64-cell tile a grid 74 wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    // Sort the triangles into the tiles their footprints touch.
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    TileBuckets buckets;
    buckets.columns = columns;
    buckets.rows = rows;
    buckets.triangles.resize(static_cast<size_t>(columns * rows));
    for (int t = 0; t < geometry.triangleCount(); ++t) {
        Vector3 a = geometry.Vertex(geometry.triangles[static_cast<size_t>(t) * 3]);
        Vector3 tlo = a, thi = a;
        for (int k = 1; k < 3; ++k) {
            const Vector3 v = geometry.Vertex(geometry.triangles[static_cast<size_t>(t) * 3 + static_cast<size_t>(k)]);
            tlo = Vector3::Min(tlo, v);
            thi = Vector3::Max(thi, v);
        }
        // Widening by the border puts a triangle into tiles it merely comes close to. With tiles
        // of 16, a border of 1.25 and lo.x at 0, a triangle from 14 to 15 reaches 16.25 and lands
        // in columns 0 and 1. The clamp keeps triangles at the level's rim inside the grid.
        const int x0 = std::clamp(static_cast<int>(std::floor((tlo.x - border - lo.x) / tileWorld)), 0, columns - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((thi.x + border - lo.x) / tileWorld)), 0, columns - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor((tlo.z - border - lo.z) / tileWorld)), 0, rows - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor((thi.z + border - lo.z) / tileWorld)), 0, rows - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) buckets.triangles[static_cast<size_t>(z * columns + x)].push_back(t);
    }

    std::shared_ptr<NavMesh> nav(new NavMesh);
    nav->settings_ = s;
    nav->mesh_ = dtAllocNavMesh();
    dtNavMeshParams params{};
    // Tile positions are counted from this corner, so it must match the lo used for the tile
    // bounds below.
    params.orig[0] = lo.x;
    params.orig[1] = lo.y;
    params.orig[2] = lo.z;
    params.tileWidth = params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    // Tile and polygon numbers share 22 bits of a 32-bit polygon reference, leaving 10 for the
    // salt that marks stale references. For 12 tiles, 4 bits go to tiles and 18 to polygons.
    params.maxPolys = 1 << (22 - tileBits);
    if (!nav->mesh_ || dtStatusFailed(nav->mesh_->init(&params))) {
        error = "could not set up the navmesh";
        return nullptr;
    }
    rcContext ctx(false);
    for (int z = 0; z < rows; ++z) {
        for (int x = 0; x < columns; ++x) {
            TileInput in{&geometry, &buckets.triangles[static_cast<size_t>(z * columns + x)], cfg};
            in.config.bmin[0] = lo.x + static_cast<float>(x) * tileWorld - border;
            // A unit of slack below and above keeps surfaces at the very bottom and top inside the
            // height field.
            in.config.bmin[1] = lo.y - 1;
            in.config.bmin[2] = lo.z + static_cast<float>(z) * tileWorld - border;
            in.config.bmax[0] = lo.x + static_cast<float>(x + 1) * tileWorld + border;
            in.config.bmax[1] = hi.y + 1;
            in.config.bmax[2] = lo.z + static_cast<float>(z + 1) * tileWorld + border;
            int size = 0;
            unsigned char* data = BuildTile(ctx, in, x, z, size, error);
            if (!error.empty()) return nullptr;
            if (!data) continue;
            // With this flag the mesh frees the block itself once the tile is added. On failure it
            // has not taken it over, so the block is freed here.
            if (dtStatusFailed(nav->mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                error = "could not add a navmesh tile";
                return nullptr;
            }
            ++nav->tiles_;
        }
    }
    if (nav->tiles_ == 0) {
        error = "nothing in the level is walkable for an agent of radius " + std::to_string(s.agentRadius) +
                " and height " + std::to_string(s.agentHeight);
        return nullptr;
    }
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, kQueryNodes))) {
        error = "could not set up navmesh queries";
        return nullptr;
    }
    return nav;
}

std::shared_ptr<const NavMesh> NavMesh::Cached(const NavGeometry& geometry, const NavMeshSettings& settings,
                                               std::string& error) {
    const uint64_t hash = geometry.Hash();
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->hash != hash || !SameSettings(it->settings, settings)) continue;
        // Moved out before the erase, which destroys the element and invalidates the iterator.
        CacheEntry hit = std::move(*it); // most recent last
        cache.erase(it);
        cache.push_back(std::move(hit));
        error.clear();
        return cache.back().mesh;
    }
    ++cacheBuilds_;
    std::shared_ptr<const NavMesh> mesh = Build(geometry, settings, error);
    // A failure is not stored, so the next call with the same input tries again.
    if (!mesh) return nullptr;
    // Drops the least recently used mesh from the cache; a level still holding it keeps it alive.
    if (cache.size() >= kCacheLevels) cache.erase(cache.begin());
    cache.push_back({hash, settings, mesh});
    return mesh;
}

int NavMesh::cacheBuilds() { return cacheBuilds_; }
void NavMesh::ClearCache() { Cache().clear(); }

int NavMesh::polygonCount() const {
    const dtNavMesh* m = mesh_;
    int n = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* tile = m->getTile(i);
        // Tile slots without a header are empty: there are often more slots than tiles, as the
        // number is rounded up to a power of two.
        if (tile && tile->header) n += tile->header->polyCount;
    }
    return n;
}

bool NavMesh::Nearest(Vector3 p, Vector3& onMesh, float reach) const {
    dtQueryFilter filter;
    // The box reaches this far each way from p: an agent height of 1.8 searches 3.6 up and down.
    // When nothing is found, onMesh keeps its old value.
    const float extents[3] = {reach, settings_.agentHeight * 2, reach};
    const float centre[3] = {p.x, p.y, p.z};
    dtPolyRef ref = 0;
    float out[3];
    if (dtStatusFailed(query_->findNearestPoly(centre, extents, &filter, &ref, out)) || !ref) return false;
    onMesh = {out[0], out[1], out[2]};
    return true;
}

bool NavMesh::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners, bool* complete) const {
    // The outputs are reset first, so an early return leaves no corners and an incomplete path.
    corners.clear();
    if (complete) *complete = false;
    dtQueryFilter filter;
    const float extents[3] = {2, settings_.agentHeight * 2, 2};
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(query_->findNearestPoly(a, extents, &filter, &startRef, start)) || !startRef) return false;
    if (dtStatusFailed(query_->findNearestPoly(b, extents, &filter, &endRef, end)) || !endRef) return false;
    std::vector<dtPolyRef> path(kMaxPath);
    int count = 0;
    const dtStatus status = query_->findPath(startRef, endRef, start, end, &filter, path.data(), &count, kMaxPath);
    if (dtStatusFailed(status) || count == 0) return false;
    // When the goal cannot be reached, Detour still succeeds and gives a path to the polygon it
    // found nearest to it. The last polygon tells the two cases apart.
    bool reached = path[static_cast<size_t>(count - 1)] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    // The path stops short, so its end becomes the point of the last polygon closest to the goal.
    if (!reached) query_->closestPointOnPoly(path[static_cast<size_t>(count - 1)], b, end, nullptr);
    const float dx = end[0] - to.x, dz = end[2] - to.z;
    // The goal may have been snapped sideways by up to 2. More than 0.5 on the flat counts as not
    // reached: an offset of 0.6 gives 0.36 against 0.25. The corners are still returned.
    if (dx * dx + dz * dz > 0.25f) reached = false; // the goal itself is off the mesh
    std::vector<float> straight(static_cast<size_t>(kMaxPath) * 3);
    int n = 0;
    // Pulls the path tight through the polygons, leaving the snapped start, the turns and the end.
    query_->findStraightPath(start, end, path.data(), count, straight.data(), nullptr, nullptr, &n, kMaxPath);
    for (int i = 0; i < n; ++i)
        corners.push_back({straight[static_cast<size_t>(i) * 3], straight[static_cast<size_t>(i) * 3 + 1],
                           straight[static_cast<size_t>(i) * 3 + 2]});
    if (complete) *complete = reached;
    return !corners.empty();
}

bool NavMesh::StraightLine(Vector3 from, Vector3 to) const {
    dtQueryFilter filter;
    const float extents[3] = {1, settings_.agentHeight, 1};
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0;
    float start[3];
    if (dtStatusFailed(query_->findNearestPoly(a, extents, &filter, &startRef, start)) || !startRef) return false;
    float t = 0, normal[3];
    dtPolyRef polys[64];
    int count = 0;
    // The ray runs along the mesh surface and stops at its walls, so this tests whether an agent
    // can walk straight there, not whether it can see the spot.
    if (dtStatusFailed(query_->raycast(startRef, start, b, &filter, &t, normal, polys, &count, 64))) return false;
    // Detour gives the fraction of the way to the first wall, or a huge value when there is none,
    // so 1 or more means the end was reached.
    return t >= 1;
}

void NavMesh::Triangles(std::vector<Vector3>& out, float lift) const {
    out.clear();
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* tile = m->getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Such a link joins two points and has no surface to draw.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[p];
            for (int j = 0; j < pd.triCount; ++j) {
                // Four bytes per detail triangle: three corner numbers, then edge flags that are
                // not needed here.
                const unsigned char* t = &tile->detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4];
                Vector3 c[3];
                for (int k = 0; k < 3; ++k) {
                    // Corner numbers below vertCount mean the polygon's own vertices, and higher
                    // ones the extra height samples. With vertCount 4 and vertBase 10, corner 6 is
                    // detail vertex 12.
                    const float* v = t[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[t[k]] * 3]
                                         : &tile->detailVerts[(pd.vertBase + t[k] - poly.vertCount) * 3];
                    c[k] = {v[0], v[1] + lift, v[2]};
                }
                out.insert(out.end(), {c[0], c[1], c[2]});
            }
        }
    }
}

} // namespace kits::npc
