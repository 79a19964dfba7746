// Custom data of a kind nobody registered.
addCustomExData('x');
