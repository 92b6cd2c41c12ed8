export function RenderFailureProbe(): never {
  throw new Error('render failure requested by the end-to-end suite');
}
