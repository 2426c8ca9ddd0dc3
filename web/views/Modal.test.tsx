import { fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { Modal, type ModalProps } from './Modal';

function renderModal(props: Partial<ModalProps> = {}) {
  const onClose = vi.fn();
  const view = render(
    <Modal title="Diálogo" onClose={onClose} {...props}>
      {props.children ?? <p>Corpo</p>}
    </Modal>,
  );
  const dialog = view.container.querySelector('dialog')!;
  return { ...view, dialog, onClose };
}

describe('Modal', () => {
  it.each([
    [{}, 'modal'],
    [{ wide: true }, 'modal wide'],
    [{ className: 'extra' }, 'modal extra'],
    [{ wide: true, className: 'one two' }, 'modal wide one two'],
  ])('with %o the dialog has the class "%s"', (props, expected) => {
    const { dialog } = renderModal(props);
    expect(dialog.getAttribute('class')).toBe(expected);
  });

  it('names the dialog by its title and lays out header, body and footer', () => {
    const { dialog } = renderModal({ footer: <button type="button">Ok</button> });

    expect(screen.getByRole('dialog', { name: 'Diálogo' })).toBe(dialog);
    expect([...dialog.children].map((child) => `${child.tagName}.${child.className}`)).toEqual([
      'HEADER.modal-header',
      'DIV.modal-body',
      'FOOTER.modal-footer',
    ]);
    const header = dialog.querySelector('.modal-header')!;
    expect(header.querySelector('h2')!.textContent).toBe('Diálogo');
    const close = screen.getByRole('button', { name: 'Fechar' });
    expect(close.parentElement).toBe(header);
    expect(close.getAttribute('class')).toBe('icon');
    expect(close.getAttribute('type')).toBe('button');
    expect(close.querySelector('svg')!.getAttribute('width')).toBe('20');
    expect(dialog.querySelector('.modal-body')!.innerHTML).toBe('<p>Corpo</p>');
  });

  it.each([undefined, null])('renders no footer element for footer %s', (footer) => {
    const { dialog } = renderModal({ footer });
    expect(dialog.querySelector('footer')).toBeNull();
  });

  it('is open as long as it is mounted', () => {
    const { dialog, unmount } = renderModal();
    expect(dialog.open).toBe(true);
    unmount();
    expect(dialog.open).toBe(false);
  });

  it('turns Escape into onClose and stays open until its owner unmounts it', () => {
    const { dialog, onClose, unmount } = renderModal();
    const cancel = new Event('cancel', { cancelable: true });

    dialog.dispatchEvent(cancel);

    expect(cancel.defaultPrevented).toBe(true);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(dialog.open).toBe(true);
    unmount();
    expect(dialog.open).toBe(false);
  });

  it('closes on "Fechar"', async () => {
    const { onClose } = renderModal();
    await userEvent.click(screen.getByRole('button', { name: 'Fechar' }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('closes on a press of the backdrop, which the dialog itself receives', () => {
    const { dialog, onClose } = renderModal();
    fireEvent.pointerDown(dialog);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['the title', (dialog: HTMLDialogElement) => dialog.querySelector('h2')!],
    ['the body', (dialog: HTMLDialogElement) => dialog.querySelector('.modal-body')!],
    ['a field in the body', (dialog: HTMLDialogElement) => dialog.querySelector('input')!],
    ['the footer', (dialog: HTMLDialogElement) => dialog.querySelector('footer')!],
  ])('stays open on a press of %s', (_, pick) => {
    const { dialog, onClose } = renderModal({
      children: <input />,
      footer: <span>Rodapé</span>,
    });
    fireEvent.pointerDown(pick(dialog));
    expect(onClose).not.toHaveBeenCalled();
  });

  it('closes only when a press starts on the backdrop, not when a click ends there', async () => {
    const { dialog, onClose } = renderModal();
    // A drag that begins inside the body and is released over the backdrop.
    await userEvent.pointer([
      { keys: '[MouseLeft>]', target: dialog.querySelector('p')! },
      { keys: '[/MouseLeft]', target: dialog },
    ]);
    expect(onClose).not.toHaveBeenCalled();
  });

  it('gives the focus to the first field of the body once the dialog is open', () => {
    renderModal({
      children: (
        <>
          <p>Texto</p>
          <input aria-label="Primeiro" />
          <input aria-label="Segundo" />
        </>
      ),
    });
    expect(document.activeElement).toBe(screen.getByRole('textbox', { name: 'Primeiro' }));
  });
});
