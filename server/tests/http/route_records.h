#pragma once
// Records of every kind an id can name, made through the API, and what each route's path
// parameters name, for tests driven by the service's route table (isolation, hostile input).
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/accounts.h"
#include "support/routes.h"

namespace vorandell::testing {

// One organisation's records by kind of id ("task", "space", "user", …), plus "uploadQuery": the
// query of an upload address of its own, the only object signature the organisation can present.
using Records = std::map<std::string, std::string>;

// What each path parameter names, per route pattern. "none" marks parameters that are not an
// organisation's record (a secret from a mail, a sign-in provider's name).
extern const std::map<std::string, std::vector<std::string>> kIdKinds;

// Whether the route answers 501 whatever it is sent, by design (the social sign-in start: no
// provider is configured on this service). Every other 5xx is a fault.
bool answersNotImplemented(const std::string& pattern);

// The start of a PNG file: what an upload declared as image/png must begin with.
extern const std::string kPng;

// One record of every kind, made by the organisation's owner.
Records seedRecords(Client& owner, const SignedIn& session);
// Ids of every kind that exist nowhere, shaped like real ones.
Records unknownRecords(std::mt19937& random);
// The values for `route`'s parameters taken from `records`; nullopt when kIdKinds does not know the
// route's pattern (a route added without saying what its ids name).
std::optional<std::vector<std::string>> pathIds(const Route& route, const Records& records);

}  // namespace vorandell::testing
