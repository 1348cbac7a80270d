// The game's layout toolkit: opening a 1,002-node screen built from its vocabulary (load, handlers, load
// and layout passes, nothing drawn), the screen's 50 automatic layouts checking their signatures in one
// frame, 10,000 handler strings parsed and applied, and, on the recording device and on Mesa headless at
// the phone's 1242 x 2688 and at 828 x 1792, a frame of the screen, a frame with a canvas's offscreen pass,
// a mask's bake, a frame of masked pictures and the empty frame beside them. The game's list while the
// player scrolls through 1,000 pooled rows: one frame of its automatic scrolling, and the row update of one
// move alone on the recording device with the allocations it makes once the pool is warm (the list and the
// pool allocate nothing then). The marker search over a tree of 10,000 nodes. The Mesa labels give the
// machine's cores and LP_NUM_THREADS (Mesa's rasterizer threads).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include "bench/support/CountingAllocator.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "engine/startup/Startup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/components/ComExtensionData.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/Context.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/System/Application.h"
#include "game/Kiln/AutoLayout.h"
#include "game/Kiln/Canvas.h"
#include "game/Kiln/List.h"
#include "game/Kiln/Marker.h"
#include "game/Kiln/MaskComponent.h"
#include "game/Kiln/NodeCache.h"
#include "game/KilnContext/KilnContext.h"
#include "game/KilnStudio/LayoutNodes.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "platform/filesystem/Bundle.h"
#include "platform/metal/Metal.h"
#include "platform/metal/Recording.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"
#include "tests/game/KilnScenes.h"
#include "tests/game/VocabularyContext.h"

