// Studio armatures: 100 fixture heroes animated and drawn per frame, Armature::update of a 50-bone
// armature, drawing its 50 skins, and decoding a large generated armature in its XML, JSON and binary
// forms. The recording device makes the buffers and draws no pixels: the figures are the CPU's.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/skeletal/SkeletalBenchSupport.h"
#include "engine/base/Log.h"
#include "extensions/kilnstudio/armature/Armature.h"
#include "extensions/kilnstudio/armature/ArmatureAnimation.h"
#include "extensions/kilnstudio/armature/ArmatureDataManager.h"
#include "extensions/kilnstudio/armature/DataReaderHelper.h"
#include "tests/extensions/kilnstudio/json/BinaryJsonFromJson.h"

namespace
{

using kilnstudio::Armature;
using kilnstudio::ArmatureDataManager;
using kilnstudio::DataReaderHelper;
using velmora::bench::SkeletalStage;

// Both generators pick from this table with i % 3, so bones 0, 1, 2 and 3 get body, head, arm and
// body again. A changed length needs the same change to both of those remainders.
const char* const kSkins[] = {"body.png", "head.png", "arm.png"};

// Bone i hangs from bone (i - 1) / 4, one skin each, every bone keyed in every movement.
std::string bigArmatureJson(int bones, int movements, int frames)
{
    std::string json = R"({"content_scale": 1, "armature_data": [{"strVersion": "1.1", "version": 1.1,
        "name": "Big", "bone_data": [)";
    // Bone 0 is the root and gets an empty parent. Without the i > 0 test it would name itself,
    // because -1 / 4 truncates to 0. A parent's index is always below its child's, so parents are
    // written first: bone 49 hangs from 12, 12 from 2, and 2 from 0.
    for (int i = 0; i < bones; ++i)
    {
        // The std::string around the first literal is needed because the comma choice is a plain
        // char pointer, and two of those cannot be added. Bone 5 comes out as "b5" with parent
        // "b1", x 6, z 5 and skin arm.png.
        json += (i > 0 ? "," : "") + std::string(R"({"name": "b)") + std::to_string(i) + R"(", "parent": ")" +
                (i > 0 ? "b" + std::to_string((i - 1) / 4) : "") + R"(", "x": )" + std::to_string(i % 4 * 6) +
                R"(, "y": 8, "z": )" + std::to_string(i) + R"(, "display_data": [{"name": ")" +
                kSkins[i % 3] + R"(", "displayType": 0, "skin_data": [{"x": 0, "y": 0}]}]})";
    }
    json += R"(]}], "animation_data": [{"name": "Big", "mov_data": [)";
    for (int m = 0; m < movements; ++m)
    {
        json += (m > 0 ? "," : "") + std::string(R"({"name": "m)") + std::to_string(m) + R"(", "dr": )" +
                std::to_string(frames) + R"(, "to": 0, "drTW": )" + std::to_string(frames) +
                R"(, "lp": true, "twE": 0, "sc": 1, "mov_bone_data": [)";
        for (int i = 0; i < bones; ++i)
        {
            json += (i > 0 ? "," : "") + std::string(R"({"name": "b)") + std::to_string(i) +
                    R"(", "dl": 0, "frame_data": [)";
            // The end is inclusive, so 60 frames give 7 keys and 120 give 13; a length that is no
            // multiple of 10 would get no key on its last frame. With f = 20, i = 3 and m = 1 the
            // key has x 2, y 1, kX and kY 20, and twE 0. As f moves in tens, twE alternates
            // between 0 and 2.
            for (int f = 0; f <= frames; f += 10)
                json += (f > 0 ? "," : "") + std::string(R"({"fi": )") + std::to_string(f) + R"(, "x": )" +
                        std::to_string((f + i) % 7) + R"(, "y": )" + std::to_string((f * 3 + m) % 5) +
                        R"(, "kX": )" + std::to_string(f % 30) + R"(, "kY": )" + std::to_string(f % 30) +
                        R"(, "cX": 1, "cY": 1, "twE": )" + std::to_string(f % 4) + "}";
            json += "]}";
        }
        json += "]}";
    }
    return json + R"(]}], "texture_data": [], "config_file_path": []})";
}

