/** A JWT-shaped token whose payload is the given claims (unsigned: the client never checks signatures). */
export function tokenWithClaims(claims: unknown): string {
  const base64url = btoa(JSON.stringify(claims)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  return `eyJhbGciOiJIUzI1NiJ9.${base64url}.signature`;
}

export function tokenExpiringAt(epochMs: number): string {
  return tokenWithClaims({ sub: 'u', exp: epochMs / 1000 });
}