namespace
{

using kiln::Node;
using kiln::RefPtr;
using QethGames::KilnStudio::NodeLoader;
using namespace Velmora::Testing;

constexpr std::size_t kWidth = 1242;
constexpr std::size_t kHeight = 2688;
constexpr int kRows = 50;
constexpr double kScreenNodes = 2 + kRows * 20;
constexpr int kHandlerStrings = 10000;

void Drain()
{
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
}

// An application whose device prefers English.
class BenchApplication : public QethGames::System::IApplication
{
public:
    BenchApplication() : IApplication("bench.velmora", "1.0", "en", "US") {}
    std::string_view GetPreferredLanguage(const std::vector<std::string_view>& supported) override
    {
        for (std::string_view code : supported)
            if (code == "en")
                return code;
        return supported.empty() ? std::string_view{} : supported.front();
    }
    void HandleBackAction() override {}
};

// One row of the screen, 20 nodes: a panel laying out its children in a line and watching them, with a
// shortened title, a fixed-width column holding a description of at most two lines that grows to its
// text, a badge sized by its label, a spacer, an icon, a price panel laid out by sides and five bounded
// cells, four holding a fitted dot.
Element Sized(Element element, float width, float height)
{
    element.width = width;
    element.height = height;
    return element;
}

Element Row(int index)
{
    const std::string number = std::to_string(index);
    Element title = Label("title", "ShortenLabel;MinMaxWidth(80,240)", "The title of item " + number);
    Element description = Label("description", "MaxLinesCount(2);AutoResizeHeight",
                                "A description long enough to be laid out over more than one line");
    Element about =
        Sized(Panel("about", "ResizeAccordingToChildHeight(description)", {description}), 300, 40);
    Element badge = Panel("badge", "ResizeAccordingToChild(Label,12,6)", {Label("Label", "", number)});
    Element spacer = Sized(Plain("spacer", "MinWidth(10)"), 10, 10);
    Element icon = Sized(Sprite("icon", "SetZOrder(2)"), 40, 40);
    Element price = Sized(
        Panel("price", "SideLayout(h,4,0.5)", {Label("amount", "", "120"), Label("coin", "", "$")}), 60, 30);
    Element row = Sized(Panel("row", "BoxLayout(h,6,0.5,8,8,0,0);MinMaxWidth(600,1200);AutoLayout",
                              {title, about, badge, spacer, icon, price}),
                        1200, 48);
    for (int cell = 0; cell < 5; ++cell)
    {
        Element box = Sized(Plain("cell", "MinMaxSize(20,20,60,40)"), 30, 30);
        if (cell < 4)
            box.children.push_back(Plain("dot", "Fit(parent(2,2,2,2))"));
        row.children.push_back(box);
    }
    return row;
}

Element Screen()
{
    std::vector<Element> rows;
    for (int i = 0; i < kRows; ++i)
        rows.push_back(Row(i));
    // The loader runs no handlers on a layout's root: the column inside it lays the rows out.
    const auto width = static_cast<float>(kWidth);
    const auto height = static_cast<float>(kHeight);
    Element column = Sized(Panel("column", "BoxLayout(v,4,0.5,0,0,20,20)", std::move(rows)), width, height);
    return Sized(Panel("screen", "", {column}), width, height);
}

std::size_t CountNodes(const Node* node)
{
    std::size_t count = 1;
    for (const Node* child : node->getChildren())
        count += CountNodes(child);
    return count;
}

// The resource root (fonts and texts in a temporary folder), the game's root loader and the screen
// converted once; no device state, so it outlives the changes of device.
struct Stage
{
    Stage()
    {
        root = std::filesystem::temp_directory_path() / ("velmora_toolkit_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Fonts");
        std::filesystem::create_directories(root / "Localization/en");
        std::filesystem::create_symlink(
            "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf", root / kSceneFont);
        std::filesystem::create_symlink("/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf",
                                        root / "Fonts/RobotoCondensed-Bold.ttf");
        std::ofstream(root / "Localization/en/texts.json") << R"({"Title": "Velmora"})";
        platform::filesystem::setResourceRoot(root.string());
        kiln::FileUtils::destroyInstance();

        texts = std::make_shared<Velmora::TextContext>(std::make_shared<Velmora::SettingsContext>(),
                                                       std::make_shared<BenchApplication>());
        loader = Velmora::TextContext::BindNodeLoader(texts, std::make_shared<NodeLoader>());
        loader = Velmora::KilnContext::BindNodeLoader(loader);
        screen = kilnstudio::testing::writeFile(
            root / "screen.ksb",
            kilnstudio::XmlLayoutConverter::getInstance()->convertScene(SceneXml(Screen())));
    }
    ~Stage() { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    std::shared_ptr<Velmora::TextContext> texts;
    std::shared_ptr<NodeLoader> loader;
    std::string screen;
};

Stage& stage()
{
    static Stage instance;
    return instance;
}

// ---- Devices --------------------------------------------------------------------------------------------

// Where a benchmark draws: the recording device (calls, no pixels) or Mesa headless at the phone's
// surface or at 828 x 1792; the design size stays 1242 x 2688 points.
struct Surface
{
    bool mesa;
    std::size_t width;
    std::size_t height;
};

constexpr Surface kSurfaces[] = {{false, kWidth, kHeight}, {true, kWidth, kHeight}, {true, 828, 1792}};

Surface SurfaceOf(const benchmark::State& state)
{
    return kSurfaces[static_cast<std::size_t>(state.range(0))];
}

// A fresh engine with a view of the surface over a new device; null when there is none.
std::unique_ptr<kiln::Startup> UseDevice(const Surface& surface)
{
    // The allocator as the game's graphics device sets it for the whole process, on the recording
    // device too: freed memory stays with the process.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    std::unique_ptr<kiln::Startup> engine = kiln::Startup::start(
        {.view = {.kind = surface.mesa ? kiln::ViewKind::headless : kiln::ViewKind::recording,
                  .width = static_cast<float>(surface.width),
                  .height = static_cast<float>(surface.height),
                  .designWidth = kWidth,
                  .designHeight = kHeight}});
    if (engine)
        engine->director()->setProjection(kiln::Director::Projection::_2D);
    return engine;
}

void ClearRecording()
{
    if (platform::metal::Recording* recording =
            kiln::backend::DeviceMTL::getCAMetalLayer()->device()->recording())
        recording->clear();
}

void WaitForTheDevice()
{
    auto* device = static_cast<kiln::backend::DeviceMTL*>(kiln::backend::Device::getInstance());
    std::shared_ptr<platform::metal::CommandBuffer> empty = device->getMTLCommandQueue()->commandBuffer();
    empty->commit();
    empty->waitUntilCompleted();
}

// A running scene: its frames update the scheduler (automatic layouts, canvases) and draw.
class Stagehand
{
public:
    explicit Stagehand(const Surface& surface) : surface_(surface)
    {
        engine_ = UseDevice(surface);
        if (!engine_)
            return;
        director_ = engine_->director();
        scene_ = RefPtr<kiln::Scene>(kiln::Scene::create());
        scene_->onEnter();
        scene_->onEnterTransitionFinished();
    }
    ~Stagehand()
    {
        if (scene_ != nullptr)
        {
            scene_->onExit();
            scene_->removeAllChildren();
        }
        scene_ = nullptr;
        Drain();
        engine_.reset();
    }

