stepsAdd('onDone');
