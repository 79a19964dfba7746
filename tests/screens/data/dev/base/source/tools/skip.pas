print('never loaded');
