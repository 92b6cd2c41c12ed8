/** A window added to the list starts as a night. */
export const NEW_QUIET_WINDOW = Object.freeze({ start: '22:00', end: '07:00' });

/** A whole 24-hour HH:mm, the only form the service takes. */
export const isCompleteTime = (text: string) => /^([01]\d|2[0-3]):[0-5]\d$/.test(text);
