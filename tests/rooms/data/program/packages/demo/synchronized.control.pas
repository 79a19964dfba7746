self.requestIntercept('synchronized control');
