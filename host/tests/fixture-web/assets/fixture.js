// Renders the test page: a banner and a button that opens a modal dialog. Built by a
// script, so a page that shows anything at all proves the script ran under the policy.
const root = document.getElementById('root');

const banner = document.createElement('h1');
banner.className = 'fixture-banner';
banner.textContent = 'Host test page';

const open = document.createElement('button');
open.id = 'open-dialog';
open.type = 'button';
open.textContent = 'Open dialog';

const dialog = document.createElement('dialog');
dialog.id = 'fixture-dialog';
const text = document.createElement('p');
text.textContent = 'A modal dialog';
const close = document.createElement('button');
close.type = 'button';
close.textContent = 'Close';
close.addEventListener('click', () => dialog.close());
dialog.append(text, close);

open.addEventListener('click', () => dialog.showModal());
root.append(banner, open, dialog);
