/*
 * Checks the navmesh of a walled yard and the agents that walk on it: paths, goals out of reach,
 * agents placed off the mesh, the debug view, and the reuse and refusal of builds. The path test
 * queries the mesh directly and casts rays along the result, so physics walls judge what the
 * navmesh allows. The walking tests go through SetDestination and run steps, which bring in the
 * crowd as well.
 */
#include "kits/npc/NavDebugView.h"
#include "kits/npc/NavMesh.h"
#include "kits/npc/tests/NpcFixture.h"

#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshFilter.h"

namespace kits::npc::testing {
namespace {
using engine::Vector3;

class NavMeshTest : public NpcWorldTest {
protected:
    NavMeshTest() {
        Yard();
        Surface();
    }
    // True when a segment of the path crosses a wall of the yard (at knee height).
    static bool CrossesWall(const std::vector<Vector3>& corners) {
        for (size_t i = 1; i < corners.size(); ++i) {
            // Raised half a metre so that the rays run above the floor and not along it.
            const Vector3 a = corners[i - 1] + Vector3::up() * 0.5f, b = corners[i] + Vector3::up() * 0.5f;
            // Corners that coincide are skipped, because a segment without length gives no
            // direction to cast in.
            if ((b - a).magnitude() > 1e-3f && engine::Physics::Raycast(a, (b - a).normalized(), (b - a).magnitude()))
                return true;
        }
        return false;
    }
};

TEST_F(NavMeshTest, PathsGoAroundTheWallAndStopShortOfThePen) {
    ASSERT_NE(surface->mesh(), nullptr) << surface->error();
    struct Case {
        const char* name;
        Vector3 from, to;
        bool complete;
        float minLength; // metres along the path
    };
    // Minimum lengths sit just under the shortest possible walk. Open ground is (5, 5), or 7.07 m.
    // The gap begins near x = 9, so going round from (0, -5) to (0, 5) takes at least twice the
    // root of 81 + 25, about 20.6 m, while a path through the wall would be only 10 m.
    const Case cases[] = {
        {"open ground", {0, 0, -10}, {5, 0, -5}, true, 7.0f},
        {"through the gap", {0, 0, -5}, {0, 0, 5}, true, 20.0f},
        {"along the wall", {-12, 0, -3}, {6, 0, -3}, true, 17.9f},
        {"into the pen", {0, 0, -5}, {-10, 0, 11}, false, 0.0f},
        {"out of the yard", {0, 0, -5}, {60, 0, 0}, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector3> corners;
        // Starts true, so that only FindPath can turn it false for the pen.
        bool complete = true;
        const bool found = surface->mesh()->FindPath(c.from, c.to, corners, &complete);
        if (c.to.x > 30) {
            EXPECT_FALSE(found); // no mesh anywhere near the goal
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(complete, c.complete);
        EXPECT_FALSE(CrossesWall(corners));
        float length = 0;
        for (size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
        EXPECT_GE(length, c.minLength);
        if (c.complete) {
            EXPECT_LT(Vector3::Distance(corners.back(), c.to), 0.3f);
        } else {
            // The nearest reachable point: just outside the pen, next to the goal.
            EXPECT_LT(Vector3::Distance(corners.back(), c.to), 5.0f);
            // The pen spans x from -13 to -7 and z from 8 to 14, with the goal in its centre. Its
            // sides are 3 m and its corners 4.2 m from the goal, so the 5 m above leaves room for
            // an end just outside.
            EXPECT_FALSE(corners.back().x > -13 && corners.back().x < -7 && corners.back().z > 8 &&
                         corners.back().z < 14);
        }
    }
}

TEST_F(NavMeshTest, AgentsWalkToTheirGoalOrTheNearestReachablePointAndStop) {
    struct Case {
        const char* name;
        Vector3 start, goal;
        float within; // of the goal at the end
    };
    const Case cases[] = {
        {"around the wall", {-5, 0, -4}, {-5, 0, 4}, 0.5f},
        {"unreachable pen", {-4, 0, 4}, {-10, 0, 11}, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyAgent* agent = Agent(c.start);
        Steps(1);
        agent->SetDestination(c.goal);
        bool crossed = false;
        Vector3 last = agent->transform()->position();
        for (int i = 0; i < 60 * 20; ++i) {
            Steps(1);
            const Vector3 p = agent->transform()->position();
            // The wall runs along z = 0 up to about x = 9, so a change of sign in z between two
            // steps at a smaller x means the agent went through it.
            if (p.x < 9 && (last.z < 0) != (p.z < 0)) crossed = true; // through the wall
            last = p;
        }
        EXPECT_FALSE(crossed);
        const Vector3 at = agent->transform()->position();
        // Height is dropped, since the goals are given at floor level and the agent may stand
        // slightly above it.
        EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, c.goal), c.within);
        Seconds(1);
        EXPECT_LT(Vector3::Distance(at, agent->transform()->position()), 0.05f) << "keeps walking";
        w.world().Destroy(agent->gameObject());
        Steps(1);
    }
}

TEST_F(NavMeshTest, AnAgentOffTheMeshSnapsToItOrStandsStill) {
    EnemyAgent* near = Agent({2, 1.2f, -6}); // a little above the floor
    EnemyAgent* far = Agent({80, 0, 80});    // nowhere near it
    Steps(2);
    EXPECT_FALSE(near->asleep());
    EXPECT_NEAR(near->transform()->position().y, 0, 0.3f);
    EXPECT_TRUE(far->asleep());
    // The goal is on the mesh, so it is only the agent's own place that keeps it still.
    far->SetDestination({0, 0, -5});
    Seconds(1);
    EXPECT_EQ(far->transform()->position(), (Vector3{80, 0, 80}));
}

TEST_F(NavMeshTest, TheDebugViewDrawsThePolygonsAndTheWalkingAgentsPaths) {
    // The view flag is read when a surface wakes, so the fixture's surface has to make way for a
    // new one.
    w.world().Destroy(surface->gameObject());
    Steps(1);
    NavDebugView::enabled = true;
    NavMeshSurface* shown = Surface(); // the level loading again, with the view on
    // The flag is shared by all surfaces; clearing it at once keeps the view out of later tests,
    // while this surface has already been shown.
    NavDebugView::enabled = false;
    ASSERT_NE(shown->mesh(), nullptr);
    EnemyAgent* agent = Agent({-5, 0, -4});
    Steps(2);
    agent->SetDestination({-5, 0, 4});
    Steps(10);
    engine::GameObject* polygons = w.world().FindByPath("/NavMesh Debug/Polygons");
    engine::GameObject* paths = w.world().FindByPath("/NavMesh Debug/Paths");
    ASSERT_NE(polygons, nullptr);
    ASSERT_NE(paths, nullptr);
    std::vector<Vector3> triangles;
    shown->mesh()->Triangles(triangles);
    ASSERT_FALSE(triangles.empty());
    EXPECT_EQ(polygons->GetComponent<engine::MeshFilter>()->sharedMesh()->vertices.size(), triangles.size());
    const engine::Mesh* ribbon = paths->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_GE(ribbon->triangles.size(), 6u) << "the path round the wall is drawn";
    agent->gameObject()->SetActive(false);
    Steps(12);
    EXPECT_TRUE(paths->GetComponent<engine::MeshFilter>()->sharedMesh()->triangles.empty())
        << "a sleeping agent has no path";
}

TEST_F(NavMeshTest, TheSameLevelIsBuiltOnceAndBadSettingsAreRefused) {
    // Compared as a difference, because the cache lasts for the whole process and earlier tests
    // may have added to the count.
    const int builds = NavMesh::cacheBuilds();
    EXPECT_TRUE(surface->Bake());
    EXPECT_EQ(NavMesh::cacheBuilds(), builds) << "a replay of the same level rebuilt its navmesh";
    // Settings are part of what must match for reuse, so a new radius costs exactly one more
    // build.
    surface->settings.agentRadius = 0.6f;
    EXPECT_TRUE(surface->Bake());
    EXPECT_EQ(NavMesh::cacheBuilds(), builds + 1);

    const struct {
        const char* name;
        void (*spoil)(NavMeshSettings&);
        const char* message;
    } bad[] = {
        {"radius", [](NavMeshSettings& s) { s.agentRadius = 0; }, "agentRadius"},
        {"slope", [](NavMeshSettings& s) { s.maxSlope = 95; }, "maxSlope"},
        {"tile", [](NavMeshSettings& s) { s.tileSize = 4; }, "tileSize"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        NavMeshSettings s;
        b.spoil(s);
        std::string error;
        // A mask of -1 has every bit set and takes in all layers, so the yard supplies geometry
        // and only the spoiled setting can cause the refusal.
        EXPECT_EQ(NavMesh::Build(NavGeometry::FromLevel(-1), s, error), nullptr);
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
    std::string error;
    // The reverse case: default settings with empty geometry, so the message must blame the
    // missing colliders.
    EXPECT_EQ(NavMesh::Build(NavGeometry{}, NavMeshSettings{}, error), nullptr);
    EXPECT_NE(error.find("no static colliders"), std::string::npos) << error;
}

} // namespace
} // namespace kits::npc::testing
