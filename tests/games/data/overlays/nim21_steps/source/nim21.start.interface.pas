stepsAdd('OnStart');
