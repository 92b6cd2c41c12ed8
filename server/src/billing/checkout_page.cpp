// The provider double's approval page: plain HTML with real buttons, outside the JSON API. The
// payer approves or cancels; either way the browser goes back to the order's return address.
#include "billing/return_url.h"
#include "billing/route_parts.h"
#include "util/clock.h"
#include "util/crypto.h"

namespace vorandell::billing {

namespace {

// Makes text fit for element content and for quoted attributes. Working character by character
// means the ampersands it adds are not escaped again.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Wraps content in the common layout and headers. The title is escaped here but the content is
// inserted as markup, so callers must escape each value they put into it.
api::Response page(int status, const std::string& title, const std::string& content) {
  api::Response r;
  r.status = status;
  r.contentType = "text/html; charset=utf-8";
  r.body = "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" + escaped(title) + "</title><style>"
           "body{font-family:system-ui,sans-serif;max-width:32rem;margin:3rem auto;padding:0 1rem;color:#1f2933}"
           ".amount{font-size:2rem;font-weight:600;margin:.5rem 0 1.5rem}"
           "form{display:inline-block;margin-right:.75rem}"
           "button{font:inherit;padding:.6rem 1.4rem;border-radius:.4rem;border:1px solid #52606d;cursor:pointer}"
           "button.primary{background:#0b5cad;border-color:#0b5cad;color:#fff}"
           "button:focus-visible{outline:3px solid #f7c948;outline-offset:2px}"
           "</style></head><body><main>" + content + "</main></body></html>\n";
  r.header("Cache-Control", "no-store");
  // Nothing may load except the inline style block above, and no site may frame the page. Form
  // posts still work, because form-action does not fall back to default-src.
  r.header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; frame-ancestors 'none'");
  r.header("X-Content-Type-Options", "nosniff");
  // Not "no-referrer": with it, Chromium sends "Origin: null" with the page's own form posts, which
  // the service refuses as a foreign origin.
  r.header("Referrer-Policy", "same-origin");
  return r;
}

api::Response notFound() {
  return page(404, "Order not found", "<h1>Order not found</h1><p>There is no such payment order.</p>");
}

// Shows the order with its two buttons, or a closed notice. It changes nothing, so reloading the
// page is harmless; the decision is made in decide.
api::Response checkout(api::Request& r, Billing& billing) {
  const auto order = billing.provider.order(r.db(), r.param("orderId"));
  if (!order) return notFound();
  const auto id = escaped(order->id);
  // Both tests are needed, since an order can pass its time limit while its stored status is still
  // CREATED.
  if (order->status != "CREATED" || order->expired(util::nowSeconds())) {
    // Expiry is worked out from the clock and takes precedence over the stored status in the text
    // shown.
    return page(409, "Order closed",
                "<h1>This order can no longer be approved</h1><p>Order " + id + " is " +
                    escaped(order->expired(util::nowSeconds()) ? std::string("EXPIRED") : order->status) + ".</p>");
  }
  // The amount is printed as the stored decimal string, with no conversion that could alter it.
  return page(200, "Approve payment",
              "<h1>Approve payment</h1><p>" + escaped(order->description) + "</p>"
              "<p class=\"amount\">" + escaped(order->value) + " " + escaped(order->currency) + "</p>"
              "<p>Order " + id + " (sandbox: no money is moved)</p>"
              "<form method=\"post\" action=\"/sandbox/checkout/" + id + "/approve\">"
              "<button type=\"submit\" class=\"primary\">Approve</button></form>"
              "<form method=\"post\" action=\"/sandbox/checkout/" + id + "/cancel\">"
              "<button type=\"submit\">Cancel</button></form>");
}

api::Response backTo(const std::string& url) {
  api::Response r;
  // 303 makes the browser follow with a GET, so the form post is not repeated at the return
  // address.
  r.status = 303;
  r.contentType = "text/plain; charset=utf-8";
  r.header("Location", url);
  r.header("Cache-Control", "no-store");
  return r;
}

// Handles both buttons. A missing order gives 404, a refused transition 409, and success a
// redirect to the order's return address.
api::Response decide(api::Request& r, Billing& billing, bool approve) {
  const auto now = util::nowSeconds();
  const auto order = billing.provider.order(r.db(), r.param("orderId"));
  if (!order) return notFound();
  // An order is approved once, while it is open and has not lapsed; cancelling an approved but
  // uncaptured order is the payer changing their mind.
  const bool done = approve ? billing.provider.approve(r.db(), order->id, now) : billing.provider.voidOrder(r.db(), order->id, now);
  // The provider's answer decides, not the order read above, which only supplies the id, the
  // return address and the status for the message.
  if (!done) {
    return page(409, "Order closed", "<h1>This order can no longer be " + std::string(approve ? "approved" : "cancelled") +
                                         "</h1><p>Order " + escaped(order->id) + " is " + escaped(order->status) + ".</p>");
  }
  // The web client tells the outcomes apart by the query: "cancelled=1" here, "PayerID" after an
  // approval.
  if (!approve) return backTo(withQuery(order->returnUrl, "token=" + order->id + "&cancelled=1"));
  // The first copy was read before the approval, so the order is read again to get the payer id.
  const auto approved = billing.provider.order(r.db(), order->id);
  return backTo(withQuery(order->returnUrl, "token=" + order->id + "&PayerID=" + approved->payerId.value_or("")));
}

}  // namespace

// The handlers capture the shared pointer by value, which keeps the billing state alive as long as
// the routes.
void registerCheckoutPage(api::Router& router, std::shared_ptr<Billing> billing) {
  // The payer needs no session here; knowing the order id is enough to open the page and decide.
  const api::RouteOptions open{.access = api::Access::Public};
  router.raw("GET", "/sandbox/checkout/{orderId}", [billing](api::Request& r) { return checkout(r, *billing); }, open);
  router.raw("POST", "/sandbox/checkout/{orderId}/approve", [billing](api::Request& r) { return decide(r, *billing, true); }, open);
  router.raw("POST", "/sandbox/checkout/{orderId}/cancel", [billing](api::Request& r) { return decide(r, *billing, false); }, open);
}

}  // namespace vorandell::billing
