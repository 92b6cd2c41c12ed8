#include "auth/routes.h"

#include <memory>

#include "api/errors.h"
#include "api/validate.h"
#include "billing/subscription.h"
#include "auth/accounts.h"
#include "auth/invitations.h"
#include "auth/passwords.h"
#include "auth/sealed.h"
#include "auth/sessions.h"
#include "auth/super_admins.h"
#include "auth/throttle.h"
#include "auth/tokens.h"
#include "auth/totp.h"
#include "mail/preference_tokens.h"
#include "util/clock.h"
#include "util/crypto.h"

namespace vorandell::auth {

namespace {

using nlohmann::json;

constexpr int kMaxFailures = 5;            // wrong passwords or codes per account before a pause
constexpr int kMaxFailuresPerAddress = 50;  // per client address, across accounts
constexpr int kMaxMailsPerAddress = 10;     // sign-in and verification mails per e-mail address
constexpr std::int64_t kWindow = 15 * 60;

api::HttpError invalidCredentials() { return {401, "INVALID_CREDENTIALS", "Invalid e-mail or password"}; }
api::HttpError invalidToken() { return {400, "INVALID_TOKEN", "The link is invalid or has expired"}; }
api::HttpError invalidCode() { return {400, "INVALID_CODE", "The code is not valid"}; }
api::HttpError invitationInvalid() { return {404, "INVITATION_INVALID", "The invitation is invalid or has expired"}; }

const api::RouteOptions kPublic{.access = api::Access::Public};
// Slow (password hashing) or must keep writes made on a refusal: transactions are opened inside.
const api::RouteOptions kPublicManual{.access = api::Access::Public, .transaction = false};
const api::RouteOptions kSignedInManual{.access = api::Access::SignedIn, .transaction = false};

struct User {
  std::int64_t id = 0;
  std::string email;
  std::string name;
  std::optional<std::string> passwordHash;
  bool active = false;
  bool verified = false;
  bool mfaEnabled = false;
};

template <typename Key>
std::optional<User> findUser(store::Connection& db, const char* condition, const Key& key) {
  auto st = db.query(std::string("SELECT id, email, name, password_hash, status, email_verified_at IS NOT NULL, "
                                 "mfa_enabled FROM users WHERE ") + condition, key);
  if (!st.step()) return std::nullopt;
  return User{st.i64(0), st.text(1), st.text(2), st.optText(3), st.i64(4) == 1, st.boolean(5), st.boolean(6)};
}

std::optional<User> userByEmail(store::Connection& db, const std::string& email) {
  return findUser(db, "email = ?", normaliseEmail(email));
}

std::optional<User> userById(store::Connection& db, std::int64_t id) {
  return findUser(db, "id = ?", id);
}

// The active user named by the single-use token of a mailed link; the token is spent either way.
User userOfMailedToken(api::Request& r, TokenKind kind) {
  api::Fields f(r.json());
  const auto token = f.requiredText("token", {.max = 200});
  f.check();
  const auto userId = consumeToken(r.db(), kind, token);
  const auto user = userId ? userById(r.db(), *userId) : std::nullopt;
  if (!user || !user->active) throw invalidToken();
  return *user;
}

// One instance per process, shared by the registered handlers.
struct AuthRoutes {
  explicit AuthRoutes(app::Context& context)
      : context_(context),
        cost_(hashCostFrom(context.settings.passwordHash)),
        accounts_("accounts", kMaxFailures, kWindow),
        addresses_("addresses", kMaxFailuresPerAddress, kWindow),
        mails_("mails", kMaxMailsPerAddress, kWindow) {}

  // 429 while `key` is paused.
  void guard(store::Connection& db, const Throttle& throttle, const std::string& key) {
    if (const auto wait = throttle.blockedFor(db, key, util::nowSeconds())) {
      throw api::HttpError(429, "TOO_MANY_ATTEMPTS", "Too many attempts; try again later",
                           {{"retryAfterSeconds", *wait}})
          .withHeader("Retry-After", std::to_string(*wait));
    }
  }

