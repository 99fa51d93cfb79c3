#include "engine/render/detail/GlFunctions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ui/UiDrawer.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

using detail::BindGlFunctions;
using detail::GlFunctions;

// A lookup that finds every function but those named in `missing`; each found one at an address
// told apart by its name, so a pointer bound to the wrong name shows.
struct FakeDriver {
    std::set<std::string> missing;
    std::vector<std::string> asked;

    static void* AddressOf(const std::string& name) {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(std::hash<std::string>{}(name) | 1u));
    }
    detail::GlLookup Lookup() {
        return [this](const char* name) -> void* {
            asked.emplace_back(name);
            return missing.count(name) ? nullptr : AddressOf(name);
        };
    }
};

TEST(GlFunctionsTest, EveryFunctionIsBoundToWhatTheDriverGivesForItsOwnName) {
    FakeDriver driver;
    GlFunctions table;
    std::string error;
    ASSERT_TRUE(BindGlFunctions(driver.Lookup(), table, error)) << error;
    EXPECT_TRUE(error.empty());
#define KX_GL_CHECK(member, type)                                                                            \
    EXPECT_EQ(reinterpret_cast<void*>(table.member), FakeDriver::AddressOf("gl" #member)) << "gl" #member;
    KX_GL_FUNCTIONS(KX_GL_CHECK)
#undef KX_GL_CHECK
    const std::set<std::string> distinct(driver.asked.begin(), driver.asked.end());
    EXPECT_EQ(distinct.size(), driver.asked.size()) << "a function was looked up twice";
}

struct MissingCase {
    const char* name;
    std::set<std::string> missing;
};

class GlMissingFunctionTest : public ::testing::TestWithParam<MissingCase> {};

// A driver without a function the renderer calls fails the bind, names each missing function
// (and no other) and leaves the table untouched: it may still serve an earlier context.
TEST_P(GlMissingFunctionTest, TheBindFailsNamingEachMissingFunction) {
    FakeDriver full, partial;
    partial.missing = GetParam().missing;
    GlFunctions table;
    std::string error;
    ASSERT_TRUE(BindGlFunctions(full.Lookup(), table, error)) << error;

    ASSERT_FALSE(BindGlFunctions(partial.Lookup(), table, error));
    for (const std::string& name : partial.missing)
        EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), ','), static_cast<long>(partial.missing.size()) - 1)
        << error;
#define KX_GL_CHECK(member, type)                                                                            \
    EXPECT_EQ(reinterpret_cast<void*>(table.member), FakeDriver::AddressOf("gl" #member)) << "gl" #member;
    KX_GL_FUNCTIONS(KX_GL_CHECK)
#undef KX_GL_CHECK
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, GlMissingFunctionTest,
    ::testing::Values(MissingCase{"First", {"glActiveTexture"}}, MissingCase{"Last", {"glViewport"}},
                      MissingCase{"Blit", {"glBlitFramebuffer"}},
                      MissingCase{"Several", {"glGenVertexArrays", "glGetStringi", "glUniformMatrix4fv"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Shared objects of a GL stack mapped into this process, by file name.
std::vector<std::string> MappedGlLibraries() {
    static const char* const kPrefixes[] = {"libGL", "libOpenGL", "libEGL", "libglapi", "libgallium"};
    std::set<std::string> found;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.rfind('/');
        if (slash == std::string::npos)
            continue;
        const std::string file = line.substr(slash + 1);
        bool gl = file.find("_dri.so") != std::string::npos;
        for (const char* prefix : kPrefixes)
            gl = gl || file.rfind(prefix, 0) == 0;
        if (gl)
            found.insert(file);
    }
    return {found.begin(), found.end()};
}

// Runs headless frames with a camera, meshes and UI, as the game does without a screenshot.
class HeadlessGlTest : public testing::EngineTest {
protected:
    // The GL libraries mapped before or after the frames; empty when none ever was.
    std::string GlMappedAroundFrames() {
        std::string mapped;
        for (const std::string& name : MappedGlLibraries())
            mapped += " " + name + " (before the frames)";
        RenderOptions o;
        o.headless = true;
        RenderSystem::Create(engine(), o, nullptr);
        UiDrawer::Install(engine());
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 5, -8});
        cam->transform().LookAt(Vector3(0, 0, 0));
        cam->AddComponent<Camera>();
        GameObject::Create("Sun")->AddComponent<Light>();
        PrimitiveMeshes::CreatePrimitive(PrimitiveType::Cube, "Cube");
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* label = GameObject::Create("Label");
        label->transform().SetParent(&canvas->transform(), false);
        label->AddComponent<RectTransform>();
        label->AddComponent<Text>()->SetText("Level 1");
        Step(30);
        for (const std::string& name : MappedGlLibraries())
            mapped += " " + name;
        return mapped;
    }
};

// Run in a fresh process: an earlier test in this one may have opened a window.
TEST_F(HeadlessGlTest, FramesWithoutAWindowNeverLoadTheGlLibraries) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string mapped = GlMappedAroundFrames();
            if (!mapped.empty())
                std::fprintf(stderr, "GL libraries mapped:%s\n", mapped.c_str());
            std::exit(mapped.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace engine
