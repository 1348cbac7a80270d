#include "framework/KilnStudio/NodeLoader.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Data.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/timeline/ActionTimeline.h"
#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/Animation.h"
#include "framework/KilnStudio/LayoutComponent.h"
#include "framework/KilnStudio/Reader.h"

namespace
{
constexpr kiln::Logger logger{"LOADER"};
} // namespace

namespace QethGames::KilnStudio
{

namespace
{
// Registered in the engine's object factory once it holds this loader's readers. The factory goes with the
// director, so a later one (another run in the process) is emptied again before readers are registered.
constexpr std::string_view kReadersMark = "QethGames.KilnStudio.Readers";

std::string ReaderName(std::string_view name)
{
    std::string readerName(name);
    readerName += "Reader";
    return readerName;
}

// One load in progress: its context is the innermost and the widgets' automatic layout refresh is off.
// Both are put back as they were when the load ends, by a return or an exception.
class LoadScope
{
public:
    explicit LoadScope(const std::shared_ptr<Context>& context)
        : depth_(LoadingDepth()), layoutActive_(kiln::ui::Helper::isLayoutSystemActive())
    {
        PushContext(context);
        kiln::ui::Helper::changeLayoutSystemActiveState(false);
    }
    ~LoadScope()
    {
        kiln::ui::Helper::changeLayoutSystemActiveState(layoutActive_);
        RestoreLoadingDepth(depth_);
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    std::size_t depth_;
    bool layoutActive_;
};
} // namespace

// ---- Construction
// -------------------------------------------------------------------------------------------

NodeLoader::NodeLoader() : context_(std::make_shared<Context>())
{
    if (!kiln::ObjectFactory::getInstance()->isRegistered(kReadersMark))
    {
        kiln::ObjectFactory::destroyInstance();
        (void)kiln::ObjectFactory::TypeRecord(std::string(kReadersMark),
                                              []() -> kiln::Ref* { return nullptr; });
    }
    RegisterFactory<kiln::Node>("Node");
    RegisterFactory<kiln::Node>("SingleNode");
    RegisterFactory<kiln::Sprite>("Sprite");
    RegisterFactory<kiln::ui::Button>("Button");
    RegisterFactory<kiln::ui::CheckBox>("CheckBox");
    RegisterFactory<kiln::ui::ImageView>("ImageView");
    RegisterFactory<kiln::ui::TextBMFont>("TextBMFont");
    RegisterFactory<kiln::ui::TextAtlas>("TextAtlas");
    RegisterFactory<kiln::ui::LoadingBar>("LoadingBar");
    RegisterFactory<kiln::ui::Slider>("Slider");
    RegisterFactory<kiln::ui::Layout>("Layout");
    RegisterFactory<kiln::ui::ScrollView>("ScrollView");
    RegisterFactory<kiln::ui::PageView>("PageView");
    RegisterFactory<kiln::ui::ListView>("ListView");
}

NodeLoader::NodeLoader(const NodeLoader& parent)
    : context_(std::make_shared<Context>(parent.context_)), runRootHandlers_(parent.runRootHandlers_)
{
}

// ---- Registration
// -------------------------------------------------------------------------------------------

void NodeLoader::RegisterFactory(std::string_view name, Context::NodeFactory factory)
{
    std::string readerName = ReaderName(name);
    // The first registration of a reader name serves the process; a later reader would serve nothing.
    if (!kiln::ObjectFactory::getInstance()->isRegistered(readerName))
    {
        kiln::Ref* created = CreateReader(name);
        if (created == nullptr)
            logger.warning("reader {} could not be made: \"{}\" nodes are left out", readerName, name);
        auto reader = kiln::RefPtr<kiln::Ref>::adopt(created);
        // The record registers itself; the factory keeps the reader alive in its copy.
        (void)kiln::ObjectFactory::TypeRecord(
            std::move(readerName), [reader = std::move(reader)]() -> kiln::Ref* { return reader.get(); });
    }
    context_->SetFactory(name, std::move(factory));
}

void NodeLoader::RegisterFactoryWithReader(std::string_view name, Context::NodeFactory factory,
                                           ReaderCreator reader)
{
    std::string readerName = ReaderName(name);
    if (!kiln::ObjectFactory::getInstance()->isRegistered(readerName))
        (void)kiln::ObjectFactory::TypeRecord(std::move(readerName), std::move(reader));
    context_->SetFactory(name, std::move(factory));
}

void NodeLoader::RegisterHandler(std::string_view name, Context::Handler handler)
{
    context_->SetHandler(name, std::move(handler));
}

// ---- Loading
// ------------------------------------------------------------------------------------------------

kiln::Node* NodeLoader::Load(std::string_view path) const
{
    const std::shared_ptr<const kiln::Data> kept = kiln::StudioLoader::documentData(path);
    KILN_CHECK_RETURN(kept != nullptr, nullptr, logger, "layout {} cannot be read or is empty", path);
    const kiln::Data& data = *kept;

    LoadScope scope(context_);
    const Context& context = *context_;
    kiln::Node* root = kiln::StudioLoader::createNode(data,
                                                      [&context](kiln::Ref* added)
                                                      {
                                                          auto* node = dynamic_cast<kiln::Node*>(added);
                                                          if (node == nullptr)
                                                              return;
                                                          AttachLayoutComponent(node);
                                                          AttachInnerTimeline(node);
                                                          context.ApplyHandlers(node);
                                                      });
    if (root == nullptr)
    {
        logger.warning("layout {} gave no node", path);
        return nullptr;
    }
    // Only children reach the callback, and only a plain root's reader runs its handlers; a loader that
    // asks for it runs a widget root's here (a node's handlers run once, their text is cleared).
    if (runRootHandlers_)
        context.ApplyHandlers(root);
    if (kilnstudio::timeline::ActionTimeline* timeline = kiln::StudioLoader::createTimeline(data, path))
        AttachAnimation(root, timeline);
    Kiln::RunLoadPass(root);
    return root;
}

kiln::Node* NodeLoader::Create(std::string_view path, kiln::Vec2 size) const
{
    kiln::Node* root = Load(path);
    if (root == nullptr)
        return nullptr;
    root->setContentSize(kiln::Size(size.x, size.y));
    Kiln::RunLayoutPass(root);
    return root;
}

kiln::Node* NodeLoader::Create(std::string_view path, float width) const
{
    kiln::Node* root = Load(path);
    if (root == nullptr)
        return nullptr;
    root->setContentSize(kiln::Size(width, root->getContentSize().height));
    Kiln::RunLayoutPass(root);
    return root;
}

kiln::Node* NodeLoader::Create(std::string_view path) const
{
    kiln::Node* root = Load(path);
    if (root == nullptr)
        return nullptr;
    Kiln::RunLayoutPass(root);
    return root;
}

} // namespace QethGames::KilnStudio