  // A code for the user's second factor; wrong codes count towards a pause. A code is good once:
  // its time step must be newer than the last one accepted for the user. The conditional update
  // decides that atomically, so two requests racing with the same code cannot both pass.
  void checkCode(store::Connection& db, std::int64_t userId, const std::string& sealedSecret, const std::string& code) {
    const std::string key = "code:" + std::to_string(userId);
    guard(db, accounts_, key);
    const auto secret = unseal(context_.secrets.mfaKey, sealedSecret);
    const auto step = secret ? totpStepOf(*secret, code, util::nowSeconds()) : std::nullopt;
    const bool fresh = step && db.run("UPDATE users SET mfa_last_step = ? WHERE id = ? AND "
                                      "(mfa_last_step IS NULL OR mfa_last_step < ?)",
                                      *step, userId, *step) == 1;
    if (!fresh) {
      accounts_.fail(db, key, util::nowSeconds());
      throw invalidCode();
    }
    accounts_.clear(db, key);
  }

  // Sends a mail to the user unless this address already received too many lately (then silently
  // skips, so the service cannot be used to flood an inbox). Every mail carries the user's
  // preference link.
  void sendLimited(store::Connection& db, std::int64_t userId, mail::Mail message) {
    const std::string key = "mail:" + message.to;
    if (mails_.blockedFor(db, key, util::nowSeconds())) return;
    mails_.fail(db, key, util::nowSeconds());
    message.preferencesLink = mail::preferencesLink(db, context_.settings.appUrl, userId);
    context_.outbox.send(message);
  }

  void sendVerification(store::Connection& db, const User& user) {
    const std::string link =
        context_.settings.appUrl + "/verify-email?token=" + issueToken(db, TokenKind::Verification, user.id, kVerificationTtl);
    sendLimited(db, user.id, {.to = user.email,
                              .subject = "Verifica tu correo / Verify your email",
                              .kind = "verification",
                              .link = link,
                              .text = "Hola " + user.name + ":\n\nConfirma tu correo para activar tu cuenta de VORANDELL: " + link +
                                      "\n\nConfirm your email to activate your VORANDELL account: " + link +
                                      "\n\nEl enlace caduca en 24 horas. / The link expires in 24 hours."});
  }

  // The answer to a proven identity: a session, or the second-factor ticket.
  api::Response signedIn(store::Connection& db, const User& user) {
    if (user.mfaEnabled) {
      return api::Response::ok(
          {{"mfaRequired", true}, {"mfaToken", issueToken(db, TokenKind::MfaTicket, user.id, kMfaTicketTtl)}});
    }
    return startSession(context_, db, user.id);
  }

  api::Response signUp(api::Request& r) {
    api::Fields f(r.json());
    const auto organisation = f.requiredText("organization", {.max = 120});
    const auto givenSlug = f.patchText("slug", {.min = 0, .max = 63, .nullable = true});
    const auto name = f.requiredText("name", {.max = 120});
    const auto email = normaliseEmail(f.requiredText("email", {.max = 254, .format = api::Format::Email}));
    const auto password = f.requiredText("password", {.max = 1024, .trim = false});
    std::string slug = givenSlug.value.value_or("");
    if (slug.empty()) {
      slug = deriveSlug(organisation);
      if (!organisation.empty() && slug.empty()) f.problem("organization", "must contain letters or digits");
    } else if (!api::isSlug(slug)) {
      f.problem("slug", "must use a-z, 0-9 and single dashes, without a dash at either end");
    }
    if (f.ok()) {
      if (const auto problem = passwordProblem(password)) f.problem("password", *problem);
    }
    f.check();

    const auto hash = hashPassword(password, cost_);
    auto& db = r.db();
    store::Transaction tx(db);
    const auto tenantId = createTenant(db, {.name = organisation, .slug = slug});
    const auto userId = createUser(db, {.tenantId = tenantId,
                                        .email = email,
                                        .name = name,
                                        .passwordHash = hash,
                                        .roles = {"tenant_owner"},
                                        .isTenantOwner = true});
    if (isListedSuperAdmin(context_.settings.superAdmins, email)) {
      db.run("UPDATE users SET is_super_admin = 1 WHERE id = ?", userId);
    }
    // The organisation starts on the default plan, its first period beginning now.
    if (auto* billing = billing::installed()) billing::ensureSubscription(db, *billing, tenantId);
    auto created = db.query("SELECT u.public_id, t.public_id FROM users u JOIN tenants t ON t.id = u.tenant_id WHERE u.id = ?", userId);
    created.step();
    sendVerification(db, User{userId, email, name, hash, true, false, false});
    tx.commit();
    return api::Response::ok({{"publicId", created.text(0)},
                              {"email", email},
                              {"name", name},
                              {"tenantPublicId", created.text(1)},
                              {"tenantName", organisation},
                              {"slug", slug},
                              {"emailVerified", false}},
                             201);
  }