    bool Ready(benchmark::State& state) const
    {
        if (!engine_)
            state.SkipWithError(surface_.mesa ? "no headless OpenGL context" : "no recording device");
        return engine_ != nullptr;
    }
    kiln::Scene* Scene() const { return scene_.get(); }

    // One frame as the director runs it; the draw calls it made. On Mesa the frame is waited for.
    std::uint64_t Frame(const std::function<void(kiln::Renderer*)>& beforeTheEnd = {})
    {
        director_->getScheduler()->update(1.0f / 60.0f);
        kiln::Renderer* renderer = director_->getRenderer();
        renderer->beginFrame();
        renderer->clear(kiln::backend::TargetBufferFlags::ALL, kiln::Color4F(0, 0, 0, 1), 1, 0, -10000);
        renderer->resetDrawCounters();
        scene_->render(renderer, kiln::Mat4::IDENTITY, nullptr);
        renderer->render();
        if (beforeTheEnd)
            beforeTheEnd(renderer);
        renderer->endFrame();
        const std::uint64_t draws = renderer->getDrawnBatches();
        if (surface_.mesa)
            WaitForTheDevice();
        else
            ClearRecording();
        Drain();
        return draws;
    }

    // A frame as above; with VELMORA_FRAME_DIR set, on Mesa, the frame is written there as a PNG.
    void CaptureFrame(const std::string& name)
    {
        const char* folder = std::getenv("VELMORA_FRAME_DIR");
        if (folder == nullptr || !surface_.mesa)
            return;
        kiln::backend::Device::getInstance()->setFrameBufferOnly(false);
        const std::string path =
            std::string(folder) + "/" + name + "_" + std::to_string(surface_.width) + ".png";
        (void)Frame(
            [&](kiln::Renderer* renderer)
            {
                renderer->getCommandBuffer()->capture(nullptr, [&](const kiln::backend::PixelBuffer& pixels)
                                                      { (void)kiln::writePng(path, pixels); });
            });
    }

private:
    Surface surface_;
    std::unique_ptr<kiln::Startup> engine_;
    kiln::Director* director_ = nullptr;
    RefPtr<kiln::Scene> scene_;
};

// The surface and what else the case says, and on Mesa the frames per second.
void Describe(benchmark::State& state, const Surface& surface, const std::string& more = "")
{
    if (!surface.mesa)
    {
        state.SetLabel("recording" + more);
        return;
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel("mesa " + std::to_string(surface.width) + "x" + std::to_string(surface.height) +
                   " cores=" + std::to_string(std::thread::hardware_concurrency()) +
                   " LP_NUM_THREADS=" + (threads != nullptr ? threads : "default") + more);
}

// The stage's frames timed after a warm-up frame (pipelines, attachments, glyph textures, mask bakes),
// which is captured when asked.
void TimeFrames(benchmark::State& state, Stagehand& stagehand, const Surface& surface,
                const std::string& name)
{
    (void)stagehand.Frame();
    stagehand.CaptureFrame(name);
    std::uint64_t draws = 0;
    for (auto _ : state)
        draws = stagehand.Frame();
    state.counters["draws"] = static_cast<double>(draws);
    Describe(state, surface);
}

RefPtr<Node> OpenScreen(benchmark::State& state)
{
    RefPtr<Node> screen(stage().loader->Create(stage().screen));
    Drain();
    if (screen == nullptr || CountNodes(screen.get()) != static_cast<std::size_t>(kScreenNodes))
    {
        state.SkipWithError("the screen did not load whole");
        return nullptr;
    }
    return screen;
}

// ---- Opening the screen ---------------------------------------------------------------------------------

void BM_OpenScreen1000Nodes(benchmark::State& state)
{
    Stagehand stagehand(kSurfaces[0]);
    if (!stagehand.Ready(state) || OpenScreen(state) == nullptr) // warm: fonts, glyphs, programs
        return;
    for (auto _ : state)
    {
        RefPtr<Node> screen(stage().loader->Create(stage().screen));
        benchmark::DoNotOptimize(screen.get());
        state.PauseTiming();
        screen = nullptr;
        Drain();
        ClearRecording();
        state.ResumeTiming();
    }
    state.counters["nodes/s"] =
        benchmark::Counter(kScreenNodes, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OpenScreen1000Nodes)->Unit(benchmark::kMillisecond);

// ---- Automatic layouts ----------------------------------------------------------------------------------

// The screen's 50 automatic layouts each checking its signature once; with the argument 1 one row's
// badge changes size every frame, so that row is laid out again.
void BM_AutoLayoutSignatures50(benchmark::State& state)
{
    Stagehand stagehand(kSurfaces[0]);
    if (!stagehand.Ready(state))
        return;
    RefPtr<Node> screen = OpenScreen(state);
    if (screen == nullptr)
        return;
    std::vector<Velmora::Kiln::AutoLayoutComponent*> layouts;
    for (Node* row : screen->getChildren().at(0)->getChildren())
        if (auto* layout = QethGames::Kiln::GetComponent<Velmora::Kiln::AutoLayoutComponent>(row))
            layouts.push_back(layout);
    if (layouts.size() != kRows)
    {
        state.SkipWithError("the rows have no automatic layouts");
        return;
    }
    Node* badge =
        QethGames::Kiln::FindNode(screen->getChildren().at(0)->getChildren().at(kRows / 2), "badge");
    const bool changing = state.range(0) != 0;
    float width = badge->getContentSize().width;
    // The first frame after opening lays every row out again: the signatures were taken at load.
    for (Velmora::Kiln::AutoLayoutComponent* layout : layouts)
        layout->update(1.0f / 60.0f);
    for (auto _ : state)
    {
        if (changing)
        {
            width = width > 40 ? 30 : 50;
            badge->setContentSize(kiln::Size(width, badge->getContentSize().height));
        }
        for (Velmora::Kiln::AutoLayoutComponent* layout : layouts)
            layout->update(1.0f / 60.0f);
    }
    state.counters["layouts"] = static_cast<double>(layouts.size());
}
BENCHMARK(BM_AutoLayoutSignatures50)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- Handler strings ------------------------------------------------------------------------------------

struct HandlerCase
{
    int nodeClass; // 0 plain node, 1 layout, 2 label, 3 sprite
    const char* handlers;
};

// Strings as layouts write them, over the node classes they are written on.
constexpr HandlerCase kHandlerCases[] = {
    {0, "Fit(parent(10,10,*,*));MinMaxWidth(100,400)"},
    {1, "BoxLayout(h,4,0.5,8,8,4,4);AutoLayout"},
    {2, "ShortenLabel;MaxLinesCount(2);AutoResizeHeight"},
    {3, "ColorShader(FF8000);SetZOrder(3)"},
    {1, "SideLayout(vr,10,0.5);Layout(title,price)"},
    {0, "MoveTo(parent(r));MinSize(5,6)"},
    {1, "ResizeAccordingToChild(Label,20,10)"},
    {3, "SetBlendFunc(GL_ONE,GL_ONE);Nope(1)"},
    {0, "FreeFill(safeArea(l,r),scale(0.2,3))"},
    {2, "LabelWithEnding;MinMaxSize(10,10,300,60)"},
};

Node* MakeNode(int nodeClass)
{
    switch (nodeClass)
    {
    case 1:
        return Velmora::KilnStudio::ExtendedLayout::create();
    case 2:
        return kiln::ui::Text::create("A label of the screen", kSceneFont, 20);
    case 3:
        return kiln::Sprite::create();
    default:
        return Node::create();
    }
}

// 10,000 nodes under one root, each with its handler string.
RefPtr<Node> HandlerTree(std::vector<Node*>& nodes)
{
    RefPtr<Node> root(Velmora::KilnStudio::ExtendedLayout::create());
    root->setContentSize(kiln::Size(kWidth, kHeight));
    nodes.clear();
    for (int i = 0; i < kHandlerStrings; ++i)
    {
        const HandlerCase& which = kHandlerCases[static_cast<std::size_t>(i) % std::size(kHandlerCases)];
        Node* node = MakeNode(which.nodeClass);
        node->setContentSize(kiln::Size(60, 30));
        kilnstudio::ComExtensionData* data = kilnstudio::ComExtensionData::create();
        data->setCustomProperty(which.handlers);
        node->addComponent(data);
        root->addChild(node);
        nodes.push_back(node);
    }
    Drain();
    return root;
}

void BM_HandlerStrings10000(benchmark::State& state)
{
    Stagehand stagehand(kSurfaces[0]);
    if (!stagehand.Ready(state))
        return;
    (void)stage(); // fonts in the resource root
    static const VocabularyContext vocabulary;
    std::vector<Node*> nodes;
    for (auto _ : state)
    {
        state.PauseTiming();
        RefPtr<Node> root = HandlerTree(nodes);
        state.ResumeTiming();
        for (Node* node : nodes)
            vocabulary.context.ApplyHandlers(node);
        state.PauseTiming();
        root = nullptr;
        Drain();
        state.ResumeTiming();
    }
    state.counters["strings/s"] =
        benchmark::Counter(kHandlerStrings, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HandlerStrings10000)->Unit(benchmark::kMillisecond);

// ---- Frames ---------------------------------------------------------------------------------------------

// A frame of the opened screen: its automatic layouts checked, its labels drawn.
void BM_ScreenFrame(benchmark::State& state)
{
    const Surface surface = SurfaceOf(state);
    Stagehand stagehand(surface);
    if (!stagehand.Ready(state))
        return;
    RefPtr<Node> screen = OpenScreen(state);
    if (screen == nullptr)
        return;
    stagehand.Scene()->addChild(screen.get());
    TimeFrames(state, stagehand, surface, "screen");
}
BENCHMARK(BM_ScreenFrame)->DenseRange(0, 2)->ArgName("surface")->Unit(benchmark::kMillisecond)->UseRealTime();

RefPtr<kiln::Texture2D> SolidTexture(int size, std::uint8_t value)
{
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4), value);
    auto texture = RefPtr<kiln::Texture2D>::adopt(new kiln::Texture2D());
    (void)texture->initWithData(pixels.data(), pixels.size(), kiln::backend::PixelFormat::RGBA8,
                                kiln::backend::PixelFormat::RGBA8, size, size, false);
    return texture;
}

// An opaque disc on a transparent square, the shape of a portrait.
RefPtr<kiln::Texture2D> DiscTexture(int size)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4), 0);
    const float radius = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(static_cast<float>(x) + 0.5f - radius, static_cast<float>(y) + 0.5f - radius) <
                radius)
                for (int c = 0; c < 4; ++c)
                    pixels[static_cast<std::size_t>((y * size + x) * 4 + c)] = 255;
    auto texture = RefPtr<kiln::Texture2D>::adopt(new kiln::Texture2D());
    (void)texture->initWithData(pixels.data(), pixels.size(), kiln::backend::PixelFormat::RGBA8,
                                kiln::backend::PixelFormat::RGBA8, size, size, false);
    return texture;
}

