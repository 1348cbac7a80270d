/*
 * Keeps a lazily created singleton map from class names to ways of creating them. Constructing a
 * TypeRecord with a name puts a copy of it into that map, and createObject later looks the name up
 * and calls the record's plain function, or its std::function when there is no plain one.
 */
#include "engine/base/ObjectFactory.h"

namespace kiln
{

namespace
{
ObjectFactory* factoryInstance = nullptr;
}

ObjectFactory::TypeRecord::TypeRecord(const char* name, std::size_t length, Instance make)
    : className(name != nullptr ? std::string(name, length) : std::string()), function(make)
{
    ObjectFactory::getInstance()->registerType(*this);
}

ObjectFactory::TypeRecord::TypeRecord(std::string name, InstanceFunc make)
    : className(std::move(name)), callback(std::move(make))
{
    ObjectFactory::getInstance()->registerType(*this);
}

ObjectFactory::ObjectFactory()
{
    _typeMap.max_load_factor(0.5f);
}

ObjectFactory::~ObjectFactory() = default;

ObjectFactory* ObjectFactory::getInstance()
{
    // Creating the factory on first use lets records that are static objects register themselves
    // whatever the initialization order of the program's files.
    if (factoryInstance == nullptr)
        factoryInstance = new ObjectFactory();
    return factoryInstance;
}

void ObjectFactory::destroyInstance()
{
    ObjectFactory* factory = factoryInstance;
    factoryInstance = nullptr;
    delete factory;
}

void ObjectFactory::registerType(const TypeRecord& record)
{
    _typeMap.insert({record.className, record});
}

Ref* ObjectFactory::createObject(std::string_view className) const
{
    auto found = _typeMap.find(className);
    if (found == _typeMap.end())
        return nullptr;
    const TypeRecord& record = found->second;
    if (record.function != nullptr)
        return record.function();
    if (record.callback)
        return record.callback();
    return nullptr;
}

bool ObjectFactory::isRegistered(std::string_view className) const
{
    return _typeMap.find(className) != _typeMap.end();
}

} // namespace kiln