  api::Response requestVerification(api::Request& r) {
    api::Fields f(r.json());
    const auto email = f.requiredText("email", {.max = 254});
    f.check();
    // The same answer whether or not the account exists, so addresses cannot be probed.
    auto& db = r.db();
    if (const auto user = userByEmail(db, email); user && user->active && !user->verified) sendVerification(db, *user);
    return api::Response::ok(nullptr);
  }

  api::Response confirmEmail(api::Request& r) {
    auto& db = r.db();
    const auto user = userOfMailedToken(r, TokenKind::Verification);
    db.run("UPDATE users SET email_verified_at = ?, updated_at = ? WHERE id = ? AND email_verified_at IS NULL",
           util::nowSeconds(), util::nowSeconds(), user.id);
    return signedIn(db, user);
  }

  api::Response signIn(api::Request& r) {
    api::Fields f(r.json());
    const auto email = normaliseEmail(f.requiredText("email", {.max = 254}));
    const auto password = f.requiredText("password", {.max = 1024, .trim = false});
    f.check();
    const std::string accountKey = "login:" + email;
    const std::string addressKey = "address:" + r.remoteAddress;
    auto& db = r.db();
    guard(db, accounts_, accountKey);
    guard(db, addresses_, addressKey);

    const auto user = userByEmail(db, email);
    const bool matches = user && user->passwordHash ? verifyPassword(*user->passwordHash, password) : false;
    if (!user || !user->passwordHash) spendVerificationTime(cost_);
    if (!matches || !user->active) {
      accounts_.fail(db, accountKey, util::nowSeconds());
      addresses_.fail(db, addressKey, util::nowSeconds());
      throw invalidCredentials();
    }
    accounts_.clear(db, accountKey);
    if (!user->verified) {
      throw api::HttpError(403, "EMAIL_NOT_VERIFIED", "You must verify your email before signing in");
    }
    store::Transaction tx(db);
    auto response = signedIn(db, *user);
    tx.commit();
    return response;
  }

  api::Response verifySecondFactor(api::Request& r) {
    api::Fields f(r.json());
    const auto ticket = f.requiredText("mfaToken", {.max = 200});
    const auto code = f.requiredText("code", {.max = 10});
    f.check();
    auto& db = r.db();
    const auto userId = peekToken(db, TokenKind::MfaTicket, ticket);
    if (!userId) throw api::HttpError(401, "MFA_SESSION_INVALID", "The sign-in step has expired; sign in again");
    auto st = db.query("SELECT mfa_secret FROM users WHERE id = ? AND mfa_enabled = 1 AND status = 1", *userId);
    if (!st.step()) throw api::HttpError(401, "MFA_SESSION_INVALID", "The sign-in step has expired; sign in again");
    checkCode(db, *userId, st.text(0), code);
    store::Transaction tx(db);
    consumeToken(db, TokenKind::MfaTicket, ticket);
    auto response = startSession(context_, db, *userId);
    tx.commit();
    return response;
  }

  api::Response requestMagicLink(api::Request& r) {
    api::Fields f(r.json());
    const auto email = f.requiredText("email", {.max = 254});
    f.check();
    auto& db = r.db();
    if (const auto user = userByEmail(db, email); user && user->active) {
      const std::string link = context_.settings.appUrl + "/auth/magic-link?token=" +
                               issueToken(db, TokenKind::MagicLink, user->id, kMagicLinkTtl);
      sendLimited(db, user->id, {.to = user->email,
                                .subject = "Tu enlace de acceso / Your sign-in link",
                                .kind = "magic_link",
                                .link = link,
                                .text = "Abre este enlace para entrar en VORANDELL: " + link +
                                        "\n\nOpen this link to sign in to VORANDELL: " + link +
                                        "\n\nEl enlace caduca en 15 minutos y sirve una vez. / The link expires in 15 minutes and works once."});
    }
    return api::Response::ok(nullptr);
  }

  api::Response verifyMagicLink(api::Request& r) {
    auto& db = r.db();
    const auto user = userOfMailedToken(r, TokenKind::MagicLink);
    // A mailed link must not skip the second factor of an account that has one.
    if (user.mfaEnabled) {
      throw api::HttpError(403, "MFA_REQUIRED", "This account uses two-factor authentication: sign in with your password and code");
    }
    // Opening the link proves the mailbox, which is what verification asks.
    db.run("UPDATE users SET email_verified_at = COALESCE(email_verified_at, ?) WHERE id = ?", util::nowSeconds(), user.id);
    return startSession(context_, db, user.id);
  }

