export const title = 'a';
