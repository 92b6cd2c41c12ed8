import Autocomplete, { createFilterOptions } from '@mui/material/Autocomplete';
import CircularProgress from '@mui/material/CircularProgress';
import TextField from '@mui/material/TextField';
import { useTranslation } from 'react-i18next';
import { TagChip } from './TagChip';
import { isNewTagName, useTagMutations, useTags, type Tag } from './tags';

type Option = Tag | { create: string };
const filter = createFilterOptions<Option>({ stringify: (option) => ('create' in option ? option.create : option.name) });

export interface TagPickerProps {
  value: readonly string[];
  onChange(tagIds: string[]): void;
}

/** Tags of an item: coloured chips, type to filter, and a new name creates the tag on the spot. */
export function TagPicker({ value, onChange }: TagPickerProps) {
  const { t } = useTranslation();
  const { data: tags = [], isLoading } = useTags();
  const { create } = useTagMutations();
  const chosen = tags.filter((tag) => value.includes(tag.publicId));

  const choose = async (options: Option[]) => {
    const ids: string[] = [];
    for (const option of options) {
      if ('create' in option) {
        const created = await create.mutateAsync({ name: option.create }).catch(() => null);
        if (created) ids.push(created.publicId);
      } else {
        ids.push(option.publicId);
      }
    }
    onChange(ids);
  };

  return (
    <Autocomplete<Option, true>
      multiple
      options={tags}
      value={chosen}
      loading={isLoading || create.isPending}
      getOptionLabel={(option) => ('create' in option ? option.create : option.name)}
      isOptionEqualToValue={(option, selected) => !('create' in option) && !('create' in selected) && option.publicId === selected.publicId}
      filterOptions={(options, state) => {
        const shown = filter(options, state);
        return isNewTagName(state.inputValue, tags) ? [...shown, { create: state.inputValue.trim() }] : shown;
      }}
      renderOption={({ key, ...props }, option) => (
        <li key={key} {...props}>
          {'create' in option ? `+ ${option.create}` : <TagChip tag={option} />}
        </li>
      )}
      renderValue={(selected, getItemProps) =>
        selected.map((option, index) => {
          const { key, ...chipProps } = getItemProps({ index });
          return 'create' in option ? null : <TagChip key={key} tag={option} {...chipProps} />;
        })
      }
      onChange={(_event, options) => void choose(options)}
      renderInput={(params) => (
        <TextField
          {...params}
          label={t('tags.title')}
          slotProps={{
            ...params.slotProps,
            input: {
              ...params.slotProps.input,
              endAdornment: (
                <>
                  {create.isPending && <CircularProgress size={16} />}
                  {params.slotProps.input.endAdornment}
                </>
              ),
            },
          }}
        />
      )}
    />
  );
}
