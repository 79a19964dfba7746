// Three lines; the first records the state the screen is in while its script runs.
print('running in', state());
x := 1;
print('ran');