// The same armature in the XML form.
std::string bigArmatureXml(int bones, int movements, int frames)
{
    std::string xml =
        R"(<?xml version="1.0" encoding="UTF-8"?><skeleton name="Big" version="2.0" frameRate="60">)"
        "<armatures><armature name=\"Big\">";
    // The root leaves out the parent attribute here, where the JSON form writes an empty one.
    // Names, parents, z and skins follow the same formulas as in bigArmatureJson, so a change to
    // one generator belongs in the other too.
    for (int i = 0; i < bones; ++i)
        xml += "<b name=\"b" + std::to_string(i) + "\"" +
               (i > 0 ? " parent=\"b" + std::to_string((i - 1) / 4) + "\"" : std::string()) + " z=\"" +
               std::to_string(i) + "\"><d name=\"" + kSkins[i % 3] + "\"/></b>";
    xml += "</armature></armatures><animations><animation name=\"Big\">";
    for (int m = 0; m < movements; ++m)
    {
        xml += "<mov name=\"m" + std::to_string(m) + "\" dr=\"" + std::to_string(frames) +
               "\" to=\"0\" drTW=\"" + std::to_string(frames) + "\" lp=\"1\" twE=\"0\">";
        for (int i = 0; i < bones; ++i)
        {
            xml += "<b name=\"b" + std::to_string(i) + "\" sc=\"1\" dl=\"0\">";
            // A key here carries its length instead of its frame index: 10 for each key before the
            // end and 1 for the one on the last frame. For 120 frames that is twelve tens and a
            // one, 121 in total.
            for (int f = 0; f <= frames; f += 10)
                xml += "<f dr=\"" + std::to_string(f < frames ? 10 : 1) + "\" kiln_x=\"" +
                       std::to_string((f + i) % 7) + "\" kiln_y=\"" + std::to_string((f * 3 + m) % 5) +
                       "\" kX=\"" + std::to_string(f % 30) + "\" kY=\"" + std::to_string(f % 30) +
                       "\" cX=\"1\" cY=\"1\" twE=\"" + std::to_string(f % 4) + "\"/>";
            xml += "</b>";
        }
        xml += "</mov>";
    }
    return xml + "</animation></animations></skeleton>";
}

// The hero's sprite sheet in the frame cache, for the generated armature's skins.
void loadHeroSheet()
{
    kiln::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        velmora::bench::studioFixture("hero.plist"));
}

// The file name "big" is what the benchmarks later pass to unloadArmatureFile, while the armature
// itself is looked up as "Big". The two differ only in case and are not interchangeable.
void decodeBig(const std::string& text)
{
    DataReaderHelper::DataInfo info;
    info.fileName = "big";
    DataReaderHelper::decodeJson(text, info);
}

void BM_StudioArmatures100(benchmark::State& state)
{
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
        return state.SkipWithError("no recording device");
    {
        // The stage lives in an inner block so that it is destroyed before the device it draws
        // with is torn down below.
        SkeletalStage stage;
        const std::string file = velmora::bench::studioFixture("hero.ExportJson");
        ArmatureDataManager::getInstance()->loadArmatureFile(file);
        if (ArmatureDataManager::getInstance()->getArmatureData("Hero") == nullptr)
            return state.SkipWithError("the fixture armature did not load");
        // Even cells play "idle" and odd ones "walk", so the measured crowd is half and half.
        velmora::bench::fillGrid(stage.scene.get(), 100, 96.0f,
                                 [](int i)
                                 {
                                     Armature* hero = Armature::create("Hero");
                                     hero->getAnimation()->play(i % 2 == 0 ? "idle" : "walk", -1, 1);
                                     return hero;
                                 });
        stage.runFrames(state);
        ArmatureDataManager::getInstance()->unloadArmatureFile(file);
    }
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_StudioArmatures100)->Unit(benchmark::kMillisecond);

