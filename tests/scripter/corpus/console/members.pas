// Members are matched without regard to case; a true assertion, the log levels and the
// timers have no visible effect here (no debugger is attached).
console.assert(true, 'never');
console.ASSERT(1 = 1, 'never');
console.Log('x');
console.info('i');
console.Warn('w');
console.error('e');
console.time('a');
console.time('a');
console.timeEnd('unknown');
console.TimeEnd('A');
print('ok');
// expect: ok
