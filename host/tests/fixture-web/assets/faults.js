// The faulty page's module (faults.html): each line is a fault of its own.
console.error('logged by the page');
Promise.reject(new Error('rejected by the page'));
throw new Error('thrown by the page');
