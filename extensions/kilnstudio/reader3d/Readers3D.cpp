/*
 * Records a creator function for each 3D reader name in the object factory. The same registering
 * function is given to the layout loader for later repeats and run at once, so the names are there
 * when register3DReaders returns.
 */
#include "extensions/kilnstudio/reader3d/Readers3D.h"

#include <string_view>

#include "engine/base/ObjectFactory.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/reader3d/GameNode3DReader.h"
#include "extensions/kilnstudio/reader3d/Light3DReader.h"
#include "extensions/kilnstudio/reader3d/MeshReader.h"
#include "extensions/kilnstudio/reader3d/Node3DReader.h"
#include "extensions/kilnstudio/reader3d/Particle3DReader.h"
#include "extensions/kilnstudio/reader3d/UserCameraReader.h"

namespace kilnstudio
{

namespace
{

void registerInFactory()
{
    using Record = kiln::ObjectFactory::TypeRecord;
    // The temporary Record does the registering in its constructor and is then discarded. Pointer
    // and length go together because a string_view need not end in a null character.
    auto add = [](std::string_view name, kiln::ObjectFactory::Instance create)
    { Record(name.data(), name.size(), create); };
    add("Node3DReader", Node3DReader::createInstance);
    add("MeshReader", MeshReader::createInstance);
    add("Particle3DReader", Particle3DReader::createInstance);
    add("GameNode3DReader", GameNode3DReader::createInstance);
    add("UserCameraReader", UserCameraReader::createInstance);
    add("Light3DReader", Light3DReader::createInstance);
}

} // namespace

void register3DReaders()
{
    kiln::StudioLoader::addReaderRegistration(registerInFactory);
    registerInFactory();
}

} // namespace kilnstudio
