  // the control's part
