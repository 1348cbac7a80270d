#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <tsl/robin_map.h>

namespace kiln
{

// Registry of creatable classes by name; the first registration of a name wins.
class ObjectFactory
{
public:
    using Instance = Ref* (*)();
    using InstanceFunc = std::function<Ref*()>;

    struct TypeRecord
    {
        TypeRecord() = default;
        // Both register a copy of themselves in the singleton.
        TypeRecord(const char* name, std::size_t length, Instance make);
        TypeRecord(std::string name, InstanceFunc make);
        TypeRecord(const TypeRecord&) = default;
        TypeRecord& operator=(const TypeRecord&) = default;
        ~TypeRecord() = default;

        std::string className;
        Instance function = nullptr;
        InstanceFunc callback;
    };

    static ObjectFactory* getInstance();
    static void destroyInstance();

    void registerType(const TypeRecord& record);
    // Null when the name is unknown or its record can create nothing.
    [[nodiscard]] Ref* createObject(std::string_view className) const;
    bool isRegistered(std::string_view className) const;

    virtual ~ObjectFactory();

private:
    ObjectFactory();

    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Equal
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };
    tsl::robin_map<std::string, TypeRecord, Hash, Equal> _typeMap;
};

} // namespace kiln
