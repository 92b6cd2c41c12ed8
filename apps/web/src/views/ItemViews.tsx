import type { ReactNode } from 'react';
import { CalendarView } from '../calendar/CalendarView';
import { BoardView } from './BoardView';
import { ListView, type LaneViewProps } from './ListView';
import type { ViewType } from './savedViews';
import { TableView, type TableColumn } from './TableView';
import { TimelineView } from './TimelineView';
import type { ViewItem } from './viewItem';

export interface ItemViewsProps<Raw> extends LaneViewProps<Raw> {
  type: ViewType;
  /** The items in list order, for the table and the timeline. */
  items: ViewItem<Raw>[];
  zone: string;
  now: number;
  columns: TableColumn<Raw>[];
  onOpen(item: ViewItem<Raw>): void;
  onToggleDone(item: ViewItem<Raw>): void;
  onEdit(item: ViewItem<Raw>): void;
  onDelete(item: ViewItem<Raw>): void;
  /** A new item, due at the given instant (a timeline or calendar day) or undated. */
  onCreate(dueAtUtc?: string): void;
  /** The item moved to another day on the calendar. */
  onReschedule(itemId: string, dueAtUtc: string): void;
}

/** The chosen view type's renderer over a screen's items and lanes; the board's cards are the screen's rows. */
export function ItemViews<Raw>({ type, items, zone, now, columns, onOpen, onToggleDone, onEdit, onDelete, onCreate, onReschedule, ...lanes }: ItemViewsProps<Raw>): ReactNode {
  switch (type) {
    case 'board':
      return <BoardView {...lanes} />;
    case 'table':
      return (
        <TableView
          items={items}
          zone={zone}
          columns={columns}
          onOpen={onOpen}
          onToggleDone={onToggleDone}
          onEdit={onEdit}
          onDelete={onDelete}
          renderRow={(item) => lanes.renderItem(item, '')}
        />
      );
    case 'calendar':
      return <CalendarView items={items} zone={zone} now={now} onOpen={onOpen} onReschedule={onReschedule} onCreate={onCreate} />;
    case 'timeline':
      return <TimelineView items={items} zone={zone} now={now} onOpen={onOpen} onCreate={onCreate} />;
    default:
      return <ListView {...lanes} />;
  }
}
