console.log('fine');
console.foo;
// expect error: Method foo not found in class THtConsole at line 2
