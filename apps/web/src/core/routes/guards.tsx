import { useEffect, useState } from 'react';
import { Navigate, Outlet, useLocation } from 'react-router';
import { FullWindowSpinner } from '../app/FullWindowSpinner';
import { useSession } from '../session/sessionStore';
import { loadProfile, useProfile } from '../../org/profileStore';
import { roleRules } from '../../org/roleRules';

export function RequireSession() {
  const status = useSession((state) => state.status);
  if (status === 'idle' || status === 'loading') return <FullWindowSpinner size={32} />;
  if (status !== 'authenticated') return <Navigate to="/login" replace />;
  return <Outlet />;
}

/** A profile that could not be loaded counts as holding no role. */
export function RequireAdministrator() {
  const { profile, status } = useProfile((state) => state);
  const [requested, setRequested] = useState(false);

  useEffect(() => {
    if (status === 'idle' && !requested) {
      setRequested(true);
      void loadProfile();
    }
  }, [status, requested]);

  if (status === 'loading' || (status === 'idle' && !requested)) return <FullWindowSpinner size={28} />;
  return status === 'ready' && roleRules.administrationArea(profile) ? <Outlet /> : <Navigate to="/dashboard" replace />;
}

/** Old payment links point at /billing; the receipt they name opens in the payments section. */
export function BillingRedirect() {
  const invoice = new URLSearchParams(useLocation().search).get('invoice');
  const payment = invoice === null ? '' : `&payment=${encodeURIComponent(invoice)}`;
  return <Navigate to={`/settings?section=payments${payment}`} replace />;
}
