-- Billing: each organisation's subscription, its purchased usage blocks, its payment receipts, and
-- the state of the in-process payment provider double (sandbox_*). Money is kept in integer minor
-- units of the record's currency (cents for USD, yen for JPY); never as a floating-point number.

CREATE TABLE subscriptions (
  tenant_id INTEGER PRIMARY KEY REFERENCES tenants(id),
  plan_code TEXT NOT NULL,
  status TEXT NOT NULL CHECK (status IN ('active', 'past_due', 'cancelled')),
  period_start INTEGER NOT NULL,
  period_end INTEGER NOT NULL,
  -- Periods start on this local day of the month at this local time in the organisation's zone;
  -- a shorter month clamps the day, the next month returns to it.
  anchor_day INTEGER NOT NULL CHECK (anchor_day BETWEEN 1 AND 31),
  anchor_time TEXT NOT NULL,
  provider_subscription_id TEXT,
  cancelled_at INTEGER,
  past_due_since INTEGER,
  -- Provider transactions up to this instant have been applied to receipts.
  payments_synced_at INTEGER,
  -- Outbound e-mail of the current usage window: sent, reserved (decided, not yet written), and
  -- whether the reset waits for the renewal payment.
  email_used INTEGER NOT NULL DEFAULT 0,
  email_reserved INTEGER NOT NULL DEFAULT 0,
  email_reset_pending INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX subscriptions_period_end ON subscriptions(period_end);

-- Purchased blocks, merged per metric and offer (size and price).
CREATE TABLE usage_addons (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  metric TEXT NOT NULL CHECK (metric IN ('storage', 'outbound_email')),
  units INTEGER NOT NULL CHECK (units > 0),
  unit_size INTEGER NOT NULL,           -- MB per storage block, e-mails per e-mail block
  unit_price_minor INTEGER NOT NULL,
  currency TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  UNIQUE (tenant_id, metric, unit_size, unit_price_minor, currency)
);

CREATE TABLE receipts (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  number TEXT NOT NULL,
  kind TEXT NOT NULL CHECK (kind IN ('period', 'capture', 'recorded')),
  plan_name TEXT,
  note TEXT,
  amount_minor INTEGER NOT NULL CHECK (amount_minor >= 0),
  paid_minor INTEGER NOT NULL DEFAULT 0 CHECK (paid_minor >= 0),
  currency TEXT NOT NULL,
  status TEXT NOT NULL CHECK (status IN ('pending', 'paid', 'void')),
  period_start INTEGER,
  period_end INTEGER,
  issued_at INTEGER NOT NULL,
  -- While pending: when the organisation falls past due if it is still unpaid (the grace runs from
  -- the moment the receipt last became pending).
  due_at INTEGER,
  paid_at INTEGER,
  created_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
  UNIQUE (tenant_id, number)
);
CREATE INDEX receipts_history ON receipts(tenant_id, issued_at DESC, number DESC);
CREATE INDEX receipts_open ON receipts(tenant_id, status, issued_at);

-- Lines keep a description key and its parameters, so a receipt reads in any language.
CREATE TABLE receipt_lines (
  id INTEGER PRIMARY KEY,
  receipt_id INTEGER NOT NULL REFERENCES receipts(id) ON DELETE CASCADE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  description_key TEXT NOT NULL,
  params_json TEXT NOT NULL DEFAULT '{}',
  quantity INTEGER NOT NULL,
  unit_minor INTEGER NOT NULL,
  amount_minor INTEGER NOT NULL
);
CREATE INDEX receipt_lines_receipt ON receipt_lines(receipt_id, id);

-- The last receipt number given in each organisation; raised in the transaction that issues one.
CREATE TABLE receipt_counters (
  tenant_id INTEGER PRIMARY KEY REFERENCES tenants(id),
  last_number INTEGER NOT NULL
);

-- A recorded payment's Idempotency-Key: a repeat by the same user within a day answers the first
-- receipt.
CREATE TABLE payment_idempotency_keys (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  key TEXT NOT NULL,
  receipt_id INTEGER NOT NULL REFERENCES receipts(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (user_id, key)
);

-- Orders this service started at the provider, and what capturing them did here.
CREATE TABLE billing_orders (
  order_id TEXT PRIMARY KEY,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  plan_code TEXT NOT NULL,
  amount_minor INTEGER NOT NULL,
  currency TEXT NOT NULL,
  created_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_at INTEGER NOT NULL,
  receipt_id INTEGER REFERENCES receipts(id),
  captured_at INTEGER
);
CREATE INDEX billing_orders_tenant ON billing_orders(tenant_id);

-- Provider transactions already applied to receipts (a sync never applies one twice).
CREATE TABLE billing_payments (
  transaction_id TEXT PRIMARY KEY,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  amount_minor INTEGER NOT NULL,
  applied_at INTEGER NOT NULL
);

-- The payment provider double. Its records use the provider's own vocabulary and decimal strings.
CREATE TABLE sandbox_orders (
  id TEXT PRIMARY KEY,
  custom_id TEXT NOT NULL,
  description TEXT NOT NULL,
  currency_code TEXT NOT NULL,
  value TEXT NOT NULL,
  return_url TEXT NOT NULL,
  status TEXT NOT NULL CHECK (status IN ('CREATED', 'APPROVED', 'COMPLETED', 'VOIDED')),
  payer_id TEXT,
  capture_id TEXT,
  capture_request_id TEXT,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  approved_at INTEGER,
  completed_at INTEGER
);

CREATE TABLE sandbox_subscriptions (
  id TEXT PRIMARY KEY,
  custom_id TEXT NOT NULL,
  plan_id TEXT NOT NULL,
  currency_code TEXT NOT NULL,
  value TEXT NOT NULL,
  status TEXT NOT NULL CHECK (status IN ('ACTIVE', 'CANCELLED')),
  created_at INTEGER NOT NULL,
  cancelled_at INTEGER
);

CREATE TABLE sandbox_transactions (
  id TEXT PRIMARY KEY,
  subscription_id TEXT NOT NULL REFERENCES sandbox_subscriptions(id),
  status TEXT NOT NULL CHECK (status IN ('COMPLETED', 'DECLINED')),
  currency_code TEXT NOT NULL,
  value TEXT NOT NULL,
  time INTEGER NOT NULL,
  -- A declined charge is tried again once, a day later; set when that retry was made.
  retried_at INTEGER
);
CREATE INDEX sandbox_transactions_subscription ON sandbox_transactions(subscription_id, time);
