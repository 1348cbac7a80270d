#pragma once

// Generic-password items of the keychain, kept on this platform in one file of the writable folder
// ("Keychain", mode 0600). Items are found by service and account. Main thread only.

#include <string>
#include <string_view>

namespace platform::security
{

enum class Status
{
    success,
    itemNotFound,
    duplicateItem, // the item exists already: update it instead
    ioError,
};

// The item's data into `data` on success.
Status copyItem(std::string_view service, std::string_view account, std::string& data);
// Adds a new item; an existing one is left as it is.
Status addItem(std::string_view service, std::string_view account, std::string_view data);
// Replaces an existing item's data.
Status updateItem(std::string_view service, std::string_view account, std::string_view data);

// The file the items live in; empty goes back to "<writable folder>/Keychain".
void setKeychainPath(std::string_view path);
std::string keychainPath();

} // namespace platform::security
