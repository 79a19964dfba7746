self.requestIntercept('done control');
