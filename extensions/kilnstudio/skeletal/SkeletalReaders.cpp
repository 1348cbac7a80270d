/*
 * Registers the armature and Spine skeleton readers in the object factory, at once and again
 * through a callback held by the layout loader.
 */
#include "extensions/kilnstudio/skeletal/SkeletalReaders.h"

#include <string_view>

#include "engine/base/ObjectFactory.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/skeletal/ArmatureNodeReader.h"
#include "extensions/kilnstudio/skeletal/SpineSkeletonReader.h"

namespace kilnstudio
{

namespace
{
void registerRecords()
{
    using Record = kiln::ObjectFactory::TypeRecord;
    auto add = [](std::string_view name, kiln::ObjectFactory::Instance create)
    { Record(name.data(), name.size(), create); };
    add("ArmatureNodeReader", ArmatureNodeReader::createInstance);
    add("SpineSkeletonReader", SpineSkeletonReader::createInstance);
}
} // namespace

void registerSkeletalReaders()
{
    // Handing over the function itself lets the loader repeat the registration later; the direct
    // call below makes the names available now.
    kiln::StudioLoader::addReaderRegistration(registerRecords);
    registerRecords();
}

} // namespace kilnstudio
