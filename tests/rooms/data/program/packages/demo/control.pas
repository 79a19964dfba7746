self.requestIntercept(greeting('control'));
