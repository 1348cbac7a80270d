#pragma once

// The game server's three JSON requests and the reading of their replies. Replies are capped at 64 KiB and
// a nesting depth of 32, read with type checks; a reply counts only with a 2xx status and a numeric
// "status" of 0.

#include <rapidjson/document.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::RemoteServer
{

inline constexpr std::size_t kMaxReplyBytes = 64 * 1024;
inline constexpr int kMaxDepth = 32;

inline constexpr std::string_view kRegisterPath = "/api/data/get";
inline constexpr std::string_view kMailPath = "/api/mail";
inline constexpr std::string_view kMailSeenPath = "/api/mail/seen";
inline constexpr std::string_view kContentType = "application/json; charset=utf-8";

// Parses JSON text (a leading byte-order mark skipped) within the size and depth bounds; false for
// anything else, the document then left empty.
[[nodiscard]] bool ParseBounded(std::string_view text, rapidjson::Document& document);

std::string MakeRegisterBody(std::string_view userId);
std::string MakeCheckMailBody(std::string_view playerId);
std::string MakeMailSeenBody(const std::vector<std::string>& ids);

// The player id of a register reply; nothing on failure.
[[nodiscard]] std::optional<std::string> ReadRegisterReply(long status, std::string_view body);
// The letters ("data"."m_Letters") as compact JSON text; nothing on failure, letters holding a number
// beyond a double's range included.
[[nodiscard]] std::optional<std::string> ReadMailReply(long status, std::string_view body);
[[nodiscard]] bool ReadSeenReply(long status, std::string_view body);

} // namespace Velmora::RemoteServer