  api::Response socialStart(api::Request& r) {
    api::Response response;
    response.status = 501;
    response.contentType = "text/html; charset=utf-8";
    const std::string provider = r.param("provider") == "google" ? "Google" : "this provider";
    response.body = "<!doctype html><html lang=\"es\"><meta charset=\"utf-8\"><title>VORANDELL</title><p>El inicio de "
                    "sesión con " + provider + " no está disponible en este servidor.</p><p lang=\"en\">Sign-in with " +
                    provider + " is not available on this server.</p></html>";
    return response;
  }

  api::Response socialComplete(api::Request& r) {
    api::Fields f(r.json());
    f.requiredText("token", {.max = 4096});
    f.check();
    throw api::HttpError(401, "SOCIAL_NOT_CONFIGURED", "Social sign-in is not available on this server");
  }

  api::Response setUpSecondFactor(api::Request& r) {
    const auto& principal = r.user();
    auto& db = r.db();
    const auto user = userById(db, principal.userId);
    if (user->mfaEnabled) throw api::conflict("MFA_ALREADY_ENABLED", "Two-factor authentication is already on");
    const std::string secret = util::randomBytes(20);
    const std::string base32 = util::base32Encode(secret);
    db.run("UPDATE users SET mfa_pending_secret = ? WHERE id = ?", seal(context_.secrets.mfaKey, secret), principal.userId);
    const std::string uri = otpauthUri(base32, user->email);
    return api::Response::ok({{"secret", base32}, {"qrDataUrl", qrDataUrl(uri)}, {"otpauthUrl", uri}});
  }

  api::Response enableSecondFactor(api::Request& r) { return switchSecondFactor(r, true); }
  api::Response disableSecondFactor(api::Request& r) { return switchSecondFactor(r, false); }

  api::Response switchSecondFactor(api::Request& r, bool enable) {
    api::Fields f(r.json());
    const auto code = f.requiredText("code", {.max = 10});
    f.check();
    const auto& principal = r.user();
    auto& db = r.db();
    auto st = db.query("SELECT mfa_enabled, mfa_secret, mfa_pending_secret FROM users WHERE id = ?", principal.userId);
    st.step();
    const bool enabled = st.boolean(0);
    if (enable && enabled) throw api::conflict("MFA_ALREADY_ENABLED", "Two-factor authentication is already on");
    if (!enable && !enabled) throw api::conflict("MFA_NOT_ENABLED", "Two-factor authentication is off");
    const auto secret = enable ? st.optText(2) : st.optText(1);
    if (!secret) throw api::badRequest("MFA_SETUP_REQUIRED", "Start the two-factor set-up first");
    checkCode(db, principal.userId, *secret, code);
    store::Transaction tx(db);
    if (enable) {
      db.run("UPDATE users SET mfa_enabled = 1, mfa_secret = mfa_pending_secret, mfa_pending_secret = NULL, updated_at = ? "
             "WHERE id = ?", util::nowSeconds(), principal.userId);
    } else {
      db.run("UPDATE users SET mfa_enabled = 0, mfa_secret = NULL, mfa_pending_secret = NULL, updated_at = ? WHERE id = ?",
             util::nowSeconds(), principal.userId);
    }
    tx.commit();
    return api::Response::ok(nullptr);
  }

  api::Response previewInvitation(api::Request& r) {
    const auto invitation = pendingInvitation(r.db(), r.param("token"));
    if (!invitation) throw invitationInvalid();
    return api::Response::ok({{"tenantName", invitation->tenantName},
                              {"email", invitation->email},
                              {"name", invitation->name ? json(*invitation->name) : json(nullptr)},
                              {"role", invitation->role}});
  }

