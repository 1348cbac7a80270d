#pragma once

// Helpers of the toolkit's tests: layouts written as the editor's XML scenes, converted and loaded by a
// layout loader in a running scene; named timeline clips attached by hand, the clip playing and time for
// them; a list source of plain rows made through a node pool, and one of coloured rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/timeline/ActionTimeline.h"
#include "extensions/kilnstudio/timeline/Timeline.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/KilnStudio/Animation.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/IListItemsSource.h"
#include "game/Kiln/NodeCache.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"
#include "tests/game/KilnScenes.h"

namespace Velmora::Testing
{

// A node factory from any function.
struct MakeWith
{
    std::function<kiln::Node*()> make;
    kiln::Node* Create() const { return make(); }
};
inline QethGames::KilnStudio::Context::NodeFactory FactoryOf(std::function<kiln::Node*()> make)
{
    return QethGames::KilnStudio::Context::NodeFactory(MakeWith{std::move(make)});
}

// Gives the node a timeline of named animations, `frames` frames each (at 60 per second), one after
// another, in place of the one its layout file gave it.
inline void AttachTimeline(kiln::Node* node, const std::vector<std::string>& names, int frames = 30)
{
    (void)node->removeComponent(QethGames::Kiln::AnimationComponent::Key());
    kilnstudio::timeline::ActionTimeline* timeline = kilnstudio::timeline::ActionTimeline::create();
    int start = 0;
    for (const std::string& name : names)
    {
        kilnstudio::timeline::AnimationClip clip;
        clip.name = name;
        clip.startFrame = start;
        clip.endFrame = start + frames;
        timeline->addClip(clip);
        start += frames;
    }
    timeline->setDuration(start);
    // A timeline steps only with a track, even one that moves nothing.
    kilnstudio::timeline::Timeline* track = kilnstudio::timeline::Timeline::create();
    track->setActionTag(node->getTag());
    timeline->addTimeline(track);
    QethGames::KilnStudio::AttachAnimation(node, timeline);
}

inline std::shared_ptr<QethGames::Kiln::IAnimation> AnimationOf(const kiln::Node* node)
{
    const auto* component = QethGames::Kiln::GetComponent<QethGames::Kiln::AnimationComponent>(node);
    return component != nullptr ? component->GetAnimation() : nullptr;
}

// The clip playing on track 0; empty when none plays or the node has no clips.
inline std::string Playing(const kiln::Node* node)
{
    const std::shared_ptr<QethGames::Kiln::IAnimation> animation = AnimationOf(node);
    if (animation == nullptr)
        return {};
    const std::optional<QethGames::Kiln::IAnimation::Timeline> current = animation->GetCurrent(0);
    return current ? current->name : std::string();
}

// Advances the node's clips frame by frame (a looped clip plays on past its end, a clip played once stops
// there).
inline void StepClips(const kiln::Node* node, int frames)
{
    if (const std::shared_ptr<QethGames::Kiln::IAnimation> animation = AnimationOf(node))
        for (int i = 0; i < frames; ++i)
            animation->Step(1.0f / 60.0f);
}

// A running 960 x 640 scene with a fresh layout loader and a folder for the converted layouts.
class ToolkitTest : public kiln::testing::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        loader = std::make_shared<QethGames::KilnStudio::NodeLoader>();
    }

    void TearDown() override
    {
        loader.reset();
        UITest::TearDown();
    }

    // The object element converted, written and loaded at the size (the file's own with (0, 0)); null
    // when any step fails.
    kiln::Node* Load(const std::string& objectData, kiln::Vec2 size = kiln::Vec2::ZERO)
    {
        const std::vector<std::uint8_t> bytes =
            kilnstudio::XmlLayoutConverter::getInstance()->convertScene(SceneXml(objectData));
        EXPECT_FALSE(bytes.empty()) << objectData;
        if (bytes.empty())
            return nullptr;
        const std::string path =
            kilnstudio::testing::writeFile(folder / ("layout" + std::to_string(++files) + ".ksb"), bytes);
        return size == kiln::Vec2::ZERO ? loader->Create(path) : loader->Create(path, size);
    }

    // Runs frames of 1/60 s for the seconds.
    void Run(float seconds)
    {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
            frame(1.0f / 60.0f);
    }

    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    kiln::testing::TempFolder folder;
    int files = 0;
};

// Rows of the given heights, as wide as the list asks, made through a pool of widgets (the rows the list
// hands back go into it). Every row of the data has an id, which its widget carries as its tag; it keeps a
// journal by id.
class RowSource : public Kiln::IListItemsSource
{
public:
    explicit RowSource(int count, float height = 100.0f) : heights(static_cast<std::size_t>(count), height)
    {
        for (int i = 0; i < count; ++i)
            ids.push_back(nextId++);
    }

