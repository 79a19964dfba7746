// A main block that never ends is halted once it has run the main thread's budget, 10 seconds
// of real time: the runner's clock for timers is virtual, its budget's is not.
print('before');
while true do ;
print('after');
