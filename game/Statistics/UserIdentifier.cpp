/*
 * Supplies an identifier text that outlives a launch through the keychain. The keychain provider
 * answers from its member first, then from the stored item, and last from the fallback it owns,
 * whose answer it writes back. The random provider holds its digits in memory only, so it relies
 * on being wrapped by the other to persist.
 */
#include "game/Statistics/UserIdentifier.h"

#include "platform/foundation/Bundle.h"
#include "platform/security/Keychain.h"

#include <cstdint>
#include <random>

namespace Velmora::Statistics::iOS
{
namespace
{

// Valid UTF-8, without overlong forms or surrogates.
bool IsUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t point = 0;
        if (byte < 0x80)
        {
            ++i;
            continue;
        }
        if ((byte & 0xE0) == 0xC0)
            extra = 1, point = byte & 0x1F;
        else if ((byte & 0xF0) == 0xE0)
            extra = 2, point = byte & 0x0F;
        else if ((byte & 0xF8) == 0xF0)
            extra = 3, point = byte & 0x07;
        else
            return false;
        // The last continuation byte must lie inside the text: a two-byte lead at index 4 of 5
        // bytes gives 4 + 1 >= 5 and is refused before the loop reads past the end.
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Indexed by the count of continuation bytes; C0 80 decodes to 0, below the 0x80 required
        // for one, and is refused.
        static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (point < kMinimum[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

KeychainStorageUserIdentifierProvider::KeychainStorageUserIdentifierProvider(
    std::string keyName, std::unique_ptr<IUserIdentifierProvider> fallback)
    : fallback_(std::move(fallback)), account_(std::move(keyName)),
      service_(platform::foundation::mainBundle().identifier)
{
}

std::string KeychainStorageUserIdentifierProvider::GetUserIdentifier()
{
    if (!identifier_.empty())
        return identifier_;
    std::string stored;
    if (platform::security::copyItem(service_, account_, stored) == platform::security::Status::success &&
        !stored.empty() && IsUtf8(stored))
        identifier_ = stored;
    if (!identifier_.empty())
        return identifier_;
    // An unusable stored item, such as an empty one, still occupies the key, so the add reports a
    // duplicate and the update replaces it.
    identifier_ = fallback_ != nullptr ? fallback_->GetUserIdentifier() : std::string{};
    // A failed write is ignored: the identifier is kept for this run and the next launch tries again.
    if (platform::security::addItem(service_, account_, identifier_) ==
        platform::security::Status::duplicateItem)
        (void)platform::security::updateItem(service_, account_, identifier_);
    return identifier_;
}

std::string OpenUDIDUserIdentifierProvider::GetUserIdentifier()
{
    if (!identifier_.empty())
        return identifier_;
    std::random_device device;
    static const char digits[] = "0123456789abcdef";
    // Forty digits of four bits each make 160 random bits.
    for (int i = 0; i < 40; ++i)
        identifier_.push_back(digits[device() % 16]);
    return identifier_;
}

} // namespace Velmora::Statistics::iOS
