#pragma once

#include <memory>
#include <string>

namespace Velmora::Statistics
{

// The identifier of this installation.
class IUserIdentifierProvider
{
public:
    virtual ~IUserIdentifierProvider() = default;
    // May cache, so not const.
    virtual std::string GetUserIdentifier() = 0;
};

namespace iOS
{

// Keeps the identifier as a keychain item under the key name and the bundle identifier; asks the
// fallback once when the keychain holds nothing usable and stores its answer. The identifier is never
// logged.
class KeychainStorageUserIdentifierProvider : public IUserIdentifierProvider
{
public:
    KeychainStorageUserIdentifierProvider(std::string keyName,
                                          std::unique_ptr<IUserIdentifierProvider> fallback);
    std::string GetUserIdentifier() override;

private:
    std::unique_ptr<IUserIdentifierProvider> fallback_;
    std::string account_;
    std::string service_;
    std::string identifier_;
};

// The device's persistent identifier; on this platform a random one made on first use (the keychain
// then keeps it).
class OpenUDIDUserIdentifierProvider : public IUserIdentifierProvider
{
public:
    std::string GetUserIdentifier() override;

private:
    std::string identifier_;
};

} // namespace iOS

// The key name the analytics state keeps the identifier under.
inline constexpr const char* kUserIdentifierKeyName = "DruqUserStatisticsUniqueIdentifier";

} // namespace Velmora::Statistics