    int GetFirstIndex(Kiln::List*) override { return firstIndex; }
    void OnTopItemChanged(int index) override { topItems.push_back(index); }
    int GetCount() override { return static_cast<int>(heights.size()); }

    kiln::ui::Widget* CreateItem(int index, float width) override
    {
        EXPECT_TRUE(index >= 0 && index < GetCount()) << index;
        if (index < 0 || index >= GetCount() || refuse)
            return nullptr;
        kiln::ui::Widget* row = pool->Take();
        if (row == nullptr)
        {
            row = kiln::ui::Widget::create();
            Kiln::NodeCache<kiln::ui::Widget>::Register(pool, row);
            ++made;
        }
        else
        {
            ++reused;
        }
        const int id = ids[static_cast<std::size_t>(index)];
        row->setContentSize(kiln::Size(width, heights[static_cast<std::size_t>(index)]));
        row->setName("Row" + std::to_string(id));
        row->setTag(id);
        EXPECT_TRUE(live.insert(id).second) << "row " << id << " made twice";
        return row;
    }

    void ReleaseItem(kiln::ui::Widget* item, int index) override
    {
        EXPECT_EQ(item->getParent(), nullptr) << "released rows are detached first";
        const int id = item->getTag();
        const auto removed = removedAt.find(index);
        const bool own = (index >= 0 && index < GetCount() && ids[static_cast<std::size_t>(index)] == id) ||
                         (removed != removedAt.end() && removed->second == id);
        EXPECT_TRUE(own) << "row " << id << " came back as index " << index;
        EXPECT_EQ(live.erase(id), 1u) << "row " << id << " released twice";
        released.push_back(id);
        Kiln::NodeCache<kiln::Node>::Recycle(item);
    }

    float GetHeight(int from, int to) override
    {
        float height = 0.0f;
        for (int i = from; i < to; ++i)
            height += heights[static_cast<std::size_t>(i)] + spacing;
        return height;
    }

    void AddHandler(Kiln::IItemsHandler* added) override { handler = added; }
    void RemoveHandler(Kiln::IItemsHandler* removed) override
    {
        if (handler == removed)
            handler = nullptr;
    }

    // Changes, told to the list.
    void Insert(int index, int count, float height)
    {
        heights.insert(heights.begin() + index, static_cast<std::size_t>(count), height);
        for (int i = 0; i < count; ++i)
            ids.insert(ids.begin() + index + i, nextId++);
        handler->OnItemsInserted(index, count);
    }
    void Remove(int index, int count)
    {
        for (int i = index; i < index + count; ++i)
            removedAt[i] = ids[static_cast<std::size_t>(i)];
        heights.erase(heights.begin() + index, heights.begin() + index + count);
        ids.erase(ids.begin() + index, ids.begin() + index + count);
        handler->OnItemsRemoved(index, count);
        removedAt.clear();
    }

    // The index a row's id has now, -1 once removed.
    int IndexOf(int id) const
    {
        const auto found = std::find(ids.begin(), ids.end(), id);
        return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
    }

    std::vector<float> heights;
    std::vector<int> ids;
    int nextId = 0;
    int firstIndex = 0;
    // The spacing GetHeight counts after every item.
    float spacing = 0.0f;
    bool refuse = false;
    std::shared_ptr<Kiln::NodeCache<kiln::ui::Widget>> pool =
        std::make_shared<Kiln::NodeCache<kiln::ui::Widget>>();
    Kiln::IItemsHandler* handler = nullptr;
    int made = 0;
    int reused = 0;
    std::set<int> live;
    std::vector<int> released;
    std::vector<int> topItems;

private:
    // While a removal is told: the removed rows' old indices.
    std::map<int, int> removedAt;
};

// Rows of one height in solid colours cycling through four, `step` points apart in the source's heights
// (the height and the list's spacing).
inline const std::array<kiln::Color3B, 4> kRowColours{kiln::Color3B(220, 50, 50), kiln::Color3B(50, 200, 70),
                                                      kiln::Color3B(60, 80, 230),
                                                      kiln::Color3B(240, 210, 40)};

class ColourRows : public Kiln::IListItemsSource
{
public:
    ColourRows(int count, float height, float step) : count_(count), height_(height), step_(step) {}

    int GetCount() override { return count_; }
    kiln::ui::Widget* CreateItem(int index, float width) override
    {
        kiln::ui::Layout* row = kiln::ui::Layout::create();
        row->setBackgroundColorType(kiln::ui::Layout::BackgroundColorType::SOLID);
        row->setBackgroundColor(kRowColours[static_cast<std::size_t>(index) % kRowColours.size()]);
        row->setContentSize(kiln::Size(width, height_));
        return row;
    }
    float GetHeight(int from, int to) override { return step_ * static_cast<float>(to - from); }

private:
    int count_;
    float height_;
    float step_;
};

} // namespace Velmora::Testing
