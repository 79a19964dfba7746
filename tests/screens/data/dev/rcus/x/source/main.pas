print('room x');
