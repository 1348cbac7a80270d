#pragma once

// Generic-password items of the keychain, kept on this platform in one file of the writable folder
// ("Keychain", mode 0600). Items are found by service and account. Of a damaged file every whole item
// is read (the first of a service and account), its bytes are kept beside it ("Keychain.damaged.<n>"),
// what was skipped is logged, and it is written again with the items read. Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace platform::security
{

enum class Status
{
    success,
    itemNotFound,
    duplicateItem, // the item exists already: update it instead
    ioError,       // also when the file is there but cannot be read: it is left as it is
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

// Where the keychain's messages go (a damaged file, what was skipped of it, a failed write): standard
// error until the embedder installs a handler.
using LogHandler = std::function<void(std::string_view line)>;
void setLogHandler(LogHandler handler);

} // namespace platform::security
