print('main');
print('second line');