// A frame with a 1242 x 800 canvas of 200 sprites drawn into its texture and the texture shown.
void BM_CanvasPass(benchmark::State& state)
{
    const Surface surface = SurfaceOf(state);
    Stagehand stagehand(surface);
    if (!stagehand.Ready(state))
        return;
    const RefPtr<kiln::Texture2D> texture = SolidTexture(32, 180);
    Velmora::Kiln::Canvas* canvas = Velmora::Kiln::Canvas::create();
    canvas->setAnchorPoint(kiln::Vec2::ZERO);
    canvas->setContentSize(kiln::Size(kWidth, 800));
    for (int i = 0; i < 200; ++i)
    {
        kiln::Sprite* sprite = kiln::Sprite::createWithTexture(texture.get());
        sprite->setPosition(static_cast<float>(16 + (i * 37) % (kWidth - 32)),
                            static_cast<float>(16 + (i * 101) % (800 - 32)));
        canvas->addChild(sprite);
    }
    stagehand.Scene()->addChild(canvas); // entering schedules its per-frame render
    TimeFrames(state, stagehand, surface, "canvas");
}
BENCHMARK(BM_CanvasPass)->DenseRange(0, 2)->ArgName("surface")->Unit(benchmark::kMillisecond)->UseRealTime();

// A 256 x 256 portrait: a disc as "Mask" over a picture as "Content", shaped by the mask component.
Node* Portrait(kiln::Texture2D* disc, kiln::Texture2D* picture)
{
    Node* owner = Node::create();
    owner->setContentSize(kiln::Size(256, 256));
    kiln::Sprite* mask = kiln::Sprite::createWithTexture(disc);
    mask->setName("Mask");
    mask->setAnchorPoint(kiln::Vec2::ZERO);
    owner->addChild(mask);
    kiln::Sprite* content = kiln::Sprite::createWithTexture(picture);
    content->setName("Content");
    content->setAnchorPoint(kiln::Vec2::ZERO);
    owner->addChild(content);
    owner->addComponent(Velmora::Kiln::MaskComponent::Create());
    return owner;
}

