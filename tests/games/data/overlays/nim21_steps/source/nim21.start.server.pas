stepsAdd('control.onStart');
