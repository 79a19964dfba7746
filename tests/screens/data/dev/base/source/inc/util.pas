print('not for this kind');
