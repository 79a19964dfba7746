self.Log('own interface');
