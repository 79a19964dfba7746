self.Log('own control');