// The bake of a mask: the load pass of a new portrait and the frame that draws its mask offscreen.
void BM_MaskBake(benchmark::State& state)
{
    const Surface surface = SurfaceOf(state);
    Stagehand stagehand(surface);
    if (!stagehand.Ready(state))
        return;
    const RefPtr<kiln::Texture2D> disc = DiscTexture(256);
    const RefPtr<kiln::Texture2D> picture = SolidTexture(256, 200);
    for (auto _ : state)
    {
        Node* portrait = Portrait(disc.get(), picture.get());
        QethGames::Kiln::RunLoadPass(portrait);
        stagehand.Scene()->addChild(portrait);
        (void)stagehand.Frame();
        state.PauseTiming();
        stagehand.Scene()->removeAllChildren();
        Drain();
        state.ResumeTiming();
    }
    Describe(state, surface);
}
BENCHMARK(BM_MaskBake)->DenseRange(0, 2)->ArgName("surface")->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame with nothing in the scene: what clearing and presenting the screen cost on this machine, which
// every other frame adds to.
void BM_EmptyFrame(benchmark::State& state)
{
    const Surface surface = SurfaceOf(state);
    Stagehand stagehand(surface);
    if (!stagehand.Ready(state))
        return;
    TimeFrames(state, stagehand, surface, "empty");
}
BENCHMARK(BM_EmptyFrame)->DenseRange(0, 2)->ArgName("surface")->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of 1 or 8 masked portraits, each clipped through its baked mask (a stencil level of its own,
// cleared over the whole surface).
void BM_MaskedFrame(benchmark::State& state)
{
    const Surface surface = SurfaceOf(state);
    Stagehand stagehand(surface);
    if (!stagehand.Ready(state))
        return;
    const RefPtr<kiln::Texture2D> disc = DiscTexture(256);
    const RefPtr<kiln::Texture2D> picture = SolidTexture(256, 200);
    for (std::int64_t i = 0; i < state.range(1); ++i)
    {
        Node* portrait = Portrait(disc.get(), picture.get());
        QethGames::Kiln::RunLoadPass(portrait);
        portrait->setPosition(static_cast<float>((i % 4) * 300 + 20), static_cast<float>((i / 4) * 260 + 20));
        stagehand.Scene()->addChild(portrait);
    }
    TimeFrames(state, stagehand, surface, "masked" + std::to_string(state.range(1))); // bakes first
}
BENCHMARK(BM_MaskedFrame)
    ->ArgsProduct({{0, 1, 2}, {1, 8}})
    ->ArgNames({"surface", "portraits"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- Lists ----------------------------------------------------------------------------------------------

using Velmora::Kiln::List;
using Velmora::Kiln::NodeCache;

// Rows of 180 points in four colours, made through a pool as the game's sources do.
class PooledRows : public Velmora::Kiln::IListItemsSource
{
public:
    int GetCount() override { return 1000; }
    kiln::ui::Widget* CreateItem(int index, float width) override
    {
        kiln::ui::Layout* row = pool_->Take();
        if (row == nullptr)
        {
            row = kiln::ui::Layout::create();
            row->setBackgroundColorType(kiln::ui::Layout::BackgroundColorType::SOLID);
            NodeCache<kiln::ui::Layout>::Register(pool_, row);
        }
        static const kiln::Color3B colours[] = {{220, 50, 50}, {50, 200, 70}, {60, 80, 230}, {240, 210, 40}};
        row->setBackgroundColor(colours[index % 4]);
        row->setContentSize(kiln::Size(width, 180.0f));
        return row;
    }
    void ReleaseItem(kiln::ui::Widget* item, int) override { NodeCache<kiln::Node>::Recycle(item); }
    float GetHeight(int from, int to) override { return 192.0f * static_cast<float>(to - from); }

private:
    std::shared_ptr<NodeCache<kiln::ui::Layout>> pool_ = std::make_shared<NodeCache<kiln::ui::Layout>>();
};

// A full-screen list (spacing 12) over the rows in the stage's running scene.
class ListStage
{
public:
    ListStage(Stagehand& stagehand, bool scissor = false)
    {
        list_ = List::Create(std::make_shared<PooledRows>());
        list_->setContentSize(kiln::Size(kWidth, kHeight));
        list_->SetSpacing(12.0f);
        kiln::ui::ScrollView* scroll = kiln::ui::ScrollView::create();
        scroll->setName("Scroll");
        scroll->setDirection(kiln::ui::ScrollView::Direction::VERTICAL);
        if (scissor)
            scroll->setClippingType(kiln::ui::Layout::ClippingType::SCISSOR);
        list_->addChild(scroll);
        QethGames::Kiln::RunLoadPass(list_);
        QethGames::Kiln::RunLayoutPass(list_);
        stagehand.Scene()->addChild(list_);
        Drain();
    }

    // Moves the content by 37 points, down the list and back up at its ends.
    void Move()
    {
        if (list_->GetFirstIndex() > 950)
            step_ = -37.0f;
        else if (list_->GetFirstIndex() == 0 && step_ < 0.0f)
            step_ = 37.0f;
        kiln::ui::ScrollView* scroll = list_->GetScrollView();
        scroll->setInnerContainerPosition(scroll->getInnerContainerPosition() + kiln::Vec2(0.0f, step_));
    }

    // Keeps the scroll view's own automatic scrolling going, ten seconds from one end of its container to
    // the other (a container shift stops it; it starts again on the next frame).
    void KeepScrolling()
    {
        kiln::ui::ScrollView* scroll = list_->GetScrollView();
        if (scroll->isAutoScrolling())
            return;
        if (list_->GetFirstIndex() > 950)
            towardsEnd_ = false;
        else if (list_->GetFirstIndex() == 0)
            towardsEnd_ = true;
        scroll->scrollToPercentVertical(towardsEnd_ ? 100.0f : 0.0f, 10.0f, false);
    }

    List* GetList() const { return list_; }

private:
    List* list_ = nullptr;
    float step_ = 37.0f;
    bool towardsEnd_ = true;
};

// A frame of the list scrolling by itself, clipped by stencil or (argument 1) by scissor.
void BM_ListScrollFrame(benchmark::State& state)
{
    const Surface surface = SurfaceOf(state);
    Stagehand stagehand(surface);
    if (!stagehand.Ready(state))
        return;
    const bool scissor = state.range(1) != 0;
    ListStage list(stagehand, scissor);
    (void)stagehand.Frame(); // warm-up: pipelines and attachments
    stagehand.CaptureFrame(scissor ? "list_scissor" : "list");
    for (auto _ : state)
    {
        list.KeepScrolling();
        (void)stagehand.Frame();
    }
    state.counters["rows"] = list.GetList()->GetCreatedCount();
    Describe(state, surface, scissor ? ", scissor clip" : ", stencil clip");
}
BENCHMARK(BM_ListScrollFrame)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->ArgNames({"surface", "scissor"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ListUpdatePerMove(benchmark::State& state)
{
    Stagehand stagehand(kSurfaces[0]);
    if (!stagehand.Ready(state))
        return;
    ListStage list(stagehand);
    // Warm-up: down the whole list and back, so that the pool and every vector reached their size.
    for (int i = 0; i < 12000; ++i)
    {
        list.Move();
        Drain();
    }
    const long long before = CountedAllocations();
    for (auto _ : state)
    {
        list.Move();
        Drain();
    }
    state.counters["allocs/move"] =
        static_cast<double>(CountedAllocations() - before) / static_cast<double>(state.iterations());
    state.counters["rows"] = list.GetList()->GetCreatedCount();
}
BENCHMARK(BM_ListUpdatePerMove)->Unit(benchmark::kMicrosecond);

// ---- Markers --------------------------------------------------------------------------------------------

// 100 panels of 99 plain nodes each under one root (10,000 nodes); every panel's tenth node carries a
// marker without the wanted name, and only the last node of the last panel has it.
void BM_FindMarkedNode10000(benchmark::State& state)
{
    Stagehand stagehand(kSurfaces[0]);
    if (!stagehand.Ready(state))
        return;
    RefPtr<Node> root(Node::create());
    Node* target = nullptr;
    for (int p = 0; p < 100; ++p)
    {
        Node* panel = Node::create();
        root->addChild(panel);
        for (int c = 0; c < 99; ++c)
        {
            Node* node = Node::create();
            if (c == 9)
                (void)node->addComponent(Velmora::Kiln::Marker::Create({"Button", "Shop"}));
            panel->addChild(node);
            target = node;
        }
    }
    (void)target->addComponent(Velmora::Kiln::Marker::Create({"TutorHighlight", "Button"}));
    Drain();
    const std::vector<std::string_view> wanted{"TutorHighlight", "Button"};
    for (auto _ : state)
        benchmark::DoNotOptimize(Velmora::Kiln::FindMarkedNode(root.get(), wanted));
    state.counters["nodes"] = 10000;
}
BENCHMARK(BM_FindMarkedNode10000)->Unit(benchmark::kMicrosecond);

} // namespace
