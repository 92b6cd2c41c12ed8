import dayjs, { type Dayjs } from 'dayjs';
import customParseFormat from 'dayjs/plugin/customParseFormat';

dayjs.extend(customParseFormat);

/**
 * A calendar date "YYYY-MM-DD" as a plain date: read as local wall-clock midnight with no zone
 * conversion, so a day never shows as the day before west of UTC.
 */
export const plainDate = (day: string): Dayjs => dayjs(day, 'YYYY-MM-DD', true);