void BM_ArmatureUpdate50Bones(benchmark::State& state)
{
    SkeletalStage stage;
    loadHeroSheet();
    decodeBig(bigArmatureJson(50, 2, 60));
    // This armature joins no scene, so the RefPtr is what holds it through the loop.
    kiln::RefPtr<Armature> armature(Armature::create("Big"));
    armature->getAnimation()->play("m0", -1, 1);
    // The step is a fixed sixtieth of a second, so the animation advances equally per iteration
    // however long an update takes.
    for (auto _ : state)
        armature->update(1.0f / 60.0f);
    state.counters["bones"] = static_cast<double>(armature->getBoneDic().size());
    // The armature is let go before the data it was built from is unloaded.
    armature = nullptr;
    ArmatureDataManager::getInstance()->unloadArmatureFile("big");
}
BENCHMARK(BM_ArmatureUpdate50Bones)->Unit(benchmark::kMicrosecond);

void BM_Draw50Skins(benchmark::State& state)
{
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
        return state.SkipWithError("no recording device");
    {
        SkeletalStage stage;
        loadHeroSheet();
        decodeBig(bigArmatureJson(50, 1, 60));
        Armature* armature = Armature::create("Big");
        armature->setPosition(600, 1300);
        stage.scene->addChild(armature);
        armature->getAnimation()->play("m0", -1, 1);
        // Pausing on a fixed frame gives every measured draw the same pose. Frame 20 is a key,
        // with kX and kY at 20.
        armature->getAnimation()->gotoAndPause(20);
        // One draw before the loop keeps first-time work out of the figure.
        stage.draw();
        for (auto _ : state)
        {
            // The recording is emptied after each draw so that it does not pile up over the
            // iterations; that clearing is inside the timed loop.
            stage.draw();
            velmora::bench::clearRecording();
        }
        stage.scene->removeAllChildren();
        ArmatureDataManager::getInstance()->unloadArmatureFile("big");
    }
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_Draw50Skins)->Unit(benchmark::kMicrosecond);

// 50 bones, 4 movements of 120 frames with a key every 10: 2,600 frame records, as large as the binary
// form's 32,767 attributes allow.
enum class Form
{
    // The values 0, 1 and 2 are the benchmark's arguments, cast straight to this type. A further
    // form needs its own Arg, a case in the switch and a label, since the label falls back to
    // "binary".
    Xml,
    Json,
    Binary
};

void BM_DecodeLargeArmature(benchmark::State& state)
{
    SkeletalStage stage;
    const auto form = static_cast<Form>(state.range(0));
    // All three inputs are built before the loop, so generating and converting them is not timed.
    // The binary one is converted from the JSON text and so describes the same armature.
    const std::string json = bigArmatureJson(50, 4, 120);
    const std::string xml = bigArmatureXml(50, 4, 120);
    const std::vector<unsigned char> binary = kilnstudio::testing::BinaryJsonFromJson::convert(json);
    std::size_t bytes = 0;
    bool decoded = false;
    for (auto _ : state)
    {
        DataReaderHelper::DataInfo info;
        info.fileName = "big";
        switch (form)
        {
        case Form::Xml:
            DataReaderHelper::decodeXml(xml, info);
            bytes = xml.size();
            break;
        case Form::Json:
            DataReaderHelper::decodeJson(json, info);
            bytes = json.size();
            break;
        case Form::Binary:
            DataReaderHelper::decodeBinary(binary.data(), binary.size(), info);
            bytes = binary.size();
            break;
        }
        // The check and the unloading are not timed. Unloading on every pass means each decode
        // starts without the previous pass's "Big".
        state.PauseTiming();
        decoded = ArmatureDataManager::getInstance()->getArmatureData("Big") != nullptr;
        ArmatureDataManager::getInstance()->unloadArmatureFile("big");
        state.ResumeTiming();
    }
    // The flag is overwritten on each pass, so this judges the last decode.
    if (!decoded)
        state.SkipWithError("the armature did not decode");
    // The byte count is the size of the chosen form, so bytes per second compare unlike texts;
    // compare the forms by time per iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetLabel(form == Form::Xml ? "XML" : form == Form::Json ? "JSON" : "binary");
}
BENCHMARK(BM_DecodeLargeArmature)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
