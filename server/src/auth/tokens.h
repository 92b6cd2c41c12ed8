#pragma once
// Single-use tokens handed out by e-mail (verification, magic link) or between sign-in steps (the
// second-factor ticket). Only their SHA-256 is stored; the token itself exists only in the mail or
// the answer that carries it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/db.h"

namespace vorandell::auth {

enum class TokenKind { Verification, MagicLink, MfaTicket };

// Lifetimes in seconds.
inline constexpr int kVerificationTtl = 24 * 3600;
inline constexpr int kMagicLinkTtl = 15 * 60;
inline constexpr int kMfaTicketTtl = 5 * 60;
inline constexpr int kInvitationTtl = 7 * 24 * 3600;

std::string issueToken(store::Connection& db, TokenKind kind, std::int64_t userId, int ttlSeconds);
// The user of a valid, unused, unexpired token, without using it up.
std::optional<std::int64_t> peekToken(store::Connection& db, TokenKind kind, std::string_view token);
// The user of a valid token, which is then used up together with every other token of the same
// kind for that user (an older link stops working once a newer one was used).
std::optional<std::int64_t> consumeToken(store::Connection& db, TokenKind kind, std::string_view token);

std::string tokenHash(std::string_view token);

}  // namespace vorandell::auth
