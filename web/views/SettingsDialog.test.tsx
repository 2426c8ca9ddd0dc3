import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { ACCENT_PALETTE } from '../model';
import type { Theme } from '../state/types';
import { SettingsDialog } from './SettingsDialog';

function renderDialog(theme: Theme = 'dark', accent = ACCENT_PALETTE[0]) {
  const props = {
    theme,
    accent,
    onThemeChange: vi.fn(),
    onAccentChange: vi.fn(),
    onClose: vi.fn(),
  };
  render(<SettingsDialog {...props} />);
  const dialog = screen.getByRole('dialog', { name: 'Configurações' });
  return { ...props, dialog };
}

function swatches(dialog: HTMLElement) {
  return [...dialog.querySelectorAll<HTMLButtonElement>('.accent-palette > button')];
}

describe('SettingsDialog', () => {
  it('is the wide dialog, with its two sections and "Concluir" in the footer', async () => {
    const { dialog, onClose } = renderDialog();

    expect(dialog.getAttribute('class')).toBe('modal wide');
    expect(
      [...dialog.querySelectorAll('.modal-body > section.settings-section > h3')].map(
        (h3) => h3.textContent,
      ),
    ).toEqual(['Aparência', 'Sobre']);
    expect(dialog.querySelector('p.muted')!.textContent).toBe(
      'Orvalune reúne os tokens, componentes e telas base do aplicativo. Substitua os dados de demonstração pelo estado real do seu produto.',
    );
    expect(dialog.querySelector('.settings-meta')!.innerHTML).toBe(
      '<span>Versão 0.1.0</span><span class="status-dot">Template local</span>',
    );
    for (const button of within(dialog).getAllByRole('button')) {
      expect(button.getAttribute('type')).toBe('button');
    }

    const done = dialog.querySelector('footer.modal-footer > button.primary')!;
    expect(done.textContent).toBe('Concluir');
    await userEvent.click(done);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  describe('theme', () => {
    it.each([
      ['dark', 'selected', ''],
      ['light', '', 'selected'],
    ] as const)(
      'in the %s theme the segments have the classes "%s" and "%s"',
      (theme, dark, light) => {
        const { dialog } = renderDialog(theme);
        const [darkButton, lightButton] = dialog.querySelectorAll(
          '.settings-row > .segmented > button',
        );

        expect([darkButton.getAttribute('class'), lightButton.getAttribute('class')]).toEqual([
          dark,
          light,
        ]);
        expect([darkButton.textContent, lightButton.textContent]).toEqual([' Escuro', ' Claro']);
        expect(darkButton.querySelector('svg')!.getAttribute('class')).toContain('moon');
        expect(lightButton.querySelector('svg')!.getAttribute('class')).toContain('sun');
      },
    );

    it.each([
      ['dark', 'Claro', 'light'],
      ['dark', 'Escuro', 'dark'],
      ['light', 'Escuro', 'dark'],
      ['light', 'Claro', 'light'],
    ] as const)('in the %s theme "%s" asks for %s', async (theme, name, expected) => {
      const { onThemeChange, onClose } = renderDialog(theme);
      await userEvent.click(screen.getByRole('button', { name }));
      expect(onThemeChange.mock.calls).toEqual([[expected]]);
      expect(onClose).not.toHaveBeenCalled();
    });
  });

  describe('accent', () => {
    it('offers one swatch per palette colour, in order, each painted in it', () => {
      const { dialog } = renderDialog();

      expect(swatches(dialog).map((swatch) => swatch.getAttribute('aria-label'))).toEqual(
        ACCENT_PALETTE.map((colour) => `Usar ${colour}`),
      );
      for (const [index, swatch] of swatches(dialog).entries()) {
        expect(swatch.getAttribute('class')).toBe('accent-swatch');
        expect(swatch.textContent).toBe('');
        const probe = document.createElement('span');
        probe.style.backgroundColor = ACCENT_PALETTE[index];
        expect(swatch.style.backgroundColor).toBe(probe.style.backgroundColor);
      }
    });

    it.each([
      [ACCENT_PALETTE[0], 0],
      [ACCENT_PALETTE[3], 3],
      ['#4E2F88', -1],
      ['#123456', -1],
    ])('with the accent %s the swatch pressed is number %i', (accent, pressed) => {
      const { dialog } = renderDialog('dark', accent);
      expect(swatches(dialog).map((swatch) => swatch.getAttribute('aria-pressed'))).toEqual(
        ACCENT_PALETTE.map((_, index) => String(index === pressed)),
      );
    });

    it('asks for the colour of the swatch pressed', async () => {
      const { onAccentChange } = renderDialog();
      await userEvent.click(screen.getByRole('button', { name: `Usar ${ACCENT_PALETTE[1]}` }));
      expect(onAccentChange.mock.calls).toEqual([[ACCENT_PALETTE[1]]]);
    });
  });
});
