/*
 * Checks how the director maps view points to scene points, applies projections, keeps its matrix
 * stacks and numbers the versions of the projection matrix, and how touches report locations
 * through the same mapping. Tests call startDirector, with false where no window is wanted, and
 * then read state back from the director. The expected values rest on a 960 by 640 window unless a
 * test attaches its own view. Projection events land in the fixture's log once
 * recordDirectorEvents has run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/base/Touch.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace kiln::testing
{
namespace
{

// Absolute tolerance in scene units, applied to x and y separately.
constexpr float kTolerance = 1e-2f;

void expectNear(const Vec2& actual, const Vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

// View y grows downwards and scene y upwards, so y becomes 640 - y while x is unchanged: (240,
// 480) maps to (240, 160). Both projections must agree on this for points of the scene plane.
TEST_F(DirectorTest, ConvertToGLFlipsTheViewIntoSceneCoordinates)
{
    for (Director::Projection projection : {Director::Projection::_3D, Director::Projection::_2D})
    {
        Director* director = startDirector();
        director->setProjection(projection);
        expectNear(director->convertToGL(Vec2(0, 0)), Vec2(0, 640));
        expectNear(director->convertToGL(Vec2(960, 640)), Vec2(960, 0));
        expectNear(director->convertToGL(Vec2(480, 320)), Vec2(480, 320));
        expectNear(director->convertToGL(Vec2(240, 480)), Vec2(240, 160));
        // Ends this pass with no director left, so the next projection starts from a new one
        // instead of inheriting state.
        Director::destroyInstance();
    }
}

TEST_F(DirectorTest, ProjectionNeedsAWindowAndAnnouncesItself)
{
    Director* director = startDirector(false);
    recordDirectorEvents();
    // Without a window the request is dropped: the projection keeps its 3D default and no event is
    // sent.
    director->setProjection(Director::Projection::_2D);
    EXPECT_EQ(director->getProjection(), Director::Projection::_3D) << "no window yet: nothing happens";
    EXPECT_TRUE(log.empty());

    // Attaches a window to the director already held, so the pointer taken above stays in use.
    startDirector();
    EXPECT_TRUE(log.empty()) << "attaching applies the projection before the dispatcher is enabled";
    EXPECT_EQ(director->getWinSize(), Size(960, 640));
    // With the window attached the change takes effect and sends exactly one event. The model-view
    // matrix ends as identity, while the projection matrix must not be reset to it.
    director->setProjection(Director::Projection::CUSTOM);
    EXPECT_EQ(director->getProjection(), Director::Projection::CUSTOM);
    EXPECT_THAT(log, ::testing::ElementsAre("director_projection_changed"));
    EXPECT_EQ(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), Mat4::IDENTITY);
    EXPECT_NE(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), Mat4::IDENTITY);
}

TEST_F(DirectorTest, MatrixStacksKeepATopAndIgnoreUnknownKinds)
{
    Director* director = startDirector(false);
    const auto modelView = MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW;
    const auto texture = MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE;
    // A value outside the three known kinds. Reads with it fall back to the model-view stack,
    // while pushes and loads with it are ignored.
    const auto unknown = static_cast<MATRIX_STACK_TYPE>(5);

    Mat4 translation;
    Mat4::createTranslation(1, 2, 3, &translation);
    // The push takes the stack from one matrix to two. The load then replaces the top, and the
    // multiplication adds a second shift of 1 along x, so m[12], the x translation, is 2.
    director->pushMatrix(modelView);
    director->loadMatrix(modelView, translation);
    director->multiplyMatrix(modelView, translation);
    EXPECT_FLOAT_EQ(director->getMatrix(modelView).m[12], 2.0f);
    EXPECT_EQ(director->getMatrix(unknown), director->getMatrix(modelView));

    director->pushMatrix(unknown);
    // Had this fallen back to model-view as the read does, the zero matrix would have wiped the 2
    // checked below.
    director->loadMatrix(unknown, Mat4::ZERO);
    EXPECT_EQ(director->getMatrixStackSize(modelView), 2u);
    EXPECT_FLOAT_EQ(director->getMatrix(modelView).m[12], 2.0f);

    director->popMatrix(texture);
    EXPECT_EQ(director->getMatrixStackSize(texture), 1u) << "the last matrix stays";

    // Drops the extra model-view matrix and leaves each of the three stacks with a single
    // identity.
    director->initMatrixStack();
    for (auto kind : {modelView, MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, texture})
    {
        EXPECT_EQ(director->getMatrixStackSize(kind), 1u);
        EXPECT_EQ(director->getMatrix(kind), Mat4::IDENTITY);
    }
}

// Lets a user of the projection matrix compare one number instead of sixteen floats. Equal
// versions must mean an equal matrix, so a number belongs to one matrix on the stack and comes
// back only when a pop uncovers that matrix again.
TEST_F(DirectorTest, TheProjectionVersionChangesExactlyWhenTheProjectionOnTopDoes)
{
    Director* director = startDirector(false);
    const auto projection = MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION;
    Mat4 scaled;
    Mat4::createScale(2, 2, 1, &scaled);
    Mat4 moved;
    Mat4::createTranslation(1, 0, 0, &moved);
    director->loadMatrix(projection, scaled);
    const std::uint64_t first = director->getProjectionVersion();
    EXPECT_NE(first, 0u);

    struct Step
    {
        const char* what;
        std::function<void()> apply;
        bool changes;
        bool fresh; // a version never seen before
    };
    std::vector<std::uint64_t> seen{first};
    // The steps run in order on one stack and depend on each other. The push duplicates the scaled
    // matrix, the load and the multiplication alter the copy, and the pop uncovers the untouched
    // original. Reordering them would invalidate the expected flags.
    const Step steps[] = {
        {"the same matrix loaded again", [&] { director->loadMatrix(projection, scaled); }, false, false},
        {"the model-view stack changed",
         [&] { director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, moved); }, false, false},
        {"a push copies the top", [&] { director->pushMatrix(projection); }, false, false},
        {"another matrix loaded", [&] { director->loadMatrix(projection, moved); }, true, true},
        {"a multiplication", [&] { director->multiplyMatrix(projection, scaled); }, true, true},
        {"a pop back to the first matrix", [&] { director->popMatrix(projection); }, true, false},
    };
    for (const Step& step : steps)
    {
        const std::uint64_t before = director->getProjectionVersion();
        step.apply();
        const std::uint64_t after = director->getProjectionVersion();
        // Compares with the version just before the step, so the pop counts as a change even
        // though its version is an old one.
        EXPECT_EQ(after != before, step.changes) << step.what;
        if (step.fresh)
        {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), after), 0)
                << step.what << ": a version is never reused";
            seen.push_back(after);
        }
    }
    EXPECT_EQ(director->getProjectionVersion(), first) << "the pop brings back the first matrix's version";
    EXPECT_EQ(director->getMatrix(projection), scaled);

    // The version after a reset must differ from all those collected, or a value cached for an
    // earlier matrix would be taken as current.
    director->initMatrixStack();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), director->getProjectionVersion()), 0)
        << "a reset starts a new version";
}

TEST_F(DirectorTest, EyeDistanceFillsASixtyDegreeView)
{
    Director* director = startDirector(false);
    // The temporary handle gives up its reference at the end of this statement, so from then on
    // the view lives by the references taken while attaching. With a height of 1080 the expected
    // eye distance is 540 * 1.732, about 935.3.
    attachView(RefPtr<GLView>::adopt(new RecordingView(nullptr)).get(), 1920, 1080);
    // Half the height over tan(30 degrees): the view spans 60 degrees vertically.
    EXPECT_NEAR(director->getZEye(), 540.0 * std::sqrt(3.0), 1e-3);
    EXPECT_EQ(director->getWinSize(), Size(1920, 1080));
    // The scale factor affects the size in pixels: 1920 by 1080 at factor 2 gives 3840 by 2160.
    director->setContentScaleFactor(2.0f);
    EXPECT_EQ(director->getWinSizeInPixels(), Size(3840, 2160));
}

TEST_F(DirectorTest, TouchLocationsAreInSceneCoordinates)
{
    startDirector();
    auto* touch = new Touch();
    // The first report for a touch sets its start point, so the current and previous locations
    // coincide.
    touch->setTouchInfo(0, 100, 100);
    EXPECT_EQ(touch->getLocation(), touch->getPreviousLocation()) << "not moved yet";

    // The second report makes the old point the previous one. View y 100 becomes scene y 540, and
    // view y 300 becomes 340.
    touch->setTouchInfo(0, 100, 300, 0.5f, 1.0f);
    expectNear(touch->getPreviousLocation(), Vec2(100, 540));
    // Lower on the screen is a smaller scene y.
    expectNear(touch->getLocation(), Vec2(100, 340));
    // The InView variant stays in view coordinates, so y is the 100 first reported and not 540.
    EXPECT_EQ(touch->getStartLocationInView(), Vec2(100, 100));
    EXPECT_EQ(touch->getCurrentForce(), 0.5f);
    touch->release();
}

} // namespace
} // namespace kiln::testing