  api::Response acceptInvitation(api::Request& r) {
    api::Fields f(r.json());
    const auto token = f.requiredText("token", {.max = 200});
    const auto name = f.optionalText("name", {.max = 120});
    const auto password = f.requiredText("password", {.max = 1024, .trim = false});
    if (f.ok()) {
      if (const auto problem = passwordProblem(password)) f.problem("password", *problem);
    }
    f.check();
    const auto hash = hashPassword(password, cost_);
    auto& db = r.db();
    store::Transaction tx(db);
    const auto invitation = pendingInvitation(db, token);
    if (!invitation) throw invitationInvalid();
    // An invitation carrying a role no administrator may give (the owner's, written before that
    // rule held) must never make a second owner.
    requireAssignableRole(invitation->role);
    const std::string& email = invitation->email;
    const std::string chosenName = name.value_or(invitation->name.value_or(email.substr(0, email.find('@'))));
    // The invitation link reached the mailbox, so the address counts as verified.
    const auto userId = createUser(db, {.tenantId = invitation->tenantId,
                                        .email = email,
                                        .name = chosenName,
                                        .passwordHash = hash,
                                        .roles = {invitation->role},
                                        .emailVerified = true});
    db.run("UPDATE invitations SET accepted_at = ? WHERE id = ?", util::nowSeconds(), invitation->id);
    auto response = startSession(context_, db, userId);
    tx.commit();
    return response;
  }

  api::Response changePassword(api::Request& r) {
    api::Fields f(r.json());
    const auto current = f.requiredText("currentPassword", {.max = 1024, .trim = false});
    const auto next = f.requiredText("newPassword", {.max = 1024, .trim = false});
    if (f.ok()) {
      if (const auto problem = passwordProblem(next)) f.problem("newPassword", *problem);
    }
    f.check();
    const auto& principal = r.user();
    auto& db = r.db();
    const std::string key = "password:" + std::to_string(principal.userId);
    guard(db, accounts_, key);
    const auto user = userById(db, principal.userId);
    if (!user->passwordHash || !verifyPassword(*user->passwordHash, current)) {
      accounts_.fail(db, key, util::nowSeconds());
      throw api::HttpError(400, "INVALID_CREDENTIALS", "The current password is not correct");
    }
    accounts_.clear(db, key);
    const auto hash = hashPassword(next, cost_);
    store::Transaction tx(db);
    db.run("UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ?", hash, util::nowSeconds(), principal.userId);
    // Other devices must sign in again with the new password.
    revokeSessions(db, principal.userId, principal.sessionId, "password_changed");
    tx.commit();
    return api::Response::ok(nullptr);
  }

  api::Response renew(api::Request& r) { return renewSession(context_, r); }
  api::Response signOut(api::Request& r) { return endSession(context_, r); }

  app::Context& context_;
  HashCost cost_;
  Throttle accounts_;
  Throttle addresses_;
  Throttle mails_;
};

}  // namespace

void registerRoutes(api::Router& router, app::Context& context) {
  // A serving process (a route listing has no store to apply them to) marks the listed accounts.
  if (context.notifications) applySuperAdmins(context.database.connection(), context.settings.superAdmins);
  const auto self = std::make_shared<AuthRoutes>(context);
  const auto to = [self](api::Response (AuthRoutes::*handler)(api::Request&)) {
    return [self, handler](api::Request& r) { return ((*self).*handler)(r); };
  };
  router.post("/auth/signup", to(&AuthRoutes::signUp), kPublicManual);
  router.post("/auth/verify-email/request", to(&AuthRoutes::requestVerification), kPublic);
  router.post("/auth/verify-email/confirm", to(&AuthRoutes::confirmEmail), kPublic);
  router.post("/auth/login", to(&AuthRoutes::signIn), kPublicManual);
  router.post("/auth/mfa/verify", to(&AuthRoutes::verifySecondFactor), kPublicManual);
  router.post("/auth/magic-link/request", to(&AuthRoutes::requestMagicLink), kPublic);
  router.post("/auth/magic-link/verify", to(&AuthRoutes::verifyMagicLink), kPublic);
  router.get("/auth/social/{provider}", to(&AuthRoutes::socialStart), kPublic);
  router.post("/auth/social/complete", to(&AuthRoutes::socialComplete), kPublic);
  router.post("/auth/refresh-token", to(&AuthRoutes::renew), kPublicManual);
  router.post("/auth/logout", to(&AuthRoutes::signOut), kPublicManual);
  router.post("/auth/mfa/setup", to(&AuthRoutes::setUpSecondFactor));
  router.post("/auth/mfa/enable", to(&AuthRoutes::enableSecondFactor), kSignedInManual);
  router.post("/auth/mfa/disable", to(&AuthRoutes::disableSecondFactor), kSignedInManual);
  router.get("/invitations/{token}", to(&AuthRoutes::previewInvitation), kPublic);
  router.post("/invitations/accept", to(&AuthRoutes::acceptInvitation), kPublicManual);
  router.post("/me/password", to(&AuthRoutes::changePassword), kSignedInManual);
}

}  // namespace vorandell::auth
