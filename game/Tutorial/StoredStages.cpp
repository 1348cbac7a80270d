/*
 * Turns the value under one key of a saved record into a StoredStages, which ApplyStoredStages
 * later writes into the flags. A scalar fills the single flag, a map the named ones, so at most
 * one of the two is set.
 */
#include "game/Tutorial/StoredStages.h"

#include "engine/base/Log.h"
#include "game/Storage/Storage.h"

namespace Velmora::Tutorial
{

namespace
{
bool IsScalar(const kiln::Value& value)
{
    // The mask leaves only the kind, so other bits of the type do not affect the choice.
    switch (value.getType() & kiln::Value::KindMask)
    {
    case kiln::Value::Int:
    case kiln::Value::Float:
    case kiln::Value::Double:
    case kiln::Value::Bool:
    case kiln::Value::String:
        return true;
    default:
        return false;
    }
}
} // namespace

StoredStages ReadStoredStages(const kiln::ValueMap& record, const char* key, std::string_view module,
                              MemberRead read)
{
    StoredStages stored;
    const kiln::Value& value = Storage::Get(record, key);
    const int kind = value.getType() & kiln::Value::KindMask;
    if (IsScalar(value))
    {
        stored.all = Storage::ReadBool(value).value_or(false);
    }
    else if (kind == kiln::Value::Map)
    {
        for (const auto& [name, member] : value.asValueMap())
        {
            const std::optional<bool> flag =
                read == MemberRead::Flag ? Storage::ReadFlag(member) : Storage::ReadBool(member);
            if (!flag)
            {
                kiln::log("{}: damaged \"{}\" ignored", module, key);
                // Returns a fresh result, so members read before the damaged one are dropped too:
                // two good entries followed by a bad one yield none.
                return {};
            }
            stored.named.emplace_back(name, *flag);
        }
    }
    else if (kind != kiln::Value::None)
    {
        kiln::log("{}: \"{}\" of an unknown kind ignored", module, key);
    }
    return stored;
}

} // namespace Velmora::Tutorial
