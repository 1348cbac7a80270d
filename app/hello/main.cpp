// A first scene: a square sprite and a label, drawn headless on a 414 x 896 screen at scale 2 and
// written as a PNG (the file named on the command line, else "hello.png").
#include <memory>
#include <string>

#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/startup/Startup.h"

int main(int argc, char** argv)
{
    const std::string picture = argc > 1 ? argv[1] : "hello.png";
    std::unique_ptr<kiln::Startup> engine = kiln::Startup::start(
        {.view = {.kind = kiln::ViewKind::headless, .width = 414, .height = 896, .scale = 2}});
    if (!engine)
        return 1; // the log says why

    kiln::Scene* scene = kiln::Scene::create();
    kiln::Sprite* square = kiln::Sprite::create(); // untextured: a white rectangle, tinted
    square->setTextureRect(kiln::Rect(0, 0, 160, 160));
    square->setColor(kiln::Color3B(230, 120, 40));
    square->setPosition(207, 520);
    scene->addChild(square);
    kiln::Label* label = kiln::Label::createWithSystemFont("Hello, Velmora", "DejaVu Sans", 40);
    label->setPosition(207, 360);
    scene->addChild(label);

    engine->runScene(scene);
    return engine->captureFrame(picture) ? 0 : 1;
}
