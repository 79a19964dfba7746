  sharedControl;
