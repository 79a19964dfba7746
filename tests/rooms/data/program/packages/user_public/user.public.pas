
  self.addGlobalParam('motto', cpStr, '', false);  

